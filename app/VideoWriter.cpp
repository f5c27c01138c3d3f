/*
 * Encodes RGBA frames to H.264 and interleaved float audio to AAC, muxed into MP4 or Matroska
 * chosen by the path's ending. Output goes to path + ".part" and is renamed to the path only by a
 * successful finish, so a failed or abandoned render never sits under the final name. Calls must
 * come in order: open (format, video encoder, optional audio encoder, file, header), then
 * writeFrame and writeAudio any number of times, then finish, which flushes both encoders, writes
 * the trailer and renames. The destructor discards whatever was not finished. close frees all
 * FFmpeg state and nulls it, so it can run more than once.
 */
#include "app/VideoWriter.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <cstdio>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace {

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool endsWith(const std::string& s, const char* suffix) {
    const std::string end(suffix);
    // Strictly longer than the suffix: ".mp4" by itself does not count.
    return s.size() > end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::string avError(int code) {
    // Zero-filled, so the text ends even if av_strerror writes nothing.
    char text[AV_ERROR_MAX_STRING_SIZE] = {0};
    av_strerror(code, text, sizeof text);
    return text;
}

void setError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

}  // namespace

// Audio is on only when both rate and channels are positive: rate 44100 with 0 channels stores 0
// for both.
VideoWriter::VideoWriter(std::string path, int audioRate, int audioChannels, int crf)
    : path_(std::move(path)),
      partPath_(path_ + ".part"),
      audioRate_(audioChannels > 0 ? audioRate : 0),
      audioChannels_(audioRate > 0 ? audioChannels : 0),
      crf_(crf) {}

VideoWriter::~VideoWriter() {
    if (!finished_) discard();
    close();
}

bool VideoWriter::handlesPath(const std::string& path) {
    const std::string name = lower(path);
    return endsWith(name, ".mp4") || endsWith(name, ".mkv");
}

bool VideoWriter::open(int width, int height, int fps, std::string* error) {
    width_ = width;
    height_ = height;
    // Limits FFmpeg's own logging to errors.
    av_log_set_level(AV_LOG_ERROR);
    const char* container = endsWith(lower(path_), ".mkv") ? "matroska" : "mp4";
    // The container comes from the final path, but the muxer writes to the ".part" file.
    int rc = avformat_alloc_output_context2(&format_, nullptr, container, partPath_.c_str());
    if (rc < 0 || !format_) {
        setError(error, "cannot write \"" + path_ + "\": unknown video format");
        return false;
    }
    if (!openVideo(fps, error)) return false;
    if (audioChannels_ > 0 && !openAudio(error)) return false;

    rc = avio_open(&format_->pb, partPath_.c_str(), AVIO_FLAG_WRITE);
    if (rc < 0) {
        setError(error, "cannot write \"" + path_ + "\": " + avError(rc));
        return false;
    }
    // From here on a ".part" file exists, so discard and finish know to remove it.
    fileOpen_ = true;
    AVDictionary* options = nullptr;
    if (std::string(format_->oformat->name).find("mp4") != std::string::npos)
        av_dict_set(&options, "movflags", "+faststart", 0);
    rc = avformat_write_header(format_, &options);
    av_dict_free(&options);
    if (rc < 0) {
        setError(error, "cannot write \"" + path_ + "\": " + avError(rc));
        discard();
        return false;
    }
    headerDone_ = true;
    packet_ = av_packet_alloc();
    return packet_ != nullptr;
}

bool VideoWriter::openVideo(int fps, std::string* error) {
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec) codec = avcodec_find_encoder(AV_CODEC_ID_H264);
    if (!codec) {
        setError(error, "no H.264 encoder in this FFmpeg (install libavcodec with libx264)");
        return false;
    }
    video_ = avcodec_alloc_context3(codec);
    video_->width = width_;
    video_->height = height_;
    // A time base of 1/fps makes each video pts a frame number, as encodeConverted counts them.
    video_->time_base = AVRational{1, fps};
    video_->framerate = AVRational{fps, 1};
    video_->pix_fmt = AV_PIX_FMT_YUV420P;
    video_->gop_size = 2 * fps;  // a key frame every two seconds: quick seeking
    // BT.709 in limited range, matching what the scaler is set to produce.
    video_->color_range = AVCOL_RANGE_MPEG;
    video_->colorspace = AVCOL_SPC_BT709;
    video_->color_primaries = AVCOL_PRI_BT709;
    video_->color_trc = AVCOL_TRC_BT709;
    // Both containers want codec headers in the stream header rather than in every key frame.
    if (format_->oformat->flags & AVFMT_GLOBALHEADER) video_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(video_->priv_data, "preset", "veryfast", 0);
    av_opt_set(video_->priv_data, "crf", std::to_string(crf_).c_str(), 0);
    int rc = avcodec_open2(video_, codec, nullptr);
    if (rc < 0) {
        setError(error, "cannot start the H.264 encoder at " + std::to_string(width_) + "x" +
                            std::to_string(height_) + ": " + avError(rc));
        return false;
    }
    videoStream_ = avformat_new_stream(format_, nullptr);
    videoStream_->time_base = video_->time_base;
    videoStream_->avg_frame_rate = video_->framerate;
    videoStream_->r_frame_rate = video_->framerate;
    // Parameters are copied after avcodec_open2, so they include what opening produced.
    avcodec_parameters_from_context(videoStream_->codecpar, video_);

    picture_ = av_frame_alloc();
    picture_->format = video_->pix_fmt;
    picture_->width = width_;
    picture_->height = height_;
    if (av_frame_get_buffer(picture_, 0) < 0) {
        setError(error, "out of memory for a " + std::to_string(width_) + "x" +
                            std::to_string(height_) + " picture");
        return false;
    }
    // Same size on both sides: this only changes the pixel format.
    scaler_ = sws_getContext(width_, height_, AV_PIX_FMT_RGBA, width_, height_, AV_PIX_FMT_YUV420P,
                             SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    if (!scaler_) {
        setError(error, "cannot convert RGBA to yuv420p at this size");
        return false;
    }
    // RGB in full range to BT.709 in video range, as tagged on the stream.
    const int* coefficients = sws_getCoefficients(SWS_CS_ITU709);
    // Source range 1 is full RGB and destination range 0 is video range. Brightness 0 and contrast
    // and saturation of 1 << 16 (1.0 in 16.16 fixed point) leave the picture otherwise as it is.
    sws_setColorspaceDetails(scaler_, coefficients, 1, coefficients, 0, 0, 1 << 16, 1 << 16);
    return true;
}

bool VideoWriter::openAudio(std::string* error) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec) {
        setError(error, "no AAC encoder in this FFmpeg");
        return false;
    }
    audio_ = avcodec_alloc_context3(codec);
    audio_->sample_fmt = AV_SAMPLE_FMT_FLTP;
    audio_->sample_rate = audioRate_;
    // Planar float with the default layout for the channel count. The bit rate is per channel: two
    // channels give 192000.
    av_channel_layout_default(&audio_->ch_layout, audioChannels_);
    audio_->bit_rate = 96000 * audioChannels_;
    // A time base of 1/rate makes audio pts count samples, which writeAudio and the trimming in
    // encode rely on.
    audio_->time_base = AVRational{1, audioRate_};
    if (format_->oformat->flags & AVFMT_GLOBALHEADER) audio_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // FFmpeg's own AAC encoder: its fast coder costs a fraction of the default's time at
    // this bit rate, with no difference to hear in music.
    av_opt_set(audio_->priv_data, "aac_coder", "fast", 0);
    int rc = avcodec_open2(audio_, codec, nullptr);
    if (rc < 0) {
        setError(error, "cannot start the AAC encoder: " + avError(rc));
        return false;
    }
    audioStream_ = avformat_new_stream(format_, nullptr);
    audioStream_->time_base = audio_->time_base;
    avcodec_parameters_from_context(audioStream_->codecpar, audio_);

    sound_ = av_frame_alloc();
    sound_->format = audio_->sample_fmt;
    sound_->sample_rate = audioRate_;
    av_channel_layout_copy(&sound_->ch_layout, &audio_->ch_layout);
    // The frame holds as many samples as the encoder takes per call, or 1024 if it names no fixed
    // size.
    sound_->nb_samples = audio_->frame_size > 0 ? audio_->frame_size : 1024;
    if (av_frame_get_buffer(sound_, 0) < 0) {
        setError(error, "out of memory for an audio frame");
        return false;
    }
    return true;
}

void VideoWriter::convert(const std::uint8_t* rgba) {
    av_frame_make_writable(picture_);  // the encoder has let go of the last one: no copy
    // Start at the last (top) row and step backwards: the picture comes out top-down.
    const int stride = width_ * 4;
    // Rows arrive bottom-up. For width 3 and height 2 the stride is 12, and reading starts at rgba
    // + 12 with a stride of -12.
    const std::uint8_t* source[1] = {rgba + static_cast<std::size_t>(height_ - 1) * stride};
    const int sourceStride[1] = {-stride};
    sws_scale(scaler_, source, sourceStride, 0, height_, picture_->data, picture_->linesize);
}

bool VideoWriter::encodeConverted(std::string* error) {
    picture_->pts = nextPts_++;
    return encode(video_, videoStream_, picture_, error);
}

bool VideoWriter::writeFrame(const std::uint8_t* rgba, std::string* error) {
    if (!headerDone_ || finished_) {
        setError(error, "the video is not open");
        return false;
    }
    convert(rgba);
    return encodeConverted(error);
}

// Without an audio stream, samples are accepted and dropped, so callers need not check whether
// audio is on.
bool VideoWriter::writeAudio(const float* samples, int frames, std::string* error) {
    if (!audio_ || !headerDone_ || finished_) return true;
    const int capacity = sound_->nb_samples;
    int done = 0;
    // De-interleaves into the frame's planes, filling across calls. With capacity 1024, 1000
    // already held and 100 given, 24 complete and send a frame and the other 76 start the next.
    while (done < frames) {
        if (soundFill_ == 0 && av_frame_make_writable(sound_) < 0) {
            setError(error, "out of memory for an audio frame");
            return false;
        }
        const int n = std::min(frames - done, capacity - soundFill_);
        for (int c = 0; c < audioChannels_; ++c) {
            float* plane = reinterpret_cast<float*>(sound_->extended_data[c]) + soundFill_;
            const float* in = samples + static_cast<std::size_t>(done) * audioChannels_ + c;
            for (int i = 0; i < n; ++i) plane[i] = in[static_cast<std::size_t>(i) * audioChannels_];
        }
        soundFill_ += n;
        done += n;
        // Counts the real samples, which encode uses to cut the encoder's padding.
        samplesIn_ += n;
        if (soundFill_ == capacity) {
            // The pts is the count of samples already sent, as the time base is one sample.
            sound_->pts = samplesSent_;
            samplesSent_ += soundFill_;
            soundFill_ = 0;
            if (!encode(audio_, audioStream_, sound_, error)) return false;
        }
    }
    return true;
}

bool VideoWriter::encode(AVCodecContext* codec, AVStream* stream, AVFrame* frame,
                         std::string* error) {
    // A null frame asks the encoder to flush, and the loop then drains until AVERROR_EOF.
    int rc = avcodec_send_frame(codec, frame);
    if (rc < 0) {
        setError(error, "encoding failed: " + avError(rc));
        return false;
    }
    for (;;) {
        rc = avcodec_receive_packet(codec, packet_);
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
        if (rc < 0) {
            setError(error, "encoding failed: " + avError(rc));
            return false;
        }
        if (codec == audio_) {
            // The last encoder frame is padded with silence; the file ends with the music.
            if (packet_->pts >= samplesIn_) {
                av_packet_unref(packet_);
                continue;
            }
            // An overlapping packet is shortened: with 2500 samples in, a packet at 2048 lasting
            // 1024 keeps 452.
            if (packet_->pts + packet_->duration > samplesIn_)
                packet_->duration = samplesIn_ - packet_->pts;
        }
        // The muxer may have changed the stream time base when writing the header, so timestamps
        // are converted.
        av_packet_rescale_ts(packet_, codec->time_base, stream->time_base);
        packet_->stream_index = stream->index;
        rc = av_interleaved_write_frame(format_, packet_);  // takes the packet's data
        if (rc < 0) {
            setError(error, "cannot write \"" + path_ + "\": " + avError(rc));
            return false;
        }
    }
}

bool VideoWriter::finish(std::string* error) {
    if (!headerDone_ || finished_) {
        setError(error, "the video is not open");
        return false;
    }
    bool ok = true;
    if (audio_) {
        if (soundFill_ > 0) {
            // A short last frame: the encoder pads it with silence.
            sound_->nb_samples = soundFill_;
            sound_->pts = samplesSent_;
            samplesSent_ += soundFill_;
            soundFill_ = 0;
            ok = encode(audio_, audioStream_, sound_, error);
        }
        // Audio is flushed before video, and nothing more is tried once a step fails.
        ok = ok && encode(audio_, audioStream_, nullptr, error);
    }
    ok = ok && encode(video_, videoStream_, nullptr, error);
    if (ok) {
        const int rc = av_write_trailer(format_);
        if (rc < 0) {
            setError(error, "cannot write \"" + path_ + "\": " + avError(rc));
            ok = false;
        }
    }
    // The file is closed before the rename, and finished_ makes later writes, a second finish and
    // the destructor's discard do nothing more.
    finished_ = true;
    close();
    if (ok && std::rename(partPath_.c_str(), path_.c_str()) != 0) {
        setError(error, "cannot write \"" + path_ + "\": " + std::strerror(errno));
        ok = false;
    }
    if (!ok) std::remove(partPath_.c_str());
    // Cleared so a later discard does not remove a path that has already been renamed or removed.
    fileOpen_ = false;
    return ok;
}

void VideoWriter::discard() {
    finished_ = true;
    close();
    // Only a ".part" that avio_open created is removed; earlier failures leave nothing on disk.
    if (fileOpen_) std::remove(partPath_.c_str());
    fileOpen_ = false;
}

void VideoWriter::close() {
    // The context frees streams but not its open I/O, so pb is closed first, and only while the
    // context still exists.
    if (format_ && format_->pb) avio_closep(&format_->pb);
    avformat_free_context(format_);
    format_ = nullptr;
    avcodec_free_context(&video_);
    avcodec_free_context(&audio_);
    av_frame_free(&picture_);
    av_frame_free(&sound_);
    av_packet_free(&packet_);
    sws_freeContext(scaler_);
    scaler_ = nullptr;
    videoStream_ = nullptr;
    audioStream_ = nullptr;
}
