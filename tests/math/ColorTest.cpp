// The four-byte colour: integers cut to their low byte, the packed byte order, the copy that
// leaves the fourth byte alone, and the byte-to-float constant.

#include <gtest/gtest.h>

#include <cstdint>

#include "math/Color.h"

namespace {

void expectBytes(const Color& c, int r, int g, int b, int a) {
    EXPECT_EQ(c.r, r);
    EXPECT_EQ(c.g, g);
    EXPECT_EQ(c.b, b);
    EXPECT_EQ(c.a, a);
}

// Each case first fills all four bytes with 0xFF, so a byte that set() failed to write would show.
// Only the low byte of each int is kept: 300 is 0x12C, which leaves 0x2C = 44, and -1 in two's
// complement leaves 255.
TEST(ColorTest, SetKeepsTheLowByteOfEachValueAndZeroesTheFourth) {
    const struct {
        int in;
        int byte;
    } cases[] = {{0, 0}, {255, 255}, {256, 0}, {300, 44}, {-1, 255}, {0x12345678, 0x78}};
    for (const auto& c : cases) {
        Color color;
        color.setPacked(0xFFFFFFFFu);
        color.set(c.in, c.in, c.in);
        expectBytes(color, c.byte, c.byte, c.byte, 0);
    }
}

TEST(ColorTest, PackedValueHasRedInTheLowByte) {
    Color c;
    // Unpacking runs from the low byte up: 0x80402010 gives red 0x10, green 0x20, blue 0x40 and
    // fourth 0x80.
    c.setPacked(0x80402010u);
    expectBytes(c, 0x10, 0x20, 0x40, 0x80);
    c.clear();
    expectBytes(c, 0, 0, 0, 0);
}

TEST(ColorTest, CopyingCopiesRedGreenAndBlueOnly) {
    Color source, target;
    source.setPacked(0x44332211u);
    target.setPacked(0xAA000000u);
    // Assignment copies red, green and blue from the source and keeps the target's own fourth byte
    // 0xAA. The copy constructor below gives a fourth byte of zero, not the source's 0x44.
    target = source;
    expectBytes(target, 0x11, 0x22, 0x33, 0xAA);
    const Color constructed(source);
    expectBytes(constructed, 0x11, 0x22, 0x33, 0);
}

TEST(ColorTest, BytesTurnIntoFloatsTimesTheSinglePrecisionConstant) {
    Color c;
    // 0xFF800100 unpacks to red 0x00, green 0x01, blue 0x80 and fourth 0xFF. Each float is
    // compared exactly with the byte times 0.003921569, so the product must be formed in single
    // precision.
    c.setPacked(0xFF800100u);
    EXPECT_EQ(c.red(), 0.0f);
    EXPECT_EQ(c.green(), 0.003921569f);
    EXPECT_EQ(c.blue(), 128 * 0.003921569f);
    EXPECT_EQ(c.fourth(), 255 * 0.003921569f);
}

}  // namespace
