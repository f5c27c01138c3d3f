/*
 * Checks that SceneScript::read turns a scene text file into a Scene, comparing its
 * standard-output trace byte for byte, the warnings it writes to standard error in their order,
 * and the materials, motions, mesh objects, camera and node tree it builds. Each test runs in a
 * fresh temporary folder holding "square.lwo", so relative names in a script resolve there. The
 * table from cases() drives ReadsFixtures: each entry is written to "s.txt", read under
 * OutputCapture, and handed to its own check. The helpers above the table rebuild, piece by piece,
 * the exact text the reader prints.
 */
#include "scene/SceneScript.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "framework/Output.h"
#include "tests/support/OutputCapture.h"
#include "render/Mesh.h"
#include "scene/LwoFixtures.h"
#include "scene/ParticleMeshObject.h"

namespace {

// Works in a fresh folder holding a small object file, "square.lwo" (four points, a
// triangle and a quad).
class SceneScriptTest : public ::testing::Test {
protected:
    // Saves the working directory and moves into a folder named after the process id, so separate
    // test processes do not share files; scripts name files relatively, so the folder must be
    // current before any read.
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        dir_ = std::filesystem::temp_directory_path() / ("scene-script-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        std::filesystem::current_path(dir_);
        const lwo::Bytes square = lwo::square();
        // Written in binary so the bytes reach disk unchanged; the loader's trace in kSquareTrace
        // reports the file size, which would differ otherwise.
        std::ofstream("square.lwo", std::ios::binary)
            .write(reinterpret_cast<const char*>(square.data()), std::streamsize(square.size()));
    }
    // The old directory is restored before the folder is removed, so the process is never left
    // inside a deleted directory for the next test.
    void TearDown() override {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(dir_);
    }

    std::filesystem::path previous_;
    std::filesystem::path dir_;
};

// Truncates and rewrites the file; binary mode keeps a "\r\n" in a case's text exactly as given.
void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Printed once for each "mesh square.lwo" or "particles square.lwo" line that loads the file, so
// cases append it once per load.
const std::string kSquareTrace =
    "file size: 98\nread the data, about to read to lwo object\nabout to close file\n"
    "object has 4 vertices and 2 triangles\n";

// "parsing now:" and "tk:" for one top-level line.
std::string top(const std::string& line) { return "parsing now:\n" + line + "\ntk: " + line + "!\n"; }

// What the texture manager prints for a texture file that is not there.
std::string missingTexture(const std::string& f) {
    // The exact lines for one failed load, odd bytes included, since the trace comparison is exact
    // and any change in the loader's messages breaks every case using a missing texture.
    return "loading texture " + f + "\ncomparing name tga to loader's jpg\ncomparing name tga to loader's tga\n"
           "Error loading tga file " + f + ".\ntga loading failed for " + f + "\nh\x8Ar d\x8C?\n"
           "Error loading jpeg file " + f + ".\nError loading tga file " + f + ".\ntga loading failed for " + f + "\n";
}

// ReadsFixtures always writes to "s.txt", so every table case begins with this.
std::string head() { return "opening s.txt\nparsing file s.txt\n"; }

// The summary printed after the file closes; in the camera case a CameraMotion block leaves
// motions at 0, and in the lookup-budget case mesh blocks without a node still count towards
// meshObjects.
std::string tail(int rootChildren, int meshObjects, int motions) {
    return "closed file\nroot har " + std::to_string(rootChildren) + " barn\nmeshObjects: " +
           std::to_string(meshObjects) + "\nmotions: " + std::to_string(motions) + "\n";
}

// Every line inside a Motion or CameraMotion block is echoed as a key (its first word) and a value
// (the rest); the closing End is echoed too, with an empty value.
std::string motionLine(const char* kind, const std::string& key, const std::string& value) {
    return std::string(kind) + ", name = <" + key + ">\n" + kind + ", buf = <" + value + ">\n";
}

// Uses at(), so a missing child ends the check with an exception instead of reading past the list.
SceneNode* child(SceneNode* node, int i) { return node->getChildren().at(static_cast<std::size_t>(i)); }

struct SceneCase {
    const char* name;
    std::string text;
    // Compared whole with EXPECT_EQ, so one extra or missing line anywhere fails the case.
    std::string out;          // the whole trace
    // Each text is searched from where the previous one was found; other text on standard error is
    // allowed when this list is not empty.
    std::vector<const char*> errors;  // texts that standard error must hold, in this order
    // May be left empty; ReadsFixtures calls it only when set.
    std::function<void(Scene&)> check;
};

std::vector<SceneCase> cases() {
    return {
        {"a file of only bah", "bah\n", head() + tail(0, 0, 0), {}, [](Scene& s) {
             ASSERT_NE(s.root, nullptr);
             EXPECT_EQ(s.camera->getRoot(), s.root.get());
         }},
        {"skipped and unknown top-level lines; bah in any case ends the file",
         "# comment\n\nx\n \t \na  \t\nmaterial\nMATERIAL\nMaterial \nfoo bar\r\nbAh\nMaterial\nEnd\n",
         head() + top("material") + top("MATERIAL") + top("Material ") + top("foo bar") + tail(0, 0, 0), {},
         [](Scene& s) { EXPECT_TRUE(s.materials.empty()); }},
        {"the end of the file ends the reading and an open block", "Material\nname open",
         head() + top("Material") + "vi kommer hit iaf\n" + tail(0, 0, 0), {},
         [](Scene& s) {
             // The file ends inside the block with no End and no final newline, yet the block
             // still yields a material named "open".
             ASSERT_EQ(s.materials.size(), 1u);
             EXPECT_EQ(s.materials[0]->getName(), "open");
         }},
        {"material keys",
         "Material\nname m1\nambient 300 0 -1\ndiffuse 1 2 3 4\nspecular 9 8 7\nexponent 12.5\nlit\nsmooth\n"
         "# a key that matches nothing\nunknown 1\n\n   \nname\nambient 1 2\neNd\n",
         head() + top("Material") + "vi kommer hit iaf\n" + tail(0, 0, 0),
         {"line 13: \"name\" takes 1 argument, the line has 0; line ignored",
          "line 14: \"ambient\" takes 3 arguments, the line has 2; line ignored"},
         [](Scene& s) {
             ASSERT_EQ(s.materials.size(), 1u);
             const Material& m = *s.materials[0];
             EXPECT_EQ(m.getName(), "m1");
             // 300 wraps to 300 - 256 = 44 and -1 to 255, so colour parts are stored as bytes.
             EXPECT_EQ(m.ambient.r, 44);
             EXPECT_EQ(m.ambient.b, 255);
             EXPECT_EQ(m.diffuse.g, 2);
             EXPECT_EQ(m.specular.b, 7);
             EXPECT_FLOAT_EQ(m.exponent, 12.5f);
             // "lit" and "smooth" together give 6, while "transparent" alone gives 1 in the next
             // case.
             EXPECT_EQ(m.flags, 6);
             EXPECT_TRUE(m.layers.empty());
         }},
        {"texture layers in file order, blend words compared exactly",
         "Material\ntransparent\ntexture a.tga Additive environment\ntexture b.tga additive env\n"
         "texture c.tga replacing\nEnd\n",
         head() + top("Material") + "vi kommer hit iaf\n" + missingTexture("a.tga") + missingTexture("b.tga") +
             missingTexture("c.tga") + tail(0, 0, 0),
         {"line 5: \"texture\" without a mapping word"},
         [](Scene& s) {
             // Layers come in file order; "Additive" and "additive" give different blend values, 2
             // and 1, and "env" is not taken as "environment", so the second layer's environment
             // stays 0.
             const Material& m = *s.materials.at(0);
             EXPECT_EQ(m.flags, 1);
             ASSERT_EQ(m.layers.size(), 3u);
             EXPECT_EQ(m.layers[0]->blend, 2);
             EXPECT_EQ(m.layers[0]->environment, 1);
             EXPECT_EQ(m.layers[1]->blend, 1);
             EXPECT_EQ(m.layers[1]->environment, 0);
             EXPECT_EQ(m.layers[2]->blend, 0);
             EXPECT_EQ(s.textures.size(), 3u);
         }},
        {"motion lines: values keep their spaces, a key given twice keeps the last, END ends after",
         "Motion\nname two words\nposition.x 1\nposition.x 5 + 2*t\n  scaling.y  3\nnoise here\nEND\n"
         "CameraMotion\nname cam\nposition.z -40 + 5*sin(t)\n End\nbah\n",
         head() + top("Motion") + "parsar motion\n" + motionLine("motion", "name", "two words") +
             motionLine("motion", "position.x", "1") + motionLine("motion", "position.x", "5 + 2*t") +
             motionLine("motion", "scaling.y", " 3") + motionLine("motion", "noise", "here") +
             motionLine("motion", "END", "") + top("CameraMotion") + "parsar camera motion\n" +
             motionLine("camera motion", "name", "cam") +
             motionLine("camera motion", "position.z", "-40 + 5*sin(t)") + motionLine("camera motion", "End", "") +
             tail(0, 0, 1),
         {},
         [](Scene& s) {
             // The line indented by two spaces has its leading blanks dropped, but only one
             // separator space is eaten, so its value is " 3".
             ASSERT_EQ(s.motions.size(), 1u);
             const Motion& m = *s.motions[0];
             EXPECT_EQ(m.getName(), "two words");
             // The second position.x wins: 5 + 2 * 1.5 = 8.
             EXPECT_FLOAT_EQ(m.position(1.5f).x, 8.0f);
             EXPECT_FLOAT_EQ(m.scaling(0).y, 3.0f);
             // Channels not named in the block keep their defaults: scaling 1, camera up y 1,
             // camera target z 0.
             EXPECT_FLOAT_EQ(m.scaling(0).x, 1.0f);
             ASSERT_EQ(s.cameraMotions.size(), 1u);
             const CameraMotion& c = *s.cameraMotions[0];
             // At t = 0, -40 + 5 * sin(0) = -40; " End" with a leading space still closes the
             // block.
             EXPECT_FLOAT_EQ(c.position(0).z, -40.0f);
             EXPECT_FLOAT_EQ(c.up(0).y, 1.0f);
             EXPECT_FLOAT_EQ(c.target(0).z, 0.0f);
         }},
        {"a motion key without a value keeps its default", "Motion\nname m\nposition.z\norientation.x \nEnd\n",
         head() + top("Motion") + "parsar motion\n" + motionLine("motion", "name", "m") +
             motionLine("motion", "position.z", "") + motionLine("motion", "orientation.x", "") +
             motionLine("motion", "End", "") + tail(0, 0, 1),
         {"line 3: \"position.z\" without a value; the channel keeps \"0\"",
          "line 4: \"orientation.x\" without a value; the channel keeps \"0\""},
         [](Scene& s) {
             // A key without a value leaves the channel's text at "0", so the position stays 0 at
             // any time, here t = 3.
             EXPECT_EQ(s.motions.at(0)->getChannelText(2), "0");
             EXPECT_EQ(s.motions[0]->position(3).z, 0.0f);
         }},
        {"mesh objects: parents resolved after the file, a missing parent leaves the node out",
         "MeshObject\nname child\nparent ball\nmesh square.lwo\nEnd\n"
         "MeshObject\nname ball\nmesh square.lwo\nEnd\n"
         "MeshObject\nname lost\nmesh square.lwo\nparent nobody\nEnd\n",
         head() + top("MeshObject") + "parseMeshObject set name to child\nparseMeshObject, Loading square.lwo\n" +
             kSquareTrace + top("MeshObject") + "parseMeshObject set name to ball\n" +
             "parseMeshObject, Loading square.lwo\n" + kSquareTrace + top("MeshObject") +
             "parseMeshObject set name to lost\nparseMeshObject, Loading square.lwo\n" + kSquareTrace +
             tail(1, 3, 0),
         {"line 1: MeshObject \"child\" has no usable material; it is drawn with a plain one"},
         [](Scene& s) {
             // "child" names "ball" before ball's block exists, which works because parents are
             // resolved after the whole file is read.
             ASSERT_EQ(s.meshObjects.size(), 3u);
             SceneNode* ball = s.meshObjects[1].node.get();
             // Only ball hangs from the root; "lost", whose parent does not exist, is attached
             // nowhere, though it still counts as one of three mesh objects.
             ASSERT_EQ(s.root->getChildren().size(), 1u);
             EXPECT_EQ(child(s.root.get(), 0), ball);
             ASSERT_EQ(ball->getChildren().size(), 1u);
             EXPECT_EQ(child(ball, 0), s.meshObjects[0].node.get());
             EXPECT_EQ(s.meshObjects[0].parentName, "ball");
             EXPECT_TRUE(s.meshObjects[2].node->getChildren().empty());
             // A node without a material still gets a non-null one.
             EXPECT_NE(s.meshObjects[0].node->getMaterial(), nullptr);
         }},
        {"material and motion lookups trace each comparison and take the first match",
         "Material\nname a\nEnd\nMaterial\nname b\nEnd\nMaterial\nname b\nEnd\n"
         "Motion\nname spin\nEnd\n"
         "MeshObject\nmaterial b\nmaterial nothing\nmesh square.lwo\nmotion spin\nmotion nothing\nEnd\n",
         head() + top("Material") + "vi kommer hit iaf\n" + top("Material") + "vi kommer hit iaf\n" +
             top("Material") + "vi kommer hit iaf\n" + top("Motion") + "parsar motion\n" +
             motionLine("motion", "name", "spin") + motionLine("motion", "End", "") + top("MeshObject") +
             "comparing materials[i] = a to name = b\ncomparing materials[i] = b to name = b\n"
             "comparing materials[i] = a to name = nothing\ncomparing materials[i] = b to name = nothing\n"
             "comparing materials[i] = b to name = nothing\n"
             "bajs, trying to set nonexistant material. Idiotti!\n"
             "parseMeshObject, Loading square.lwo\n" + kSquareTrace +
             "comparing motions[i] = spin to name = spin\ncomparing motions[i] = spin to name = nothing\n"
             "bajs, trying to set nonexistant motion. Idiotti!\n" + tail(1, 1, 1),
         {},
         [](Scene& s) {
             // "material b" stops at the first b, index 1, after two comparisons; "material
             // nothing" compares all three and fails without clearing b, and both lookups come
             // before the mesh line yet still apply.
             MeshObject& node = *s.meshObjects.at(0).node;
             EXPECT_EQ(node.getMaterial(), s.materials[1].get());
             EXPECT_EQ(node.getMotionCount(), 1);
             EXPECT_EQ(node.getMotion(0), s.motions[0].get());
         }},
        {"a block without a node adds nothing; a motion before the node is ignored; blank lines pass",
         "Motion\nname spin\nEnd\nMeshObject\nname ghost\n\nmotion spin\nEnd\n"
         "MeshObject\nname broken\nmesh missing.lwo\nEnd\n",
         head() + top("Motion") + "parsar motion\n" + motionLine("motion", "name", "spin") +
             motionLine("motion", "End", "") + top("MeshObject") + "parseMeshObject set name to ghost\n" +
             top("MeshObject") + "parseMeshObject set name to broken\nparseMeshObject, Loading missing.lwo\n"
             "failed to load lwo file\n" + tail(0, 2, 1),
         {"line 7: \"motion spin\" before the block has a node",
          "line 4: MeshObject \"ghost\" has no node",
          "line 9: MeshObject \"broken\" has no node"},
         [](Scene& s) {
             ASSERT_EQ(s.meshObjects.size(), 2u);
             EXPECT_EQ(s.meshObjects[0].node, nullptr);
             EXPECT_EQ(s.meshObjects[1].node, nullptr);
         }},
        {"self and cyclic parents stay outside; their children follow them",
         "MeshObject\nname self\nmesh square.lwo\nparent self\nEnd\n"
         "MeshObject\nname a\nmesh square.lwo\nparent b\nEnd\n"
         "MeshObject\nname b\nmesh square.lwo\nparent a\nEnd\n"
         "MeshObject\nname c\nmesh square.lwo\nparent a\nEnd\n",
         head() + top("MeshObject") + "parseMeshObject set name to self\nparseMeshObject, Loading square.lwo\n" +
             kSquareTrace + top("MeshObject") + "parseMeshObject set name to a\n" +
             "parseMeshObject, Loading square.lwo\n" + kSquareTrace + top("MeshObject") +
             "parseMeshObject set name to b\nparseMeshObject, Loading square.lwo\n" + kSquareTrace +
             top("MeshObject") + "parseMeshObject set name to c\nparseMeshObject, Loading square.lwo\n" +
             kSquareTrace + tail(0, 4, 0),
         {"line 4: MeshObject \"self\" names itself as its parent; it stays outside the tree",
          "line 9: MeshObject \"a\" is in a cycle of parents",
          "line 14: MeshObject \"b\" is in a cycle of parents"},
         [](Scene& s) {
             // The cycle warnings name each block's parent line, 9 and 14; neither a nor b hangs
             // from the root (the tail says 0), yet c still becomes a's child.
             EXPECT_TRUE(s.meshObjects[0].node->getChildren().empty());
             EXPECT_TRUE(s.meshObjects[2].node->getChildren().empty());
             ASSERT_EQ(s.meshObjects[1].node->getChildren().size(), 1u);
             EXPECT_EQ(child(s.meshObjects[1].node.get(), 0), s.meshObjects[3].node.get());
         }},
        {"particles: one per point, the material reaches the cloud",
         "Material\nname glow\nEnd\nMeshObject\nparticles square.lwo 0.5\nmaterial glow\nEnd\n",
         head() + top("Material") + "vi kommer hit iaf\n" + top("MeshObject") +
             "parseMeshObject, particling square.lwo\n" + kSquareTrace +
             "comparing materials[i] = glow to name = glow\n" + tail(1, 1, 0),
         {},
         [](Scene& s) {
             // A "particles" line makes a ParticleMeshObject with one particle for each of the
             // file's four points; the number after the file name becomes the sprite size.
             auto* particles = dynamic_cast<ParticleMeshObject*>(s.meshObjects.at(0).node.get());
             ASSERT_NE(particles, nullptr);
             ParticleCloud& cloud = *particles->getCloud();
             ASSERT_EQ(cloud.getCount(), 4);
             EXPECT_EQ(cloud.getPositions()[1].x, 3.0f);
             EXPECT_EQ(cloud.getPositions()[1].y, 4.0f);
             EXPECT_FLOAT_EQ(cloud.getSize(), 0.5f);
             EXPECT_EQ(cloud.getMaterial(), s.materials[0].get());
         }},
        {"a texture on the mesh's own coordinates maps them from the (y, z) directions",
         "Material\nname flat\ntexture none.tga modulating mapped\nEnd\n"
         "MeshObject\nmesh square.lwo\nmaterial flat\nEnd\n",
         head() + top("Material") + "vi kommer hit iaf\n" + missingTexture("none.tga") + top("MeshObject") +
             "parseMeshObject, Loading square.lwo\n" + kSquareTrace +
             "comparing materials[i] = flat to name = flat\n" + tail(1, 1, 0),
         {},
         [](Scene& s) {
             // The checked values match each point's (y, z) scaled to unit length: (0, 3) gives
             // (0, 1), (4, 0) gives (1, 0) and (1, 0) gives u = 1.
             const Vec2* uv = s.meshObjects.at(0).node->getTextureCoordinates();
             // points (0, 0, 3), (3, 4, 0), (1, 1, 0), (0, 1, 0)
             EXPECT_FLOAT_EQ(uv[0].u, 0.0f);
             EXPECT_FLOAT_EQ(uv[0].v, 1.0f);
             EXPECT_FLOAT_EQ(uv[1].u, 1.0f);
             EXPECT_FLOAT_EQ(uv[1].v, 0.0f);
             EXPECT_FLOAT_EQ(uv[3].u, 1.0f);
         }},
        {"camera: clear colour and motions; later motions stay in the list",
         "CameraMotion\nname c1\nEnd\nCamera\nclearcolor 0 0 288\nmotion c1\nmotion c1\nmotion none\nEnd\n",
         head() + top("CameraMotion") + "parsar camera motion\n" + motionLine("camera motion", "name", "c1") +
             motionLine("camera motion", "End", "") + top("Camera") +
             "comparing camera motions[i] = c1 to name = c1\nNu finns 1 r\xF6relser\n"
             "comparing camera motions[i] = c1 to name = c1\nNu finns 2 r\xF6relser\n"
             "comparing camera motions[i] = c1 to name = none\n"
             "bajs, trying to set nonexistant camera motion. Idiotti!\n" + tail(0, 0, 0),
         {},
         [](Scene& s) {
             // 288 wraps to 288 - 256 = 32; the repeated "motion c1" adds a second entry instead
             // of replacing the first, and the failed "motion none" removes nothing.
             EXPECT_TRUE(s.camera->getClearFlag());
             EXPECT_EQ(s.camera->getClearColor().b, 32);
             EXPECT_EQ(s.camera->getMotionCount(), 2);
         }},
        {"lines past the format's limits are read whole",
         "Motion\nname " + std::string(300, 'm') + "\nEnd\n" + std::string(250, '#') + "\n" + std::string(220, 'z') +
             "\n",
         head() + top("Motion") + "parsar motion\n" + motionLine("motion", "name", std::string(300, 'm')) +
             motionLine("motion", "End", "") + top(std::string(220, 'z')) + tail(0, 0, 1),
         {"line 2: line longer than 254 characters; read whole", "line 5: line longer than 199 characters"},
         [](Scene& s) { EXPECT_EQ(s.motions.at(0)->getName().size(), 300u); }},
    };
}

// Every case rewrites the same "s.txt" and reads into a new Scene, so no state passes from one
// case to the next.
TEST_F(SceneScriptTest, ReadsFixtures) {
    for (const SceneCase& c : cases()) {
        SCOPED_TRACE(c.name);
        writeText("s.txt", c.text);
        Scene scene;
        // Created before the read so all output of the read lands in the capture.
        OutputCapture capture;
        SceneScript::read("s.txt", scene);
        EXPECT_EQ(capture.out(), c.out);
        std::size_t at = 0;
        for (const char* e : c.errors) {
            const std::size_t found = capture.err().find(e, at);
            EXPECT_NE(found, std::string::npos) << "missing: " << e << "\nin:\n" << capture.err();
            // The search restarts at the found position, keeping the listed texts in order.
            if (found != std::string::npos) at = found;
        }
        // With no errors listed, standard error must be empty.
        if (c.errors.empty()) {
            EXPECT_EQ(capture.err(), "");
        }
        // A camera and root exist after every read, so each check may use them without testing for
        // null.
        ASSERT_NE(scene.camera, nullptr);
        ASSERT_NE(scene.root, nullptr);
        if (c.check) c.check(scene);
    }
}

// A missing file, a directory and an empty path each give the same short trace, still with the
// closing summary of zeros.
TEST_F(SceneScriptTest, UnopenableFileGivesAnEmptyScene) {
    std::filesystem::create_directory("folder");
    for (const char* path : {"missing.txt", "folder", ""}) {
        SCOPED_TRACE(path);
        Scene scene;
        OutputCapture capture;
        SceneScript::read(path, scene);
        EXPECT_EQ(capture.out(), std::string("opening ") + path + "\ncouldn't open " + path + "\nclosed file\n" +
                                     "root har 0 barn\nmeshObjects: 0\nmotions: 0\n");
        // The camera is tied to the root even when nothing was read.
        EXPECT_EQ(scene.camera->getRoot(), scene.root.get());
    }
}

TEST_F(SceneScriptTest, ChainsDeeperThanTheLimitStayOutside) {
    // The chain n0, n1, ... has each node's parent set to the previous one, two levels more than
    // the limit allows.
    const int levels = static_cast<int>(SceneScript::kMaxTreeDepth) + 2;
    std::string text;
    for (int i = 0; i < levels; ++i) {
        text += "MeshObject\nname n" + std::to_string(i) + "\nmesh square.lwo\n";
        if (i > 0) text += "parent n" + std::to_string(i - 1) + "\n";
        text += "End\n";
    }
    writeText("deep.txt", text);
    Scene scene;
    OutputCapture capture;
    SceneScript::read("deep.txt", scene);
    // The first block too deep, n1000, opens on line 5000 (5 lines a block, 4 for the first).
    EXPECT_NE(capture.err().find("line 5000: 2 MeshObjects would hang more than 1000 levels deep"),
              std::string::npos)
        << capture.err().substr(capture.err().size() - 300);
    // Walking first children from the root, n0 is depth 1, so a depth equal to kMaxTreeDepth means
    // the last two nodes were left out.
    SceneNode* node = scene.root.get();
    int depth = 0;
    while (!node->getChildren().empty()) {
        node = node->getChildren()[0];
        ++depth;
    }
    EXPECT_EQ(depth, static_cast<int>(SceneScript::kMaxTreeDepth));
}

// Lookups are traced comparison by comparison until a million of them; then an index
// answers, untraced, so a file of many blocks and lookups cannot make the reading quadratic.
TEST_F(SceneScriptTest, ManyLookupsStopBeingTracedButStillFindTheFirstOfTheirName) {
    const int materials = 2000;
    // 500 lookups of 1999 comparisons fill the budget the message names, so adding 20 lookups
    // makes sure it is crossed.
    const int lookups = static_cast<int>(SceneScript::kTracedComparisons) / materials + 20;
    std::string text;
    // i % 1999 makes the last material a second "m0", so the untraced index must keep the first of
    // each name; "m1998" is unique at index 1998.
    for (int i = 0; i < materials; ++i) text += "Material\nname m" + std::to_string(i % (materials - 1)) + "\nEnd\n";
    text += "MeshObject\nmesh square.lwo\n";
    for (int i = 0; i < lookups; ++i) text += "material m" + std::to_string(materials - 2) + "\n";
    text += "material nothing\nEnd\n";
    writeText("many.txt", text);
    Scene scene;
    OutputCapture capture;
    SceneScript::read("many.txt", scene);
    const std::string& out = capture.out();
    std::size_t traced = 0;
    for (std::size_t at = out.find("comparing materials"); at != std::string::npos;
         at = out.find("comparing materials", at + 1))
        ++traced;
    // 500 * 1999 = 999,500; a 501st lookup would reach 1,001,499, so a lookup that would cross the
    // budget is not traced at all, never partly.
    EXPECT_EQ(traced, 500u * 1999u);  // 500 whole lookups fit the budget; the last of name m1998
    EXPECT_NE(capture.err().find("more than 1000000 name comparisons; further lookups are not traced"),
              std::string::npos);
    // After the budget the failure message for "nothing" is still printed, only the comparisons
    // are not.
    EXPECT_NE(out.find("bajs, trying to set nonexistant material. Idiotti!\n"), std::string::npos);
    // The untraced lookups still find index 1998, and "material nothing" leaves it set.
    EXPECT_EQ(scene.meshObjects.at(0).node->getMaterial(), scene.materials[materials - 2].get());
}

// A block with no lines gives an empty name, and the warning must start standard error with the
// file's name and the line.
TEST_F(SceneScriptTest, MessagesNameTheFile) {
    writeText("named.txt", "MeshObject\nEnd\n");
    Scene scene;
    OutputCapture capture;
    SceneScript::read("named.txt", scene);
    EXPECT_EQ(capture.err().rfind("scene file \"named.txt\" line 1: MeshObject \"\" has no node", 0), 0u) << capture.err();
}

}  // namespace
