// The overlay's lines for each state, the message list, which parts show when, the device
// calls that draw it, and (headless) that drawing it leaves the frame's GL state as it was.

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>
#include <vector>

#include "app/LiveOverlay.h"
#include "support/HeadlessGL.h"
#include "support/RecordingDevice.h"

namespace {

// Drops each line's colour so that tables can compare only the text.
std::vector<std::string> texts(const std::vector<LiveOverlay::Line>& lines) {
    std::vector<std::string> out;
    for (const auto& line : lines) out.push_back(line.text);
    return out;
}

TEST(LiveOverlay, StatusLinesTable) {
    struct Case {
        const char* name;
        LiveOverlay::Status status;
        std::vector<std::string> expected;
    };
    LiveOverlay::Status playing;
    playing.time = 12.3456;
    playing.fps = 59.94;
    LiveOverlay::Status paused = playing;
    paused.paused = true;
    paused.reload = "ok at 12.346";
    LiveOverlay::Status loop = playing;
    loop.looping = true;
    loop.hasLoopStart = loop.hasLoopEnd = true;
    loop.loopStart = 10;
    loop.loopEnd = 12.5;
    LiveOverlay::Status halfLoop = playing;
    halfLoop.looping = true;
    halfLoop.hasLoopEnd = true;
    halfLoop.loopEnd = 3;
    // playing is copied before each variant changes it, so each case differs from playing only in
    // the fields set above.
    const std::vector<Case> cases = {
        {"playing", playing, {"time 12.346  fps 59.9  playing", "loop -- - --  off", "reload: none yet"}},
        {"paused", paused, {"time 12.346  fps 59.9  paused", "loop -- - --  off", "reload: ok at 12.346"}},
        {"loop", loop, {"time 12.346  fps 59.9  playing", "loop 10.000 - 12.500  on", "reload: none yet"}},
        {"loop without a start", halfLoop,
         {"time 12.346  fps 59.9  playing", "loop -- - 3.000  on (needs [ before ])", "reload: none yet"}},
    };
    for (const Case& c : cases) EXPECT_EQ(texts(LiveOverlay::statusLines(c.status)), c.expected) << c.name;
}

TEST(LiveOverlay, MessagesAreSplitCutAndCapped) {
    // Empty input, or input made only of newlines, yields no lines at all, not even the header.
    EXPECT_TRUE(LiveOverlay::messageLines({}).empty());
    EXPECT_TRUE(LiveOverlay::messageLines({"\n\n"}).empty());
    // Messages are split at newlines, "\r" is stripped, blank pieces are dropped, and one header
    // line comes first.
    const auto lines = texts(LiveOverlay::messageLines({"iDemo.txt:3:1: error: one\n", "a\r\n\nb"}));
    const std::vector<std::string> expected = {"reload failed, still playing the last good show:",
                                               "iDemo.txt:3:1: error: one", "a", "b"};
    EXPECT_EQ(lines, expected);

    // Forty lines with an overlong first one: that line is cut to kMaxLineLength, and the list is
    // the header, kMaxMessageLines lines and one summary. The "16 more" summary implies that 24 of
    // the 40 lines are kept.
    std::vector<std::string> many(40, "x");
    many[0] = std::string(500, 'y');
    const auto capped = texts(LiveOverlay::messageLines(many));
    ASSERT_EQ(capped.size(), 1u + LiveOverlay::kMaxMessageLines + 1u);
    EXPECT_EQ(capped[1].size(), LiveOverlay::kMaxLineLength);
    EXPECT_EQ(capped.back(), "... and 16 more lines");
}

TEST(LiveOverlay, WhatShowsWhen) {
    LiveOverlay::Status status;
    const std::vector<std::string> none;
    const std::vector<std::string> broken = {"iDemo.txt:1:1: error: bad"};
    // The first flag brings up the three status lines and the second the help. Messages show with
    // both flags off, as a header plus one line.
    EXPECT_TRUE(LiveOverlay::compose(status, false, false, none).empty());  // the picture alone
    EXPECT_EQ(LiveOverlay::compose(status, true, false, none).size(), 3u);
    EXPECT_EQ(LiveOverlay::compose(status, false, true, none).size(), LiveOverlay::helpLines().size());
    EXPECT_EQ(LiveOverlay::compose(status, false, false, broken).size(), 2u);  // errors always show
    EXPECT_EQ(LiveOverlay::compose(status, true, true, broken).size(), 3u + LiveOverlay::helpLines().size() + 2u);
}

// The text callback is passed as a plain function address, so what it draws is recorded in a
// global that each test clears.
std::vector<std::string> g_drawn;
void recordText(const std::string& text) { g_drawn.push_back("text:" + text); }

TEST(LiveOverlay, DrawSavesSetsUpDrawsEachLineWithShadowAndRestores) {
    RecordingDevice device;
    device.logDirectCalls = true;
    g_drawn.clear();
    LiveOverlay::draw(device, {}, 640, 480, &recordText);
    // No lines means no device calls at all, not even the state saves.
    EXPECT_TRUE(device.calls.empty());

    LiveOverlay::draw(device, {{"one", 1, 0.5f, 0}, {"two", 1, 1, 1}}, 640, 480, &recordText);
    // The state is saved, the projection is set to window pixels with an identity model view, and
    // depth, lighting, blending and texture units 3 down to 0 are turned off. Each line is drawn
    // as a black shadow at (x+1, y-1) and then in its own colour. Lines step down 15 pixels (461,
    // then 446), and everything is then restored in reverse order. That is why each text appears
    // twice in g_drawn.
    const std::vector<std::string> expected = {
        "pushAttrib(0)", "pushClientAttrib(0)", "setMatrixMode(1)", "pushMatrix()", "setOrtho2D(0,640,0,480)",
        "setMatrixMode(0)", "pushMatrix()", "loadIdentity()", "disableDepthTest()", "disableLighting()",
        "disableBlending()", "disableTexture(3)", "disableTexture(2)", "disableTexture(1)", "disableTexture(0)",
        "color3f(0,0,0)", "rasterPos2f(9,460)", "color3f(1,0.5,0)", "rasterPos2f(8,461)",
        "color3f(0,0,0)", "rasterPos2f(9,445)", "color3f(1,1,1)", "rasterPos2f(8,446)",
        "setMatrixMode(0)", "popMatrix()", "setMatrixMode(1)", "popMatrix()", "popClientAttrib()", "popAttrib()"};
    EXPECT_EQ(device.calls, expected);
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"text:one", "text:one", "text:two", "text:two"}));
}

// A stand-in for the bitmap font: an 8x8 block at the raster position.
void drawBlock(const std::string&) {
    static GLubyte block[32];  // 8 rows of 4 bytes: the unpack alignment's row length
    for (GLubyte& b : block) b = 0xff;
    // The bitmap is 8 by 8 with an advance of 8, standing in for one glyph.
    glBitmap(8, 8, 0, 0, 8, 0, block);
}

class LiveOverlayGL : public HeadlessDeviceTest {
public:
    // A 64 by 48 offscreen target keeps the pixel checks below small.
    LiveOverlayGL() : HeadlessDeviceTest(64, 48) {}
};

TEST_F(LiveOverlayGL, DrawsInTheTopLeftCornerAndLeavesTheFrameStateAsItWas) {
    GLRenderDevice& device = *device_;
    // The state a frame might leave: perspective projection, lighting, blending, a texture.
    device.setPerspective(90, 1.3333334f, 0.6f, 2000);
    device.setMatrixMode(kModelView);
    device.loadIdentity();
    device.translate(1, 2, 3);
    device.enableDepthTest();
    device.enableLighting();
    device.enableBlending();
    const unsigned char pixels[4] = {10, 20, 30, 255};
    device.bindTexture(device.createTexture(1, 1, pixels, 0, kFilterLinear));
    glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
    // The matrices are read before drawing so they can be compared element by element afterward.
    GLfloat projection[16], modelView[16], color[4];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);

    // A red line, (1, 0, 0), so the pixel test can tell it from the black shadow and the
    // background.
    LiveOverlay::draw(device, {{"x", 1, 0, 0}}, 64, 48, &drawBlock);

    // The red block, with its shadow, below the top-left corner: x 8..15, rows 29..36 from the bottom.
    EXPECT_EQ(gl().readPixel(10, 33)[0], 255);
    EXPECT_EQ(gl().readPixel(10, 33)[1], 0);
    // A pixel far from the corner is still black.
    EXPECT_EQ(gl().readPixel(40, 10)[0], 0);  // the rest untouched
    // Each enable that the overlay turned off must be on again after the restore.
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    GLint mode = 0;
    // The overlay switched matrix modes, and the mode must be model view again afterward.
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    GLfloat after[16];
    glGetFloatv(GL_PROJECTION_MATRIX, after);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], projection[i]);
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], modelView[i]);
    // The overlay set black and red while drawing, and the colour from before the call must be
    // back.
    glGetFloatv(GL_CURRENT_COLOR, color);
    EXPECT_EQ(color[0], 0.25f);
    EXPECT_EQ(color[2], 0.75f);
}

}  // namespace
