#include "Sounds.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace assetgen {

namespace {

// A small deterministic noise source (xorshift), so every build writes identical files.
class Noise {
public:
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return double(state_) / 4294967295.0 * 2.0 - 1.0;
    }

private:
    uint32_t state_ = 0x9E3779B9u;
};

int16_t toSample(double v) { return int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32000)); }

}  // namespace

std::vector<int16_t> explosionSound() {
    // Low-passed noise with a fast attack and a long decay, over a falling thump.
    const int n = kSampleRate * 9 / 10;
    std::vector<int16_t> out(size_t(n), 0);
    Noise noise;
    double low = 0, phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kSampleRate;
        const double env = std::min(1.0, t / 0.005) * std::exp(-t * 5.0);
        const double cutoff = 0.04 + 0.25 * std::exp(-t * 8.0);
        low += cutoff * (noise.next() - low);
        phase += 2 * M_PI * (90.0 * std::exp(-t * 4.0) + 30.0) / kSampleRate;
        out[size_t(i)] = toSample(env * (1.6 * low + 0.5 * std::sin(phase)));
    }
    return out;
}

std::vector<int16_t> itemSound() {
    // Two bright rising notes.
    const int n = kSampleRate * 3 / 10;
    std::vector<int16_t> out(size_t(n), 0);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kSampleRate;
        const double freq = t < 0.09 ? 880.0 : 1318.5;
        const double local = t < 0.09 ? t : t - 0.09;
        const double env = std::min(1.0, local / 0.004) * std::exp(-local * 14.0);
        phase += 2 * M_PI * freq / kSampleRate;
        out[size_t(i)] = toSample(0.45 * env * (std::sin(phase) + 0.3 * std::sin(2 * phase)));
    }
    return out;
}

std::vector<int16_t> launchSound() {
    // A short thump followed by a rising whoosh of band-passed noise.
    const int n = kSampleRate * 45 / 100;
    std::vector<int16_t> out(size_t(n), 0);
    Noise noise;
    double low = 0, band = 0, phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kSampleRate;
        const double thump = std::exp(-t * 30.0);
        phase += 2 * M_PI * (140.0 - 80.0 * t) / kSampleRate;
        const double cutoff = 0.05 + 0.3 * t;
        low += cutoff * (noise.next() - low);
        band += 0.5 * (low - band);
        const double whoosh = std::min(1.0, t / 0.05) * std::exp(-t * 6.0);
        out[size_t(i)] = toSample(0.7 * thump * std::sin(phase) + 1.4 * whoosh * (low - band));
    }
    return out;
}

std::vector<uint8_t> encodeWav(const std::vector<int16_t>& samples, int sampleRate) {
    std::vector<uint8_t> out;
    out.reserve(44 + samples.size() * 2);
    auto u32 = [&](uint32_t v) {
        for (int k = 0; k < 4; ++k) out.push_back(uint8_t(v >> (8 * k)));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    auto tag = [&](const char* s) {
        for (int k = 0; k < 4; ++k) out.push_back(uint8_t(s[k]));
    };
    const auto dataBytes = uint32_t(samples.size() * 2);
    tag("RIFF");
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(uint32_t(sampleRate));
    u32(uint32_t(sampleRate) * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(dataBytes);
    for (int16_t s : samples) u16(uint16_t(s));
    return out;
}

std::vector<uint8_t> silentMp3(int frames) {
    // Header: sync 11 bits, MPEG-1 (11), Layer III (01), no CRC (1); bitrate index 1 (32 kbit/s),
    // 44.1 kHz (00), no padding, not private; mono (11), no mode extension, not copyrighted,
    // original, no emphasis. Length 144 × 32000 / 44100 = 104 bytes; the 17 bytes of mono side
    // information that follow the header and the rest of the frame stay zero (no main data).
    constexpr uint8_t kHeader[4] = {0xFF, 0xFB, 0x10, 0xC4};
    constexpr size_t kFrameBytes = 104;
    std::vector<uint8_t> out;
    out.reserve(kFrameBytes * size_t(std::max(frames, 0)));
    for (int f = 0; f < frames; ++f) {
        out.insert(out.end(), std::begin(kHeader), std::end(kHeader));
        out.resize(out.size() + kFrameBytes - sizeof kHeader, 0);
    }
    return out;
}

}  // namespace assetgen
