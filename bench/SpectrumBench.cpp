// Cost of one spectrum per frame: Spectrum::compute on a generated track (floats, and
// 16-bit samples as the player keeps them), and
// MusicPlayer::getSpectrum on the bundled track played through the dummy audio driver.
// Both count global allocations inside the timed loop and fail when there are any.
#include "audio/MusicPlayer.h"
#include "audio/Spectrum.h"
#include "framework/Output.h"
#include "support/AllocationCounter.h"
#include "support/OutputCapture.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>
#include <sys/stat.h>

#ifndef VANTAR_SOURCE_DIR
#define VANTAR_SOURCE_DIR "."
#endif

namespace {

// Reports the allocations made per iteration; anything but zero is an error.
void reportAllocations(benchmark::State& state, const CountAllocations& allocations) {
    long count = allocations.count();
    state.counters["allocs_per_call"] =
        benchmark::Counter(static_cast<double>(count) / static_cast<double>(state.iterations()));
    if (count != 0) state.SkipWithError("allocation inside the spectrum call");
}

void BM_SpectrumCompute(benchmark::State& state) {
    DecodedAudio audio;
    audio.sampleRate = 44100;
    audio.channels = 2;
    const int frames = 44100 * 10;
    audio.samples.resize(static_cast<std::size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        audio.samples[2 * i] = static_cast<float>(std::sin(i * 0.05) * 0.5);
        audio.samples[2 * i + 1] = static_cast<float>(std::sin(i * 0.11) * 0.5);
    }
    Spectrum spectrum;
    float out[Spectrum::kBins];
    std::int64_t end = 0;
    CountAllocations allocations;
    for (auto _ : state) {
        spectrum.compute(audio, end, out);
        benchmark::DoNotOptimize(out);
        end += 735;  // one 60 Hz frame further
    }
    reportAllocations(state, allocations);
}
BENCHMARK(BM_SpectrumCompute);

// The same on 16-bit samples converted as they are read, as the player keeps its track.
void BM_SpectrumCompute16(benchmark::State& state) {
    const int frames = 44100 * 10;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        samples[2 * i] = static_cast<std::int16_t>(std::sin(i * 0.05) * 16384);
        samples[2 * i + 1] = static_cast<std::int16_t>(std::sin(i * 0.11) * 16384);
    }
    Spectrum spectrum;
    float out[Spectrum::kBins];
    std::int64_t end = 0;
    CountAllocations allocations;
    for (auto _ : state) {
        spectrum.compute(samples.data(), 2, frames, frames, end, out);
        benchmark::DoNotOptimize(out);
        end += 735;
    }
    reportAllocations(state, allocations);
}
BENCHMARK(BM_SpectrumCompute16);

void BM_PlayerGetSpectrum(benchmark::State& state) {
    const char* env = std::getenv("VANTAR_TRACK");  // another file to play instead
    const std::string path = env ? env : std::string(VANTAR_SOURCE_DIR) + "/demo/data/mean.mp3";
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        state.SkipWithError(("no track at " + path).c_str());
        return;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    static MusicPlayer player;
    static bool loaded = false;
    if (!loaded) {
        OutputCapture quiet;
        player.load(path);
        player.play();
        loaded = true;
    }
    if (!player.hasStream()) {
        state.SkipWithError("the track could not be loaded");
        return;
    }
    float out[MusicPlayer::kSpectrumSize];
    CountAllocations allocations;
    for (auto _ : state) {
        player.getSpectrum(out);
        benchmark::DoNotOptimize(out);
    }
    reportAllocations(state, allocations);
}
BENCHMARK(BM_PlayerGetSpectrum);

}  // namespace
