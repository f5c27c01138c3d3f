#pragma once

#include "app/FrameWriter.h"

#include <cstdint>
#include <string>
#include <vector>

// Numbered PNG files in a folder: frame_000000.png, frame_000001.png, ... (RGB, 8 bits per
// channel, top row first). The folder may exist (files of the same names are replaced) or
// is created, one level deep. discard() removes the frames written and a folder it created.
class PngFrameWriter : public FrameWriter {
public:
    explicit PngFrameWriter(std::string folder);
    ~PngFrameWriter() override;

    // The file name of frame `index` inside the folder.
    static std::string frameName(int index);

    bool open(int width, int height, int fps, std::string* error) override;
    bool writeFrame(const std::uint8_t* rgba, std::string* error) override;
    bool finish(std::string* error) override;
    void discard() override;

    // Writes one RGB or RGBA picture (channels 3 or 4; alpha is dropped) as an RGB PNG.
    // bottomUp: rows arrive bottom row first, as GL reads them. level: zlib's compression
    // level, 1 (fast, for frames) to 9 (small, for a picture that is kept). The file is
    // written under a temporary name and renamed when complete, so a failure leaves no
    // file behind.
    static constexpr int kFrameLevel = 3;
    static bool writeImage(const std::string& path, const std::uint8_t* pixels, int width,
                           int height, int channels, bool bottomUp, std::string* error,
                           int level = kFrameLevel);

private:
    std::string folder_;
    int width_ = 0;
    int height_ = 0;
    bool createdFolder_ = false;
    bool done_ = false;
    int written_ = 0;
};
