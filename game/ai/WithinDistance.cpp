/*
 * Splits the test in two: OnStart gathers the candidates and squares the limit, and OnUpdate
 * measures where they stand now. A candidate that comes within range later is therefore noticed
 * only if it was in the list at the start.
 */
#include "game/ai/WithinDistance.h"

#include "game/ai/MovementUtility.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace ot {

void WithinDistance::Reflect(TaskBuilder& t) {
    t.Input("targetObject", &WithinDistance::targetObject)
        .Input("targetTag", &WithinDistance::targetTag)
        .Input("objectLayerMask", &WithinDistance::objectLayerMask)
        .Input("magnitude", &WithinDistance::magnitude)
        .Input("lineOfSight", &WithinDistance::lineOfSight)
        .Input("ignoreLayerMask", &WithinDistance::ignoreLayerMask)
        .Input("offset", &WithinDistance::offset)
        .Input("targetOffset", &WithinDistance::targetOffset)
        .Input("returnedObject", &WithinDistance::returnedObject);
}

// Room is reserved once, so that ordinary queries need not allocate while the level runs.
void WithinDistance::OnAwake() {
    found_.reserve(ai::kQueryReserve);
    objects.reserve(ai::kQueryReserve);
}

void WithinDistance::OnStart() {
    sqrMagnitude = magnitude.Value() * magnitude.Value();
    objects.clear();
    if (GameObject* target = targetObject.Value().get()) {
        objects.emplace_back(target);
    } else if (targetTag.Value().empty()) {
        // The raw collider pointers are used only within this call; what is kept for later ticks
        // are references to their objects.
        Physics::OverlapSphere(transform().position(), magnitude, objectLayerMask, found_);
        for (Collider* c : found_) objects.emplace_back(&c->gameObject());
    } else {
        for (GameObject* go : GameObject::FindGameObjectsWithTag(targetTag.Value())) objects.emplace_back(go);
    }
}

TaskStatus WithinDistance::OnUpdate() {
    const Vec3 from = transform().position() + offset.Value();
    for (const Ref<GameObject>& ref : objects) {
        GameObject* go = ref.get();
        // A candidate may have been destroyed since the task started.
        if (go == nullptr) continue;
        const Vec3 d = go->transform().position() - from;
        // The limit itself is outside: with magnitude 5 the squared limit is 25, so a squared
        // distance of 25 fails. Comparing squares saves a root per candidate.
        if (!(glm::dot(d, d) < sqrMagnitude)) continue;
        if (lineOfSight.Value() &&
            MovementUtility::LineOfSight(transform(), offset, go, targetOffset, ignoreLayerMask) == nullptr) {
            continue;
        }
        returnedObject.SetValue(go);
        return TaskStatus::Success;
    }
    return TaskStatus::Failure;
}

}  // namespace ot
