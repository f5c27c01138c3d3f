/*
 * Turns the words after "capture" into a CaptureOptions and checks them as a whole before anything
 * is drawn or written. One loop reads the single output name and each option, given as "--name
 * value" or "--name=value", using small parsers for whole numbers, seconds and sizes. Once every
 * word is read, the checks that weigh words together run: which kind of output, the range, and for
 * a contact sheet its frame count and size in bytes. The range helpers at the end place every
 * capture on one grid of frames j / fps from 0, and firstFrame, frameCount and time all derive
 * from from, to and fps.
 */
#include "app/CaptureOptions.h"

#include "app/ContactSheet.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

namespace {

// Absorbs rounding in seconds * fps: a product such as 3.0000000001 still gives ceil(2.9999990001)
// = 3, not 4.
constexpr double kGridTolerance = 1e-6;  // frames: a time this close to the grid is on it

// Rejects leading space, which strtol would skip, and any trailing text, so " 5" and "12x" both
// fail; errno catches values beyond long's range.
bool parseInt(const std::string& text, long& value) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

// Same rules as parseInt; isfinite also rejects "inf" and "nan", which strtod accepts.
bool parseSeconds(const std::string& text, double& value) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return errno == 0 && end && *end == '\0' && std::isfinite(value);
}

// Splits at the first lowercase 'x': "1920x1080" gives 1920 and 1080, while "1920X1080" and
// "10x20x30" fail.
bool parseSize(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    long w = 0, h = 0;
    if (!parseInt(text.substr(0, x), w) || !parseInt(text.substr(x + 1), h)) return false;
    // The bound of 2^30 keeps each side inside an int for the casts below.
    if (w <= 0 || h <= 0 || w % 2 != 0 || h % 2 != 0 || w > 1L << 30 || h > 1L << 30)
        return false;  // (sizes the device cannot draw are told apart later, once it is up)
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The extension of the last path component, without the dot; empty when it has none.
std::string extension(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    // A dot at position 0, as in ".hidden", counts as no extension.
    if (dot == std::string::npos || dot == 0) return "";
    return name.substr(dot + 1);
}

bool isFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Lets each check fail with its message in one statement; error may be null.
bool fail(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

const char* CaptureOptions::usage() {
    return "usage: vantar capture OUT [--fps N] [--size WxH] [--from S] [--to S] [--crf N]\n"
           "       vantar capture --contact-sheet SHEET.png [--frames N] [--size WxH] [--fps N]\n"
           "                      [--from S] [--to S]\n"
           "Renders the show in the working folder frame by frame, without a display or a sound\n"
           "card. OUT ending in .mp4 or .mkv writes an H.264 video with the music as AAC; a\n"
           "folder writes numbered PNG frames. Defaults: 60 fps, 1024x768, from 0 to 170 s,\n"
           "quality (x264 crf) 20. A contact sheet holds N evenly spaced frames (default 24,\n"
           "each 320x240 unless --size) with their times.\n";
}

bool CaptureOptions::parse(int argc, const char* const* argv, CaptureOptions& out,
                           std::string* error) {
    // Starts from the defaults, so any field no option sets keeps its default.
    out = CaptureOptions();
    bool sizeGiven = false;
    std::string sheet;
    std::string positional;
    for (int i = 0; i < argc; ++i) {
        std::string arg = argv[i] ? argv[i] : "";
        if (arg == "--help" || arg == "-h") {
            out.help = true;
            return true;
        }
        // A word not starting with "--" is the output name, and a bare "--" takes the next word as
        // the name even if that word starts with "--".
        if (arg.rfind("--", 0) != 0 || arg == "--") {
            if (arg == "--" && i + 1 < argc) arg = argv[++i];
            // Only one output name: a second one fails even when it equals the first.
            if (!positional.empty()) return fail(error, "one output only (got " + quoted(positional) + " and " + quoted(arg) + ")");
            if (arg.empty()) return fail(error, "the output name is empty");
            positional = arg;
            continue;
        }
        std::string name = arg;
        std::string value;
        const std::size_t equals = arg.find('=');
        if (equals != std::string::npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
        }
        static const char* const kKnown[] = {"--fps", "--size", "--from", "--to", "--crf",
                                             "--contact-sheet", "--frames"};
        bool known = false;
        // The name is checked against the known list before any value is read, so an unknown
        // option fails even without a value.
        for (const char* k : kKnown) known = known || name == k;
        if (!known) return fail(error, "unknown option " + quoted(name) + " (see vantar capture --help)");
        // Without '=', the next word is the value whatever it is: "--to --fps" makes "--fps" the
        // value of --to, which then fails as seconds.
        if (equals == std::string::npos) {
            if (i + 1 >= argc) return fail(error, "option " + name + " needs a value");
            value = argv[++i] ? argv[i] : "";
        }
        // A repeated option overwrites its earlier value.
        long number = 0;
        if (name == "--fps") {
            if (!parseInt(value, number) || number < 1 || number > kMaxFps)
                return fail(error, "fps must be a whole number from 1 to 240 (got " + quoted(value) + ")");
            out.fps = static_cast<int>(number);
        } else if (name == "--size") {
            if (!parseSize(value, out.width, out.height))
                return fail(error, "size must be WIDTHxHEIGHT, two positive even numbers (got " + quoted(value) + ")");
            sizeGiven = true;
        } else if (name == "--from" || name == "--to") {
            double seconds = 0;
            if (!parseSeconds(value, seconds))
                return fail(error, name.substr(2) + " must be a time in seconds (got " + quoted(value) + ")");
            (name == "--from" ? out.from : out.to) = seconds;
        } else if (name == "--crf") {
            if (!parseInt(value, number) || number < 0 || number > 51)
                return fail(error, "crf must be a whole number from 0 (best) to 51 (got " + quoted(value) + ")");
            out.crf = static_cast<int>(number);
        } else if (name == "--frames") {
            if (!parseInt(value, number) || number < 1 || number > kMaxSheetFrames)
                return fail(error, "frames must be a whole number from 1 to 400 (got " + quoted(value) + ")");
            out.sheetFrames = static_cast<int>(number);
        } else {  // --contact-sheet
            if (value.empty()) return fail(error, "the contact sheet's name is empty");
            sheet = value;
        }
    }

    // These checks come after the loop, so the order of the words does not matter, e.g. --to may
    // come before --from.
    if (!sheet.empty()) {
        if (!positional.empty())
            return fail(error, "a contact sheet takes no other output (got " + quoted(positional) + ")");
        if (lower(extension(sheet)) != "png")
            return fail(error, "the contact sheet must be a .png file (got " + quoted(sheet) + ")");
        out.output = Output::ContactSheet;
        out.path = sheet;
        // Contact-sheet frames are 320x240 only when --size was not given.
        if (!sizeGiven) {
            out.width = kSheetWidth;
            out.height = kSheetHeight;
        }
    } else {
        if (positional.empty()) return fail(error, "no output given (see vantar capture --help)");
        out.path = positional;
        const std::string ext = lower(extension(positional));
        // The extension is compared in lower case, so "OUT.MKV" is a video; a name with another
        // extension, such as "out.avi", fails.
        if (ext == "mp4" || ext == "mkv") out.output = Output::Video;
        else if (isFolder(positional) || positional.back() == '/' || ext.empty())
            out.output = Output::Frames;
        else
            return fail(error, "unknown output type " + quoted(positional) +
                                   ": use .mp4 or .mkv for a video, or a folder for PNG frames");
    }

    char range[128];
    std::snprintf(range, sizeof range, "%g to %g", out.from, out.to);
    // The negated comparison also fails when from equals to.
    if (out.from < 0 || out.to > kShowLength || !(out.from < out.to))
        return fail(error, std::string("the range must lie within 0 to 170 seconds and not be empty (got ") + range + ")");
    // A range that is not empty can still hold no grid frame: from 0.01 to 0.015 at 60 fps puts
    // both ends at grid frame 1, so frameCount is 0.
    if (out.frameCount() < 1)
        return fail(error, std::string("the range holds no frame at this rate (got ") + range + ")");
    // Each slot of the sheet needs a frame of the range of its own.
    if (out.output == Output::ContactSheet && out.sheetFrames > out.frameCount())
        return fail(error, "the range holds fewer frames than the sheet asks for");
    // bytesFor counts in 64-bit unsigned, so a large sheet is compared before its size could wrap.
    if (out.output == Output::ContactSheet &&
        ContactSheet::bytesFor(out.sheetFrames, out.width, out.height) > ContactSheet::kMaxBytes)
        return fail(error, "a contact sheet of " + std::to_string(out.sheetFrames) + " frames of " +
                               std::to_string(out.width) + "x" + std::to_string(out.height) +
                               " would be over 1 GiB: use fewer --frames or a smaller --size");
    return true;
}

namespace {
// The first grid frame at or after `seconds` (a time within a millionth of a frame of a
// grid frame counts as on it).
long gridFrameAtOrAfter(double seconds, int fps) {
    // E.g. at 60 fps, 1.5 s gives ceil(89.999999) = 90, and 1.51 s gives ceil(90.599999) = 91.
    return static_cast<long>(std::ceil(seconds * fps - kGridTolerance));
}
}  // namespace

long CaptureOptions::firstFrame() const { return gridFrameAtOrAfter(from, fps); }

// From 0 to 170 s at 60 fps: 10200 - 0 = 10200 frames; grid frame 10200 lies exactly at 170 s and
// is excluded.
long CaptureOptions::frameCount() const { return gridFrameAtOrAfter(to, fps) - firstFrame(); }

double CaptureOptions::time(long k) const {
    // From 1.51 s at 60 fps, k = 0 gives 91 / 60, about 1.5167 s, not 1.51.
    return static_cast<double>(firstFrame() + k) / fps;
}
