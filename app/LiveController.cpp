/*
 * Turns key presses and elapsed time into changes of the live mode's state: the play time, pause,
 * loop points, overlay and help. Each call returns an Effects value that tells the caller what
 * else to do, such as seek, reload, go full screen or quit. press and advance keep time_ within
 * 0..kShowEnd.
 */
#include "app/LiveController.h"

#include <GL/freeglut.h>

#include <cmath>

LiveController::Key LiveController::keyFromChar(unsigned char c) {
    switch (c) {
    case ' ': return kPause;
    case '[': return kLoopStart;
    case ']': return kLoopEnd;
    case 'l': case 'L': return kToggleLoop;
    case 'r': case 'R': return kReload;
    case 'f': case 'F': return kFullScreen;
    case '\t': return kOverlay;
    case '?': return kHelp;
    // 27 is the Escape character.
    case 27: return kQuit;
    default: return kOther;
    }
}

LiveController::Key LiveController::keyFromSpecial(int glutKey) {
    switch (glutKey) {
    case GLUT_KEY_LEFT: return kBack;
    case GLUT_KEY_RIGHT: return kForward;
    case GLUT_KEY_HOME: return kHome;
    case GLUT_KEY_F1: return kHelp;
    default: return kOther;
    }
}

bool LiveController::loopActive() const {
    // A loop needs both points set, looping switched on, and a start strictly before the end;
    // equal points leave it off.
    return looping_ && hasLoopStart_ && hasLoopEnd_ && loopStart_ < loopEnd_;
}

LiveController::Effects LiveController::seek(double t) {
    Effects effects;
    if (!(t > 0)) t = 0;  // NaN as well
    if (t > kShowEnd) t = kShowEnd;
    time_ = t;
    effects.seeked = true;
    return effects;
}

LiveController::Effects LiveController::press(Key key, bool shift) {
    Effects effects;
    const double step = shift ? kBigStep : kSmallStep;
    switch (key) {
    case kPause:
        // Resuming at the show's end starts the show (or the loop) over instead of stopping
        // again at once.
        if (paused_ && time_ >= kShowEnd) effects = seek(loopActive() ? loopStart_ : 0.0);
        paused_ = !paused_;
        effects.pauseChanged = true;
        break;
    case kBack: effects = seek(time_ - step); break;
    case kForward: effects = seek(time_ + step); break;
    case kHome: effects = seek(0); break;
    case kLoopStart:
        loopStart_ = time_;
        hasLoopStart_ = true;
        break;
    case kLoopEnd:
        loopEnd_ = time_;
        hasLoopEnd_ = true;
        break;
    case kToggleLoop: looping_ = !looping_; break;
    case kReload: effects.reload = true; break;
    case kFullScreen: effects.fullScreen = true; break;
    case kOverlay: overlay_ = !overlay_; break;
    case kHelp:
        help_ = !help_;
        // Turning help on also shows the overlay; turning help off leaves the overlay as it is.
        if (help_) overlay_ = true;
        break;
    case kQuit: effects.quit = true; break;
    case kOther: break;
    }
    return effects;
}

LiveController::Effects LiveController::advance(double seconds) {
    Effects effects;
    // A paused show, or a step that is zero, negative or NaN, changes nothing.
    if (paused_ || !(seconds > 0)) return effects;
    const double before = time_;
    double t = before + seconds;
    // With a loop of 10..20, advancing 19.9 by 0.3 seeks to 10.2, and a stall from 19 to 44 seeks
    // to 10 + fmod(24, 10) = 14.
    if (loopActive() && before <= loopEnd_ && t >= loopEnd_) {
        // Whatever ran past the end carries on from the start; a long stall lands inside.
        const double length = loopEnd_ - loopStart_;
        effects = seek(loopStart_ + std::fmod(t - loopEnd_, length));
        return effects;
    }
    // Without an active loop, the show stops at its end and pauses; with a loop whose end was
    // already passed, it jumps to the loop start.
    if (t >= kShowEnd) {
        if (loopActive()) return seek(loopStart_);
        time_ = kShowEnd;
        paused_ = true;
        effects.pauseChanged = true;
        return effects;
    }
    time_ = t;
    return effects;
}
