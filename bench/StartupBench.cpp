// The program's start-up to its first frame, against the decode time of the show's assets,
// in one run. Needs a display: run it as
//
//     xvfb-run -a build/StartupBench
//
// Each iteration forks two fresh processes in the show folder (demo/, or VANTAR_SHOW):
//  - start-up: exactly the steps of main() (start the music decoding, the device, the
//    window, Demo::init with the script and every effect's files, the clock), then the
//    GLUT loop until the first frame has been drawn, flushed and swapped;
//  - assets: decoding the music to its last frame, and (in a third process) loading every
//    image the script names, with no window.
// Reported (means over the iterations): startup_ms, music_ms, images_ms, assets_ms (their
// sum) and ratio = startup / assets.
// The process's own exec and dynamic linking lie outside both.
#include "app/Demo.h"
#include "app/DemoTimer.h"
#include "app/Window.h"
#include "audio/MusicPlayer.h"
#include "audio/TrackDecoder.h"
#include "framework/Output.h"
#include "render/GLRenderDevice.h"
#include "render/Image.h"
#include "render/ImageLoaderRegistry.h"

#include <GL/freeglut.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#ifndef VANTAR_SOURCE_DIR
#define VANTAR_SOURCE_DIR "."
#endif

namespace {

std::string showFolder() {
    if (const char* env = std::getenv("VANTAR_SHOW")) return env;
    return std::string(VANTAR_SOURCE_DIR) + "/demo";
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The device of main(), noting when a frame clears its colour buffer: every frame the
// window draws begins so.
class FrameCountingDevice : public GLRenderDevice {
public:
    void clearColorBuffer() override {
        GLRenderDevice::clearColorBuffer();
        ++clears;
    }
    int clears = 0;
};

// The start-up of main() in this process, up to the first frame on screen.
double startUpToFirstFrame() {
    const auto start = std::chrono::steady_clock::now();
    MusicPlayer::instance().prefetch("data/mean.mp3");
    auto device = std::make_unique<FrameCountingDevice>();
    setCurrentDevice(device.get());
    setupWindow(640, 480, true);
    auto demo = std::make_unique<Demo>();
    demo->init();
    Output::flush();
    auto timer = std::make_unique<DemoTimer>();
    timer->start();
    setWindowDemo(demo.get(), timer.get());
    // The display callback flushes and swaps the frame it draws before the pass of the
    // loop returns, so the frame is on screen once a pass has seen it begin.
    device->clears = 0;
    while (device->clears == 0) glutMainLoopEvent();
    return secondsSince(start);
}

// Every image file the script names ("data/x.tga", "data/y.jpg").
std::set<std::string> scriptImages() {
    std::ifstream in("iDemo.txt");
    std::stringstream text;
    text << in.rdbuf();
    const std::string script = text.str();
    std::set<std::string> names;
    const std::regex image("[^ \t\r\n:]+\\.(tga|jpg|jpeg)");
    for (std::sregex_iterator it(script.begin(), script.end(), image), end; it != end; ++it) names.insert(it->str());
    return names;
}

double decodeMusic() {
    const auto start = std::chrono::steady_clock::now();
    TrackDecoder music("data/mean.mp3", MusicPlayer::kFrequency, AudioOutput::kOutChannels);
    music.waitForStart();
    music.waitUntilFinished();
    return secondsSince(start);
}

double decodeImages() {
    const auto start = std::chrono::steady_clock::now();
    ImageLoaderRegistry loaders;
    for (const std::string& name : scriptImages()) benchmark::DoNotOptimize(loaders.load(name));
    return secondsSince(start);
}

// Runs step in a child process in the show folder, its output silenced; the seconds it
// reports, or a negative value when it failed.
double inChild(const std::string& folder, double (*step)()) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        close(fds[0]);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        if (chdir(folder.c_str()) != 0) _exit(2);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        const double seconds = step();
        if (write(fds[1], &seconds, sizeof seconds) != sizeof seconds) _exit(3);
        _exit(0);  // no teardown: the show would exit the same way
    }
    close(fds[1]);
    double seconds = -1;
    if (read(fds[0], &seconds, sizeof seconds) != sizeof seconds) seconds = -1;
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return seconds;
}

void BM_StartupVsAssetDecode(benchmark::State& state) {
    const std::string folder = showFolder();
    if (access((folder + "/iDemo.txt").c_str(), R_OK) != 0) {
        state.SkipWithError(("no show at " + folder + " (set VANTAR_SHOW)").c_str());
        return;
    }
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run -a");
        return;
    }
    double startup = 0, music = 0, images = 0;
    for (auto _ : state) {
        const double s = inChild(folder, &startUpToFirstFrame);
        const double m = inChild(folder, &decodeMusic);
        const double i = inChild(folder, &decodeImages);
        if (s < 0 || m < 0 || i < 0) {
            state.SkipWithError("a child process failed");
            return;
        }
        state.SetIterationTime(s);
        startup += s;
        music += m;
        images += i;
    }
    const double n = static_cast<double>(state.iterations());
    const double assets = music + images;
    state.counters["startup_ms"] = startup / n * 1000.0;
    state.counters["music_ms"] = music / n * 1000.0;
    state.counters["images_ms"] = images / n * 1000.0;
    state.counters["assets_ms"] = assets / n * 1000.0;
    state.counters["ratio"] = assets > 0 ? startup / assets : 0.0;
}
BENCHMARK(BM_StartupVsAssetDecode)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
