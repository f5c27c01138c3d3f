/*
 * Formats capture progress and writes it to standard error through Output::progressBytes. update
 * picks the redrawn bar or the plain lines by the terminal flag fixed at construction, and finish
 * closes the bar's line and reports an early stop. The time left is the frames still to draw
 * divided by the average rate since the start.
 */
#include "app/CaptureProgress.h"

#include <cmath>
#include <cstdio>

#include "framework/Output.h"

namespace {

// "m:ss" or "h:mm:ss"; "?" before the rate is known.
std::string clock(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) return "?";
    // Rounds to whole seconds: 3599.6 becomes 3600 and prints as 1:00:00.
    const long s = static_cast<long>(seconds + 0.5);
    char text[32];
    if (s >= 3600) std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    else std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
    return text;
}

double rate(long done, double elapsed) { return elapsed > 0 ? done / elapsed : 0.0; }

std::string left(long done, long total, double elapsed) {
    const double fps = rate(done, elapsed);
    // Gives "?" until some time has passed, since the rate is then 0.
    return fps > 0 ? clock((total - done) / fps) : "?";
}

void write(const std::string& text) { Output::progressBytes(text.data(), text.size()); }

}  // namespace

// A total below 1 becomes 1, so the division in update never divides by zero.
CaptureProgress::CaptureProgress(long total, bool terminal)
    : total_(total > 0 ? total : 1), terminal_(terminal) {}

std::string CaptureProgress::barLine(long done, long total, double elapsed) {
    constexpr int kWidth = 24;
    const double share = total > 0 ? static_cast<double>(done) / total : 1.0;
    // Truncates; the i < kWidth test keeps a share above 1 within the bar.
    const int filled = static_cast<int>(share * kWidth);
    std::string bar(static_cast<std::size_t>(kWidth), '-');
    for (int i = 0; i < filled && i < kWidth; ++i) bar[static_cast<std::size_t>(i)] = '#';
    char text[160];
    std::snprintf(text, sizeof text, "[%s] %6ld/%ld %5.1f %% %6.1f fps  %s left", bar.c_str(), done,
                  total, share * 100.0, rate(done, elapsed), left(done, total, elapsed).c_str());
    return text;
}

std::string CaptureProgress::plainLine(long done, long total, double elapsed) {
    const double share = total > 0 ? static_cast<double>(done) / total : 1.0;
    char text[160];
    std::snprintf(text, sizeof text, "capture: %d %% (%ld/%ld frames, %.1f fps, %s left)\n",
                  static_cast<int>(share * 100.0 + 1e-9), done, total, rate(done, elapsed),
                  left(done, total, elapsed).c_str());
    return text;
}

void CaptureProgress::update(long done, double elapsed) {
    if (terminal_) {
        // Skips a redraw less than 0.1 s after the last one, except for the first draw and the
        // last frame, so the bar always ends on its final count.
        if (done < total_ && lastDraw_ >= 0 && elapsed - lastDraw_ < 0.1) return;
        lastDraw_ = elapsed;
        write("\r" + barLine(done, total_, elapsed));
        return;
    }
    // E.g. with a total of 10200, done = 1020 reaches 1 and prints a line; 1021 is still 1 and
    // prints nothing.
    const int tenths = static_cast<int>(done * 10 / total_);
    if (tenths > reportedTenths_) {
        reportedTenths_ = tenths;
        write(plainLine(done, total_, elapsed));
    }
}

void CaptureProgress::finish(long done, double elapsed, bool stopped) {
    if (terminal_) write("\r" + barLine(done, total_, elapsed) + "\n");
    if (stopped) {
        char text[96];
        std::snprintf(text, sizeof text, "capture: stopped after %ld of %ld frames\n", done, total_);
        write(text);
    }
}
