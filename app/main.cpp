// vantar: plays the show described by "iDemo.txt" in the working folder, with the music
// "data/mean.mp3", in one full-screen window, until Escape or 170 seconds.
// vantar live [FOLDER] [--size WxH] [--fullscreen]: the show in a window for making it:
// pause, seek, loop, reload on save (see app/LiveWindow.h).
// `vantar capture ...` renders the same show headless to a video or to pictures instead.
// `vantar check [FOLDER] [--strict]` checks a show, `vantar types` lists the effect types
// (app/CheckCommand.h). Any other command line plays the show as before.

#include <memory>
#include <string>
#include <vector>

#include <GL/freeglut.h>

#include "app/Capture.h"
#include "app/CheckCommand.h"
#include "app/Demo.h"
#include "app/DemoTimer.h"
#include "app/LiveWindow.h"
#include "app/WallClock.h"
#include "app/Window.h"
#include "audio/MusicPlayer.h"
#include "framework/Output.h"
#include "render/GLRenderDevice.h"

namespace {

int runLive(int argc, char** argv) {
    LiveWindow::Options options;
    std::string error;
    if (!LiveWindow::parse(std::vector<std::string>(argv, argv + argc), options, error)) {
        Output::errorf("vantar live: %s\n%s", error.c_str(), LiveWindow::usage());
        return 1;
    }
    return LiveWindow::run(options);
}

}  // namespace

int main(int argc, char** argv) {
    // The subcommands; the plain show takes no arguments.
    const std::string command = argc >= 2 ? argv[1] : "";
    if (command == "live") return runLive(argc - 2, argv + 2);
    if (command == "capture") return Capture::run(argc - 2, argv + 2);
    if (isCheckSubcommand(command.c_str())) return runSubcommand(argc, argv);

    // The music decodes on a thread of its own from here on, while the window, GL and the
    // script load; Demo::init's load() waits only for the start of the track.
    MusicPlayer::instance().prefetch("data/mean.mp3");

    // Everything made here lives until the process exits (status 1, from a callback);
    // exit does not unwind main, so nothing is torn down while the show could still run.
    auto device = std::make_unique<GLRenderDevice>();  // before the window: no GL context yet
    setCurrentDevice(device.get());
    // The show clock: the frame time and the music's spectrum both come from it. It reads 0
    // until it is started.
    auto clock = std::make_unique<WallClock>();
    setCurrentClock(clock.get());

    setupWindow(640, 480, true);

    auto demo = std::make_unique<Demo>();
    demo->init();
    Output::flush();  // the start-up trace is complete; let it reach the terminal or pipe

    clock->start();  // time 0: just after the music started
    auto timer = std::make_unique<DemoTimer>(*clock);
    setWindowDemo(demo.get(), timer.get());

    glutMainLoop();
    return 0;
}
