// The scene files of the bundled show, each played alone on a black screen: they read
// without a single fault and put their objects on screen all through their time.
//
// Set VANTAR_SHOW_FRAMES to a folder to also get the frames as PPM files for a look.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/Output.h"
#include "tests/support/OutputCapture.h"
#include "scene/FxScriptedScene.h"
#include "support/DemoFolderTest.h"

namespace {

class BundledScenesTest : public DemoFolderTest {};

TEST_F(BundledScenesTest, EveryScenePutsItsObjectsOnScreen) {
    const char* framesDir = std::getenv("VANTAR_SHOW_FRAMES");
    for (const char* name : {"chrome", "planet", "glow"}) {
        SCOPED_TRACE(name);
        FxScriptedScene effect;
        OutputCapture capture;
        const std::string file = std::string("data/") + name + ".scene.txt";  // the effect keeps the pointer
        effect.setTextParam("scriptFileName", file.c_str());
        effect.init();
        for (const char* fault : {"couldn't open", "Error loading", "loading failed", "bajs"}) {
            EXPECT_EQ(capture.out().find(fault), std::string::npos) << fault << " in:\n" << capture.out();
        }
        EXPECT_EQ(capture.err(), "");
        ASSERT_GT(effect.scene().root->getChildren().size(), 0u);
        for (float t : {0.0f, 3.0f, 7.0f, 14.0f}) {
            SCOPED_TRACE(t);
            device_->setClearColor(0);
            device_->clearColorBuffer();
            effect.localTime = t;
            effect.render();
            const std::vector<std::uint8_t> pixels = gl().readPixels();
            int lit = 0;
            for (std::size_t i = 0; i < pixels.size(); i += 4) lit += pixels[i] + pixels[i + 1] + pixels[i + 2] > 30;
            const double share = double(lit) / double(pixels.size() / 4);
            EXPECT_GT(share, 0.03);
            EXPECT_EQ(capture.err(), "");
            if (framesDir != nullptr) {
                char file[128];
                std::snprintf(file, sizeof file, "/scene_%s_%05.2f.ppm", name, t);
                writePpm(std::string(framesDir) + file, gl().width(), gl().height(), pixels);
            }
        }
    }
}

}  // namespace
