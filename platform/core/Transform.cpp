/*
 * Keeps a tree of local poses and works out a world pose only when it is read. A setter stores the
 * local value and calls MarkDirty, which takes a new stamp and spreads the stale mark downwards; a
 * later read goes through UpdateWorld to Recompute, which brings the parent chain up to date
 * first. The same mark fills the lists of registered watchers, and watchedBelow_ tells it which
 * stale branches it must still enter. Code that relinks the tree has to keep those counts and
 * childFresh_ right.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace ot {

Transform::~Transform() {
    // The lists hold raw pointers that ClearMoved dereferences, so a dying transform has to leave
    // each list that holds it.
    for (int id = 0; id < kMaxWatchers && listed_ != 0; ++id) {
        if ((listed_ & (1u << id)) == 0 || watchLists_[id] == nullptr) continue;
        std::vector<Transform*>& list = *watchLists_[id];
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    listed_ = 0;
    // Objects are freed children first, so only the link to the parent (or the scene) is left.
    if (parent_ != nullptr) {
        // watchedBelow_ covers this transform and what hangs under it, so subtracting it removes
        // the whole branch from the ancestors' counts. The walk needs parent_ and so comes before
        // the link is cut.
        for (Transform* a = parent_; a != nullptr; a = a->parent_) a->watchedBelow_ -= watchedBelow_;
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent_ = nullptr;
    }
    for (Transform* c : children_) c->parent_ = nullptr;
}

// Takes the lowest free slot. Only the address of the list is kept, so the list must stay in place
// until RemoveWatcher.
int Transform::AddWatcher(std::vector<Transform*>& moved) {
    for (int id = 0; id < kMaxWatchers; ++id) {
        if (watchLists_[id] != nullptr) continue;
        watchLists_[id] = &moved;
        moved.clear();
        return id;
    }
    return -1;
}

void Transform::RemoveWatcher(int id) {
    if (id < 0 || id >= kMaxWatchers || watchLists_[id] == nullptr) return;
    // The listed_ bits are cleared while the list is still known; with the slot emptied,
    // ClearMoved would return early and leave them set.
    ClearMoved(id);
    watchLists_[id] = nullptr;
}

void Transform::ClearMoved(int id) {
    if (id < 0 || id >= kMaxWatchers || watchLists_[id] == nullptr) return;
    const auto bit = static_cast<std::uint8_t>(1u << id);
    for (Transform* t : *watchLists_[id]) t->listed_ &= static_cast<std::uint8_t>(~bit);
    watchLists_[id]->clear();
}

void Transform::Watch(int id) {
    if (id < 0 || id >= kMaxWatchers) return;
    // Counts watched transforms, not watchers: one watched by ids 0 and 2 adds 1 to itself and to
    // each ancestor. Watching does not list the transform; its next change does.
    if (watchers_ == 0) {
        for (Transform* t = this; t != nullptr; t = t->parent_) ++t->watchedBelow_;
    }
    watchers_ |= static_cast<std::uint8_t>(1u << id);
}

void Transform::NoteMoved() {
    // Keeps the bits that watch but are not listed: watchers_ 0b101 with listed_ 0b001 leaves
    // 0b100, so only list 2 gets the transform and none holds it twice.
    const auto fresh = static_cast<std::uint8_t>(watchers_ & ~listed_);
    for (int id = 0; id < kMaxWatchers; ++id) {
        if ((fresh & (1u << id)) == 0 || watchLists_[id] == nullptr) continue;
        watchLists_[id]->push_back(this);
        listed_ |= static_cast<std::uint8_t>(1u << id);
    }
}

void Transform::MarkDirty() {
    // The stamp is taken even when the mark stops below, since the next Recompute folds it into
    // the world version.
    stamp_ = ++changeCount_;
    // Stale already with nothing watched below: its descendants are stale too (animators write
    // every bone each frame, and nobody reads them between two writes headless).
    if (dirty_ && watchedBelow_ == 0) return;
    MarkFromAncestor();
}

// A stale child's descendants are stale already (their world versions follow this one's stamp
// when read): only watched ones still need telling.
void Transform::MarkFromAncestor() {
    dirty_ = true;
    if ((watchers_ & ~listed_) != 0) NoteMoved();
    // A turning root would otherwise read its model's first part every frame to find it stale.
    const std::uint32_t own = watchers_ != 0 ? 1u : 0u;
    // watchedBelow_ counts this transform too: 1 on a watched one means nothing below is watched,
    // while 2 means a watched descendant still has to be reached.
    if (!childFresh_ && watchedBelow_ == own) return;
    childFresh_ = false;
    for (Transform* c : children_) {
        if (!c->dirty_ || c->watchedBelow_ != 0) c->MarkFromAncestor();
    }
}

void Transform::Recompute() const {
    const Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                       glm::scale(Mat4(1.0f), localScale_);
    if (parent_ != nullptr) {
        world_ = parent_->localToWorldMatrix() * local;
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
        worldScale_ = parent_->lossyScale() * localScale_;
        // The parent's worldStamp_ is read directly, which is right only because the calls above
        // have refreshed the parent. With stamp_ 5 and a parent at 9 the result is 9.
        worldStamp_ = std::max(stamp_, parent_->worldStamp_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldStamp_ = stamp_;
    }
    dirty_ = false;
    if (parent_ != nullptr) parent_->childFresh_ = true;
}

// Writing the value a transform already holds changes no pose: it is not a change (animators and
// agents write every frame, and a mark walks every descendant).
void Transform::SetLocalPosition(const Vec3& p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quat& q) {
    const Quat n = glm::normalize(q);
    if (n == localRotation_) return;
    localRotation_ = n;
    MarkDirty();
}

void Transform::SetLocalScale(const Vec3& s) {
    if (s == localScale_) return;
    localScale_ = s;
    MarkDirty();
}

Vec3 Transform::position() const {
    UpdateWorld();
    return Vec3(world_[3]);
}

void Transform::SetPosition(const Vec3& worldPosition) {
    if (parent_ == nullptr) {
        SetLocalPosition(worldPosition);
        return;
    }
    // The world point goes through the inverse of the parent's matrix: under an unrotated parent
    // at x 10 with scale 2, world x 14 becomes local x 2.
    SetLocalPosition(Vec3(glm::inverse(parent_->localToWorldMatrix()) * Vec4(worldPosition, 1.0f)));
}

Quat Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}

void Transform::SetRotation(const Quat& worldRotation) {
    if (parent_ == nullptr) {
        SetLocalRotation(worldRotation);
        return;
    }
    SetLocalRotation(glm::inverse(parent_->rotation()) * worldRotation);
}

void Transform::SetPositionAndRotation(const Vec3& worldPosition, const Quat& worldRotation) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
}

Vec3 Transform::lossyScale() const {
    UpdateWorld();
    return worldScale_;
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& worldUp) {
    const Vec3 dir = worldPoint - position();
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(math::LookRotation(dir, worldUp));
}

const Mat4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return world_;
}

Mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vec3 Transform::TransformPoint(const Vec3& localPoint) const {
    return Vec3(localToWorldMatrix() * Vec4(localPoint, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& worldPoint) const {
    return Vec3(worldToLocalMatrix() * Vec4(worldPoint, 1.0f));
}

Vec3 Transform::InverseTransformDirection(const Vec3& worldDirection) const {
    return glm::inverse(rotation()) * worldDirection;
}

// Changes only the links and the watch counts. It neither keeps the world pose nor marks it stale;
// SetParent does both around the call.
void Transform::AttachTo(Transform* newParent, int index) {
    Scene* scene = gameObject().scene();
    if (parent_ != nullptr) {
        for (Transform* a = parent_; a != nullptr; a = a->parent_) a->watchedBelow_ -= watchedBelow_;
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else if (scene != nullptr) {
        scene->RemoveRoot(*this);
    }
    parent_ = newParent;
    if (newParent != nullptr) {
        for (Transform* a = newParent; a != nullptr; a = a->parent_) a->watchedBelow_ += watchedBelow_;
        // The newcomer may hold fresh world values, so the new parent's next mark has to look at
        // its children.
        newParent->childFresh_ = true;
        auto& siblings = newParent->children_;
        const auto pos =
            index < 0 || static_cast<std::size_t>(index) > siblings.size() ? siblings.end() : siblings.begin() + index;
        siblings.insert(pos, this);
    } else if (scene != nullptr) {
        scene->AddRoot(*this, index);
    }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent != nullptr) {
        if (newParent->IsChildOf(*this)) {
            Log::Error("SetParent: '", gameObject().name(), "' cannot become a child of its own descendant '",
                       newParent->gameObject().name(), "'");
            return;
        }
        if (newParent->gameObject().scene() != gameObject().scene()) {
            Log::Error("SetParent: '", gameObject().name(), "' and '", newParent->gameObject().name(),
                       "' live in different scenes");
            return;
        }
    }
    // The world pose must be read under the old parent, before AttachTo swaps the link. The reads
    // also refresh this transform, so MarkDirty at the end does not stop at an already stale one.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    AttachTo(newParent, -1);
    if (worldPositionStays) {
        if (newParent != nullptr) {
            localPosition_ = Vec3(glm::inverse(newParent->localToWorldMatrix()) * Vec4(worldPos, 1.0f));
            localRotation_ = glm::normalize(glm::inverse(newParent->rotation()) * worldRot);
            const Vec3 ps = newParent->lossyScale();
            // World scale 6 under a parent scale of 2 gives 3; an axis the parent has flattened to
            // 0 cannot be divided and gets 0.
            localScale_ = Vec3(ps.x != 0 ? worldScale.x / ps.x : 0.0f, ps.y != 0 ? worldScale.y / ps.y : 0.0f,
                               ps.z != 0 ? worldScale.z / ps.z : 0.0f);
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    MarkDirty();
    GameObject& go = gameObject();
    go.RefreshActiveInHierarchy(newParent == nullptr || newParent->gameObject().activeInHierarchy());
}

// Goes down one name at a time and takes the first child that matches, without going back: if two
// siblings share a name, only the first is searched further. An empty path returns this transform,
// and empty steps, as in "a//b", are skipped.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (step.empty()) continue;
        const Transform* next = nullptr;
        for (const Transform* c : cur->children_) {
            if (c->gameObject().name() == step) {
                next = c;
                break;
            }
        }
        if (next == nullptr) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    if (parent_ != nullptr) {
        list = &parent_->children_;
    } else if (Scene* s = gameObject().scene()) {
        list = &s->roots();
    }
    if (list == nullptr) return 0;
    auto it = std::find(list->begin(), list->end(), this);
    return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
    std::vector<Transform*>* list = nullptr;
    if (parent_ != nullptr) {
        list = &parent_->children_;
    } else if (Scene* s = gameObject().scene()) {
        list = &s->roots_;
    }
    if (list == nullptr) return;
    list->erase(std::remove(list->begin(), list->end(), this), list->end());
    // The index counts the list without this transform: moving A to 2 in A B C D gives B C A D.
    // The clamp is what lets SetAsLastSibling pass a huge index. Sibling order is not part of the
    // pose, so nothing is marked.
    const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, index)), list->size());
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(at), this);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_ != nullptr) t = t->parent_;
    return *t;
}

}  // namespace ot
