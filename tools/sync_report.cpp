// sync_report: shows how a piece of music will drive the show's music-synced effects.
//
//     build/sync_report MUSIC.mp3 [--window SECONDS | --sections T0,T1,...] [--events]
//
// Decodes the file (resampled to the player's 44100 Hz), takes the spectrum at 60 frames
// per second as the player hands it to the effects (512 mono frames ending at the frame's
// position, Hann window), replays the beat, camera-switch and band-kick rules over the
// whole track once, and prints per section how often each fired. Sections are windows of --window seconds (8 by default)
// or start at the times given with --sections, each running to the next. --events also
// lists the time of every beat and camera switch.

#include "audio/AudioOutput.h"
#include "audio/Mp3Decoder.h"
#include "audio/MusicPlayer.h"
#include "audio/Spectrum.h"
#include "audio/SyncReplay.h"
#include "audio/SyncRules.h"
#include "framework/Output.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kFps = 60;  // frames per second of the show

struct Section {
    double start = 0.0, end = 0.0;  // seconds
    int frames = 0;
    int beats = 0;
    int switches = 0;
    int loudFrames = 0;                         // frames with bin 1 above the switch level
    int bandKicks[SyncRules::kBands] = {};    // frames on which each band kicked
    int bandOnsets[SyncRules::kBands] = {};   // kicks that started after a quiet frame
};

void usage() {
    Output::error("usage: sync_report MUSIC.mp3 [--window SECONDS | --sections T0,T1,...] [--events]");
}

// Parses a positive number; false when text is not one.
bool parsePositive(const char* text, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0' && std::isfinite(value) && value > 0.0;
}

// Parses "T0,T1,..." (seconds, increasing, the first may be 0); false on any bad entry.
bool parseStarts(const std::string& text, std::vector<double>& starts) {
    std::size_t pos = 0;
    while (pos <= text.size()) {
        const std::size_t comma = std::min(text.find(',', pos), text.size());
        const std::string item = text.substr(pos, comma - pos);
        char* end = nullptr;
        const double v = std::strtod(item.c_str(), &end);
        if (item.empty() || *end != '\0' || !std::isfinite(v) || v < 0.0) return false;
        if (!starts.empty() && v <= starts.back()) return false;
        starts.push_back(v);
        pos = comma + 1;
    }
    return !starts.empty();
}

// Prints the two tables: rule counts per section, then band kicks per section.
void printTables(const std::vector<Section>& sections, const Section& total) {
    Output::trace("\n  section (s)      beats  per s  switches  bin1>0.05   frames\n");
    auto row = [](const char* label, const Section& s) {
        const double seconds = s.frames / static_cast<double>(kFps);
        Output::trace("  %-15s %6d  %5.2f  %8d  %9d  %7d\n", label, s.beats,
                      seconds > 0 ? s.beats / seconds : 0.0, s.switches, s.loudFrames, s.frames);
    };
    char label[64];
    for (const Section& s : sections) {
        std::snprintf(label, sizeof label, "%6.1f - %6.1f", s.start, s.end);
        row(label, s);
    }
    row("total", total);

    Output::trace("\n  band kicks, frames on which (i+2)*s[i] > 0.12\n  section (s)     ");
    for (int i = 0; i < SyncRules::kBands; ++i) Output::trace("%6d", i);
    Output::trace("\n");
    auto bands = [](const char* label, const int* counts) {
        Output::trace("  %-15s ", label);
        for (int i = 0; i < SyncRules::kBands; ++i) Output::trace("%6d", counts[i]);
        Output::trace("\n");
    };
    for (const Section& s : sections) {
        std::snprintf(label, sizeof label, "%6.1f - %6.1f", s.start, s.end);
        bands(label, s.bandKicks);
    }
    bands("total", total.bandKicks);
    bands("kicks started", total.bandOnsets);

    int silent = 0;
    for (int i = 0; i < SyncRules::kBands; ++i)
        if (total.bandKicks[i] == 0) ++silent;
    if (silent > 0) Output::trace("\n  %d band(s) never kick\n", silent);
}

}  // namespace

int main(int argc, char** argv) {
    std::string path;
    double window = 8.0;
    std::vector<double> starts;
    bool events = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--window" && i + 1 < argc) {
            if (!parsePositive(argv[++i], window) || window < 1.0 / kFps) {
                Output::errorf("sync_report: bad window length (want seconds, at least one frame): %s", argv[i]);
                return 2;
            }
        } else if (arg == "--sections" && i + 1 < argc) {
            if (!parseStarts(argv[++i], starts)) {
                Output::errorf("sync_report: bad section starts (want increasing seconds, e.g. 0,15,30): %s",
                               argv[i]);
                return 2;
            }
        } else if (arg == "--events") {
            events = true;
        } else if (path.empty() && !arg.empty() && arg[0] != '-') {
            path = arg;
        } else {
            usage();
            return 2;
        }
    }
    if (path.empty()) {
        usage();
        return 2;
    }

    DecodedAudio audio;
    std::string why;
    if (!Mp3Decoder::decodeFile(path, audio, &why)) {
        Output::errorf("sync_report: %s", why.c_str());
        return 1;
    }
    // The player resamples every track to the device rate, which sets the bins' frequencies.
    const int fileRate = audio.sampleRate;
    if (fileRate != MusicPlayer::kFrequency && !AudioOutput::convert(audio, MusicPlayer::kFrequency, audio.channels)) {
        Output::errorf("sync_report: cannot resample %s from %d Hz to %d Hz", path.c_str(), fileRate,
                       MusicPlayer::kFrequency);
        return 1;
    }
    const std::int64_t length = audio.frames();
    const double duration = static_cast<double>(length) / audio.sampleRate;
    const int frames = static_cast<int>(std::ceil(duration * kFps));

    // Section boundaries: the given starts (those inside the track), else fixed windows.
    if (starts.empty()) {
        for (double t = 0.0; t < duration; t += window) starts.push_back(t);
    } else {
        starts.erase(std::remove_if(starts.begin(), starts.end(), [&](double t) { return t >= duration; }),
                     starts.end());
        if (starts.empty() || starts.front() > 0.0) starts.insert(starts.begin(), 0.0);
    }
    std::vector<Section> sections(starts.size());
    for (std::size_t k = 0; k < starts.size(); ++k) {
        sections[k].start = starts[k];
        sections[k].end = k + 1 < starts.size() ? starts[k + 1] : duration;
    }

    Output::trace("sync report for %s: %.2f s, %d Hz, %d channel(s), %d frames at %d fps\n", path.c_str(),
                  duration, fileRate, audio.channels, frames, kFps);
    if (fileRate != audio.sampleRate) Output::trace("(resampled to %d Hz as the player plays it)\n", audio.sampleRate);

    Spectrum spectrum;
    SyncReplay replay;
    Section total;
    total.start = 0.0;
    total.end = duration;
    float values[Spectrum::kBins];
    std::size_t current = 0;
    for (int f = 0; f < frames; ++f) {
        const double seconds = static_cast<double>(f) / kFps;
        const std::int64_t end = static_cast<std::int64_t>(f) * audio.sampleRate / kFps;
        spectrum.compute(audio, end, values);
        const SyncReplay::Frame fired = replay.step(values, static_cast<float>(seconds));
        while (current + 1 < sections.size() && seconds >= sections[current + 1].start) ++current;
        for (Section* s : {&sections[current], &total}) {
            ++s->frames;
            s->beats += fired.beat;
            s->switches += fired.cameraSwitch;
            s->loudFrames += values[1] > SyncRules::kSwitchLevel;
            for (int i = 0; i < SyncRules::kBands; ++i) {
                s->bandKicks[i] += (fired.bandKicks >> i) & 1u;
                s->bandOnsets[i] += (fired.bandOnsets >> i) & 1u;
            }
        }
        if (events && (fired.beat || fired.cameraSwitch))
            Output::trace("  %8.3f s  %s%s\n", seconds, fired.beat ? "beat" : "",
                          fired.cameraSwitch ? (fired.beat ? " + camera switch" : "camera switch") : "");
    }

    printTables(sections, total);
    return 0;
}
