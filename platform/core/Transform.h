#pragma once
// Position, rotation and scale of a game object, and its place in the hierarchy.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ot {

/// Every GameObject has exactly one Transform. Local values are relative to the parent; world
/// values are cached and recomputed on demand after a change to the object or an ancestor. A
/// change marks the cached descendants stale once: the mark stops at a descendant that is stale
/// already (its own descendants are too) and goes further only towards watched transforms, so
/// moving an object whose parts nobody has read since costs the same whatever their number.
/// Euler angles are in degrees, applied z, then x, then y.
class alignas(64) Transform final : public Component {
public:
    Transform() = default;
    ~Transform() override;

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& p);
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& q);
    Vec3 localEulerAngles() const { return math::ToEuler(localRotation_); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(math::FromEuler(degrees)); }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(const Vec3& s);

    Vec3 position() const;
    void SetPosition(const Vec3& worldPosition);
    Quat rotation() const;
    void SetRotation(const Quat& worldRotation);
    Vec3 eulerAngles() const { return math::ToEuler(rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(math::FromEuler(degrees)); }
    void SetPositionAndRotation(const Vec3& worldPosition, const Quat& worldRotation);
    /// World scale as the product of the local scales up the chain (ignores skew).
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * math::kForward; }
    Vec3 right() const { return rotation() * math::kRight; }
    Vec3 up() const { return rotation() * math::kUp; }

    /// Moves by a world-space offset.
    void Translate(const Vec3& worldOffset) { SetPosition(position() + worldOffset); }
    /// Turns so that forward points at `worldPoint`; a point at the object's own position changes nothing.
    void LookAt(const Vec3& worldPoint, const Vec3& worldUp = math::kUp);
    void LookAt(const Transform& target, const Vec3& worldUp = math::kUp) { LookAt(target.position(), worldUp); }

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& localPoint) const;
    Vec3 InverseTransformPoint(const Vec3& worldPoint) const;
    Vec3 TransformDirection(const Vec3& localDirection) const { return rotation() * localDirection; }
    Vec3 InverseTransformDirection(const Vec3& worldDirection) const;

    Transform* parent() const { return parent_; }
    /// Re-parents (null: to the scene root). With worldPositionStays the world pose is kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    std::size_t childCount() const { return children_.size(); }
    Transform* GetChild(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    const std::vector<Transform*>& children() const { return children_; }
    /// Makes room for `count` children in all, so attaching up to that many allocates nothing.
    void ReserveChildren(std::size_t count) { children_.reserve(count); }
    std::size_t childCapacity() const { return children_.capacity(); }
    /// Finds a descendant by a path of child names ("black_man/handPoint"); null if any step is missing.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    /// True when this is `ancestor` or lies below it.
    bool IsChildOf(const Transform& ancestor) const;
    Transform& root();

    /// Increases whenever the world pose may have changed (own or an ancestor's change).
    std::uint32_t worldVersion() const {
        UpdateWorld();
        return static_cast<std::uint32_t>(worldStamp_);
    }
    /// Increases whenever any transform's world pose may have changed, so systems that mirror
    /// poses (physics) can skip their scan when nothing moved.
    static std::uint64_t changeCount() { return changeCount_; }

    /// Systems that mirror world poses (physics) learn which transforms changed without walking
    /// them all: AddWatcher registers a list and returns its id (-1 when all kMaxWatchers are in
    /// use); a transform it Watches is appended to that list at its first change (own or an
    /// ancestor's) after the last ClearMoved. A transform freed while listed leaves the list.
    static constexpr int kMaxWatchers = 8;
    static int AddWatcher(std::vector<Transform*>& moved);
    static void RemoveWatcher(int id);
    /// Empties the watcher's list and lets each transform in it be listed again.
    static void ClearMoved(int id);
    void Watch(int id);

    /// Asks the memory for what a local write touches, ahead of the write (an animator walking
    /// many models' parts); changes nothing.
    void PrefetchForWrite() const { __builtin_prefetch(&localPosition_, 1); }

private:
    friend class GameObject;
    friend class Scene;
    void MarkDirty();
    void MarkFromAncestor();
    void NoteMoved();
    void UpdateWorld() const {
        if (dirty_) Recompute();
    }
    void Recompute() const;
    void AttachTo(Transform* newParent, int index);

    // A transform starts on a cache line; the base's 48 bytes and the two fields below fill it, and
    // what a local write reads and writes (the local pose, the stale mark, the watch bits, the
    // stamp) fills the next one alone, so an animator touching many parts meets one line per part.
    Transform* parent_ = nullptr;
    mutable std::uint64_t worldStamp_ = 0;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    // Stale: the cached world values (and worldStamp_) wait for a read. A stale transform's
    // descendants are all stale.
    mutable bool dirty_ = true;
    std::uint8_t watchers_ = 0;  // bit per watcher id
    std::uint8_t listed_ = 0;    // watchers whose list holds it now
    // A child may be fresh (read or attached since the last mark walked the children); while it is
    // not and nothing below is watched, every child is stale already and a mark need not visit them.
    mutable bool childFresh_ = true;
    std::uint32_t watchedBelow_ = 0;  // watched transforms here and below
    static inline std::uint64_t changeCount_ = 0;
    // Every change takes the next changeCount_ as its stamp; the world version is the newest stamp
    // on the way to the root, so it grows when any of them changes.
    std::uint64_t stamp_ = ++changeCount_;
    std::vector<Transform*> children_;
    mutable Mat4 world_{1.0f};
    mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable Vec3 worldScale_{1.0f};
    static inline std::vector<Transform*>* watchLists_[kMaxWatchers] = {};
};

}  // namespace ot
