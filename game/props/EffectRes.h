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

    static void Reflect(TypeBuilder<EffectRes>& t);

protected:
    void Awake() override;
};

}  // namespace ot
