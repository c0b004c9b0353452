/*
 * Keeps the first error of a load and a queue of references by path. ResolveRefs settles the queue
 * once the roots are known, handing each target to the callback stored with it.
 */
#include "platform/serialize/LoadContext.h"

#include "platform/core/GameObject.h"

namespace ot {

bool LoadContext::Fail(const DataNode& at, std::string_view message) {
    if (error_.empty()) error_ = at.Where() + ": " + std::string(message);
    return false;
}

void LoadContext::DeferRef(const DataNode& at, std::string path, Assign assign) {
    pending_.push_back({at, std::move(path), std::move(assign)});
}

bool LoadContext::ResolveRefs(const std::vector<GameObject*>& roots) {
    for (Pending& p : pending_) {
        std::string_view path = p.path;
        // Without a slash, npos makes substr take the whole path, so "Canvas" means the root
        // itself; "Canvas/HUD" splits into the root "Canvas" and "HUD" for Find.
        const std::size_t slash = path.find('/');
        const std::string_view first = path.substr(0, slash);
        GameObject* root = nullptr;
        for (GameObject* r : roots) {
            if (r->name() == first) {
                root = r;
                break;
            }
        }
        Transform* t = nullptr;
        if (root != nullptr) {
            t = slash == std::string_view::npos ? &root->transform() : root->transform().Find(path.substr(slash + 1));
        }
        if (t == nullptr) return Fail(p.at, "no object at path '" + p.path + "' in this file");
        std::string why;
        if (!p.assign(t->gameObject(), why)) return Fail(p.at, why);
    }
    pending_.clear();
    return true;
}

}  // namespace ot
