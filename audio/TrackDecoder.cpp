#include "audio/TrackDecoder.h"

#include "audio/Mp3FrameHeader.h"
#include "audio/Mpg123Handle.h"
#include "framework/ReadWholeFile.h"

#include <SDL.h>
#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// ---- reading the file ----

bool readFile(const std::string& path, WholeFile& file, std::string& error) {
    switch (readWholeFile(path.c_str(), static_cast<std::size_t>(TrackDecoder::kMaxFileBytes), file)) {
    case ReadFileStatus::kOk: return true;
    case ReadFileStatus::kCannotOpen: error = "cannot open " + path; return false;
    case ReadFileStatus::kCannotRead: error = "cannot read " + path; return false;
    case ReadFileStatus::kNotRegular:
    case ReadFileStatus::kTooLarge: break;
    }
    // A directory or a device opens fine but has no meaningful (or no finite) size.
    error = path + " is not a regular file of at most 256 MiB";
    return false;
}

// ---- the file image as libmpg123's input ----

struct MemoryInput {
    const unsigned char* data;
    std::size_t size;
    std::size_t position;
};

ssize_t readInput(void* handle, void* buffer, std::size_t n) {
    auto* in = static_cast<MemoryInput*>(handle);
    n = std::min(n, in->size - in->position);
    std::memcpy(buffer, in->data + in->position, n);
    in->position += n;
    return static_cast<ssize_t>(n);
}

off_t seekInput(void* handle, off_t offset, int whence) {
    auto* in = static_cast<MemoryInput*>(handle);
    const off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<off_t>(in->position)
                                                                     : static_cast<off_t>(in->size);
    const off_t to = base + offset;
    if (to < 0 || to > static_cast<off_t>(in->size)) return -1;
    in->position = static_cast<std::size_t>(to);
    return to;
}

struct Converter {
    SDL_AudioStream* stream = nullptr;
    ~Converter() {
        if (stream) SDL_FreeAudioStream(stream);
    }
};

// After a scan: whether the file ends inside a frame. The scan counts whole frames only;
// walking the headers on from the last frame it indexed to the last one it counted shows
// what follows them: a frame that begins but does not fit means the file was cut. Tags or
// padding after the audio do not begin like a frame. False when the walk cannot tell.
bool endsInsideAFrame(mpg123_handle* mh, const WholeFile& file) {
    off_t* offsets = nullptr;
    off_t step = 0;
    std::size_t fill = 0;
    const off_t frames = mpg123_framelength(mh);
    if (mpg123_index(mh, &offsets, &step, &fill) != MPG123_OK || fill == 0 || step <= 0 || frames <= 0) return false;
    const off_t first = static_cast<off_t>(fill - 1) * step;
    if (first >= frames || offsets[fill - 1] < 0) return false;
    std::size_t at = static_cast<std::size_t>(offsets[fill - 1]);
    const std::uint8_t* bytes = file.bytes.get();
    const std::size_t size = file.size;
    for (off_t frame = first; frame < frames; ++frame) {
        if (at + 4 > size) return false;
        const std::size_t n = Mp3FrameHeader::frameSize(bytes + at);
        if (n == 0) return false;  // not where a counted frame should be: cannot tell
        if (at + n > size) return true;
        at += n;
    }
    if (at >= size) return false;
    const std::size_t left = size - at;
    if (!Mp3FrameHeader::startsLikeHeader(bytes + at, left)) return false;
    if (left < 4) return true;  // a header cut short
    const std::size_t n = Mp3FrameHeader::frameSize(bytes + at);
    return n == 0 || at + n > size;
}

}  // namespace

TrackDecoder::TrackDecoder(std::string path, int rate, int channels)
    : path_(std::move(path)), rate_(rate), channels_(channels) {
    thread_ = std::thread(&TrackDecoder::run, this);
}

TrackDecoder::~TrackDecoder() {
    cancel_ = true;
    if (thread_.joinable()) thread_.join();
}

const TrackDecoder::Start& TrackDecoder::waitForStart() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return startReady_; });
    return start_;
}

void TrackDecoder::waitUntilFinished() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return finished_; });
}

void TrackDecoder::publishStart() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (startReady_) return;
    startReady_ = true;
    changed_.notify_all();
}

void TrackDecoder::run() {
    struct Finally {
        TrackDecoder* self;
        ~Finally() {
            self->publishStart();  // a failure or a short track starts the show too
            std::lock_guard<std::mutex> lock(self->mutex_);
            self->finished_ = true;
            self->changed_.notify_all();
        }
    } finally{this};
    Start& start = start_;  // written here only until publishStart()

    WholeFile file;
    if (!readFile(path_, file, start.error)) return;
    if (file.size == 0) {
        start.error = "empty file";
        return;
    }
    if (rate_ <= 0 || channels_ < 1 || channels_ > 2 || !Mpg123Handle::initLibrary()) {
        start.error = "no decoder for this output";
        return;
    }
    // 16-bit output at whatever rate and channel count the file has.
    Mpg123Handle h;
    if (!h.create(MPG123_ENC_SIGNED_16, start.error)) return;
    mpg123_handle* const mh = h.get();
    MemoryInput input{file.bytes.get(), file.size, 0};
    if (mpg123_replace_reader_handle(mh, &readInput, &seekInput, nullptr) != MPG123_OK ||
        mpg123_open_handle(mh, &input) != MPG123_OK) {
        start.error = mpg123_strerror(mh);
        return;
    }
    long fileRate = 0;
    int fileChannels = 0, encoding = 0;
    if (mpg123_getformat(mh, &fileRate, &fileChannels, &encoding) != MPG123_OK || fileRate <= 0 ||
        (fileChannels != 1 && fileChannels != 2)) {
        start.error = "no MPEG audio frames found";
        return;
    }
    // A LAME header announces the length the encoder wrote; the scan counts the whole
    // frames really there.
    long encoderDelay = -1;
    double unused = 0;
    mpg123_getstate(mh, MPG123_ENC_DELAY, &encoderDelay, &unused);
    const off_t announced = encoderDelay >= 0 ? mpg123_length(mh) : -1;
    if (mpg123_scan(mh) != MPG123_OK) {
        start.error = std::string("cannot scan: ") + mpg123_strerror(mh);
        return;
    }
    const off_t frames = mpg123_length(mh);
    if (frames <= 0) {
        start.error = "no MPEG audio frames found";
        return;
    }
    start.fileFrames = frames;
    start.fileRate = static_cast<int>(fileRate);
    start.fileChannels = fileChannels;
    start.endedEarly = (announced > frames) || endsInsideAFrame(mh, file);

    // The output length: the same frames, or as many at the output rate.
    const bool convert = fileRate != rate_ || fileChannels != channels_;
    const double outFrames = static_cast<double>(frames) * rate_ / static_cast<double>(fileRate);
    const std::int64_t expected = static_cast<std::int64_t>(std::ceil(outFrames));
    // Room for what the resampler or a frame the scan missed may add.
    const std::int64_t capacity = expected + rate_ / 10 + 4608;
    auto track = std::make_shared<TrackBuffer>(rate_, channels_, capacity, expected);
    if (!track->valid()) {
        start.error = "out of memory for the decoded track";
        return;
    }
    Converter converter;
    if (convert) {
        converter.stream = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(fileChannels), static_cast<int>(fileRate),
                                              AUDIO_S16SYS, static_cast<Uint8>(channels_), rate_);
        if (!converter.stream) {
            start.error = std::string("cannot convert: ") + SDL_GetError();
            return;
        }
    }
    start.track = track;
    start.ok = true;

    const std::int64_t startFrames = static_cast<std::int64_t>(kStartSeconds * rate_);
    const std::size_t outFrameBytes = sizeof(std::int16_t) * static_cast<std::size_t>(channels_);
    std::vector<unsigned char> chunk(convert ? std::size_t(1) << 16 : 0);
    // Moves what the resampler has ready into the track.
    auto drain = [&] {
        for (;;) {
            const std::int64_t room = track->roomFrames();
            if (room <= 0) return;
            const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(room, 1 << 16)) * outFrameBytes;
            const int got = SDL_AudioStreamGet(converter.stream, track->writePointer(), static_cast<int>(want));
            if (got <= 0) return;
            track->commit(got / static_cast<int>(outFrameBytes));
        }
    };
    for (;;) {
        if (cancel_) break;
        std::size_t done = 0;
        int rc;
        if (!convert) {
            // Straight into the track: 64 Ki frames (about 1.5 s) at a time.
            const std::int64_t room = track->roomFrames();
            if (room <= 0) break;
            const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(room, 1 << 16)) * outFrameBytes;
            rc = mpg123_read(mh, reinterpret_cast<unsigned char*>(track->writePointer()), want, &done);
            track->commit(static_cast<std::int64_t>(done / outFrameBytes));
        } else {
            rc = mpg123_read(mh, chunk.data(), chunk.size(), &done);
            if (done > 0 && SDL_AudioStreamPut(converter.stream, chunk.data(), static_cast<int>(done)) != 0) break;
            drain();
        }
        if (track->decodedFrames() >= startFrames) publishStart();
        if (rc == MPG123_OK) continue;
        if (rc == MPG123_NEW_FORMAT) {
            // Announced once at the start; a different format midway ends the track.
            long r = 0;
            int c = 0, e = 0;
            mpg123_getformat(mh, &r, &c, &e);
            if (r == fileRate && c == fileChannels) continue;
        }
        // The end, a format change midway (the track ends there) or a decoder error (the
        // track is what decoded before it).
        break;
    }
    if (convert && !cancel_ && SDL_AudioStreamFlush(converter.stream) == 0) drain();
    track->finish();
    if (track->decodedFrames() == 0 && !cancel_) {
        start.track.reset();
        start.ok = false;
        start.error = "no audio decoded";
    }
    // The thread's end publishes the start when the track was shorter than its first part.
}
