/*
 * The GLUT window of `vantar live`. run enters the folder, creates the device and window, and
 * registers the callbacks. It then loads the music, starts the session, watches its files and
 * hands control to glutMainLoop. Every callback reaches the shared state through g_live, which run
 * points at a static. A key goes through the controller and apply, which seeks, pauses, reloads,
 * toggles full screen or quits. Each display frame moves the controller by the wall time since the
 * last one and applies what that asks. It also reloads on changed files, updates the frame rate
 * and title, and sets the fade volume. It then draws the show and the overlay.
 */
#include "app/LiveWindow.h"

#include <unistd.h>

#include <GL/freeglut.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/Demo.h"
#include "app/FileWatcher.h"
#include "app/LiveController.h"
#include "app/LiveOverlay.h"
#include "app/LiveSession.h"
#include "app/ShowChecker.h"
#include "app/Window.h"
#include "audio/MusicPlayer.h"
#include "framework/ConsoleKey.h"
#include "framework/Output.h"
#include "render/GLRenderDevice.h"
#include "render/GlExtensions.h"

namespace {

using Clock = std::chrono::steady_clock;

// Everything the callbacks reach; made once in run() and kept until the process exits.
struct Live {
    std::unique_ptr<GLRenderDevice> device;
    std::unique_ptr<LiveSession> session;
    LiveController controller;
    FileWatcher watcher;
    // Wall time of the previous frame, or of the last music sync; the gap to now is the frame's
    // play time.
    Clock::time_point lastFrame;
    // Start of the current frame-rate count.
    Clock::time_point fpsEpoch;
    int fpsFrames = 0;
    double fps = 0;
    // Volume is clamped to 0 or above, so -1 never matches and the first frame always sets it.
    int volume = -1;  // last volume set, -1 before the first frame
    int width = 640;
    int height = 480;
};
// Null until run sets it; every callback relies on it.
Live* g_live = nullptr;

}  // namespace

// Runs the show checker on the current folder, which run has already entered, without music. It
// gives one formatted line per sorted diagnostic, so any diagnostic at all makes a reload fail.
std::vector<std::string> LiveWindow::checkShow() {
    ShowChecker checker(".");
    checker.runWithoutMusic();
    std::vector<std::string> lines;
    for (const Diagnostics::Entry& entry : checker.diagnostics().sorted())
        lines.push_back(Diagnostics::format(entry));
    return lines;
}

namespace {

void quit(int status) {
    // Pending output is written before the process ends.
    Output::flush();
    std::exit(status);
}

void drawText(const std::string& text) {
    glutBitmapString(GLUT_BITMAP_8_BY_13, reinterpret_cast<const unsigned char*>(text.c_str()));
}

// Puts the music where the picture is: the same show time, paused with it.
void syncMusic() {
    MusicPlayer& music = MusicPlayer::instance();
    music.seek(g_live->controller.time());
    music.pause(g_live->controller.paused());
    g_live->lastFrame = Clock::now();  // the time spent here is not show time
}

// The session may move t onto its frame grid, and the controller takes that time so picture, clock
// and music agree. At 60 fps, 2.005 becomes frame 121, which is 2.0167 s.
void seekTo(double t) {
    const double at = g_live->session->seek(t);
    g_live->controller.seek(at);
    syncMusic();
}

// The watch list is renewed even after a failed reload, since the session's files then include the
// failed load's files.
void reload() {
    g_live->session->reload(g_live->controller.time());
    g_live->watcher.watch(g_live->session->files());
    syncMusic();
}

void apply(const LiveController::Effects& effects) {
    // The seek and pause come before a reload, so the reload replays to the new time; quit comes
    // last.
    if (effects.seeked) seekTo(g_live->controller.time());
    if (effects.pauseChanged) MusicPlayer::instance().pause(g_live->controller.paused());
    if (effects.reload) reload();
    if (effects.fullScreen) glutFullScreenToggle();
    if (effects.quit) quit(0);
}

void onKey(LiveController::Key key) {
    const bool shift = (glutGetModifiers() & GLUT_ACTIVE_SHIFT) != 0;
    apply(g_live->controller.press(key, shift));
    glutPostRedisplay();
}

void onKeyboard(unsigned char c, int, int) { onKey(LiveController::keyFromChar(c)); }
void onSpecial(int key, int, int) { onKey(LiveController::keyFromSpecial(key)); }
// The size is kept for the overlay, which needs it to find the top edge.
void onReshape(int width, int height) {
    g_live->width = width;
    g_live->height = height;
    glViewport(0, 0, width, height);
}
// Asking for a redraw whenever idle keeps frames coming without input.
void onIdle() { glutPostRedisplay(); }
void onClose() { quit(0); }

void onDisplay() {
    Live& live = *g_live;
    const Clock::time_point now = Clock::now();
    // dt spans everything since the last frame, drawing included, so show time follows wall time.
    const double dt = std::chrono::duration<double>(now - live.lastFrame).count();
    live.lastFrame = now;
    apply(live.controller.advance(dt));
    // A change on disk reloads at the time just advanced to.
    if (live.watcher.poll()) reload();

    ++live.fpsFrames;
    const double since = std::chrono::duration<double>(Clock::now() - live.fpsEpoch).count();
    // The frame rate is recomputed about every half second: 31 frames in 0.52 s gives 59.6.
    if (since >= 0.5) {
        live.fps = live.fpsFrames / since;
        live.fpsFrames = 0;
        live.fpsEpoch = Clock::now();
    }

    const double t = live.controller.time();
    char title[128];
    formatTitle(title, sizeof title, static_cast<float>(t), static_cast<float>(live.fps));
    glutSetWindowTitle(title);

    // The fade as the show has it, and full volume again after a seek back before it.
    int volume = 100;
    // volume starts at 100 each frame, so the fade applies only where the show has it, and a seek
    // back restores full volume.
    Demo::fadeVolume(static_cast<float>(t), volume);
    if (volume < 0) volume = 0;
    // The player is called only when the value changes.
    if (volume != live.volume) {
        MusicPlayer::instance().setVolume(volume);
        live.volume = volume;
    }

    // The show is drawn first, so the overlay lies on top of it.
    live.session->draw(t);

    LiveOverlay::Status status;
    status.time = t;
    status.fps = live.fps;
    status.paused = live.controller.paused();
    status.looping = live.controller.looping();
    status.hasLoopStart = live.controller.hasLoopStart();
    status.hasLoopEnd = live.controller.hasLoopEnd();
    status.loopStart = live.controller.loopStart();
    status.loopEnd = live.controller.loopEnd();
    status.reload = live.session->status();
    LiveOverlay::draw(*live.device,
                      LiveOverlay::compose(status, live.controller.overlayVisible(),
                                           live.controller.helpVisible(), live.session->messages()),
                      live.width, live.height, &drawText);
    glFlush();
    glutSwapBuffers();
    Output::flush();
}

// Needs exactly three conversions with 'x' between them: "640x480" passes, while "640x480p" (four
// conversions) and "640*480" fail.
bool parseSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    char x = 0, extra = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x') return false;
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
}

}  // namespace

const char* LiveWindow::usage() { return "usage: vantar live [FOLDER] [--size WxH] [--fullscreen]"; }

// --size takes its value either as the next argument or after "--size=". Any other argument
// starting with '-' is an error, and only one folder is allowed. Fields not given keep the
// defaults already in options.
bool LiveWindow::parse(const std::vector<std::string>& args, Options& options, std::string& error) {
    bool haveFolder = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--fullscreen") {
            options.fullScreen = true;
        } else if (arg == "--size" || arg.rfind("--size=", 0) == 0) {
            std::string value;
            if (arg == "--size") {
                if (i + 1 >= args.size()) {
                    error = "--size needs a value WxH";
                    return false;
                }
                value = args[++i];
            } else {
                value = arg.substr(7);
            }
            if (!parseSize(value, options.width, options.height)) {
                error = "--size " + value + ": not two positive numbers WxH (at most 16384 each)";
                return false;
            }
        } else if (!arg.empty() && arg[0] == '-') {
            error = "unknown option " + arg;
            return false;
        } else if (haveFolder) {
            error = "one folder only (" + options.folder + ", then " + arg + ")";
            return false;
        } else {
            options.folder = arg;
            haveFolder = true;
        }
    }
    return true;
}

int LiveWindow::run(const Options& options) {
    // Every relative path after this (the script, the music, the checker's ".") resolves inside
    // the chosen folder.
    if (!options.folder.empty() && chdir(options.folder.c_str()) != 0) {
        Output::errorf("vantar live: cannot enter the folder %s", options.folder.c_str());
        return 1;
    }
    ConsoleKey::setEnabled(false);  // a broken script line must not stop the show at the console

    static Live live;  // lives until the process exits
    g_live = &live;
    live.width = options.width;
    live.height = options.height;
    live.device = std::make_unique<GLRenderDevice>();
    setCurrentDevice(live.device.get());

    // GLUT sees only the program name; the live options were parsed before.
    static char name[] = "vantar";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowPosition(0, 0);
    glutInitWindowSize(options.width, options.height);
    glutCreateWindow("GLUT Vantar");
    // Closing the window runs onClose, which ends the program through quit(0).
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
    glutReshapeFunc(onReshape);
    glutDisplayFunc(onDisplay);
    glutKeyboardFunc(onKeyboard);
    glutSpecialFunc(onSpecial);
    glutIdleFunc(onIdle);
    glutCloseFunc(onClose);
    if (options.fullScreen) glutFullScreen();

    // Extensions are loaded after the window exists, when a GL context is current.
    loadGlExtensions();
    MusicPlayer::instance().load("data/mean.mp3");
    live.session = std::make_unique<LiveSession>();
    live.session->setChecker(&LiveWindow::checkShow);
    live.session->start();
    live.watcher.watch(live.session->files());
    // The music starts only after the session has loaded, so it begins together with show time 0.
    MusicPlayer::instance().play();
    Output::flush();

    // Set just before the loop, so the first frame's dt leaves out the start-up.
    live.lastFrame = Clock::now();
    live.fpsEpoch = live.lastFrame;
    glutMainLoop();
    return 0;
}
