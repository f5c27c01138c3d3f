#pragma once

// `vantar capture`: renders the show in the working folder frame by frame, headless, to a
// video file with its music, to numbered PNG frames, or to one contact sheet. The start-up
// is the live show's (same trace and messages); frame k of the range is drawn at exactly
// t = from + k / fps on a fixed-step show clock, and the frames before `from` are drawn at
// the same rate without being written, so effects that carry state from frame to frame show
// what the live show shows at those instants.
class Capture {
public:
    // Runs with the arguments that follow "capture"; returns the process exit status:
    // 0 when the output is complete, 1 after an error (nothing left behind), when stopped
    // by a signal (the frames so far are kept, the file playable), or when the show has no
    // script to play (its black frames are written, as the live show would draw them).
    static int run(int argc, const char* const* argv);
};
