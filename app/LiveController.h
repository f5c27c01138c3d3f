#pragma once

// What the keys of `vantar live` do to the show's time, as plain logic with no window: the
// show time, paused or playing, the loop range, and the requests a key makes of the window
// (reload, full screen, overlay, quit). The window feeds it keys and the wall time that
// passed between frames; it reports what the window must do about it.
class LiveController {
public:
    // The keys the live mode knows; every other key is kOther and does nothing.
    enum Key {
        kOther,
        kPause,        // Space
        kBack,         // Left (Shift: 10 s)
        kForward,      // Right (Shift: 10 s)
        kHome,         // Home
        kLoopStart,    // [
        kLoopEnd,      // ]
        kToggleLoop,   // L or l
        kReload,       // R or r
        kFullScreen,   // F or f
        kOverlay,      // Tab
        kHelp,         // ? or F1
        kQuit,         // Escape
    };

    // A key from the window's character callback (GLUT's keyboard function).
    static Key keyFromChar(unsigned char c);
    // A key from the window's special-key callback (GLUT_KEY_* codes).
    static Key keyFromSpecial(int glutKey);

    // What the window has to do after a key or a stretch of play.
    struct Effects {
        bool seeked = false;        // the time jumped: bring the show's state to time()
        bool pauseChanged = false;  // the music pauses or resumes with the picture
        bool reload = false;        // load the show anew now
        bool fullScreen = false;    // switch full screen on or off
        bool quit = false;          // end the program, status 0
    };

    static constexpr double kShowEnd = 170.0;  // seconds; playing stops (or loops) here
    static constexpr double kSmallStep = 1.0;  // seconds per Left/Right
    static constexpr double kBigStep = 10.0;   // seconds per Shift+Left/Right

    Effects press(Key key, bool shift = false);
    // Wall seconds since the last frame; moves the time while playing. Crossing the loop end
    // (looping on, a valid range) wraps to the loop start; reaching the show's end wraps the
    // same way, or else stops at the end and pauses.
    Effects advance(double seconds);
    // Puts the time at t (clamped to 0..kShowEnd), as a seek does.
    Effects seek(double t);

    double time() const { return time_; }
    bool paused() const { return paused_; }
    bool looping() const { return looping_; }
    double loopStart() const { return loopStart_; }
    double loopEnd() const { return loopEnd_; }
    bool hasLoopStart() const { return hasLoopStart_; }
    bool hasLoopEnd() const { return hasLoopEnd_; }
    // Looping is on and both ends are set with start before end.
    bool loopActive() const;
    bool overlayVisible() const { return overlay_; }
    bool helpVisible() const { return help_; }

private:
    double time_ = 0;
    bool paused_ = false;
    bool looping_ = false;
    bool hasLoopStart_ = false;
    bool hasLoopEnd_ = false;
    double loopStart_ = 0;
    double loopEnd_ = 0;
    bool overlay_ = false;
    bool help_ = false;
};
