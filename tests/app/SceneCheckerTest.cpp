// The scene file pass of `vantar check`: each broken scene file gives exactly its
// diagnostic lines; a sound one gives none.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SceneChecker.h"

namespace {

const std::string kMaterial =
    "Material\nname chrome\ndiffuse 200 200 200\nlit\ntexture data/chrome.tga modulating "
    "environment\nEnd\n";
const std::string kMotion =
    "Motion\nname spin\norientation.y t*90\nEnd\nCameraMotion\nname cam\n"
    "position.z -40 + 5*sin(t)\nEnd\n";
const std::string kBall =
    "MeshObject\nname ball\nmesh data/ball.lwo\nmaterial chrome\nmotion spin\nEnd\n";

// Checks the text as a file named s.scene and returns each collected diagnostic formatted, in the
// order sorted() gives them, so a case compares against an exact list.
std::vector<std::string> check(const std::string& text) {
    Diagnostics diagnostics;
    SceneChecker checker(diagnostics);
    checker.check(text, "s.scene");
    std::vector<std::string> lines;
    for (const auto& entry : diagnostics.sorted()) lines.push_back(Diagnostics::format(entry));
    return lines;
}

// One scene text and the exact diagnostic lines it must give; an empty list means the text is
// sound.
struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> expected;
};

class SceneCheckerCases : public ::testing::TestWithParam<Case> {};

// The case name is printed on a failure as well as used as the test name.
TEST_P(SceneCheckerCases, ReportsExactlyItsProblems) {
    const Case& c = GetParam();
    EXPECT_EQ(check(c.text), c.expected) << c.name;
}

const Case kCases[] = {
    {"sound",
     kMaterial + kMotion + kBall + "Camera\nclearcolor 0 0 32\nmotion cam\nEnd\nbah\n",
     {}},
    {"keywordWrongCase",
     "material\nname chrome\nEnd\n" + kBall.substr(0, 0) + kMotion +
         "MeshObject\nname ball\nmesh data/ball.lwo\nmaterial chrome\nEnd\n",
     {"s.scene:1:1: error: 'material' is not the block keyword 'Material' (keywords are "
      "case-sensitive): the reader ignores it and the lines of its block"}},
    {"keywordTrailingSpace",
     "Material \nname chrome\nEnd\n" + kMotion + kBall,
     {"s.scene:1:9: error: 'Material ' is not the block keyword 'Material' (blanks around it): the "
      "reader ignores it and the lines of its block"}},
    {"endWithBlanks",
     kMaterial + kMotion + "MeshObject\nname ball\nmesh data/ball.lwo\nmaterial chrome\nEnd \n",
     {"s.scene:19:4: error: 'End' with blanks around it does not close the block: the lines after "
      "it are read as lines of this block"}},
    {"missingEnd",
     "Material\nname chrome\n" + kMotion + kBall,
     {"s.scene:3:1: error: missing 'End' before 'Motion': the block of line 1 reads it as one of "
      "its lines"}},
    {"unknownMaterial",
     kMaterial + kMotion + "MeshObject\nname ball\nmesh data/ball.lwo\nmaterial chrom\nEnd\n",
     {"s.scene:18:10: error: no material 'chrom' (did you mean 'chrome'?)"}},
    {"materialDefinedLater",
     kMotion + kBall + kMaterial,
     {"s.scene:12:10: error: no material 'chrome' yet: it is defined only at line 16, after this "
      "block"}},
    {"unknownMotion",
     kMaterial + kMotion +
         "MeshObject\nname ball\nmesh data/ball.lwo\nmaterial chrome\nmotion spun\nEnd\n",
     {"s.scene:19:8: error: no motion 'spun' (did you mean 'spin'?)"}},
    {"unknownCameraMotion",
     kMaterial + kMotion + kBall + "Camera\nmotion cma\nEnd\n",
     {"s.scene:22:8: error: no camera motion 'cma' (did you mean 'cam'?)"}},
    {"motionBeforeNode",
     kMaterial + kMotion +
         "MeshObject\nname ball\nmotion spin\nmesh data/ball.lwo\nmaterial chrome\nEnd\n",
     {"s.scene:17:1: error: 'motion' before 'mesh' or 'particles': there is no node yet to move"}},
    {"blockWithoutNode",
     kMaterial + "MeshObject\nname ball\nmaterial chrome\nEnd\n",
     {"s.scene:7:1: error: MeshObject block without 'mesh' or 'particles': it has no node to "
      "draw"}},
    {"blockWithoutMaterial",
     "MeshObject\nname ball\nmesh data/ball.lwo\nEnd\n",
     {"s.scene:1:1: error: MeshObject block without 'material': its node has nothing to be drawn "
      "with"}},
    {"selfParent",
     kMaterial + "MeshObject\nname ball\nmesh data/ball.lwo\nmaterial chrome\nparent ball\nEnd\n",
     {"s.scene:11:8: error: 'ball' names itself as its parent: it is never drawn"}},
    {"parentCycle",
     kMaterial + "MeshObject\nname a\nmesh data/ball.lwo\nmaterial chrome\nparent b\nEnd\n"
                 "MeshObject\nname b\nmesh data/ball.lwo\nmaterial chrome\nparent a\nEnd\n",
     {"s.scene:11:8: error: parent cycle: 'a' -> 'b' -> 'a'; none of them is drawn",
      "s.scene:17:8: error: parent cycle: 'b' -> 'a' -> 'b'; none of them is drawn"}},
    {"unknownParent",
     kMaterial + "MeshObject\nname a\nmesh data/ball.lwo\nmaterial chrome\nparent bal\nEnd\n",
     {"s.scene:11:8: error: no mesh object 'bal' to be the parent: this node is never drawn"}},
    {"keyWithoutValue",
     "Motion\nname spin\nposition.x\nEnd\n",
     {"s.scene:3:11: error: 'position.x' without a value"}},
    {"expressionDoesNotCompile",
     "CameraMotion\nname cam\nposition.z -40 + 5*sin(t\nEnd\n",
     {"s.scene:3:25: error: expression for 'position.z' does not compile: Missing ')'"}},
    {"unknownKey",
     "Motion\nname spin\nrotation.y t\nEnd\n"
     "Material\nname m\ndifuse 1 2 3\nEnd\n",
     {"s.scene:3:1: warning: a Motion block has no key 'rotation.y' (did you mean 'position.y'?); "
      "the line is ignored",
      "s.scene:7:1: warning: a Material block has no key 'difuse' (did you mean 'diffuse'?); the "
      "line is ignored"}},
    {"notANumber",
     "Material\nname m\nambient 300 0 x\nexponent 2.5\nEnd\n",
     {"s.scene:3:15: error: 'x' is not an integer"}},
    {"missingArguments",
     "Material\nname m\ndiffuse 1 2\nEnd\n",
     {"s.scene:3:12: error: 'diffuse' needs 3 values"}},
    {"unknownBlendWord",
     "Material\nname m\ntexture data/a.tga Additive\nEnd\n",
     {"s.scene:3:20: warning: unknown blend word 'Additive' (did you mean 'additive'?): the layer "
      "modulates"}},
    {"unknownTopLevelLine",
     "Materials\n",
     {"s.scene:1:1: error: unknown line 'Materials' (did you mean 'Material'?): expected a block "
      "keyword (Material, Motion, MeshObject, Camera, CameraMotion), a comment or bah"}},
    {"tabInBlock",
     kMaterial + "MeshObject\nname ball\n\tmesh data/ball.lwo\nmaterial chrome\nEnd\n",
     {"s.scene:9:1: error: tab character: only spaces separate words and indent lines in a scene "
      "file"}},
    {"endCaseDoesNotMatter", "Material\nname m\nEND\nbAh\nnothing here is read\n", {}},
    {"linesTooLong",
     "# " + std::string(200, 'x') + "\nMotion\nname spin\norientation.y t*90" +
         std::string(240, ' ') + "\nEnd\n",
     {"s.scene:1:200: warning: line is 202 characters long, over the scene format's limit of "
      "199 at top level",
      "s.scene:4:255: warning: line is 258 characters long, over the scene format's limit of "
      "254 in a block"}},
};

// Each instance is named after its case, so the names must be valid test names and unique.
INSTANTIATE_TEST_SUITE_P(SceneFiles, SceneCheckerCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SceneChecker, CollectsTheFilesItNamesWithTheirPlaces) {
    Diagnostics diagnostics;
    SceneChecker checker(diagnostics);
    checker.check(kMaterial + kMotion + kBall +
                      "MeshObject\nname dust\nparticles data/dust.lwo 0.5\nmaterial chrome\nEnd\n",
                  "s.scene");
    ASSERT_EQ(checker.files().size(), 3u);
    EXPECT_EQ(checker.files()[0].name, "data/chrome.tga");
    // ParamContent tells which kind of file a name must be: the texture is an image file, the mesh
    // an object file.
    EXPECT_EQ(checker.files()[0].content, ParamContent::ImageFile);
    EXPECT_EQ(checker.files()[0].line, 5);
    EXPECT_EQ(checker.files()[0].column, 9);
    EXPECT_EQ(checker.files()[1].name, "data/ball.lwo");
    EXPECT_EQ(checker.files()[1].content, ParamContent::ObjectFile);
    EXPECT_EQ(checker.files()[1].line, 17);
    EXPECT_EQ(checker.files()[2].name, "data/dust.lwo");
    EXPECT_EQ(checker.files()[2].line, 23);
    EXPECT_EQ(checker.files()[2].column, 11);
}

}  // namespace
