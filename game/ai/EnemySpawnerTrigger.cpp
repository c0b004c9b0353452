/*
 * Starts the listed spawners when a player enters, then destroys its own object.
 */
#include "game/ai/EnemySpawnerTrigger.h"

#include "game/ai/EnemySpawner.h"
#include "game/roles/Player.h"
#include "platform/physics/Collider.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void EnemySpawnerTrigger::Reflect(TypeBuilder<EnemySpawnerTrigger>& t) {
    t.Field("spawners", &EnemySpawnerTrigger::spawners);
}

void EnemySpawnerTrigger::OnTriggerEnter(Collider& other) {
    // Destruction may not be immediate; without the isDestroying test, a second entry meanwhile
    // would give the spawners another timer.
    if (gameObject().isDestroying() || other.GetComponent<Player>() == nullptr) return;
    for (const Ref<EnemySpawner>& ref : spawners) {
        EnemySpawner* s = ref.get();
        if (s != nullptr && !s->StartOnAwake) s->StartSpawn();
    }
    Destroy(&gameObject());
}

}  // namespace ot
