#pragma once
// Fixture for the level tests: the AI tests' small world (ground, controller, role root), the
// real HUD on a canvas as the controller's HUD, and a level manager written by the test, with
// waiting spawners and a gate outside the levels that a level may name as its obstacle.

#include <string>

#include "game/ai/AiTest.h"
#include "game/flow/LevelManager.h"
#include "platform/core/Math.h"

namespace ot {
class EnemySpawner;
class LevelData;
class SubtitleManager;
class UIMain;
}  // namespace ot

namespace ot::test {

class LevelTest : public AiTest {
protected:
    void SetUp() override;

    /// Places the HUD, the spawners "Game/Spawners1/S1" and "Game/Spawners1/Shared/S2" (waiting,
    /// first spawn far off), the gate "Game/Gate" (a level obstacle) and a level manager with
    /// `lastLevelIndex` over the given level objects (JSON objects separated by commas; paths
    /// start at "Game"), then runs one frame so every start hook has run.
    LevelManager& Levels(const std::string& levels, float lastLevelIndex);

    LevelManager& manager() { return *LevelManager::Instance(); }
    /// The current level's number, 0 when none.
    int CurrentLevel();
    /// The progress of that kind in the current level, -1 when it has none.
    int Progress(ECondition kind);
    /// The mission panel's condition lines.
    std::string MissionText();
    SubtitleManager& subtitles();
    EnemySpawner& SpawnerAt(const std::string& path);
    GameObject& ObjectAt(const std::string& path);

    /// Presses and releases the pointer over the centre of a HUD widget ("Subtitle/TapArea").
    void Tap(const std::string& hudPath);

    GameObject* game_ = nullptr;
};

}  // namespace ot::test
