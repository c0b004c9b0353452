/*
 * Runs the levels of a scene as a chain in which one is current. Awake files them by number and
 * picks level 1, Start opens it and sets the repeating check going, and that check calls NextLevel
 * once the progress in curPassDatas reaches the amounts in the level's Conditions. Kills and
 * rescues arrive between checks through AddProgress, while time is worked out at the check itself.
 * Plots run beside this: they hold game time until the subtitles report their end.
 */
#include "game/flow/LevelManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "game/ai/SubtitleManager.h"
#include "game/data/GlobalConfig.h"
#include "game/data/RunStats.h"
#include "game/flow/GameLogic.h"
#include "game/flow/LevelData.h"
#include "game/flow/TimeFreeze.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIMissionPanel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

Ref<LevelManager> LevelManager::instance_;

void LevelManager::Reflect(TypeBuilder<LevelManager>& t) {
    t.Field("lastLevelIndex", &LevelManager::lastLevelIndex).Field("subtitleMng", &LevelManager::subtitleMng);
}

void LevelManager::Awake() {
    instance_ = this;
    SetCurrent(this);
    InitLevelData();
    auto first = levelDataDict.find(1);
    curLevelData = first != levelDataDict.end() ? first->second : Ref<LevelData>();
    if (LevelData* level = curLevelData.get()) curPassDatas = level->GetConditionDict();
    if (SubtitleManager* subtitles = subtitleMng.get()) subtitles->gameObject().SetActive(false);
}

void LevelManager::InitLevelData() {
    levelDataDict.clear();
    std::vector<LevelData*> levels;
    gameObject().GetComponentsInChildren(levels);
    for (LevelData* level : levels) {
        level->Init();
        // Init gives a nameless number the Index 0, which "Level-0" would have as well, so the
        // name is parsed again instead of testing Index.
        if (!LevelData::ParseIndex(level->gameObject().name())) continue;  // logged by Init
        auto [it, added] = levelDataDict.emplace(level->Index, level);
        if (!added) {
            Log::Error("level '", level->gameObject().name(), "' has the number ", level->Index, " of '",
                       it->second->gameObject().name(), "'; the first one is kept");
        }
    }
}

void LevelManager::Start() {
    levelBeginTime = Time::timeAsDouble();
    // The check measures from levelBeginTime, so that is set before the timer starts.
    InvokeRepeating("CheckPassCondition", kCheckPeriod, kCheckPeriod, [this] { CheckPassCondition(); });
    if (LevelData* level = curLevelData.get()) level->EnterLevel();
}

// Only a plot's own hold is released here; holds for other reasons stay.
void LevelManager::OnDestroy() {
    // A scene left in the middle of a plot must not leave the next scene frozen.
    if (inPlot_) TimeFreeze::Release(TimeFreeze::Reason::Plot);
    inPlot_ = false;
}

void LevelManager::AddProgress(ECondition type, std::int32_t val) {
    auto it = curPassDatas.find(type);
    // A kind the level doesn't ask for has no record, and its progress is dropped rather than
    // stored for a later level.
    if (it == curPassDatas.end()) return;
    // Summed in 64 bits and then clamped: 2147483647 plus 1 stays 2147483647 instead of
    // overflowing.
    const std::int64_t sum = static_cast<std::int64_t>(it->second.ConditionValue) + val;
    it->second.ConditionValue = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

void LevelManager::AddKillCount(std::int32_t val) {
    AddProgress(ECondition::KillCount, val);
}

void LevelManager::AddSaveSurviver(std::int32_t val) {
    AddProgress(ECondition::SaveSurviver, val);
}

std::int32_t LevelManager::SecondsInLevel() const {
    // Begun at 12.5 and read at 15.2, the level has lasted 2 whole seconds. The clamp comes before
    // the cast because converting a double outside the int32 range is undefined.
    const double seconds = std::floor(Time::timeAsDouble() - levelBeginTime);
    return static_cast<std::int32_t>(
        std::clamp(seconds, 0.0, static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

void LevelManager::CheckPassCondition() {
    LevelData* level = curLevelData.get();
    if (level == nullptr) {
        Log::Error("level data is null");
        return;
    }
    // An UntilDead condition rules out passing altogether, even when the level's other conditions
    // are met.
    if (auto untilDead = curPassDatas.find(ECondition::UntilDead); untilDead != curPassDatas.end()) {
        // Such a level lasts until the player dies: its progress only counts the seconds.
        untilDead->second.ConditionValue = SecondsInLevel();
    } else {
        if (auto survive = curPassDatas.find(ECondition::SurviveTime); survive != curPassDatas.end()) {
            survive->second.ConditionValue = SecondsInLevel();
        }
        // With a required 20 kills, 19 fail and 20 pass. A level with an empty condition list
        // passes at its first check.
        bool passed = true;
        for (const PassCondition& c : level->Conditions) {
            auto reached = curPassDatas.find(c.Type);
            if (reached == curPassDatas.end() || reached->second.ConditionValue < c.ConditionValue) {
                passed = false;
                break;
            }
        }
        // With lastLevelIndex 3, level 2 opens level 3, but level 3 stays current however often it
        // passes.
        if (passed && static_cast<float>(level->Index) < lastLevelIndex) NextLevel();
    }
    // The panel reads curLevelData again, so after a change of level it already shows the new one.
    RefreshMissionPanel();
}

void LevelManager::RefreshMissionPanel() {
    const LevelData* level = curLevelData.get();
    const GameLogic* logic = GameLogic::Instance();
    const UIMain* hud = logic != nullptr ? logic->UIMain.get() : nullptr;
    UIMissionPanel* panel = hud != nullptr ? hud->MissionPanel.get() : nullptr;
    if (level != nullptr && panel != nullptr) panel->RefreshMission(curPassDatas, level->Conditions);
}

void LevelManager::NextLevel() {
    LevelData* old = curLevelData.get();
    // The largest number is refused because adding 1 to it would overflow.
    if (old == nullptr || old->Index == std::numeric_limits<std::int32_t>::max()) return;
    const std::int32_t next = old->Index + 1;
    auto it = levelDataDict.find(next);
    // Checked before anything is closed, so a level without a successor goes on running.
    if (it == levelDataDict.end() || !it->second) return;
    old->ExitLevel();
    if (RunStats* stats = RunStats::Find()) stats->OnLevelPassed(old->Index);
    curLevelData = it->second;
    curLevelData->EnterLevel();
    Log::Info("cur level index ", next);
    // The fresh records and the new begin time go together: nothing counted for the old level
    // carries over, and SurviveTime starts from 0 again.
    curPassDatas = curLevelData->GetConditionDict();
    levelBeginTime = Time::timeAsDouble();
}

void LevelManager::EnterPlot(std::int32_t plotId) {
    const PlotCfg* plot = GlobalConfig::Instance().GetPlotCfg(plotId);
    if (plot == nullptr) return;
    SubtitleManager* subtitles = subtitleMng.get();
    // This must come before the hold: only the subtitles' end callback or OnDestroy releases it,
    // and without subtitles the game would stay frozen.
    if (subtitles == nullptr) {
        Log::Error("level manager '", gameObject().name(), "' has no subtitle manager; plot ", plotId, " is not shown");
        return;
    }
    TimeFreeze::Hold(TimeFreeze::Reason::Plot);
    inPlot_ = true;
    // The callback can outlive this manager, so it goes through a Ref that it tests; in that case
    // OnDestroy has already released the hold.
    Ref<LevelManager> self = this;
    subtitles->Show(*plot, [self] {
        if (LevelManager* m = self.get()) m->OnExitPlot();
    });
}

void LevelManager::OnExitPlot() {
    TimeFreeze::Release(TimeFreeze::Reason::Plot);
    inPlot_ = false;
    Log::Info("Plot Exit");
}

}  // namespace ot
