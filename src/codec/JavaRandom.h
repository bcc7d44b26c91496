#pragma once
// A pseudo-random generator with the sequence of Java's java.util.Random (a 48-bit linear
// congruential generator), so a seeded run draws the same numbers as the game was tuned with and a
// test can pin a sequence down. Not thread-safe: each owner uses it from one thread (the game's
// shared generators live on the render thread).

#include <cstdint>

namespace java {

class Random {
public:
    // Seeded from the clock and a per-process counter, so two generators made at once differ.
    Random();
    explicit Random(int64_t seed);

    void setSeed(int64_t seed);

    // A uniformly distributed signed 32-bit value.
    int32_t nextInt();
    // A value in [0, bound). bound must be positive; a bound of 0 or less yields 0 (Java throws).
    int32_t nextInt(int32_t bound);
    int64_t nextLong();
    // a + nextInt(b - a): a value in [a, b), also for ranges wider than 31 bits. With b <= a the
    // range is empty and the result is a.
    int32_t between(int32_t a, int32_t b);
    bool nextBoolean();
    // In [0, 1).
    float nextFloat();
    double nextDouble();

private:
    int32_t next(int bits);

    uint64_t seed_ = 0;
};

}  // namespace java
