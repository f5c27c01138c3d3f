#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// A decoded track as interleaved 16-bit samples, filled by one decoder thread while the
// mixer and the spectrum read it. The block is allocated once at its full size (anonymous
// memory, hinted to the kernel for large pages) and never moves, so readers hold plain
// pointers into it; what they may read is published through one atomic count of decoded
// frames. No locks: the audio callback reads it too.
class TrackBuffer {
public:
    // Room for capacityFrames frames of `channels` channels at sampleRate Hz. expectedFrames
    // is the track length announced before decoding (the loop length until the decoder
    // finishes). valid() is false when the block cannot be allocated.
    TrackBuffer(int sampleRate, int channels, std::int64_t capacityFrames, std::int64_t expectedFrames);
    ~TrackBuffer();
    TrackBuffer(const TrackBuffer&) = delete;
    TrackBuffer& operator=(const TrackBuffer&) = delete;

    bool valid() const { return samples_ != nullptr; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    std::int64_t capacityFrames() const { return capacity_; }

    // ---- the decoder thread ----
    // Where the next decoded frame goes, and how many frames fit from there.
    std::int16_t* writePointer() { return samples_ + decoded_.load(std::memory_order_relaxed) * channels_; }
    std::int64_t roomFrames() const { return capacity_ - decoded_.load(std::memory_order_relaxed); }
    // Copies up to `frames` frames (cut to the room left) and publishes them; returns how many.
    std::int64_t append(const std::int16_t* samples, std::int64_t frames);
    // Publishes `frames` frames already written at writePointer() (cut to the room left).
    void commit(std::int64_t frames);
    // Decoding has ended: the track is the frames decoded so far.
    void finish();

    // ---- any thread ----
    // Frames decoded and readable so far (0..capacity); grows until finished().
    std::int64_t decodedFrames() const { return decoded_.load(std::memory_order_acquire); }
    bool finished() const { return finished_.load(std::memory_order_acquire); }
    // The length a position wraps at: the decoded length once finished, before that the
    // announced length (or what is decoded, when more). 0 for an empty finished track.
    std::int64_t loopFrames() const;
    // The sample block (frames are read only below decodedFrames()).
    const std::int16_t* samples() const { return samples_; }

    // 16-bit sample to float, -1..1 (exact: a power-of-two scale).
    static constexpr float kScale = 1.0f / 32768.0f;

private:
    int sampleRate_;
    int channels_;
    std::int64_t capacity_ = 0;
    std::int64_t expected_;
    std::int16_t* samples_ = nullptr;
    std::size_t mappedBytes_ = 0;
    void* mapping_ = nullptr;
    std::atomic<std::int64_t> decoded_{0};
    std::atomic<bool> finished_{false};
};
