#pragma once

#include "audio/Mp3Decoder.h"
#include "audio/Spectrum.h"
#include "audio/TrackBuffer.h"

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

// The small audio layer under the music player: one output device through SDL2, one
// decoded MP3 stream played from memory, a master volume and the live spectrum. Its calls
// mirror the classic stream-library interface the player was written against (version
// query, init, create stream, end sync, length, start, play, volume, FFT data, free).
//
// Output format: the device is opened at the frequency given to init() (44100 Hz), stereo,
// 32-bit float, and SDL may not change it. A stream is a TrackBuffer already in the output
// rate and channel count, as 16-bit samples (a TrackDecoder converts other files as it
// decodes them), so the callback only converts to float and scales.
//
// Threads: every call comes from the program thread; SDL's audio thread runs the mixing
// callback and the end callback. Stream changes happen under the device lock. The track may
// still be decoding while it plays: the mixer and the spectrum read only the frames
// decoded so far (frames beyond are silence), through the track's atomic count, no lock.
class AudioOutput {
public:
    // The interface version this layer implements: minor 8 in the high word, major 1 in
    // the low word.
    static constexpr std::uint32_t kInterfaceVersion = 0x00080001;

    // Called on the audio thread each time a looping stream wraps to its start:
    // (sync handle, stream handle, data, user value).
    using SyncProc = void (*)(std::uint32_t sync, std::uint32_t channel, std::uint32_t data, void* user);

    // reportedVersion: what getVersion() answers (tests pass another value to exercise a
    // caller's version check).
    explicit AudioOutput(std::uint32_t reportedVersion = kInterfaceVersion);
    ~AudioOutput();  // free()
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    std::uint32_t getVersion() const { return version_; }

    // Opens the default output device at frequency Hz, stereo float, paused. False when
    // SDL's audio cannot start or the device cannot be opened (SDL_AUDIODRIVER picks the
    // driver; "dummy" plays silently in real time).
    bool init(int frequency);

    // Decodes the whole MP3 file into memory. Returns the stream handle (non-zero), or 0
    // when the device is not initialised or the file cannot be opened or decoded (a file cut
    // short plays what decodes). A new stream replaces the previous one.
    std::uint32_t streamCreateFile(const std::string& path);
    // A stream from a track that may still be decoding; fileBytes is what streamGetLength
    // reports. 0 without a device, or for a track that is invalid or not in the output
    // format (the init() rate, stereo).
    std::uint32_t streamCreate(std::shared_ptr<const TrackBuffer> track, std::int64_t fileBytes);

    // Registers proc to be called at each end (loop wrap) of the stream. Returns a sync
    // handle, 0 for an unknown stream.
    std::uint32_t channelSetSync(std::uint32_t stream, SyncProc proc, void* user);

    // The stream length in bytes as a stream library reports it for 16-bit PCM in the
    // file's own format: frames * channels * 2 (the file's rate and channels, before any
    // conversion). -1 for an unknown stream.
    std::int64_t streamGetLength(std::uint32_t stream) const;

    // Starts (unpauses) the output. False when no device is open.
    bool start();

    // Plays the stream from its start; loop: restart at the end instead of stopping.
    bool streamPlay(std::uint32_t stream, bool loop);

    // Moves the stream's playing position to `seconds` from its start (the frame
    // framePosition gives, modulo the length of a looping stream, the end for a one-shot
    // stream; below 0 counts as 0): the mixer continues from there. Paused or not stays as
    // it was. False for an unknown stream. (The spectrum follows the show clock, not this.)
    bool streamSetPosition(std::uint32_t stream, double seconds);
    // Pauses the stream (silence, its position held) or resumes it from where it stood.
    // False for an unknown stream.
    bool streamPause(std::uint32_t stream, bool paused);
    bool paused() const { return paused_.load(); }

    // Master volume 0..100 (values outside are clamped), applied by the mixing callback
    // from its next buffer on. Does not touch the spectrum.
    bool setVolume(int volume);
    int volume() const { return volume_.load(); }

    // Fills Spectrum::kBins magnitudes of the 512 output frames that end at the playing
    // position `seconds` into the stream: seconds times the output rate (whole frames),
    // modulo the stream length for a looping stream, held at its end for a one-shot one.
    // The caller owns the time (the show clock); this layer keeps none. Zeros and false
    // for an unknown stream or one that is not playing. No allocation.
    bool getFft512(std::uint32_t stream, double seconds, float* out) const;
    // The frame position getFft512 reads at `seconds` (before the loop is applied).
    static std::int64_t framePosition(double seconds, int rate);

    // Closes the device and drops this layer's hold on SDL's audio (another output keeps
    // its own); safe to call more than once and whether or not init() succeeded.
    void free();

    // Fills frames of interleaved stereo output from the playing stream at the master
    // volume, wrapping (and calling the end callback) at the end of a looping stream,
    // silence when nothing plays. SDL's audio thread calls it with the device lock held;
    // tests call it directly while the output is not started.
    void mixInto(float* out, int frames);
    // Converts a decoded track to rate Hz and `channels` channels with SDL's resampler
    // (needs no device); false, leaving audio as it was, when the conversion fails.
    static bool convert(DecodedAudio& audio, int rate, int channels);

    // A float copy of the current stream's decoded samples in the output format, as the
    // mixer and the spectrum read them (empty without a stream).
    DecodedAudio streamAudio() const;

    static constexpr int kOutChannels = 2;

private:
    static void mix(void* self, Uint8* bytes, int len);  // SDL's audio callback

    std::uint32_t version_;
    bool sdlStarted_ = false;
    SDL_AudioDeviceID device_ = 0;
    int rate_ = 0;                   // output Hz, 0 without a device

    // The one stream. Written by the program thread under the device lock, read by the
    // callback.
    std::uint32_t stream_ = 0;       // handle, 0 = none
    std::uint32_t nextHandle_ = 1;
    std::shared_ptr<const TrackBuffer> track_;  // output format: rate_ Hz, stereo
    std::int64_t fileBytes_ = 0;     // length as 16-bit PCM in the file's format
    std::atomic<bool> playing_{false};  // the callback clears it when a one-shot stream ends
    bool looping_ = false;
    std::int64_t cursor_ = 0;        // next frame the callback writes, 0..frames
    SyncProc syncProc_ = nullptr;
    void* syncUser_ = nullptr;
    std::uint32_t sync_ = 0;
    std::atomic<bool> paused_{false};  // the mixer writes silence and holds the cursor

    std::atomic<int> volume_{100};   // 0..100
    Spectrum spectrum_;
};
