// make_track: synthesises the bundled music and encodes it to MP3.
//
//     build/make_track demo/data/mean.mp3
//
// 92 bars of 128 BPM electronic music in A minor (172.5 s, 44100 Hz stereo, 160 kbps CBR).
// Fixed seed and no outside input, so the same build writes the same file every time.
//
// Arrangement (bars): intro 0-8 (pads and arp, the kick enters at bar 4), build 8-16
// (bass, hats, clap, snare roll and riser), drop 16-40, breakdown 40-52 (pads and lead,
// no kick; riser and roll from bar 48), drop 52-84, outro 84-92 (kick and pads fade).
//
// Mixed for the effects that watch the 16 lowest bins of a 512-point spectrum (86 Hz a bin,
// up to 1.4 kHz), weighted by (bin + 2):
// - The kick sweeps down to the chord's root (87..131 Hz, bin 1) and carries the bass on
//   the beat. Its loud body is gone within about 70 ms, so only one or two bins stay loud
//   for less than the 0.1 s beat gap (one beat per kick), and its tail falls under the
//   camera level of bin 1 before the next chance to switch (switches keep to the kicks).
// - Everything else stays under the beat level in the watched bins: the off-beat bass is
//   an octave up and soft below 1.4 kHz, pads, arp and lead are high-passed and bright
//   above it, the music and bass buses have a cut around 1.25 kHz (bin 15 weighs most),
//   and hats, clap, snare, risers and crashes are high-passed.
//
// Measured with build/sync_report on the encoded file: 294 kicks give 294 beats, none
// off a kick, two frames after the audible onset; 99 camera switches, all on kicks; no
// beat or switch before the kick enters (7.5 s) nor in the breakdown (75 to 97.5 s);
// every band 0..15 kicks (fewest: band 13, 155 frames). Decoded peak below 0.97.

#include "framework/Output.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;                 // Hz
constexpr double kPi = 3.14159265358979323846;
constexpr double kBpm = 128.0;
constexpr double kBeat = 60.0 / kBpm;        // seconds per beat
constexpr double kBar = 4.0 * kBeat;         // seconds per bar
constexpr double kStep = kBeat / 4.0;        // seconds per sixteenth
constexpr int kBars = 92;
constexpr double kLength = kBars * kBar;     // seconds of music
constexpr int kBitrate = 160;                // kbit/s

// Mix levels of the parts that sit in the watched bins (linear gain).
constexpr double kPadBody = 0.35;  // pads below 1.8 kHz
constexpr double kPadAir = 1.0;    // pads above 1.8 kHz
// The kick: a loud body that has to fall under the beat level within about 80 ms (so that
// each kick gives exactly one beat) and a soft tail that has to fall under the camera
// level within a quarter of a second (so that switches keep to the kicks).
constexpr double kKickBody = 0.84;
constexpr double kKickBodyDecay = 0.028;  // seconds
constexpr double kKickTail = 0.16;
constexpr double kKickTailDecay = 0.12;   // seconds
constexpr double kScoopHz = 1250.0;       // centre of the cut in the music's upper mids
constexpr double kScoopDb = -10.0;
constexpr double kBassLevel = 0.07;       // off-beat bass
constexpr double kLeadLevel = 0.16;       // lead, its upper octave; the lower one is softer

// Section starts, in bars.
constexpr int kKickIn = 4;
constexpr int kBuild = 8;
constexpr int kDrop1 = 16;
constexpr int kBreak = 40;
constexpr int kRiseUp = 48;
constexpr int kDrop2 = 52;
constexpr int kOutro = 84;
constexpr int kKickOut = 90;

// Pseudo-random numbers (xorshift64*), the same on every platform.
struct Rng {
    std::uint64_t state = 0x9e3779b97f4a7c15ull;
    std::uint64_t next() {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 0x2545f4914f6cdd1dull;
    }
    // Uniform in [-1, 1).
    double bipolar() { return static_cast<double>(next() >> 11) * (2.0 / 9007199254740992.0) - 1.0; }
    // Uniform in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
};

// Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz).
double noteHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Frame index of a time in seconds.
std::int64_t frameAt(double seconds) { return std::llround(seconds * kRate); }

// A stereo buffer the length of the track; writes past either end are dropped.
struct Stereo {
    std::vector<float> l, r;
    explicit Stereo(std::size_t frames) : l(frames, 0.0f), r(frames, 0.0f) {}
    std::int64_t size() const { return static_cast<std::int64_t>(l.size()); }
    // Adds v at frame i, panned (-1 left .. 1 right) at constant mono sum (l + r) / 2 = v.
    void add(std::int64_t i, double v, double pan = 0.0) {
        if (i < 0 || i >= size()) return;
        const double a = (pan + 1.0) * kPi / 4.0;
        l[i] += static_cast<float>(v * std::cos(a) * std::sqrt(2.0));
        r[i] += static_cast<float>(v * std::sin(a) * std::sqrt(2.0));
    }
    void add2(std::int64_t i, double vl, double vr) {
        if (i < 0 || i >= size()) return;
        l[i] += static_cast<float>(vl);
        r[i] += static_cast<float>(vr);
    }
};

// Two-pole state-variable filter (trapezoidal); cutoff may change every sample.
struct Svf {
    double ic1 = 0.0, ic2 = 0.0;
    double low = 0.0, band = 0.0, high = 0.0;
    // Runs one sample at cutoff hz with damping k = 1 / Q.
    void run(double x, double hz, double k) {
        const double g = std::tan(kPi * std::min(hz, 0.45 * kRate) / kRate);
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1, a3 = g * a2;
        const double v3 = x - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        low = v2;
        band = v1;
        high = x - k * v1 - v2;
    }
};

// Band-limited sawtooth (PolyBLEP), -1..1; phase in [0, 1).
struct Saw {
    double phase = 0.0;
    double next(double hz) {
        const double dt = hz / kRate;
        double v = 2.0 * phase - 1.0;
        if (phase < dt) {
            const double t = phase / dt;
            v -= t + t - t * t - 1.0;
        } else if (phase > 1.0 - dt) {
            const double t = (phase - 1.0) / dt;
            v -= t * t + t + t + 1.0;
        }
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;
        return v;
    }
};

// Peaking equaliser (second-order, fixed): gain in dB at hz with quality q.
struct Peak {
    double b0, b1, b2, a1, a2;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    Peak(double hz, double db, double q) {
        const double a = std::pow(10.0, db / 40.0);
        const double w = 2.0 * kPi * hz / kRate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double a0 = 1.0 + alpha / a;
        b0 = (1.0 + alpha * a) / a0;
        b1 = -2.0 * std::cos(w) / a0;
        b2 = (1.0 - alpha * a) / a0;
        a1 = b1;
        a2 = (1.0 - alpha / a) / a0;
    }
    double run(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

double smoothstep(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// ---------------------------------------------------------------------------------------
// Instruments. Each adds one note into a bus, starting at t0 seconds.

// Kick: sine sweeping from about 500 Hz down to endHz (the chord's root, 87..131 Hz), a
// loud body that is gone within 70 ms and a soft tail under it, with a click on top.
void kick(Stereo& bus, double t0, double gain, double endHz, Rng& rng) {
    const std::int64_t s0 = frameAt(t0);
    const int n = static_cast<int>(0.30 * kRate);
    double phase = 0.0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = endHz + 170.0 * std::exp(-t / 0.022) + 240.0 * std::exp(-t / 0.004);
        phase += 2.0 * kPi * hz / kRate;
        const double env = std::min(1.0, t / 0.0008) *
                           (kKickBody * std::exp(-t / kKickBodyDecay) + kKickTail * std::exp(-t / kKickTailDecay)) *
                           (1.0 - smoothstep(0.24, 0.30, t));
        const double click = rng.bipolar() * std::exp(-t / 0.0012) * 0.3;
        bus.add(s0 + i, gain * (std::sin(phase) * env + click));
    }
}

// Bass: additive saw with a decaying low-pass and a pluck envelope. fundamental scales the
// first partial (the rest of the saw stays), so an octave-up note can keep its lowest
// partial out of the kick's bins.
void bassNote(Stereo& bus, double t0, double length, double hz, double gain, double fundamental,
              double cutoff, double decay) {
    const std::int64_t s0 = frameAt(t0);
    const int n = static_cast<int>((length + 0.02) * kRate);
    int partials = 1;
    while ((partials + 1) * hz < 5000.0) ++partials;
    std::vector<double> phase(partials, 0.0);
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double env = std::min(1.0, t / 0.003) * (0.35 + 0.65 * std::exp(-t / decay));
        if (t > length) env *= std::max(0.0, 1.0 - (t - length) / 0.02);
        const double cut = cutoff * (1.0 + 3.0 * std::exp(-t / 0.05));
        double v = 0.0;
        for (int p = 0; p < partials; ++p) {
            const double f = hz * (p + 1);
            const double q = f / cut;
            double a = (p == 0 ? fundamental : 1.0 / (p + 1)) / std::sqrt(1.0 + q * q * q * q);
            if (f > 1500.0) a *= 2.5;
            phase[p] += 2.0 * kPi * f / kRate;
            v += a * std::sin(phase[p]);
        }
        bus.add(s0 + i, gain * env * v);
    }
}

// Noise through a high-pass with an exponential decay: hats and crashes.
void noiseHit(Stereo& bus, double t0, double gain, double highpass, double decay, double length,
              double pan, Rng& rng) {
    const std::int64_t s0 = frameAt(t0);
    const int n = static_cast<int>(length * kRate);
    Svf fl, fr, fl2, fr2;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double env = std::min(1.0, t / 0.0005) * std::exp(-t / decay) *
                           (1.0 - smoothstep(length * 0.8, length, t));
        fl.run(rng.bipolar(), highpass, 1.2);
        fr.run(rng.bipolar(), highpass, 1.2);
        fl2.run(fl.high, highpass, 1.2);
        fr2.run(fr.high, highpass, 1.2);
        // Two independent noises, one per side, panned and with a little of each in the other.
        const double right = 0.5 * (1.0 + pan);  // 0 left .. 1 right
        const double a = gain * env;
        bus.add2(s0 + i, a * (1.4 * (1.0 - right) * fl2.high + 0.3 * fr2.high),
                 a * (1.4 * right * fr2.high + 0.3 * fl2.high));
    }
}

// Clap: three quick bursts and a short tail of band-passed noise, high-passed well above
// the low bins.
void clap(Stereo& bus, Stereo& send, double t0, double gain, Rng& rng) {
    const std::int64_t s0 = frameAt(t0);
    const int n = static_cast<int>(0.35 * kRate);
    Svf bp, hp1, hp2;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double env = 0.0;
        for (int b = 0; b < 3; ++b) {
            const double d = t - b * 0.009;
            if (d >= 0.0) env = std::max(env, std::exp(-d / 0.0035));
        }
        if (t > 0.02) env = std::max(env, 0.55 * std::exp(-(t - 0.02) / 0.09));
        bp.run(rng.bipolar(), 2400.0, 0.9);
        hp1.run(bp.band, 1600.0, 1.3);
        hp2.run(hp1.high, 1600.0, 1.3);
        const double v = gain * env * hp2.high * 2.2;
        bus.add(s0 + i, v);
        send.add(s0 + i, 0.35 * v);
    }
}

// Snare for rolls: noise with a bright body, high-passed.
void snare(Stereo& bus, double t0, double gain, Rng& rng) {
    const std::int64_t s0 = frameAt(t0);
    const int n = static_cast<int>(0.18 * kRate);
    Svf hp1, hp2;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double env = std::min(1.0, t / 0.0008) * std::exp(-t / 0.045);
        hp1.run(rng.bipolar(), 1800.0, 1.1);
        hp2.run(hp1.high, 1800.0, 1.1);
        bus.add(s0 + i, gain * env * hp2.high * 1.6);
    }
}

// Riser: noise through a band-pass sweeping up from 1.6 kHz to 11 kHz, growing louder.
void riser(Stereo& bus, double t0, double length, double gain, Rng& rng) {
    const std::int64_t s0 = frameAt(t0);
    const int n = static_cast<int>(length * kRate);
    Svf bl, br, hl, hr;
    for (int i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / n;
        const double hz = 1600.0 * std::pow(11000.0 / 1600.0, x);
        const double env = gain * x * x * (1.0 - smoothstep(0.97, 1.0, x));
        bl.run(rng.bipolar(), hz, 0.5);
        br.run(rng.bipolar(), hz, 0.5);
        hl.run(bl.band, 1400.0, 1.3);
        hr.run(br.band, 1400.0, 1.3);
        bus.add2(s0 + i, env * hl.high, env * hr.high);
    }
}

// Pad chord: three detuned saws per note and side, slow attack, into a bus that is
// filtered as a whole later.
void padChord(Stereo& bus, double t0, double length, const std::vector<int>& notes, double gain,
              Rng& rng) {
    const std::int64_t s0 = frameAt(t0);
    const double release = 0.25;
    const int n = static_cast<int>((length + release) * kRate);
    static const double detuneL[3] = {-0.11, 0.03, 0.14};  // semitones
    static const double detuneR[3] = {-0.14, -0.03, 0.10};
    for (int note : notes) {
        Saw sl[3], sr[3];
        double hzl[3], hzr[3];
        for (int v = 0; v < 3; ++v) {
            sl[v].phase = rng.unit();
            sr[v].phase = rng.unit();
            hzl[v] = noteHz(note + detuneL[v]);
            hzr[v] = noteHz(note + detuneR[v]);
        }
        for (int i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / kRate;
            double env = std::min(1.0, t / 0.06);
            if (t > length) env *= std::exp(-(t - length) / (release / 4.0));
            double l = 0.0, r = 0.0;
            for (int v = 0; v < 3; ++v) {
                l += sl[v].next(hzl[v]);
                r += sr[v].next(hzr[v]);
            }
            bus.add2(s0 + i, gain * env * l / 3.0, gain * env * r / 3.0);
        }
    }
}

// Plucked saw for the arpeggio: two saws, a low-pass that closes quickly.
void pluck(Stereo& bus, Stereo& send, double t0, double hz, double gain, double pan,
           double brightness, double sendLevel) {
    const std::int64_t s0 = frameAt(t0);
    const int n = static_cast<int>(0.35 * kRate);
    Saw a, b;
    b.phase = 0.37;
    Svf lp, hp1, hp2;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double env = std::min(1.0, t / 0.002) * std::exp(-t / 0.09);
        const double raw = 0.6 * a.next(hz) + 0.4 * b.next(hz * 1.006);
        lp.run(raw, brightness * (0.5 + 3.0 * std::exp(-t / 0.06)), 0.8);
        hp1.run(lp.low, 1500.0, 1.2);
        hp2.run(hp1.high, 1500.0, 1.2);
        const double v = gain * env * hp2.high;
        bus.add(s0 + i, v, pan);
        send.add(s0 + i, sendLevel * v, -pan);
    }
}

// Lead: two detuned saws and a square-ish sub an octave up, vibrato after the attack,
// high-passed so its lowest partial stays soft.
void leadNote(Stereo& bus, Stereo& send, double t0, double length, double hz, double gain) {
    const std::int64_t s0 = frameAt(t0);
    const double release = 0.12;
    const int n = static_cast<int>((length + release) * kRate);
    Saw a, b, c;
    b.phase = 0.5;
    c.phase = 0.25;
    Svf lp, hp1, hp2;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double env = std::min(1.0, t / 0.01) * (0.75 + 0.25 * std::exp(-t / 0.2));
        if (t > length) env *= std::exp(-(t - length) / (release / 4.0));
        const double vib = 1.0 + 0.004 * smoothstep(0.15, 0.4, t) * std::sin(2.0 * kPi * 5.5 * t);
        const double f = hz * vib;
        const double raw = 0.4 * a.next(f * 0.997) + 0.4 * b.next(f * 1.003) + 0.3 * c.next(f * 2.0);
        lp.run(raw, 7000.0 + 3000.0 * std::exp(-t / 0.1), 0.9);
        hp1.run(lp.low, 1300.0, 1.4);
        hp2.run(hp1.high, 1300.0, 1.4);
        const double v = gain * env * hp2.high;
        bus.add(s0 + i, v, 0.1);
        send.add(s0 + i, 0.5 * v);
    }
}

// ---------------------------------------------------------------------------------------
// Effects on whole buses.

// Stereo reverb: eight damped combs and four all-passes per side, fed from a high-passed
// send; the result is added to out at the given level.
void reverb(const Stereo& send, Stereo& out, double level) {
    static const int combs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int passes[4] = {556, 441, 341, 225};
    const double feedback = 0.84, damp = 0.25, passGain = 0.5;
    for (int side = 0; side < 2; ++side) {
        const std::vector<float>& in = side == 0 ? send.l : send.r;
        std::vector<float>& dst = side == 0 ? out.l : out.r;
        const int spread = side == 0 ? 0 : 23;
        std::vector<std::vector<double>> cb(8), ab(4);
        std::vector<int> ci(8, 0), ai(4, 0);
        std::vector<double> store(8, 0.0);
        for (int k = 0; k < 8; ++k) cb[k].assign(combs[k] + spread, 0.0);
        for (int k = 0; k < 4; ++k) ab[k].assign(passes[k] + spread, 0.0);
        Svf hp1, hp2;
        for (std::size_t i = 0; i < in.size(); ++i) {
            hp1.run(in[i], 1500.0, 1.2);
            hp2.run(hp1.high, 1500.0, 1.2);
            const double x = hp2.high * 0.1;
            double acc = 0.0;
            for (int k = 0; k < 8; ++k) {
                double& cell = cb[k][ci[k]];
                const double y = cell;
                store[k] = y * (1.0 - damp) + store[k] * damp;
                cell = x + store[k] * feedback;
                if (++ci[k] == static_cast<int>(cb[k].size())) ci[k] = 0;
                acc += y;
            }
            for (int k = 0; k < 4; ++k) {
                double& cell = ab[k][ai[k]];
                const double y = cell - acc;
                cell = acc + cell * passGain;
                if (++ai[k] == static_cast<int>(ab[k].size())) ai[k] = 0;
                acc = y;
            }
            dst[i] += static_cast<float>(level * acc);
        }
    }
}

// Ping-pong delay of a dotted eighth, high-passed in the feedback path.
void pingPong(const Stereo& in, Stereo& out, double level, double feedback) {
    const int d = static_cast<int>(std::lround(0.75 * kBeat * kRate));
    std::vector<double> bl(d, 0.0), br(d, 0.0);
    int pos = 0;
    Svf hl, hr;
    for (std::int64_t i = 0; i < in.size(); ++i) {
        const double yl = bl[pos], yr = br[pos];
        hl.run(yl, 1500.0, 1.0);
        hr.run(yr, 1500.0, 1.0);
        const double mono = 0.5 * (in.l[i] + in.r[i]);
        bl[pos] = mono + feedback * hr.high;
        br[pos] = feedback * hl.high;
        if (++pos == d) pos = 0;
        out.add2(i, level * yl, level * yr);
    }
}

// Gain of the side-chain duck at time t, given the sorted kick times: dips by depth at
// each kick and recovers with time constant recover (seconds).
struct Ducker {
    const std::vector<double>& kicks;
    std::size_t next = 0;
    double last = -1e9;
    double gain(double t, double depth, double recover) {
        while (next < kicks.size() && kicks[next] <= t) last = kicks[next++];
        const double dt = t - last;
        const double dip = std::min(1.0, dt / 0.004) * std::exp(-dt / recover);
        return 1.0 - depth * (dt < 0.004 ? dt / 0.004 : dip);
    }
};

// ---------------------------------------------------------------------------------------
// The arrangement.

// Chords per bar of the four-bar loop: Am, F, C, G, voiced at or above A3 (220 Hz).
const std::vector<int> kChords[4] = {{57, 60, 64, 69}, {57, 60, 65, 69}, {60, 64, 67, 72}, {59, 62, 67, 71}};
const int kRoots[4] = {45, 41, 48, 43};  // A2, F2, C3, G2: 87..131 Hz

// Lead melody: four bars of eighths, MIDI notes, 0 holds the previous note, -1 rests.
const int kMelody[4][8] = {
    {76, 0, 0, 74, 76, 0, 72, 0},
    {69, 0, 0, 72, 0, 0, 77, 76},
    {76, 0, 0, 79, 0, 76, 74, 72},
    {74, 0, 0, 71, 0, -1, 67, 0},
};

// Pad filter cutoff over the track, in Hz.
double padCutoff(double t) {
    const double bar = t / kBar;
    if (bar < kBuild) return 1500.0 + 2500.0 * smoothstep(0, kBuild, bar);
    if (bar < kDrop1) return 4000.0 + 2000.0 * smoothstep(kBuild, kDrop1, bar);
    if (bar < kBreak) return 6500.0;
    if (bar < kDrop2) return 2000.0 + 4500.0 * smoothstep(kBreak + 2, kDrop2, bar);
    if (bar < kOutro) return 7000.0;
    return 7000.0 - 5800.0 * smoothstep(kOutro, kBars, bar);
}

bool kickPlays(int bar, int beat) {
    if (bar < kKickIn || bar >= kKickOut) return false;
    if (bar >= kBreak && bar < kDrop2) return false;
    if (bar == kDrop1 - 1 && beat >= 2) return false;  // a breath before the drop
    return true;
}

struct Mix {
    Stereo drums, bass, pads, music, lead, send;
    explicit Mix(std::size_t n) : drums(n), bass(n), pads(n), music(n), lead(n), send(n) {}
};

void arrange(Mix& m, std::vector<double>& kicks) {
    Rng rng;
    for (int bar = 0; bar < kBars; ++bar) {
        const double b0 = bar * kBar;
        const int c = bar % 4;
        const bool drop = (bar >= kDrop1 && bar < kBreak) || (bar >= kDrop2 && bar < kOutro);
        const bool build = bar >= kBuild && bar < kDrop1;
        const bool rise = bar >= kRiseUp && bar < kDrop2;
        const bool outro = bar >= kOutro;

        // Kick on every beat.
        for (int beat = 0; beat < 4; ++beat) {
            if (!kickPlays(bar, beat)) continue;
            const double t = b0 + beat * kBeat;
            kick(m.drums, t, 0.8, noteHz(kRoots[c]), rng);
            kicks.push_back(t);
        }

        // Bass: the kick carries the root on the beat; the bass answers an octave up on
        // the two last sixteenths, soft below 1.4 kHz and buzzing above it.
        const bool bassOn = build || drop || (outro && bar < kOutro + 4);
        if (bassOn) {
            for (int beat = 0; beat < 4; ++beat) {
                if (!kickPlays(bar, beat)) continue;
                const double t = b0 + beat * kBeat;
                const double open = drop ? 1.0 : 0.6;
                bassNote(m.bass, t + 2 * kStep, 0.09, noteHz(kRoots[c] + 12), kBassLevel, 0.7,
                         2500.0 * open + 600.0, 0.05);
                bassNote(m.bass, t + 3 * kStep, 0.07, noteHz(kRoots[c] + 12), 0.7 * kBassLevel, 0.7,
                         2000.0 * open + 600.0, 0.04);
            }
        }

        // Hats: off-beat from the kick's entry, sixteenths in builds and drops.
        if (bar >= kKickIn && !(bar >= kBreak && bar < kRiseUp) && bar < kKickOut) {
            for (int step = 0; step < 16; ++step) {
                const double t = b0 + step * kStep;
                const bool offbeat = step % 4 == 2;
                if (offbeat) {
                    const double open = (drop || rise) ? 0.09 : 0.03;
                    noiseHit(m.drums, t, 0.22, 7500.0, open, open * 3.0, 0.25, rng);
                } else if ((build || drop || outro) && step % 4 != 0) {
                    const double accent = step % 2 == 1 ? 0.08 : 0.11;
                    noiseHit(m.drums, t, accent, 9000.0, 0.018, 0.06, -0.3, rng);
                } else if (drop && step % 4 == 0) {
                    noiseHit(m.drums, t, 0.06, 9000.0, 0.015, 0.05, -0.3, rng);
                }
            }
        }

        // Clap on two and four.
        if ((build && bar >= kBuild + 2) || drop || (outro && bar < kOutro + 4)) {
            clap(m.drums, m.send, b0 + kBeat, 0.5, rng);
            clap(m.drums, m.send, b0 + 3 * kBeat, 0.5, rng);
        }

        // Crash at the start of each drop phrase.
        if ((drop && (bar - kDrop1) % 8 == 0 && bar < kBreak) || (drop && bar >= kDrop2 && (bar - kDrop2) % 8 == 0)) {
            noiseHit(m.drums, b0, 0.26, 5000.0, 0.7, 2.5, -0.4, rng);
            noiseHit(m.drums, b0, 0.19, 6000.0, 0.9, 2.5, 0.4, rng);
        }

        // Snare rolls and risers before the drops.
        if (bar == kDrop1 - 2 || bar == kDrop2 - 2) {
            for (int step = 0; step < 16; step += 2) snare(m.drums, b0 + step * kStep, 0.1 + 0.008 * step, rng);
        }
        if (bar == kDrop1 - 1 || bar == kDrop2 - 1) {
            for (int step = 0; step < 16; ++step) snare(m.drums, b0 + step * kStep, 0.1 + 0.008 * step, rng);
        }
        if (bar == kDrop2 - 1) {
            for (int step = 0; step < 8; ++step) snare(m.drums, b0 + 2 * kBeat + step * kStep / 2.0 + kStep / 2.0, 0.18, rng);
        }
        if (bar == kDrop1 - 4) riser(m.drums, b0, 4 * kBar, 0.2, rng);
        if (bar == kRiseUp) riser(m.drums, b0, 4 * kBar, 0.3, rng);

        // Pads all the way through, chord per bar.
        {
            double gain = 0.16;
            if (bar < kKickIn) gain = 0.17 + 0.03 * bar / kKickIn;
            if (bar >= kBreak && bar < kDrop2) gain = 0.26;
            if (bar >= kBars - 2) gain *= 0.8;
            padChord(m.pads, b0, kBar, kChords[c], gain, rng);
        }

        // Arpeggio: chord tones an octave up in sixteenths (not in the breakdown's start).
        const bool arpOn = bar < kBreak || bar >= kRiseUp;
        if (arpOn && bar < kBars - 2) {
            static const int order[8] = {0, 1, 2, 3, 2, 1, 3, 2};
            double bright = 1800.0;
            if (bar < kBuild) bright = 1400.0 + 800.0 * bar / kBuild;
            if (drop) bright = 3200.0;
            if (rise) bright = 1200.0 + 2000.0 * (bar - kRiseUp) / 4.0;
            const double gain = drop ? 0.16 : (bar < kBuild ? 0.2 : 0.14);
            for (int step = 0; step < 16; ++step) {
                const int note = kChords[c][order[step % 8]] + 24;
                pluck(m.music, m.send, b0 + step * kStep, noteHz(note), gain, step % 2 ? 0.35 : -0.35,
                      bright, 0.35);
            }
        }

        // Lead melody: second half of the first drop, all of the breakdown and the second drop.
        const bool leadOn = (bar >= kDrop1 + 8 && bar < kBreak) || (bar >= kBreak && bar < kRiseUp) ||
                            (bar >= kDrop2 && bar < kOutro);
        if (leadOn) {
            const double gain = bar >= kBreak && bar < kDrop2 ? 1.2 * kLeadLevel : kLeadLevel;
            for (int e = 0; e < 8; ++e) {
                const int note = kMelody[c][e];
                if (note <= 0) continue;
                int len = 1;
                while (e + len < 8 && kMelody[c][e + len] == 0) ++len;
                const double start = b0 + e * 2 * kStep, held = len * 2 * kStep * 0.92;
                leadNote(m.lead, m.send, start, held, noteHz(note + 24), gain);
                leadNote(m.lead, m.send, start, held, noteHz(note + 12), 0.3 * gain);
            }
        }
    }
}

// Soft limiter: linear below the knee, then bends smoothly towards the ceiling.
double limit(double x) {
    const double knee = 0.66, ceiling = 0.86;
    const double a = std::fabs(x);
    if (a <= knee) return x;
    const double room = ceiling - knee;
    const double y = knee + room * std::tanh((a - knee) / room);
    return x < 0 ? -y : y;
}

bool writeMp3(const std::string& path, const std::vector<float>& l, const std::vector<float>& r) {
    lame_t lame = lame_init();
    if (!lame) {
        Output::error("make_track: cannot start the MP3 encoder");
        return false;
    }
    lame_set_num_channels(lame, 2);
    lame_set_in_samplerate(lame, kRate);
    lame_set_out_samplerate(lame, kRate);
    lame_set_brate(lame, kBitrate);
    lame_set_VBR(lame, vbr_off);
    lame_set_mode(lame, JOINT_STEREO);
    lame_set_quality(lame, 2);
    lame_set_bWriteVbrTag(lame, 0);
    if (lame_init_params(lame) < 0) {
        Output::error("make_track: the MP3 encoder refused its settings");
        lame_close(lame);
        return false;
    }
    std::vector<unsigned char> mp3;
    const int chunk = 8192;
    std::vector<unsigned char> buffer(chunk * 5 / 4 + 7200);
    bool ok = true;
    for (std::size_t i = 0; i < l.size() && ok; i += chunk) {
        const int n = static_cast<int>(std::min<std::size_t>(chunk, l.size() - i));
        const int bytes = lame_encode_buffer_ieee_float(lame, l.data() + i, r.data() + i, n, buffer.data(),
                                                        static_cast<int>(buffer.size()));
        if (bytes < 0) ok = false;
        else mp3.insert(mp3.end(), buffer.begin(), buffer.begin() + bytes);
    }
    if (ok) {
        const int bytes = lame_encode_flush(lame, buffer.data(), static_cast<int>(buffer.size()));
        if (bytes < 0) ok = false;
        else mp3.insert(mp3.end(), buffer.begin(), buffer.begin() + bytes);
    }
    lame_close(lame);
    if (!ok) {
        Output::error("make_track: MP3 encoding failed");
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        Output::errorf("make_track: cannot write %s", path.c_str());
        return false;
    }
    const bool written = std::fwrite(mp3.data(), 1, mp3.size(), file) == mp3.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        Output::errorf("make_track: cannot write %s", path.c_str());
        return false;
    }
    Output::trace("wrote %s: %.1f s, %d kbit/s, %zu bytes\n", path.c_str(), kLength, kBitrate, mp3.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        Output::error("usage: make_track OUTPUT.mp3");
        return 2;
    }
    const std::size_t frames = static_cast<std::size_t>(frameAt(kLength));
    Mix m(frames);
    std::vector<double> kicks;
    arrange(m, kicks);

    // Pads: a soft body above the bass bins and a brighter band above 1.8 kHz, both
    // low-passed along the arrangement.
    {
        Svf bl1, br1, bl2, br2, al1, ar1, al2, ar2, ll, lr;
        for (std::size_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double cut = padCutoff(t);
            bl1.run(m.pads.l[i], 400.0, 1.2);
            br1.run(m.pads.r[i], 400.0, 1.2);
            bl2.run(bl1.high, 400.0, 1.2);
            br2.run(br1.high, 400.0, 1.2);
            al1.run(bl2.high, 1800.0, 1.2);
            ar1.run(br2.high, 1800.0, 1.2);
            al2.run(al1.high, 1800.0, 1.2);
            ar2.run(ar1.high, 1800.0, 1.2);
            ll.run(kPadBody * bl2.high + kPadAir * al2.high, cut, 1.0);
            lr.run(kPadBody * br2.high + kPadAir * ar2.high, cut, 1.0);
            m.music.add2(static_cast<std::int64_t>(i), ll.low, lr.low);
            m.send.add2(static_cast<std::int64_t>(i), 0.4 * ll.low, 0.4 * lr.low);
        }
    }
    pingPong(m.lead, m.lead, 0.3, 0.35);
    for (std::size_t i = 0; i < frames; ++i) {
        m.music.l[i] += m.lead.l[i];
        m.music.r[i] += m.lead.r[i];
    }
    reverb(m.send, m.music, 1.0);

    // The music and the bass give up the top of the watched bins (1.0 to 1.5 kHz), where the
    // weighting makes the rules most sensitive.
    for (Stereo* bus : {&m.music, &m.bass}) {
        Peak pl(kScoopHz, kScoopDb, 0.9), pr(kScoopHz, kScoopDb, 0.9);
        for (std::size_t i = 0; i < frames; ++i) {
            bus->l[i] = static_cast<float>(pl.run(bus->l[i]));
            bus->r[i] = static_cast<float>(pr.run(bus->r[i]));
        }
    }

    // Side-chain: the music and the bass dip under every kick.
    std::vector<float> outL(frames), outR(frames);
    Ducker music{kicks}, bass{kicks};
    double peak = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double gm = music.gain(t, 0.55, 0.13);
        const double gb = bass.gain(t, 0.3, 0.08);
        double l = m.drums.l[i] + gb * m.bass.l[i] + gm * m.music.l[i];
        double r = m.drums.r[i] + gb * m.bass.r[i] + gm * m.music.r[i];
        // Fade in over 20 ms and out over the last two seconds.
        const double fade = std::min(1.0, t / 0.02) * (1.0 - smoothstep(kLength - 2.0, kLength, t));
        l = limit(l * fade);
        r = limit(r * fade);
        peak = std::max(peak, std::max(std::fabs(l), std::fabs(r)));
        outL[i] = static_cast<float>(l);
        outR[i] = static_cast<float>(r);
    }
    Output::trace("synthesised %.1f s, %zu kicks, peak %.3f\n", kLength, kicks.size(), peak);
    return writeMp3(argv[1], outL, outR) ? 0 : 1;
}
