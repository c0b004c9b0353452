/*
 * Turns each helper call into a driver plus a lifetime target and passes both to Start, which
 * hands them to the running TweenSystem. Move and scale helpers go through Axes, while rotation,
 * colour, fade and typing use drivers of their own. Start installs the system when needed, whereas
 * KillAll and ActiveCount only look for an existing one and answer 0 without it.
 */
#include "platform/anim/Tweens.h"

#include "platform/anim/AnimConstants.h"
#include "platform/anim/ColorAlphaDriver.h"
#include "platform/anim/RotationTweenDriver.h"
#include "platform/anim/TextTypingDriver.h"
#include "platform/anim/TransformTweenDriver.h"
#include "platform/anim/TweenSystem.h"
#include "platform/core/Transform.h"

namespace ot {

namespace {
using Channel = TransformTweenDriver::Channel;

// Passing &t as the target as well as to the driver makes the tween die with the transform and
// lets KillAll on the transform, or on its game object, find it.
Tween Axes(Transform& t, Channel channel, const Vec3& to, std::uint8_t axes, float duration) {
    return Tweens::Start(&t, std::make_unique<TransformTweenDriver>(t, channel, to, axes), duration);
}
}  // namespace

Tween Tweens::Start(const Object* target, std::unique_ptr<TweenDriver> driver, float duration) {
    TweenSystem* s = TweenSystem::Get();
    // Without an engine the driver is dropped unused and the default handle is dead, so setters
    // chained onto it do nothing.
    return s != nullptr ? s->Add(target, std::move(driver), duration) : Tween{};
}

Tween Tweens::Move(Transform& t, const Vec3& to, float duration) {
    return Axes(t, Channel::WorldPosition, to, TransformTweenDriver::kAll, duration);
}
Tween Tweens::MoveX(Transform& t, float to, float duration) {
    // The zeros for y and z are not written, since the mask kX selects only x; the other
    // single-axis helpers work alike.
    return Axes(t, Channel::WorldPosition, Vec3(to, 0, 0), TransformTweenDriver::kX, duration);
}
Tween Tweens::MoveY(Transform& t, float to, float duration) {
    return Axes(t, Channel::WorldPosition, Vec3(0, to, 0), TransformTweenDriver::kY, duration);
}
Tween Tweens::MoveZ(Transform& t, float to, float duration) {
    return Axes(t, Channel::WorldPosition, Vec3(0, 0, to), TransformTweenDriver::kZ, duration);
}
Tween Tweens::LocalMove(Transform& t, const Vec3& to, float duration) {
    return Axes(t, Channel::LocalPosition, to, TransformTweenDriver::kAll, duration);
}
Tween Tweens::LocalMoveX(Transform& t, float to, float duration) {
    return Axes(t, Channel::LocalPosition, Vec3(to, 0, 0), TransformTweenDriver::kX, duration);
}
Tween Tweens::LocalMoveY(Transform& t, float to, float duration) {
    return Axes(t, Channel::LocalPosition, Vec3(0, to, 0), TransformTweenDriver::kY, duration);
}
Tween Tweens::LocalMoveZ(Transform& t, float to, float duration) {
    return Axes(t, Channel::LocalPosition, Vec3(0, 0, to), TransformTweenDriver::kZ, duration);
}
Tween Tweens::Scale(Transform& t, float to, float duration) {
    // Vec3(to) puts the same factor on all three axes, so 2 scales to (2, 2, 2).
    return Scale(t, Vec3(to), duration);
}
Tween Tweens::Scale(Transform& t, const Vec3& to, float duration) {
    return Axes(t, Channel::LocalScale, to, TransformTweenDriver::kAll, duration);
}
Tween Tweens::ScaleX(Transform& t, float to, float duration) {
    return Axes(t, Channel::LocalScale, Vec3(to, 0, 0), TransformTweenDriver::kX, duration);
}
Tween Tweens::ScaleY(Transform& t, float to, float duration) {
    return Axes(t, Channel::LocalScale, Vec3(0, to, 0), TransformTweenDriver::kY, duration);
}
Tween Tweens::ScaleZ(Transform& t, float to, float duration) {
    return Axes(t, Channel::LocalScale, Vec3(0, 0, to), TransformTweenDriver::kZ, duration);
}

Tween Tweens::Rotate(Transform& t, const Vec3& eulerDegrees, float duration) {
    // Rotate and LocalRotate differ only in the last argument; in both, the angles are converted
    // to a rotation here, at the call, not when the tween starts.
    return Start(&t, std::make_unique<RotationTweenDriver>(t, math::FromEuler(eulerDegrees), true), duration);
}
Tween Tweens::LocalRotate(Transform& t, const Vec3& eulerDegrees, float duration) {
    return Start(&t, std::make_unique<RotationTweenDriver>(t, math::FromEuler(eulerDegrees), false), duration);
}

Tween Tweens::ToColor(const Object* target, std::function<Color()> getter, std::function<void(Color)> setter,
                      const Color& end, float duration) {
    return To<Color>(target, std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::Fade(const Object* target, std::function<Color()> getter, std::function<void(Color)> setter,
                   float endAlpha, float duration) {
    return Start(target, std::make_unique<ColorAlphaDriver>(std::move(getter), std::move(setter), endAlpha), duration);
}

Tween Tweens::Typing(const Object* target, std::function<void(std::string_view)> setter, std::string fullText,
                     float duration, bool richText) {
    Tween t =
        Start(target, std::make_unique<TextTypingDriver>(std::move(setter), std::move(fullText), richText), duration);
    // Replaces the default ease that Add set. At a linear pace, 10 characters over 2 seconds
    // appear one every 0.2 s, the last as the tween completes.
    return t.SetEase(anim::kTypingEase);
}

int Tweens::KillAll(const Object& target, bool complete) {
    TweenSystem* s = TweenSystem::Find();
    return s != nullptr ? s->KillAll(target, complete) : 0;
}

std::size_t Tweens::ActiveCount() {
    const TweenSystem* s = TweenSystem::Find();
    return s != nullptr ? s->activeCount() : 0;
}

}  // namespace ot
