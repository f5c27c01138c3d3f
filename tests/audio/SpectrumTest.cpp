#include "audio/Spectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A track of `frames` frames; channel c of frame i is value(i, c).
template <typename F>
DecodedAudio makeTrack(int channels, std::int64_t frames, F value) {
    DecodedAudio a;
    a.sampleRate = 44100;
    a.channels = channels;
    for (std::int64_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) a.samples.push_back(static_cast<float>(value(i, c)));
    return a;
}

// A sine with `periods` whole periods per window: it sits on the centre of that bin.
double binSine(std::int64_t i, int bin, double amplitude) {
    return amplitude * std::sin(2.0 * kPi * bin * static_cast<double>(i) / Spectrum::kWindow);
}

std::vector<float> spectrumOf(const DecodedAudio& a, std::int64_t endFrame) {
    Spectrum s;
    std::vector<float> out(Spectrum::kBins, -1.0f);
    s.compute(a, endFrame, out.data());
    return out;
}

struct SineCase {
    int channels;
    int bin;
    double amplitude;
    std::int64_t endFrame;
};

class SpectrumSine : public ::testing::TestWithParam<SineCase> {};

// The bin a sine sits on reads its amplitude; the Hann window leaks half of it into the
// two neighbours and (practically) nothing further out.
TEST_P(SpectrumSine, PeaksAtItsBinWithItsAmplitude) {
    const SineCase c = GetParam();
    DecodedAudio a = makeTrack(c.channels, 4096, [&](std::int64_t i, int) { return binSine(i, c.bin, c.amplitude); });
    std::vector<float> out = spectrumOf(a, c.endFrame);
    EXPECT_NEAR(out[c.bin], c.amplitude, 1e-3);
    for (int k = 0; k < Spectrum::kBins; ++k) {
        // (The DC bin also takes the mirrored negative frequency, which cancels there.)
        double want = std::abs(k - c.bin) >= 2 || k == 0 ? 0.0 : c.amplitude / 2;
        if (k != c.bin) {
            EXPECT_NEAR(out[k], want, 1e-3) << "bin " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Bins, SpectrumSine, ::testing::Values(
    SineCase{1, 1, 1.0, 512},      // lowest non-DC bin
    SineCase{2, 10, 1.0, 1000},    // stereo, both channels alike
    SineCase{1, 100, 0.25, 777},   // smaller amplitude reads proportionally
    SineCase{2, 254, 1.0, 4096})); // near the top; the window ends at the last frame

TEST(Spectrum, SilenceEmptyTrackAndCancellingChannelsGiveZeros) {
    struct Case {
        const char* name;
        DecodedAudio audio;
    };
    Case cases[] = {
        {"silence", makeTrack(2, 2048, [](std::int64_t, int) { return 0.0; })},
        {"empty track", DecodedAudio()},
        {"channels in opposite phase",
         makeTrack(2, 2048, [](std::int64_t i, int c) { return (c == 0 ? 1 : -1) * binSine(i, 20, 0.9); })},
    };
    for (const Case& c : cases) {
        std::vector<float> out = spectrumOf(c.audio, 1024);
        for (int k = 0; k < Spectrum::kBins; ++k) ASSERT_NEAR(out[k], 0.0f, 1e-6) << c.name << ", bin " << k;
    }
}

// The window that reaches back over the loop point reads the end of the track and then
// its start, exactly as if the two were laid end to end.
TEST(Spectrum, WindowWrapsAroundTheLoopPoint) {
    struct Case {
        std::int64_t length;    // frames in the track
        std::int64_t endFrame;  // where the window ends
    };
    const Case cases[] = {
        {1000, 100},         // 412 frames from the end, 100 from the start
        {1000, 100 + 3000},  // positions are taken modulo the length
        {1000, -900},        // a negative position is the same point as 100
        {1000, 1000},        // the window ends exactly at the loop point: no wrap
        {300, 50},           // a track shorter than the window repeats inside it
    };
    // Noise-like content so that any misplaced frame changes the spectrum.
    auto value = [](std::int64_t i, int c) {
        return std::sin(0.37 * static_cast<double>(i * i % 1013) + c) * 0.5;
    };
    for (const Case& c : cases) {
        DecodedAudio track = makeTrack(2, c.length, value);
        // The reference: the 512 frames that precede endFrame, unrolled by hand.
        DecodedAudio unrolled = makeTrack(2, Spectrum::kWindow, [&](std::int64_t n, int ch) {
            std::int64_t pos = ((c.endFrame - Spectrum::kWindow + n) % c.length + c.length) % c.length;
            return value(pos, ch);
        });
        std::vector<float> got = spectrumOf(track, c.endFrame);
        std::vector<float> want = spectrumOf(unrolled, Spectrum::kWindow);
        for (int k = 0; k < Spectrum::kBins; ++k)
            ASSERT_NEAR(got[k], want[k], 1e-5) << "length " << c.length << ", end " << c.endFrame << ", bin " << k;
    }
}

}  // namespace
