/*
 * Extracts six inward-facing planes from a view-projection matrix and tests spheres, still or
 * swept, against them.
 */
#include "platform/render/Frustum.h"

namespace ot {

Frustum Frustum::FromMatrix(const Mat4& m) {
    // glm indexes by column first, so each row is gathered across the four columns.
    const Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    Frustum f;
    // The clip test -w <= x becomes dot(r3 + r0, p) >= 0, and x <= w gives r3 - r0; y and z follow
    // likewise.
    f.planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (Vec4& p : f.planes) {
        // Unit normals make the plane value a true distance, comparable with a radius.
        const float len = glm::length(Vec3(p));
        if (len > 0.0f) p /= len;
    }
    return f;
}

bool Frustum::SphereVisible(const Vec3& c, float r) const {
    for (const Vec4& p : planes) {
        if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    }
    return true;
}

bool Frustum::SweptSphereVisible(const Vec3& c, const Vec3& sweep, float r) const {
    for (const Vec4& p : planes) {
        const float a = glm::dot(Vec3(p), c) + p.w;
        const float b = a + glm::dot(Vec3(p), sweep);
        // Distance changes linearly along the sweep, so if both ends are beyond the same plane, so
        // is everything between.
        if (a < -r && b < -r) return false;
    }
    return true;
}

}  // namespace ot
