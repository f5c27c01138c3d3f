#include "audio/Spectrum.h"

#include <kissfft/kiss_fftr.h>

#include <cmath>
#include <cstring>

Spectrum::Spectrum()
    : window_(kWindow), in_(kWindow), out_(2 * (kWindow / 2 + 1)) {
    plan_ = kiss_fftr_alloc(kWindow, 0, nullptr, nullptr);
    // Periodic Hann window: w[n] = 0.5 * (1 - cos(2 pi n / N)); its weights sum to N / 2.
    const double pi = 3.14159265358979323846;
    for (int n = 0; n < kWindow; ++n)
        window_[n] = static_cast<float>(0.5 * (1.0 - std::cos(2.0 * pi * n / kWindow)));
}

Spectrum::~Spectrum() { kiss_fftr_free(plan_); }

// A sine of amplitude A on the centre of bin k (0 < k < N/2) gives |X[k]| = A * sum(w) / 2
// = A * N / 4 through the Hann window, so every magnitude is scaled by 4 / N:
//     out[k] = (4 / N) * | sum_n w[n] * x[n] * e^(-2 pi i k n / N) |,   N = kWindow,
// where x[n] is the mono mix (mean of the channels) of frame (endFrame - N + n) mod length.
void Spectrum::compute(const DecodedAudio& audio, std::int64_t endFrame, float* out) const {
    const std::int64_t length = audio.frames();
    computeFrom(audio.samples.data(), audio.channels, length, length, 1.0f, endFrame, out);
}

void Spectrum::compute(const std::int16_t* samples, int channels, std::int64_t length, std::int64_t available,
                       std::int64_t endFrame, float* out) const {
    computeFrom(samples, channels, length, available, 1.0f / 32768.0f, endFrame, out);
}

template <typename Sample>
void Spectrum::computeFrom(const Sample* samples, int channels, std::int64_t length, std::int64_t available,
                           float scale, std::int64_t endFrame, float* out) const {
    if (length <= 0 || channels <= 0 || !samples || !plan_) {
        std::memset(out, 0, sizeof(float) * kBins);
        return;
    }
    if (available > length) available = length;
    const float mix = 1.0f / static_cast<float>(channels);

    std::int64_t pos = (endFrame - kWindow) % length;
    if (pos < 0) pos += length;
    for (int n = 0; n < kWindow; ++n) {
        float sum = 0.0f;
        if (pos < available) {
            const Sample* frame = samples + pos * channels;
            for (int c = 0; c < channels; ++c) sum += static_cast<float>(frame[c]) * scale;
        }
        in_[n] = sum * mix * window_[n];
        if (++pos == length) pos = 0;
    }

    kiss_fftr(plan_, in_.data(), reinterpret_cast<kiss_fft_cpx*>(out_.data()));
    const float scale4 = 4.0f / kWindow;
    for (int k = 0; k < kBins; ++k) {
        const float re = out_[2 * k], im = out_[2 * k + 1];
        out[k] = scale4 * std::sqrt(re * re + im * im);
    }
}
