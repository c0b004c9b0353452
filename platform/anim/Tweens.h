#pragma once
// Starting tweens: direct helpers for transforms and generic ones over getters and setters.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/anim/Tween.h"
#include "platform/anim/ValueTweenDriver.h"
#include "platform/core/Color.h"
#include "platform/core/Math.h"

namespace ot {

class Object;
class Transform;
class TweenDriver;

/// Every helper starts the tween at once (playing, one cycle, ease anim::kDefaultEase, scaled
/// time, no delay) and returns its handle for the fluent setters. The start value is read when
/// the tween starts (after its delay). A tween is bound to a target object and dies quietly,
/// without its callback, when that object is destroyed; transform helpers bind to the transform.
/// Without a running engine they return a dead handle.
class Tweens {
public:
    /// World position.
    static Tween Move(Transform& t, const Vec3& to, float duration);
    static Tween MoveX(Transform& t, float to, float duration);
    /// World height ("y"); x and z stay free for other motion.
    static Tween MoveY(Transform& t, float to, float duration);
    static Tween MoveZ(Transform& t, float to, float duration);
    static Tween LocalMove(Transform& t, const Vec3& to, float duration);
    static Tween LocalMoveX(Transform& t, float to, float duration);
    static Tween LocalMoveY(Transform& t, float to, float duration);
    static Tween LocalMoveZ(Transform& t, float to, float duration);
    /// World rotation to Euler angles (degrees), the shortest way round.
    static Tween Rotate(Transform& t, const Vec3& eulerDegrees, float duration);
    static Tween LocalRotate(Transform& t, const Vec3& eulerDegrees, float duration);
    /// Local scale, uniform or per axis.
    static Tween Scale(Transform& t, float to, float duration);
    static Tween Scale(Transform& t, const Vec3& to, float duration);
    static Tween ScaleX(Transform& t, float to, float duration);
    static Tween ScaleY(Transform& t, float to, float duration);
    static Tween ScaleZ(Transform& t, float to, float duration);

    /// Any interpolable value (float, int, Vec2/3/4, Color) through a getter and a setter, e.g.
    /// an image's fill amount: To<float>(&image, [&]{ return image.fillAmount(); },
    /// [&](float v){ image.SetFillAmount(v); }, 0.0f, 1.0f). `target` (may be null) gives the lifetime.
    template <class T>
    static Tween To(const Object* target, std::function<T()> getter, std::function<void(T)> setter,
                    const std::type_identity_t<T>& end, float duration) {
        return Start(target, std::make_unique<ValueTweenDriver<T>>(std::move(getter), std::move(setter), end),
                     duration);
    }
    /// A colour to a target colour.
    static Tween ToColor(const Object* target, std::function<Color()> getter, std::function<void(Color)> setter,
                         const Color& end, float duration);
    /// Only the alpha of a colour.
    static Tween Fade(const Object* target, std::function<Color()> getter, std::function<void(Color)> setter,
                      float endAlpha, float duration);
    /// Types `fullText` out from empty, by Unicode characters; with `richText`, tags come whole.
    /// Starts linear (anim::kTypingEase): n characters over `duration` come at an even pace.
    static Tween Typing(const Object* target, std::function<void(std::string_view)> setter, std::string fullText,
                        float duration, bool richText = true);

    /// Starts a tween over a driver of one's own.
    static Tween Start(const Object* target, std::unique_ptr<TweenDriver> driver, float duration);
    /// Kills every tween bound to `target` (for a game object also those bound to its components,
    /// such as its transform); with `complete` they are completed first. Returns how many.
    static int KillAll(const Object& target, bool complete = false);
    /// Tweens alive in the running engine.
    static std::size_t ActiveCount();
};

}  // namespace ot
