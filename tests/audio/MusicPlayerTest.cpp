#include "audio/MusicPlayer.h"

#include "audio/AudioOutput.h"
#include "audio/Mp3Decoder.h"
#include "audio/Spectrum.h"
#include "audio/TrackBuffer.h"
#include "framework/Output.h"
#include "framework/ShowClock.h"
#include "support/OutputCapture.h"

#include <gtest/gtest.h>
#include <lame/lame.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Sets SDL_AUDIODRIVER for as long as it lives, then puts the old value back.
class DriverGuard {
public:
    explicit DriverGuard(const char* driver) {
        const char* old = std::getenv("SDL_AUDIODRIVER");
        hadOld_ = old != nullptr;
        if (old) old_ = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~DriverGuard() {
        if (hadOld_) setenv("SDL_AUDIODRIVER", old_.c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
    }

private:
    bool hadOld_ = false;
    std::string old_;
};

// Encodes mono PCM (duplicated to every channel) with LAME, CBR 128 kbit/s, by default with
// the Info header that carries the frame count.
std::vector<unsigned char> encodePcm(int rate, int channels, const std::vector<short>& pcm, bool infoHeader = true) {
    lame_t lame = lame_init();
    lame_set_in_samplerate(lame, rate);
    lame_set_out_samplerate(lame, rate);
    lame_set_num_channels(lame, channels);
    lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(lame, 128);
    lame_set_quality(lame, 7);
    lame_set_bWriteVbrTag(lame, infoHeader ? 1 : 0);
    lame_init_params(lame);
    const int frames = static_cast<int>(pcm.size());
    std::vector<unsigned char> mp3(static_cast<std::size_t>(frames) * 5 / 4 + 7200 + 16384);
    int n = lame_encode_buffer(lame, pcm.data(), pcm.data(), frames, mp3.data(), static_cast<int>(mp3.size()));
    n += lame_encode_flush(lame, mp3.data() + n, static_cast<int>(mp3.size()) - n);
    mp3.resize(static_cast<std::size_t>(n));
    unsigned char tag[8192];
    std::size_t tagSize = infoHeader ? lame_get_lametag_frame(lame, tag, sizeof tag) : 0;
    if (tagSize > 0 && tagSize <= mp3.size()) std::copy(tag, tag + tagSize, mp3.begin());
    lame_close(lame);
    return mp3;
}

// Encodes `seconds` of a 1 kHz tone at half scale.
std::vector<unsigned char> encodeTone(int rate, int channels, double seconds, bool infoHeader = true) {
    const int frames = static_cast<int>(rate * seconds);
    std::vector<short> pcm(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        pcm[i] = static_cast<short>(16000 * std::sin(2 * kPi * 1000.0 * i / rate));
    return encodePcm(rate, channels, pcm, infoHeader);
}

// Encodes `seconds` of a tone sweeping from 200 Hz up to 8 kHz, so that every instant of
// the track has a spectrum of its own.
std::vector<unsigned char> encodeSweep(int rate, int channels, double seconds) {
    const int frames = static_cast<int>(rate * seconds);
    std::vector<short> pcm(static_cast<std::size_t>(frames));
    double phase = 0;
    for (int i = 0; i < frames; ++i) {
        const double f = 200.0 + (8000.0 - 200.0) * i / frames;
        phase += 2 * kPi * f / rate;
        pcm[i] = static_cast<short>(16000 * std::sin(phase));
    }
    return encodePcm(rate, channels, pcm);
}

// A show clock that stands at whatever instant the test sets; current while it lives.
class StoppedClock : public ShowClock {
public:
    StoppedClock() : previous_(currentClock()) { setCurrentClock(this); }
    ~StoppedClock() override { setCurrentClock(previous_); }
    double now() const override { return t; }
    double t = 0;

private:
    ShowClock* previous_;
};

// The test runner starts each test of this file as a process of its own, several at once:
// each process writes its fixtures under names of its own, so that one process never reads
// a file another is rewriting or has removed.
std::string writeFixture(const std::string& name, const std::vector<unsigned char>& bytes) {
    std::string path = ::testing::TempDir() + "vantar_music_" + std::to_string(getpid()) + "_" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

std::vector<unsigned char> truncated(std::vector<unsigned char> bytes, std::size_t keep) {
    bytes.resize(keep);
    return bytes;
}

bool allZero(const float* v, int n) {
    for (int i = 0; i < n; ++i)
        if (v[i] != 0.0f) return false;
    return true;
}

// Polls the spectrum for up to about two seconds until it shows sound; never a timing
// assertion, only a bound so that a silent player cannot hang the test.
bool spectrumBecomesNonZero(MusicPlayer& player) {
    float values[MusicPlayer::kSpectrumSize];
    for (int i = 0; i < 200; ++i) {
        player.getSpectrum(values);
        if (!allZero(values, MusicPlayer::kSpectrumSize)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

class MusicPlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        tone_ = writeFixture("tone.mp3", encodeTone(44100, 2, 0.5));
        std::vector<unsigned char> bytes = encodeTone(44100, 2, 0.5);
        cut_ = writeFixture("cut.mp3", truncated(bytes, bytes.size() / 2));
        std::vector<unsigned char> garbage(20000);
        for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<unsigned char>(i * 7919 % 251);
        garbage_ = writeFixture("garbage.mp3", garbage);
        empty_ = writeFixture("empty.mp3", {});
    }
    static void TearDownTestSuite() {
        for (const std::string* path : {&tone_, &cut_, &garbage_, &empty_}) std::remove(path->c_str());
    }
    static std::string tone_, cut_, garbage_, empty_;
};
std::string MusicPlayerTest::tone_, MusicPlayerTest::cut_, MusicPlayerTest::garbage_, MusicPlayerTest::empty_;

// What load and then play print, for each way start-up can go wrong, and that the show
// goes on afterwards: no current player, spectra all zero, volume calls harmless.
TEST_F(MusicPlayerTest, FailuresPrintTheirMessagesInOrderAndLeaveNoStream) {
    struct Case {
        const char* name;
        const char* driver;     // SDL_AUDIODRIVER during the test
        std::uint32_t version;  // what the audio layer reports
        std::string file;
        const char* loadOut;
        const char* playOut;
    };
    const Case cases[] = {
        {"missing file", "dummy", AudioOutput::kInterfaceVersion, "/nonexistent/data/mean.mp3",
         "file could not be played\n", "error, stream is null!\n"},
        {"not MPEG data", "dummy", AudioOutput::kInterfaceVersion, garbage_,
         "file could not be played\n", "error, stream is null!\n"},
        {"empty file", "dummy", AudioOutput::kInterfaceVersion, empty_,
         "file could not be played\n", "error, stream is null!\n"},
        {"device fails (a good file is never looked at)", "no-such-driver", AudioOutput::kInterfaceVersion, tone_,
         "Can't initialize device", "error, stream is null!\n"},
        {"other interface version, then a missing file", "dummy", 0x00070001, "/nonexistent/mean.mp3",
         "BASS version 1.8 was not loaded\nfile could not be played\n", "error, stream is null!\n"},
        {"other interface version, then a device failure", "no-such-driver", 0x00090001, tone_,
         "BASS version 1.8 was not loaded\nCan't initialize device", "error, stream is null!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DriverGuard driver(c.driver);
        MusicPlayer player(c.version);
        OutputCapture capture;
        player.load(c.file);
        EXPECT_EQ(capture.out(), c.loadOut);
        capture.clear();
        player.play();
        EXPECT_EQ(capture.out(), c.playOut);
        capture.clear();

        EXPECT_EQ(currentPlayer(), nullptr);
        EXPECT_FALSE(player.hasStream());
        float values[MusicPlayer::kSpectrumSize];
        std::fill(values, values + MusicPlayer::kSpectrumSize, 7.0f);
        player.setVolume(50);
        player.getSpectrum(values);
        EXPECT_TRUE(allZero(values, MusicPlayer::kSpectrumSize));
        player.setVolume(0);
        player.play();  // a second play is as harmless as the first
        EXPECT_EQ(capture.out(), "error, stream is null!\n");
        EXPECT_EQ(capture.err(), "");
    }
}

// A real file: the length line (no line end), the player becomes current, playing makes
// the spectrum live, the master volume leaves the spectrum alone, and the short track
// keeps sounding past its end because it loops.
TEST_F(MusicPlayerTest, PlaysARealFileLoopingWithALiveSpectrum) {
    struct Case {
        const char* name;
        int rate;
        int channels;
        double seconds;
    };
    const Case cases[] = {
        {"44100 Hz stereo", 44100, 2, 0.5},
        {"22050 Hz mono, converted for the device", 22050, 1, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = writeFixture("real.mp3", encodeTone(c.rate, c.channels, c.seconds));
        DecodedAudio decoded;
        ASSERT_TRUE(Mp3Decoder::decodeFile(path, decoded));
        const long long bytes = static_cast<long long>(decoded.frames()) * c.channels * 2;

        DriverGuard driver("dummy");
        MusicPlayer player;
        OutputCapture capture;
        player.load(path);
        EXPECT_EQ(capture.out(), "streaming file [" + std::to_string(bytes) + " bytes]");
        EXPECT_EQ(player.lengthBytes(), bytes);
        EXPECT_EQ(currentPlayer(), &player);

        float values[MusicPlayer::kSpectrumSize];
        player.getSpectrum(values);
        EXPECT_TRUE(allZero(values, MusicPlayer::kSpectrumSize)) << "nothing plays before play()";

        capture.clear();
        player.play();
        EXPECT_EQ(capture.out(), "");
        player.setVolume(0);
        EXPECT_TRUE(spectrumBecomesNonZero(player));

        // Past the end of the track (the tone fills it, so every window shows sound).
        std::this_thread::sleep_for(std::chrono::duration<double>(c.seconds + 0.1));
        EXPECT_TRUE(spectrumBecomesNonZero(player));
        std::remove(path.c_str());
    }
    EXPECT_EQ(currentPlayer(), nullptr) << "a destroyed player is no longer current";
}

// A file cut short (half a download) plays what decodes, after one line saying it ended
// early; whole files, with or without trailing tags, print no such line. The announced
// length is the length that then decodes, in every case.
TEST_F(MusicPlayerTest, ACutShortFilePlaysWhatDecodesAfterOneLine) {
    const std::vector<unsigned char> info = encodeTone(44100, 2, 0.5);
    const std::vector<unsigned char> plain = encodeTone(44100, 2, 0.5, false);
    auto withTail = [](std::vector<unsigned char> bytes, const std::string& tail) {
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        bool cut;
    };
    const Case cases[] = {
        {"Info header, cut in the middle", truncated(info, info.size() / 2), true},
        {"Info header, cut in the last frame", truncated(info, info.size() - 50), true},
        {"Info header, whole", info, false},
        {"no header, cut in the middle", truncated(plain, plain.size() / 2 + 7), true},
        {"no header, cut in the last frame", truncated(plain, plain.size() - 50), true},
        {"no header, cut just after a frame's first byte", withTail(plain, "\xff"), true},
        {"no header, whole", plain, false},
        {"no header, an ID3v1 tag after the audio", withTail(plain, "TAG" + std::string(125, ' ')), false},
        {"no header, zero padding after the audio", withTail(plain, std::string(1000, '\0')), false},
    };
    DriverGuard driver("dummy");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = writeFixture("cut.mp3", c.bytes);
        MusicPlayer player;
        OutputCapture capture;
        player.load(path);
        ASSERT_TRUE(player.hasStream()) << capture.out();
        player.waitUntilDecoded();
        const DecodedAudio track = player.audioOutput().streamAudio();
        ASSERT_GT(track.frames(), 0);
        EXPECT_EQ(player.lengthBytes(), track.frames() * 2 * 2) << "the announced length is what decoded";
        char line[512] = "";
        if (c.cut)
            std::snprintf(line, sizeof line, "%s ended early: playing the first %.1f seconds\n", path.c_str(),
                          static_cast<double>(track.frames()) / 44100.0);
        EXPECT_EQ(capture.out(), std::string(line) + "streaming file [" + std::to_string(player.lengthBytes()) + " bytes]");
        EXPECT_EQ(capture.err(), "");
        DecodedAudio whole;
        if (!c.cut) {
            ASSERT_TRUE(Mp3Decoder::decodeMemory(c.bytes.data(), c.bytes.size(), whole));
            EXPECT_EQ(track.frames(), whole.frames()) << "the same frames as a whole-file decode";
        } else {
            StoppedClock clock;
            clock.t = 0.1;
            player.play();
            float values[MusicPlayer::kSpectrumSize];
            player.getSpectrum(values);
            EXPECT_FALSE(allZero(values, MusicPlayer::kSpectrumSize)) << "what decoded plays";
        }
        std::remove(path.c_str());
    }
}

// The bundled track: the length traced at once, from a parse of its frame headers, is the
// length that decodes in the background, and the same as a whole-file decode gives.
TEST_F(MusicPlayerTest, BundledTrackAnnouncesTheLengthThatDecodes) {
    const std::string path = std::string(VANTAR_SOURCE_DIR) + "/demo/data/mean.mp3";
    DecodedAudio whole;
    if (!Mp3Decoder::decodeFile(path, whole)) GTEST_SKIP() << "no bundled track";
    DriverGuard driver("dummy");
    MusicPlayer player;
    OutputCapture capture;
    player.prefetch(path);
    player.load(path);
    EXPECT_EQ(capture.out(), "streaming file [" + std::to_string(whole.frames() * whole.channels * 2) + " bytes]");
    // Playing and reading spectra all over the track while the rest of it decodes (the
    // output runs: the mixer reads it from the audio thread at the same time).
    player.play();
    StoppedClock clock;
    float values[MusicPlayer::kSpectrumSize];
    for (int i = 0; i < 200; ++i) {
        clock.t = i * 0.9;
        player.getSpectrum(values);
    }
    player.waitUntilDecoded();
    const DecodedAudio track = player.audioOutput().streamAudio();
    EXPECT_EQ(track.frames(), whole.frames());
    EXPECT_EQ(player.lengthBytes(), track.frames() * 2 * 2);
    // The 16-bit track is the float decode within one step of 16-bit rounding.
    ASSERT_EQ(track.samples.size(), whole.samples.size());
    float worst = 0;
    for (std::size_t i = 0; i < whole.samples.size(); i += 97)
        worst = std::max(worst, std::fabs(track.samples[i] - whole.samples[i]));
    EXPECT_LE(worst, 1.5f / 32768.0f);
}

// The spectrum comes from the show clock alone: at each instant it is the spectrum function
// applied to the track's own samples at frame t * rate, taken modulo the track length.
TEST_F(MusicPlayerTest, SpectrumFollowsTheShowClockAndWrapsAtTheTrackEnd) {
    const double seconds = 0.5;
    std::string path = writeFixture("sweep.mp3", encodeSweep(44100, 2, seconds));
    DriverGuard driver("dummy");
    MusicPlayer player;
    OutputCapture quiet;
    player.load(path);
    ASSERT_TRUE(player.hasStream());
    player.waitUntilDecoded();
    const DecodedAudio track = player.audioOutput().streamAudio();
    const std::int64_t length = track.frames();
    ASSERT_GT(length, Spectrum::kWindow);
    const double rate = MusicPlayer::kFrequency;
    const double end = static_cast<double>(length) / rate;

    StoppedClock clock;
    float values[MusicPlayer::kSpectrumSize];
    clock.t = 0.2;
    player.getSpectrum(values);
    EXPECT_TRUE(allZero(values, MusicPlayer::kSpectrumSize)) << "nothing plays before play()";
    player.play();

    struct Case {
        const char* name;
        double t;
        std::int64_t frame;  // where the window ends, within the track
    };
    const Case cases[] = {
        {"time 0: the window is the track's last frames", 0.0, 0},
        {"early, the window wraps around the loop point", 100.5 / rate, 100},
        {"inside the track", 0.2, static_cast<std::int64_t>(0.2 * rate)},
        {"one frame before the end", (static_cast<double>(length) - 0.5) / rate, length - 1},
        {"at the end: back to the start", (static_cast<double>(length) + 0.25) / rate, 0},
        {"past the end, second time round", end + 0.1, static_cast<std::int64_t>(0.1 * rate)},
        {"many loops later", 20 * end + 3000.25 / rate, 3000},
    };
    Spectrum spectrum;
    float want[Spectrum::kBins];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clock.t = c.t;
        player.getSpectrum(values);
        spectrum.compute(track, c.frame, want);
        for (int k = 0; k < Spectrum::kBins; ++k) ASSERT_EQ(values[k], want[k]) << "bin " << k;
    }
    // The sweep makes instants tell apart: the middle differs from the start.
    clock.t = 0.1;
    float early[MusicPlayer::kSpectrumSize];
    player.getSpectrum(early);
    clock.t = 0.4;
    player.getSpectrum(values);
    EXPECT_FALSE(std::equal(values, values + MusicPlayer::kSpectrumSize, early));

    // No clock: position 0, the same as time 0.
    setCurrentClock(nullptr);
    player.getSpectrum(values);
    spectrum.compute(track, 0, want);
    EXPECT_TRUE(std::equal(values, values + MusicPlayer::kSpectrumSize, want));
    std::remove(path.c_str());
}

// The mixing step: master volume applied at once, wrap to the start with one end
// callback per wrap, and silence without a stream.
TEST_F(MusicPlayerTest, MixingAppliesTheVolumeAndLoopsWithAnEndCallbackPerWrap) {
    DriverGuard driver("dummy");
    AudioOutput output;
    std::vector<float> buffer(64 * 2, 9.0f);
    output.mixInto(buffer.data(), 64);
    EXPECT_TRUE(allZero(buffer.data(), 128)) << "silence before any device or stream";

    ASSERT_TRUE(output.init(44100));
    std::uint32_t stream = output.streamCreateFile(tone_);
    ASSERT_NE(stream, 0u);
    int wraps = 0;
    output.channelSetSync(stream, [](std::uint32_t, std::uint32_t, std::uint32_t, void* user) {
        ++*static_cast<int*>(user);
    }, &wraps);
    // The output is never started, so only this test drives the mixing.
    ASSERT_TRUE(output.streamPlay(stream, true));
    const DecodedAudio& audio = output.streamAudio();
    const std::int64_t length = audio.frames();
    ASSERT_GT(length, 0);

    output.setVolume(40);
    std::vector<float> mixed(static_cast<std::size_t>(length + 100) * 2);
    output.mixInto(mixed.data(), static_cast<int>(length) + 100);
    for (std::int64_t i = 0; i < length + 100; i += 37) {
        std::int64_t src = i % length;
        ASSERT_FLOAT_EQ(mixed[i * 2], audio.samples[src * 2] * 0.4f) << "frame " << i;
        ASSERT_FLOAT_EQ(mixed[i * 2 + 1], audio.samples[src * 2 + 1] * 0.4f) << "frame " << i;
    }
    EXPECT_EQ(wraps, 1);

    output.setVolume(250);  // clamped to full volume
    std::vector<float> full(200);
    output.mixInto(full.data(), 100);
    EXPECT_FLOAT_EQ(full[0], audio.samples[100 * 2]);
    output.setVolume(-5);  // clamped to silence
    output.mixInto(full.data(), 100);
    EXPECT_TRUE(allZero(full.data(), 200));
}

// While the track is still decoding, the mixer and the spectrum read only the frames
// decoded so far: the rest is silence, the position moves on, and the loop wraps at the
// announced length until the decoder has finished.
TEST_F(MusicPlayerTest, APartlyDecodedTrackPlaysItsDecodedFramesOnly) {
    DriverGuard driver("dummy");
    AudioOutput output;
    ASSERT_TRUE(output.init(44100));
    constexpr std::int64_t kLength = 4096, kFirst = 1000;
    auto track = std::make_shared<TrackBuffer>(44100, 2, kLength, kLength);
    ASSERT_TRUE(track->valid());
    std::vector<std::int16_t> pcm(kLength * 2);
    for (std::size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(12000 * std::sin(0.05 * static_cast<double>(i)));
    ASSERT_EQ(track->append(pcm.data(), kFirst), kFirst);
    const std::uint32_t stream = output.streamCreate(track, kLength * 4);
    ASSERT_NE(stream, 0u);
    EXPECT_EQ(output.streamGetLength(stream), kLength * 4);
    int wraps = 0;
    output.channelSetSync(stream, [](std::uint32_t, std::uint32_t, std::uint32_t, void* user) {
        ++*static_cast<int*>(user);
    }, &wraps);
    ASSERT_TRUE(output.streamPlay(stream, true));

    // The spectrum across the decoded edge: undecoded frames count as silence.
    const std::int64_t edge = kFirst + 200;
    float values[Spectrum::kBins], want[Spectrum::kBins];
    ASSERT_TRUE(output.getFft512(stream, (static_cast<double>(edge) + 0.5) / 44100.0, values));
    DecodedAudio decodedSoFar;
    decodedSoFar.sampleRate = 44100;
    decodedSoFar.channels = 2;
    decodedSoFar.samples.assign(kLength * 2, 0.0f);
    for (std::int64_t i = 0; i < kFirst * 2; ++i) decodedSoFar.samples[i] = pcm[i] / 32768.0f;
    Spectrum spectrum;
    spectrum.compute(decodedSoFar, edge, want);
    for (int k = 0; k < Spectrum::kBins; ++k) ASSERT_EQ(values[k], want[k]) << "bin " << k;

    std::vector<float> mixed(2000 * 2);
    output.mixInto(mixed.data(), 2000);
    for (std::int64_t i = 0; i < 2000 * 2; ++i)
        ASSERT_EQ(mixed[i], i < kFirst * 2 ? pcm[i] / 32768.0f : 0.0f) << "sample " << i;

    // The rest arrives; the mixer goes on from where it was and wraps once at the end.
    ASSERT_EQ(track->append(pcm.data() + kFirst * 2, kLength - kFirst), kLength - kFirst);
    track->finish();
    mixed.assign((kLength - 2000 + 10) * 2, 9.0f);
    output.mixInto(mixed.data(), static_cast<int>(kLength - 2000 + 10));
    for (std::int64_t i = 0; i < (kLength - 2000) * 2; ++i)
        ASSERT_EQ(mixed[i], pcm[2000 * 2 + i] / 32768.0f) << "sample " << i;
    EXPECT_EQ(wraps, 1);
    EXPECT_EQ(mixed[(kLength - 2000) * 2], pcm[0] / 32768.0f);
}

// Releasing one output leaves another one playing: its looping stream keeps wrapping.
// (The dummy driver has one device, so the second output may fail to open; its release
// must still leave the first alone.)
TEST_F(MusicPlayerTest, ReleasingOneOutputKeepsAnotherPlaying) {
    DriverGuard driver("dummy");
    AudioOutput playing;
    ASSERT_TRUE(playing.init(44100));
    std::uint32_t stream = playing.streamCreateFile(tone_);
    ASSERT_NE(stream, 0u);
    std::atomic<int> wraps{0};
    playing.channelSetSync(stream, [](std::uint32_t, std::uint32_t, std::uint32_t, void* user) {
        ++*static_cast<std::atomic<int>*>(user);
    }, &wraps);
    {
        AudioOutput other;
        other.init(44100);
        other.free();
    }
    ASSERT_TRUE(playing.start());
    ASSERT_TRUE(playing.streamPlay(stream, true));
    // A bound on the wait only, so that a dead device cannot hang the test.
    for (int i = 0; i < 300 && wraps.load() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(wraps.load(), 2);
}

TEST(Mp3Decoder, DecodesWhatLameEncodedAndRefusesWhatIsNotWhole) {
    std::vector<unsigned char> mp3 = encodeTone(44100, 2, 0.5);
    DecodedAudio audio;
    std::string error;
    ASSERT_TRUE(Mp3Decoder::decodeMemory(mp3.data(), mp3.size(), audio, &error)) << error;
    EXPECT_EQ(audio.sampleRate, 44100);
    EXPECT_EQ(audio.channels, 2);
    EXPECT_EQ(audio.frames(), 22050);  // the Info header lets the decoder drop encoder padding
    float peak = 0;
    for (float s : audio.samples) peak = std::max(peak, std::fabs(s));
    EXPECT_NEAR(peak, 16000.0 / 32768.0, 0.05);

    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"cut inside the first frames", truncated(mp3, 300)},
        {"cut in the middle", truncated(mp3, mp3.size() / 2)},
        {"cut in the last frame", truncated(mp3, mp3.size() - 50)},
        {"text", std::vector<unsigned char>(3000, 'a')},
    };
    for (const Case& c : cases) {
        DecodedAudio out;
        out.channels = 2;
        out.samples.assign(10, 1.0f);
        std::string why;
        EXPECT_FALSE(Mp3Decoder::decodeMemory(c.bytes.data(), c.bytes.size(), out, &why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
        EXPECT_EQ(out.frames(), 0) << c.name;
    }
    EXPECT_FALSE(Mp3Decoder::decodeFile("/nonexistent/x.mp3", audio, &error));
    EXPECT_NE(error.find("/nonexistent/x.mp3"), std::string::npos);
    // A directory opens like a file but is no track (and has no meaningful size).
    EXPECT_FALSE(Mp3Decoder::decodeFile(::testing::TempDir(), audio, &error));
}

// Without an Info header the decoder cannot know the length: a cut shows as a partial last
// frame, while tags or padding after the last whole frame are no cut.
TEST(Mp3Decoder, WithoutAnInfoHeaderACutFrameIsRefusedAndTrailingJunkIsNot) {
    const std::vector<unsigned char> mp3 = encodeTone(44100, 2, 0.5, false);
    DecodedAudio whole;
    ASSERT_TRUE(Mp3Decoder::decodeMemory(mp3.data(), mp3.size(), whole));

    auto withTail = [&](const std::string& tail) {
        std::vector<unsigned char> bytes = mp3;
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        bool whole;  // decodes to the same frames as the file alone
    };
    const Case cases[] = {
        {"cut in the middle", truncated(mp3, mp3.size() / 2), false},
        {"cut in the last frame", truncated(mp3, mp3.size() - 50), false},
        {"cut just after a frame's first byte", withTail("\xff"), false},
        {"an ID3v1 tag after the audio", withTail("TAG" + std::string(125, ' ')), true},
        {"zero padding after the audio", withTail(std::string(1000, '\0')), true},
        {"an APE tag after the audio", withTail("APETAGEX" + std::string(56, '\0')), true},
    };
    for (const Case& c : cases) {
        DecodedAudio out;
        std::string why;
        EXPECT_EQ(Mp3Decoder::decodeMemory(c.bytes.data(), c.bytes.size(), out, &why), c.whole)
            << c.name << ": " << why;
        EXPECT_EQ(out.frames(), c.whole ? whole.frames() : 0) << c.name;
    }
}

}  // namespace

// The live mode's controls: a position set while paused is where the mixer resumes; paused
// output is silence and holds its place.
TEST_F(MusicPlayerTest, PauseHoldsAndSetPositionMovesTheMixer) {
    DriverGuard driver("dummy");
    AudioOutput output;
    ASSERT_TRUE(output.init(44100));
    std::uint32_t stream = output.streamCreateFile(tone_);
    ASSERT_NE(stream, 0u);
    EXPECT_FALSE(output.streamPause(stream + 1, true)) << "unknown stream";
    EXPECT_FALSE(output.streamSetPosition(0, 1.0));
    ASSERT_TRUE(output.streamPlay(stream, true));
    const DecodedAudio& audio = output.streamAudio();
    const std::int64_t length = audio.frames();
    ASSERT_GT(length, 20000);

    ASSERT_TRUE(output.streamPause(stream, true));
    std::vector<float> mixed(200, 9.0f);
    output.mixInto(mixed.data(), 100);
    EXPECT_TRUE(allZero(mixed.data(), 200)) << "paused: silence";

    struct Case { double seconds; std::int64_t frame; };
    const Case cases[] = {
        {0.25, 11025},
        {0.1, 4410},
        {-3, 0},
        {static_cast<double>(length) / 44100 + 0.1, 4410},  // a looping stream wraps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        ASSERT_TRUE(output.streamSetPosition(stream, c.seconds));
        EXPECT_TRUE(output.paused()) << "a seek keeps the pause";
        output.mixInto(mixed.data(), 100);
        EXPECT_TRUE(allZero(mixed.data(), 200));
        ASSERT_TRUE(output.streamPause(stream, false));
        output.mixInto(mixed.data(), 100);
        EXPECT_FLOAT_EQ(mixed[0], audio.samples[c.frame * 2]) << "resumes where the seek put it";
        EXPECT_FLOAT_EQ(mixed[199], audio.samples[(c.frame + 99) * 2 + 1]);
        ASSERT_TRUE(output.streamPause(stream, true));
    }
}
