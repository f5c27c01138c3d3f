#pragma once

#include "audio/AudioOutput.h"
#include "audio/Spectrum.h"
#include "audio/TrackDecoder.h"

#include <cstdint>
#include <memory>
#include <string>

// The music: one MP3 stream played looping, its master volume, and the spectrum at the show
// time. There is one player, a static object; its destructor releases the audio layer at
// exit. Every call comes from the program thread; the track decodes on a thread of its own
// (see TrackDecoder), started by prefetch() before anything else so that it runs while the
// window and the script load.
class MusicPlayer {
public:
    static constexpr int kSpectrumSize = Spectrum::kBins;  // magnitudes getSpectrum() fills
    static constexpr int kFrequency = 44100;  // Hz, the output device rate

    static MusicPlayer& instance();

    // The production player is instance(); tests make their own. audioVersion is what
    // the audio layer reports as its interface version (see AudioOutput).
    explicit MusicPlayer(std::uint32_t audioVersion = AudioOutput::kInterfaceVersion);
    ~MusicPlayer();  // releases the audio layer, whether or not load() succeeded
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // Starts decoding fileName in the background; prints nothing. load() of the same name
    // takes the decoded track from there.
    void prefetch(const std::string& fileName);
    // Opens the device and makes a stream of the file, once the start of the track is
    // decoded (the rest follows in the background); prints what fails. A file cut short
    // plays what decodes, with one line saying so. On success this player becomes
    // currentPlayer().
    void load(std::string fileName);
    // Blocks until the whole track is decoded (for drivers that need every frame from the
    // first one on, such as a capture). Returns at once without a stream.
    void waitUntilDecoded();
    // Starts the output and the stream looping from its start; without a stream prints
    // "error, stream is null!\n" and nothing plays.
    void play();
    void setVolume(int volume);       // 0..100, takes effect at once
    // The live mode's controls: the music pauses and resumes with the picture, and a seek
    // moves it to the show time (seconds since its start, modulo the track's length).
    // Nothing without a stream.
    void pause(bool paused);
    void seek(double seconds);
    // Fills kSpectrumSize magnitudes, lowest frequency first: the spectrum of the track at
    // the show time currentClock()->now() (position 0 without a clock), frame position
    // t * kFrequency modulo the track length. All zeros before play() or without a stream.
    void getSpectrum(float* values);

    bool hasStream() const { return stream_ != 0; }
    std::int64_t lengthBytes() const { return length_; }  // as traced by load(); 0 without a stream
    const AudioOutput& audioOutput() const { return output_; }

private:
    // Called by the audio layer each time the looping stream wraps; does nothing.
    static void onStreamEnd(std::uint32_t sync, std::uint32_t channel, std::uint32_t data, void* user);

    AudioOutput output_;
    std::unique_ptr<TrackDecoder> decoder_;  // the track's decoding, while and after it runs
    std::uint32_t stream_ = 0;   // the audio layer's stream handle, 0 while none
    std::int64_t length_ = 0;    // stream length in bytes (16-bit PCM, file format)
};

// The player once a stream exists, else null.
MusicPlayer* currentPlayer();
