/*
 * Gives the AI classes the names by which stored data refers to them: behaviour-tree tasks go to
 * the task registry, spawning components to the type registry. One function does it all in a fixed
 * order, variable kinds first, then conditions, actions and components. The strings are the
 * contract with trees and scenes, so a name must change together with the data that uses it.
 */
#include "game/ai/AiTypes.h"

#include "game/ai/Attack.h"
#include "game/ai/BHCanSeeObject.h"
#include "game/ai/EnemySpawner.h"
#include "game/ai/EnemySpawnerTrigger.h"
#include "game/ai/Flee.h"
#include "game/ai/Follow.h"
#include "game/ai/IsCanControl.h"
#include "game/ai/IsHandPropInCoolDown.h"
#include "game/ai/IsHandPropNoCD.h"
#include "game/ai/IsInAlertRange.h"
#include "game/ai/IsInCombatState.h"
#include "game/ai/IsInInterval.h"
#include "game/ai/IsOutOfArea.h"
#include "game/ai/IsTargetInRange.h"
#include "game/ai/LastAttack.h"
#include "game/ai/MoveToPoint.h"
#include "game/ai/MoveToTarget.h"
#include "game/ai/OutOfControl.h"
#include "game/ai/OutOfPlayer.h"
#include "game/ai/Patrol.h"
#include "game/ai/Point.h"
#include "game/ai/Pursue.h"
#include "game/ai/RoleSpawnPoint.h"
#include "game/ai/SaveRoleTrigger.h"
#include "game/ai/Search.h"
#include "game/ai/SharedRoleObject.h"
#include "game/ai/Wander.h"
#include "game/ai/WithinDistance.h"
#include "platform/bt/TaskRegistry.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void RegisterAiTasks() {
    RegisterGameVariableKinds();  // task inputs of these kinds bind to tree variables

    // The string equals the class name in all of these calls, but nothing ties the two together:
    // after renaming a class, keep the old string, or trees that use it no longer find their task.
    TaskRegistry::Register<IsCanControl>("IsCanControl");
    TaskRegistry::Register<IsHandPropInCoolDown>("IsHandPropInCoolDown");
    TaskRegistry::Register<IsHandPropNoCD>("IsHandPropNoCD");
    TaskRegistry::Register<IsInAlertRange>("IsInAlertRange");
    TaskRegistry::Register<IsInCombatState>("IsInCombatState");
    TaskRegistry::Register<IsOutOfArea>("IsOutOfArea");
    TaskRegistry::Register<OutOfPlayer>("OutOfPlayer");
    TaskRegistry::Register<IsTargetInRange>("IsTargetInRange");
    TaskRegistry::Register<IsInInterval>("IsInInterval");
    TaskRegistry::Register<BHCanSeeObject>("BHCanSeeObject");
    TaskRegistry::Register<WithinDistance>("WithinDistance");

    TaskRegistry::Register<Attack>("Attack");
    TaskRegistry::Register<LastAttack>("LastAttack");
    TaskRegistry::Register<Flee>("Flee");
    TaskRegistry::Register<Follow>("Follow");
    TaskRegistry::Register<MoveToPoint>("MoveToPoint");
    TaskRegistry::Register<MoveToTarget>("MoveToTarget");
    TaskRegistry::Register<OutOfControl>("OutOfControl");
    TaskRegistry::Register<Patrol>("Patrol");
    TaskRegistry::Register<Pursue>("Pursue");
    TaskRegistry::Register<Search>("Search");
    TaskRegistry::Register<Wander>("Wander");

    // Components are named by scenes rather than trees, hence the second registry. Their Reflect
    // functions list the fields that data can fill in, such as a spawner's interval.
    TypeRegistry& r = TypeRegistry::Instance();
    r.Register<EnemySpawner>("EnemySpawner");
    r.Register<EnemySpawnerTrigger>("EnemySpawnerTrigger");
    r.Register<RoleSpawnPoint>("RoleSpawnPoint");
    r.Register<SaveRoleTrigger>("SaveRoleTrigger");
    r.Register<Point>("Point");
}

}  // namespace ot
