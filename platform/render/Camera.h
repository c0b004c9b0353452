#pragma once
// The view the game is drawn from: a perspective camera on a game object.

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

/// A half-line in world space (direction is unit length).
struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// Looks along its object's forward (+z) with its object's up; the rig's tilt is simply the
/// object's rotation. The view matrix flips z so GL's right-handed view sees our left-handed world.
class Camera : public Behaviour {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Color clearColor{0.49f, 0.62f, 0.75f, 1.0f};

    static void Reflect(TypeBuilder<Camera>& t);

    /// The first enabled camera (in the order cameras were enabled), or null.
    static Camera* main();

    /// World point to screen pixels (lower-left origin); z is the distance in front of the camera
    /// along its forward axis (negative behind it).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    /// The ray from the camera through a screen pixel (lower-left origin), starting on the near plane.
    Ray ScreenPointToRay(const Vec2& screen) const;

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;
    /// Width over height of the screen the camera draws to.
    float aspect() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace ot
