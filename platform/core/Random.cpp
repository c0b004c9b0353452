/*
 * Serves all draws from one process-wide xoshiro128** state, so the order of calls across all
 * callers decides what each one gets. Integers, floats and points all use up 32-bit words from
 * that state, and InitState restarts the sequence. The state has no lock, so calls must not
 * overlap between threads.
 */
#include "platform/core/Random.h"

#include <cmath>

namespace ot {
namespace {

struct Xoshiro128 {
    // Gives a fixed sequence until InitState is called. The four words must never all be zero, or
    // every later output would be zero too.
    std::uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x7F4A7C15u};

    static std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

    std::uint32_t Next() {
        const std::uint32_t result = Rotl(s[1] * 5u, 7) * 9u;
        const std::uint32_t t = s[1] << 9;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 11);
        return result;
    }

    void Seed(std::uint64_t seed) {
        // splitmix64 spreads any seed (0 included) over the whole state.
        for (int i = 0; i < 4; i += 2) {
            seed += 0x9E3779B97F4A7C15ull;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            z ^= z >> 31;
            s[i] = static_cast<std::uint32_t>(z);
            s[i + 1] = static_cast<std::uint32_t>(z >> 32);
        }
    }
};

Xoshiro128& Gen() {
    static Xoshiro128 g;
    return g;
}

}  // namespace

void Random::InitState(std::uint64_t seed) {
    Gen().Seed(seed);
}

std::uint32_t Random::NextU32() {
    return Gen().Next();
}

std::int32_t Random::Range(std::int32_t minInclusive, std::int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, because the full int32 range gives a span of 4294967295, which does not fit
    // in 32 signed bits.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-shift, with rejection so every value is equally likely.
    std::uint64_t m = static_cast<std::uint64_t>(Gen().Next()) * span;
    std::uint32_t low = static_cast<std::uint32_t>(m);
    if (low < span) {
        // This is 2^32 mod span. For span 6 it is 4, so a low word of 0 to 3 is redrawn; the
        // division is skipped whenever low is at least span.
        const std::uint32_t threshold = static_cast<std::uint32_t>((0x100000000ull - span) % span);
        while (low < threshold) {
            m = static_cast<std::uint64_t>(Gen().Next()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<std::int32_t>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(m >> 32));
}

float Random::value() {
    return static_cast<float>(static_cast<double>(Gen().Next()) / 4294967295.0);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

Vec3 Random::insideUnitSphere() {
    // Points of the enclosing cube that fall outside the sphere are redrawn, so the number of
    // words used varies per call.
    for (;;) {
        const Vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        const Vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace ot
