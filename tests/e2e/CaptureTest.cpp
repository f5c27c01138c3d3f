// Runs `vantar capture` on small shows made here: a grey layer whose level is a known
// expression of time and the spectrum bars over a generated tone. Checks the PNG frames,
// determinism, the MP4 as FFmpeg's own demuxer and decoders read it back, stopping with a
// signal, the contact sheet, and every refused command line.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <lame/lame.h>
#include <png.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/ContactSheet.h"
#include "app/PngFrameWriter.h"
#include "support/BlackShow.h"

namespace {

constexpr int kRate = 44100;
constexpr int kToneBin = 8;                                   // the bar the tone lights
constexpr double kToneHz = kToneBin * double(kRate) / 512.0;  // on the bin's centre: 689 Hz
constexpr double kToneLevel = 0.5;
constexpr double kHumHz = 220.0;  // a quiet second tone, so the signal is not periodic in 1024
constexpr double kHumLevel = 0.1;
constexpr double kTrackSeconds = 12.0;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The track's sample at frame i (both channels carry it).
double trackSample(long i) {
    const double t = static_cast<double>(i) / kRate;
    return kToneLevel * std::sin(2 * M_PI * kToneHz * t) + kHumLevel * std::sin(2 * M_PI * kHumHz * t);
}

// The tone as an MP3 (stereo, 44.1 kHz), made once per run.
const std::string& toneMp3() {
    static std::string mp3;
    if (!mp3.empty()) return mp3;
    const int frames = static_cast<int>(kTrackSeconds * kRate);
    std::vector<short> pcm(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) pcm[static_cast<std::size_t>(i)] = static_cast<short>(std::lround(32767 * trackSample(i)));
    lame_t lame = lame_init();
    lame_set_in_samplerate(lame, kRate);
    lame_set_out_samplerate(lame, kRate);
    lame_set_num_channels(lame, 2);
    lame_set_mode(lame, JOINT_STEREO);
    lame_set_brate(lame, 192);
    lame_set_quality(lame, 5);
    lame_set_bWriteVbrTag(lame, 1);  // the encoder delay is recorded: decoding is gapless
    lame_init_params(lame);
    std::vector<unsigned char> out(static_cast<std::size_t>(frames) * 5 / 4 + 7200 + 16384);
    int n = lame_encode_buffer(lame, pcm.data(), pcm.data(), frames, out.data(), static_cast<int>(out.size()));
    n += lame_encode_flush(lame, out.data() + n, static_cast<int>(out.size()) - n);
    out.resize(static_cast<std::size_t>(n));
    unsigned char tag[8192];
    const std::size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof tag);
    if (tagSize > 0 && tagSize <= out.size()) std::copy(tag, tag + tagSize, out.begin());
    lame_close(lame);
    mp3.assign(out.begin(), out.end());
    return mp3;
}

// A 2x2 white TGA (uncompressed, 24 bits).
std::string whiteTga() {
    std::string tga(18, '\0');
    tga[2] = 2;
    tga[12] = 2;
    tga[14] = 2;
    tga[16] = 24;
    tga += std::string(2 * 2 * 3, '\xff');
    return tga;
}

// The layer's grey level at t (0..255), as the script below sets it.
double greyAt(double t) { return t / 4.0 * 255.0; }

const char* kShowScript =
    "defineEffect group as Effect\n"
    "end\n"
    "defineEffect layer as FxGLLayerObject\n"
    "textureFilename : data/white.tga\n"
    "alpha : t/4\n"
    "sizex : (1)\n"
    "sizey : (1)\n"
    "transparency : solid\n"
    "end\n"
    "defineEffect bars as FxDrawSpectrum\n"
    "end\n"
    "createInstance of group as iDemo at 0 200\n"
    "createInstance of layer as layer1 at 0 200\n"
    "createInstance of bars as bars1 at 0 200\n"
    "addChild layer1 to iDemo\n"
    "addChild bars1 to iDemo\n"
    "bah\n";

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

// A show folder: the script, a white picture and the tone; removed afterwards.
class ShowFolder {
public:
    explicit ShowFolder(bool withScript = true) {
        char tmpl[] = "/tmp/vantar-capture-XXXXXX";
        dir_ = mkdtemp(tmpl);
        mkdir((dir_ + "/data").c_str(), 0755);
        if (withScript) writeFile(dir_ + "/iDemo.txt", kShowScript);
        writeFile(dir_ + "/data/white.tga", whiteTga());
        writeFile(dir_ + "/data/mean.mp3", toneMp3());
    }
    ~ShowFolder() { std::system(("rm -rf " + dir_).c_str()); }
    const std::string& dir() const { return dir_; }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    // Starts `vantar capture args...` in the folder; its output goes to files.
    pid_t start(const std::vector<std::string>& args) const {
        pid_t pid = fork();
        if (pid == 0) {
            if (chdir(dir_.c_str()) != 0) _exit(126);
            const std::string stdoutPath = dir_ + ".out", stderrPath = dir_ + ".err";
            int o = open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int e = open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int in = open("/dev/null", O_RDONLY);
            dup2(in, 0);
            dup2(o, 1);
            dup2(e, 2);
            unsetenv("DISPLAY");  // no X server is needed
            const std::string program = std::string(VANTAR_BINARY_DIR) + "/vantar";
            std::vector<const char*> argv{program.c_str(), "capture"};
            for (const std::string& a : args) argv.push_back(a.c_str());
            argv.push_back(nullptr);
            execv(program.c_str(), const_cast<char* const*>(argv.data()));
            _exit(127);
        }
        return pid;
    }
    Result finish(pid_t pid) const {
        Result run;
        int status = 0;
        waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        run.out = readFile(dir_ + ".out");
        run.err = readFile(dir_ + ".err");
        std::remove((dir_ + ".out").c_str());
        std::remove((dir_ + ".err").c_str());
        return run;
    }
    Result capture(const std::vector<std::string>& args) const { return finish(start(args)); }

    // Names in the folder (not recursive).
    std::set<std::string> entries(const std::string& sub = "") const {
        std::set<std::string> names;
        const std::string list = dir_ + ".ls";
        std::system(("ls -A '" + dir_ + "/" + sub + "' > '" + list + "' 2>/dev/null").c_str());
        std::istringstream in(readFile(list));
        std::remove(list.c_str());
        for (std::string line; std::getline(in, line);) names.insert(line);
        return names;
    }

private:
    std::string dir_;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // top row first
    int at(int x, int y, int c) const { return rgb[(static_cast<std::size_t>(y) * width + x) * 3 + c]; }
};

bool readPng(const std::string& path, Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) != 0;
}

// Screen column of the middle of spectrum bar i (the bars' view runs from -11 to 16).
int barColumn(int bar, int width) { return static_cast<int>((bar + 0.4 + 11.0) / 27.0 * width); }

// What a video file holds, decoded with FFmpeg.
struct Decoded {
    int streams = 0;
    int videoFrames = 0;
    int width = 0;
    int height = 0;
    AVRational rate{0, 1};
    std::string videoCodec;
    std::string audioCodec;
    int audioRate = 0;
    std::vector<float> left;       // the first channel, every decoded sample
    std::vector<std::uint8_t> y0;  // luma of the top-left pixel, per frame
    double videoStart = NAN;       // presentation time of the first picture, seconds
    double audioStart = NAN;       // ... and of the first decoded sample
    // Decoded samples that come before the first picture (encoder priming a container
    // does not trim): sample `lead() + i` plays with the capture's own sample i.
    long lead() const { return std::lround((videoStart - audioStart) * audioRate); }
    // Seconds of sound from the first picture on.
    double audioSeconds() const { return static_cast<double>(left.size()) / audioRate - (videoStart - audioStart); }
};

bool decodeVideoFile(const std::string& path, Decoded& d) {
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return false;
    avformat_find_stream_info(format, nullptr);
    d.streams = static_cast<int>(format->nb_streams);
    AVCodecContext* codecs[8] = {nullptr};
    for (unsigned i = 0; i < format->nb_streams && i < 8; ++i) {
        AVCodecParameters* par = format->streams[i]->codecpar;
        const AVCodec* codec = avcodec_find_decoder(par->codec_id);
        if (!codec) continue;
        codecs[i] = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(codecs[i], par);
        codecs[i]->pkt_timebase = format->streams[i]->time_base;
        avcodec_open2(codecs[i], codec, nullptr);
        if (par->codec_type == AVMEDIA_TYPE_VIDEO) {
            d.width = par->width;
            d.height = par->height;
            d.rate = format->streams[i]->avg_frame_rate;
            d.videoCodec = codec->name;
        } else if (par->codec_type == AVMEDIA_TYPE_AUDIO) {
            d.audioCodec = codec->name;
            d.audioRate = par->sample_rate;
        }
    }
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    auto drain = [&](AVCodecContext* c) {
        while (avcodec_receive_frame(c, frame) == 0) {
            const AVRational base = c->pkt_timebase;
            const double when = frame->best_effort_timestamp == AV_NOPTS_VALUE ? NAN : frame->best_effort_timestamp * av_q2d(base);
            if (c->codec_type == AVMEDIA_TYPE_VIDEO) {
                if (std::isnan(d.videoStart)) d.videoStart = when;
                ++d.videoFrames;
                d.y0.push_back(frame->data[0][0]);
            } else if (frame->format == AV_SAMPLE_FMT_FLTP) {
                if (std::isnan(d.audioStart)) d.audioStart = when;
                const float* s = reinterpret_cast<const float*>(frame->extended_data[0]);
                d.left.insert(d.left.end(), s, s + frame->nb_samples);
            }
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        const int i = packet->stream_index;
        if (i < 8 && codecs[i] && avcodec_send_packet(codecs[i], packet) >= 0) drain(codecs[i]);
        av_packet_unref(packet);
    }
    for (AVCodecContext* c : codecs) {
        if (!c) continue;
        avcodec_send_packet(c, nullptr);
        drain(c);
        avcodec_free_context(&c);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avformat_close_input(&format);
    return true;
}

// ---------------------------------------------------------------------------------------

TEST(CaptureTest, OneSecondOfPngFramesShowsTheLayerAtEachFramesTimeAndTheTonesBar) {
    ShowFolder show;
    const Result run = show.capture({"frames", "--fps", "30", "--size", "160x120", "--to", "1"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The live show's start-up trace.
    EXPECT_EQ(run.out.rfind("streaming file [", 0), 0u) << run.out.substr(0, 200);
    EXPECT_NE(run.out.find("opening iDemo.txt\n"), std::string::npos);
    EXPECT_NE(run.err.find("capture: 100 % (30/30 frames"), std::string::npos) << run.err;

    const std::set<std::string> files = show.entries("frames");
    ASSERT_EQ(files.size(), 30u);
    EXPECT_EQ(*files.begin(), "frame_000000.png");
    EXPECT_EQ(*files.rbegin(), "frame_000029.png");

    for (int k : {0, 7, 15, 29}) {
        SCOPED_TRACE(k);
        Picture p;
        ASSERT_TRUE(readPng(show.path("frames/" + PngFrameWriter::frameName(k)), p));
        ASSERT_EQ(p.width, 160);
        ASSERT_EQ(p.height, 120);
        const double grey = greyAt(k / 30.0);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(p.at(10, 60, c), grey, 1.0);  // left of the bars
        if (k >= 15) {
            // The tone's bar reaches the top; bars far from its bin stay flat.
            EXPECT_EQ(p.at(barColumn(kToneBin, 160), 3, 0), 0);
            EXPECT_NEAR(p.at(barColumn(13, 160), 3, 0), grey, 1.0);
            EXPECT_NEAR(p.at(barColumn(15, 160), 3, 0), grey, 1.0);
            // The bars are symmetric about the middle: the bottom row too.
            EXPECT_EQ(p.at(barColumn(kToneBin, 160), 116, 0), 0);
        }
    }
}

TEST(CaptureTest, CapturesAreIdenticalAndALaterRangeMatchesTheSameFramesOfAWholeOne) {
    ShowFolder show;
    const std::vector<std::string> common{"--fps", "10", "--size", "64x48"};
    auto with = [&](std::vector<std::string> args) {
        args.insert(args.end(), common.begin(), common.end());
        return args;
    };
    ASSERT_EQ(show.capture(with({"a", "--to", "3"})).status, 0);
    ASSERT_EQ(show.capture(with({"b", "--to", "3"})).status, 0);
    ASSERT_EQ(show.capture(with({"c", "--from", "2", "--to", "3"})).status, 0);
    // A start between two frames (2.05 s at 10 fps) starts at the next one, 2.1 s.
    ASSERT_EQ(show.capture(with({"d", "--from", "2.05", "--to", "3"})).status, 0);
    ASSERT_EQ(show.entries("a").size(), 30u);
    ASSERT_EQ(show.entries("c").size(), 10u);
    ASSERT_EQ(show.entries("d").size(), 9u);
    for (int k = 0; k < 30; ++k) {
        const std::string name = PngFrameWriter::frameName(k);
        Picture a, b;
        ASSERT_TRUE(readPng(show.path("a/" + name), a));
        ASSERT_TRUE(readPng(show.path("b/" + name), b));
        EXPECT_EQ(a.rgb, b.rgb) << name;
        if (k >= 20) {
            Picture c;
            ASSERT_TRUE(readPng(show.path("c/" + PngFrameWriter::frameName(k - 20)), c));
            EXPECT_EQ(a.rgb, c.rgb) << name;
        }
        if (k >= 21) {
            Picture d;
            ASSERT_TRUE(readPng(show.path("d/" + PngFrameWriter::frameName(k - 21)), d));
            EXPECT_EQ(a.rgb, d.rgb) << name;
        }
    }
}

TEST(CaptureTest, Mp4HoldsH264AtTheRateAndSizeAndTheMusicOfTheRange) {
    ShowFolder show;
    const Result run = show.capture({"show.mp4", "--fps", "25", "--size", "160x120", "--from", "1", "--to", "3"});
    ASSERT_EQ(run.status, 0) << run.err;
    Decoded d;
    ASSERT_TRUE(decodeVideoFile(show.path("show.mp4"), d));
    EXPECT_EQ(d.streams, 2);
    EXPECT_EQ(d.videoCodec, "h264");
    EXPECT_EQ(d.audioCodec, "aac");
    EXPECT_EQ(d.videoFrames, 50);
    EXPECT_EQ(d.width, 160);
    EXPECT_EQ(d.height, 120);
    EXPECT_EQ(d.rate.num, 25);
    EXPECT_EQ(d.rate.den, 1);
    EXPECT_EQ(d.audioRate, kRate);
    EXPECT_NEAR(d.audioSeconds(), 2.0, 1024.0 / kRate);
    EXPECT_EQ(d.lead(), 0);  // the container trims the encoder's priming
    // The first frame's corner: the layer's grey at t = 1 (video range luma, 16..235).
    ASSERT_FALSE(d.y0.empty());
    EXPECT_NEAR(d.y0[0], 16 + greyAt(1.0) * 219 / 255, 3);

    // At 1.5 s into the show (0.5 s into the file) the music is the track's own samples.
    const std::size_t at = kRate / 2;
    double error = 0, signal = 0;
    for (std::size_t i = at; i < at + 2048; ++i) {
        const double expected = trackSample(static_cast<long>(i) + kRate);
        const double got = d.left[i + static_cast<std::size_t>(d.lead())];
        error += (got - expected) * (got - expected);
        signal += expected * expected;
    }
    EXPECT_LT(std::sqrt(error / signal), 0.1);
}

TEST(CaptureTest, MusicPastOneHundredSixtySecondsFadesAsTheLiveShowSetsTheVolume) {
    ShowFolder show;
    // Matroska keeps the AAC encoder's priming samples and starts the pictures after them,
    // in sync by its timestamps, which count whole milliseconds: there the samples may sit
    // up to a millisecond (44 samples) from where the timestamps place them.
    for (const auto& [name, slack] : {std::pair<const char*, long>{"end.mp4", 0}, {"end.mkv", 44}}) {
        SCOPED_TRACE(name);
        const Result run = show.capture({name, "--fps", "10", "--size", "32x24", "--from", "164", "--to", "166"});
        ASSERT_EQ(run.status, 0) << run.err;
        Decoded d;
        ASSERT_TRUE(decodeVideoFile(show.path(name), d));
        EXPECT_EQ(d.streams, 2);
        EXPECT_EQ(d.videoFrames, 20);
        EXPECT_NEAR(d.audioSeconds(), 2.0, 1024.0 / kRate);
        // The frame at 164.5 s sets the volume to 55, the one at 165.5 s to 45; each holds
        // for its tenth of a second. The track loops: show time t plays track frame
        // t * rate modulo its length.
        const long length = static_cast<long>(kTrackSeconds * kRate);
        for (const auto& [seconds, volume] : {std::pair<double, int>{164.5, 55}, {165.5, 45}}) {
            const long at = static_cast<long>((seconds - 164.0) * kRate) + 512;
            double best = 1e9;
            for (long lead = d.lead() - slack; lead <= d.lead() + slack; ++lead) {
                double error = 0, signal = 0;
                for (long i = at; i < at + 2048; ++i) {
                    const long trackFrame = (i + 164L * kRate) % length;
                    const double expected = volume / 100.0 * trackSample(trackFrame);
                    const double got = d.left[static_cast<std::size_t>(i + lead)];
                    error += (got - expected) * (got - expected);
                    signal += expected * expected;
                }
                best = std::min(best, std::sqrt(error / signal));
            }
            EXPECT_LT(best, 0.1) << seconds;
        }
    }
}

TEST(CaptureTest, AStopSignalLeavesAPlayableVideoOfTheFramesSoFar) {
    ShowFolder show;
    const pid_t pid = show.start({"long.mp4", "--fps", "60", "--size", "64x48"});
    // Wait until the first progress line (10 %) shows frames are being written, then stop.
    const std::string errPath = show.dir() + ".err";
    for (int i = 0; i < 600 && readFile(errPath).find("capture: 10 %") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    kill(pid, SIGINT);
    const Result run = show.finish(pid);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("capture: stopped after"), std::string::npos) << run.err;
    Decoded d;
    ASSERT_TRUE(decodeVideoFile(show.path("long.mp4"), d));
    EXPECT_GE(d.videoFrames, 1020);
    EXPECT_LT(d.videoFrames, 10200);
    // The music stops with the pictures.
    EXPECT_NEAR(d.audioSeconds(), d.videoFrames / 60.0, 1024.0 / kRate);

    // Stopped during start-up, before any frame: nothing is left behind.
    const pid_t early = show.start({"early.mp4", "--fps", "60", "--size", "64x48"});
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    kill(early, SIGINT);
    const Result stoppedEarly = show.finish(early);
    EXPECT_NE(stoppedEarly.status, 0);
    EXPECT_EQ(show.entries().count("early.mp4"), 0u);
    EXPECT_EQ(show.entries().count("early.mp4.part"), 0u);
}

TEST(CaptureTest, ContactSheetPlacesEvenlySpacedFramesWithTheirTimes) {
    ShowFolder show;
    const Result run = show.capture({"--contact-sheet", "sheet.png", "--frames", "4", "--fps", "10",
                                  "--size", "64x48", "--to", "4"});
    ASSERT_EQ(run.status, 0) << run.err;
    Picture p;
    ASSERT_TRUE(readPng(show.path("sheet.png"), p));
    const ContactSheet layout(4, 64, 48);
    EXPECT_EQ(p.width, layout.width());
    EXPECT_EQ(p.height, layout.height());
    // Frames 5, 15, 25, 35 of 40: 0.5 s, 1.5 s, 2.5 s, 3.5 s.
    for (int slot = 0; slot < 4; ++slot) {
        int x = 0, y = 0;
        layout.slotOrigin(slot, x, y);
        EXPECT_NEAR(p.at(x + 4, y + 24, 1), greyAt(0.5 + slot), 1.0) << slot;
    }
    EXPECT_EQ(ContactSheet::label(1.5), "1.50s");
    EXPECT_EQ(show.entries().count("sheet.png.part"), 0u);
}

TEST(CaptureTest, AShowWithoutItsScriptWritesBlackFramesWithTheLiveShowsMessageAndStatusOne) {
    ShowFolder show(false);
    const Result run = show.capture({"black", "--fps", "5", "--size", "32x24", "--to", "1"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("opening iDemo.txt\ncouldn't open iDemo.txt\n"), std::string::npos) << run.out;
    ASSERT_EQ(show.entries("black").size(), 5u);
    Picture p;
    ASSERT_TRUE(readPng(show.path("black/frame_000004.png"), p));
    EXPECT_EQ(p.rgb, std::vector<std::uint8_t>(32 * 24 * 3, 0));
}

// The live show's start-up trace, byte for byte: a show that draws nothing, without music
// (what the live show prints for it from start to end; see VantarE2ETest).
TEST(CaptureTest, StartsUpWithTheLiveShowsTraceByteForByte) {
    ShowFolder show;
    writeFile(show.path("iDemo.txt"), kBlackShow);
    std::remove(show.path("data/mean.mp3").c_str());
    const Result run = show.capture({"quiet.mkv", "--fps", "5", "--size", "32x24", "--to", "1"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, kBlackShowTrace);
    // Without music the video still carries its sound track, silent, as long as the range.
    Decoded d;
    ASSERT_TRUE(decodeVideoFile(show.path("quiet.mkv"), d));
    EXPECT_EQ(d.streams, 2);
    EXPECT_EQ(d.videoFrames, 5);
    ASSERT_FALSE(d.left.empty());
    EXPECT_EQ(*std::max_element(d.left.begin(), d.left.end()), 0.0f);
    EXPECT_NEAR(d.audioSeconds(), 1.0, 1024.0 / kRate);
}

TEST(CaptureTest, RefusedCommandLinesSayWhyExitWithOneAndLeaveNothingBehind) {
    ShowFolder show;
    writeFile(show.path("plainfile"), "x");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"nowhere/deeper/out.mp4"}, "cannot write \"nowhere/deeper/out.mp4\""},
        {{"plainfile/out.mkv"}, "cannot write \"plainfile/out.mkv\""},
        {{"nowhere/frames/"}, "cannot write \"nowhere/frames\""},
        {{"--contact-sheet", "nowhere/sheet.png"}, "cannot write \"nowhere/sheet.png\""},
        {{"out.avi"}, "unknown output type \"out.avi\": use .mp4 or .mkv for a video, or a folder for PNG frames"},
        {{"--contact-sheet", "sheet.jpg"}, "the contact sheet must be a .png file (got \"sheet.jpg\")"},
        {{"--contact-sheet", "sheet.png", "--frames", "400", "--size", "16384x16384"},
         "a contact sheet of 400 frames of 16384x16384 would be over 1 GiB"},
        {{"out.mp4", "--size", "641x480"}, "size must be WIDTHxHEIGHT, two positive even numbers (got \"641x480\")"},
        {{"out.mp4", "--size", "0x480"}, "size must be WIDTHxHEIGHT, two positive even numbers (got \"0x480\")"},
        {{"out.mp4", "--size", "-640x480"}, "size must be WIDTHxHEIGHT, two positive even numbers (got \"-640x480\")"},
        {{"out.mp4", "--size", "640"}, "size must be WIDTHxHEIGHT, two positive even numbers (got \"640\")"},
        {{"out.mp4", "--size", "32768x32768"}, "is beyond this device's limit of"},
        {{"out.mp4", "--fps", "0"}, "fps must be a whole number from 1 to 240 (got \"0\")"},
        {{"out.mp4", "--fps", "241"}, "fps must be a whole number from 1 to 240 (got \"241\")"},
        {{"out.mp4", "--fps", "2.5"}, "fps must be a whole number from 1 to 240 (got \"2.5\")"},
        {{"out.mp4", "--from", "-1"}, "the range must lie within 0 to 170 seconds and not be empty (got -1 to 170)"},
        {{"out.mp4", "--to", "170.5"}, "the range must lie within 0 to 170 seconds and not be empty (got 0 to 170.5)"},
        {{"out.mp4", "--from", "5", "--to", "5"}, "the range must lie within 0 to 170 seconds and not be empty (got 5 to 5)"},
        {{"out.mp4", "--from", "6", "--to", "5"}, "the range must lie within 0 to 170 seconds and not be empty (got 6 to 5)"},
        {{"out.mp4", "--from", "soon"}, "from must be a time in seconds (got \"soon\")"},
        {{"out.mp4", "--speed", "2"}, "unknown option \"--speed\""},
        {{"out.mp4", "--fps"}, "option --fps needs a value"},
        {{}, "no output given"},
    };
    const std::set<std::string> before = show.entries();
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        const Result run = show.capture(c.args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err.rfind("vantar capture: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.err.back(), '\n');
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.out, "");  // refused before the show starts
        EXPECT_EQ(show.entries(), before);
    }
}

}  // namespace
