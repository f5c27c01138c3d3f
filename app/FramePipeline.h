#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class FrameWriter;

// Hands frames to a FrameWriter on a thread of its own, so that the next frame is drawn
// while the last one is converted and encoded. Two slots, each holding one frame's pixels
// and its music, are filled by the caller and written in the order they were submitted;
// their buffers are made once, so a frame costs no allocation here. The writer is used only
// by the pipeline's thread while the pipeline lives.
class FramePipeline {
public:
    // frameBytes: one frame's RGBA bytes; audioChannels: samples per music frame.
    FramePipeline(FrameWriter& writer, std::size_t frameBytes, int audioChannels);
    ~FramePipeline();  // waits for the frames submitted, then ends the thread
    FramePipeline(const FramePipeline&) = delete;
    FramePipeline& operator=(const FramePipeline&) = delete;

    // The buffer to read the next frame into (frameBytes); waits while both slots are being
    // written.
    std::uint8_t* pixels();
    // Queues the frame in pixels() with its music (frames of interleaved samples; none for
    // a writer without sound). False once the writer has failed; error() says why.
    bool submit(const float* samples, int frames);
    // Waits until every submitted frame is written. False when the writer failed.
    bool drain();
    const std::string& error() const { return error_; }

private:
    struct Slot {
        std::vector<std::uint8_t> pixels;
        std::vector<float> samples;
        int frames = 0;
        bool full = false;  // submitted, not yet written
    };

    void run();

    FrameWriter& writer_;
    int channels_;
    Slot slots_[2];
    int fillNext_ = 0;   // the slot the caller fills next
    int writeNext_ = 0;  // the slot the thread writes next
    bool stop_ = false;
    bool failed_ = false;
    std::string error_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread thread_;
};
