// `vantar capture` on the bundled show (demo/): its first 30 s at 640x480 and 30 fps into an
// MP4 with the music.
// - BM_CaptureCommand: the command as a user runs it (start-up included; frames are
//   converted and encoded on a thread of their own while the next is drawn); reports
//   show_per_wall, the seconds of show captured per second of wall time (above 1 is faster
//   than real time).
// - BM_CaptureStages: the same frames drawn and encoded one step after the other on one
//   thread, timing each step:
//   draw (the effects, until the rasteriser is done), readback (glReadPixels), convert
//   (RGBA to yuv420p), encode (H.264), audio (cutting, fading and AAC); ms per frame each.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/Capture.h"
#include "app/Demo.h"
#include "app/FixedStepClock.h"
#include "app/VideoWriter.h"
#include "audio/MusicPlayer.h"
#include "framework/Output.h"
#include "support/OutputCapture.h"
#include "framework/ShowClock.h"
#include "render/GLRenderDevice.h"
#include "render/OffscreenTarget.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kFps = 30;
constexpr int kSeconds = 30;

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// CPU seconds used by the whole process so far, every thread counted (the rasteriser's and
// the encoder's threads too). The machine is shared, so wall times swing with the load of
// others; CPU time does not, and divided by the cores it bounds the wall time of an idle
// machine from below.
double processCpu() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// A stage's wall and CPU time, summed over frames.
struct Stage {
    double wall = 0;
    double cpu = 0;
    Clock::time_point wallStart;
    double cpuStart = 0;
    void begin() {
        wallStart = Clock::now();
        cpuStart = processCpu();
    }
    void end() {
        wall += since(wallStart);
        cpu += processCpu() - cpuStart;
    }
};

double cores() {
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<double>(n) : 1.0;
}

// Runs in the bundled show's folder for as long as it lives.
class InShowFolder {
public:
    InShowFolder() {
        char here[4096];
        if (getcwd(here, sizeof here)) previous_ = here;
        ok_ = chdir(VANTAR_SOURCE_DIR "/demo") == 0;
    }
    ~InShowFolder() {
        if (!previous_.empty() && chdir(previous_.c_str()) != 0) std::perror("chdir");
    }
    bool ok() const { return ok_; }

private:
    std::string previous_;
    bool ok_ = false;
};

void BM_CaptureCommand(benchmark::State& state) {
    InShowFolder folder;
    if (!folder.ok()) {
        state.SkipWithError("no demo/ folder");
        return;
    }
    const std::string out = "/tmp/vantar-capture-bench.mp4";
    const std::string to = std::to_string(kSeconds);
    const char* argv[] = {out.c_str(), "--size", "640x480", "--fps", "30", "--to", to.c_str()};
    Stage run;
    for (auto _ : state) {
        OutputCapture quiet;  // the start-up trace
        run.begin();
        const int status = Capture::run(7, argv);
        run.end();
        if (status != 0) state.SkipWithError("capture failed");
    }
    std::remove(out.c_str());
    state.counters["show_per_wall"] = kSeconds / run.wall;
    state.counters["wall_s"] = run.wall;
    state.counters["cpu_s"] = run.cpu;
    // What an idle machine of this many cores would give at best: show time per CPU time
    // spread over all cores.
    state.counters["show_per_idle_wall"] = kSeconds / (run.cpu / cores());
}
BENCHMARK(BM_CaptureCommand)->Iterations(1)->Unit(benchmark::kSecond);

void BM_CaptureStages(benchmark::State& state) {
    InShowFolder folder;
    if (!folder.ok()) {
        state.SkipWithError("no demo/ folder");
        return;
    }
    OffscreenTarget target(kWidth, kHeight);
    if (!target.ok()) {
        state.SkipWithError(("no headless OpenGL: " + target.error()).c_str());
        return;
    }
    GLRenderDevice device;
    setCurrentDevice(&device);
    target.bindFramebuffer();
    Demo demo;
    {
        OutputCapture quiet;
        demo.init();
    }
    FixedStepClock clock(kFps);
    setCurrentClock(&clock);
    const std::string out = "/tmp/vantar-capture-stages.mp4";
    VideoWriter writer(out, MusicPlayer::kFrequency, 2);
    std::string error;
    if (!writer.open(kWidth, kHeight, kFps, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    MusicPlayer::instance().waitUntilDecoded();
    const DecodedAudio track = MusicPlayer::instance().audioOutput().streamAudio();
    std::vector<std::uint8_t> pixels(target.frameBytes());
    std::vector<float> sound(static_cast<std::size_t>(MusicPlayer::kFrequency / kFps) * 2);

    Stage draw, readback, convert, encode, audio, total;
    const int frames = kSeconds * kFps;
    for (auto _ : state) {
        total.begin();
        for (int k = 0; k < frames; ++k) {
            clock.setFrame(k);
            const float t = static_cast<float>(clock.now());
            draw.begin();
            demo.applyFadeAndEnd(t);
            demo.drawFrame(t);
            benchmark::DoNotOptimize(target.readPixel(0, 0));  // waits for the rasteriser
            draw.end();
            readback.begin();
            target.readPixels(pixels.data(), pixels.size());
            readback.end();
            convert.begin();
            writer.convert(pixels.data());
            convert.end();
            encode.begin();
            writer.encodeConverted(&error);
            encode.end();
            audio.begin();
            const std::int64_t first = static_cast<std::int64_t>(k) * MusicPlayer::kFrequency / kFps;
            const int count = static_cast<int>((static_cast<std::int64_t>(k + 1) * MusicPlayer::kFrequency / kFps) - first);
            const std::int64_t length = track.frames();
            for (int i = 0; i < count; ++i)
                for (int c = 0; c < 2; ++c)
                    sound[static_cast<std::size_t>(i) * 2 + c] =
                        length > 0 ? track.samples[static_cast<std::size_t>((first + i) % length) * 2 + c] : 0.0f;
            writer.writeAudio(sound.data(), count, &error);
            audio.end();
        }
        encode.begin();
        writer.finish(&error);
        encode.end();
        total.end();
    }
    setCurrentClock(nullptr);
    setCurrentDevice(nullptr);
    std::remove(out.c_str());
    state.counters["show_per_wall"] = kSeconds / total.wall;
    state.counters["show_per_idle_wall"] = kSeconds / (total.cpu / cores());
    // Per frame, wall and CPU milliseconds of each step.
    const struct {
        const char* name;
        const Stage& stage;
    } steps[] = {{"draw", draw}, {"readback", readback}, {"convert", convert}, {"encode", encode}, {"audio", audio}};
    for (const auto& step : steps) {
        state.counters[std::string(step.name) + "_ms"] = step.stage.wall * 1000 / frames;
        state.counters[std::string(step.name) + "_cpu_ms"] = step.stage.cpu * 1000 / frames;
    }
}
BENCHMARK(BM_CaptureStages)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
