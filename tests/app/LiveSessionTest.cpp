// The live mode's show handling, headless: a seek lands on the frame a capture draws at that
// time, a show edited on disk switches at the time it plays, a broken edit keeps the last
// good show with its messages, and reloads release what the old copies held.

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <png.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/Demo.h"
#include "app/EffectPrototypes.h"
#include "app/FixedStepClock.h"
#include "app/FileWatcher.h"
#include "app/LiveSession.h"
#include "app/LiveShow.h"
#include "audio/MusicPlayer.h"
#include "effects/FxGLLayerObject.h"
#include "framework/ConsoleKey.h"
#include "framework/Effect.h"
#include "framework/EffectInstance.h"
#include "framework/EffectRegistry.h"
#include "framework/Output.h"
#include "framework/RandomGenerator.h"
#include "framework/ShowClock.h"
#include "render/Texture.h"
#include "support/HeadlessGL.h"
#include "support/OutputCapture.h"

namespace {

// An effect with state carried from frame to frame, as the beat-driven effects have: it
// counts its renders and draws from the shared random generator (at start-up and every
// frame), and clears the screen to a red that depends on the count and a green and blue
// from the random draws.
class FxStepCounter : public Effect {
public:
    void init() override {
        base_ = requireInt("base");
        for (int i = 0; i < 3; ++i) blue_ = static_cast<unsigned>(sharedRandom().next()) & 0xFFu;
    }
    void render() override {
        ++renders_;
        const unsigned red = static_cast<unsigned>(base_ + renders_) & 0xFFu;
        const unsigned green = static_cast<unsigned>(sharedRandom().next()) & 0xFFu;
        currentDevice()->setClearColor(0xFF000000u | red | (green << 8) | (blue_ << 16));
        currentDevice()->clearColorBuffer();
    }
    std::unique_ptr<Effect> clone() const override { return std::make_unique<FxStepCounter>(); }
    std::string typeName() const override { return "FxStepCounter"; }

private:
    int base_ = 0;
    int renders_ = 0;
    unsigned blue_ = 0;
};

void registerWithCounter(EffectRegistry& registry) {
    registerEffectPrototypes(registry);
    registry.registerPrototype(std::make_unique<FxStepCounter>());
}

std::string script(int base, const char* counterType = "FxStepCounter") {
    return std::string("defineEffect group as Effect\nend\n") + "defineEffect counter as " + counterType +
           "\nbase : %" + std::to_string(base) +
           "\nend\n"
           "defineEffect layer as FxGLLayerObject\n"
           "textureFilename : data/check.tga\n"
           "alpha : (0.5+0.5*sin(t*3))\n"
           "angle : t*40\n"
           "sizex : (0.5)\n"
           "sizey : (0.6)\n"
           "transparency : additive\n"
           "end\n"
           "createInstance of group as iDemo at 0 200\n"
           "createInstance of counter as c1 at 0 200\n"
           "createInstance of layer as l1 at 0.5 200\n"
           "addChild c1 to iDemo\n"
           "addChild l1 to iDemo\n";
}

void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A 2x2 uncompressed 24-bit TGA.
void writeTga(const std::string& path) {
    const unsigned char bytes[] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0,
                                   255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

class LiveSessionTest : public HeadlessDeviceTest {
public:
    LiveSessionTest() : HeadlessDeviceTest(64, 48) {}

protected:
    void SetUp() override {
        HeadlessDeviceTest::SetUp();
        if (IsSkipped()) return;
        char tmpl[] = "/tmp/vantar-live-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        char real[PATH_MAX];
        ASSERT_NE(realpath(tmpl, real), nullptr);
        dir_ = real;
        ASSERT_NE(getcwd(old_, sizeof old_), nullptr);
        ASSERT_EQ(chdir(dir_.c_str()), 0);
        system("mkdir -p data");
        writeTga("data/check.tga");
        writeText("iDemo.txt", script(10));
        LiveShow::setRegistrar(&registerWithCounter);
        ConsoleKey::setEnabled(false);
    }
    void TearDown() override {
        if (!dir_.empty()) {
            LiveShow::setRegistrar(nullptr);
            ConsoleKey::setEnabled(true);
            EXPECT_EQ(chdir(old_), 0);
            system(("rm -rf " + dir_).c_str());
        }
        HeadlessDeviceTest::TearDown();
    }

    // What a capture draws at frame k, as a fresh process would: the generator at its start
    // seed, the show started up, every frame from 0 drawn on the GL device on a fixed-step
    // clock, frame k read back. The live session's clock and generator are left as they were.
    std::vector<std::uint8_t> captured(long long k) {
        ShowClock* liveClock = currentClock();
        const std::uint32_t liveRandom = sharedRandom().state();
        sharedRandom().seed(RandomGenerator::kStartSeed);
        EffectRegistry registry;
        registerWithCounter(registry);
        Demo demo;
        demo.root = registry.loadScript("iDemo.txt");
        FixedStepClock clock(LiveSession::kReplayFps);
        setCurrentClock(&clock);
        for (long long j = 0; j <= k; ++j) {
            clock.setFrame(j);
            demo.drawFrame(static_cast<float>(clock.now()));
        }
        demo.root = nullptr;
        setCurrentClock(liveClock);
        sharedRandom().seed(liveRandom);
        return gl().readPixels();
    }
    std::vector<std::uint8_t> frame(LiveSession& session, double t) {
        session.draw(t);
        return gl().readPixels();
    }

    std::string dir_;
    char old_[PATH_MAX] = {};
    OutputCapture quiet_;  // the load trace of every copy
};

TEST_F(LiveSessionTest, ASeekShowsWhatACaptureShowsAtThatTime) {
    LiveSession session;
    session.start();
    EXPECT_TRUE(session.messages().empty());
    // Play a little at uneven wall-clock times, as a window does.
    for (double t : {0.0, 0.013, 0.51, 0.9, 1.7}) session.draw(t);
    struct Case { double to; long long frame; };
    const Case cases[] = {{2.0, 120}, {0.75, 45}, {3.004, 181}, {1.0 / 60.0, 1}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        const double at = session.seek(c.to);
        EXPECT_DOUBLE_EQ(at, c.frame / 60.0) << "on the frame grid, at or after the target";
        const std::vector<std::uint8_t> live = frame(session, at);
        for (double t : {at + 0.02, at + 0.3}) session.draw(t);  // plays on after the seek
        EXPECT_EQ(live, captured(c.frame));
    }
    // Without the replay the counting effect would show another red: the check has teeth.
    session.seek(2.0);
    session.draw(2.0);
    session.draw(2.0);
    const std::vector<std::uint8_t> twice = gl().readPixels();
    EXPECT_NE(twice, captured(120));
}

TEST_F(LiveSessionTest, EditsSwitchAtTheSameTimeBrokenEditsKeepTheLastGoodShow) {
    LiveSession session;
    session.start();
    FileWatcher watcher(0.1);
    watcher.watch(session.files());
    EXPECT_EQ(watcher.files().size(), 2u) << "the script and the texture it names";
    session.seek(2.0);
    session.draw(2.0);

    // A good edit, seen by the watcher, switches at the time it plays: the new copy has the
    // state it would have at 2 s.
    writeText("iDemo.txt", script(100));
    double clock = 50;
    bool seen = false;
    for (int i = 0; i < 10 && !seen; ++i) seen = watcher.poll(clock += 0.2);
    ASSERT_TRUE(seen);
    EXPECT_EQ(watcher.changed(), std::vector<std::string>{dir_ + "/iDemo.txt"});
    EXPECT_TRUE(session.reload(2.0));
    EXPECT_EQ(session.status(), "ok at 2.000");
    EXPECT_EQ(frame(session, 2.0), [&] {
        writeText("iDemo.txt", script(100));
        return captured(120);
    }());
    EXPECT_EQ(gl().readPixel(0, 0)[0], (100 + 121) & 0xFF);

    // A broken edit: the show plays on as it was, the messages are kept.
    writeText("iDemo.txt", script(7, "FxStepCountr"));
    EXPECT_FALSE(session.reload(2.5));
    EXPECT_EQ(session.status(), "failed (1 message) at 2.500");
    EXPECT_EQ(session.messages(), std::vector<std::string>{"Effect FxStepCountr could not be created!"});
    session.draw(2.5);
    EXPECT_EQ(gl().readPixel(0, 0)[0], (100 + 122) & 0xFF) << "the last good show goes on";
    // A seek while the disk is broken still replays the last good show.
    EXPECT_DOUBLE_EQ(session.seek(2.0), 2.0);
    session.draw(2.0);
    EXPECT_EQ(gl().readPixel(0, 0)[0], (100 + 121) & 0xFF);

    // Fixing it switches again and clears the messages.
    writeText("iDemo.txt", script(30));
    EXPECT_TRUE(session.reload(1.0));
    EXPECT_TRUE(session.messages().empty());
    session.draw(1.0);
    EXPECT_EQ(gl().readPixel(0, 0)[0], (30 + 61) & 0xFF);
}

TEST_F(LiveSessionTest, ReloadsReleaseTheOldCopiesTextures) {
    LiveSession session;
    session.start();
    auto layerTexture = [&] {
        EffectInstance* root = session.show()->root();
        for (EffectInstance* child : root->children)
            if (auto* layer = dynamic_cast<FxGLLayerObject*>(child->effect))
                return layer->getTexture()->getTextureId();
        return 0u;
    };
    const unsigned first = layerTexture();
    ASSERT_NE(first, 0u);
    ASSERT_TRUE(glIsTexture(first));
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(session.reload(1.0 + i * 0.01));
    EXPECT_FALSE(glIsTexture(first));
    GLint live = 0;
    for (GLuint name = 1; name < 1000; ++name) live += glIsTexture(name) ? 1 : 0;
    EXPECT_EQ(live, 2) << "the playing copy's texture and the spare's";
}

}  // namespace

namespace {

// What the show checker reports holds a reload back before anything loads, and the start
// shows it too (the first copy plays all the same).
TEST_F(LiveSessionTest, TheCheckersMessagesHoldAReloadBack) {
    std::vector<std::string> diagnostics = {"iDemo.txt:2:1: warning: something to see"};
    LiveSession session;
    session.setChecker([&] { return diagnostics; });
    session.start();
    EXPECT_EQ(session.messages(), diagnostics);
    session.draw(1.0);
    EXPECT_EQ(gl().readPixel(0, 0)[0], 10 + 1);

    writeText("iDemo.txt", script(50));
    EXPECT_FALSE(session.reload(1.0));
    EXPECT_EQ(session.messages(), diagnostics);
    EXPECT_EQ(session.status(), "failed (1 message) at 1.000");
    session.draw(1.0);
    EXPECT_EQ(gl().readPixel(0, 0)[0], 10 + 2) << "the old show plays on";

    diagnostics.clear();
    EXPECT_TRUE(session.reload(1.0));
    session.draw(1.0);
    EXPECT_EQ(gl().readPixel(0, 0)[0], 50 + 61);
}

}  // namespace

namespace {

// Reads an RGB PNG into bottom-row-first RGBA, as GL reads pixels back.
bool readPngAsGl(const std::string& path, int width, int height, std::vector<std::uint8_t>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGBA;
    if (static_cast<int>(image.width) != width || static_cast<int>(image.height) != height) {
        png_image_free(&image);
        return false;
    }
    std::vector<std::uint8_t> top(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, top.data(), 0, nullptr)) return false;
    rgba.resize(top.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy(top.begin() + (height - 1 - y) * row, top.begin() + (height - y) * row, rgba.begin() + y * row);
    return true;
}

// The program's own capture of a show of the program's types, against the live session's
// frame after a seek to the same time (no music: both read a silent spectrum).
TEST_F(LiveSessionTest, ASeekShowsWhatVantarCaptureWritesAtThatTime) {
    LiveShow::setRegistrar(nullptr);
    writeText("iDemo.txt",
              "defineEffect group as Effect\nend\n"
              "defineEffect layer as FxGLLayerObject\ntextureFilename : data/check.tga\n"
              "alpha : (0.5+0.5*sin(t*3))\nangle : t*40\nsizex : (0.5)\nsizey : (0.6)\n"
              "transparency : additive\nend\n"
              "defineEffect bars as FxDrawSpectrum\nend\n"
              "createInstance of group as iDemo at 0 200\n"
              "createInstance of layer as l1 at 0.5 200\n"
              "createInstance of bars as b1 at 1 200\n"
              "addChild l1 to iDemo\naddChild b1 to iDemo\n");
    const std::string program = std::string(VANTAR_BINARY_DIR) + "/vantar";
    const std::string command = program + " capture frames --fps 60 --size 64x48 --from 2.5 --to 2.52 > capture.out 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<std::uint8_t> captured;
    ASSERT_TRUE(readPngAsGl("frames/frame_000000.png", 64, 48, captured));

    LiveSession session;
    session.start();
    for (double t : {0.0, 0.7, 1.3, 4.1}) session.draw(t);
    const double at = session.seek(2.5);
    ASSERT_DOUBLE_EQ(at, 150 / 60.0);
    session.draw(at);
    std::vector<std::uint8_t> live = gl().readPixels();
    for (std::size_t i = 3; i < live.size(); i += 4) live[i] = captured[i] = 255;  // PNG has no alpha
    EXPECT_EQ(live, captured);
    std::size_t lit = 0;
    for (std::size_t i = 0; i < live.size(); i += 4) lit += live[i] + live[i + 1] + live[i + 2] > 0 ? 1 : 0;
    EXPECT_GT(lit, live.size() / 4 / 10) << "the layer and the bars are in the picture";
}

}  // namespace

namespace {

// The bundled show with its music: a seek into the second drop (bars on screen) replays the spectrum of the
// track frame by frame as a capture does, so the frame equals vantar capture's.
TEST_F(LiveSessionTest, TheBundledShowWithItsMusicSeeksToWhatACaptureShows) {
    LiveShow::setRegistrar(nullptr);
    const std::string demo = std::string(VANTAR_SOURCE_DIR) + "/demo";
    const std::string frames = dir_ + "/frames";
    const std::string command = "cd '" + demo + "' && " + VANTAR_BINARY_DIR +
                                "/vantar capture '" + frames +
                                "' --fps 60 --size 64x48 --from 100 --to 100.01 > '" + dir_ + "/capture.out' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<std::uint8_t> captured;
    ASSERT_TRUE(readPngAsGl(frames + "/frame_000000.png", 64, 48, captured));

    ASSERT_EQ(chdir(demo.c_str()), 0);
    MusicPlayer::instance().load("data/mean.mp3");
    MusicPlayer::instance().waitUntilDecoded();
    ASSERT_TRUE(MusicPlayer::instance().hasStream());
    MusicPlayer::instance().play();  // the spectrum reads zeros until the music plays
    LiveSession session;
    session.start();
    session.draw(3.0);
    const double at = session.seek(100.0);
    session.draw(at);
    std::vector<std::uint8_t> live = gl().readPixels();
    for (std::size_t i = 3; i < live.size(); i += 4) live[i] = captured[i] = 255;  // PNG has no alpha
    EXPECT_EQ(live, captured);
}

}  // namespace

namespace {

// A show with every effect type that carries state from frame to frame (the beat clock of
// the scripted scenes, the synced scenes' bouncing bands and camera cuts, the swelling ball,
// the particles and the shared random generator), one after the other and overlapping, over
// the bundled music. The live session plays on, then seeks forwards and backwards; after
// each seek its frame equals what vantar capture writes at that time.
TEST_F(LiveSessionTest, EveryStatefulTypeSeeksToWhatACaptureShows) {
    LiveShow::setRegistrar(nullptr);
    const std::string data = std::string(VANTAR_SOURCE_DIR) + "/demo/data";
    ASSERT_EQ(std::system(("ln -sf '" + data + "'/* data/").c_str()), 0);
    const char* const synced =
        "    textureFilename : data/plasma.tga\n    mode : modulating\n    particleFilename : data/spark.tga\n"
        "    particleSize : 1\n    pmode : additive\n";
    const std::string plain = std::string(synced) + "    numParticles : %0\n    object2 : \"\"\n"
                              "    textureFilename2 : \"\"\n    mode2 : \"\"\n";
    writeText("iDemo.txt",
              "defineEffect group as Effect\nend\n"
              "defineEffect plates as FxKnarkPlatta\n    object : data/cube.lwo\n" + plain + "end\n"
              "defineEffect boxes as FxJumpingBoxes\n    object : data/ball.lwo\n" + plain + "end\n"
              "defineEffect tunnel as FxSyncedTunnel\n    object : data/torus.lwo\n" + synced +
              "    numParticles : %300\n    object2 : \"\"\n    textureFilename2 : \"\"\n    mode2 : \"\"\n"
              "    depth : %10\n    length : 240\n    speed : 24\n    radius : 26\n    n : 5\n"
              "    pDepth : %12\n    pSpeed : 8\n    pRadius : 9\nend\n"
              "defineEffect ball as FxBallFuck\n    object : data/ball.lwo\n" + plain + "end\n"
              "defineEffect hoops as FxShellObjects\n    object : data/hoop.lwo\n" + synced +
              "    numParticles : %300\n    object2 : data/torus.lwo\n    textureFilename2 : data/tunnel.tga\n"
              "    mode2 : modulating\nend\n"
              "defineEffect knot as FxScriptedScene\n    scriptFileName : data/chrome.scene.txt\nend\n"
              "defineEffect sparks as FxAsmParticles\n    numParticles : %2000\n    calc : BlixtCalc\n"
              "    textureFilename : data/spark.tga\nend\n"
              "defineEffect swarm as FxRenderParticleSwarm\n    image : data/swarm.tga\n    particleSize : 1.5\n"
              "    textureFilename : data/spark.tga\nend\n"
              "createInstance of group as iDemo at 0 200\n"
              "createInstance of knot as k0 at 0.51 6\n"
              "createInstance of plates as p1 at 3 9\n"
              "createInstance of boxes as p2 at 6 12\n"
              "createInstance of tunnel as p3 at 9 15\n"
              "createInstance of ball as p4 at 12 18\n"
              "createInstance of hoops as p5 at 15 21\n"
              "createInstance of knot as k6 at 18 24\n"
              "createInstance of sparks as p7 at 21 27\n"
              "createInstance of swarm as p8 at 24 30\n"
              "addChild k0 to iDemo\naddChild p1 to iDemo\naddChild p2 to iDemo\naddChild p3 to iDemo\n"
              "addChild p4 to iDemo\naddChild p5 to iDemo\naddChild k6 to iDemo\naddChild p7 to iDemo\n"
              "addChild p8 to iDemo\n");

    MusicPlayer::instance().load("data/mean.mp3");
    MusicPlayer::instance().waitUntilDecoded();
    ASSERT_TRUE(MusicPlayer::instance().hasStream());
    MusicPlayer::instance().play();  // the spectrum reads zeros until the music plays
    LiveSession session;
    session.start();
    ASSERT_TRUE(session.messages().empty()) << session.messages().front();
    for (double t : {0.0, 1.3, 4.7, 19.9, 22.4}) session.draw(t);  // plays on, as a window does
    // Forwards and back, each seek landing in the window of another type (and the second
    // scripted scene after the first has beaten).
    const double targets[] = {23.0, 4.5, 10.5, 13.5, 27.0, 16.5, 7.5, 20.0, 1.5};
    for (double to : targets) {
        SCOPED_TRACE(to);
        char range[64];
        std::snprintf(range, sizeof range, "--from %.3f --to %.3f", to, to + 0.01);
        const std::string command = std::string(VANTAR_BINARY_DIR) + "/vantar capture frames --fps 60 --size 64x48 " +
                                    range + " > capture.out 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::vector<std::uint8_t> captured;
        ASSERT_TRUE(readPngAsGl("frames/frame_000000.png", 64, 48, captured));
        ASSERT_EQ(std::system("rm -rf frames"), 0);

        const double at = session.seek(to);
        session.draw(at);
        std::vector<std::uint8_t> live = gl().readPixels();
        for (double t : {at + 0.02, at + 0.4}) session.draw(t);  // plays on after the seek
        for (std::size_t i = 3; i < live.size(); i += 4) live[i] = captured[i] = 255;  // PNG has no alpha
        EXPECT_EQ(live, captured);
        std::size_t lit = 0;
        for (std::size_t i = 0; i < live.size(); i += 4) lit += live[i] + live[i + 1] + live[i + 2] > 0 ? 1 : 0;
        EXPECT_GT(lit, 0u) << "something is drawn";
    }
}

}  // namespace
