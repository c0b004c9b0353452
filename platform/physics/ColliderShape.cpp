/*
 * Builds box, sphere and capsule shapes and answers geometric questions about them: bounds,
 * volume, distance, containment, ray hits and overlap. A sphere is treated as a capsule whose
 * segment has zero length, so round shapes share one overlap test. Work against a single box is
 * done in that box's own frame, where it is axis-aligned and centred at the origin. Penetration
 * picks a helper by the pair of kinds, and each helper yields the move that takes the first shape
 * out of the second. Rotations are inverted by conjugation, so they must be unit quaternions.
 */
#include "platform/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ot {

namespace {

constexpr float kTiny = 1e-6f;

Vec3 Axis(const Quat& q, int i) {
    Vec3 e(0.0f);
    e[i] = 1.0f;
    return q * e;
}

// Projects p onto the line and clamps to the ends. With a at x = 0, b at x = 4 and p at x = 5, t =
// 1.25 becomes 1 and the answer is b.
Vec3 ClosestOnSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
    const Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // Avoids dividing by a near-zero squared length; either end will do for so short a segment.
    if (len2 < kTiny) return a;
    const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Closest points of two segments (p1-q1 and p2-q2), after Ericson's Real-Time Collision Detection.
void ClosestBetweenSegments(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2, Vec3& c1, Vec3& c2) {
    // s runs along d1 and t along d2, both from 0 to 1. The squared lengths a and e single out
    // segments that have shrunk to a point, which would otherwise be divided by.
    const Vec3 d1 = q1 - p1;
    const Vec3 d2 = q2 - p2;
    const Vec3 r = p1 - p2;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    if (a <= kTiny && e <= kTiny) {
        c1 = p1;
        c2 = p2;
        return;
    }
    if (a <= kTiny) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // denom falls to zero as the segments become parallel. Any s is then a fair start, so
            // 0 is taken and t is fitted to it.
            s = denom > kTiny ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Clamping t moves the target to an end of the second segment, so s is solved again
            // for that end point and clamped in turn.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

// Any unit vector perpendicular to d (d need not be normalized); up when d is zero.
Vec3 Perpendicular(const Vec3& d) {
    if (glm::dot(d, d) < kTiny) return math::kUp;
    // The cross product shrinks towards zero when its inputs line up, so right replaces up once d
    // is within about 26 degrees of vertical.
    const Vec3 other = std::abs(d.y) < 0.9f * glm::length(d) ? math::kUp : math::kRight;
    return glm::normalize(glm::cross(d, other));
}

// Distance from a point to a box centred at the origin with half extents h (box's own frame).
float BoxDistanceLocal(const Vec3& p, const Vec3& h) {
    // Axes on which p lies within the box contribute 0, so any inside point has distance 0. For h
    // = (1, 1, 1) and p = (4, 5, 0.5), q is (3, 4, 0) and the distance 5.
    const Vec3 q = glm::max(glm::abs(p) - h, Vec3(0.0f));
    return glm::length(q);
}

// Separating-axis step: the intervals of A and B on unit axis n. Returns false when they are
// apart (or touch within slop); otherwise keeps the smallest move of A that separates them.
bool AxisOverlap(const Vec3& n, float aMin, float aMax, float bMin, float bMax, float slop, float& best, Vec3& bestPush,
                 float bias = 1.0f) {
    const float up = bMax - aMin;    // move A along +n by this
    const float down = aMax - bMin;  // or along -n by this
    if (up <= slop || down <= slop) return false;
    const float depth = std::min(up, down);
    // The bias only weights the choice of axis; the push keeps the true depth. With A = [0, 2] and
    // B = [1.5, 4], up is 4 and down is 0.5, so A moves 0.5 along -n.
    if (depth * bias < best) {
        best = depth * bias;
        bestPush = up < down ? n * up : -n * down;
    }
    return true;
}

// A sphere (centre c, radius r) pushed out of a box.
bool SphereOutOfBox(const Vec3& c, float r, const ColliderShape& box, float slop, Vec3& push) {
    const Quat inv = glm::conjugate(box.rotation);
    const Vec3 local = inv * (c - box.center);
    // The point of the box nearest the sphere's centre; it equals local when the centre is inside,
    // which makes dist 0.
    const Vec3 q = glm::clamp(local, -box.halfExtents, box.halfExtents);
    const Vec3 diff = local - q;
    const float dist = glm::length(diff);
    if (dist > kTiny) {
        const float depth = r - dist;
        if (depth <= slop) return false;
        push = box.rotation * (diff / dist * depth);
        return true;
    }
    // With the centre inside there is no direction from the surface to it, so the sphere leaves
    // through the nearest face. With half extents 1, local (0.2, 0.7, 0) and r = 0.5, the y face
    // is 0.3 away and the push is 0.8 along +y.
    int axis = 0;
    float face = std::numeric_limits<float>::max();
    for (int i = 0; i < 3; ++i) {
        const float d = box.halfExtents[i] - std::abs(local[i]);
        if (d < face) {
            face = d;
            axis = i;
        }
    }
    Vec3 n(0.0f);
    n[axis] = local[axis] >= 0.0f ? 1.0f : -1.0f;
    push = box.rotation * (n * (r + face));
    return true;
}

// A capsule (segment a-b, radius r) pushed out of a box.
bool CapsuleOutOfBox(const Vec3& a, const Vec3& b, float r, const ColliderShape& box, float slop, Vec3& push) {
    const Quat inv = glm::conjugate(box.rotation);
    const Vec3 la = inv * (a - box.center);
    const Vec3 lb = inv * (b - box.center);
    // Apart along a face of the box (the common case: standing on the ground, passing a wall)?
    for (int i = 0; i < 3; ++i) {
        // The box spans -halfExtents to +halfExtents on this axis, and the capsule its end points
        // widened by the radius.
        const float lo = std::min(la[i], lb[i]) - r;
        const float hi = std::max(la[i], lb[i]) + r;
        if (box.halfExtents[i] - lo <= slop || hi + box.halfExtents[i] <= slop) return false;
    }
    // The distance to a convex box along a segment is convex: a ternary search finds its minimum.
    float lo = 0.0f;
    float hi = 1.0f;
    // Each pass keeps two thirds of the range, so about 29 passes reach the 1e-5 width; 40 is only
    // a ceiling.
    for (int i = 0; i < 40 && hi - lo > 1e-5f; ++i) {
        const float m1 = lo + (hi - lo) / 3.0f;
        const float m2 = hi - (hi - lo) / 3.0f;
        if (BoxDistanceLocal(la + (lb - la) * m1, box.halfExtents) <=
            BoxDistanceLocal(la + (lb - la) * m2, box.halfExtents)) {
            hi = m2;
        } else {
            lo = m1;
        }
    }
    const float t = 0.5f * (lo + hi);
    const Vec3 p = la + (lb - la) * t;
    // While the segment stays outside the box, its closest point decides the contact, so the
    // capsule acts as a sphere placed there.
    if (BoxDistanceLocal(p, box.halfExtents) > kTiny) {
        return SphereOutOfBox(box.center + box.rotation * p, r, box, slop, push);
    }
    // The segment passes through the box: separate along the box faces or the edge crossings.
    const Vec3 dir = lb - la;
    float best = std::numeric_limits<float>::max();
    Vec3 bestPush(0.0f);
    auto test = [&](Vec3 n, float bias) {
        const float len = glm::length(n);
        // A near-zero cross product means the segment runs along that box axis or has no length.
        // It gives no usable direction, so the axis is passed over rather than reported as a gap.
        if (len < 1e-4f) return true;
        n /= len;
        const float pa = glm::dot(n, la);
        const float pb = glm::dot(n, lb);
        // Half the width of the box as seen along n.
        const float rb =
            box.halfExtents.x * std::abs(n.x) + box.halfExtents.y * std::abs(n.y) + box.halfExtents.z * std::abs(n.z);
        return AxisOverlap(n, std::min(pa, pb) - r, std::max(pa, pb) + r, -rb, rb, slop, best, bestPush, bias);
    };
    for (int i = 0; i < 3; ++i) {
        Vec3 e(0.0f);
        e[i] = 1.0f;
        if (!test(e, 1.0f)) return false;
        // The 1.01 weight lets a face axis win when the two depths are nearly equal.
        if (!test(glm::cross(dir, e), 1.01f)) return false;
    }
    // The tests ran in the box's frame, so the push is turned back to world space.
    push = box.rotation * bestPush;
    return true;
}

// Separating-axis test over the three face normals of each box and the nine cross products of
// their edges. One axis without enough overlap proves the boxes apart and ends the test; otherwise
// push follows the axis with the smallest weighted overlap.
bool BoxOutOfBox(const ColliderShape& a, const ColliderShape& b, float slop, Vec3& push) {
    const Vec3 ua[3] = {Axis(a.rotation, 0), Axis(a.rotation, 1), Axis(a.rotation, 2)};
    const Vec3 ub[3] = {Axis(b.rotation, 0), Axis(b.rotation, 1), Axis(b.rotation, 2)};
    float best = std::numeric_limits<float>::max();
    Vec3 bestPush(0.0f);
    auto test = [&](Vec3 n, float bias) {
        const float len = glm::length(n);
        if (len < 1e-4f) return true;  // parallel edges: covered by the face axes
        n /= len;
        // Half the width of a box along n. For half extents of 0.5 seen along a face diagonal this
        // is 2 * 0.5 * 0.707 = 0.707.
        const float ra = a.halfExtents.x * std::abs(glm::dot(n, ua[0])) +
                         a.halfExtents.y * std::abs(glm::dot(n, ua[1])) +
                         a.halfExtents.z * std::abs(glm::dot(n, ua[2]));
        const float rb = b.halfExtents.x * std::abs(glm::dot(n, ub[0])) +
                         b.halfExtents.y * std::abs(glm::dot(n, ub[1])) +
                         b.halfExtents.z * std::abs(glm::dot(n, ub[2]));
        const float ca = glm::dot(n, a.center);
        const float cb = glm::dot(n, b.center);
        return AxisOverlap(n, ca - ra, ca + ra, cb - rb, cb + rb, slop, best, bestPush, bias);
    };
    for (int i = 0; i < 3; ++i) {
        if (!test(ua[i], 1.0f) || !test(ub[i], 1.0f)) return false;
    }
    // Edge axes only win clearly over face axes, which keeps resting contacts steady.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Against a face overlap of 0.100, an edge overlap of 0.098 weighs 0.103 and loses,
            // while 0.090 weighs 0.0945 and wins.
            if (!test(glm::cross(ua[i], ub[j]), 1.05f)) return false;
        }
    }
    push = bestPush;
    return true;
}

// Reduces two round shapes to spheres at the closest points of their segments. Radii of 0.5 and
// 0.5 with those points 0.8 apart give a push of 0.2.
bool RoundOutOfRound(const Vec3& a0, const Vec3& a1, float ra, const Vec3& b0, const Vec3& b1, float rb, float slop,
                     Vec3& push) {
    Vec3 ca;
    Vec3 cb;
    ClosestBetweenSegments(a0, a1, b0, b1, ca, cb);
    const Vec3 d = ca - cb;
    const float dist = glm::length(d);
    const float depth = ra + rb - dist;
    if (depth <= slop) return false;
    // Segments that touch or cross leave no direction between them, so one perpendicular to A's
    // segment is used, or up when A is a sphere.
    const Vec3 n = dist > kTiny ? d / dist : Perpendicular(a1 - a0);
    push = n * depth;
    return true;
}

// Solves for the entry point only, and needs d to be of unit length. From 5 away, aimed at the
// centre of a sphere with r = 1: b = -5, cc = 24, disc = 1 and t = 4.
bool RaySphere(const Vec3& o, const Vec3& d, const Vec3& c, float r, float& t) {
    const Vec3 m = o - c;
    const float b = glm::dot(m, d);
    const float cc = glm::dot(m, m) - r * r;
    // Outside the sphere and heading away from it, so both roots would lie behind the origin.
    if (cc > 0.0f && b > 0.0f) return false;
    const float disc = b * b - cc;
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    // A negative entry means the ray began inside, which counts as a miss.
    return t >= 0.0f;
}

}  // namespace

ColliderShape ColliderShape::Box(const Vec3& center, const Quat& rotation, const Vec3& halfExtents) {
    ColliderShape s;
    s.kind = Kind::Box;
    s.center = center;
    s.rotation = rotation;
    s.halfExtents = halfExtents;
    return s;
}

ColliderShape ColliderShape::Sphere(const Vec3& center, float radius) {
    ColliderShape s;
    s.kind = Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

ColliderShape ColliderShape::Capsule(const Vec3& center, const Quat& rotation, float radius, float halfSegment,
                                     int axis) {
    ColliderShape s;
    s.kind = Kind::Capsule;
    s.center = center;
    s.rotation = rotation;
    s.radius = radius;
    s.halfSegment = halfSegment;
    // Axis() uses this as a vector index, so it must stay within 0 to 2.
    s.axis = std::clamp(axis, 0, 2);
    return s;
}

// Spheres and boxes yield their centre twice, which is what lets a sphere pass through the segment
// code.
void ColliderShape::Segment(Vec3& a, Vec3& b) const {
    if (kind != Kind::Capsule) {
        a = b = center;
        return;
    }
    const Vec3 half = Axis(rotation, axis) * halfSegment;
    a = center - half;
    b = center + half;
}

Bounds ColliderShape::bounds() const {
    switch (kind) {
        case Kind::Box: {
            const glm::mat3 m = glm::mat3_cast(rotation);
            // Each rotated box axis adds its absolute reach to each world axis. Half extents of 1
            // turned 45 degrees about y reach 0.707 + 0.707 = 1.414 along x and z.
            const Vec3 e =
                glm::abs(m[0]) * halfExtents.x + glm::abs(m[1]) * halfExtents.y + glm::abs(m[2]) * halfExtents.z;
            return Bounds::FromCenterExtents(center, e);
        }
        case Kind::Sphere:
            return Bounds::FromCenterExtents(center, Vec3(radius));
        case Kind::Capsule: {
            // The segment's reach on each world axis, widened by the radius on all three because
            // the caps are round.
            const Vec3 e = glm::abs(Axis(rotation, axis)) * halfSegment + Vec3(radius);
            return Bounds::FromCenterExtents(center, e);
        }
    }
    return {};
}

float ColliderShape::Volume() const {
    constexpr float kSphere = 4.0f / 3.0f * math::kPi;
    switch (kind) {
        case Kind::Box:
            return 8.0f * halfExtents.x * halfExtents.y * halfExtents.z;
        case Kind::Sphere:
            return kSphere * radius * radius * radius;
        case Kind::Capsule:
            // The two caps make one sphere and the rest is a cylinder of length 2 * halfSegment.
            // For r = 0.5 and halfSegment = 0.5 that is 0.524 + 0.785 = 1.309.
            return kSphere * radius * radius * radius + math::kPi * radius * radius * 2.0f * halfSegment;
    }
    return 0.0f;
}

// Distance to the surface from outside; a point inside gives 0, not a negative depth.
float ColliderShape::DistanceTo(const Vec3& p) const {
    switch (kind) {
        case Kind::Box:
            return BoxDistanceLocal(glm::conjugate(rotation) * (p - center), halfExtents);
        case Kind::Sphere:
            return std::max(0.0f, glm::length(p - center) - radius);
        case Kind::Capsule: {
            Vec3 a;
            Vec3 b;
            Segment(a, b);
            return std::max(0.0f, glm::length(p - ClosestOnSegment(p, a, b)) - radius);
        }
    }
    return 0.0f;
}

bool ColliderShape::Contains(const Vec3& p) const {
    if (kind == Kind::Box) {
        const Vec3 local = glm::conjugate(rotation) * (p - center);
        return std::abs(local.x) <= halfExtents.x && std::abs(local.y) <= halfExtents.y &&
               std::abs(local.z) <= halfExtents.z;
    }
    // DistanceTo() stops at 0, so this accepts inside points and those exactly on the surface, as
    // the box test above does.
    return DistanceTo(p) <= 0.0f;
}

bool ColliderShape::Raycast(const Vec3& origin, const Vec3& dir, float maxDistance, float& distance,
                            Vec3& normal) const {
    // A ray that starts inside or on the surface reports no hit. The box branch depends on this to
    // treat tmin as an entry from outside. dir must be of unit length for the formulas below to
    // give true distances.
    if (Contains(origin)) return false;
    switch (kind) {
        case Kind::Sphere: {
            float t = 0.0f;
            if (!RaySphere(origin, dir, center, radius, t) || t > maxDistance) return false;
            distance = t;
            normal = math::SafeNormalize(origin + dir * t - center);
            return true;
        }
        // Slab test: the ray is inside the box where its intervals between the three pairs of
        // faces overlap, from the latest entry tmin to the earliest exit tmax.
        case Kind::Box: {
            const Quat inv = glm::conjugate(rotation);
            const Vec3 o = inv * (origin - center);
            const Vec3 d = inv * dir;
            float tmin = -std::numeric_limits<float>::max();
            float tmax = std::numeric_limits<float>::max();
            int hitAxis = -1;
            float hitSign = 1.0f;
            for (int i = 0; i < 3; ++i) {
                // Parallel to this pair of faces, the ray never crosses them: it misses if it
                // starts outside the slab, and otherwise the axis sets no limit.
                if (std::abs(d[i]) < kTiny) {
                    if (std::abs(o[i]) > halfExtents[i]) return false;
                    continue;
                }
                float t1 = (-halfExtents[i] - o[i]) / d[i];
                float t2 = (halfExtents[i] - o[i]) / d[i];
                float sign = -1.0f;  // entering through the face on the -axis side
                if (t1 > t2) {
                    std::swap(t1, t2);
                    sign = 1.0f;
                }
                // The face entered last is the one actually hit, so its axis and side give the
                // normal.
                if (t1 > tmin) {
                    tmin = t1;
                    hitAxis = i;
                    hitSign = sign;
                }
                tmax = std::min(tmax, t2);
                if (tmin > tmax) return false;
            }
            // The origin is outside, so a hit enters through a face ahead of it.
            if (hitAxis < 0 || tmin < 0.0f || tmin > maxDistance) return false;
            Vec3 n(0.0f);
            n[hitAxis] = hitSign;
            distance = tmin;
            normal = rotation * n;
            return true;
        }
        case Kind::Capsule: {
            Vec3 a;
            Vec3 b;
            Segment(a, b);
            float best = std::numeric_limits<float>::max();
            const Vec3 ba = b - a;
            const Vec3 oa = origin - a;
            const float baba = glm::dot(ba, ba);
            const float bard = glm::dot(ba, dir);
            const float baoa = glm::dot(ba, oa);
            // This reaches zero when the ray runs along the segment. The side cannot be entered
            // then, and only the cap spheres are tried.
            const float qa = baba - bard * bard;
            if (baba > kTiny && qa > kTiny) {
                // The side of the capsule: a ray against a cylinder of the segment's length.
                const float qb = baba * glm::dot(dir, oa) - baoa * bard;
                const float qc = baba * glm::dot(oa, oa) - baoa * baoa - radius * radius * baba;
                const float h = qb * qb - qa * qc;
                if (h >= 0.0f) {
                    const float t = (-qb - std::sqrt(h)) / qa;
                    const float y = baoa + t * bard;
                    // y is the hit's position along the segment scaled by its length, so 0 to baba
                    // covers the straight part. Hits beyond it belong to the caps.
                    if (t >= 0.0f && y > 0.0f && y < baba) best = t;
                }
            }
            float t = 0.0f;
            // Both cap spheres are tried whole. Their halves inside the cylinder do no harm,
            // because the nearest entry of the three surfaces is kept.
            if (RaySphere(origin, dir, a, radius, t)) best = std::min(best, t);
            if (RaySphere(origin, dir, b, radius, t)) best = std::min(best, t);
            if (best > maxDistance) return false;
            const Vec3 p = origin + dir * best;
            distance = best;
            // Measuring from the nearest segment point gives the right normal on the side and on
            // the caps alike.
            normal = math::SafeNormalize(p - ClosestOnSegment(p, a, b));
            return true;
        }
    }
    return false;
}

// On true, push is the world-space move that takes this shape out of other; on false it carries no
// meaning. Overlap within slop is treated as no contact.
bool ColliderShape::Penetration(const ColliderShape& other, float slop, Vec3& push) const {
    Vec3 a0;
    Vec3 a1;
    Vec3 b0;
    Vec3 b1;
    Segment(a0, a1);
    other.Segment(b0, b1);
    const bool boxA = kind == Kind::Box;
    const bool boxB = other.kind == Kind::Box;
    if (boxA && boxB) return BoxOutOfBox(*this, other, slop, push);
    if (!boxA && !boxB) return RoundOutOfRound(a0, a1, radius, b0, b1, other.radius, slop, push);
    if (boxB) {
        return kind == Kind::Sphere ? SphereOutOfBox(center, radius, other, slop, push)
                                    : CapsuleOutOfBox(a0, a1, radius, other, slop, push);
    }
    // This is the box: push the round shape out of it and move the box the other way.
    const bool hit = other.kind == Kind::Sphere ? SphereOutOfBox(other.center, other.radius, *this, slop, push)
                                                : CapsuleOutOfBox(b0, b1, other.radius, *this, slop, push);
    // The helper moved other out of this box, so the sign is flipped to describe this shape's
    // move.
    push = -push;
    return hit;
}

}  // namespace ot
