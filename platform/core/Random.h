#pragma once
// The engine's seedable random source (same sequence on every platform for a seed).

#include <cstdint>

#include "platform/core/Math.h"

namespace ot {

/// Process-wide generator (xoshiro128**). Whole-number draws from a to b include a and exclude b
/// and give a when b <= a; float draws include both ends.
class Random {
public:
    static void InitState(std::uint64_t seed);
    static std::int32_t Range(std::int32_t minInclusive, std::int32_t maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    /// Uniform in [0, 1], both ends included.
    static float value();
    /// Uniform point inside (or on) the unit sphere.
    static Vec3 insideUnitSphere();
    static Vec2 insideUnitCircle();
    static std::uint32_t NextU32();
};

}  // namespace ot
