// Arbitrary bytes through the MP3 decoders: Mp3Decoder on the image in memory, and the
// player's TrackDecoder (frame-header parse, cut detection, 16-bit decode on its own thread,
// conversion to the output format) on the same bytes as a file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "audio/Mp3Decoder.h"
#include "audio/TrackDecoder.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DecodedAudio audio;
    std::string error;
    Mp3Decoder::decodeMemory(data, size, audio, &error);

    fuzz::InWorkFolder here;
    fuzz::writeFile("input.mp3", data, size);
    TrackDecoder decoder("input.mp3", 44100, 2);
    const TrackDecoder::Start& start = decoder.waitForStart();
    decoder.waitUntilFinished();
    if (start.ok) {
        // A playable start has a track that ends within its block and announces a length.
        if (!start.track || start.track->decodedFrames() <= 0 ||
            start.track->decodedFrames() > start.track->capacityFrames() || start.fileFrames <= 0)
            std::abort();
    }
    return 0;
}
