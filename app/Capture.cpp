#include "app/Capture.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/CaptureOptions.h"
#include "app/CaptureProgress.h"
#include "app/ContactSheet.h"
#include "app/Demo.h"
#include "app/FixedStepClock.h"
#include "app/FramePipeline.h"
#include "app/FrameWriter.h"
#include "app/PngFrameWriter.h"
#include "app/VideoWriter.h"
#include "audio/MusicPlayer.h"
#include "framework/Output.h"
#include "framework/ShowClock.h"
#include "render/GLRenderDevice.h"
#include "render/OffscreenTarget.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;

// The first stop request ends the capture after the frame in hand (the output is completed
// with the frames so far); a second one ends the process at once.
void onStopSignal(int) {
    if (g_stop) _exit(1);
    g_stop = 1;
}

int fail(const std::string& message) {
    Output::error(("vantar capture: " + message).c_str());
    Output::flush();
    return 1;
}

// True when `path` can be created (tried with a scratch file next to it, removed at once).
bool canCreate(const std::string& path, std::string* error) {
    const std::string probe = path + ".part";
    std::FILE* file = std::fopen(probe.c_str(), "wb");
    if (!file) {
        if (error) *error = "cannot write \"" + path + "\"";
        return false;
    }
    std::fclose(file);
    std::remove(probe.c_str());
    return true;
}

// The music of frames [first, first + count) of the capture's samples, read from the
// looping track at the output rate and scaled by the frame's volume (0..100).
class MusicCutter {
public:
    MusicCutter(const DecodedAudio* track, int rate, int channels, double from, double to, int fps)
        : track_(track), rate_(rate), channels_(channels), fps_(fps) {
        start_ = static_cast<std::int64_t>(from * rate_ + 0.5);
        total_ = static_cast<std::int64_t>(to * rate_ + 0.5) - start_;
        buffer_.resize(static_cast<std::size_t>(rate_ / fps_ + 2) * channels_);
    }

    int rate() const { return rate_; }
    int channels() const { return channels_; }

    // Samples of frame k of the range, at `volume`; the last frame takes the rest.
    const float* frame(long k, bool last, int volume, int& frames) {
        const std::int64_t begin = std::min<std::int64_t>(total_, k * rate_ / fps_);
        const std::int64_t end = last ? total_ : std::min<std::int64_t>(total_, (k + 1) * rate_ / fps_);
        frames = static_cast<int>(end - begin);
        const std::size_t needed = static_cast<std::size_t>(frames) * channels_;
        if (buffer_.size() < needed) buffer_.resize(needed);  // only the last frame may be longer
        const float gain = static_cast<float>(std::clamp(volume, 0, 100)) / 100.0f;
        const std::int64_t length = track_ ? track_->frames() : 0;
        for (int i = 0; i < frames; ++i) {
            float* out = buffer_.data() + static_cast<std::size_t>(i) * channels_;
            if (length <= 0 || track_->channels != channels_) {
                std::fill(out, out + channels_, 0.0f);
                continue;
            }
            const std::int64_t at = (start_ + begin + i) % length;
            const float* in = track_->samples.data() + static_cast<std::size_t>(at) * channels_;
            for (int c = 0; c < channels_; ++c) out[c] = in[c] * gain;
        }
        return buffer_.data();
    }

private:
    const DecodedAudio* track_;
    int rate_;
    int channels_;
    int fps_;
    std::int64_t start_ = 0;  // track frame at `from` (before looping)
    std::int64_t total_ = 0;  // samples in the range
    std::vector<float> buffer_;
};

}  // namespace

int Capture::run(int argc, const char* const* argv) {
    CaptureOptions options;
    std::string error;
    if (!CaptureOptions::parse(argc, argv, options, &error)) return fail(error);
    if (options.help) {
        Output::trace("%s", CaptureOptions::usage());
        Output::flush();
        return 0;
    }

    // From here on a stop request ends the capture cleanly: what is written so far is
    // completed, or, before the first frame, nothing is left behind.
    g_stop = 0;
    auto previousInt = std::signal(SIGINT, onStopSignal);
    auto previousTerm = std::signal(SIGTERM, onStopSignal);
    auto previousHup = std::signal(SIGHUP, onStopSignal);
    struct RestoreSignals {
        void (*interrupt)(int), (*terminate)(int), (*hangUp)(int);
        ~RestoreSignals() {
            std::signal(SIGINT, interrupt);
            std::signal(SIGTERM, terminate);
            std::signal(SIGHUP, hangUp);
        }
    } restoreSignals{previousInt, previousTerm, previousHup};

    // No sound card: the music is decoded and read, never played to a device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    // As in the live show, the music starts decoding before anything else loads.
    MusicPlayer::instance().prefetch("data/mean.mp3");

    auto target = std::make_unique<OffscreenTarget>(options.width, options.height);
    if (!target->ok()) {
        // Too large for this device, or no headless OpenGL at all? A small target tells.
        const std::string why = target->error();
        target.reset();
        OffscreenTarget probe(16, 16);
        if (probe.ok() && (options.width > probe.maxWidth() || options.height > probe.maxHeight()))
            return fail("the size " + std::to_string(options.width) + "x" +
                        std::to_string(options.height) + " is beyond this device's limit of " +
                        std::to_string(probe.maxWidth()) + "x" + std::to_string(probe.maxHeight()));
        if (probe.ok())
            return fail("cannot draw at " + std::to_string(options.width) + "x" +
                        std::to_string(options.height) + " on this device: " + why);
        return fail("no headless OpenGL (EGL surfaceless): " + probe.error());
    }

    std::unique_ptr<FrameWriter> writer;
    if (options.output == CaptureOptions::Output::Video) {
        writer = std::make_unique<VideoWriter>(options.path, MusicPlayer::kFrequency, 2, options.crf);
    } else if (options.output == CaptureOptions::Output::Frames) {
        writer = std::make_unique<PngFrameWriter>(options.path);
    } else if (!canCreate(options.path, &error)) {
        return fail(error);
    }
    if (writer && !writer->open(options.width, options.height, options.fps, &error))
        return fail(error);

    // The live show's start-up, with the same trace and messages, the show clock current
    // and at 0 throughout as the live show's is.
    FixedStepClock clock(options.fps);
    ShowClock* previousClock = currentClock();
    setCurrentClock(&clock);
    auto device = std::make_unique<GLRenderDevice>();
    setCurrentDevice(device.get());
    target->bindFramebuffer();
    auto demo = std::make_unique<Demo>();
    demo->setExit([](int) {});  // the range ends at 170 s at the latest: no frame ends the show
    demo->init();
    Output::flush();
    const bool scriptMissing = demo->root == nullptr;

    // Every frame's spectrum and sound must come from the whole track: wait for its end.
    MusicPlayer::instance().waitUntilDecoded();
    DecodedAudio decoded;
    const DecodedAudio* track = nullptr;
    if (MusicPlayer::instance().hasStream()) {
        decoded = MusicPlayer::instance().audioOutput().streamAudio();
        track = &decoded;
    }
    MusicCutter music(track, MusicPlayer::kFrequency, 2, options.time(0), options.to, options.fps);

    const long preroll = options.firstFrame();
    const long frames = options.frameCount();
    const std::size_t frameBytes = target->frameBytes();

    std::unique_ptr<FramePipeline> pipeline;
    if (writer) pipeline = std::make_unique<FramePipeline>(*writer, frameBytes, 2);

    std::unique_ptr<ContactSheet> sheet;
    std::vector<std::uint8_t> pixels;  // the frame a contact sheet takes
    std::vector<long> sheetFrames;  // frame of the range for each slot, ascending
    long lastFrame = frames - 1;
    if (options.output == CaptureOptions::Output::ContactSheet) {
        sheet = std::make_unique<ContactSheet>(options.sheetFrames, options.width, options.height);
        pixels.resize(frameBytes);
        for (int i = 0; i < options.sheetFrames; ++i)
            sheetFrames.push_back(static_cast<long>((i + 0.5) * frames / options.sheetFrames));
        lastFrame = sheetFrames.back();
    }

    const long total = preroll + lastFrame + 1;
    CaptureProgress progress(total, isatty(2) != 0);
    const auto started = std::chrono::steady_clock::now();
    auto elapsed = [&]() {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };

    // One frame of the grid, as the window draws one: the fade, then the picture. The
    // volume the fade sets is what the live show's output holds until the next frame.
    int volume = 100;
    auto draw = [&](long gridFrame) {
        clock.setFrame(gridFrame);
        const float t = static_cast<float>(clock.now());
        demo->applyFadeAndEnd(t);
        demo->drawFrame(t);
        int faded = 0;
        if (Demo::fadeVolume(t, faded)) volume = faded;
    };

    bool ok = true;
    long done = 0;
    for (long j = 0; j < preroll && !g_stop; ++j) {
        draw(j);
        progress.update(++done, elapsed());
    }
    std::size_t nextSlot = 0;
    long written = 0;
    for (long k = 0; k <= lastFrame && ok && !g_stop; ++k) {
        const double t = options.time(k);
        draw(preroll + k);
        if (sheet) {
            if (nextSlot < sheetFrames.size() && sheetFrames[nextSlot] == k) {
                ok = target->readPixels(pixels.data(), pixels.size());
                if (!ok) error = "cannot read the frame back from OpenGL";
                while (nextSlot < sheetFrames.size() && sheetFrames[nextSlot] == k)
                    sheet->place(static_cast<int>(nextSlot++), pixels.data(), t);
            }
        } else {
            // Read into a free slot of the pipeline; its thread converts and encodes that
            // frame while the next one is drawn.
            ok = target->readPixels(pipeline->pixels(), frameBytes);
            if (!ok) error = "cannot read the frame back from OpenGL";
            int count = 0;
            const float* samples = nullptr;
            if (writer->wantsAudio()) samples = music.frame(k, k == frames - 1, volume, count);
            if (ok && !pipeline->submit(samples, count)) {
                error = pipeline->error();
                ok = false;
            }
        }
        if (ok) ++written;
        progress.update(++done, elapsed());
    }
    if (pipeline) {
        if (!pipeline->drain() && ok) {
            error = pipeline->error();
            ok = false;
        }
        pipeline.reset();  // the writer is the program thread's again
    }
    const bool stopped = g_stop != 0;
    progress.finish(done, elapsed(), stopped);

    setCurrentClock(previousClock);

    if (stopped && written == 0) {
        if (writer) writer->discard();
        setCurrentDevice(nullptr);
        Output::flush();
        return 1;  // stopped before the first frame: nothing to keep
    }
    if (ok && writer) ok = writer->finish(&error);
    if (ok && sheet) {
        if (stopped) error = "stopped before the sheet was complete";
        ok = !stopped && sheet->write(options.path, &error);
    }
    if (!ok) {
        if (writer) writer->discard();
        setCurrentDevice(nullptr);
        return fail(error);
    }
    setCurrentDevice(nullptr);
    Output::flush();
    if (stopped || scriptMissing) return 1;
    return 0;
}
