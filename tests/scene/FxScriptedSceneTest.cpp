/*
 * Tests FxScriptedScene on a ball scene written into a scratch folder. The tests cover the parse
 * trace and the scene it builds, the draw calls of one frame, the beat clock all instances share,
 * the empty scene when no script is named, and real pixels on headless GL. The fixture makes a
 * RecordingDevice current and resets the static beat time to 0 before each test, because that
 * state would otherwise carry over from earlier tests. BallFolder is declared first, so the
 * working folder is switched before anything reads the scene's relative file names.
 */
#include "scene/FxScriptedScene.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/Output.h"
#include "tests/support/OutputCapture.h"
#include "render/RenderDevice.h"
#include "scene/LwoWriter.h"
#include "support/HeadlessGL.h"
#include "support/RecordingDevice.h"

namespace {

// The spinning ball of the format's own example, line by line.
const char kBallScene[] =
    "# a spinning ball\n"
    "Material\n"
    "name chrome\n"
    "diffuse 200 200 200\n"
    "lit\n"
    "smooth\n"
    "texture chrome.tga modulating environment\n"
    "End\n"
    "Motion\n"
    "name spin\n"
    "orientation.y t*90\n"
    "End\n"
    "CameraMotion\n"
    "name cam\n"
    "position.z -40 + 5*sin(t)\n"
    "End\n"
    "MeshObject\n"
    "name ball\n"
    "mesh ball.lwo\n"
    "material chrome\n"
    "motion spin\n"
    "End\n"
    "Camera\n"
    "clearcolor 0 0 32\n"
    "motion cam\n"
    "End\n"
    "bah\n";

// Builds the lines the parser prints for a top-level keyword: "parsing now:", the line, then "tk:
// " with the line and "!".
std::string top(const std::string& line) { return "parsing now:\n" + line + "\ntk: " + line + "!\n"; }

// An effect whose spectrum the test sets.
class ScriptedSceneUnderTest : public FxScriptedScene {
public:
    // Zero-filled, so an instance the test leaves alone reports silence.
    float spectrum[kSpectrumSize] = {};

protected:
    // Replaces the effect's spectrum source with the array, so the beat rule in render sees
    // whatever the test stored.
    void readSpectrum(float* values) override {
        for (int i = 0; i < kSpectrumSize; ++i) values[i] = spectrum[i];
    }
};

// Works in a fresh folder holding the ball (an octahedron of radius 12) and a 2x2 chrome.tga.
class BallFolder {
public:
    BallFolder() {
        previous_ = std::filesystem::current_path();
        // The process id in the name keeps parallel test processes apart. The previous path is
        // kept so the destructor can go back before deleting.
        dir_ = std::filesystem::temp_directory_path() / ("scripted-scene-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        std::filesystem::current_path(dir_);
        LwoWriter ball;
        const float r = 12;
        ball.addPoint(r, 0, 0);
        ball.addPoint(-r, 0, 0);
        ball.addPoint(0, r, 0);
        ball.addPoint(0, -r, 0);
        ball.addPoint(0, 0, r);
        ball.addPoint(0, 0, -r);
        // Eight triangles over the six axis points: four meet at point 4 on +Z and four at point 5
        // on -Z.
        const int faces[8][3] = {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4},
                                 {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}};
        for (const auto& f : faces) ball.addPolygon({f[0], f[1], f[2]});
        ball.write("ball.lwo");
        // Uncompressed 32-bit TGA, 2x2, every pixel a light grey.
        std::string tga(18, '\0');
        tga[2] = 2;
        tga[12] = 2;
        tga[14] = 2;
        tga[16] = 32;
        for (int i = 0; i < 4; ++i) tga += std::string("\xC0\xC0\xC0\xFF", 4);
        std::ofstream("chrome.tga", std::ios::binary) << tga;
        std::ofstream("ball.txt", std::ios::binary) << kBallScene;
    }
    ~BallFolder() {
        std::filesystem::current_path(previous_);
        // The old folder is restored first, so the process is not left in a directory that
        // remove_all deletes.
        std::filesystem::remove_all(dir_);
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path dir_;
};

// The trace without the image loader's line that prints a pointer.
std::string withoutPointers(const std::string& out) {
    std::istringstream in(out);
    std::string line, kept;
    while (std::getline(in, line)) {
        // rfind at position 0 is a prefix test. The dropped line prints a heap address that
        // changes from run to run, so it can't be part of fixed expected text.
        if (line.rfind("success in loading.. data: ", 0) == 0) continue;
        kept += line + "\n";
    }
    return kept;
}

class FxScriptedSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        setCurrentDevice(&device_);
        FxScriptedScene::setLastBeatTime(0);
    }
    void TearDown() override { setCurrentDevice(nullptr); }

    void initBall(FxScriptedScene& effect) {
        effect.setTextParam("scriptFileName", "ball.txt");
        effect.init();
    }

    BallFolder folder_;
    RecordingDevice device_;
};

TEST_F(FxScriptedSceneTest, ReadsTheSpinningBall) {
    FxScriptedScene effect;
    OutputCapture capture;
    initBall(effect);
    // These are the mesh reader's lines for ball.lwo: its byte size, then six vertices and eight
    // triangles.
    const std::string lwo = "file size: 196\nread the data, about to read to lwo object\nabout to close file\n"
                            "object has 6 vertices and 8 triangles\n";
    EXPECT_EQ(withoutPointers(capture.out()),
              "opening ball.txt\nparsing file ball.txt\n" + top("Material") + "vi kommer hit iaf\n"
              "loading texture chrome.tga\ncomparing name tga to loader's jpg\ncomparing name tga to loader's tga\n"
              "Load_TGA() : width = 2 height = 2\n" +
              top("Motion") + "parsar motion\nmotion, name = <name>\nmotion, buf = <spin>\n"
              "motion, name = <orientation.y>\nmotion, buf = <t*90>\nmotion, name = <End>\nmotion, buf = <>\n" +
              top("CameraMotion") + "parsar camera motion\ncamera motion, name = <name>\ncamera motion, buf = <cam>\n"
              "camera motion, name = <position.z>\ncamera motion, buf = <-40 + 5*sin(t)>\n"
              "camera motion, name = <End>\ncamera motion, buf = <>\n" +
              top("MeshObject") + "parseMeshObject set name to ball\nparseMeshObject, Loading ball.lwo\n" + lwo +
              "comparing materials[i] = chrome to name = chrome\ncomparing motions[i] = spin to name = spin\n" +
              top("Camera") + "comparing camera motions[i] = cam to name = cam\nNu finns 1 r\xF6relser\n"
              "closed file\nroot har 1 barn\nmeshObjects: 1\nmotions: 1\n");
    EXPECT_EQ(capture.err(), "");

    Scene& scene = effect.scene();
    ASSERT_EQ(scene.materials.size(), 1u);
    const Material& chrome = *scene.materials[0];
    // These are the values the parser stores for chrome's lit, smooth, modulating and environment
    // words.
    EXPECT_EQ(chrome.flags, 6);
    EXPECT_EQ(chrome.diffuse.r, 200);
    ASSERT_EQ(chrome.layers.size(), 1u);
    EXPECT_EQ(chrome.layers[0]->blend, 2);
    EXPECT_EQ(chrome.layers[0]->environment, 1);
    // The texture was uploaded during init and got the recorder's first name, 1.
    EXPECT_EQ(chrome.layers[0]->texture->getTextureId(), 1u);
    EXPECT_EQ(device_.textures.size(), 1u);
    ASSERT_EQ(scene.root->getChildren().size(), 1u);
    MeshObject* ball = scene.meshObjects[0].node.get();
    EXPECT_EQ(scene.root->getChildren()[0], ball);
    EXPECT_EQ(ball->getName(), "ball");
    EXPECT_EQ(ball->getMaterial(), &chrome);
    // Only an environment layer: the loader's direction coordinates stay, (2 n.x, 2 n.y).
    EXPECT_FLOAT_EQ(ball->getTextureCoordinates()[0].u, 2.0f);
    EXPECT_FLOAT_EQ(ball->getTextureCoordinates()[2].v, 2.0f);
}

TEST_F(FxScriptedSceneTest, DrawsAFrameAtTheScreenTime) {
    FxScriptedScene effect;
    {
        OutputCapture quiet;
        initBall(effect);
    }
    device_.clear();
    effect.localTime = 0.5f;  // no beat yet: scene time 0.5 + 2 / 2 = 1.5
    OutputCapture capture;
    effect.render();
    EXPECT_FLOAT_EQ(effect.lastSceneTime(), 1.5f);
    EXPECT_EQ(capture.out(), "clearing\n");

    char look[200];
    // The camera's z follows the script, -40 + 5 sin(t), at scene time 1.5. It is formatted with
    // %g to match the recorded text.
    std::snprintf(look, sizeof look, "lookAt(%g,%g,%g,%g,%g,%g,%g,%g,%g)", 0.0f, 0.0f,
                  static_cast<float>(-40 + 5 * std::sin(1.5)), 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f);
    ASSERT_GE(device_.calls.size(), 12u);
    const std::vector<std::string> head(device_.calls.begin(), device_.calls.begin() + 12);
    EXPECT_EQ(head, (std::vector<std::string>{
                        "setPerspective(90,1.33333,1,1000)", "setMatrixMode(1)",
                        "setPerspective(90,1.33333,1,1000)", "setMatrixMode(0)", "pushMatrix()",
                        "setClearColor(0x00200000)", "clearColorBuffer()", "enableDepthWrite()",
                        "clearDepthBuffer()", look, "pushMatrix()", "translate(0,0,0)"}));
    // The ball turns t*90 degrees about Y at the scene time.
    EXPECT_GE(device_.find("rotate(135,0,1,0)"), 0);
    // The whole octahedron goes out as a single indexed draw.
    EXPECT_EQ(device_.count("drawIndexedTriangles"), 1);
    EXPECT_EQ(device_.calls.back(), "popMatrix()");
}

TEST_F(FxScriptedSceneTest, InstancesShareOneBeatClock) {
    ScriptedSceneUnderTest loud, quiet;
    loud.spectrum[0] = 0.3f;  // one loud bin
    loud.localTime = 4.0f;
    loud.render();            // not initialised: only the beat rule runs
    // A loud bin at time 4.0 records a beat, and the scene time is 4.0 plus 2. Nothing is drawn,
    // because init never ran.
    EXPECT_EQ(FxScriptedScene::lastBeatTime(), 4.0f);
    EXPECT_FLOAT_EQ(loud.lastSceneTime(), 6.0f);
    EXPECT_TRUE(device_.calls.empty());

    quiet.localTime = 4.5f;   // the other instance sees the same beat
    quiet.render();
    // Half a second after the shared beat the added term has dropped from 2 to 1.
    EXPECT_FLOAT_EQ(quiet.lastSceneTime(), 4.5f + 2.0f / 2.0f);

    loud.localTime = 2.0f;    // time went back: the clock follows, no beat this frame
    loud.render();
    EXPECT_EQ(FxScriptedScene::lastBeatTime(), 2.0f);
    // 4.0 is 2.0 plus the full 2, as on a beat.
    EXPECT_FLOAT_EQ(loud.lastSceneTime(), 4.0f);
}

TEST_F(FxScriptedSceneTest, MissingParameterGivesAnEmptyScene) {
    FxScriptedScene effect;
    OutputCapture capture;
    effect.init();
    // With no scriptFileName the effect tries to open an empty name, closes, and ends with a root
    // that has no children.
    EXPECT_NE(capture.out().find("couldn't open \nclosed file\nroot har 0 barn\n"), std::string::npos) << capture.out();
    device_.clear();
    effect.render();
    // Even an empty scene renders its camera, so exactly one lookAt is recorded.
    EXPECT_EQ(device_.count("lookAt("), 1);
    EXPECT_EQ(effect.typeName(), "FxScriptedScene");
    EXPECT_EQ(effect.clone()->typeName(), "FxScriptedScene");
}

// The ball on real GL: the centre of the picture shows the lit chrome ball, a corner the
// camera's dark blue.
class FxScriptedScenePixelsTest : public HeadlessDeviceTest {};

TEST_F(FxScriptedScenePixelsTest, BallCoversTheCentreOnTheClearColour) {
    // This fixture is not FxScriptedSceneTest, so it makes its own folder and resets the shared
    // beat time itself.
    BallFolder folder;
    FxScriptedScene::setLastBeatTime(0);
    FxScriptedScene effect;
    {
        OutputCapture quiet;
        effect.setTextParam("scriptFileName", "ball.txt");
        effect.init();
        effect.localTime = 0.5f;
        effect.render();
    }
    const auto corner = gl().readPixel(0, 0);
    // The corner must show the camera's clear colour (0, 0, 32) exactly.
    EXPECT_EQ(corner[0], 0);
    EXPECT_EQ(corner[1], 0);
    EXPECT_EQ(corner[2], 32);
    const auto centre = gl().readPixel(32, 24);
    // The ball must cover this central pixel, lit to more than 40 per channel on average.
    EXPECT_GT(centre[0] + centre[1] + centre[2], 3 * 40) << int(centre[0]) << " " << int(centre[1]) << " "
                                                         << int(centre[2]);
}

}  // namespace
