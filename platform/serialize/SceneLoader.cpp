/*
 * Builds object trees from parsed scene and template documents. Each load parses its input, lets a
 * Builder fill a local staging scene and then calls Finish, which resolves references between the
 * objects and moves the roots to the target scene. In the Builder, BuildObject makes one object,
 * blank or cloned from a template, and ApplyObjectKeys sets its keys and calls BuildObject again
 * for the children. One LoadContext accompanies the whole load: a failure is recorded there, and
 * the false or null results unwind the recursion until Finish logs the error.
 */
#include "platform/serialize/SceneLoader.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/serialize/DataNode.h"
#include "platform/serialize/ObjectCloner.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

namespace {

// BuildObject rejects a key that is not listed here, so a new object key needs an entry as well as
// the code that applies it.
constexpr std::string_view kObjectKeys[] = {"name",  "tag",        "layer",    "active",   "position", "rotation",
                                            "scale", "components", "children", "template", "overrides"};

// Keeps references to the scene and the context, so both must outlive it. It does not undo
// anything on failure: half-built objects stay in the staging scene, which Finish then does not
// hand over.
class Builder {
public:
    Builder(Scene& into, LoadContext& ctx) : into_(into), ctx_(ctx) {}

    // Returns null once an error is recorded in the context. The keys are checked before an object
    // is created.
    GameObject* BuildObject(const DataNode& n, Transform* parent) {
        if (!n.isObject()) {
            ctx_.Fail(n, "expected an object, found " + std::string(n.KindName()));
            return nullptr;
        }
        bool ok = true;
        n.ForEachMember([&](std::string_view key, const DataNode& v) {
            // The callback returns nothing and so cannot end the iteration; ok turns the calls
            // after the first unknown key into no-ops.
            if (ok && std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) == std::end(kObjectKeys)) {
                ok = ctx_.Fail(v, "unknown object key '" + std::string(key) + "'");
            }
        });
        if (!ok) return nullptr;
        GameObject* go = nullptr;
        if (n.Has("template")) {
            const DataNode t = n["template"];
            if (!t.isString()) {
                ctx_.Fail(t, "expected a template path");
                return nullptr;
            }
            GameObject* tpl = Resources::Load(t.AsString());
            if (tpl == nullptr) {
                ctx_.Fail(t, "template '" + std::string(t.AsString()) + "' could not be loaded");
                return nullptr;
            }
            // tpl serves only as the source. The keys and overrides that follow change this copy,
            // so other users of the template do not see them.
            go = ObjectCloner::Clone(*tpl, into_, parent);
            // Overrides run before the object's own keys, so their paths are looked up in the
            // template's own tree, before this node's "children" are added to it.
            if (n.Has("overrides") && !ApplyOverrides(*go, n["overrides"])) return nullptr;
        } else {
            if (n.Has("overrides")) {
                ctx_.Fail(n["overrides"], "'overrides' needs a 'template'");
                return nullptr;
            }
            // The name given here stays if the node has no "name" key.
            go = &into_.CreateObject("GameObject", parent);
        }
        if (!ApplyObjectKeys(*go, n)) return nullptr;
        return go;
    }

private:
    bool ApplyObjectKeys(GameObject& go, const DataNode& n) {
        if (n.Has("name")) {
            if (!n["name"].isString()) return ctx_.Fail(n["name"], "expected a name");
            go.SetName(std::string(n["name"].AsString()));
        }
        if (n.Has("tag")) {
            const DataNode t = n["tag"];
            // Tags and layer names are checked against the engine's current settings, so those
            // must be loaded before the scenes and templates that use them.
            if (!t.isString() || !Engine::Get().settings().HasTag(t.AsString())) {
                return ctx_.Fail(t, "unknown tag (tags are listed in ProjectSettings.json)");
            }
            go.SetTag(t.AsString());
        }
        if (n.Has("layer")) {
            const DataNode l = n["layer"];
            int layer = -1;
            if (l.isString()) layer = Engine::Get().settings().NameToLayer(l.AsString());
            // An index is taken as it stands, whether or not the settings name that layer. 31
            // passes; 32 or -1 leaves layer at -1 and fails below.
            if (l.isInteger() && l.AsInt64() >= 0 && l.AsInt64() <= 31) layer = static_cast<int>(l.AsInt64());
            if (layer < 0) return ctx_.Fail(l, "unknown layer (a name from ProjectSettings.json or 0..31)");
            go.SetLayer(layer);
        }
        Transform& t = go.transform();
        if (n.Has("position")) {
            Vec3 p;
            if (!FieldTraits<Vec3>::Read(n["position"], p, ctx_)) return false;
            t.SetLocalPosition(p);
        }
        if (n.Has("rotation")) {
            Quat q;
            if (!FieldTraits<Quat>::Read(n["rotation"], q, ctx_)) return false;
            t.SetLocalRotation(q);
        }
        if (n.Has("scale")) {
            Vec3 s;
            if (!FieldTraits<Vec3>::Read(n["scale"], s, ctx_)) return false;
            t.SetLocalScale(s);
        }
        if (n.Has("components") && !ApplyComponents(go, n["components"])) return false;
        if (n.Has("children")) {
            const DataNode children = n["children"];
            if (!children.isArray()) return ctx_.Fail(children, "expected an array of objects");
            for (std::size_t i = 0; i < children.size(); ++i) {
                // Children take the full path through BuildObject, so a child may use a template
                // of its own. On a cloned object they join the children that came with the
                // template.
                if (BuildObject(children[i], &t) == nullptr) return false;
            }
        }
        // Active last, so children exist before the flag reaches them.
        if (n.Has("active")) {
            if (!n["active"].isBool()) return ctx_.Fail(n["active"], "expected true or false");
            go.SetActive(n["active"].AsBool());
        }
        return true;
    }

    // Finds or creates the component for each entry, then sets the listed fields on it. A type the
    // object already has is reused, which is how an instance changes its template's component. For
    // the same reason, two entries of one type edit a single component and do not add a second.
    bool ApplyComponents(GameObject& go, const DataNode& list) {
        if (!list.isArray()) return ctx_.Fail(list, "expected an array of components");
        const TypeRegistry& registry = TypeRegistry::Instance();
        for (std::size_t i = 0; i < list.size(); ++i) {
            const DataNode c = list[i];
            if (!c.isObject() || !c["type"].isString()) return ctx_.Fail(c, "expected {\"type\": \"...\", ...}");
            const std::string_view typeName = c["type"].AsString();
            const TypeInfo* info = registry.Find(typeName);
            if (info == nullptr) return ctx_.Fail(c["type"], "unknown component type '" + std::string(typeName) + "'");
            if (info->type == typeid(Transform))
                return ctx_.Fail(c["type"], "the transform is set by position/rotation/scale");
            Component* target = nullptr;
            for (const auto& existing : go.components()) {
                // Exact types are compared, so a component of a derived type is no match for an
                // entry naming its base.
                if (std::type_index(typeid(*existing)) == info->type) {
                    target = existing.get();
                    break;
                }
            }
            if (target == nullptr) {
                if (!info->create) return ctx_.Fail(c["type"], "type '" + std::string(typeName) + "' is abstract");
                target = &go.AddComponent(info->create());
            }
            bool ok = true;
            c.ForEachMember([&](std::string_view key, const DataNode& v) {
                // "type" was used above and "enabled" is set through Behaviour, so neither is
                // looked up as a registered field.
                if (!ok || key == "type") return;
                if (key == "enabled") {
                    auto* b = dynamic_cast<Behaviour*>(target);
                    if (b == nullptr || !v.isBool()) {
                        ok = ctx_.Fail(v, "'enabled' needs a behaviour and true or false");
                        return;
                    }
                    b->SetEnabled(v.AsBool());
                    return;
                }
                const FieldInfo* f = info->FindField(key);
                if (f == nullptr) {
                    ok = ctx_.Fail(v, "type '" + std::string(typeName) + "' has no field '" + std::string(key) + "'");
                    return;
                }
                // The context goes along so that a field can report errors and defer a reference
                // to an object that is built later in the file.
                ok = f->read(*target, v, ctx_);
            });
            if (!ok) return false;
        }
        return true;
    }

    // Paths start below the instance's root and leave out its name: "HUD/UseBtn" here is the
    // object that a reference would call "Canvas/HUD/UseBtn" if the root is "Canvas".
    bool ApplyOverrides(GameObject& root, const DataNode& overrides) {
        if (!overrides.isObject()) return ctx_.Fail(overrides, "expected {\"child/path\": {...}}");
        bool ok = true;
        overrides.ForEachMember([&](std::string_view path, const DataNode& v) {
            if (!ok) return;
            Transform* t = root.transform().Find(path);
            if (t == nullptr) {
                ok = ctx_.Fail(v, "the template has no child '" + std::string(path) + "'");
                return;
            }
            // The target already exists, so keys that would build it from a template make no sense
            // here and are refused.
            if (!v.isObject() || v.Has("template") || v.Has("overrides")) {
                ok = ctx_.Fail(v, "expected object keys to override");
                return;
            }
            ok = ApplyObjectKeys(t->gameObject(), v);
        });
        return ok;
    }

    Scene& into_;
    LoadContext& ctx_;
};

// Objects are built in a private staging scene and handed over only when the whole file is good,
// so a rejected file leaves nothing behind (and never touches templates loaded on the way).
bool Finish(LoadContext& ctx, Scene& staging, Scene& into) {
    std::vector<GameObject*> roots;
    for (Transform* r : staging.roots()) roots.push_back(&r->gameObject());
    // The result can be ignored because ResolveRefs records its failure in ctx, where the next
    // check finds it along with errors from building.
    if (!ctx.failed()) ctx.ResolveRefs(roots);
    if (ctx.failed()) {
        Log::Error(ctx.error());
        return false;
    }
    for (GameObject* r : roots) into.Adopt(*r);
    return true;
}

bool LoadSceneDoc(const DataDocument& doc, Scene& into) {
    LoadContext ctx;
    Scene staging("staging", Scene::Kind::Storage);
    const DataNode root = doc.root();
    if (!root.isObject() || !root["objects"].isArray()) {
        ctx.Fail(root, "a scene file is {\"objects\": [...]}");
    } else {
        root.ForEachMember([&](std::string_view key, const DataNode& v) {
            if (!ctx.failed() && key != "objects") ctx.Fail(v, "unknown scene key '" + std::string(key) + "'");
        });
        Builder b(staging, ctx);
        const DataNode objects = root["objects"];
        // A null result needs no check: BuildObject has then recorded an error, and ctx.failed()
        // ends the loop.
        for (std::size_t i = 0; !ctx.failed() && i < objects.size(); ++i) b.BuildObject(objects[i], nullptr);
    }
    return Finish(ctx, staging, into);
}

GameObject* LoadTemplateDoc(const DataDocument& doc, Scene& into) {
    LoadContext ctx;
    Scene staging("staging", Scene::Kind::Storage);
    Builder b(staging, ctx);
    // The document's root is itself the object, without the "objects" wrapper of a scene.
    GameObject* go = b.BuildObject(doc.root(), nullptr);
    if (!Finish(ctx, staging, into)) return nullptr;
    // This pointer was taken while the object was in staging, so it relies on Adopt moving the
    // object and not copying it.
    return go;
}

}  // namespace

bool SceneLoader::LoadSceneText(std::string_view text, const std::string& origin, Scene& into) {
    std::string error;
    auto doc = DataDocument::ParseText(text, origin, error);
    // Parse errors are logged here because no LoadContext exists yet; later errors are logged by
    // Finish.
    if (!doc) {
        Log::Error(error);
        return false;
    }
    return LoadSceneDoc(*doc, into);
}

bool SceneLoader::LoadScene(const std::filesystem::path& file, Scene& into) {
    std::string error;
    auto doc = DataDocument::ParseFile(file, error);
    if (!doc) {
        Log::Error(error);
        return false;
    }
    return LoadSceneDoc(*doc, into);
}

GameObject* SceneLoader::LoadTemplateText(std::string_view text, const std::string& origin, Scene& into) {
    std::string error;
    auto doc = DataDocument::ParseText(text, origin, error);
    if (!doc) {
        Log::Error(error);
        return nullptr;
    }
    return LoadTemplateDoc(*doc, into);
}

// Null means either that the file did not parse or that its content was rejected. In both cases
// the error is already logged and into has received no object from the file.
GameObject* SceneLoader::LoadTemplate(const std::filesystem::path& file, Scene& into) {
    std::string error;
    auto doc = DataDocument::ParseFile(file, error);
    if (!doc) {
        Log::Error(error);
        return nullptr;
    }
    return LoadTemplateDoc(*doc, into);
}

}  // namespace ot
