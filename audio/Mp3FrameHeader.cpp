/*
 * Checks raw bytes against the MPEG audio frame header layout and derives a frame's byte length
 * from its version, layer, bit rate, sample rate and padding bits; frameSize validates through
 * startsLikeHeader first, so both agree on what counts as a header.
 */
#include "audio/Mp3FrameHeader.h"

bool Mp3FrameHeader::startsLikeHeader(const unsigned char* p, std::size_t n) {
    if (p[0] != 0xFF) return false;
    if (n < 2) return true;
    // Rejects a missing 11-bit sync, the reserved version value 1 and the reserved layer value 0.
    if ((p[1] & 0xE0) != 0xE0 || ((p[1] >> 3) & 3) == 1 || ((p[1] >> 1) & 3) == 0) return false;
    // Bit rate index 15 and sample rate index 3 are reserved; with fewer than 3 bytes they cannot
    // be checked, so the answer stays true.
    return n < 3 || ((p[2] >> 4) != 15 && ((p[2] >> 2) & 3) != 3);
}

std::size_t Mp3FrameHeader::frameSize(const unsigned char* p) {
    if (!startsLikeHeader(p, 3)) return 0;
    const int version = (p[1] >> 3) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    const int layer = (p[1] >> 1) & 3;    // 3: I, 2: II, 1: III
    const int bitrateIndex = p[2] >> 4;
    const int rateIndex = (p[2] >> 2) & 3;
    const int padding = (p[2] >> 1) & 1;
    if (bitrateIndex == 0) return 0;  // free format
    static const int kBitrates[5][15] = {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // MPEG-1 I
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // MPEG-1 II
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // MPEG-1 III
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // MPEG-2 I
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // MPEG-2 II, III
    };
    static const long kRates[3] = {44100, 48000, 32000};
    const bool mpeg1 = version == 3;
    const int table = mpeg1 ? 3 - layer : (layer == 3 ? 3 : 4);
    const long bitrate = kBitrates[table][bitrateIndex] * 1000L;
    const long rate = kRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    if (layer == 3) return static_cast<std::size_t>((12 * bitrate / rate + padding) * 4);
    const long perFrame = (layer == 1 && !mpeg1) ? 72 : 144;  // MPEG-2/2.5 layer III: half
    // For MPEG-1 layer III at 128 kbps and 44100 Hz: 144 * 128000 / 44100 = 417 by integer
    // division, 418 with the padding bit set.
    return static_cast<std::size_t>(perFrame * bitrate / rate + padding);
}
