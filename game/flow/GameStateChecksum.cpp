/*
 * Turns the state that a replay has to reproduce into one stream of numbers, so that two runs that
 * drift apart give different sums. The order and the type of the values are part of the result:
 * moving, adding or dropping one changes the sum even for an unchanged game. Objects that may be
 * missing are read through null checks and replaced by fixed values or left out.
 */
#include "game/flow/GameStateChecksum.h"

#include "game/data/GlobalConfig.h"
#include "game/flow/GameLogic.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelManager.h"
#include "game/props/BaseProp.h"
#include "game/props/BasePropData.h"
#include "game/props/RolePropComponent.h"
#include "game/roles/Player.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/replay/StateChecksum.h"

namespace ot {

void GameStateChecksum::Feed(StateHasher& h) {
    h.Part("roles");
    for (const Role* r : FindObjectsOfType<Role>()) {
        const Vec3 p = r->transform().position();
        h.Add(r->Property().RoleType);
        h.Add(static_cast<std::int32_t>(r->Camp.value()));
        h.Add(p.x);
        h.Add(p.y);
        h.Add(p.z);
        h.Add(r->Property().Blood);
        h.Add(r->IsDead());
    }
    h.Part("gold");
    h.Add(GlobalConfig::Instance().PlayerData.Coin);
    h.Part("bag");
    const GameLogic* logic = GameLogic::Instance();
    const Player* player = logic != nullptr ? logic->GetPlayer() : nullptr;
    // Without a player or its prop component the part has its name and no values.
    if (player != nullptr && player->PropComp) {
        for (const auto& [type, data] : player->PropComp->AllProps()) {
            h.Add(type);
            // An entry without data counts as -1, which keeps it apart from a stack of 0.
            h.Add(data ? data->Count : -1);
        }
        const BaseProp* hand = player->PropComp->CurHandProp();
        h.Add(hand != nullptr && hand->Cfg != nullptr ? hand->Cfg->PropType : 0);
        h.Add(hand != nullptr ? hand->Count : 0);
    }
    h.Part("level");
    if (const LevelManager* levels = LevelManager::Instance()) {
        const LevelData* level = levels->curLevelData.get();
        h.Add(level != nullptr ? level->Index : 0);
        for (const auto& [kind, progress] : levels->curPassDatas) {
            h.Add(static_cast<std::int32_t>(kind));
            h.Add(progress.ConditionValue);
        }
    }
    h.Part("clock");
    // -1 marks a scene without game logic, as 0 could be a real pass time.
    h.Add(logic != nullptr ? logic->gamePassTime : -1);
    h.Add(Time::timeAsDouble());
    h.Add(Time::timeScale());
}

void GameStateChecksum::Install() {
    StateChecksum::SetHook(&GameStateChecksum::Feed);
}

}  // namespace ot
