#pragma once
// Moves or scales a Transform along some or all of its axes.

#include <cstdint>

#include "platform/anim/TweenDriver.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace ot {

/// Only the chosen axes are written; the others are read fresh each step, so a tween of the world
/// height leaves the horizontal motion of its object alone.
class TransformTweenDriver final : public TweenDriver {
public:
    enum class Channel { WorldPosition, LocalPosition, LocalScale };
    static constexpr std::uint8_t kX = 1;
    static constexpr std::uint8_t kY = 2;
    static constexpr std::uint8_t kZ = 4;
    static constexpr std::uint8_t kAll = kX | kY | kZ;

    TransformTweenDriver(Transform& target, Channel channel, const Vec3& end, std::uint8_t axes);
    void Start() override;
    void Apply(float eased) override;

private:
    Vec3 Read(const Transform& t) const;
    void Write(Transform& t, const Vec3& v) const;

    Ref<Transform> target_;
    Channel channel_;
    std::uint8_t axes_;
    Vec3 start_{0.0f};
    Vec3 end_;
};

}  // namespace ot
