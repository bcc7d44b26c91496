#pragma once
// The three sound effects, synthesised: 0 an explosion, 1 an item pick-up, 2 a launch. Written as
// 16-bit mono PCM WAV files; deterministic (a fixed-seed noise source).

#include <cstdint>
#include <vector>

namespace assetgen {

inline constexpr int kSampleRate = 22050;

std::vector<int16_t> explosionSound();
std::vector<int16_t> itemSound();
std::vector<int16_t> launchSound();

std::vector<uint8_t> encodeWav(const std::vector<int16_t>& samples, int sampleRate = kSampleRate);

// A silent MPEG-1 Layer III stream of `frames` frames (mono, 44.1 kHz, 32 kbit/s, 1152 samples a
// frame): every frame is a header and zeroed side information, so every granule decodes to
// silence. The game's one music clip, which the game opens at every start.
std::vector<uint8_t> silentMp3(int frames);

}  // namespace assetgen
