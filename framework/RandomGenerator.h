#pragma once

#include <cstdint>

// Pseudo-random integers 0 to 32767. The show draws all of its random numbers from the one
// shared generator below, which starts from the same seed in every process, so a show plays
// the same frame for frame (offline capture relies on it). Tests reseed it with seed().
class RandomGenerator {
public:
    static constexpr int kMax = 32767;
    static constexpr std::uint32_t kStartSeed = 1;

    explicit RandomGenerator(std::uint32_t seed = kStartSeed) : state_(seed) {}

    void seed(std::uint32_t value) { state_ = value; }
    // The whole state: seed(state()) later goes on with the same numbers (the live mode
    // keeps where each copy of the show stood after its start-up).
    std::uint32_t state() const { return state_; }
    // The next integer, 0 to 32767 inclusive (a 32-bit linear congruential step, bits 16-30).
    int next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7fffu);
    }

private:
    std::uint32_t state_;
};

// The process's one generator, at kStartSeed when the process starts.
RandomGenerator& sharedRandom();
