/*
 * Connects a collider's lifetime and settings to the physics world. Enabling registers it,
 * disabling unregisters it, and setters mark it changed while it has a proxy.
 */
#include "platform/physics/Collider.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

Collider::~Collider() {
    // OnDisable normally unregisters; this covers a collider freed without its hooks (shutdown).
    Engine* engine = Engine::TryGet();
    if (proxy_ != nullptr && engine != nullptr) {
        // The derived collider is already destroyed here, so Unregister must not call
        // worldShape(), which is pure virtual at this level.
        if (auto* world = engine->GetSystem<PhysicsWorld>()) world->Unregister(*this);
    }
}

void Collider::Reflect(TypeBuilder<Collider>& t) {
    t.Field("center", &Collider::center_).Field("isTrigger", &Collider::isTrigger_);
}

void Collider::SetCenter(const Vec3& center) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) return;
    center_ = center;
    ShapeChanged();
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // Without a proxy there is nothing to mark. The new values are not lost, since the shape is
    // computed from the fields whenever it is asked for.
    if (proxy_ == nullptr) return;
    if (auto* world = Engine::Get().GetSystem<PhysicsWorld>()) world->MarkChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
        // A disabled body does not end the search: an enabled one further up the hierarchy is
        // still found.
        if (auto* body = t->gameObject().GetComponent<Rigidbody>(); body != nullptr && body->isActiveAndEnabled()) {
            return body;
        }
    }
    return nullptr;
}

void Collider::OnEnable() {
    PhysicsWorld::Get().Register(*this);
}

void Collider::OnDisable() {
    if (auto* world = Engine::Get().GetSystem<PhysicsWorld>()) world->Unregister(*this);
}

}  // namespace ot
