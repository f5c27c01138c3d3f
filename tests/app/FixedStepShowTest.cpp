// The whole show driven frame by frame by the fixed-step clock, as capture drives it: the
// spectrum the bars draw at frame k is the spectrum of the track at k / fps seconds.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/Demo.h"
#include "app/FixedStepClock.h"
#include "audio/AudioOutput.h"
#include "audio/MusicPlayer.h"
#include "audio/Spectrum.h"
#include "effects/FxDrawSpectrum.h"
#include "framework/EffectInstance.h"
#include "support/OutputCapture.h"
#include "support/RecordingDevice.h"

namespace {

int g_exitStatus = -1;
void recordExit(int status) { g_exitStatus = status; }

// A show folder under /tmp: a script whose root holds one bars instance for the whole show,
// and data/ pointing at the bundled music.
class ShowFolder {
public:
    ShowFolder() {
        char folder[] = "/tmp/vantarshowXXXXXX";
        if (mkdtemp(folder) == nullptr) return;
        folder_ = folder;
        if (symlink(VANTAR_SOURCE_DIR "/demo/data", (folder_ + "/data").c_str()) != 0) return;
        std::FILE* f = std::fopen((folder_ + "/iDemo.txt").c_str(), "w");
        if (f == nullptr) return;
        std::fputs("defineEffect group as Effect\nend\n\n"
                   "defineEffect bars as FxDrawSpectrum\nend\n\n"
                   "createInstance of group as iDemo at 0 200\n"
                   "createInstance of bars as showBars at 0 200\n"
                   "addChild showBars to iDemo\n",
                   f);
        std::fclose(f);
        ok_ = true;
    }
    ~ShowFolder() {
        if (folder_.empty()) return;
        std::remove((folder_ + "/iDemo.txt").c_str());
        std::remove((folder_ + "/data").c_str());
        rmdir(folder_.c_str());
    }
    bool ok() const { return ok_; }
    const std::string& path() const { return folder_; }

private:
    std::string folder_;
    bool ok_ = false;
};

// The vertex lines the bars draw for a spectrum: bar i spans x = i .. i + 0.8 and
// y = -h .. h with h = (i + 2) * s[i].
std::vector<std::string> barVertices(const float* spectrum) {
    std::vector<std::string> lines;
    char line[64];
    for (int i = 0; i < FxDrawSpectrum::kBars; ++i) {
        const float x = static_cast<float>(i);
        const float h = static_cast<float>(i + 2) * spectrum[i];
        for (const auto& [vx, vy] : {std::pair{x, h}, {x + 0.8f, h}, {x + 0.8f, -h}, {x, -h}}) {
            std::snprintf(line, sizeof line, "vertex2f(%g,%g)", vx, vy);
            lines.emplace_back(line);
        }
    }
    return lines;
}

std::vector<std::string> linesStartingWith(const std::vector<std::string>& calls, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : calls)
        if (line.compare(0, prefix.size(), prefix) == 0) found.push_back(line);
    return found;
}

TEST(FixedStepShowTest, TheBarsAtFrameKShowTheSpectrumAtKOverFps) {
    ShowFolder show;
    ASSERT_TRUE(show.ok());
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(show.path().c_str()), 0);

    RecordingDevice device;
    setCurrentDevice(&device);
    FixedStepClock clock(30);
    setCurrentClock(&clock);
    Demo demo;
    demo.setExit(&recordExit);
    {
        OutputCapture quiet;
        demo.init();
    }
    ASSERT_EQ(chdir(cwd), 0);
    ASSERT_NE(demo.root, nullptr);
    MusicPlayer& player = MusicPlayer::instance();
    ASSERT_TRUE(player.hasStream());
    player.waitUntilDecoded();
    const DecodedAudio track = player.audioOutput().streamAudio();
    const std::int64_t length = track.frames();
    ASSERT_GT(length, Spectrum::kWindow);

    Spectrum spectrum;
    float want[Spectrum::kBins];
    std::vector<std::vector<std::string>> drawn;
    // Time 0, inside the first minute, in the fade, and the last frame before the end.
    for (std::int64_t k : {0, 45, 1234, 4900, 5100}) {
        SCOPED_TRACE(::testing::Message() << "frame " << k);
        clock.setFrame(k);
        const float t = static_cast<float>(clock.now());
        device.calls.clear();
        device.logDirectCalls = true;
        ASSERT_TRUE(demo.applyFadeAndEnd(t));
        demo.drawFrame(t);
        const std::int64_t end = AudioOutput::framePosition(clock.now(), MusicPlayer::kFrequency) % length;
        spectrum.compute(track, end, want);
        const std::vector<std::string> vertices = linesStartingWith(device.calls, "vertex2f(");
        EXPECT_EQ(vertices, barVertices(want));
        drawn.push_back(vertices);
    }
    EXPECT_NE(drawn[1], drawn[2]) << "two instants of the music drew the same bars";

    clock.setFrame(5101);  // 170.03 s: the show is over and nothing is drawn
    device.calls.clear();
    EXPECT_FALSE(demo.applyFadeAndEnd(static_cast<float>(clock.now())));
    EXPECT_EQ(g_exitStatus, 1);
    EXPECT_TRUE(device.calls.empty());

    demo.root = nullptr;
    setCurrentClock(nullptr);
    setCurrentDevice(nullptr);
}

}  // namespace
