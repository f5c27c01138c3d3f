/*
 * Tests the textured layer effect in two ways: against a recording device that logs each device
 * operation as text, and on a headless GL context by reading pixels back. The TGA fixtures are
 * written once into a temporary folder by the function-local Fixtures object and then shared by
 * every test. LayerBuilder keeps each parameter text alive because the layer is handed only its
 * c_str pointer. Each test sets the parameters, calls init (which uploads the texture and reports
 * expression failures), then calls render and compares the log or the pixels. Most tests are table
 * driven, and SCOPED_TRACE names the failing row.
 */
#include "effects/FxGLLayerObject.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "framework/Output.h"
#include "render/GLRenderDevice.h"
#include "render/Texture.h"
#include "support/HeadlessGL.h"
#include "support/RecordingDevice.h"
#include "support/OutputCapture.h"

namespace {

using Rgba = std::array<std::uint8_t, 4>;

const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kWhite{255, 255, 255, 255};
const Rgba kBlack{0, 0, 0, 255};
const Rgba kGrey{64, 64, 64, 255};  // the background the pixel tests clear to
// Its alpha of 0 matches none of the opaque colours used here, so probes with it only check that
// the pixel differs from the grey background.
const Rgba kDrawn{0, 0, 0, 0};      // probe: anything but the background

// Writes an uncompressed 32-bit TGA with its origin at the bottom left: the picture's top
// row (the first of `pixels`, RGBA) goes last in the file, so the layer shows it on top.
void writeTga(const std::string& path, int width, int height, const std::vector<Rgba>& pixels) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // A failed ASSERT returns from writeTga only, so the Fixtures constructor goes on to the next
    // file.
    ASSERT_NE(file, nullptr) << path;
    std::uint8_t header[18] = {0};
    // Type 2 is uncompressed true-colour in the TGA format, and byte 17 left at zero keeps the
    // bottom-left origin the comment above relies on.
    header[2] = 2;
    // Only the low byte of width and height is written and the high bytes 13 and 15 stay zero, so
    // sizes here must stay below 256.
    header[12] = static_cast<std::uint8_t>(width);
    header[14] = static_cast<std::uint8_t>(height);
    header[16] = 32;
    std::fwrite(header, 1, sizeof header, file);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const Rgba& c = pixels[y * width + x];
            // TGA stores each pixel as blue, green, red, alpha, so red and blue trade places from
            // the RGBA input.
            const std::uint8_t bgra[4] = {c[2], c[1], c[0], c[3]};
            std::fwrite(bgra, 1, 4, file);
        }
    }
    std::fclose(file);
}

// An 8x8 picture of four 4x4 blocks: red top left, green top right, blue bottom left, white
// bottom right. Linear filtering leaves most of each block its pure colour.
std::vector<Rgba> quadrants() {
    std::vector<Rgba> p(64);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Rows y < 4 are the picture's top half, which the file stores last.
            p[y * 8 + x] = y < 4 ? (x < 4 ? kRed : kGreen) : (x < 4 ? kBlue : kWhite);
        }
    }
    return p;
}

// Fixture files in a fresh folder under /tmp (whose path has no "." before the extension,
// which the image loaders take from the first "." of the name).
class Fixtures {
public:
    Fixtures() {
        char folder[] = "/tmp/vantarlayerXXXXXX";
        // mkdtemp replaces the XXXXXX in place, and folder_ is set only when it succeeds.
        if (mkdtemp(folder) != nullptr) folder_ = folder;
        writeTga(path("quad.tga"), 8, 8, quadrants());
        writeTga(path("orange.tga"), 4, 4, std::vector<Rgba>(16, Rgba{200, 100, 0, 255}));
        // Grey 128: its first byte becomes the layer's alpha.
        writeTga(path("half.tga"), 4, 4, std::vector<Rgba>(16, Rgba{128, 128, 128, 255}));
    }
    ~Fixtures() {
        // The files are removed first because the folder can only be removed once it is empty.
        for (const char* name : {"quad.tga", "orange.tga", "half.tga"}) std::remove(path(name).c_str());
        std::remove(folder_.c_str());
    }
    std::string path(const char* name) const { return folder_ + "/" + name; }

private:
    std::string folder_;
};

Fixtures& fixtures() {
    // The function-local static is built on the first call and lives until the program exits, so
    // all tests share one set of files.
    static Fixtures files;
    return files;
}

// A layer definition: text parameters by name (the effect keeps pointers to the texts).
class LayerBuilder {
public:
    LayerBuilder& set(const char* name, const std::string& value) {
        // Pushing onto a deque's end leaves earlier elements where they are, so every pointer
        // already given to the layer stays valid.
        texts_.push_back(value);
        layer_->setTextParam(name, texts_.back().c_str());
        return *this;
    }
    FxGLLayerObject& layer() { return *layer_; }
    std::unique_ptr<FxGLLayerObject> layer_ = std::make_unique<FxGLLayerObject>();

private:
    std::deque<std::string> texts_;
};

// ---------------------------------------------------------------------------------------
// Device operations, recorded.

const std::vector<std::string> kBeforeBlend = {
    "setOrtho2D(-1,1,-1,1)", "setMatrixMode(0)", "loadIdentity()", "disableLighting()",
    "disableDepthTest()",    "disableCulling()", "translate(0,0,0)", "setActiveTextureUnit(0)",
    "bindTexture(1)",
};
// These are the default size (1, 0.75) and a rotation by 0 about the z axis.
const std::vector<std::string> kAfterBlend = {"scale(1,0.75,1)", "rotate(0,0,0,1)"};

// One row per transparency word: the mode getBlendMode should report, the blend calls expected
// between the two shared runs, and the exact standard output of each render.
struct BlendCase {
    const char* transparency;  // null: parameter not set
    FxGLLayerObject::BlendMode mode;
    std::vector<std::string> blendCalls;
    const char* trace;  // printed on standard output by every render
};

// The word is matched exactly: a capital letter, a trailing space or a missing parameter all give
// kUnknown, which disables blending like solid but prints a different trace.
const BlendCase kBlendCases[] = {
    {"solid", FxGLLayerObject::kSolid, {"disableBlending()"}, "fuck you 2 \n"},
    {"additive", FxGLLayerObject::kAdditive, {"enableBlending()", "setBlendFunc(0,0)"}, ""},
    {"modulating", FxGLLayerObject::kModulating, {"enableBlending()", "setBlendFunc(2,1)"}, ""},
    {"Additive", FxGLLayerObject::kUnknown, {"disableBlending()"}, "fuck you \n"},
    {"additive ", FxGLLayerObject::kUnknown, {"disableBlending()"}, "fuck you \n"},
    {nullptr, FxGLLayerObject::kUnknown, {"disableBlending()"}, "fuck you \n"},
};

class LayerRecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installing the recorder as the current device is what makes the layer's operations land
        // in device_.calls.
        setCurrentDevice(&device_);
        device_.logDirectCalls = false;  // the device operations only, unless a test asks
    }
    // The reset keeps later tests from drawing into this fixture's device after it is destroyed.
    void TearDown() override { setCurrentDevice(nullptr); }
    RecordingDevice device_;
};

TEST_F(LayerRecordingTest, RenderIssuesDeviceOperationsInOrderForEveryBlendMode) {
    for (const BlendCase& c : kBlendCases) {
        SCOPED_TRACE(c.transparency ? c.transparency : "(none)");
        LayerBuilder b;
        b.set("textureFilename", fixtures().path("quad.tga")).set("alpha", "1");
        if (c.transparency) b.set("transparency", c.transparency);
        device_ = RecordingDevice();  // texture names start at 1 again
        device_.logDirectCalls = false;
        {
            // The capture only swallows init's messages; it ends before render, whose output is
            // checked separately.
            OutputCapture quiet;
            b.layer().init();
        }
        // Uploaded once in init: linear filtering, no mipmaps, repeat wrapping.
        ASSERT_EQ(device_.calls, std::vector<std::string>{"createTexture(8,8,0,2)"});
        EXPECT_EQ(b.layer().getBlendMode(), c.mode);

        // Two frames check that render repeats the same operations and trace each time, with no
        // work done only on the first frame.
        for (int frame = 0; frame < 2; ++frame) {
            device_.calls.clear();
            OutputCapture capture;
            b.layer().render();
            std::vector<std::string> expected = kBeforeBlend;
            expected.insert(expected.end(), c.blendCalls.begin(), c.blendCalls.end());
            expected.insert(expected.end(), kAfterBlend.begin(), kAfterBlend.end());
            EXPECT_EQ(device_.calls, expected);
            EXPECT_EQ(capture.out(), c.trace);
            EXPECT_EQ(capture.err(), "");
        }
    }
}

TEST_F(LayerRecordingTest, DirectCallsFollowTheDeviceOperationsInOrder) {
    LayerBuilder b;
    b.set("textureFilename", fixtures().path("quad.tga"))
        .set("alpha", "0.5")
        .set("uscroll", "0.25")
        .set("transparency", "additive");
    {
        OutputCapture quiet;
        b.layer().init();
    }
    device_.calls.clear();
    device_.logDirectCalls = true;
    b.layer().render();
    // Alpha 0.5 becomes the grey level of color4f with full opacity. uscroll 0.25 shifts each u
    // coordinate, giving 0.25..1.25 with repeat wrapping. The quad corners run clockwise from the
    // top left at ±1, after the scale and rotate.
    const std::vector<std::string> expected = {
        "setOrtho2D(-1,1,-1,1)", "setMatrixMode(0)", "loadIdentity()", "disableLighting()",
        "disableDepthTest()", "disableCulling()", "translate(0,0,0)", "setActiveTextureUnit(0)",
        "bindTexture(1)", "disableCap(0)", "color4f(0.5,0.5,0.5,1)", "enableBlending()",
        "setBlendFunc(0,0)", "scale(1,0.75,1)", "rotate(0,0,0,1)", "polygonMode(0,0)", "begin(0)",
        "texCoord2f(0.25,0)", "vertex2f(-1,1)", "texCoord2f(1.25,0)", "vertex2f(1,1)",
        "texCoord2f(1.25,1)", "vertex2f(1,-1)", "texCoord2f(0.25,1)", "vertex2f(-1,-1)", "end()",
        "enableCap(0)",
    };
    EXPECT_EQ(device_.calls, expected);
}

struct NonFiniteCase {
    const char* param;
    const char* text;
    bool reported;  // false: the expression library itself may already give a finite value
};

// 10^400 is beyond the double range and evaluates to infinity, so 0*(10^400) and (10^400)-(10^400)
// give NaN, and exp(t*1000) overflows at the times used below.
const NonFiniteCase kNonFiniteCases[] = {
    {"motionx", "10^400", true},          {"motiony", "-(10^400)", true},
    {"sizex", "exp(t*1000)", true},       {"sizey", "0*(10^400)", true},
    {"angle", "(10^400)-(10^400)", true}, {"alpha", "10^400", true},
    {"uscroll", "(-8)^0.5", false},       {"vscroll", "exp(t*1000)", true},
    {"sizey", "(-8)^0.5", false},
};

// Non-finite expression results never reach the device: each parameter is reported once,
// naming the definition, the parameter and the time, and drawn as 0.
TEST_F(LayerRecordingTest, NonFiniteValuesAreReportedOnceAndDrawnAsZero) {
    for (const NonFiniteCase& c : kNonFiniteCases) {
        SCOPED_TRACE(std::string(c.param) + " : " + c.text);
        LayerBuilder b;
        b.set("textureFilename", fixtures().path("quad.tga")).set("transparency", "additive");
        for (const char* param : {"alpha", "uscroll", "vscroll", "motionx", "motiony", "sizex", "sizey",
                                  "angle"}) {
            // Every other parameter is 0.5, so only the parameter under test can go non-finite.
            b.set(param, std::string(param) == c.param ? c.text : "0.5");
        }
        b.layer().setDefinitionName("wild");
        {
            OutputCapture quiet;
            b.layer().init();
        }
        device_.logDirectCalls = true;
        OutputCapture capture;
        // The report must name t = 6.500 from the first frame and must not come again at 7.000,
        // which shows each parameter is reported only once.
        for (float t : {6.5f, 7.0f}) {
            device_.calls.clear();
            b.layer().localTime = t;
            b.layer().render();
            for (const std::string& line : device_.calls) {
                // No "inf" or "nan" in any logged argument means the values were replaced before
                // they reached the device.
                EXPECT_EQ(line.find("inf"), std::string::npos) << line;
                EXPECT_EQ(line.find("nan"), std::string::npos) << line;
            }
        }
        if (!c.reported) continue;
        const std::string& err = capture.err();
        const std::string quoted = std::string("\"") + c.param + "\"";
        EXPECT_NE(err.find("\"wild\""), std::string::npos) << err;
        EXPECT_NE(err.find(quoted), std::string::npos) << err;
        EXPECT_NE(err.find("t = 6.500"), std::string::npos) << err;
        // Searching again from just past the first match checks that the parameter is named only
        // once.
        EXPECT_EQ(err.find(quoted, err.find(quoted) + 1), std::string::npos) << "reported twice: " << err;
        EXPECT_EQ(err.find("t = 7.000"), std::string::npos) << err;
    }
}

TEST_F(LayerRecordingTest, MotionFeedsTranslateScaleAndRotate) {
    LayerBuilder b;
    b.set("textureFilename", fixtures().path("quad.tga"))
        .set("alpha", "1")
        .set("transparency", "additive")
        .set("motionx", "t*0.5")
        .set("motiony", "-t")
        .set("sizex", "2")
        .set("sizey", "t")
        .set("angle", "t*30");
    {
        OutputCapture quiet;
        b.layer().init();
    }
    b.layer().localTime = 0.5f;
    device_.calls.clear();
    b.layer().render();
    // At t = 0.5 the expressions give motion (0.25, -0.5), size (2, 0.5) and angle 15. translate
    // is the seventh operation (index 6), and the two additive blend calls put scale at 11 and
    // rotate at 12.
    EXPECT_EQ(device_.find("translate(0.25,-0.5,0)"), 6);
    EXPECT_EQ(device_.find("scale(2,0.5,1)"), 11);
    EXPECT_EQ(device_.find("rotate(15,0,0,1)"), 12);
}

TEST_F(LayerRecordingTest, UnreadableImageBindsNothingAndDrawsUntextured) {
    LayerBuilder b;
    b.set("textureFilename", fixtures().path("missing.tga"))
        .set("alphaFilename", fixtures().path("half.tga"))
        .set("alpha", "1")
        .set("transparency", "additive");
    {
        OutputCapture quiet;
        b.layer().init();
    }
    // With the base image unreadable nothing is uploaded, even though an alpha image is given; the
    // layer still holds a texture object, with id 0.
    EXPECT_EQ(device_.count("createTexture("), 0);
    ASSERT_NE(b.layer().getTexture(), nullptr);
    EXPECT_EQ(b.layer().getTexture()->getTextureId(), 0u);

    device_.calls.clear();
    b.layer().render();
    EXPECT_EQ(device_.count("bindTexture("), 0);
    const int unit = device_.find("setActiveTextureUnit(0)");
    ASSERT_GE(unit, 0);
    // Without a texture id, render binds nothing and disables texturing right after it selects
    // unit 0.
    EXPECT_EQ(device_.find("disableTexture(0)"), unit + 1);
}

TEST_F(LayerRecordingTest, ExpressionFailuresAreReportedOnceAtInit) {
    LayerBuilder b;
    // alpha is never set and "t+" is an incomplete expression.
    b.set("textureFilename", fixtures().path("quad.tga")).set("uscroll", "t+").set("transparency", "additive");
    b.layer().setDefinitionName("broken");
    OutputCapture capture;
    b.layer().init();
    // The empty alpha text and the faulty scroll are each reported once, naming the layer.
    EXPECT_NE(capture.err().find("\"alpha\""), std::string::npos) << capture.err();
    EXPECT_NE(capture.err().find("\"uscroll\""), std::string::npos) << capture.err();
    // vscroll is never set either but is not reported, so a missing text is handled differently
    // from a missing alpha.
    EXPECT_EQ(capture.err().find("\"vscroll\""), std::string::npos) << capture.err();
    EXPECT_NE(capture.err().find("broken"), std::string::npos);
    const std::size_t reported = capture.err().size();
    b.layer().render();
    b.layer().render();
    // The error text keeps its length across two renders, so failures are reported at init only.
    EXPECT_EQ(capture.err().size(), reported);
}

// ---------------------------------------------------------------------------------------
// Pixels on a real GL context (64x48 framebuffer, row 0 at the bottom).

constexpr int kWidth = 64;
constexpr int kHeight = 48;

// The framebuffer pixel under view point (x, y), view -1..1 both ways.
std::array<int, 2> pixelAt(float x, float y) {
    // -1 maps to pixel 0 and 1 to one past the last pixel, so probes stay below 1. For example (0,
    // 0) gives (32, 24) and x = 0.99 gives 63.68, truncated to 63.
    return {static_cast<int>((x + 1) * 0.5f * kWidth), static_cast<int>((y + 1) * 0.5f * kHeight)};
}

::testing::AssertionResult near(const Rgba& actual, const Rgba& expected, int tolerance = 3) {
    for (int i = 0; i < 3; ++i) {
        if (std::abs(actual[i] - expected[i]) > tolerance) {
            return ::testing::AssertionFailure()
                   << "got (" << int(actual[0]) << "," << int(actual[1]) << "," << int(actual[2])
                   << ") expected (" << int(expected[0]) << "," << int(expected[1]) << ","
                   << int(expected[2]) << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

class LayerPixelTest : public HeadlessDeviceTest {
protected:
    LayerPixelTest() : HeadlessDeviceTest(kWidth, kHeight) {}
    void SetUp() override {
        HeadlessDeviceTest::SetUp();
        if (IsSkipped()) return;
        clear(kGrey);
    }
    void clear(const Rgba& c) {
        // The word holds red in its lowest byte and forced alpha 255 in its highest, so kGrey
        // becomes 0xff404040.
        device_->setClearColor(c[0] | c[1] << 8 | c[2] << 16 | 0xffu << 24);
        device_->clearColorBuffer();
    }
    // Initialises the layer quietly and draws it once at local time t.
    void draw(LayerBuilder& b, float t = 0) {
        // Init and render messages are discarded; each call of draw initialises the layer again.
        OutputCapture quiet;
        b.layer().init();
        b.layer().localTime = t;
        b.layer().render();
    }
    Rgba at(float x, float y) {
        const auto p = pixelAt(x, y);
        return gl().readPixel(p[0], p[1]);
    }

};

struct Probe {
    float x, y;  // view coordinates
    Rgba colour;
};

struct GeometryCase {
    const char* what;
    std::vector<std::pair<const char*, const char*>> params;
    std::vector<Probe> probes;
};

// Default size: the quad spans y -0.75..0.75, so y = ±0.85 stays grey. Rotating 90° moves the red
// top left block to the bottom left. Size 0.5 with motionx 0.5 spans x 0..1. At the drawing time t
// = 2, vscroll t*0.25 is 0.5.
const GeometryCase kGeometryCases[] = {
    {"default size (1, 0.75): full width, three quarters of the height",
     {},
     {{-0.5f, 0.4f, kRed}, {0.5f, 0.4f, kGreen}, {-0.5f, -0.4f, kBlue}, {0.5f, -0.4f, kWhite},
      {-0.8f, -0.525f, kBlue},                             // far from the block centres
      {-0.99f, 0.4f, kDrawn}, {0.99f, -0.4f, kDrawn},     // reaches both sides
      {0.0f, 0.85f, kGrey}, {0.0f, -0.85f, kGrey}}},  // top and bottom eighths free
    {"rotated 90 degrees counter-clockwise",
     {{"sizex", "1"}, {"sizey", "1"}, {"angle", "90"}},
     {{-0.5f, 0.5f, kGreen}, {0.5f, 0.5f, kWhite}, {-0.5f, -0.5f, kRed}, {0.5f, -0.5f, kBlue}}},
    {"scaled about its own centre, then moved: spans x 0..1, y -0.5..0.5",
     {{"sizex", "0.5"}, {"sizey", "0.5"}, {"motionx", "0.5"}, {"motiony", "0"}},
     {{0.25f, 0.25f, kRed}, {0.75f, 0.25f, kGreen}, {0.25f, -0.25f, kBlue}, {0.75f, -0.25f, kWhite},
      {-0.25f, 0.0f, kGrey}, {0.5f, 0.75f, kGrey}}},
    {"half a repeat of horizontal scroll swaps left and right",
     {{"uscroll", "0.5"}, {"sizex", "1"}, {"sizey", "1"}},
     {{-0.5f, 0.5f, kGreen}, {0.5f, 0.5f, kRed}, {-0.5f, -0.5f, kWhite}, {0.5f, -0.5f, kBlue}}},
    {"half a repeat of vertical scroll swaps top and bottom",
     {{"vscroll", "t*0.25"}, {"sizex", "1"}, {"sizey", "1"}},
     {{-0.5f, 0.5f, kBlue}, {0.5f, 0.5f, kWhite}, {-0.5f, -0.5f, kRed}, {0.5f, -0.5f, kGreen}}},
};

TEST_F(LayerPixelTest, PlacesScalesRotatesAndScrollsTheQuad) {
    for (const GeometryCase& c : kGeometryCases) {
        SCOPED_TRACE(c.what);
        clear(kGrey);
        LayerBuilder b;
        b.set("textureFilename", fixtures().path("quad.tga")).set("alpha", "1").set("transparency", "solid");
        for (const auto& p : c.params) b.set(p.first, p.second);
        // t = 2 is what makes vscroll t*0.25 half a repeat in the last case.
        draw(b, 2.0f);
        for (const Probe& p : c.probes) {
            SCOPED_TRACE(::testing::Message() << "at (" << p.x << ", " << p.y << ")");
            if (p.colour == kDrawn) {
                EXPECT_FALSE(near(at(p.x, p.y), kGrey));
            } else {
                EXPECT_TRUE(near(at(p.x, p.y), p.colour));
            }
        }
    }
}

TEST_F(LayerPixelTest, ScrollingByWholeRepeatsGivesTheSamePicture) {
    std::vector<std::vector<std::uint8_t>> pictures;
    // At t = 0, 10 and 20 the scrolls are (0, 0), (1, -2) and (2, -4): whole repeats, which
    // wrapping shows as the same picture.
    for (float t : {0.0f, 10.0f, 20.0f}) {
        clear(kGrey);
        LayerBuilder b;
        b.set("textureFilename", fixtures().path("quad.tga"))
            .set("alpha", "1")
            .set("transparency", "solid")
            .set("uscroll", "t*0.1")
            .set("vscroll", "-t*0.2");
        draw(b, t);
        pictures.push_back(gl().readPixels());
    }
    EXPECT_EQ(pictures[1], pictures[0]);
    EXPECT_EQ(pictures[2], pictures[0]);
}

struct BlendPixelCase {
    const char* transparency;
    const char* alpha;
    Rgba expected;  // over grey 64 with an orange (200, 100, 0) texture of alpha 128
};

// Solid multiplies the texture by the grey level: 0.5 gives (100, 50, 0). Additive 1 gives 64 +
// 200 = 264, saturated to 255, then 164 and 64. Modulating 1 mixes about half and half with alpha
// 128: 200/2 + 32 = 132, 82 and 32.
const BlendPixelCase kBlendPixelCases[] = {
    {"solid", "1", {200, 100, 0, 255}},
    {"solid", "0", {0, 0, 0, 255}},            // grey level 0 draws black
    {"solid", "0.5", {100, 50, 0, 255}},
    {"additive", "1", {255, 164, 64, 255}},    // added and saturated
    {"additive", "0", {64, 64, 64, 255}},      // invisible
    {"modulating", "1", {132, 82, 32, 255}},   // half of each (alpha 128)
    {"modulating", "0", {32, 32, 32, 255}},    // the black layer still covers half
    {"Modulating", "1", {200, 100, 0, 255}},   // unknown word: no blending
    {"", "1", {200, 100, 0, 255}},
    {"solid", "", {0, 0, 0, 255}},             // no alpha text: reported, drawn as 0
};

TEST_F(LayerPixelTest, BlendsByTransparencyWordAndGreyLevel) {
    for (const BlendPixelCase& c : kBlendPixelCases) {
        SCOPED_TRACE(::testing::Message() << "transparency \"" << c.transparency << "\", alpha \"" << c.alpha << "\"");
        clear(kGrey);
        LayerBuilder b;
        b.set("textureFilename", fixtures().path("orange.tga"))
            .set("alphaFilename", fixtures().path("half.tga"))
            .set("transparency", c.transparency)
            .set("alpha", c.alpha);
        draw(b);
        EXPECT_TRUE(near(at(0, 0), c.expected));
        // y = 0.9 lies above the quad's top edge at 0.75.
        EXPECT_TRUE(near(at(0, 0.9f), kGrey));  // outside the quad nothing changes
    }
}

TEST_F(LayerPixelTest, UnreadableImageDrawsFlatColourEvenAfterATexturedLayer) {
    LayerBuilder textured;
    textured.set("textureFilename", fixtures().path("quad.tga")).set("alpha", "1").set("transparency", "solid");
    draw(textured);
    ASSERT_TRUE(near(at(-0.5f, 0.4f), kRed));

    LayerBuilder missing;
    missing.set("textureFilename", fixtures().path("nothere.tga")).set("alpha", "0.5").set("transparency", "solid");
    draw(missing);
    // The earlier texture must not show through: the whole quad is the grey level.
    for (const Probe& p : {Probe{-0.5f, 0.4f, {}}, Probe{0.5f, 0.4f, {}}, Probe{0.5f, -0.4f, {}}}) {
        // Alpha 0.5 gives grey level 128 over the whole quad, with no colour from the texture the
        // first layer left bound.
        EXPECT_TRUE(near(at(p.x, p.y), Rgba{128, 128, 128, 255}));
    }
}

}  // namespace
