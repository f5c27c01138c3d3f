#pragma once

#include "app/FrameWriter.h"

#include <cstdint>
#include <string>

struct AVFormatContext;
struct AVCodecContext;
struct AVStream;
struct AVFrame;
struct AVPacket;
struct SwsContext;

// A video file through FFmpeg's libraries: H.264 (libx264) in yuv420p at a constant frame
// rate, tagged BT.709, and optionally the music as AAC. The container follows the file's
// extension (.mp4, with its index at the front so it plays while it downloads, or .mkv).
//
// The file is written under a temporary name (the path with ".part" added) and takes its
// own name when finish() completes it, so a failed capture leaves neither a broken file
// nor a missing one where an earlier video of that name stood.
//
// Frames are converted from the framebuffer's bottom-up RGBA into one picture allocated at
// open(); writeFrame() allocates nothing in the read and conversion step. Audio arrives in
// any amounts and is cut into the encoder's frames; the file's audio lasts exactly as many
// samples as were given.
class VideoWriter : public FrameWriter {
public:
    static constexpr int kDefaultCrf = 20;  // x264's constant quality: 0 lossless .. 51 worst

    // path: the file to write. audioRate / audioChannels: the music's format, 0 for a video
    // without sound. crf: the quality setting.
    VideoWriter(std::string path, int audioRate, int audioChannels, int crf = kDefaultCrf);
    ~VideoWriter() override;
    VideoWriter(const VideoWriter&) = delete;
    VideoWriter& operator=(const VideoWriter&) = delete;

    // True for the file names this writer makes (.mp4, .mkv; any case).
    static bool handlesPath(const std::string& path);

    bool open(int width, int height, int fps, std::string* error) override;
    bool writeFrame(const std::uint8_t* rgba, std::string* error) override;
    bool writeAudio(const float* samples, int frames, std::string* error) override;
    bool finish(std::string* error) override;
    void discard() override;
    bool wantsAudio() const override { return audioChannels_ > 0; }

    // The two halves of writeFrame(), apart for measuring: the colour conversion into the
    // encoder's picture, then the encoding of that picture.
    void convert(const std::uint8_t* rgba);
    bool encodeConverted(std::string* error);

private:
    bool openVideo(int fps, std::string* error);
    bool openAudio(std::string* error);
    // Sends frame (null: flush) to the encoder and writes every packet it gives back.
    bool encode(AVCodecContext* codec, AVStream* stream, AVFrame* frame, std::string* error);
    void close();

    std::string path_;
    std::string partPath_;  // where the file is written until finish()
    int audioRate_;
    int audioChannels_;
    int crf_;
    int width_ = 0;
    int height_ = 0;
    bool fileOpen_ = false;    // the file exists on disk (created by us)
    bool headerDone_ = false;
    bool finished_ = false;

    AVFormatContext* format_ = nullptr;
    AVCodecContext* video_ = nullptr;
    AVCodecContext* audio_ = nullptr;
    AVStream* videoStream_ = nullptr;
    AVStream* audioStream_ = nullptr;
    AVFrame* picture_ = nullptr;  // the converted picture, reused for every frame
    AVFrame* sound_ = nullptr;    // one encoder frame of planar samples being filled
    AVPacket* packet_ = nullptr;
    SwsContext* scaler_ = nullptr;
    std::int64_t nextPts_ = 0;       // frames written
    int soundFill_ = 0;              // samples in sound_ so far
    std::int64_t samplesIn_ = 0;     // samples given to writeAudio()
    std::int64_t samplesSent_ = 0;   // samples sent to the encoder (the pts of the next frame)
};
