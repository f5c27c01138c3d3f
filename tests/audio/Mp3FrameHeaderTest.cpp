/*
 * Tests Mp3FrameHeader on headers built bit by bit. frameSize is checked against known sizes for
 * each MPEG version and layer, and must give zero for free format, reserved or out-of-range fields
 * and a broken sync. startsLikeHeader is checked on prefixes of one to four bytes.
 */
#include "audio/Mp3FrameHeader.h"

#include <gtest/gtest.h>

namespace {

// Header bytes for MPEG version v (3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5), layer code l (3: I,
// 2: II, 1: III), bit rate index b, sample rate index r and the padding bit.
struct Header {
    unsigned char bytes[4];
    Header(int v, int l, int b, int r, int padding) {
        bytes[0] = 0xFF;
        // The remaining three sync bits (0xE0), then the version in bits 4–3, the layer in bits
        // 2–1, and the protection bit set, meaning no CRC.
        bytes[1] = static_cast<unsigned char>(0xE0 | v << 3 | l << 1 | 1);
        // The bit rate index goes in the high nibble, the sample rate index in bits 3–2 and the
        // padding bit in bit 1; for example, Header(3, 1, 10, 0, 0) gives 0xA0.
        bytes[2] = static_cast<unsigned char>(b << 4 | r << 2 | padding << 1);
        bytes[3] = 0x44;
    }
};

TEST(Mp3FrameHeader, FrameSizesForEveryVersionAndLayer) {
    const struct {
        const char* name;
        Header header;
        std::size_t size;
    } cases[] = {
        {"MPEG-1 III 160 kbit/s 44.1 kHz (the bundled track)", Header(3, 1, 10, 0, 0), 522},
        {"MPEG-1 III 128 kbit/s 44.1 kHz, padded", Header(3, 1, 9, 0, 1), 418},
        {"MPEG-1 III 320 kbit/s 48 kHz", Header(3, 1, 14, 1, 0), 960},
        {"MPEG-1 II 192 kbit/s 48 kHz", Header(3, 2, 10, 1, 0), 576},
        {"MPEG-1 I 32 kbit/s 32 kHz, padded (a 4-byte slot)", Header(3, 3, 1, 2, 1), 52},
        {"MPEG-2 III 64 kbit/s 22.05 kHz", Header(2, 1, 8, 0, 0), 208},
        {"MPEG-2 II 64 kbit/s 24 kHz", Header(2, 2, 8, 1, 0), 384},
        {"MPEG-2 I 32 kbit/s 16 kHz", Header(2, 3, 1, 2, 0), 96},
        {"MPEG-2.5 III 8 kbit/s 8 kHz", Header(0, 1, 1, 2, 0), 72},
        {"free format", Header(3, 1, 0, 0, 0), 0},
        {"bit rate index 15", Header(3, 1, 15, 0, 0), 0},
        {"sample rate index 3", Header(3, 1, 9, 3, 0), 0},
        {"reserved version", Header(1, 1, 9, 0, 0), 0},
        {"reserved layer", Header(3, 0, 9, 0, 0), 0},
    };
    // Sizes follow the standard formula; for layer III at 160 kbit/s and 44.1 kHz, 144 × 160000 /
    // 44100 truncates to 522.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Mp3FrameHeader::frameSize(c.header.bytes), c.size);
    }
    // Every field is valid except byte 0, which lacks one sync bit.
    const unsigned char noSync[4] = {0xFE, 0xFB, 0xA0, 0x44};
    EXPECT_EQ(Mp3FrameHeader::frameSize(noSync), 0u);
}

TEST(Mp3FrameHeader, AHeaderCutShortStillBeginsLikeOne) {
    const Header good(3, 1, 10, 0, 0);
    for (std::size_t n = 1; n <= 4; ++n) EXPECT_TRUE(Mp3FrameHeader::startsLikeHeader(good.bytes, n)) << n;
    const Header badRate(3, 1, 10, 3, 0);
    EXPECT_TRUE(Mp3FrameHeader::startsLikeHeader(badRate.bytes, 2));  // the bad part is not there yet
    // The third byte carries the reserved sample rate index 3, so the prefix fails once that byte
    // is included.
    EXPECT_FALSE(Mp3FrameHeader::startsLikeHeader(badRate.bytes, 3));
    const unsigned char tag[3] = {'T', 'A', 'G'};
    EXPECT_FALSE(Mp3FrameHeader::startsLikeHeader(tag, 3));
    const unsigned char zeros[4] = {0, 0, 0, 0};
    EXPECT_FALSE(Mp3FrameHeader::startsLikeHeader(zeros, 4));
}

}  // namespace
