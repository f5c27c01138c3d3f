#pragma once

#include <string>
#include <vector>

class RenderDevice;

// The live mode's text in the window's top-left corner: the status (time, frame rate,
// paused or playing, the loop range, the last reload's result), the key list, and the
// messages of a reload that failed. The text is built as plain lines; draw() puts them on
// screen with a bitmap font, saving and restoring every GL attribute it touches.
class LiveOverlay {
public:
    struct Status {
        double time = 0;    // show seconds
        double fps = 0;     // frames per second
        bool paused = false;
        bool looping = false;  // the L switch
        bool hasLoopStart = false;
        bool hasLoopEnd = false;
        double loopStart = 0;
        double loopEnd = 0;
        std::string reload;  // the last reload's result; "" before the first
    };
    struct Line {
        std::string text;
        float red, green, blue;
    };

    static constexpr int kMaxMessageLines = 24;  // more are summed up in one line
    static constexpr std::size_t kMaxLineLength = 120;  // characters; longer lines are cut

    static std::vector<Line> statusLines(const Status& status);
    static std::vector<Line> helpLines();
    // The messages of the failed reload, one line each (multi-line messages split, empty
    // lines dropped), after a heading; none when messages is empty.
    static std::vector<Line> messageLines(const std::vector<std::string>& messages);
    // What the corner shows: the status when overlay is on, the keys when help is on, and
    // the messages always (a broken save must be seen).
    static std::vector<Line> compose(const Status& status, bool overlay, bool help,
                                     const std::vector<std::string>& messages);

    // Writes text at the current raster position (GLUT's bitmap font in the window).
    using TextFn = void (*)(const std::string& text);
    static constexpr int kLineHeight = 15;  // pixels
    static constexpr int kMargin = 8;       // pixels from the window's left and top edges
    // Draws the lines from the top-left corner of a width x height window, each with a
    // one-pixel dark shadow. Nothing when there are no lines.
    static void draw(RenderDevice& device, const std::vector<Line>& lines, int width, int height,
                     TextFn text);
};
