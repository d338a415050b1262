// Sound effects: short synthetic sounds made of sine tones and noise under envelopes,
// written as RIFF WAVE files in the format the program plays (PCM, mono, 16-bit, 22050 Hz).
// Effects (second column of assets/sounds.tsv, with the length in milliseconds and a pitch
// in hertz): click, tick, chime, fanfare, buzz, thud, boom, volley, whoosh, page, hammer.

#include "Gen.h"

#include "pack/SoundSource.h"

#include <algorithm>
#include <cmath>

namespace kvtools {

namespace {

constexpr int kRate = gfx::kPackSoundRate;
constexpr double kTwoPi = 6.28318530717958647692;

struct Noise {
    std::uint32_t s;
    explicit Noise(std::uint32_t seed) : s(seed | 1u) {}
    double next() { // -1 .. 1
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<double>(s) / 2147483648.0 - 1.0;
    }
};

double Decay(double t, double rate) { return std::exp(-t * rate); }
double Attack(double t, double time) { return t < time ? t / time : 1.0; }

std::vector<double> Synthesize(const std::string& effect, int ms, double pitch, std::uint32_t seed,
                               const std::string& where) {
    const int count = kRate * ms / 1000;
    std::vector<double> s(static_cast<std::size_t>(count), 0.0);
    Noise noise(seed);
    double low = 0.0; // one-pole low-pass state for the noisy effects
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate, len = ms / 1000.0;
        double v = 0.0;
        if (effect == "click") v = noise.next() * Decay(t, 180.0) * 0.6 + std::sin(kTwoPi * pitch * t) * Decay(t, 90.0) * 0.4;
        else if (effect == "tick") v = std::sin(kTwoPi * pitch * t) * Decay(t, 60.0);
        else if (effect == "chime")
            v = (std::sin(kTwoPi * pitch * t) + 0.5 * std::sin(kTwoPi * pitch * 2.01 * t) +
                 0.25 * std::sin(kTwoPi * pitch * 3.02 * t)) * Decay(t, 5.0) * Attack(t, 0.005) * 0.5;
        else if (effect == "fanfare") {
            const int note = std::min(2, static_cast<int>(t / (len / 3.0)));
            const double f = pitch * (note == 0 ? 1.0 : note == 1 ? 1.25 : 1.5);
            const double nt = t - note * len / 3.0;
            v = (std::sin(kTwoPi * f * t) > 0 ? 0.35 : -0.35) * Decay(nt, 6.0) * Attack(nt, 0.01);
        } else if (effect == "buzz") v = (std::fmod(t * pitch, 1.0) - 0.5) * 0.6 * Attack(t, 0.01) * (t < len - 0.02 ? 1 : 0.3);
        else if (effect == "thud" || effect == "boom" || effect == "hammer") {
            low += (noise.next() - low) * (effect == "boom" ? 0.05 : 0.2);
            const double body = std::sin(kTwoPi * pitch * t * (1.0 - t / (2 * len)));
            const double env = effect == "boom" ? Decay(t, 6.0) : Decay(t, 25.0);
            v = (low * 2.5 + body * 0.6) * env;
            if (effect == "hammer" && t > len / 2) v = (low * 2.5 + body * 0.6) * Decay(t - len / 2, 25.0);
        } else if (effect == "volley") {
            low += (noise.next() - low) * 0.3;
            const double shot = std::fmod(t, len / 4.0);
            v = low * 2.0 * Decay(shot, 30.0);
        } else if (effect == "whoosh" || effect == "page") {
            low += (noise.next() - low) * (effect == "page" ? 0.5 : 0.15);
            const double env = std::sin(kTwoPi * 0.5 * t / len);
            v = low * env * (effect == "page" ? 1.2 : 2.0);
        } else throw GenError(where + ": unknown effect '" + effect + "'");
        // A short fade at both ends keeps the sound from clicking.
        const double edge = std::min({1.0, t / 0.002, (len - t) / 0.004});
        s[static_cast<std::size_t>(i)] = v * std::max(0.0, edge);
    }
    return s;
}

// The samples at four fifths of full scale, as the pack's WAVE file.
std::vector<std::uint8_t> Wave(const std::vector<double>& samples) {
    std::vector<std::int16_t> scaled(samples.size());
    std::transform(samples.begin(), samples.end(), scaled.begin(), [](double v) {
        return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 0.8 * 32767));
    });
    return gfx::PackWaveFile(scaled);
}

} // namespace

void GenerateSounds(const std::string& listPath, const std::string& outFolder) {
    ManifestFile manifest(outFolder, listPath);
    for (const auto& row : ReadTsv(listPath, 4)) {
        const std::string where = row.where + ": sound " + row[0];
        const int n = ToInt(row[0], where), ms = ToInt(row[2], where), pitch = ToInt(row[3], where);
        if (ms <= 0 || ms > 5000 || pitch < 0 || pitch > 8000) throw GenError(where + ": length or pitch out of range");
        const auto samples = Synthesize(row[1], ms, pitch, static_cast<std::uint32_t>(n), where);
        manifest.out() << "wave " << n << " " << manifest.write(std::to_string(n) + ".wav", Wave(samples)) << "\n";
    }
    manifest.commit();
}

} // namespace kvtools
