#include "audio/TrackBuffer.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>

namespace {
constexpr std::size_t kLargePage = std::size_t(2) << 20;  // 2 MiB: x86-64 and arm64 huge pages
}

TrackBuffer::TrackBuffer(int sampleRate, int channels, std::int64_t capacityFrames, std::int64_t expectedFrames)
    : sampleRate_(sampleRate), channels_(channels), expected_(std::max<std::int64_t>(expectedFrames, 0)) {
    if (sampleRate <= 0 || channels <= 0 || capacityFrames <= 0) return;
    // A track of over 2^40 samples is not music; refuse it rather than overflow.
    if (capacityFrames > (std::int64_t(1) << 40) / channels) return;
    const std::size_t bytes = static_cast<std::size_t>(capacityFrames) * channels * sizeof(std::int16_t);
    // Over-allocate by one large page so the block can start on a large-page boundary;
    // the kernel can then back it with large pages as it fills (one fault per 2 MiB
    // instead of one per 4 KiB).
    mappedBytes_ = bytes + kLargePage;
    mapping_ = mmap(nullptr, mappedBytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapping_ == MAP_FAILED) {
        mapping_ = nullptr;
        mappedBytes_ = 0;
        return;
    }
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(mapping_);
    const std::uintptr_t aligned = (start + kLargePage - 1) & ~(kLargePage - 1);
    madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);  // a hint; failure is harmless
    samples_ = reinterpret_cast<std::int16_t*>(aligned);
    capacity_ = capacityFrames;
}

TrackBuffer::~TrackBuffer() {
    if (mapping_) munmap(mapping_, mappedBytes_);
}

std::int64_t TrackBuffer::append(const std::int16_t* samples, std::int64_t frames) {
    const std::int64_t n = std::clamp<std::int64_t>(frames, 0, roomFrames());
    if (n > 0) std::memcpy(writePointer(), samples, static_cast<std::size_t>(n) * channels_ * sizeof(std::int16_t));
    commit(n);
    return n;
}

void TrackBuffer::commit(std::int64_t frames) {
    const std::int64_t n = std::clamp<std::int64_t>(frames, 0, roomFrames());
    decoded_.store(decoded_.load(std::memory_order_relaxed) + n, std::memory_order_release);
}

void TrackBuffer::finish() { finished_.store(true, std::memory_order_release); }

std::int64_t TrackBuffer::loopFrames() const {
    const bool done = finished();  // read before the count: a finished track's count is final
    const std::int64_t decoded = decodedFrames();
    return done ? decoded : std::max(expected_, decoded);
}
