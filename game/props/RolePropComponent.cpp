/*
 * Keeps what a role carries: one record per prop type and at most one prop object in the hand.
 * Taking a prop merges its count into the record and destroys the object; ChangeProp builds a new
 * object from a record. The record and the object in hand each hold a count, so TakeProp and
 * UpdatePropCount copy a changed count across.
 */
#include "game/props/RolePropComponent.h"

#include <algorithm>

#include "game/data/GameContext.h"
#include "game/data/PropCfg.h"
#include "game/props/BaseProp.h"
#include "game/props/BasePropData.h"
#include "game/props/Combatant.h"
#include "game/props/PropManager.h"
#include "platform/core/Log.h"

namespace ot {

// An early return leaves one or both points unset, and a getter that lacks its point returns the
// zero vector.
RolePropComponent::RolePropComponent(Combatant* role) : owner(role) {
    if (role == nullptr) return;
    Transform* hand = role->transform().Find("black_man/handPoint");
    if (hand == nullptr) return;
    handPoint = hand;
    GameObject* copy = Instantiate(hand->gameObject(), hand->position(), hand->rotation(), hand->parent());
    if (copy == nullptr) return;
    // The copy shares the hand's parent and so moves with it. A hand at local (0.2, 1, 0) puts
    // this point at (0.2, 1, 1), and GetHandForward takes the direction between the two.
    copy->transform().SetLocalPosition(copy->transform().localPosition() + Vec3(0.0f, 0.0f, 1.0f));
    copy->SetName("handPointForward");
    handPointForward = &copy->transform();
}

Vec3 RolePropComponent::GetHandPoint() const {
    const Transform* h = handPoint.get();
    return h != nullptr ? h->position() : Vec3(0.0f);
}

Vec3 RolePropComponent::GetHandForward() const {
    const Transform* h = handPoint.get();
    const Transform* f = handPointForward.get();
    if (h == nullptr || f == nullptr) return Vec3(0.0f);
    // Normalised because a scaled parent stretches the gap: at scale 2 the points lie 2 apart.
    return math::SafeNormalize(f->position() - h->position());
}

void RolePropComponent::ClearEmptyProp() {
    // The types are collected first, since erasing inside the loop could invalidate the iteration.
    std::vector<std::int32_t> empty;
    for (const auto& [type, data] : propDataDict_) {
        if (!data || data->Count <= 0) empty.push_back(type);
    }
    for (std::int32_t type : empty) propDataDict_.erase(type);
}

BaseProp* RolePropComponent::DropProp(bool bPlayer) {
    (void)bPlayer;
    BaseProp* hand = curHandProp_.get();
    if (hand == nullptr) return nullptr;
    hand->FallInFloor();
    if (hand->Cfg != nullptr) propDataDict_.erase(hand->Cfg->PropType);
    // The prop lives on, on the floor; letting go of it here keeps a later ClearHandProp from
    // destroying it.
    curHandProp_ = nullptr;
    return hand;
}

bool RolePropComponent::IsFull(std::int32_t propType) const {
    // A type already carried still fits when all places are taken, because it only adds to its
    // record. TakeProp does not ask this itself.
    return propDataDict_.size() == kCapacity && !propDataDict_.contains(propType);
}

void RolePropComponent::TakeProp(BaseProp* prop, bool bPlayer) {
    (void)bPlayer;
    // An object already taken this frame is on its way out: taking it twice would double its count.
    if (prop == nullptr || prop->Cfg == nullptr || prop->gameObject().isDestroying()) return;
    const std::int32_t type = prop->Cfg->PropType;
    std::shared_ptr<BasePropData>* record = propDataDict_.get(type);
    // With 5 held and 12 taken the record becomes 17; the saturating sum stops at the limit
    // instead of overflowing.
    if (record != nullptr && *record) {
        (*record)->Count = SaturatingAdd((*record)->Count, prop->Count);
    } else {
        // Points at the stored entry, because the count is read through it below.
        record = &propDataDict_.set(type, prop->GetData());
    }
    BaseProp* hand = curHandProp_.get();
    if (hand != nullptr && hand->Cfg != nullptr && hand->Cfg->PropType == type) hand->Count = (*record)->Count;
    // Comes after GetData; the dictionary shares ownership of the record, so it survives the
    // object.
    prop->Destroy();
}

std::vector<std::shared_ptr<BasePropData>> RolePropComponent::GetCanUseProps() const {
    std::vector<std::shared_ptr<BasePropData>> ready;
    for (const auto& [type, data] : propDataDict_) {
        if (data && data->GetCooldownPrecent() == BaseProp::CDCompleted) ready.push_back(data);
    }
    // Weakest first, with a missing row counted as 0. Damages of 30, 10 and 30 come out as 10, 30,
    // 30, the equal ones in their dictionary order.
    std::stable_sort(ready.begin(), ready.end(), [](const auto& a, const auto& b) {
        const std::int32_t da = a->Cfg != nullptr ? a->Cfg->Damage : 0;
        const std::int32_t db = b->Cfg != nullptr ? b->Cfg->Damage : 0;
        return da < db;
    });
    return ready;
}

BaseProp* RolePropComponent::ChangeProp(std::int32_t propType) {
    const std::shared_ptr<BasePropData>* record = propDataDict_.get(propType);
    if (record == nullptr || !*record) {
        Log::Error("dont exist prop ", propType);
        return nullptr;
    }
    GameContext* game = GameContext::Current();
    PropManager* pm = game != nullptr ? game->PropMng() : nullptr;
    Combatant* role = owner.get();
    if (pm == nullptr || role == nullptr) return nullptr;
    // The count is passed on as it is, and SpawnProp takes 0 as a request for a random one.
    BaseProp* prop = pm->SpawnProp(propType, role->transform().position(), (*record)->Count);
    if (prop == nullptr) return nullptr;
    // The old prop leaves the hand only now, so a failed spawn changes nothing.
    AttachPropToHand(*prop);
    return prop;
}

void RolePropComponent::AttachPropToHand(BaseProp& prop) {
    // Destroys the previous object but keeps its record, so that type can be chosen again.
    ClearHandProp();
    prop.BeInHand(owner.get(), handPoint.get());
    curHandProp_ = &prop;
}

void RolePropComponent::ClearHandProp() {
    if (BaseProp* hand = curHandProp_.get()) hand->Destroy();
    curHandProp_ = nullptr;
}

float RolePropComponent::GetCooldownPrecent() const {
    const BaseProp* hand = curHandProp_.get();
    if (hand == nullptr) {
        Log::Error("cur hand prop is nil ");
        return 0.0f;
    }
    return hand->GetCooldownPrecent();
}

void RolePropComponent::UpdatePropCount(BaseProp& prop) {
    const std::int32_t type = prop.Cfg != nullptr ? prop.Cfg->PropType : 0;
    std::shared_ptr<BasePropData>* record = propDataDict_.get(type);
    if (record == nullptr || !*record) {
        Log::Error("dont exist prop type in propDataDict ", type);
        return;
    }
    (*record)->Count = prop.Count;
    const BaseProp* hand = curHandProp_.get();
    // Using up the last one empties the hand and drops the record, while a count of 0 for a type
    // not in hand leaves its record for ClearEmptyProp.
    if (hand != nullptr && hand->Cfg != nullptr && hand->Cfg->PropType == type && prop.Count == 0) {
        ClearHandProp();
        // Uses the local copy of the type, since the prop passed in may be the one just destroyed.
        propDataDict_.erase(type);
    }
}

}  // namespace ot
