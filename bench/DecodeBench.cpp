// Decoding the bundled track against the mpg123 command-line decoder on the same file
// (16-bit to /dev/null, including its process start). One run reports both times and their
// ratio (ours / command line), for each of our two decoders:
//  - BM_DecodeTrackVsMpg123: Mp3Decoder, the whole file to floats in a growing vector (the
//    tools' decoder);
//  - BM_PlayerDecodeVsMpg123: TrackDecoder, what the player runs: its own thread, a parse
//    of every frame header, then 16-bit samples into one large-page block, to the last frame;
//    10 alternating runs, and also the ratio of CPU times (cpu_ratio), which other load on
//    the machine disturbs less than the wall-clock ratio.
// VANTAR_TRACK names another file to decode instead of demo/data/mean.mp3.
#include "audio/Mp3Decoder.h"
#include "audio/MusicPlayer.h"
#include "audio/TrackDecoder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

#ifndef VANTAR_SOURCE_DIR
#define VANTAR_SOURCE_DIR "."
#endif

namespace {

std::string trackPath() {
    if (const char* env = std::getenv("VANTAR_TRACK")) return env;
    return std::string(VANTAR_SOURCE_DIR) + "/demo/data/mean.mp3";
}

// Wraps text in single quotes for the shell.
std::string shellQuote(const std::string& text) {
    std::string q = "'";
    for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

// CPU time used so far by this process (every thread), and by its waited-for children.
double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}
double childrenCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_DecodeTrackVsMpg123(benchmark::State& state) {
    const std::string path = trackPath();
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        state.SkipWithError(("no track at " + path + " (set VANTAR_TRACK to decode another)").c_str());
        return;
    }
    const bool haveCli = std::system("command -v mpg123 >/dev/null 2>&1") == 0;
    const std::string command = "mpg123 -q -s " + shellQuote(path) + " > /dev/null 2>&1";

    double ours = 0, cli = 0;
    std::int64_t frames = 0;
    int rate = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        DecodedAudio audio;
        std::string error;
        if (!Mp3Decoder::decodeFile(path, audio, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(audio.samples.data());
        double t = secondsSince(start);
        state.SetIterationTime(t);
        ours += t;
        frames = audio.frames();
        rate = audio.sampleRate;

        if (haveCli) {
            start = std::chrono::steady_clock::now();
            if (std::system(command.c_str()) != 0) {
                state.SkipWithError("the mpg123 command failed on the track");
                return;
            }
            cli += secondsSince(start);
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / n * 1000.0;
    state.counters["track_s"] = rate > 0 ? static_cast<double>(frames) / rate : 0.0;
    if (haveCli) {
        state.counters["mpg123_ms"] = cli / n * 1000.0;
        state.counters["ratio"] = cli > 0 ? ours / cli : 0.0;
    } else {
        state.SetLabel("mpg123 command not found: no comparison");
    }
}
BENCHMARK(BM_DecodeTrackVsMpg123)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_PlayerDecodeVsMpg123(benchmark::State& state) {
    const std::string path = trackPath();
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        state.SkipWithError(("no track at " + path + " (set VANTAR_TRACK to decode another)").c_str());
        return;
    }
    const bool haveCli = std::system("command -v mpg123 >/dev/null 2>&1") == 0;
    const std::string command = "mpg123 -q -s " + shellQuote(path) + " > /dev/null 2>&1";

    double ours = 0, cli = 0, first = 0, oursCpu = 0, cliCpu = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const double cpuBefore = processCpuSeconds();
        auto start = std::chrono::steady_clock::now();
        {
            TrackDecoder decoder(path, MusicPlayer::kFrequency, AudioOutput::kOutChannels);
            const TrackDecoder::Start& begun = decoder.waitForStart();
            first += secondsSince(start);
            if (!begun.ok) {
                state.SkipWithError(begun.error.c_str());
                return;
            }
            decoder.waitUntilFinished();
            frames = begun.track->decodedFrames();
            benchmark::DoNotOptimize(begun.track->samples());
        }  // the block is released in the timing, as the command's process exit releases its own
        double t = secondsSince(start);
        state.SetIterationTime(t);
        ours += t;
        oursCpu += processCpuSeconds() - cpuBefore;
        if (haveCli) {
            const double childBefore = childrenCpuSeconds();
            start = std::chrono::steady_clock::now();
            if (std::system(command.c_str()) != 0) {
                state.SkipWithError("the mpg123 command failed on the track");
                return;
            }
            cli += secondsSince(start);
            cliCpu += childrenCpuSeconds() - childBefore;
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / n * 1000.0;
    state.counters["start_ms"] = first / n * 1000.0;  // until the show may start
    state.counters["track_s"] = static_cast<double>(frames) / MusicPlayer::kFrequency;
    if (haveCli) {
        state.counters["mpg123_ms"] = cli / n * 1000.0;
        state.counters["ratio"] = cli > 0 ? ours / cli : 0.0;
        // CPU time (user + system) of the same work: less sensitive to other load.
        state.counters["cpu_ratio"] = cliCpu > 0 ? oursCpu / cliCpu : 0.0;
    } else {
        state.SetLabel("mpg123 command not found: no comparison");
    }
}
BENCHMARK(BM_PlayerDecodeVsMpg123)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
