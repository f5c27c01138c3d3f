// The live mode's keys and clock as a table: each row plays a few keys and stretches of wall
// time from a fresh start, then checks the show time, pause state, loop state and what the
// last step asked of the window.

#include <gtest/gtest.h>

#include <GL/freeglut.h>

#include <string>
#include <vector>

#include "app/LiveController.h"

namespace {

using C = LiveController;

// A step is either a key press or a stretch of wall time. A zero seconds value means a press, so
// wait(0) actually presses kOther, which is also expected to change nothing.
struct Step {
    C::Key key = C::kOther;  // pressed when seconds is 0
    bool shift = false;
    double seconds = 0;      // wall time to advance, when not 0
};
Step key(C::Key k) { return {k, false, 0}; }
Step shifted(C::Key k) { return {k, true, 0}; }
Step wait(double s) { return {C::kOther, false, s}; }

// seeked and pauseChanged check only the Effects returned by the final step. time, paused and
// loopActive check the controller's state after all steps.
struct Case {
    const char* name;
    std::vector<Step> steps;
    double time;
    bool paused;
    bool seeked;        // last step
    bool pauseChanged;  // last step
    bool loopActive;
};

// Worked rows: "right stops at the end" goes 165 + 10 = 175, clamped to 170. "loop range wraps"
// sets a loop from 10 to 12, goes home, then 10 + 2.5 = 12.5, which wraps to 10.5 and keeps the
// 0.5 overshoot. "a stall longer than the loop" reaches 17: 7 s past the start modulo the 2 s loop
// gives 11. "seek past the loop end" reaches 22 + 1 = 23 with the loop still active but not
// wrapping. "end of show loops" runs past 170 and lands on the loop start at 10.
const std::vector<Case> kCases = {
    {"plays from zero", {wait(1.5)}, 1.5, false, false, false, false},
    {"space pauses and time stands", {wait(2), key(C::kPause), wait(5)}, 2, true, false, false, false},
    {"space pauses", {wait(2), key(C::kPause)}, 2, true, false, true, false},
    {"space again resumes", {key(C::kPause), wait(3), key(C::kPause), wait(1)}, 1, false, false, false, false},
    {"right seeks 1 s", {wait(2), key(C::kForward)}, 3, false, true, false, false},
    {"shift right seeks 10 s", {wait(2), shifted(C::kForward)}, 12, false, true, false, false},
    {"left seeks back 1 s", {wait(2), key(C::kBack)}, 1, false, true, false, false},
    {"shift left stops at 0", {wait(2), shifted(C::kBack)}, 0, false, true, false, false},
    {"right stops at the end", {wait(165), shifted(C::kForward)}, 170, false, true, false, false},
    {"seek while paused stays paused", {key(C::kPause), shifted(C::kForward)}, 10, true, true, false, false},
    {"home goes back to 0", {wait(42), key(C::kHome)}, 0, false, true, false, false},
    {"end of show pauses at 170", {wait(169), wait(3)}, 170, true, false, true, false},
    {"paused at the end stays", {wait(171), wait(5)}, 170, true, false, false, false},
    {"space at the end starts over", {wait(171), key(C::kPause)}, 0, false, true, true, false},
    {"loop range wraps", {wait(10), key(C::kLoopStart), wait(2), key(C::kLoopEnd), key(C::kToggleLoop), key(C::kHome),
                          wait(10), wait(2.5)}, 10.5, false, true, false, true},
    {"loop wrap keeps the overshoot", {wait(10), key(C::kLoopStart), wait(2), key(C::kLoopEnd), key(C::kToggleLoop),
                                       wait(0.5)}, 10.5, false, true, false, true},
    {"loop off plays through", {wait(10), key(C::kLoopStart), wait(2), key(C::kLoopEnd), key(C::kToggleLoop),
                                key(C::kToggleLoop), wait(1)}, 13, false, false, false, false},
    {"loop needs both ends", {wait(10), key(C::kLoopStart), key(C::kToggleLoop), wait(5)}, 15, false, false, false, false},
    {"loop with start after end is off", {wait(5), key(C::kLoopEnd), wait(5), key(C::kLoopStart), key(C::kToggleLoop),
                                          wait(1)}, 11, false, false, false, false},
    {"seek past the loop end plays on", {wait(10), key(C::kLoopStart), wait(2), key(C::kLoopEnd), key(C::kToggleLoop),
                                         shifted(C::kForward), wait(1)}, 23, false, false, false, true},
    {"end of show loops to the loop start", {wait(10), key(C::kLoopStart), wait(2), key(C::kLoopEnd),
                                             key(C::kToggleLoop), shifted(C::kForward), wait(160)}, 10, false, true, false, true},
    {"paused at the end resumes into the loop", {wait(10), key(C::kLoopStart), wait(2), key(C::kLoopEnd),
                                                 shifted(C::kForward), wait(160), key(C::kToggleLoop), key(C::kPause)},
     10, false, true, true, true},
    {"a stall longer than the loop lands inside it", {wait(10), key(C::kLoopStart), wait(2), key(C::kLoopEnd),
                                                      key(C::kToggleLoop), key(C::kHome), wait(17)}, 11, false, true, false, true},
    {"negative or zero wall time changes nothing", {wait(3), wait(-1), wait(0)}, 3, false, false, false, false},
    {"other keys change nothing", {wait(3), key(C::kOther)}, 3, false, false, false, false},
};

TEST(LiveController, KeysAndTimeTable) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        LiveController live;
        LiveController::Effects last;
        for (const Step& s : c.steps)
            last = s.seconds != 0 ? live.advance(s.seconds) : live.press(s.key, s.shift);
        // The expected time is compared with a tolerance because it is built from repeated
        // floating additions such as 10 + 2.5.
        EXPECT_NEAR(live.time(), c.time, 1e-9);
        EXPECT_EQ(live.paused(), c.paused);
        EXPECT_EQ(last.seeked, c.seeked);
        EXPECT_EQ(last.pauseChanged, c.pauseChanged);
        EXPECT_EQ(live.loopActive(), c.loopActive);
    }
}

// Reload, full screen and quit are only flags in the returned Effects; the controller itself does
// nothing with the window. The overlay key sets none of these flags.
TEST(LiveController, RequestsForTheWindow) {
    LiveController live;
    EXPECT_TRUE(live.press(C::kReload).reload);
    EXPECT_TRUE(live.press(C::kFullScreen).fullScreen);
    EXPECT_TRUE(live.press(C::kQuit).quit);
    const LiveController::Effects none = live.press(C::kOverlay);
    EXPECT_FALSE(none.reload || none.fullScreen || none.quit || none.seeked || none.pauseChanged);
}

TEST(LiveController, OverlayAndHelpToggle) {
    LiveController live;
    EXPECT_FALSE(live.overlayVisible());
    live.press(C::kOverlay);
    EXPECT_TRUE(live.overlayVisible());
    live.press(C::kOverlay);
    EXPECT_FALSE(live.overlayVisible());
    live.press(C::kHelp);  // help brings the overlay up with it
    EXPECT_TRUE(live.helpVisible());
    EXPECT_TRUE(live.overlayVisible());
    live.press(C::kHelp);
    EXPECT_FALSE(live.helpVisible());
}

// Both cases of l, r and f map to the same key. Only Escape (27) quits, so 'q' is kOther. Among
// special keys, only left, right, home and F1 are mapped.
TEST(LiveController, KeyMapping) {
    struct Row { unsigned char c; C::Key key; };
    const Row chars[] = {{' ', C::kPause}, {'[', C::kLoopStart}, {']', C::kLoopEnd}, {'l', C::kToggleLoop},
                         {'L', C::kToggleLoop}, {'r', C::kReload}, {'R', C::kReload}, {'f', C::kFullScreen},
                         {'F', C::kFullScreen}, {'\t', C::kOverlay}, {'?', C::kHelp}, {27, C::kQuit},
                         {'x', C::kOther}, {'q', C::kOther}, {0, C::kOther}, {255, C::kOther}};
    // The key code is printed as a number so that a failing row shows even unprintable codes such
    // as 0, 27 and 255.
    for (const Row& r : chars) EXPECT_EQ(C::keyFromChar(r.c), r.key) << int(r.c);
    struct Special { int code; C::Key key; };
    const Special specials[] = {{GLUT_KEY_LEFT, C::kBack}, {GLUT_KEY_RIGHT, C::kForward}, {GLUT_KEY_HOME, C::kHome},
                                {GLUT_KEY_F1, C::kHelp}, {GLUT_KEY_UP, C::kOther}, {GLUT_KEY_F2, C::kOther}};
    for (const Special& s : specials) EXPECT_EQ(C::keyFromSpecial(s.code), s.key) << s.code;
}

TEST(LiveController, SeekClampsAndRefusesNaN) {
    LiveController live;
    // A seek that gets clamped still reports seeked, and -5 lands on 0.
    EXPECT_EQ(live.seek(-5).seeked, true);
    EXPECT_EQ(live.time(), 0);
    live.seek(1e9);
    EXPECT_EQ(live.time(), 170);
    // 0.0 / 0.0 is NaN. The time goes from 170 to 0, not staying at 170 and not becoming NaN.
    live.seek(0.0 / 0.0);
    EXPECT_EQ(live.time(), 0);
}

}  // namespace
