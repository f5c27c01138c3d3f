/*
 * Builds the live mode's corner text as coloured lines and draws it over the frame. statusLines,
 * helpLines and messageLines each turn their part into plain lines, and compose joins them in a
 * fixed order: status, then keys, then reload messages. draw sets up a pixel-sized 2D projection
 * with depth, lighting, blending and texturing off. It writes each line twice, first as a dark
 * shadow and then in its colour, and puts back the saved attributes and matrices afterwards.
 */
#include "app/LiveOverlay.h"

#include <cstdio>

#include "render/RenderDevice.h"

namespace {

// A line in full-intensity white, used for every status line.
LiveOverlay::Line white(std::string text) { return {std::move(text), 1.0f, 1.0f, 1.0f}; }

// Shows "--" for a loop end that is not set, otherwise three decimals: 12.5 becomes "12.500".
std::string seconds(bool set, double t) {
    if (!set) return "--";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", t);
    return buf;
}

// Keeps the result at kMaxLineLength at most: a 130-character line keeps its first 117 characters
// plus "...", which makes 120.
std::string cut(std::string text) {
    if (text.size() > LiveOverlay::kMaxLineLength) {
        text.resize(LiveOverlay::kMaxLineLength - 3);
        text += "...";
    }
    return text;
}

}  // namespace

std::vector<LiveOverlay::Line> LiveOverlay::statusLines(const Status& s) {
    std::vector<Line> lines;
    char buf[128];
    std::snprintf(buf, sizeof buf, "time %.3f  fps %.1f  %s", s.time, s.fps,
                  s.paused ? "paused" : "playing");
    lines.push_back(white(buf));
    // Follows the same rule as the controller's loopActive, so the hint is added only when looping
    // is on but the range cannot loop.
    const bool valid = s.hasLoopStart && s.hasLoopEnd && s.loopStart < s.loopEnd;
    std::string loop = "loop " + seconds(s.hasLoopStart, s.loopStart) + " - " +
                       seconds(s.hasLoopEnd, s.loopEnd) + "  " + (s.looping ? "on" : "off");
    if (s.looping && !valid) loop += " (needs [ before ])";
    lines.push_back(white(loop));
    // The reload status is cut because it can carry long text.
    lines.push_back(white(cut("reload: " + (s.reload.empty() ? std::string("none yet") : s.reload))));
    return lines;
}

std::vector<LiveOverlay::Line> LiveOverlay::helpLines() {
    static const char* const kKeys[] = {
        "Space       pause / play",
        "Left Right  seek 1 s (Shift: 10 s)",
        "Home        back to 0",
        "[ ]         loop start / end here",
        "L           looping on / off",
        "R           reload now",
        "F           full screen",
        "Tab         status on / off",
        "? F1        these keys",
        "Esc         quit",
    };
    std::vector<Line> lines;
    for (const char* key : kKeys) lines.push_back({key, 0.8f, 0.9f, 1.0f});
    return lines;
}

std::vector<LiveOverlay::Line> LiveOverlay::messageLines(const std::vector<std::string>& messages) {
    std::vector<Line> lines;
    for (const std::string& message : messages) {
        std::size_t at = 0;
        // Using <= lets the text after the last newline be handled too: "a\nb" gives "a" then "b".
        // An empty message, or one ending in '\n', only yields an empty piece, which is dropped.
        while (at <= message.size()) {
            std::size_t end = message.find('\n', at);
            if (end == std::string::npos) end = message.size();
            std::string line = message.substr(at, end - at);
            // Strips the carriage return of CRLF line ends.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) lines.push_back({cut(line), 1.0f, 0.45f, 0.35f});
            at = end + 1;
        }
    }
    // Nothing to show means no heading either.
    if (lines.empty()) return lines;
    const std::size_t total = lines.size();
    // With 30 lines, 24 are kept, "... and 6 more lines" is added, and then the heading, giving
    // 26.
    if (total > static_cast<std::size_t>(kMaxMessageLines)) {
        lines.resize(kMaxMessageLines);
        lines.push_back({"... and " + std::to_string(total - kMaxMessageLines) + " more lines",
                         1.0f, 0.45f, 0.35f});
    }
    // The heading goes in last, so it never counts toward the 24-line cap.
    lines.insert(lines.begin(), {"reload failed, still playing the last good show:", 1.0f, 0.8f, 0.2f});
    return lines;
}

std::vector<LiveOverlay::Line> LiveOverlay::compose(const Status& status, bool overlay, bool help,
                                                    const std::vector<std::string>& messages) {
    std::vector<Line> lines;
    if (overlay) lines = statusLines(status);
    if (help) {
        const std::vector<Line> keys = helpLines();
        lines.insert(lines.end(), keys.begin(), keys.end());
    }
    const std::vector<Line> errors = messageLines(messages);
    lines.insert(lines.end(), errors.begin(), errors.end());
    return lines;
}

void LiveOverlay::draw(RenderDevice& device, const std::vector<Line>& lines, int width, int height,
                       TextFn text) {
    // A minimised or zero-size window draws nothing.
    if (lines.empty() || width <= 0 || height <= 0) return;
    device.pushAttrib(kAllAttribBits);
    device.pushClientAttrib(kClientAllAttribBits);
    device.setMatrixMode(kProjection);
    device.pushMatrix();
    device.setOrtho2D(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height));
    device.setMatrixMode(kModelView);
    device.pushMatrix();
    device.loadIdentity();
    device.disableDepthTest();
    device.disableLighting();
    device.disableBlending();
    for (unsigned unit = 4; unit-- > 0;) device.disableTexture(unit);  // unit 0 last
    // Baseline of the first line: in a 480-pixel-high window, 480 - 8 - 15 + 4 = 461, with y
    // counting up from the bottom edge.
    float y = static_cast<float>(height - kMargin - kLineHeight + 4);
    const float x = static_cast<float>(kMargin);
    for (const Line& line : lines) {
        // Lines that would fall below the bottom edge are dropped.
        if (y < 0) break;
        // The shadow goes one pixel right and down, drawn first so the coloured text lies on top.
        device.color3f(0.0f, 0.0f, 0.0f);
        device.rasterPos2f(x + 1.0f, y - 1.0f);
        text(line.text);
        device.color3f(line.red, line.green, line.blue);
        device.rasterPos2f(x, y);
        text(line.text);
        y -= kLineHeight;
    }
    // Matrices are popped in the reverse order they were pushed, and the attributes last of all.
    device.setMatrixMode(kModelView);
    device.popMatrix();
    device.setMatrixMode(kProjection);
    device.popMatrix();
    device.popClientAttrib();
    device.popAttrib();  // the matrix mode, switches and colour the frame left
}
