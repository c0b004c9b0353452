/*
 * Runs one rescue: the contact switches the survivor on, adds it to the level's progress and the
 * run's statistics, then removes the listed objects and the trigger itself. A missing survivor
 * skips only the rescue part; the removal still happens.
 */
#include "game/ai/SaveRoleTrigger.h"

#include "game/data/LevelProgress.h"
#include "game/data/RunStats.h"
#include "game/roles/Role.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void SaveRoleTrigger::Reflect(TypeBuilder<SaveRoleTrigger>& t) {
    t.Field("saveObj", &SaveRoleTrigger::saveObj).Field("otherObjs", &SaveRoleTrigger::otherObjs);
}

void SaveRoleTrigger::Awake() {
    if (MeshRenderer* mesh = GetComponent<MeshRenderer>()) mesh->SetEnabled(false);
    if (!saveObj) Log::Error("save obj is null");
}

void SaveRoleTrigger::OnTriggerEnter(Collider& other) {
    // A second contact while the trigger is already being destroyed is ignored, or the same
    // survivor would be counted twice.
    if (gameObject().isDestroying() || !other.gameObject().CompareTag("Player")) return;
    if (GameObject* go = saveObj.get()) {
        survivor = go->GetComponent<Role>();
        if (Role* r = survivor.get()) {
            r->SetActive(true);
            r->Camp = ECampType::Member;
            if (LevelProgress* levels = LevelProgress::Current()) levels->AddSaveSurviver(1);
            if (RunStats* stats = RunStats::Find()) stats->OnSurvivorRescued();
        }
    }
    for (const Ref<GameObject>& o : otherObjs) {
        if (GameObject* go = o.get()) Destroy(go);
    }
    Destroy(&gameObject());
}

}  // namespace ot
