#pragma once
// What an animator reports about the state it is in.

#include <cstdint>
#include <string_view>

namespace ot {

/// A snapshot; `name` points into the controller, valid while the animator keeps it.
struct AnimatorStateInfo {
    std::string_view name;
    std::int32_t nameHash = 0;
    /// Time in the state over the state's length: 0 on entry, 1 after one play; a looping state
    /// goes on past 1 (2 after two plays), a non-looping one too while it holds its last pose.
    float normalizedTime = 0.0f;
    /// Seconds of one play of the clip.
    float length = 0.0f;
    bool loop = false;
    /// The state's own speed multiplier.
    float speed = 1.0f;

    bool IsName(std::string_view n) const { return !name.empty() && n == name; }
};

}  // namespace ot
