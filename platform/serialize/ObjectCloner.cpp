/*
 * Deep-copies an object tree in two passes through a local staging scene. CopyTree first creates
 * each object and component and records which copy stands for which original. Clone then copies
 * the registered fields, when the map already covers the whole tree, so a field may refer to an
 * object created after its owner. The finished root is adopted by the target scene last.
 */
#include "platform/serialize/ObjectCloner.h"

#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

namespace {

struct Copier {
    Scene& staging;
    CloneMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;

    GameObject& CopyTree(const GameObject& src, Transform* parent) {
        GameObject& dst = staging.CreateObject(src.name(), parent);
        dst.SetLayer(src.layer());
        if (src.tag() != dst.tag()) dst.SetTag(src.tag());
        Transform& dt = dst.transform();
        const Transform& st = src.transform();
        dt.SetLocalPosition(st.localPosition());
        dt.SetLocalRotation(st.localRotation());
        dt.SetLocalScale(st.localScale());
        map.Add(&src, &dst);
        map.Add(&st, &dt);
        const TypeRegistry& registry = TypeRegistry::Instance();
        for (const auto& c : src.components()) {
            // CreateObject already gave the copy a transform, so the original's must not be added
            // again as a component.
            if (c.get() == &st) continue;
            const TypeInfo* info = registry.Find(typeid(*c));
            if (info == nullptr || !info->create) {
                Log::Error("Instantiate: component of an unregistered type on '", src.name(),
                           "' cannot be copied; the copy goes without it");
                continue;
            }
            Component& copy = dst.AddComponent(info->create());
            if (auto* sb = dynamic_cast<const Behaviour*>(c.get())) {
                // The cast holds because info was found by the exact type of c, so the copy is a
                // Behaviour whenever the original is.
                static_cast<Behaviour&>(copy).SetEnabled(sb->enabled());
            }
            map.Add(c.get(), &copy);
            pairs.emplace_back(c.get(), &copy);
        }
        for (const Transform* child : st.children()) CopyTree(child->gameObject(), &dt);
        // Active flags last, so a copy under construction never wakes half-made.
        dst.SetActive(src.activeSelf());
        return dst;
    }
};

}  // namespace

GameObject* ObjectCloner::Clone(const GameObject& original, Scene& into, Transform* parent) {
    Scene staging("clone", Scene::Kind::Storage);
    Copier copier{staging, {}, {}};
    GameObject& root = copier.CopyTree(original, nullptr);
    const TypeRegistry& registry = TypeRegistry::Instance();
    for (const auto& pair : copier.pairs) {
        const auto& src = pair.first;  // named, not a structured binding: clang 14 cannot capture those
        const auto& dst = pair.second;
        // Cannot be null: CopyTree queues a pair only after finding the type in the registry.
        const TypeInfo* info = registry.Find(typeid(*src));
        info->ForEachField([&](const FieldInfo& f) { f.copy(*src, *dst, copier.map); });
    }
    into.Adopt(root);
    if (parent != nullptr) root.transform().SetParent(parent, false);
    return &root;
}

}  // namespace ot
