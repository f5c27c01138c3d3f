// The pipeline hands frames to its writer on another thread: in order, each with its own
// music, and a writer's failure reaches the caller.

#include "app/FramePipeline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/FrameWriter.h"

namespace {

// Records the first byte of each frame and the first sample of each piece of music; fails
// from frame `failAt` on.
class RecordingWriter : public FrameWriter {
public:
    explicit RecordingWriter(int failAt = -1) : failAt_(failAt) {}
    bool open(int, int, int, std::string*) override { return true; }
    bool writeFrame(const std::uint8_t* rgba, std::string* error) override {
        if (static_cast<int>(frames.size()) == failAt_) {
            *error = "disk full";
            return false;
        }
        frames.push_back(rgba[0]);
        return true;
    }
    bool writeAudio(const float* samples, int count, std::string*) override {
        music.push_back(samples[0]);
        musicFrames += count;
        return true;
    }
    bool finish(std::string*) override { return true; }
    void discard() override {}
    bool wantsAudio() const override { return true; }

    std::vector<int> frames;
    std::vector<float> music;
    int musicFrames = 0;

private:
    int failAt_;
};

TEST(FramePipelineTest, WritesEveryFrameInOrderWithItsMusic) {
    RecordingWriter writer;
    {
        FramePipeline pipeline(writer, 16, 2);
        for (int k = 0; k < 50; ++k) {
            pipeline.pixels()[0] = static_cast<std::uint8_t>(k);
            const std::vector<float> samples(2 * 735, static_cast<float>(k));
            ASSERT_TRUE(pipeline.submit(samples.data(), 735));
        }
        // The last frame may carry more music than the others.
        pipeline.pixels()[0] = 50;
        const std::vector<float> longer(2 * 9000, 50.0f);
        ASSERT_TRUE(pipeline.submit(longer.data(), 9000));
        EXPECT_TRUE(pipeline.drain());
    }
    ASSERT_EQ(writer.frames.size(), 51u);
    for (int k = 0; k <= 50; ++k) {
        EXPECT_EQ(writer.frames[static_cast<std::size_t>(k)], k);
        EXPECT_EQ(writer.music[static_cast<std::size_t>(k)], static_cast<float>(k));
    }
    EXPECT_EQ(writer.musicFrames, 50 * 735 + 9000);
}

TEST(FramePipelineTest, AWritersFailureStopsTheFramesAndTellsWhy) {
    RecordingWriter writer(3);
    FramePipeline pipeline(writer, 16, 2);
    const float samples[2] = {0, 0};
    bool refused = false;
    for (int k = 0; k < 20 && !refused; ++k) {
        pipeline.pixels()[0] = static_cast<std::uint8_t>(k);
        refused = !pipeline.submit(samples, 1);
    }
    EXPECT_FALSE(pipeline.drain());
    EXPECT_EQ(pipeline.error(), "disk full");
    EXPECT_EQ(writer.frames, (std::vector<int>{0, 1, 2}));
}

}  // namespace
