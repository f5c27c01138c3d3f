// The video writer on its own: the picture comes out top-down with its colours, and reading
// a frame back from OpenGL and converting it to the encoder's format allocates nothing.

#include "app/VideoWriter.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "render/GLRenderDevice.h"
#include "render/OffscreenTarget.h"

// Every heap allocation of the process, C and C++ alike (FFmpeg allocates through
// posix_memalign), is counted while `g_counting` is set.
namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
std::atomic<long> g_bytes{0};
void count(std::size_t bytes) {
    if (!g_counting.load(std::memory_order_relaxed)) return;
    g_allocations.fetch_add(1);
    g_bytes.fetch_add(static_cast<long>(bytes));
}
}  // namespace

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);

void* malloc(std::size_t size) {
    count(size);
    return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
    count(n * size);
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) {
    count(size);
    return __libc_realloc(p, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    count(size);
    *out = __libc_memalign(alignment, size);
    return *out ? 0 : ENOMEM;
}
}

namespace {

std::string tempPath(const char* name) {
    return std::string("/tmp/vantar-videowriter-") + std::to_string(getpid()) + "-" + name;
}

// YUV of one pixel of the first decoded picture.
struct Yuv {
    int y = -1, u = -1, v = -1;
};

bool firstPicture(const std::string& path, int x, int yPos, Yuv& out) {
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return false;
    avformat_find_stream_info(format, nullptr);
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    bool found = false;
    if (index >= 0) {
        const AVCodec* codec = avcodec_find_decoder(format->streams[index]->codecpar->codec_id);
        AVCodecContext* c = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(c, format->streams[index]->codecpar);
        avcodec_open2(c, codec, nullptr);
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        bool flushed = false;
        while (!found) {
            if (!flushed) {
                if (av_read_frame(format, packet) < 0) {
                    avcodec_send_packet(c, nullptr);
                    flushed = true;
                } else {
                    if (packet->stream_index == index) avcodec_send_packet(c, packet);
                    av_packet_unref(packet);
                }
            }
            if (avcodec_receive_frame(c, frame) == 0) {
                out.y = frame->data[0][yPos * frame->linesize[0] + x];
                out.u = frame->data[1][(yPos / 2) * frame->linesize[1] + x / 2];
                out.v = frame->data[2][(yPos / 2) * frame->linesize[2] + x / 2];
                found = true;
            } else if (flushed) {
                break;
            }
        }
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&c);
    }
    avformat_close_input(&format);
    return found;
}

TEST(VideoWriterTest, PicturesComeOutTopDownInTheirColours) {
    const int w = 64, h = 48;
    // As GL reads it: bottom row first. The bottom half is blue, the top half red.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, 255);
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(row) * w + x) * 4];
            const bool bottom = row < h / 2;
            p[0] = bottom ? 0 : 255;
            p[1] = 0;
            p[2] = bottom ? 255 : 0;
        }
    const std::string path = tempPath("colours.mp4");
    {
        VideoWriter writer(path, 0, 0, 0);  // lossless, no sound
        std::string error;
        ASSERT_TRUE(writer.open(w, h, 25, &error)) << error;
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(writer.writeFrame(rgba.data(), &error)) << error;
        ASSERT_TRUE(writer.finish(&error)) << error;
    }
    Yuv top, bottom;
    ASSERT_TRUE(firstPicture(path, 10, 4, top));
    ASSERT_TRUE(firstPicture(path, 10, h - 5, bottom));
    std::remove(path.c_str());
    // BT.709 in video range: red is Y 63, U 102, V 240; blue is Y 32, U 240, V 118.
    EXPECT_NEAR(top.y, 63, 2);
    EXPECT_NEAR(top.u, 102, 2);
    EXPECT_NEAR(top.v, 240, 2);
    EXPECT_NEAR(bottom.y, 32, 2);
    EXPECT_NEAR(bottom.u, 240, 2);
    EXPECT_NEAR(bottom.v, 118, 2);
}

// The drawing is completed first (the rasteriser allocates its own bins as it flushes;
// that is drawing, not read-back). Then Mesa books the read itself with one small transfer
// record of its own (40 bytes here); no frame-sized buffer is made per frame anywhere, and
// the conversion allocates nothing at all.
TEST(VideoWriterTest, ReadingBackAndConvertingAFrameAllocatesNoFrameBuffers) {
    OffscreenTarget target(320, 240);
    if (!target.ok()) GTEST_SKIP() << "no headless OpenGL: " << target.error();
    GLRenderDevice device;
    const std::string path = tempPath("quiet.mkv");
    VideoWriter writer(path, 44100, 2);
    std::string error;
    ASSERT_TRUE(writer.open(320, 240, 30, &error)) << error;
    std::vector<std::uint8_t> pixels(target.frameBytes());
    long readBytes = 0, convertAllocations = 0;
    const int frames = 20;
    for (int frame = 0; frame < frames; ++frame) {
        device.setClearColor(0xff000000u | static_cast<unsigned>(frame * 10));
        device.clearColorBuffer();
        target.readPixel(0, 0);  // completes the drawing
        g_allocations = 0;
        g_bytes = 0;
        g_counting = true;
        const bool read = target.readPixels(pixels.data(), pixels.size());
        const long bytesInRead = g_bytes;
        g_allocations = 0;
        writer.convert(pixels.data());
        g_counting = false;
        ASSERT_TRUE(read);
        if (frame > 0) {  // the first frame may set up lazily
            readBytes += bytesInRead;
            convertAllocations += g_allocations;
        }
        ASSERT_TRUE(writer.encodeConverted(&error)) << error;
    }
    EXPECT_EQ(convertAllocations, 0);
    EXPECT_LT(readBytes / (frames - 1), 256);  // a frame is 307200 bytes
    writer.discard();
    EXPECT_NE(access(path.c_str(), F_OK), 0);  // discarded: nothing left
}

// A capture that fails part way discards its file: a video of the same name made before
// stays as it was, and no partial file is left beside it.
TEST(VideoWriterTest, ADiscardedVideoLeavesAnEarlierFileOfItsNameAlone) {
    const std::string path = tempPath("earlier.mp4");
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("earlier", f);
        std::fclose(f);
    }
    std::vector<std::uint8_t> rgba(32 * 24 * 4, 128);
    VideoWriter writer(path, 44100, 2);
    std::string error;
    ASSERT_TRUE(writer.open(32, 24, 10, &error)) << error;
    ASSERT_TRUE(writer.writeFrame(rgba.data(), &error)) << error;
    EXPECT_EQ(access((path + ".part").c_str(), F_OK), 0);  // written aside while it runs
    writer.discard();
    EXPECT_NE(access((path + ".part").c_str(), F_OK), 0);
    char text[16] = {0};
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    std::remove(path.c_str());
    EXPECT_STREQ(text, "earlier");
}

}  // namespace
