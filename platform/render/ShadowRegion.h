#pragma once
// The box in the sun's axes that the shadow map covers, kept while the view stays inside it.

#include <array>

#include "platform/core/Math.h"
#include "platform/render/Frustum.h"

namespace ot {

struct CameraView;

/// Fitted around the part of the view nearer than the shadow distance and grown by a margin on
/// every side, so the camera can travel that far before the box (and a cached map of the casters
/// that stand still) must be redrawn. The light's axes turn but never move, and the box snaps to
/// whole texels, so shadow edges stay still across refits.
class ShadowRegion {
public:
    /// Follows the view and the light (the way it travels). True when the box was fitted anew,
    /// so a map drawn for the old box no longer fits.
    bool Update(const CameraView& camera, const Vec3& lightDirection, int mapSize);
    /// Forgets the box: the next Update fits a new one.
    void Reset() { valid_ = false; }

    /// World to the map's clip space (x, y and depth in [-1, 1] inside the box).
    const Mat4& lightViewProjection() const { return lightViewProjection_; }
    /// The box as planes in world space.
    const Frustum& volume() const { return volume_; }
    /// World units per map texel (the larger of the two axes).
    float texelSize() const { return texelSize_; }
    /// How many times a box was fitted (tests, benchmarks).
    int fits() const { return fits_; }

    /// The part of the view frustum between nearD and farD, as eight world points.
    static std::array<Vec3, 8> SliceCorners(const CameraView& camera, float nearD, float farD);

private:
    bool valid_ = false;
    Vec3 direction_{0.0f};
    Mat4 lightView_{1.0f};
    Vec3 lo_{0.0f};  // the kept box in the light's axes; +z points back towards the light
    Vec3 hi_{0.0f};
    Mat4 lightViewProjection_{1.0f};
    Frustum volume_;
    float texelSize_ = 0.0f;
    int fits_ = 0;
};

}  // namespace ot
