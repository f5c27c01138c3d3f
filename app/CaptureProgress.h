#pragma once

#include <string>

// Progress of a capture on standard error. On a terminal: one bar redrawn in place (at most
// ten times a second) with the frame, the percentage, the frames per second and the time
// left. Otherwise (a log, a pipe): one plain line at every further 10 %.
class CaptureProgress {
public:
    // total: frames the capture draws (those before the range included); terminal: whether
    // standard error is a terminal (the bar) or not (the plain lines).
    CaptureProgress(long total, bool terminal);

    // After frame `done` (1..total) is complete, `elapsed` seconds after the first began.
    void update(long done, double elapsed);
    // Ends the bar's line (terminal); `stopped`: the capture ended early.
    void finish(long done, double elapsed, bool stopped);

    // The bar's text for one moment (no line end), e.g.
    // "[########------------]  1234/10200  12.1 %  35.2 fps  4:15 left".
    static std::string barLine(long done, long total, double elapsed);
    // The plain line (with its line end), e.g. "capture: 10 % (1020/10200 frames, 35.2 fps,
    // 4:15 left)\n".
    static std::string plainLine(long done, long total, double elapsed);

private:
    long total_;
    bool terminal_;
    int reportedTenths_ = 0;   // plain lines printed: 10 % steps reached
    double lastDraw_ = -1.0;   // when the bar was drawn last
};
