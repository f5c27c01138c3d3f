#include "effects/FxDrawSpectrum.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/MusicPlayer.h"
#include "render/GLRenderDevice.h"
#include "support/HeadlessGL.h"
#include "support/RecordingDevice.h"

namespace {

// Bars from a spectrum that the test hands in instead of the music's.
class FixedSpectrum : public FxDrawSpectrum {
public:
    std::array<float, kSpectrumSize> values{};
    int reads = 0;

protected:
    void readSpectrum(float* out) override {
        ++reads;
        for (int i = 0; i < kSpectrumSize; ++i) out[i] = values[i];
    }
};

TEST(FxDrawSpectrumTest, RenderSetsUpTheViewThroughTheDevice) {
    RecordingDevice device;
    device.logDirectCalls = false;  // the device operations only
    setCurrentDevice(&device);
    FixedSpectrum bars;
    bars.values[0] = 0.5f;
    bars.init();
    bars.render();
    setCurrentDevice(nullptr);
    const std::vector<std::string> expected = {
        "disableDepthTest()", "disableLighting()",          "disableBlending()", "disableCulling()",
        "setMatrixMode(1)",   "setOrtho2D(-11,16,-1,1)",    "setMatrixMode(0)",  "loadIdentity()",
    };
    EXPECT_EQ(device.calls, expected);
    EXPECT_EQ(bars.reads, 1);
}

TEST(FxDrawSpectrumTest, EachBarIsOneBlackQuadAfterTheView) {
    RecordingDevice device;
    device.logDirectCalls = true;
    setCurrentDevice(&device);
    FixedSpectrum bars;
    bars.values[0] = 0.5f;
    bars.values[1] = 0.25f;
    bars.render();
    setCurrentDevice(nullptr);
    std::vector<std::string> expected = {
        "disableDepthTest()", "disableLighting()",          "disableBlending()", "disableCulling()",
        "setMatrixMode(1)",   "setOrtho2D(-11,16,-1,1)",    "setMatrixMode(0)",  "loadIdentity()",
    };
    // Bar i spans x = i .. i + 0.8 and y = -h .. h with h = (i + 2) * value.
    const float heights[FxDrawSpectrum::kBars] = {1.0f, 0.75f};
    for (int i = 0; i < FxDrawSpectrum::kBars; ++i) {
        char corner[4][64];
        const float x = static_cast<float>(i), h = heights[i];
        std::snprintf(corner[0], sizeof corner[0], "vertex2f(%g,%g)", x, h);
        std::snprintf(corner[1], sizeof corner[1], "vertex2f(%g,%g)", x + 0.8f, h);
        std::snprintf(corner[2], sizeof corner[2], "vertex2f(%g,%g)", x + 0.8f, -h);
        std::snprintf(corner[3], sizeof corner[3], "vertex2f(%g,%g)", x, -h);
        expected.insert(expected.end(), {"disableCap(0)", "begin(0)", "color3f(0,0,0)", corner[0],
                                         corner[1], corner[2], corner[3], "end()", "enableCap(0)"});
    }
    EXPECT_EQ(device.calls, expected);
}

// 270 x 100 pixels: one unit of the view's x (-11..16) is 10 pixels, so bar i covers the
// pixel columns 110 + 10 i to 117 + 10 i; the view's y (-1..1) is 50 pixels per unit.
class SpectrumPixelTest : public HeadlessDeviceTest {
protected:
    SpectrumPixelTest() : HeadlessDeviceTest(270, 100) {}
    void SetUp() override {
        HeadlessDeviceTest::SetUp();
        if (IsSkipped()) return;
        device_->setClearColor(0xffffffffu);
        device_->clearColorBuffer();
    }
    bool black(int x, int y) {
        const auto p = gl().readPixel(x, y);
        return p[0] < 8 && p[1] < 8 && p[2] < 8;
    }
    // Rows of column x that are black, counted from the bottom.
    int blackRows(int x) {
        int n = 0;
        for (int y = 0; y < gl().height(); ++y) n += black(x, y) ? 1 : 0;
        return n;
    }
};

struct BarCase {
    int band;
    float value;
    int blackRows;  // of the bar's middle column, symmetric about the centre line
};

const BarCase kBars[] = {
    {0, 0.5f, 100},   // h = 2 x 0.5 = 1: the full height
    {1, 0.1f, 30},    // h = 0.3
    {3, 0.04f, 20},   // h = 0.2: higher bands are amplified more
    {7, 0.0f, 0},     // no energy: nothing
    {15, 0.5f, 100},  // h = 8.5: clipped to the view
    {15, -0.01f, 17}, // a negative value mirrors to the same bar
};

TEST_F(SpectrumPixelTest, BarHeightsFollowTheSpectrumTimesBandNumber) {
    for (const BarCase& c : kBars) {
        SCOPED_TRACE(::testing::Message() << "band " << c.band << " value " << c.value);
        device_->clearColorBuffer();
        FixedSpectrum bars;
        bars.values[c.band] = c.value;
        bars.render();
        const int middle = 110 + 10 * c.band + 4;
        EXPECT_NEAR(blackRows(middle), c.blackRows, 1);
        if (c.blackRows > 0 && c.blackRows < 100) {
            EXPECT_TRUE(black(middle, 50));
            EXPECT_TRUE(black(middle, 49));
        }
    }
}

TEST_F(SpectrumPixelTest, SixteenBarsFillTheRightOfTheViewWithGaps) {
    FixedSpectrum bars;
    bars.values.fill(0.5f);  // every band full height; only the first 16 are drawn
    bars.render();
    std::string row;
    for (int x = 100; x < 270; ++x) row += black(x, 80) ? '#' : '.';
    std::string expected(10, '.');  // left of x = 0
    for (int i = 0; i < 16; ++i) expected += "########..";
    expected += std::string(170 - expected.size(), '.');
    EXPECT_EQ(row, expected);
}

TEST_F(SpectrumPixelTest, WithoutMusicTheBarsCollapse) {
    ASSERT_EQ(currentPlayer(), nullptr);
    FxDrawSpectrum bars;
    bars.render();
    for (int x = 0; x < 270; x += 3) {
        ASSERT_EQ(blackRows(x), 0) << "column " << x;
    }
}

}  // namespace
