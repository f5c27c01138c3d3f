#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/Diagnostics.h"
#include "app/ScriptChecker.h"

// `vantar check`: every problem of a show folder, without a window or a sound device.
// Reads "iDemo.txt" with ScriptChecker and every scene file it names with SceneChecker,
// then looks at what they name: images decoded with the project's loaders, LightWave
// objects walked chunk by chunk, and the music ("data/mean.mp3") decoded. Paths in diagnostics are
// the folder joined with the names the show uses.
class ShowChecker {
public:
    explicit ShowChecker(std::string folder) : folder_(std::move(folder)) {}

    // Runs every check; the loaders' trace is kept off the console.
    void run();
    // Everything but the music: what a live reload loads again (the music stays as it was
    // opened at start-up, and decoding it would hold every reload up).
    void runWithoutMusic() { checkScript(); }
    const Diagnostics& diagnostics() const { return diagnostics_; }

    // The types the show registers, each with its parameter table.
    static std::vector<EffectTypeInfo> effectTypes();
    // folder joined with a name the show uses ("demo" + "data/a.tga" -> "demo/data/a.tga").
    static std::string inFolder(const std::string& folder, const std::string& name);

private:
    void checkScript();
    void checkFile(const FileReference& file);
    void checkMusic();
    // "" when the image decodes, else why not.
    std::string imageProblem(const std::string& path);
    // "" when the file can be opened for reading, else why not.
    static std::string openProblem(const std::string& path);

    std::string folder_;
    Diagnostics diagnostics_;
    // At most this much of a file is read: far beyond any real show's files.
    static constexpr std::size_t kMaxTextBytes = std::size_t(64) << 20;
    static constexpr std::size_t kMaxObjectBytes = std::size_t(256) << 20;
    // Reads the whole file into bytes (at most limit bytes); "" or why it cannot.
    static std::string readFile(const std::string& path, std::size_t limit, std::string& bytes);
    void checkScene(const std::string& path, const std::string& text);

    // Path and kind -> its problems, each file read once.
    std::map<std::string, std::vector<std::string>> decoded_;
};
