// Arbitrary bytes through the MP3 decoder.
#include <cstddef>
#include <cstdint>
#include <string>

#include "audio/Mp3Decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DecodedAudio audio;
    std::string error;
    Mp3Decoder::decodeMemory(data, size, audio, &error);
    return 0;
}
