/*
 * Runs the endless scene as a cycle of rest and wave, driven by three named timers. "NextWave"
 * calls StartWave, which shuffles the wave's role types into one queue per spawner. "SpawnTick"
 * then moves enemies from the queues into living_ and drops the dead, and once both are empty
 * EndWave sets "NextWave" again. waiting_ must match the number of types still queued, because
 * together with living_ it decides when a wave is over. "RefreshPanel" rewrites the mission text
 * each second.
 */
#include "game/flow/EndlessMode.h"

#include <algorithm>
#include <cmath>

#include "game/ai/AIAgent.h"
#include "game/data/GlobalConfig.h"
#include "game/flow/EndlessTuning.h"
#include "game/flow/EndlessWave.h"
#include "game/flow/GameLogic.h"
#include "game/flow/UIEdgeMarkers.h"
#include "game/roles/Player.h"
#include "game/ui/MsgBoxManager.h"
#include "game/ui/Tools.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIMissionPanel.h"
#include "platform/bt/BehaviorTree.h"
#include "platform/bt/BehaviorTreeRunner.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/i18n/Tr.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/Text.h"

namespace ot {

Ref<EndlessMode> EndlessMode::instance_;

void EndlessMode::Reflect(TypeBuilder<EndlessMode>& t) {
    t.Field("spawners", &EndlessMode::spawners)
        .Field("survivorPoints", &EndlessMode::survivorPoints)
        .Field("survivorPrefab", &EndlessMode::survivorPrefab)
        .Field("meleeTree", &EndlessMode::meleeTree)
        .Field("rangedTree", &EndlessMode::rangedTree)
        .Field("firstWaveDelay", &EndlessMode::firstWaveDelay);
}

void EndlessMode::Awake() {
    instance_ = this;
    // ReleaseFrom never lets the list grow past this cap, so adding an enemy does not reallocate
    // it.
    living_.reserve(static_cast<std::size_t>(endless::kMaxLivingEnemies));
    if (spawners.empty()) Log::Error("endless mode '", gameObject().name(), "' has no spawners; no enemy comes");
}

void EndlessMode::Start() {
    resting_ = true;
    nextWaveAt_ = Time::timeAsDouble() + firstWaveDelay;
    // The wave number is worked out when the timer fires: wave_ is still 0 then, so this begins
    // wave 1.
    Invoke("NextWave", firstWaveDelay, [this] { StartWave(wave_ + 1); });
    InvokeRepeating("SpawnTick", endless::kSpawnPeriod, endless::kSpawnPeriod, [this] { SpawnTick(); });
    InvokeRepeating("RefreshPanel", 0.0f, 1.0f, [this] { RefreshPanel(); });
}

void EndlessMode::StartWave(std::int32_t k) {
    // A wave begun by a direct call during the rest must not be followed by the one the rest timer
    // would still start.
    CancelInvoke("NextWave");
    wave_ = std::max<std::int32_t>(k, 1);
    resting_ = false;
    std::vector<std::int32_t> types = EndlessWave::Of(wave_).RoleTypes();
    // Shuffled, so every spawner sends a share of each kind.
    for (std::size_t i = types.size(); i > 1; --i) {
        // A Fisher-Yates shuffle from the back: the last open slot swaps with a random slot up to
        // itself and is then settled.
        const auto j = static_cast<std::size_t>(Random::Range(0, static_cast<std::int32_t>(i)));
        std::swap(types[i - 1], types[j]);
    }
    // Drops whatever an earlier wave still had queued, but living_ is kept, so enemies already out
    // must die too before this wave ends. At least one queue exists even without spawners, since
    // the deal below takes a remainder by the queue count.
    queues_.assign(std::max<std::size_t>(spawners.size(), 1), {});
    // Dealt in turn, so queue lengths differ by one at most: the 14 enemies of wave 1 over six
    // spawners give 3, 3, 2, 2, 2, 2.
    for (std::size_t i = 0; i < types.size(); ++i) queues_[i % queues_.size()].push_back(types[i]);
    for (auto& q : queues_) std::reverse(q.begin(), q.end());  // released from the back
    waiting_ = static_cast<std::int32_t>(types.size());
    if (MsgBoxManager* boxes = MsgBoxManager::Instance()) boxes->ShowRedMsg(TrFormat("第{0}波", wave_));
    if (EndlessWave::HasSurvivor(wave_)) PlaceSurvivor();
    RefreshPanel();
}

void EndlessMode::SpawnTick() {
    // The dead go first, so their places under the living cap are free for this tick's releases.
    std::erase_if(living_, [](const Ref<Role>& r) { return !r || r->IsDead(); });
    const GameLogic* logic = GameLogic::Instance();
    const Player* player = logic != nullptr ? logic->GetPlayer() : nullptr;
    if (player != nullptr && player->IsDead()) return;  // the game is over: the waves stand still
    if (resting_) return;
    if (!spawners.empty()) {
        for (std::size_t i = 0; i < spawners.size() && i < queues_.size(); ++i) ReleaseFrom(i);
    }
    // Checked after the releases, so an enemy that came out in this very tick keeps the wave open.
    if (waiting_ == 0 && living_.empty()) EndWave();
}

void EndlessMode::ReleaseFrom(std::size_t spawner) {
    std::vector<std::int32_t>& queue = queues_[spawner];
    // The cap is tested again for each spawner because living_ grows during the tick: with 298
    // alive, two spawners release one each and the others keep theirs for a later tick.
    if (queue.empty() || static_cast<std::int32_t>(living_.size()) >= endless::kMaxLivingEnemies) return;
    const Transform* point = spawners[spawner].get();
    if (point == nullptr) return;
    const std::int32_t type = queue.back();
    // Taken off the queue and out of waiting_ before the role exists, so a type that cannot be
    // created is not tried again and cannot hold the wave open.
    queue.pop_back();
    --waiting_;
    const RoleCfg* cfg = GlobalConfig::Instance().GetRoleCfg(type);
    AIAgent* role = cfg != nullptr ? Role::CreateRole<AIAgent>(*cfg, false) : nullptr;
    if (role == nullptr) return;  // logged by the role table or the role's creation; it does not count
    role->Camp = ECampType::Enemy;
    const bool ranged = type == endless::kNinja || type == endless::kThunderGod;
    const std::shared_ptr<BehaviorTree>& tree = ranged ? rangedTree : meleeTree;
    role->SetBehavior(tree);
    role->ScaleBlood(EndlessWave::HealthScale(wave_));
    const Vec2 scatter = Random::insideUnitCircle() * endless::kSpawnScatter;
    const Vec3 p = point->position();
    role->transform().SetPosition({p.x + scatter.x, 0.0f, p.z + scatter.y});
    // Camp, tree, health and position are all set by now, so the role does not become active half
    // prepared.
    role->SetActive(true);
    const GameLogic* logic = GameLogic::Instance();
    if (BehaviorTreeRunner* r = role->behaviorTree.get(); r != nullptr && tree && logic != nullptr) {
        r->SetVariable("Target", Ref<Role>(logic->GetPlayer()));
    }
    living_.emplace_back(role);
}

void EndlessMode::EndWave() {
    resting_ = true;
    // Serves only the countdown in MissionText; the timer below is what starts the wave, so both
    // must use the same delay.
    nextWaveAt_ = Time::timeAsDouble() + endless::kRestSeconds;
    Log::Info("endless wave ", wave_, " cleared");
    Invoke("NextWave", endless::kRestSeconds, [this] { StartWave(wave_ + 1); });
    RefreshPanel();
}

void EndlessMode::PlaceSurvivor() {
    const GameObject* prefab = survivorPrefab.get();
    if (prefab == nullptr || survivorPoints.empty()) return;
    // Goes round the points by survivors placed, not by wave number: with four points the fifth
    // survivor is back at the first.
    const Transform* point = survivorPoints[survivorsPlaced_ % survivorPoints.size()].get();
    // Counted before the null check, so an empty point is passed over and the next survivor gets
    // the following one.
    ++survivorsPlaced_;
    if (point == nullptr) return;
    if (GameObject* copy = Instantiate(*prefab, point->position(), math::Identity())) {
        copy->SetActive(true);
        UIEdgeMarkers::AddSurvivors(*copy);
    }
}

std::string EndlessMode::MissionText() const {
    const GameLogic* logic = GameLogic::Instance();
    const std::int32_t clock = logic != nullptr ? logic->gamePassTime : 0;
    std::string text = TrFormat("第{0}波", std::max<std::int32_t>(wave_, 1)) + "\n";
    if (resting_) {
        // Rounded up, so 6.2 seconds left read as 7 and 0 appears only once the time is reached;
        // the lower bound keeps a late timer from showing a negative number.
        const int left = static_cast<int>(std::ceil(std::max(0.0, nextWaveAt_ - Time::timeAsDouble())));
        text += (wave_ == 0 ? TrFormat("即将开始( {0} )", left) : TrFormat("下一波( {0} )", left)) + "\n";
    } else {
        text += TrFormat("剩余敌人( {0} )", enemiesLeft()) + "\n";
    }
    return text + TrFormat("生存时间( {0} )", Tools::GetTimeFormat(clock));
}

void EndlessMode::RefreshPanel() {
    const GameLogic* logic = GameLogic::Instance();
    const UIMain* hud = logic != nullptr ? logic->UIMain.get() : nullptr;
    const UIMissionPanel* panel = hud != nullptr ? hud->MissionPanel.get() : nullptr;
    // A scene without a HUD, panel or text simply goes without the display; the waves do not
    // depend on it.
    if (Text* content = panel != nullptr ? panel->content.get() : nullptr) content->SetText(MissionText());
}

}  // namespace ot
