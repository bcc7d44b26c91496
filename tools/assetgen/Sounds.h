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

}  // namespace assetgen
