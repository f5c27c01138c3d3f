#pragma once

#include "audio/Mpg123Handle.h"
#include "audio/TrackBuffer.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// Decodes one MP3 file into a TrackBuffer on a thread of its own, in the output format the
// player asks for (16-bit, `rate` Hz, `channels` channels; other formats are converted as
// they decode). The caller waits only for the start of the track; the rest follows in the
// background while the show runs (the decoder is hundreds of times faster than playback).
//
// Before decoding, a parse of every frame header (no decoding) gives the exact track length,
// so the length the player announces is known at once, and shows whether the file was cut
// short: then the track is what decodes, and the start says so.
class TrackDecoder {
public:
    // What is known once the start of the track is decoded.
    struct Start {
        bool ok = false;
        std::string error;                   // why the file cannot be played, when !ok
        std::shared_ptr<TrackBuffer> track;  // filling in the background
        std::int64_t fileFrames = 0;         // track length in the file's own frames
        int fileRate = 0;                    // the file's rate (Hz) and channels
        int fileChannels = 0;
        bool endedEarly = false;             // the file is cut short; the track is what decodes
        // The track as 16-bit PCM in the file's own format: frames * channels * 2.
        std::int64_t fileBytes() const { return fileFrames * fileChannels * 2; }
        double seconds() const { return fileRate > 0 ? static_cast<double>(fileFrames) / fileRate : 0.0; }
    };

    static constexpr double kStartSeconds = 0.5;    // decoded before waitForStart() returns
    static constexpr std::int64_t kMaxFileBytes = Mpg123Handle::kMaxFileBytes;  // larger files are refused

    // Starts decoding path at once.
    TrackDecoder(std::string path, int rate, int channels);
    ~TrackDecoder();  // stops the decoding thread and waits for it (within one chunk)
    TrackDecoder(const TrackDecoder&) = delete;
    TrackDecoder& operator=(const TrackDecoder&) = delete;

    const std::string& path() const { return path_; }
    // Blocks until the first kStartSeconds are decoded, the whole (shorter) track is, or
    // the file turns out unplayable.
    const Start& waitForStart();
    // Blocks until the decoding thread has ended.
    void waitUntilFinished();

private:
    void run();
    void publishStart();

    const std::string path_;
    const int rate_;
    const int channels_;
    Start start_;

    std::mutex mutex_;
    std::condition_variable changed_;
    bool startReady_ = false;
    bool finished_ = false;
    std::atomic<bool> cancel_{false};
    std::thread thread_;
};
