#include "codec/JavaRandom.h"

#include <atomic>
#include <chrono>

namespace java {
namespace {

constexpr uint64_t kMultiplier = 0x5DEECE66DULL;
constexpr uint64_t kAddend = 0xBULL;
constexpr uint64_t kMask = (uint64_t{1} << 48) - 1;

int64_t freshSeed() {
    // Spread successive seeds apart so generators created in the same nanosecond still differ.
    static std::atomic<uint64_t> uniquifier{8682522807148012ULL};
    const uint64_t u = uniquifier.fetch_add(0x9E3779B97F4A7C15ULL) * 1181783497276652981ULL;
    const auto now = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return static_cast<int64_t>(u ^ now);
}

}  // namespace

Random::Random() : Random(freshSeed()) {}

Random::Random(int64_t seed) {
    setSeed(seed);
}

void Random::setSeed(int64_t seed) {
    seed_ = (static_cast<uint64_t>(seed) ^ kMultiplier) & kMask;
}

int32_t Random::next(int bits) {
    seed_ = (seed_ * kMultiplier + kAddend) & kMask;
    // The top `bits` of the 48-bit state, as a signed 32-bit value.
    return static_cast<int32_t>(static_cast<uint32_t>(seed_ >> (48 - bits)));
}

int32_t Random::nextInt() {
    return next(32);
}

int32_t Random::nextInt(int32_t bound) {
    if (bound <= 0) return 0;
    if ((bound & -bound) == bound) {
        // A power of two: the high bits are the best ones.
        return static_cast<int32_t>((static_cast<int64_t>(bound) * next(31)) >> 31);
    }
    int32_t bits;
    int32_t val;
    do {
        bits = next(31);
        val = bits % bound;
    } while (static_cast<int64_t>(bits) - val + (bound - 1) > INT32_MAX);  // reject the uneven tail
    return val;
}

int64_t Random::nextLong() {
    const auto hi = static_cast<uint64_t>(static_cast<int64_t>(next(32)));
    const auto lo = static_cast<uint64_t>(static_cast<int64_t>(next(32)));
    return static_cast<int64_t>((hi << 32) + lo);
}

int32_t Random::between(int32_t a, int32_t b) {
    if (b <= a) return a;
    const int64_t range = static_cast<int64_t>(b) - a;
    if (range <= INT32_MAX) return a + nextInt(static_cast<int32_t>(range));
    // Wider than 31 bits (Java would fail here): draw from 64 bits; the modulo bias is negligible.
    const auto draw = static_cast<uint64_t>(nextLong()) % static_cast<uint64_t>(range);
    return static_cast<int32_t>(a + static_cast<int64_t>(draw));
}

bool Random::nextBoolean() {
    return next(1) != 0;
}

float Random::nextFloat() {
    return static_cast<float>(next(24)) / static_cast<float>(1 << 24);
}

double Random::nextDouble() {
    const auto hi = static_cast<int64_t>(next(26));
    const auto lo = static_cast<int64_t>(next(27));
    return static_cast<double>((hi << 27) + lo) * 0x1.0p-53;
}

}  // namespace java
