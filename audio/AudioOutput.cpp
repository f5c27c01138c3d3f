/*
 * Plays one in-memory music track through an SDL2 output device opened by init(), whose callback
 * mix() hands each buffer to mixInto(). The program thread swaps the track and changes cursor,
 * loop and sync state under SDL's device lock, while the audio thread reads them inside the
 * callback; playing_, paused_ and volume_ are atomics and are also read without the lock. A stream
 * handle from streamCreate() or streamCreateFile() gates each stream call, so a zero or stale
 * handle fails. The spectrum reads the same track at a time the caller supplies, not at the
 * mixer's cursor.
 */
#include "audio/AudioOutput.h"

#include "audio/TrackDecoder.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <climits>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

void silentAlsaHandler(const char*, int, const char*, int, const char*, ...) {}

// With no sound card, SDL's ALSA back end makes libasound print its configuration errors
// straight to stderr, which would bury the program's own messages. When libasound is on
// the system, give it a handler that stays silent; the failure itself is still reported.
void quietAlsaErrors() {
    // The static flag makes this run at most once per process, even when init() starts SDL again
    // after free().
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set) set(&silentAlsaHandler);
    // The library stays loaded: SDL opens the same copy, which keeps the handler.
}

}  // namespace

AudioOutput::AudioOutput(std::uint32_t reportedVersion) : version_(reportedVersion) {}

AudioOutput::~AudioOutput() { free(); }

bool AudioOutput::init(int frequency) {
    // A second init() keeps the open device and ignores the new frequency.
    if (device_ != 0) return true;
    if (frequency <= 0) return false;
    if (!sdlStarted_) {
        quietAlsaErrors();
        // sdlStarted_ pairs this SDL_Init with the SDL_QuitSubSystem in free(), so a failed device
        // open below still leaves one reference for free() to release.
        if (SDL_Init(SDL_INIT_AUDIO) != 0) return false;
        sdlStarted_ = true;
    }
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = frequency;
    want.format = AUDIO_F32SYS;
    want.channels = kOutChannels;
    // 1024 frames per callback buffer, about 23 ms at 44100 Hz.
    want.samples = 1024;
    want.callback = &AudioOutput::mix;
    want.userdata = this;
    SDL_AudioSpec have;
    // With no allowed changes SDL converts to the requested format itself, so have is not
    // consulted and the callback can assume stereo float at rate_.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return false;
    rate_ = frequency;
    return true;
}

bool AudioOutput::convert(DecodedAudio& audio, int rate, int channels) {
    if (audio.channels <= 0 || audio.sampleRate <= 0 || rate <= 0 || channels <= 0) return false;
    // SDL counts the bytes in and out as ints.
    const double outBytes = static_cast<double>(audio.frames()) * rate / audio.sampleRate * channels * sizeof(float);
    // The input bytes must fit SDL's int count, and the output estimate is held to half of
    // INT_MAX.
    if (audio.samples.size() > static_cast<std::size_t>(INT_MAX) / sizeof(float) || outBytes > INT_MAX / 2)
        return false;
    SDL_AudioStream* conv = SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(audio.channels),
                                               audio.sampleRate, AUDIO_F32SYS,
                                               static_cast<Uint8>(channels), rate);
    if (!conv) return false;
    bool ok = SDL_AudioStreamPut(conv, audio.samples.data(),
                                 static_cast<int>(audio.samples.size() * sizeof(float))) == 0 &&
              SDL_AudioStreamFlush(conv) == 0;
    std::vector<float> converted;
    if (ok) {
        converted.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(conv)) / sizeof(float));
        int got = SDL_AudioStreamGet(conv, converted.data(),
                                     static_cast<int>(converted.size() * sizeof(float)));
        ok = got >= 0;
        // The count is cut to whole frames so the samples stay in complete interleaved channel
        // groups.
        if (ok) converted.resize(static_cast<std::size_t>(got) / sizeof(float) / channels * channels);
    }
    SDL_FreeAudioStream(conv);
    // On any failure, or an empty result, audio is left as it was.
    if (!ok || converted.empty()) return false;
    audio.samples = std::move(converted);
    audio.sampleRate = rate;
    audio.channels = channels;
    return true;
}

std::uint32_t AudioOutput::streamCreateFile(const std::string& path) {
    if (device_ == 0) return 0;
    // The decoder converts to rate_ and stereo while decoding, the format streamCreate() then
    // requires.
    TrackDecoder decoder(path, rate_, kOutChannels);
    const TrackDecoder::Start& start = decoder.waitForStart();
    if (!start.ok) return 0;
    // Unlike a direct streamCreate(), the stream is made only after the whole decode has ended.
    decoder.waitUntilFinished();
    return streamCreate(start.track, start.fileBytes());
}

std::uint32_t AudioOutput::streamCreate(std::shared_ptr<const TrackBuffer> track, std::int64_t fileBytes) {
    if (device_ == 0 || !track || !track->valid() || track->sampleRate() != rate_ ||
        track->channels() != kOutChannels)
        return 0;
    SDL_LockAudioDevice(device_);
    std::swap(track_, track);
    fileBytes_ = fileBytes;
    // Handles count up and skip 0 on wraparound, since 0 means no stream; a new handle makes every
    // call with the previous one fail.
    stream_ = nextHandle_++;
    if (nextHandle_ == 0) nextHandle_ = 1;
    // A new stream starts stopped and without a sync callback until streamPlay() and
    // channelSetSync().
    playing_ = false;
    paused_ = false;
    looping_ = false;
    cursor_ = 0;
    syncProc_ = nullptr;
    syncUser_ = nullptr;
    SDL_UnlockAudioDevice(device_);
    return stream_;  // the old stream's samples are released here, outside the lock
}

DecodedAudio AudioOutput::streamAudio() const {
    DecodedAudio audio;
    if (!track_) return audio;
    // Only the frames decoded so far are copied, so a track still decoding gives a shorter copy.
    const std::int64_t frames = track_->decodedFrames();
    audio.sampleRate = track_->sampleRate();
    audio.channels = track_->channels();
    audio.samples.resize(static_cast<std::size_t>(frames) * audio.channels);
    const std::int16_t* src = track_->samples();
    for (std::size_t i = 0; i < audio.samples.size(); ++i) audio.samples[i] = static_cast<float>(src[i]) * TrackBuffer::kScale;
    return audio;
}

std::uint32_t AudioOutput::channelSetSync(std::uint32_t stream, SyncProc proc, void* user) {
    if (stream == 0 || stream != stream_) return 0;
    SDL_LockAudioDevice(device_);
    syncProc_ = proc;
    syncUser_ = user;
    // The sync handle is the constant 1, since one sync at a time is kept.
    sync_ = 1;
    SDL_UnlockAudioDevice(device_);
    return sync_;
}

std::int64_t AudioOutput::streamGetLength(std::uint32_t stream) const {
    if (stream == 0 || stream != stream_) return -1;
    return fileBytes_;
}

bool AudioOutput::start() {
    if (device_ == 0) return false;
    // Unpausing the device starts the callback, which writes silence until streamPlay() sets
    // playing_.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

bool AudioOutput::streamPlay(std::uint32_t stream, bool loop) {
    if (stream == 0 || stream != stream_) return false;
    SDL_LockAudioDevice(device_);
    cursor_ = 0;
    looping_ = loop;
    playing_ = true;
    paused_ = false;
    SDL_UnlockAudioDevice(device_);
    return true;
}

bool AudioOutput::streamSetPosition(std::uint32_t stream, double seconds) {
    if (stream == 0 || stream != stream_ || !track_) return false;
    // The negated test also turns NaN, which compares false, into 0.
    if (!(seconds > 0)) seconds = 0;
    const std::int64_t frames = track_->loopFrames();
    std::int64_t position = framePosition(seconds, rate_);
    // A zero length skips this and its modulo. Example with a 44100-frame track at 44100 Hz: 2.5 s
    // gives frame 110250, which wraps to 22050 when looping and is held at 44100 otherwise.
    if (frames > 0) position = looping_ ? position % frames : std::min(position, frames);
    SDL_LockAudioDevice(device_);
    cursor_ = position;
    SDL_UnlockAudioDevice(device_);
    return true;
}

bool AudioOutput::streamPause(std::uint32_t stream, bool paused) {
    if (stream == 0 || stream != stream_) return false;
    SDL_LockAudioDevice(device_);
    paused_ = paused;
    SDL_UnlockAudioDevice(device_);
    return true;
}

bool AudioOutput::setVolume(int volume) {
    // The atomic store needs no device lock; the callback reads it once per buffer. The volume is
    // kept even when false is returned for a missing device.
    volume_.store(std::clamp(volume, 0, 100));
    return device_ != 0;
}

std::int64_t AudioOutput::framePosition(double seconds, int rate) {
    if (!(seconds > 0) || rate <= 0) return 0;  // also NaN
    const double frames = std::floor(seconds * rate);
    // Far beyond any show; keeps the conversion defined.
    constexpr double kLimit = 9.0e15;
    return static_cast<std::int64_t>(frames < kLimit ? frames : kLimit);
}

bool AudioOutput::getFft512(std::uint32_t stream, double seconds, float* out) const {
    // playing_ is read without the lock, so a one-shot stream the callback has just ended already
    // gives zeros.
    if (stream == 0 || stream != stream_ || !playing_) {
        std::memset(out, 0, sizeof(float) * Spectrum::kBins);
        return false;
    }
    const TrackBuffer& track = *track_;
    const std::int64_t frames = track.loopFrames();
    std::int64_t position = framePosition(seconds, rate_);
    // Example for a looping stream: frame 50000 of a 44100-frame track reads at 5900.
    if (!looping_ && position > frames) position = frames;
    else if (frames > 0) position %= frames;
    spectrum_.compute(track.samples(), track.channels(), frames, track.decodedFrames(), position, out);
    return true;
}

void AudioOutput::free() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // stops and joins the audio thread
        device_ = 0;
    }
    // Resetting stream_ makes later calls with the old handle fail; nextHandle_ is kept, so
    // handles after a new init() still differ from old ones.
    rate_ = 0;
    stream_ = 0;
    playing_ = false;
    syncProc_ = nullptr;
    track_.reset();
    if (sdlStarted_) {
        // Only this layer's reference: another open output keeps its device.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlStarted_ = false;
    }
}

void AudioOutput::mix(void* self, Uint8* bytes, int len) {
    // len is in bytes; at 8 bytes per stereo float frame, 8192 bytes is 1024 frames.
    static_cast<AudioOutput*>(self)->mixInto(reinterpret_cast<float*>(bytes),
                                             len / static_cast<int>(sizeof(float) * kOutChannels));
}

void AudioOutput::mixInto(float* out, int frames) {
    // Read once, so the whole buffer shares one gain; 50 gives 0.5.
    const float gain = static_cast<float>(volume_.load()) / 100.0f;
    int written = 0;
    // Each pass copies up to the end of the track or of the buffer, whichever comes first, so a
    // track shorter than a buffer can wrap more than once in one call.
    while (written < frames && playing_ && !paused_ && track_) {
        const std::int64_t length = track_->loopFrames();
        if (length <= 0) break;
        if (cursor_ >= length) {
            // The end callback fires for a one-shot stream too, just before it stops.
            if (syncProc_) syncProc_(sync_, stream_, 0, syncUser_);
            if (!looping_) {
                playing_ = false;
                break;
            }
            cursor_ = 0;
        }
        const int n = static_cast<int>(std::min<std::int64_t>(frames - written, length - cursor_));
        // Frames the decoder has not reached yet play as silence; the position moves on
        // regardless, so the music keeps to the show's time.
        const int ready = static_cast<int>(std::clamp<std::int64_t>(track_->decodedFrames() - cursor_, 0, n));
        // cursor_ counts frames, so the sample offset is cursor_ times the channel count.
        const std::int16_t* src = track_->samples() + cursor_ * kOutChannels;
        float* dst = out + static_cast<std::size_t>(written) * kOutChannels;
        for (int i = 0; i < ready * kOutChannels; ++i) dst[i] = static_cast<float>(src[i]) * TrackBuffer::kScale * gain;
        std::fill(dst + ready * kOutChannels, dst + n * kOutChannels, 0.0f);
        written += n;
        cursor_ += n;
    }
    // Whatever the loop left unwritten after a stop, a pause or without a track becomes silence.
    std::fill(out + static_cast<std::size_t>(written) * kOutChannels,
              out + static_cast<std::size_t>(frames) * kOutChannels, 0.0f);
}
