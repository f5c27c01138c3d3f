/*
 * Drives one looping stream through the audio layer: prefetch() starts a TrackDecoder, load()
 * waits for its first part and creates the stream, and play, pause, seek and volume forward to
 * AudioOutput on that stream handle. A file-scope pointer publishes the player once load()
 * succeeds, and the destructor withdraws it before freeing the output.
 */
#include "audio/MusicPlayer.h"

#include "framework/Output.h"
#include "framework/ShowClock.h"

#include <cinttypes>
#include <cstring>

namespace {
MusicPlayer* g_currentPlayer = nullptr;
}

static_assert(MusicPlayer::kSpectrumSize == Spectrum::kBins, "the spectrum is one FFT's bins");

MusicPlayer* currentPlayer() { return g_currentPlayer; }

MusicPlayer& MusicPlayer::instance() {
    static MusicPlayer player;
    return player;
}

MusicPlayer::MusicPlayer(std::uint32_t audioVersion) : output_(audioVersion) {}

MusicPlayer::~MusicPlayer() {
    // The pointer is cleared only when it still names this player, so destroying a test player
    // leaves another published player in place.
    if (g_currentPlayer == this) g_currentPlayer = nullptr;
    output_.free();    // the mixer stops reading the track first,
    decoder_.reset();  // then its decoding ends
}

void MusicPlayer::prefetch(const std::string& fileName) {
    decoder_ = std::make_unique<TrackDecoder>(fileName, kFrequency, AudioOutput::kOutChannels);
}

void MusicPlayer::waitUntilDecoded() {
    if (stream_ != 0 && decoder_) decoder_->waitUntilFinished();
}

void MusicPlayer::load(std::string fileName) {
    if (output_.getVersion() != AudioOutput::kInterfaceVersion)
        Output::trace("BASS version 1.8 was not loaded\n");
    if (!output_.init(kFrequency)) {
        Output::trace("Can't initialize device");
        decoder_.reset();  // nothing will play it
        return;
    }
    // A prefetch of the same path is reused; any other name, or none, starts decoding now, and
    // reassigning decoder_ releases the old decoder.
    if (!decoder_ || decoder_->path() != fileName) prefetch(fileName);
    // Blocks until the decoder reports its start; a start with ok false skips stream creation and
    // ends in the failure branch below.
    const TrackDecoder::Start& start = decoder_->waitForStart();
    std::uint32_t stream = start.ok ? output_.streamCreate(start.track, start.fileBytes()) : 0;
    if (stream == 0) {
        Output::trace("file could not be played\n");
        decoder_.reset();
        return;
    }
    if (start.endedEarly)
        Output::trace("%s ended early: playing the first %.1f seconds\n", fileName.c_str(), start.seconds());
    stream_ = stream;
    output_.channelSetSync(stream_, &MusicPlayer::onStreamEnd, nullptr);
    length_ = output_.streamGetLength(stream_);
    Output::trace("streaming file [%" PRId64 " bytes]", length_);
    g_currentPlayer = this;
}

void MusicPlayer::play() {
    output_.start();
    if (stream_ != 0) output_.streamPlay(stream_, true);
    else Output::trace("error, stream is null!\n");
}

void MusicPlayer::setVolume(int volume) { output_.setVolume(volume); }

void MusicPlayer::pause(bool paused) {
    if (stream_ != 0) output_.streamPause(stream_, paused);
}

void MusicPlayer::seek(double seconds) {
    if (stream_ != 0) output_.streamSetPosition(stream_, seconds);
}

void MusicPlayer::getSpectrum(float* values) {
    if (!values) return;
    const ShowClock* clock = currentClock();
    const double t = clock ? clock->now() : 0.0;
    // A missing stream or a failed FFT read yields kSpectrumSize zeros rather than leaving the
    // caller's buffer unchanged.
    if (stream_ == 0 || !output_.getFft512(stream_, t, values))
        std::memset(values, 0, sizeof(float) * kSpectrumSize);
}

void MusicPlayer::onStreamEnd(std::uint32_t, std::uint32_t, std::uint32_t, void*) {}
