#pragma once
// A clip: keyframed local position, rotation and scale of named parts of a model.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace ot {

/// A keyframe of a position or a scale.
struct Vec3Key {
    float time = 0.0f;
    Vec3 value{0.0f};
};

/// A keyframe of a rotation (written as Euler degrees in the file), with the arc to the next key
/// worked out once (AnimationClip::PrepareRotations) so sampling needs two sines, not a slerp.
struct QuatKey {
    float time = 0.0f;
    Quat value{1.0f, 0.0f, 0.0f, 0.0f};
    float arc = 0.0f;         // angle to the next key, radians
    float inverseSin = 0.0f;  // 1 / sin(arc), 0 when the keys (nearly) coincide
};

/// The local pose of one part.
struct PartPose {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
};

/// The keys of one part; an empty channel leaves that channel of the part at its rest pose.
struct ClipCurve {
    int part = 0;  // index into the controller's part list
    std::vector<Vec3Key> position;
    std::vector<QuatKey> rotation;
    std::vector<Vec3Key> scale;
};

/// Values between keys are linear (rotations: the shortest arc); before the first key and after
/// the last one the nearest key holds.
class AnimationClip {
public:
    std::string name;
    float length = 1.0f;  // seconds, at least anim::kMinClipLength
    bool loop = false;
    std::vector<ClipCurve> curves;

    /// Writes the keyed channels at `time` (seconds, within [0, length]) into poses[curve.part].
    void Sample(float time, PartPose* poses) const;
    /// Flips each key to the hemisphere of the one before (so every segment takes the short way)
    /// and stores the arcs between neighbours.
    static void PrepareRotations(std::vector<QuatKey>& keys);
};

}  // namespace ot
