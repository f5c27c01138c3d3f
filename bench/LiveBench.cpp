// The live mode on the bundled show (demo/), headless at 640x480:
// - BM_LoadShow: one copy of the show loaded (script, effects, textures decoded and uploaded);
// - BM_SeekToEnd: a seek from anywhere to 170 s: the frames 0..170 s replayed at 60 fps on the
//   device that draws nothing, then the next fresh copy loaded; silent, then with the music
//   playing (every replayed frame reads the track's spectrum);
// - BM_ReplayToEnd: the replay alone (what the picture waits for);
// - BM_ReloadOnSave: a reload at 100 s as a save starts it: the check, the load, the replay
//   to 100 s and the next fresh copy;
// - BM_HundredReloads: resident memory at the start and after each of three hundred reloads
//   (counters in MB).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/LiveSession.h"
#include "app/LiveShow.h"
#include "app/LiveWindow.h"
#include "audio/MusicPlayer.h"
#include "framework/ConsoleKey.h"
#include "framework/Output.h"
#include "render/GLRenderDevice.h"
#include "render/NullRenderDevice.h"
#include "support/HeadlessGL.h"
#include "support/OutputCapture.h"

namespace {

double residentMegabytes() {
    long pages = 0, resident = 0;
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A headless 640x480 context with the GL device current, in the bundled show's folder.
class BundledShow {
public:
    BundledShow() : gl_(640, 480) {
        if (!gl_.ok()) return;
        device_ = std::make_unique<GLRenderDevice>();
        setCurrentDevice(device_.get());
        if (getcwd(old_, sizeof old_) == nullptr || chdir(VANTAR_SOURCE_DIR "/demo") != 0) return;
        ConsoleKey::setEnabled(false);
        ok_ = true;
    }
    ~BundledShow() {
        if (ok_ && chdir(old_) != 0) std::perror("chdir");
        setCurrentDevice(nullptr);
    }
    bool ok() const { return ok_; }

private:
    HeadlessGL gl_;
    std::unique_ptr<GLRenderDevice> device_;
    char old_[PATH_MAX] = {};
    bool ok_ = false;
};

void BM_LoadShow(benchmark::State& state) {
    BundledShow setup;
    if (!setup.ok()) return state.SkipWithError("no headless GL or no demo folder");
    OutputCapture quiet;
    for (auto _ : state) {
        std::vector<std::string> messages;
        benchmark::DoNotOptimize(LiveShow::load(messages));
        quiet.clear();
    }
}
BENCHMARK(BM_LoadShow)->Unit(benchmark::kMillisecond);

void BM_SeekToEnd(benchmark::State& state) {
    BundledShow setup;
    if (!setup.ok()) return state.SkipWithError("no headless GL or no demo folder");
    OutputCapture quiet;
    if (state.range(0) != 0) {  // with the music, as the window plays it: the spectrum of every frame
        MusicPlayer::instance().load("data/mean.mp3");
        MusicPlayer::instance().waitUntilDecoded();
        if (!MusicPlayer::instance().hasStream()) return state.SkipWithError("the music did not decode");
        MusicPlayer::instance().play();
    }
    LiveSession session;
    session.start();
    for (auto _ : state) {
        benchmark::DoNotOptimize(session.seek(170.0));
        session.draw(170.0);
        quiet.clear();
    }
}
BENCHMARK(BM_SeekToEnd)->ArgName("music")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReplayToEnd(benchmark::State& state) {
    BundledShow setup;
    if (!setup.ok()) return state.SkipWithError("no headless GL or no demo folder");
    OutputCapture quiet;
    std::vector<std::string> messages;
    std::unique_ptr<LiveShow> show = LiveShow::load(messages);
    NullRenderDevice null;
    RenderDevice* device = currentDevice();
    Output::Sink discard;
    for (auto _ : state) {
        setCurrentDevice(&null);
        Output::setSink(&discard);
        for (long long k = 0; k < 170 * 60; ++k) show->draw(static_cast<float>(k / 60.0));
        Output::setSink(nullptr);
        setCurrentDevice(device);
        discard.out.clear();
        discard.err.clear();
    }
    state.counters["frames"] = 170 * 60;
}
BENCHMARK(BM_ReplayToEnd)->Unit(benchmark::kMillisecond);

void BM_ReloadOnSave(benchmark::State& state) {
    BundledShow setup;
    if (!setup.ok()) return state.SkipWithError("no headless GL or no demo folder");
    OutputCapture quiet;
    LiveSession session;
    session.setChecker(&LiveWindow::checkShow);
    session.start();
    for (auto _ : state) {
        if (!session.reload(100.0)) return state.SkipWithError("the bundled show does not reload clean");
        quiet.clear();
    }
}
BENCHMARK(BM_ReloadOnSave)->Unit(benchmark::kMillisecond);

void BM_HundredReloads(benchmark::State& state) {
    BundledShow setup;
    if (!setup.ok()) return state.SkipWithError("no headless GL or no demo folder");
    OutputCapture quiet;
    LiveSession session;
    session.start();
    quiet.clear();
    // Three hundreds in a row: memory that grows with every reload grows in each of them;
    // what the allocator and the GL driver keep after the first ones shows in the first only.
    double rss[4] = {0, 0, 0, 0};
    for (auto _ : state) {
        rss[0] = residentMegabytes();
        for (int round = 1; round <= 3; ++round) {
            for (int i = 0; i < 100; ++i) {
                if (!session.reload(10.0 + i * 0.1)) return state.SkipWithError("a reload failed");
                quiet.clear();
            }
            rss[round] = residentMegabytes();
        }
    }
    state.counters["rss_start_MB"] = rss[0];
    state.counters["rss_100_MB"] = rss[1];
    state.counters["rss_200_MB"] = rss[2];
    state.counters["rss_300_MB"] = rss[3];
}
BENCHMARK(BM_HundredReloads)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
