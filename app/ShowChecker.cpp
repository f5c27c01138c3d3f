/*
 * Checks a show folder without playing it. run() reads the script, has ScriptChecker report on it,
 * then checks each file it names, and finally decodes the music. checkFile opens images through
 * the image loaders, walks objects with lwobProblems, and hands scene files to SceneChecker, whose
 * own file references come back through checkFile. Each path and kind is read once, and its
 * problems are cached in decoded_ and reported again at every place that names it. Loader console
 * output is captured by QuietOutput while decoding, and imageProblem mines it for a reason.
 */
#include "app/ShowChecker.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>

#include "app/EffectPrototypes.h"
#include "app/LwobCheck.h"
#include "app/SceneChecker.h"
#include "audio/Mp3Decoder.h"
#include "framework/Effect.h"
#include "framework/EffectRegistry.h"
#include "framework/Output.h"
#include "framework/ReadWholeFile.h"
#include "render/Image.h"
#include "render/ImageLoaderRegistry.h"

namespace {
// Keeps the loaders' trace and messages off the console while it lives.
class QuietOutput {
public:
    // Swaps in its own sink and keeps the previous one, so nested or later output goes back where
    // it went before.
    QuietOutput() : previous_(Output::sink()) { Output::setSink(&sink_); }
    ~QuietOutput() { Output::setSink(previous_); }
    // Copying is off: two copies would each restore the previous sink on destruction.
    QuietOutput(const QuietOutput&) = delete;
    QuietOutput& operator=(const QuietOutput&) = delete;
    const Output::Sink& sink() const { return sink_; }

private:
    Output::Sink sink_;
    Output::Sink* previous_;
};

// The last line of text that starts with prefix, without the prefix and the line end.
std::string lastLineStarting(const std::string& text, const std::string& prefix) {
    std::string found;
    std::istringstream lines(text);
    // Keeps overwriting, so the result is the last matching line, or "" when none matches.
    for (std::string line; std::getline(lines, line);) {
        if (line.compare(0, prefix.size(), prefix) == 0) found = line.substr(prefix.size());
    }
    return found;
}

std::string lastNonEmptyLine(const std::string& text) {
    std::string found;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) found = line;
    }
    return found;
}

const char* contentName(ParamContent content) {
    switch (content) {
    case ParamContent::ImageFile:
        return "image";
    case ParamContent::ObjectFile:
        return "object";
    case ParamContent::SceneFile:
        return "scene file";
    default:
        return "file";
    }
}
}  // namespace

// The registry is a function-local static, built on the first call only, so the parameter pointers
// handed out stay valid after this returns.
std::vector<EffectTypeInfo> ShowChecker::effectTypes() {
    // The prototypes live as long as the process: the tables they hand out are static, but
    // the registry that owns them is kept as well.
    static EffectRegistry* registry = [] {
        static EffectRegistry r;
        registerEffectPrototypes(r);
        return &r;
    }();
    std::vector<EffectTypeInfo> types;
    for (int i = 0; i < registry->prototypeCount(); ++i) {
        const Effect* prototype = registry->prototype(i);
        types.push_back({prototype->typeName(), &prototype->parameters()});
    }
    return types;
}

std::string ShowChecker::inFolder(const std::string& folder, const std::string& name) {
    // An absolute name ignores the folder, and an empty or "." folder leaves the name as written
    // ("." + "a.tga" -> "a.tga").
    if (!name.empty() && name[0] == '/') return name;
    if (folder.empty() || folder == ".") return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

void ShowChecker::run() {
    checkScript();
    checkMusic();
}

void ShowChecker::checkScript() {
    const std::string path = inFolder(folder_, "iDemo.txt");
    diagnostics_.noteFile(path);
    // Opening first turns folders and named pipes into a plain message before any read is tried.
    if (const std::string problem = openProblem(path); !problem.empty()) {
        diagnostics_.error(path, 0, 0, "cannot read the script: " + problem);
        return;
    }
    std::string text;
    if (const std::string problem = readFile(path, kMaxTextBytes, text); !problem.empty()) {
        diagnostics_.error(path, 0, 0, "cannot read the script: " + problem);
        return;
    }
    ScriptChecker script(effectTypes(), diagnostics_);
    script.check(text, path, "iDemo");
    // Referenced files are checked only after the whole script has been read and reported.
    for (const FileReference& file : script.files()) checkFile(file);
}

std::string ShowChecker::openProblem(const std::string& path) {
    struct stat info;
    // stat comes before fopen, so a folder or a pipe is caught without opening it.
    if (stat(path.c_str(), &info) != 0) return std::strerror(errno);
    if (S_ISDIR(info.st_mode)) return "it is a folder";
    // Opening a named pipe waits for a writer that may never come.
    if (S_ISFIFO(info.st_mode)) return "it is a named pipe";
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::strerror(errno);
    std::fclose(file);
    return "";
}

void ShowChecker::checkFile(const FileReference& file) {
    const std::string path = inFolder(folder_, file.name);
    // The kind is part of the key: the same path named once as an image and once as an object is
    // checked both ways.
    const std::string key = path + '\n' + contentName(file.content);
    auto known = decoded_.find(key);
    std::vector<std::string> problems;
    if (known != decoded_.end()) {
        problems = known->second;
    } else {
        const std::string unreadable = openProblem(path);
        if (!unreadable.empty()) {
            problems.push_back(unreadable);
        } else if (file.content == ParamContent::ImageFile) {
            const std::string problem = imageProblem(path);
            if (!problem.empty()) problems.push_back(problem);
        } else if (file.content == ParamContent::ObjectFile) {
            std::string bytes;
            const std::string problem = readFile(path, kMaxObjectBytes, bytes);
            if (!problem.empty()) {
                problems.push_back(problem);
            } else {
                problems =
                    lwobProblems(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            }
        } else if (file.content == ParamContent::SceneFile) {
            std::string text;
            const std::string problem = readFile(path, kMaxTextBytes, text);
            if (!problem.empty()) problems.push_back(problem);
            // The entry is stored before the scene is read, so a scene that names itself, directly
            // or through another scene, finds it cached instead of recursing without end.
            decoded_[key] = problems;
            if (problem.empty()) checkScene(path, text);
        }
        decoded_[key] = problems;
    }
    // Problems are reported at the naming place, so a cached file is reported again at every
    // reference to it.
    for (const std::string& problem : problems) {
        std::string message =
            contentName(file.content) + std::string(" '") + file.name + "': " + problem;
        // Trailing blanks are flagged: for "a.tga " the last non-blank index is 4, and 4 + 1 = 5
        // differs from the size 6. An empty name gives npos + 1 = 0, which equals its size, so
        // nothing is added.
        if (file.name.find_last_not_of(" \t") + 1 != file.name.size()) {
            message += " (the name ends in blanks, which are part of it)";
        }
        diagnostics_.error(file.where, file.line, file.column, message);
    }
}

std::string ShowChecker::readFile(const std::string& path, std::size_t limit, std::string& bytes) {
    WholeFile file;
    const ReadFileStatus status = readWholeFile(path.c_str(), limit, file);
    // On failure bytes is left as it was.
    if (status != ReadFileStatus::kOk) return describe(status);
    bytes.assign(reinterpret_cast<const char*>(file.bytes.get()), file.size);
    return "";
}

void ShowChecker::checkScene(const std::string& path, const std::string& text) {
    diagnostics_.noteFile(path);
    SceneChecker scene(diagnostics_);
    scene.check(text, path);
    for (const FileReference& file : scene.files()) checkFile(file);
}

std::string ShowChecker::imageProblem(const std::string& path) {
    QuietOutput quiet;
    std::unique_ptr<Image> image = ImageLoaderRegistry().load(path);
    if (image) return "";
    // The loaders only leave their text on the captured sink, so the reason is taken from it: the
    // TGA loader's last "Load_TGA() : " line, the last non-empty error line, or a "jpeg file "
    // refusal.
    const std::string& out = quiet.sink().out;
    std::string reason = lastLineStarting(out, "Load_TGA() : ");
    const std::string jpeg = lastNonEmptyLine(quiet.sink().err);
    const std::string jpegRefusal = lastLineStarting(out, "jpeg file ");
    const std::size_t dot = path.rfind('.');
    const bool jpegName = dot != std::string::npos && path.substr(dot) == ".jpg";
    // For a ".jpg" name (lower case only), or when the TGA loader said nothing, a JPEG message is
    // used instead. For a refusal, that is the text after its last ": ".
    if (jpegName || reason.empty()) {
        if (!jpegRefusal.empty())
            reason = jpegRefusal.substr(jpegRefusal.rfind(": ") + 2);
        else if (!jpeg.empty())
            reason = jpeg;
    }
    if (reason.empty()) reason = "neither a TGA (true colour, 16, 24 or 32 bits) nor a JPEG image";
    return "cannot decode: " + reason;
}

void ShowChecker::checkMusic() {
    const std::string path = inFolder(folder_, "data/mean.mp3");
    std::string problem = openProblem(path);
    if (problem.empty()) {
        QuietOutput quiet;
        DecodedAudio audio;
        std::string reason;
        // Decoding happens only once the file opens; the decoded audio is thrown away, as only
        // success matters.
        if (!Mp3Decoder::decodeFile(path, audio, &reason)) problem = "cannot decode: " + reason;
    }
    if (!problem.empty()) diagnostics_.error(path, 0, 0, "music: " + problem);
}
