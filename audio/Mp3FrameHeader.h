#pragma once

#include <cstddef>

// The 4-byte header that starts every MPEG audio frame (layers I-III, MPEG-1, 2 and 2.5),
// read from raw file bytes, as far as telling frames apart in a file needs.
class Mp3FrameHeader {
public:
    // True when the n bytes at p (n >= 1) begin like a frame header: the 11-bit sync, a
    // valid version and layer and, as far as n reaches, a valid bit rate and sample rate
    // index. A header cut short by the end of the data still begins like one.
    static bool startsLikeHeader(const unsigned char* p, std::size_t n);
    // The size in bytes of the frame whose 4 header bytes are at p, or 0 when they are no
    // valid header or the frame has no fixed size (free format).
    static std::size_t frameSize(const unsigned char* p);
};
