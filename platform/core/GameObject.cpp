/*
 * Holds a scene object's components, tag, layer and active flags, and remembers recent component
 * lookups. Activation flows from parent to child, and components are handed to the engine for
 * waking when their object is active in a live scene; for a template only the flags change.
 * Destruction is passed to the engine as a request. Copying goes through the installed scene
 * format, with waking as a separate step after it, and searches walk the current scene's roots
 * depth-first.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneFormat.h"

namespace ot {

// The Transform is put in by hand rather than through AddComponent, so it sits at index 0 from the
// start and its own transform_ points to itself.
GameObject::GameObject(std::string name) : name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    t->gameObject_ = this;
    transform_ = t.get();
    t->transform_ = transform_;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Components go in reverse order of addition; the Transform (first) goes last.
    while (components_.size() > 1) {
        // A component's destructor may look others up; clearing before each pop keeps an answer
        // pointing to the one just removed from reaching the next destructor.
        ForgetLookups();
        components_.pop_back();
    }
    ForgetLookups();
    components_.clear();
}

void GameObject::Remember(const void* type, void* found) const {
    // Slots are reused in turn: with eight of them, a ninth type replaces the oldest answer, which
    // then costs a new search. Null answers take a slot too.
    lookups_[nextLookup_] = {type, found};
    nextLookup_ = (nextLookup_ + 1) % kRememberedLookups;
}

void GameObject::ForgetLookups() const {
    lookups_.fill({});
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
    return Engine::Get().scene().CreateObject(std::move(name), parent);
}

bool GameObject::isTemplate() const {
    // An object in no scene counts as a template, so AddComponent does not wake its parts.
    return scene_ == nullptr || !scene_->isLive();
}

void GameObject::SetTag(std::string_view tag) {
    Engine* e = Engine::TryGet();
    // Without an engine there are no settings to check against, and the tag is taken as given.
    if (e != nullptr && !e->settings().HasTag(tag)) {
        Log::Error("tag '", tag, "' is not defined in the project settings (object '", name_, "')");
        return;
    }
    tag_.assign(tag);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("layer ", layer, " is out of range 0..31 (object '", name_, "')");
        return;
    }
    layer_ = layer;
    // Grows even when the layer keeps its value, so a reader may look again for nothing.
    ++layerChanges_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const Transform* p = transform_->parent();
    // A root counts as having an active parent. Under an inactive parent only activeSelf_ changes,
    // and the refresh stops at once.
    RefreshActiveInHierarchy(p == nullptr || p->gameObject().activeInHierarchy());
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // A child's state depends only on its parent's and its own flag, so an unchanged result ends
    // the descent: a child switched off by itself is unaffected when its parent goes off or on.
    if (now == activeInHierarchy_) return;
    // Stored before any hook runs, so hooks already see the new state.
    activeInHierarchy_ = now;
    Engine* e = Engine::TryGet();
    const bool live = e != nullptr && !isTemplate();
    if (live && now) {
        // Wake this object's components before its children's, in order.
        for (std::size_t i = 0; i < components_.size(); ++i) WakeComponent(*components_[i]);
    } else if (live) {
        for (std::size_t i = 0; i < components_.size(); ++i) {
            if (auto* b = dynamic_cast<Behaviour*>(components_[i].get())) e->RefreshLive(*b);
        }
    }
    // Children may be added by the hooks above; walk by index.
    for (std::size_t i = 0; i < transform_->children().size(); ++i) {
        transform_->children()[i]->gameObject().RefreshActiveInHierarchy(now);
    }
}

void GameObject::WakeComponent(Component& c) {
    if (auto* b = dynamic_cast<Behaviour*>(&c)) Engine::Get().Wake(*b);
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    component->gameObject_ = this;
    component->transform_ = transform_;
    Component& ref = *component;
    components_.push_back(std::move(component));
    // A null remembered for this type would otherwise hide the new component. Waking comes last,
    // once the owner links and the list entry are in place.
    ForgetLookups();
    if (activeInHierarchy_ && !isTemplate() && Engine::TryGet() != nullptr) WakeComponent(ref);
    return ref;
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const SceneFormat* format = SceneFormat::Installed();
    // With no format installed, any name ends in the same error as an unknown one.
    std::unique_ptr<Component> component = format != nullptr ? format->CreateComponent(typeName) : nullptr;
    if (component == nullptr) {
        Log::Error("AddComponent: unknown component type '", typeName, "' (object '", name_, "')");
        return nullptr;
    }
    return &AddComponent(std::move(component));
}

void GameObject::SendTriggerEnter(Collider& other) {
    if (!activeInHierarchy_ || destroying_) return;
    // Walked by index because a hook may add components and move the vector's storage. Behaviours
    // that have not woken are passed over.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (auto* b = dynamic_cast<Behaviour*>(components_[i].get()); b != nullptr && b->awoken_) {
            b->OnTriggerEnter(other);
        }
    }
}

void GameObject::SendCollisionEnter(const Collision& collision) {
    // Tested once, before the first hook: a hook that asks for destruction does not keep the
    // remaining behaviours from hearing of the contact.
    if (!activeInHierarchy_ || destroying_) return;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (auto* b = dynamic_cast<Behaviour*>(components_[i].get()); b != nullptr && b->awoken_) {
            b->OnCollisionEnter(collision);
        }
    }
}

namespace {
template <class Pred>
GameObject* FindFirst(const Transform& t, Pred&& pred) {
    GameObject& go = t.gameObject();
    // Everything below an inactive object is inactive too, so the whole branch is skipped.
    if (!go.activeInHierarchy()) return nullptr;
    if (pred(go)) return &go;
    for (Transform* c : t.children()) {
        if (GameObject* found = FindFirst(*c, pred)) return found;
    }
    return nullptr;
}

template <class Pred>
void FindAll(const Transform& t, Pred&& pred, std::vector<GameObject*>& out) {
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    // Unlike in FindFirst, a match does not end the descent, so matches nested under it are
    // collected as well.
    if (pred(go)) out.push_back(&go);
    for (Transform* c : t.children()) FindAll(*c, pred, out);
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
    for (Transform* root : Scene::Current().roots()) {
        if (GameObject* go = FindFirst(*root, [&](const GameObject& g) { return g.name() == name; })) return go;
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (Transform* root : Scene::Current().roots()) {
        if (GameObject* go = FindFirst(*root, [&](const GameObject& g) { return g.CompareTag(tag); })) return go;
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (Transform* root : Scene::Current().roots()) {
        FindAll(
            *root, [&](const GameObject& g) { return g.CompareTag(tag); }, out);
    }
    return out;
}

void Destroy(GameObject* object, float delay) {
    if (object == nullptr) return;
    if (Engine* e = Engine::TryGet()) e->ScheduleDestroy(*object, delay);
}

void Destroy(Component* component, float delay) {
    if (component == nullptr) return;
    // Refused because the object and its other components hold plain pointers to the Transform.
    if (dynamic_cast<Transform*>(component) != nullptr) {
        Log::Error("Destroy: a Transform cannot be removed; destroy its object instead ('",
                   component->gameObject().name(), "')");
        return;
    }
    if (Engine* e = Engine::TryGet()) e->ScheduleDestroy(*component, delay);
}

void DontDestroyOnLoad(GameObject& object) {
    Transform& root = object.transform().root();
    if (&root != &object.transform()) {
        Log::Warning("DontDestroyOnLoad: '", object.name(), "' is not a root; keeping its root '",
                     root.gameObject().name(), "'");
    }
    // Only the root carries the flag; a child passed in is not marked itself.
    root.gameObject().dontDestroyOnLoad_ = true;
}

namespace {

GameObject* CloneObject(const GameObject& original, Scene& into, Transform* parent) {
    // Going through the installed format spares the core a direct link to the serializer. Waking
    // is left to the callers.
    if (SceneFormat* format = SceneFormat::Installed()) return format->Clone(original, into, parent);
    Log::Error("Instantiate '", original.name(), "': no data-file format is linked in (platform/serialize)");
    return nullptr;
}

}  // namespace

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    Engine& e = Engine::Get();
    GameObject* copy = CloneObject(original, e.scene(), parent);
    if (copy != nullptr) e.WakeTree(*copy);
    return copy;
}

GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation, Transform* parent) {
    Engine& e = Engine::Get();
    GameObject* copy = CloneObject(original, e.scene(), parent);
    if (copy == nullptr) return nullptr;
    // Placed before waking, so creation hooks already see the final pose.
    copy->transform().SetPositionAndRotation(position, rotation);
    e.WakeTree(*copy);
    return copy;
}

}  // namespace ot
