// Scripts that use every synced-scene and particle type, with sound and with broken
// parameters (missing and empty files, zero and negative counts, unknown words, parameters
// left out): they load, and every frame draws without a crash or a hang.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/EffectPrototypes.h"
#include "framework/EffectInstance.h"
#include "framework/EffectRegistry.h"
#include "framework/Output.h"
#include "support/OutputCapture.h"
#include "support/HeadlessGL.h"
#include "support/SyncedSceneFixture.h"

namespace {

// Scripts are written into the fixture folder and loaded from there, so the relative names in them
// resolve against that folder.
class EffectScripts : public SyncedSceneGLTest {
protected:
    // Removes the script that run wrote before the base fixture tears down its folder.
    void TearDown() override {
        std::remove(path("script.txt").c_str());
        SyncedSceneGLTest::TearDown();
    }
    // Loads script (with every "F/" replaced by the fixture folder) and draws frames over
    // 0 to 12 s; returns what was written to standard error.
    std::string run(std::string script) {
        // Every "F/" is replaced with the folder and a slash, so F/dot.tga becomes that folder's
        // dot.tga.
        for (std::size_t at = script.find("F/"); at != std::string::npos; at = script.find("F/", at))
            script.replace(at, 2, folder_ + "/");
        // Binary mode writes the script bytes exactly as built.
        std::FILE* file = std::fopen(path("script.txt").c_str(), "wb");
        std::fwrite(script.data(), 1, script.size(), file);
        std::fclose(file);
        // The root instance is named after the file: "script", read from the folder.
        char cwd[4096];
        EXPECT_NE(getcwd(cwd, sizeof cwd), nullptr);
        // loadScript is given the bare name "script.txt", so the working directory must be the
        // folder while it loads.
        EXPECT_EQ(chdir(folder_.c_str()), 0);
        EffectRegistry registry;
        registerEffectPrototypes(registry);
        OutputCapture capture;
        EffectInstance* root = registry.loadScript("script.txt");
        // The old directory is restored before root is checked, so a failed load still leaves the
        // process where it was.
        EXPECT_EQ(chdir(cwd), 0);
        EXPECT_NE(root, nullptr);
        // With no root there is nothing to draw, so only the load's errors are returned.
        if (root == nullptr) return capture.err();
        // Steps of 0.37 give about 33 frames, from 0 up to roughly 11.84 s.
        for (float t = 0; t < 12; t += 0.37f) root->render(t);
        return capture.err();
    }
};

// Every type with one instance, all running at once.
std::string showOf(const std::string& definitions, const char* names[], int count) {
    // The group instance named "script" is the root, and each effect instance below is added to it
    // as a child.
    std::string s = definitions + "defineEffect group as Effect\nend\n"
                                  "createInstance of group as script at 0 100\n";
    for (int i = 0; i < count; ++i) {
        s += std::string("createInstance of ") + names[i] + " as i" + names[i] + " at 0 100\n";
        s += std::string("addChild i") + names[i] + " to script\n";
    }
    // The closing "bah" line is an unknown word; the well-formed test still expects nothing on
    // standard error, so the loader must pass over it silently.
    return s + "bah\n";
}

// Seven definition names, matching the count passed to showOf in both tests.
const char* kNames[] = {"grids", "boxes", "tunnel", "ball", "shells", "swarm", "cloud"};

TEST_F(EffectScripts, WellFormedScriptsOfEveryType) {
    // This parameter block is shared by the five synced scenes; the quoted empty strings leave the
    // second texture and mode blank.
    const std::string scene =
        "    object : F/sphere.lwo\n    textureFilename : F/dot.tga\n    mode : additive\n"
        "    particleFilename : F/dot.tga\n    numParticles : %50\n    particleSize : 1\n"
        "    pmode : additive\n    object2 : F/cube.lwo\n    textureFilename2 : \"\"\n"
        "    mode2 : \"\"\n";
    // Only the tunnel adds ring parameters, and the swarm and the cloud take their own smaller
    // sets.
    const std::string definitions =
        "defineEffect grids as FxKnarkPlatta\n" + scene + "end\n" +
        "defineEffect boxes as FxJumpingBoxes\n" + scene + "end\n" +
        "defineEffect tunnel as FxSyncedTunnel\n" + scene +
        "    depth : %8\n    length : 40\n    speed : 9\n    radius : 5\n    n : 8\n"
        "    pDepth : %5\n    pSpeed : 3\n    pRadius : 2\nend\n" +
        "defineEffect ball as FxBallFuck\n" + scene + "end\n" +
        "defineEffect shells as FxShellObjects\n" + scene + "end\n" +
        "defineEffect swarm as FxRenderParticleSwarm\n    image : F/dot.tga\n"
        "    particleSize : 2\n    textureFilename : F/dot.tga\nend\n"
        "defineEffect cloud as FxAsmParticles\n    numParticles : %100\n    calc : ShitCalc\n"
        "    textureFilename : F/dot.tga\nend\n";
    // An empty result means no warning or error from any of the seven effects, whether while
    // loading or over all the frames.
    EXPECT_EQ(run(showOf(definitions, kNames, 7)), "");
}

TEST_F(EffectScripts, BrokenParametersNeverCrashOrHang) {
    // Missing files, a wrongly capitalised mode, a mesh file given as the particle file, a
    // negative count and an unknown pmode.
    const std::string broken =
        "    object : F/missing.lwo\n    textureFilename : F/missing.tga\n    mode : Additive\n"
        "    particleFilename : F/empty.lwo\n    numParticles : %-7\n    pmode : x\n";
    // The tunnel gets extreme values (depth 100000, speed 1e30, a tiny n, pDepth 0), and the cloud
    // gets an oversized count and a lower-case calc name.
    const std::string definitions =
        "defineEffect grids as FxKnarkPlatta\n" + broken + "end\n" +
        "defineEffect boxes as FxJumpingBoxes\n    object : F/empty.lwo\nend\n" +
        "defineEffect tunnel as FxSyncedTunnel\n    object : F/cube.lwo\n    numParticles : %9\n"
        "    depth : %100000\n    length : 2\n    speed : 1e30\n    n : 0.0000001\n"
        "    pDepth : %0\nend\n" +
        "defineEffect ball as FxBallFuck\n    object : F/empty.lwo\nend\n" +
        "defineEffect shells as FxShellObjects\n" + broken + "    object2 : F/nothing.lwo\nend\n" +
        "defineEffect swarm as FxRenderParticleSwarm\n    image : F/cube.lwo\n"
        "    textureFilename : nowhere\nend\n"
        "defineEffect cloud as FxAsmParticles\n    numParticles : %2000000000\n    calc : shitcalc\nend\n";
    const std::string err = run(showOf(definitions, kNames, 7));
    EXPECT_EQ(err.find("WARNING"), std::string::npos) << "empty meshes are not drawn";
    // Matching is by fragment, so each message only has to contain its phrase somewhere in the
    // captured error text.
    for (const char* said : {"object \"", "has no triangles", "numParticles -7 is negative",
                             "could not be loaded",
                             "\"pDepth\" must be at least 1", "calc \"shitcalc\" is none of",
                             "numParticles 2000000000 is more than", "could not be read"}) {
        EXPECT_NE(err.find(said), std::string::npos) << said << " in:\n" << err;
    }
}

}  // namespace
