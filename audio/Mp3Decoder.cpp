#include "audio/Mp3Decoder.h"

#include "audio/Mp3FrameHeader.h"
#include "audio/Mpg123Handle.h"
#include "framework/ReadWholeFile.h"

#include <mpg123.h>

#include <algorithm>

std::int64_t DecodedAudio::frames() const {
    if (channels <= 0) return 0;
    return static_cast<std::int64_t>(samples.size()) / channels;
}

namespace {

// Sets *error to text when the caller asked for it; always returns false.
bool fail(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

// Reserves room for the whole decoded track so that decoding appends without moving the
// samples again: the exact length when a Xing/Info header gives it, else an estimate from
// the first frame's bit rate and the size of the data (a little generous). Never more
// than the data can hold (no MPEG audio frame yields over 24 frames per byte), so a
// header that lies about the length cannot make a small file reserve a large buffer.
void reserveForTrack(mpg123_handle* mh, std::size_t bytes, long rate, int channels, std::vector<float>& samples) {
    double estimate = 0;
    off_t exact = mpg123_length(mh);
    if (exact > 0) {
        estimate = std::min(static_cast<double>(exact), static_cast<double>(bytes) * 24.0) * channels;
    } else {
        mpg123_frameinfo info;
        if (mpg123_info(mh, &info) == MPG123_OK && info.bitrate > 0)
            estimate = static_cast<double>(bytes) * 8.0 / (info.bitrate * 1000.0) * rate * channels * 1.02;
    }
    const double cap = static_cast<double>(1u << 28);  // 1 GiB of floats; grow normally beyond
    if (estimate > 0) samples.reserve(static_cast<std::size_t>(std::min(estimate + 4096.0, cap)));
}

}  // namespace

bool Mp3Decoder::decodeFile(const std::string& path, DecodedAudio& out, std::string* error) {
    out = DecodedAudio();
    // Only a regular file of sane size is read: a directory or a device opens fine but
    // has no meaningful (or no finite) size.
    WholeFile file;
    switch (readWholeFile(path.c_str(), Mpg123Handle::kMaxFileBytes, file)) {
    case ReadFileStatus::kOk: break;
    case ReadFileStatus::kCannotOpen: return fail(error, "cannot open " + path);
    case ReadFileStatus::kNotRegular: return fail(error, path + " is not a regular file");
    case ReadFileStatus::kTooLarge: return fail(error, path + " is too large");
    case ReadFileStatus::kCannotRead: return fail(error, "cannot read " + path);
    }
    std::string why;
    if (!decodeMemory(file.bytes.get(), file.size, out, &why)) return fail(error, path + ": " + why);
    return true;
}

// The whole image is fed to a decoder in feed mode and read out until the decoder needs
// more input. In feed mode the decoder knows the track length only from the frame count
// of a Xing/Info header (which LAME and most encoders write); when that count is known,
// decoding fewer samples than it promises means the file was cut short; without one, a
// partial last frame does.
bool Mp3Decoder::decodeMemory(const unsigned char* data, std::size_t size, DecodedAudio& out,
                              std::string* error) {
    out = DecodedAudio();
    if (!data || size == 0) return fail(error, "empty file");
    if (!Mpg123Handle::initLibrary()) return fail(error, "cannot initialise libmpg123");

    // Float output at whatever rate and channel count the file has.
    Mpg123Handle h;
    std::string problem;
    if (!h.create(MPG123_ENC_FLOAT_32, problem)) return fail(error, problem);
    mpg123_handle* const mh = h.get();

    if (mpg123_open_feed(mh) != MPG123_OK) return fail(error, mpg123_strerror(mh));
    if (mpg123_feed(mh, data, size) != MPG123_OK) return fail(error, mpg123_strerror(mh));

    long rate = 0;
    int channels = 0, encoding = 0;
    std::vector<unsigned char> buffer(1 << 16);
    for (;;) {
        std::size_t done = 0;
        int rc = mpg123_read(mh, buffer.data(), buffer.size(), &done);
        // A read may deliver data together with a status code: keep it first.
        if (done > 0) {
            if (channels == 0) {
                out = DecodedAudio();
                return fail(error, "decoder delivered audio before its format");
            }
            const float* f = reinterpret_cast<const float*>(buffer.data());
            out.samples.insert(out.samples.end(), f, f + done / sizeof(float));
        }
        if (rc == MPG123_OK) continue;
        if (rc == MPG123_NEW_FORMAT) {
            long r = 0;
            int c = 0, e = 0;
            mpg123_getformat(mh, &r, &c, &e);
            if (channels != 0 && (r != rate || c != channels)) {
                out = DecodedAudio();
                return fail(error, "stream changes its format midway");
            }
            if (channels == 0) reserveForTrack(mh, size, r, c, out.samples);
            rate = r;
            channels = c;
            encoding = e;
            continue;
        }
        if (rc == MPG123_NEED_MORE || rc == MPG123_DONE) break;
        std::string why = mpg123_strerror(mh);
        out = DecodedAudio();
        return fail(error, "corrupt stream: " + why);
    }
    (void)encoding;

    if (channels == 0 || out.samples.empty()) {
        out = DecodedAudio();
        return fail(error, "no MPEG audio frames found");
    }
    if (channels != 1 && channels != 2) {
        out = DecodedAudio();
        return fail(error, "unsupported channel count");
    }
    out.sampleRate = static_cast<int>(rate);
    out.channels = channels;
    out.samples.resize(static_cast<std::size_t>(out.frames()) * channels);

    off_t promised = mpg123_length(mh);
    if (promised > 0 && out.frames() < static_cast<std::int64_t>(promised)) {
        out = DecodedAudio();
        return fail(error, "truncated stream");
    }
    // Without that header, a file cut inside a frame leaves the start of that frame unread
    // in the decoder: input that ends in bytes beginning with a frame header. Trailing tags
    // or padding do not begin with one and are ignored.
    long left = 0;
    double unused = 0;
    if (mpg123_getstate(mh, MPG123_BUFFERFILL, &left, &unused) == MPG123_OK && left > 0 &&
        static_cast<std::size_t>(left) <= size &&
        Mp3FrameHeader::startsLikeHeader(data + size - static_cast<std::size_t>(left), static_cast<std::size_t>(left))) {
        out = DecodedAudio();
        return fail(error, "truncated stream");
    }
    return true;
}
