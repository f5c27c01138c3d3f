// The bundled show in demo/: its script must load without a single fault (every file found,
// every expression valid, every name known) and draw a picture all through the show.
//
// Set VANTAR_SHOW_FRAMES to a folder to also get the frames as PPM files for a look; the
// bars then show the spectrum of demo/data/mean.mp3 (or of the MP3 named by VANTAR_SHOW_TRACK)
// at each frame's time.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "app/Demo.h"
#include "app/EffectPrototypes.h"
#include "audio/Mp3Decoder.h"
#include "audio/Spectrum.h"
#include "effects/FxDrawSpectrum.h"
#include "framework/EffectInstance.h"
#include "framework/EffectRegistry.h"
#include "framework/Output.h"
#include "render/GLRenderDevice.h"
#include "support/DemoFolderTest.h"
#include "support/OutputCapture.h"

namespace {

// The bars of the show, fed from a decoded track at a time the test sets, instead of from
// the player, whose spectrum follows the wall clock.
class TrackBars : public FxDrawSpectrum {
public:
    static const DecodedAudio* track;  // null: no music, all bars collapse
    static float showTime;             // seconds of the show

    std::unique_ptr<Effect> clone() const override { return std::make_unique<TrackBars>(); }

protected:
    void readSpectrum(float* values) override {
        static Spectrum spectrum;
        if (track == nullptr) {
            FxDrawSpectrum::readSpectrum(values);
            return;
        }
        spectrum.compute(*track, static_cast<std::int64_t>(showTime * track->sampleRate), values);
    }
};
const DecodedAudio* TrackBars::track = nullptr;
float TrackBars::showTime = 0;

class BundledShowTest : public DemoFolderTest {
protected:
    // One frame as the show draws it.
    void frame(EffectInstance* root, float t) {
        Demo demo;
        demo.root = root;
        demo.renderFrame(t);
    }
};

// Lines of text that begin with prefix, the prefix cut off.
std::vector<std::string> linesAfter(const std::string& text, const std::string& prefix) {
    std::vector<std::string> found;
    for (std::size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
        const std::size_t end = text.find('\n', at);
        found.push_back(text.substr(at + prefix.size(), end - at - prefix.size()));
    }
    return found;
}

TEST_F(BundledShowTest, ScriptLoadsCleanlyAndEveryFrameShowsAPicture) {
    DecodedAudio music;
    const bool framesWanted = std::getenv("VANTAR_SHOW_FRAMES") != nullptr;
    const char* trackPath = std::getenv("VANTAR_SHOW_TRACK");  // another track to listen to
    if (framesWanted && Mp3Decoder::decodeFile(trackPath ? trackPath : "data/mean.mp3", music)) {
        TrackBars::track = &music;
    }

    EffectRegistry registry;
    registry.registerPrototype(std::make_unique<TrackBars>());  // found before the real one
    registerEffectPrototypes(registry);
    OutputCapture capture;
    EffectInstance* root = registry.loadScript("iDemo.txt");
    const std::string out = capture.out();
    const std::string err = capture.err();
    ASSERT_NE(root, nullptr) << err;
    EXPECT_EQ(root->name, "iDemo");

    // Faults of the script or of its files.
    for (const char* fault : {"expression error", "invalid", "could not be created", "Error loading",
                              "loading failed", "parameter type error", "couldn't open"}) {
        EXPECT_EQ(err.find(fault), std::string::npos) << fault << " in:\n" << err;
        EXPECT_EQ(out.find(fault), std::string::npos) << fault << " in:\n" << out;
    }
    // The only names looked up in vain are the layer settings the script leaves at their
    // defaults; a misspelt instance or definition name would show up here.
    const std::set<std::string> optional = {"alphaFilename", "uscroll", "vscroll", "motionx",
                                            "motiony",       "sizex",   "sizey",   "angle"};
    for (const std::string& name : linesAfter(err, "Could not find value for parameter ")) {
        EXPECT_EQ(optional.count(name), 1u) << "missing: " << name;
    }

    const char* framesDir = std::getenv("VANTAR_SHOW_FRAMES");
    const float times[] = {1, 6, 10, 14, 20, 27, 29.5f, 30.2f, 40, 55, 68, 80, 88, 95, 99,
                           105, 118, 128, 135, 146, 152, 158, 163, 167.5f};
    for (float t : times) {
        SCOPED_TRACE(::testing::Message() << "t = " << t);
        capture.clear();
        TrackBars::showTime = t;
        frame(root, t);
        const std::vector<std::uint8_t> pixels = gl().readPixels();
        double sum = 0;
        for (std::size_t i = 0; i < pixels.size(); i += 4) sum += pixels[i] + pixels[i + 1] + pixels[i + 2];
        const double mean = sum / (pixels.size() / 4 * 3);
        EXPECT_GT(mean, 8.0);
        EXPECT_EQ(capture.err(), "");
        if (framesDir != nullptr) {
            char name[64];
            std::snprintf(name, sizeof name, "/frame_%06.2f.ppm", t);
            writePpm(std::string(framesDir) + name, gl().width(), gl().height(), pixels);
        }
    }
    TrackBars::track = nullptr;
}

}  // namespace
