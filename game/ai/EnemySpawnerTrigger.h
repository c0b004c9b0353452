#pragma once
// A trigger volume that starts waiting spawners when the player walks in, once.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ot {

class EnemySpawner;

/// Field "spawners". Only spawners that do not start by themselves are started; then the
/// trigger's object goes. Anything but the player walking in changes nothing.
class EnemySpawnerTrigger : public Behaviour {
public:
    std::vector<Ref<EnemySpawner>> spawners;

    void OnTriggerEnter(Collider& other) override;

    static void Reflect(TypeBuilder<EnemySpawnerTrigger>& t);
};

}  // namespace ot
