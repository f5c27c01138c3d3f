#pragma once

#include <cstdint>
#include <string>

// Where a capture's frames (and, for a video, its music) go. Frames arrive as the GL
// framebuffer reads them: width * height RGBA bytes, the BOTTOM row first. A writer flips
// them to the top-down order of files.
//
// Life: open() once, then writeFrame() / writeAudio() any number of times, then either
// finish() (a complete file, or as much as was captured when a capture is stopped early) or
// discard() (nothing the writer made is left behind). The destructor discards what was
// neither finished nor discarded.
class FrameWriter {
public:
    virtual ~FrameWriter() = default;

    // Prepares the output for frames of width x height at fps frames per second. False with
    // a message in *error when it cannot be written; nothing is left behind then.
    virtual bool open(int width, int height, int fps, std::string* error) = 0;
    // One frame: width * height * 4 bytes, bottom row first.
    virtual bool writeFrame(const std::uint8_t* rgba, std::string* error) = 0;
    // Music for the frames written so far: frames of interleaved samples (-1..1) at the rate
    // and channel count given to the writer. Writers without sound ignore it.
    virtual bool writeAudio(const float* samples, int frames, std::string* error) { return true; }
    // Completes the output (flushes encoders, writes trailers). False with a message.
    virtual bool finish(std::string* error) = 0;
    // Removes everything this writer created.
    virtual void discard() = 0;
    // Whether writeAudio() is used.
    virtual bool wantsAudio() const { return false; }
};
