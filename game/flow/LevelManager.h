#pragma once
// The game scene's levels: starts level 1, checks the current level's pass conditions once a
// second, opens the next level, and pauses the game for a plot's subtitles.

#include <cstdint>
#include <map>

#include "game/data/LevelProgress.h"
#include "game/data/PassCondition.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ot {

class LevelData;
class SubtitleManager;

/// One per game scene; its levels (LevelData) are among its object's descendants. Layout fields
/// "lastLevelIndex" (a level whose number is not below it is the last: passing it opens nothing)
/// and "subtitleMng". What feeds the progress: AddKillCount from the death of an enemy the player
/// killed, AddSaveSurviver from a rescue trigger, the clock for SurviveTime and UntilDead. A plot
/// trigger the player walks into calls EnterPlot with its plot id.
class LevelManager : public Behaviour, public LevelProgress {
public:
    float lastLevelIndex = 0.0f;
    Ref<SubtitleManager> subtitleMng;
    std::map<std::int32_t, Ref<LevelData>> levelDataDict;
    Ref<LevelData> curLevelData;
    std::map<ECondition, PassCondition> curPassDatas;
    /// Game time at which the current level began.
    double levelBeginTime = 0.0;

    /// The level manager of the current game scene (null when none lives).
    static LevelManager* Instance() { return instance_.get(); }

    /// Reads every level under this object (Init) and files it under its number.
    void InitLevelData();
    /// Kills count only while the current level has a KillCount condition.
    void AddKillCount(std::int32_t val) override;
    /// Rescued survivors count only while the current level has a SaveSurviver condition.
    void AddSaveSurviver(std::int32_t val) override;
    /// The once-a-second check of the current level, then the mission panel's refresh.
    void CheckPassCondition();
    /// Closes the current level and opens the one numbered next; nothing when there is none.
    void NextLevel();
    /// Pauses the game (time scale 0) and shows the plot's subtitles; an unknown plot does nothing.
    void EnterPlot(std::int32_t plotId) override;
    /// The end of a plot: the game runs again.
    void OnExitPlot();
    /// A plot has paused the game and has not ended yet.
    bool InPlot() const { return inPlot_; }

    static void Reflect(TypeBuilder<LevelManager>& t);

    /// Seconds between two checks of the pass conditions (and before the first).
    static constexpr float kCheckPeriod = 1.0f;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void AddProgress(ECondition type, std::int32_t val);
    /// Whole seconds of game time since the current level began.
    std::int32_t SecondsInLevel() const;
    void RefreshMissionPanel();

    static Ref<LevelManager> instance_;
    bool inPlot_ = false;
};

}  // namespace ot
