#pragma once
// The game scene's effect registry: effect templates looked up by name.

#include <map>
#include <string>
#include <vector>

#include "game/data/EffectType.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ot {

/// Also holds the templates of thrown objects, made through it by name.
class EffectRes : public Behaviour {
public:
    std::vector<Ref<GameObject>> EffectList;
    std::map<std::string, Ref<GameObject>> effectResDict;

    /// A new object from the named template under `parent` at its origin (world origin without a
    /// parent); null with "cant find effect <name>" logged when the name is unknown.
    GameObject* SpawnEffect(const std::string& effect, Transform* parent);
    GameObject* SpawnEffect(EffectType effect, Transform* parent);
    /// Spawns and plays a one-shot effect made many times a second in a fight (bites, blood) from
    /// a pool of prop_tuning::kPooledEffectCopies copies (the bite's and the blood's are made
    /// with the scene, any other's at its first play), a copy whose
    /// particles have ended goes inactive to the scene root and is played again by a later call,
    /// and when every copy is playing the one that started first is restarted. Looping and kept
    /// effects are made and played as usual. Null with SpawnEffect's log line for an unknown name.
    GameObject* PlayPooled(const std::string& effect, Transform* parent);
    GameObject* PlayPooled(EffectType effect, Transform* parent);

    static void Reflect(TypeBuilder<EffectRes>& t);

protected:
    void Awake() override;

private:
    /// Makes inactive copies of a one-shot effect until the pool holds `copies` + the rest.
    void FillPool(const GameObject& tpl, int copies);
    struct Pooled {
        const GameObject* tpl = nullptr;
        Ref<GameObject> copy;
        double playedAt = 0.0;
    };
    std::vector<Pooled> pooled_;
};

}  // namespace ot
