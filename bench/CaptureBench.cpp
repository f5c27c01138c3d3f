// `vantar capture` on the bundled show (demo/): its first 30 s at 640x480 and 30 fps into an
// MP4 with the music.
// - BM_CaptureCommand: the command as a user runs it (start-up included); reports
//   show_per_wall, the seconds of show captured per second of wall time (above 1 is faster
//   than real time).
// - BM_CaptureStages: the same frames drawn and encoded step by step, timing each step:
//   draw (the effects, until the rasteriser is done), readback (glReadPixels), convert
//   (RGBA to yuv420p), encode (H.264), audio (cutting, fading and AAC); ms per frame each.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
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
    double wall = 0;
    for (auto _ : state) {
        OutputCapture quiet;  // the start-up trace
        const auto start = Clock::now();
        const int status = Capture::run(7, argv);
        wall = since(start);
        if (status != 0) state.SkipWithError("capture failed");
    }
    std::remove(out.c_str());
    state.counters["show_per_wall"] = kSeconds / wall;
    state.counters["wall_s"] = wall;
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
    const DecodedAudio& track = MusicPlayer::instance().audioOutput().streamAudio();
    std::vector<std::uint8_t> pixels(target.frameBytes());
    std::vector<float> sound(static_cast<std::size_t>(MusicPlayer::kFrequency / kFps) * 2);

    double draw = 0, readback = 0, convert = 0, encode = 0, audio = 0, total = 0;
    const int frames = kSeconds * kFps;
    for (auto _ : state) {
        const auto all = Clock::now();
        for (int k = 0; k < frames; ++k) {
            clock.setFrame(k);
            const float t = static_cast<float>(clock.now());
            auto start = Clock::now();
            demo.applyFadeAndEnd(t);
            demo.drawFrame(t);
            benchmark::DoNotOptimize(target.readPixel(0, 0));  // waits for the rasteriser
            draw += since(start);
            start = Clock::now();
            target.readPixels(pixels.data(), pixels.size());
            readback += since(start);
            start = Clock::now();
            writer.convert(pixels.data());
            convert += since(start);
            start = Clock::now();
            writer.encodeConverted(&error);
            encode += since(start);
            start = Clock::now();
            const std::int64_t first = static_cast<std::int64_t>(k) * MusicPlayer::kFrequency / kFps;
            const int count = static_cast<int>((static_cast<std::int64_t>(k + 1) * MusicPlayer::kFrequency / kFps) - first);
            const std::int64_t length = track.frames();
            for (int i = 0; i < count; ++i)
                for (int c = 0; c < 2; ++c)
                    sound[static_cast<std::size_t>(i) * 2 + c] =
                        length > 0 ? track.samples[static_cast<std::size_t>((first + i) % length) * 2 + c] : 0.0f;
            writer.writeAudio(sound.data(), count, &error);
            audio += since(start);
        }
        const auto start = Clock::now();
        writer.finish(&error);
        encode += since(start);
        total = since(all);
    }
    setCurrentClock(nullptr);
    setCurrentDevice(nullptr);
    std::remove(out.c_str());
    state.counters["show_per_wall"] = kSeconds / total;
    state.counters["draw_ms"] = draw * 1000 / frames;
    state.counters["readback_ms"] = readback * 1000 / frames;
    state.counters["convert_ms"] = convert * 1000 / frames;
    state.counters["encode_ms"] = encode * 1000 / frames;
    state.counters["audio_ms"] = audio * 1000 / frames;
}
BENCHMARK(BM_CaptureStages)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
