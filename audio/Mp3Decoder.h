#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A whole track decoded to floats, as the audio layer and the spectrum read it.
struct DecodedAudio {
    int sampleRate = 0;          // Hz; 0 when empty
    int channels = 0;            // 1 or 2; 0 when empty
    std::vector<float> samples;  // interleaved frames, -1..1
    // Number of frames: samples.size() / channels (0 when channels == 0).
    std::int64_t frames() const;
};

// Decodes MPEG audio (layer I-III) with libmpg123 to interleaved 32-bit floats.
class Mp3Decoder {
public:
    // Decodes a whole MP3 file. False with a message in *error on failure (missing,
    // unreadable, corrupt or truncated file, no audio at all); `out` is then empty.
    static bool decodeFile(const std::string& path, DecodedAudio& out, std::string* error = nullptr);
    // The same for an MP3 file image held in memory (size bytes at data).
    static bool decodeMemory(const unsigned char* data, std::size_t size, DecodedAudio& out,
                             std::string* error = nullptr);
};
