// The synthesiser. Every clip is a sum of short voices (tone, bell, noise)
// with simple envelopes; music renders into a circular buffer so a note that
// rings past the end wraps to the start, which makes the loop seamless.
#include "tools/assetgen/Sound.h"
#include "tools/assetgen/Paint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <stdexcept>

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Equal temperament around note 69 = 440 Hz: note 81 gives 880 and note 60 about 261.6.
double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Sample store that the voices mix into by adding. A circular buffer folds any index back into
// range and so must not be empty; a plain one drops samples outside it, which lets voices run past
// the end of a clip.
class Buffer {
public:
    Buffer(double seconds, bool circular)
        : data_(static_cast<std::size_t>(std::llround(seconds * kSampleRate)), 0.0f), circular_(circular) {}
    std::size_t size() const { return data_.size(); }
    void Add(long long i, double v) {
        if (circular_) {
            long long n = static_cast<long long>(data_.size());
            // The extra + n handles negative indices, since % keeps the sign: with n = 10, -1
            // becomes 9 and 12 becomes 2.
            i = ((i % n) + n) % n;
        } else if (i < 0 || i >= static_cast<long long>(data_.size())) {
            return;
        }
        data_[static_cast<std::size_t>(i)] += static_cast<float>(v);
    }
    std::vector<float>& data() { return data_; }
private:
    std::vector<float> data_;
    bool circular_;
};

// Attack-decay envelope; `release` is the exponential tail length.
double Env(double t, double attack, double length, double release) {
    // As long as attack is no longer than length, the pieces meet without a jump: the ramp reaches
    // 1 at attack, and the tail starts from exp(0) = 1. Six releases later about 0.0025 is left,
    // which is where Tone stops.
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    if (t < length) return 1.0;
    return std::exp(-(t - length) / release);
}

// A tone with a few harmonics; `glide` multiplies the pitch over the note.
void Tone(Buffer& b, double start, double freq, double len, double vol, double attack = 0.005, double release = 0.08,
          double glide = 1.0, int harmonics = 2) {
    const double total = len + release * 6;
    const long long s0 = std::llround(start * kSampleRate);
    const long long n = std::llround(total * kSampleRate);
    double phase = 0;
    for (long long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double f = freq * std::pow(glide, std::min(1.0, t / std::max(len, 1e-3)));
        // Phase is summed step by step because the pitch moves; computing sin(2 pi f t) from the
        // current f would bend the pitch wrongly. The glide is complete at len and then held.
        phase += 2 * kPi * f / kSampleRate;
        double v = 0;
        for (int h = 1; h <= harmonics; ++h) v += std::sin(phase * h) / (h * h);
        b.Add(s0 + i, v * vol * Env(t, attack, len, release));
    }
}

// Bell: inharmonic partials that ring down.
void Bell(Buffer& b, double start, double freq, double vol, double ring = 0.6) {
    const double partials[] = {1.0, 2.0, 2.76, 5.4};
    const double amps[] = {1.0, 0.5, 0.35, 0.15};
    const long long s0 = std::llround(start * kSampleRate);
    // Partial p fades (1 + p) times as fast as the first, so the sound gets purer as it rings.
    // After five ring times the first partial is down to about 0.7 percent, so little is cut off.
    const long long n = std::llround(ring * 5 * kSampleRate);
    for (long long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double v = 0;
        for (int p = 0; p < 4; ++p)
            v += amps[p] * std::sin(2 * kPi * freq * partials[p] * t) * std::exp(-t * (1.0 + p) / ring);
        b.Add(s0 + i, v * vol * std::min(1.0, t / 0.002));
    }
}

// Filtered noise: `from`/`to` sweep a one-pole low-pass cut-off in Hz.
void Noise(Buffer& b, double start, double len, double vol, double from, double to, std::uint64_t seed, double attack = 0.01) {
    Rng rng(seed);
    const long long s0 = std::llround(start * kSampleRate);
    const long long n = std::llround(len * kSampleRate);
    double lp = 0;
    for (long long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double cut = from + (to - from) * (t / len);
        // Turns the cut-off into the filter's step towards each new random value: at 44100 Hz a
        // cut of 400 gives a = 0.055 and 5000 gives 0.51, so higher cuts follow the noise more
        // closely.
        double a = 1.0 - std::exp(-2 * kPi * cut / kSampleRate);
        lp += a * (rng.Range(-1, 1) - lp);
        double env = std::min(1.0, t / attack) * std::sin(kPi * std::min(1.0, t / len));
        b.Add(s0 + i, lp * vol * env);
    }
}

// The glide of 0.4 drops the pitch from 110 Hz to 44 Hz within 20 ms, which gives the thump.
void Kick(Buffer& b, double start, double vol) { Tone(b, start, 110, 0.02, vol, 0.001, 0.06, 0.4, 1); }
void Snare(Buffer& b, double start, double vol, std::uint64_t seed) {
    Noise(b, start, 0.16, vol, 5000, 1500, seed, 0.001);
    Tone(b, start, 190, 0.02, vol * 0.4, 0.001, 0.04, 0.8, 1);
}
void Hat(Buffer& b, double start, double vol, std::uint64_t seed) { Noise(b, start, 0.05, vol, 9000, 7000, seed, 0.001); }

// Soft saturation and a peak normalise, so every clip sits at the same level.
std::vector<float> Finish(Buffer& b, double peak, bool fadeEdges) {
    // Works in place on the buffer and returns a copy. Saturation comes before the scaling, so the
    // loudest sample ends at peak; a silent clip skips the scaling to avoid dividing by zero.
    auto& d = b.data();
    for (float& s : d) s = static_cast<float>(std::tanh(s * 1.2));
    float m = 0;
    for (float s : d) m = std::max(m, std::fabs(s));
    if (m > 0)
        for (float& s : d) s = static_cast<float>(s * peak / m);
    if (fadeEdges) {
        // One-shots end in silence: a short fade keeps the last sample at zero.
        std::size_t f = std::min<std::size_t>(d.size() / 4, 441);
        // i = 0 is the last sample and gets factor 0. At 44100 Hz 441 samples are 10 ms; a clip
        // under 1764 samples fades over its last quarter.
        for (std::size_t i = 0; i < f; ++i) d[d.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(f);
    }
    return d;
}

// Builds a one-shot in a plain buffer, so tails are cut at the clip's length and faded: popIn
// lasts 0.15 s while its tone would run to 0.05 + 6 * 0.03 = 0.23 s. A name in SoundClips needs a
// branch here too, except for the two music loops, or it throws.
std::vector<float> Render(const std::string& name, double seconds) {
    Buffer b(seconds, false);
    if (name == "publish") {
        const double notes[] = {72, 76, 79, 84};
        for (int i = 0; i < 4; ++i) Bell(b, 0.06 * i, Midi(notes[i]), 0.3, 0.25);
        Noise(b, 0, 0.3, 0.1, 3000, 8000, 1);
    } else if (name == "whoosh") {
        Noise(b, 0, seconds, 0.9, 400, 4000, 2, 0.15);
    } else if (name == "popIn") {
        Tone(b, 0, Midi(74), 0.05, 0.6, 0.002, 0.03, 1.6);
    } else if (name == "popInDeep") {
        Tone(b, 0, Midi(60), 0.08, 0.7, 0.002, 0.04, 1.5);
    } else if (name == "popOut") {
        Tone(b, 0, Midi(79), 0.05, 0.6, 0.002, 0.03, 0.6);
    } else if (name == "toggleOn") {
        Tone(b, 0, Midi(76), 0.03, 0.5, 0.002, 0.015);
        Tone(b, 0.05, Midi(83), 0.03, 0.5, 0.002, 0.02);
    } else if (name == "toggleOff") {
        Tone(b, 0, Midi(83), 0.03, 0.5, 0.002, 0.015);
        Tone(b, 0.05, Midi(76), 0.03, 0.5, 0.002, 0.02);
    } else if (name == "confirm") {
        Bell(b, 0, Midi(76), 0.4, 0.2);
        Bell(b, 0.08, Midi(83), 0.4, 0.25);
    } else if (name == "sfx3star") {
        for (int i = 0; i < 6; ++i) Bell(b, 0.05 + 0.07 * i, Midi(84 + (i % 3) * 2), 0.12, 0.2);
        Noise(b, 0, 0.6, 0.08, 6000, 9000, 3);
    } else if (name == "sfx4star") {
        const double notes[] = {69, 72, 76, 81, 84};
        for (int i = 0; i < 5; ++i) Bell(b, 0.1 * i, Midi(notes[i]), 0.25, 0.3);
        Tone(b, 0, Midi(57), 1.0, 0.15, 0.2, 0.3);
        Noise(b, 0.3, 1.0, 0.06, 5000, 10000, 4);
    } else if (name == "sfx5star") {
        const double chord[] = {60, 64, 67, 72, 76};
        // The chord swells for 0.5 s, so it is at full level just before the bells enter at 0.55
        // s.
        for (double n : chord) Tone(b, 0, Midi(n), 1.4, 0.12, 0.5, 0.4, 1.0, 3);
        const double bells[] = {84, 88, 91, 96, 91, 96};
        for (int i = 0; i < 6; ++i) Bell(b, 0.55 + 0.11 * i, Midi(bells[i]), 0.22, 0.35);
        Noise(b, 0, 1.2, 0.12, 800, 9000, 5, 0.6);
    } else if (name == "sfxPetQ") {
        Tone(b, 0, Midi(84), 0.09, 0.45, 0.005, 0.03, 1.25, 2);
        Tone(b, 0.14, Midi(88), 0.12, 0.45, 0.005, 0.05, 1.3, 2);
    } else {
        throw std::runtime_error("unknown sound clip " + name);
    }
    return Finish(b, 0.7, true);
}

// Calm loop: I-vi-IV-V pads under a slow bell melody, 80 bpm, 32 beats.
std::vector<float> Ambient(double seconds) {
    Buffer b(seconds, true);
    // A beat is 0.75 s, so 8 bars of 4 beats fill exactly the 24 s in SoundClips. Changing one
    // without the other leaves a gap or an overlap at the loop point.
    const double beat = 60.0 / 80.0;
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    for (int bar = 0; bar < 8; ++bar) {
        const int* c = chords[bar % 4];
        // Each chord note keeps ringing into the next bar, which blends the chords. The last bar
        // starts at 21 s and runs to 27.2 s, so its end lands on the first 3.2 s.
        for (int k = 0; k < 3; ++k) Tone(b, bar * 4 * beat, Midi(c[k]), 4 * beat - 0.4, 0.07, 0.9, 0.6, 1.0, 3);
        Tone(b, bar * 4 * beat, Midi(c[0] - 12), 4 * beat - 0.3, 0.09, 0.3, 0.5, 1.0, 2);
    }
    const int melody[] = {76, 79, 81, 79, 76, 74, 72, 74, 72, 76, 77, 76, 74, 72, 71, 74};
    for (int i = 0; i < 16; ++i) Bell(b, i * 2 * beat + 0.01, Midi(melody[i]), 0.12, 0.7);
    return Finish(b, 0.55, false);
}

// Battle loop: driving bass, drums and a minor arpeggio, 120 bpm, 32 beats.
std::vector<float> Battle(double seconds) {
    Buffer b(seconds, true);
    // At 0.5 s a beat, 8 bars make 16 s, the length SoundClips gives for this loop.
    const double beat = 0.5;
    const int roots[] = {57, 53, 55, 52};
    for (int bar = 0; bar < 8; ++bar) {
        int root = roots[bar % 4];
        for (int e = 0; e < 8; ++e) {
            double t = bar * 4 * beat + e * beat / 2;
            // Every fourth eighth jumps up an octave: root 57 plays 33, 33, 33, 45, twice a bar.
            Tone(b, t, Midi(root - 24 + ((e % 4 == 3) ? 12 : 0)), beat / 2 - 0.05, 0.22, 0.004, 0.03, 1.0, 4);
            int arp[] = {0, 3, 7, 12, 7, 3, 7, 10};
            Tone(b, t, Midi(root + 12 + arp[e]), 0.08, 0.07, 0.003, 0.05, 1.0, 3);
            // A seed per hit gives each hat different noise while keeping every run identical.
            Hat(b, t, 0.1, Hash64("hat") + static_cast<std::uint64_t>(bar * 8 + e));
        }
        for (int q = 0; q < 4; ++q) {
            double t = bar * 4 * beat + q * beat;
            if (q % 2 == 0) Kick(b, t, 0.7);
            else Snare(b, t, 0.35, Hash64("snare") + static_cast<std::uint64_t>(bar * 4 + q));
        }
    }
    return Finish(b, 0.6, false);
}

}  // namespace

const std::vector<ClipInfo>& SoundClips() {
    static const std::vector<ClipInfo> kClips = {
        {"publish", 0.8, false},  {"whoosh", 0.5, false},   {"popIn", 0.15, false},   {"popInDeep", 0.22, false},
        {"popOut", 0.15, false},  {"toggleOn", 0.15, false}, {"toggleOff", 0.15, false}, {"confirm", 0.6, false},
        {"sfx3star", 1.2, false}, {"sfx4star", 1.8, false},  {"sfx5star", 2.6, false},  {"sfxPetQ", 0.4, false},
        {"BGM_Ambient", 24.0, true}, {"BGM_Blue", 16.0, true},
    };
    return kClips;
}

// Looks the clip up for its length and renders it before WriteWav opens the file, so a failing
// render leaves the path untouched.
void MakeSound(const std::string& name, const std::string& path) {
    for (const ClipInfo& c : SoundClips()) {
        if (name != c.name) continue;
        if (name == "BGM_Ambient") WriteWav(path, Ambient(c.seconds));
        else if (name == "BGM_Blue") WriteWav(path, Battle(c.seconds));
        else WriteWav(path, Render(name, c.seconds));
        return;
    }
    throw std::runtime_error("unknown sound clip " + name);
}

void WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write sound " + path);
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&](std::uint16_t v) {
        out.put(static_cast<char>(v & 0xFF));
        out.put(static_cast<char>(v >> 8));
    };
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // 36 counts the header bytes after this field: popIn's 6615 samples make 13230 data bytes,
    // 13266 here and a file of 13274 bytes.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<std::uint32_t>(sampleRate));
    u32(static_cast<std::uint32_t>(sampleRate * 2));
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (float s : samples) {
        // Clamping first keeps the product within 16 bits. The cast through int16_t keeps the sign
        // pattern: -1.0 becomes -32767, stored as 0x8001.
        long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    if (!out) throw std::runtime_error("cannot write sound " + path);
}

}  // namespace assetgen
