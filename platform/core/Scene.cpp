/*
 * Keeps a scene's objects in two lists: objects_ owns them in no fixed order, and roots_ holds the
 * parentless transforms in hierarchy order. Each object remembers its scene and its index in
 * objects_, which lets Release find it without a search. Take and Release maintain only that
 * ownership side, so their callers must update roots_ themselves.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace ot {

Scene::Scene(std::string name, Kind kind) : name_(std::move(name)), kind_(kind) {}

Scene::~Scene() {
    Clear();
}

Scene& Scene::Current() {
    return Engine::Get().scene();
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject& go = *owned;
    Take(std::move(owned));
    AddRoot(go.transform());
    if (parent != nullptr) go.transform().SetParent(parent, false);
    return go;
}

void Scene::AddRoot(Transform& t, int index) {
    // A negative index, or one at or past the end, appends.
    if (index < 0 || static_cast<std::size_t>(index) >= roots_.size()) {
        roots_.push_back(&t);
    } else {
        roots_.insert(roots_.begin() + index, &t);
    }
}

void Scene::RemoveRoot(Transform& t) {
    auto it = std::find(roots_.begin(), roots_.end(), &t);
    if (it != roots_.end()) roots_.erase(it);
}

void Scene::Take(std::unique_ptr<GameObject> object) {
    object->scene_ = this;
    object->sceneIndex_ = objects_.size();
    objects_.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
    const std::size_t i = object.sceneIndex_;
    std::unique_ptr<GameObject> owned = std::move(objects_[i]);
    // The last object fills the gap: releasing index 1 of 5 moves the object at 4 into slot 1 and
    // rewrites its index. When the released object is itself last, its slot is already null and
    // must not be dereferenced.
    if (i + 1 != objects_.size()) {
        objects_[i] = std::move(objects_.back());
        objects_[i]->sceneIndex_ = i;
    }
    objects_.pop_back();
    owned->scene_ = nullptr;
    return owned;
}

void Scene::Adopt(GameObject& root) {
    Scene* from = root.scene_;
    if (from == this) return;
    Transform& t = root.transform();
    if (t.parent() == nullptr && from != nullptr) from->RemoveRoot(t);
    // Move the whole subtree; the hierarchy links stay as they are.
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        // Only the owning pointer changes lists; the object keeps its address, so go and the
        // transform links stay valid.
        Take(from->Release(*go));
        for (Transform* c : go->transform().children()) stack.push_back(&c->gameObject());
    }
    if (t.parent() == nullptr) AddRoot(t);
}

void Scene::FreeImmediate(GameObject& object) {
    // Children first, so every freed transform only has to leave its (still living) parent.
    while (!object.transform().children().empty()) FreeImmediate(object.transform().children().back()->gameObject());
    Transform& t = object.transform();
    // Must happen before the object is destroyed, or roots_ would keep a dangling pointer and
    // Clear would loop on it.
    if (t.parent() == nullptr) RemoveRoot(t);
    std::unique_ptr<GameObject> owned = Release(object);
    owned.reset();
}

void Scene::Clear() {
    while (!roots_.empty()) FreeImmediate(roots_.back()->gameObject());
    // Anything left (should not happen) goes too.
    while (!objects_.empty()) objects_.pop_back();
}

}  // namespace ot
