#pragma once

#include <memory>

class EffectInstance;
class EffectRegistry;

// Wires the show at start-up and draws one frame at a time.
class Demo {
public:
    EffectInstance* root = nullptr;  // root of the effect tree; null when the script has none

    Demo();
    virtual ~Demo();

    // Registers the effect types, loads the GL entry points, opens the music, reads
    // "iDemo.txt" (which initialises every effect) and starts the music.
    virtual void init();
    // One frame at t seconds since time 0, as the window drives it: applyFadeAndEnd(t),
    // then drawFrame(t) unless the show has ended.
    virtual void renderFrame(float t);

    // The two steps of a frame, which a driver (the window, a capture) calls itself.
    // Draws the frame at t: the projection, the cleared colour and depth buffers, depth
    // testing on, then the effect tree (when there is one) at t.
    void drawFrame(float t);
    // The music fade at t (see fadeVolume) and the end of the show: past kShowEnd the exit
    // function is called with status 1. True while the show goes on; false when it has
    // ended (the exit function returned, as in tests), and nothing more is to be drawn.
    bool applyFadeAndEnd(float t);

    // The fade: true past 160 s, with volume = 100 - (t - 160) * 10 truncated toward zero
    // (below 0 once t passes 170 s); false before, when the volume is left alone.
    static bool fadeVolume(float t, int& volume);
    static constexpr float kFadeStart = 160.0f;  // seconds
    static constexpr float kShowEnd = 170.0f;    // seconds; the first frame past it ends the process

    // What ends the process (status 1); tests replace it.
    using ExitFn = void (*)(int status);
    static void exitProcess(int status);
    void setExit(ExitFn exitFn) { exit_ = exitFn; }

private:
    std::unique_ptr<EffectRegistry> registry_;  // owns every effect and instance of the show
    ExitFn exit_ = &Demo::exitProcess;
};
