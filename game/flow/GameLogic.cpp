/*
 * Controls a game scene from its start to the game-over box. Awake publishes the controller and
 * its layer masks, Start places the player and starts the survival clock, and game events are
 * passed on to the HUD and bag where those exist. The player's death switches from the timer that
 * counts gamePassTime up to one that counts it down; when that reaches zero, the reward is added,
 * the game is recorded and the box is shown. The clock is used up on the way, so the score reads
 * the copy taken at the death.
 */
#include "game/flow/GameLogic.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/ai/MemberManager.h"
#include "game/data/GlobalConfig.h"
#include "game/data/RunStats.h"
#include "game/flow/EndlessMode.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelManager.h"
#include "game/flow/ScoreBook.h"
#include "game/props/BasePropData.h"
#include "game/props/EffectRes.h"
#include "game/props/PropManager.h"
#include "game/props/RolePropComponent.h"
#include "game/roles/Player.h"
#include "game/ui/MsgBoxManager.h"
#include "game/ui/UIBag.h"
#include "game/ui/UIMain.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Random.h"
#include "platform/i18n/Tr.h"
#include "platform/nav/NavMesh.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

Ref<GameLogic> GameLogic::instance_;

void GameLogic::Reflect(TypeBuilder<GameLogic>& t) {
    t.Field("UIMain", &GameLogic::UIMain)
        .Field("player", &GameLogic::player)
        .Field("playerInitPoint", &GameLogic::playerInitPoint)
        .Field("subtitleMng", &GameLogic::subtitleMng)
        .Field("EffectResMng", &GameLogic::EffectResMng)
        .Field("RoleRoot", &GameLogic::RoleRoot)
        .Field("newRecordMark", &GameLogic::newRecordMark);
}

void GameLogic::Awake() {
    instance_ = this;
    SetCurrent(this);
    auto mask = [](const char* name) {
        const int layer = LayerMask::NameToLayer(name);
        // A missing layer yields an empty mask, which matches nothing, after logging the name to
        // look for.
        if (layer < 0) {
            Log::Error("layer '", name, "' is missing from the project settings");
            return 0u;
        }
        return 1u << (static_cast<unsigned>(layer) % 32u);
    };
    RoleLayerMask = mask("Role");
    EffectLayerMask = mask("PropEffect");
    PropObstacleMask = mask("PropObstacleMask");
    memberMng_ = GetComponent<MemberManager>();
    propMng_ = GetComponent<PropManager>();
    // A root set in the scene wins; the search by name is only the fallback.
    if (!RoleRoot) {
        if (GameObject* root = GameObject::Find("RoleRoot")) RoleRoot = &root->transform();
    }
    gamePassTime = 0;
}

void GameLogic::Start() {
    if (RunStats* stats = RunStats::Find()) stats->OnGameStarted();
    InitPlayer();
    InvokeRepeating("LiveTimeCounter", 0.0f, kClockPeriod, [this] { LiveTimeCounter(); });
}

void GameLogic::InitPlayer() {
    Player* p = player.get();
    const Transform* init = playerInitPoint.get();
    if (p != nullptr && init != nullptr) p->transform().SetPosition(init->position());
}

void GameLogic::SetMemberMng(MemberManager* m) {
    memberMng_ = m;
}

void GameLogic::InitMember() {
    MemberManager* mm = memberMng_.get();
    if (mm == nullptr) return;
    for (std::int32_t type : GlobalConfig::Instance().InitMembers) mm->SpawnMember(type, GetPlayerRandomPoint(1.0f));
}

void GameLogic::LiveTimeCounter() {
    // Stops at the largest value, because overflowing a signed integer is undefined.
    if (gamePassTime < INT32_MAX) ++gamePassTime;
    if (ot::UIMain* hud = UIMain.get()) hud->SetLiveTime(gamePassTime);
}

void GameLogic::OnEnemyKilled(std::int32_t gold) {
    killCount = SaturatingAdd(killCount, 1);
    // A negative amount counts as 0, so a kill can never lower the total.
    goldEarned = SaturatingAdd(goldEarned, std::max(gold, 0));
}

ScoreRecord GameLogic::ScoreOfGame() const {
    ScoreRecord r;
    // Not gamePassTime, which the count-down has already brought to 0 when the game is recorded.
    r.seconds = survivedSeconds;
    r.kills = killCount;
    r.gold = goldEarned;
    // The presence of an endless mode in the scene decides the mode, and with it whether "reached"
    // means a wave or a level index.
    if (const EndlessMode* endless = EndlessMode::Instance()) {
        r.mode = ScoreBook::kEndlessMode;
        r.reached = endless->wave();
    } else {
        r.mode = ScoreBook::kStoryMode;
        const LevelManager* levels = LevelManager::Instance();
        const LevelData* level = levels != nullptr ? levels->curLevelData.get() : nullptr;
        r.reached = level != nullptr ? level->Index : 0;
    }
    return r;
}

void GameLogic::OnPlayerDead() {
    if (RunStats* stats = RunStats::Find()) stats->OnClockAtDeath(gamePassTime);
    // The clock reading and the reward must both be taken before the count-down starts to eat
    // gamePassTime: a death at 125 seconds keeps 125 and earns 12 gold.
    survivedSeconds = gamePassTime;
    winGolds = CalcGoldFormLiveTime();
    // Left running, the clock would go on adding seconds while the other timer takes them away.
    CancelInvoke("LiveTimeCounter");
    InvokeRepeating("ClearLiveTimeAni", 0.0f, kCountDownPeriod, [this] { ClearLiveTimeAni(); });
}

void GameLogic::OnGoldChanged() {
    if (ot::UIMain* hud = UIMain.get()) hud->RefreshGold();
}

void GameLogic::OnBagLoaded() {
    if (ot::UIMain* hud = UIMain.get()) {
        if (UIBag* bag = hud->Bag.get()) bag->InitBagData();
    }
}

void GameLogic::OnPropCountChanged(BaseProp& prop) {
    if (ot::UIMain* hud = UIMain.get()) {
        if (UIBag* bag = hud->Bag.get()) bag->RefreshCount(prop);
    }
}

void GameLogic::OnPropPicked(BaseProp& prop) {
    if (ot::UIMain* hud = UIMain.get()) {
        if (UIBag* bag = hud->Bag.get()) bag->AddProp(prop);
    }
}

void GameLogic::ClearLiveTimeAni() {
    ot::UIMain* hud = UIMain.get();
    if (gamePassTime >= 1) {
        // From 95 the display runs 85, 75 and so on to 5, then 0 instead of -5. The tick after
        // that finds the clock at 0 and finishes the game.
        gamePassTime = std::max(0, gamePassTime - kCountDownStep);
        if (hud != nullptr) hud->SetLiveTime(gamePassTime);
        return;
    }
    if (hud != nullptr) hud->SetLiveTime(0);
    // Everything below must happen once per game, so the repeating timer is stopped first.
    CancelInvoke("ClearLiveTimeAni");
    // Added before ScoreOfGame is called, so the recorded gold includes the survival reward.
    goldEarned = SaturatingAdd(goldEarned, winGolds);
    // Recorded before the box opens, because newRecord decides whether the box shows its mark.
    ScoreBook::RecordGame(ScoreOfGame(), winGolds, newRecord);
    if (hud != nullptr) hud->RefreshGold();
    ShowGameOverMsgBox();
}

void GameLogic::ShowGameOverMsgBox() {
    if (RunStats* stats = RunStats::Find()) stats->OnGameOver();
    MsgParam param;
    param.Title = "游戏结束";
    param.Content = TrFormat("生存时间奖励 [{0}]金币", winGolds);
    Ref<ot::UIMain> hud = UIMain;
    // Holds its own reference to the HUD instead of this controller, and looks again at the click
    // whether the HUD is still there.
    param.OkCallback = [hud] {
        if (ot::UIMain* h = hud.get()) h->OnClickExitGame();
    };
    if (GameObject* mark = newRecordMark.get()) mark->SetActive(newRecord);
    if (MsgBoxManager* boxes = MsgBoxManager::Instance()) {
        boxes->ShowMsgBox(EMsgBox::Ok, param);
    } else {
        Log::Error("no message-box manager in the scene for the game-over box");
    }
}

Vec3 GameLogic::GetPlayerRandomPoint(float mul) {
    Player* p = player.get();
    if (p == nullptr) return Vec3(0.0f);
    const Vec3 here = p->transform().position();
    for (int i = 0; i < kRandomPointTries; ++i) {
        Vec3 point = here + Random::insideUnitSphere() * mul;
        // The random offset is spherical; flattening it keeps the point at the player's height,
        // within mul of the player.
        point.y = here.y;
        NavMeshHit hit;
        if (NavMesh::SamplePosition(point, hit, std::numeric_limits<float>::infinity())) return point;
    }
    return here;
}

void GameLogic::OnDestroy() {
    Player* p = player.get();
    // Leaving the scene alive stores the bag's props in the player data. After a death this step
    // is skipped, as it is when the player or its prop component is already gone.
    if (p != nullptr && !p->IsDead() && p->PropComp)
        GlobalConfig::Instance().PlayerData.SaveBagProps(BasePropData::ToBag(p->PropComp->AllProps()));
}

}  // namespace ot
