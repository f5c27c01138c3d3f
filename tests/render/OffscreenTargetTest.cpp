/*
 * Checks that an offscreen OpenGL target of a given size can be drawn into through a
 * GLRenderDevice and read back. The fixture clears a 4x6 target to blue and fills its top third
 * with red. The tests then read single pixels and whole frames in both row orders, straight into
 * the caller's buffer. They also check that too-small or null buffers and empty sizes are refused.
 * Tests that need a context skip when no headless OpenGL is available.
 */
#include "render/OffscreenTarget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/GLRenderDevice.h"
#include "support/AllocationCounter.h"

namespace {

using Px = std::array<std::uint8_t, 4>;

// A 4x6 target: the device clears it to blue and draws a red quad over its top third.
class OffscreenTargetTest : public ::testing::Test {
protected:
    // If the target could not create its context, the test is skipped rather than failed, and the
    // reason is reported.
    void SetUp() override {
        if (!target_.ok()) GTEST_SKIP() << "no headless OpenGL: " << target_.error();
        device_.setClearColor(0xffff0000u);  // blue, opaque
        device_.clearColorBuffer();
        // The 0-to-1 projection puts the quad's lower edge at 2/3 of the height, so on 6 rows it
        // covers rows 4 and 5 counted from the bottom.
        device_.setOrtho2D(0, 1, 0, 1);
        device_.setMatrixMode(kModelView);
        device_.loadIdentity();
        device_.begin(kQuads);
        device_.color3f(1, 0, 0);
        device_.vertex2f(0, 2.0f / 3);
        device_.vertex2f(1, 2.0f / 3);
        device_.vertex2f(1, 1);
        device_.vertex2f(0, 1);
        device_.end();
    }
    // Members are built in declaration order, so target_ must stay above device_ for its context
    // to exist when the device is made.
    OffscreenTarget target_{4, 6};
    GLRenderDevice device_;  // made on the target's context
};

const Px kRed{255, 0, 0, 255};
const Px kBlue{0, 0, 255, 255};

// Finds pixel (x, row) in a packed RGBA frame. For example, (1, 5) at width 4 starts at byte
// (5·4+1)·4 = 84.
Px at(const std::vector<std::uint8_t>& frame, int width, int x, int row) {
    const std::size_t i = (static_cast<std::size_t>(row) * width + x) * 4;
    return {frame[i], frame[i + 1], frame[i + 2], frame[i + 3]};
}

TEST_F(OffscreenTargetTest, ReadsRowsBottomOrTopFirstIntoTheCallersBuffer) {
    // The frame holds 4·6·4 = 96 bytes. readPixel counts rows from the bottom, so row 5 is red,
    // and x = 4 lies outside the width and reads as zeros.
    EXPECT_EQ(target_.frameBytes(), 4u * 6u * 4u);
    EXPECT_EQ(target_.readPixel(1, 5), kRed);
    EXPECT_EQ(target_.readPixel(1, 0), kBlue);
    EXPECT_EQ(target_.readPixel(4, 0), (Px{0, 0, 0, 0}));  // outside

    std::vector<std::uint8_t> bottomFirst(target_.frameBytes(), 7);
    std::vector<std::uint8_t> topFirst(target_.frameBytes(), 7);
    {
        // Both reads must write directly into the caller's buffers without any heap allocation.
        CountAllocations allocations;
        ASSERT_TRUE(target_.readPixels(bottomFirst.data(), bottomFirst.size()));
        ASSERT_TRUE(target_.readPixels(topFirst.data(), topFirst.size(), OffscreenTarget::kTopFirst));
        EXPECT_EQ(allocations.count(), 0);
    }
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(::testing::Message() << "row " << row);
        // Rows 4 and 5 are red in bottom-first order. In top-first order, bottom row r appears at
        // row 5 - r.
        const bool topRow = row >= 4;  // counted from the bottom
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(at(bottomFirst, 4, x, row), topRow ? kRed : kBlue);
            EXPECT_EQ(at(topFirst, 4, x, 5 - row), topRow ? kRed : kBlue);
        }
    }
}

TEST_F(OffscreenTargetTest, RefusesABufferTooSmallForTheFrame) {
    // A buffer one byte short is refused and left untouched, still all 7s.
    std::vector<std::uint8_t> small(target_.frameBytes() - 1, 7);
    EXPECT_FALSE(target_.readPixels(small.data(), small.size()));
    EXPECT_EQ(small, std::vector<std::uint8_t>(small.size(), 7));
    EXPECT_FALSE(target_.readPixels(nullptr, 1000));
}

TEST(OffscreenTargetSize, AnEmptySizeIsRefusedWithAReason) {
    // A zero or negative dimension gives a failed target with a non-empty reason, and it refuses
    // reads even into a 4-byte buffer.
    for (const auto& size : {std::pair{0, 10}, std::pair{10, 0}, std::pair{-1, -1}}) {
        OffscreenTarget target(size.first, size.second);
        EXPECT_FALSE(target.ok());
        EXPECT_FALSE(target.error().empty());
        std::uint8_t pixel[4];
        EXPECT_FALSE(target.readPixels(pixel, sizeof pixel));
    }
}

}  // namespace
