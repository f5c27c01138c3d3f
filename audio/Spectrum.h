#pragma once

#include "audio/Mp3Decoder.h"

#include <cstdint>
#include <vector>

struct kiss_fftr_state;

// Magnitude spectrum of a 512-frame window of a decoded track, as the effects read it.
// One object holds its FFT plan and work buffers; compute() reuses them, so an object
// must not be used from two threads at once.
class Spectrum {
public:
    static constexpr int kWindow = 512;  // frames per FFT
    static constexpr int kBins = 256;    // magnitudes out (the Nyquist bin is dropped)

    Spectrum();  // allocates the FFT plan and work buffers once
    ~Spectrum();
    Spectrum(const Spectrum&) = delete;
    Spectrum& operator=(const Spectrum&) = delete;

    // The kBins magnitudes of the kWindow mono frames (channels averaged) that END at
    // frame position endFrame (exclusive), the window wrapping around the track's loop
    // point (positions are taken modulo the track length); Hann window; lowest frequency
    // first; bin k is centred on k * sampleRate / kWindow Hz. A full-scale sine on a bin
    // centre reads 1.0 in that bin. No allocation. All zeros for an empty track.
    void compute(const DecodedAudio& audio, std::int64_t endFrame, float* out) const;
    // The same for 16-bit samples (converted to float as they are read, s / 32768): a track
    // `length` frames long of which the first `available` frames are at `samples` (the rest
    // still decoding, read as silence). Equals compute() on the converted floats.
    void compute(const std::int16_t* samples, int channels, std::int64_t length, std::int64_t available,
                 std::int64_t endFrame, float* out) const;

private:
    template <typename Sample>
    void computeFrom(const Sample* samples, int channels, std::int64_t length, std::int64_t available,
                     float scale, std::int64_t endFrame, float* out) const;

    kiss_fftr_state* plan_ = nullptr;
    std::vector<float> window_;       // kWindow Hann weights, 0..1
    mutable std::vector<float> in_;   // kWindow windowed mono samples
    mutable std::vector<float> out_;  // (kWindow / 2 + 1) complex values, re/im pairs
};
