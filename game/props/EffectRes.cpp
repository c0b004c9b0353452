#include "game/props/EffectRes.h"

#include "game/props/ParticleEffect.h"
#include "game/props/PropTuning.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void EffectRes::Reflect(TypeBuilder<EffectRes>& t) {
    t.Field("EffectList", &EffectRes::EffectList);
}

void EffectRes::Awake() {
    effectResDict.clear();
    for (const Ref<GameObject>& tpl : EffectList) {
        const GameObject* go = tpl.get();
        if (go == nullptr) continue;
        if (effectResDict.count(go->name()) != 0) {
            Log::Error("effect registry lists '", go->name(), "' twice; the first is kept");
            continue;
        }
        effectResDict[go->name()] = tpl;
    }
    // The fight effects' pools are filled with the scene, so no frame of a fight makes copies.
    for (const EffectType type : {EffectType::ZombieBite, EffectType::Blood}) {
        auto it = effectResDict.find(std::string(EffectTypeName(type)));
        if (it != effectResDict.end() && it->second.get() != nullptr) FillPool(*it->second.get(), 0);
    }
}

void EffectRes::FillPool(const GameObject& tpl, int copies) {
    const double now = Time::timeAsDouble();
    std::vector<AudioSource*> sounds;
    std::vector<ParticleSystem*> particles;
    for (int i = copies; i < prop_tuning::kPooledEffectCopies; ++i) {
        GameObject* spare = Instantiate(tpl, nullptr);
        if (spare == nullptr) break;
        spare->SetActive(false);
        ParticleEffect* pe = spare->GetComponent<ParticleEffect>();
        if (pe == nullptr || !pe->PrepareRecycled()) {  // not a one-shot: never pooled
            ot::Destroy(spare);
            return;
        }
        pooled_.push_back({&tpl, spare, now});
        // Room for this copy's sounds and particles once it plays beside all the others.
        spare->GetComponentsInChildren(sounds, true);
        spare->GetComponentsInChildren(particles, true);
    }
    if (!sounds.empty()) AudioSystem::Get().ReserveSources(sounds.size());
    if (!particles.empty()) RenderSystem::Get().ReserveParticles(particles.size());
}

GameObject* EffectRes::SpawnEffect(const std::string& effect, Transform* parent) {
    auto it = effectResDict.find(effect);
    const GameObject* tpl = it != effectResDict.end() ? it->second.get() : nullptr;
    if (tpl == nullptr) {
        Log::Error("cant find effect ", effect);
        return nullptr;
    }
    GameObject* go = Instantiate(*tpl, parent);
    if (go != nullptr) go->transform().SetLocalPosition(Vec3(0.0f));
    return go;
}

GameObject* EffectRes::SpawnEffect(EffectType effect, Transform* parent) {
    return SpawnEffect(std::string(EffectTypeName(effect)), parent);
}

GameObject* EffectRes::PlayPooled(const std::string& effect, Transform* parent) {
    auto it = effectResDict.find(effect);
    const GameObject* tpl = it != effectResDict.end() ? it->second.get() : nullptr;
    if (tpl == nullptr) return SpawnEffect(effect, parent);  // logs the unknown name
    Pooled* idle = nullptr;
    Pooled* oldest = nullptr;
    int copies = 0;
    for (std::size_t i = 0; i < pooled_.size();) {
        GameObject* copy = pooled_[i].copy.get();
        if (copy == nullptr) {  // went with an object it was playing on
            pooled_[i] = pooled_.back();
            pooled_.pop_back();
            continue;
        }
        Pooled& p = pooled_[i++];
        if (p.tpl != tpl) continue;
        ++copies;
        if (!copy->activeSelf()) {
            idle = &p;
            break;
        }
        if (oldest == nullptr || p.playedAt < oldest->playedAt) oldest = &p;
    }
    Pooled* reuse = idle != nullptr ? idle : (copies >= prop_tuning::kPooledEffectCopies ? oldest : nullptr);
    const double now = Time::timeAsDouble();
    if (reuse != nullptr) {
        GameObject* go = reuse->copy.get();
        Transform& t = go->transform();
        // A target whose list of parts is full makes room for a whole pool of copies at once, so
        // the bites it takes in a long fight grow it once, not at every doubling.
        if (parent != nullptr && t.parent() != parent && parent->childCount() == parent->childCapacity()) {
            parent->ReserveChildren(parent->childCount() + prop_tuning::kPooledEffectCopies);
        }
        t.SetParent(parent, false);
        t.SetLocalRotation(tpl->transform().localRotation());
        t.SetLocalScale(tpl->transform().localScale());
        t.SetLocalPosition(Vec3(0.0f));
        go->SetActive(true);
        reuse->playedAt = now;
        if (ParticleEffect* pe = go->GetComponent<ParticleEffect>()) pe->PlayRecycled();
        return go;
    }
    GameObject* go = SpawnEffect(effect, parent);
    if (go == nullptr) return nullptr;
    ParticleEffect* pe = go->GetComponent<ParticleEffect>();
    if (pe != nullptr) pe->PrepareRecycled();
    if (pe == nullptr || !pe->PlayRecycled()) return go;
    pooled_.push_back({tpl, go, now});
    if (copies == 0) FillPool(*tpl, 1);  // the rest of the pool at once, so a growing fight makes no more
    return go;
}

GameObject* EffectRes::PlayPooled(EffectType effect, Transform* parent) {
    return PlayPooled(std::string(EffectTypeName(effect)), parent);
}

}  // namespace ot
