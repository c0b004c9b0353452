/*
 * Builds a small game around levels that a test writes as JSON and gives short ways to read and
 * drive it. Levels() puts the HUD, spawners, gate and level manager into one template, places it
 * and keeps its root in game_. The lookups by path start at that root, so Levels() has to run
 * before SpawnerAt, ObjectAt, MissionText or Tap.
 */
#include "game/flow/LevelTest.h"

#include <stdexcept>

#include "game/ai/EnemySpawner.h"
#include "game/ai/SubtitleManager.h"
#include "game/flow/LevelData.h"
#include "game/ui/UIMain.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/serialize/SceneLoader.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace ot::test {

void LevelTest::SetUp() {
    AiTest::SetUp();
    Input::Reset();
    World();
}

LevelManager& LevelTest::Levels(const std::string& levels, float lastLevelIndex) {
    // The first spawn comes after 1000 s, far beyond the runs of the tests, so a spawner can be
    // seen waiting without adding enemies.
    const std::string spawner = R"({"type": "EnemySpawner", "roleTypes": [2], "delayStart": 1000, "interval": 1000})";
    const std::string text = R"({"name": "Game", "children": [
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "matchWidthOrHeight": 0.5}],
       "children": [{"template": "Prefabs/UI/HUD"}]},
      {"name": "Spawners1", "children": [
        {"name": "S1", "components": [)" +
                             spawner + R"(]},
        {"name": "Shared", "children": [{"name": "S2", "components": [)" +
                             spawner + R"(]}]}]},
      {"name": "Gate", "components": [{"type": "LevelPartObject", "ObjectType": "Obstacle"}]},
      {"name": "LevelManager", "components": [{"type": "LevelManager", "lastLevelIndex": )" +
                             std::to_string(lastLevelIndex) + R"(, "subtitleMng": "Game/Canvas/HUD/Subtitle"}],
       "children": [)" + levels +
                             "]}]}";
    GameObject* tpl = SceneLoader::LoadTemplateText(text, "level test", engine().templates());
    EXPECT_NE(tpl, nullptr) << text;
    // The function returns a reference, so ASSERT macros cannot be used here; the exception ends
    // the test before a null template is placed.
    if (tpl == nullptr) throw std::runtime_error("the level test's layout does not load");
    game_ = Instantiate(*tpl);
    // Set before the frame below, so that the start hooks it runs already find the HUD.
    logic_->UIMain = ObjectAt("Canvas/HUD").GetComponent<UIMain>();
    Step();
    return manager();
}

int LevelTest::CurrentLevel() {
    const LevelData* level = manager().curLevelData.get();
    return level != nullptr ? level->Index : 0;
}

int LevelTest::Progress(ECondition kind) {
    // Tells "no such condition" (-1) from "condition with nothing reached yet" (0).
    auto it = manager().curPassDatas.find(kind);
    return it != manager().curPassDatas.end() ? it->second.ConditionValue : -1;
}

std::string LevelTest::MissionText() {
    return ObjectAt("Canvas/HUD/MissionPanel/Content").GetComponent<Text>()->text();
}

SubtitleManager& LevelTest::subtitles() {
    return *manager().subtitleMng.get();
}

EnemySpawner& LevelTest::SpawnerAt(const std::string& path) {
    return *ObjectAt(path).GetComponent<EnemySpawner>();
}

GameObject& LevelTest::ObjectAt(const std::string& path) {
    // Paths leave out the root's own name: "Gate" finds "Game/Gate". Before Levels() has run this
    // ends in the exception below.
    Transform* t = game_ != nullptr ? game_->transform().Find(path) : nullptr;
    if (t == nullptr) throw std::runtime_error("no object at Game/" + path);
    return t->gameObject();
}

void LevelTest::Tap(const std::string& hudPath) {
    const Vec2 at = ObjectAt("Canvas/HUD/" + hudPath).GetComponent<RectTransform>()->worldRect().center();
    // Down and up are one frame apart, and the two steps after them let both arrive before the
    // caller checks anything.
    ScriptedInput::Pointer(PointerEvent::Phase::Down, at, 0, 0);
    ScriptedInput::Pointer(PointerEvent::Phase::Up, at, 0, 1);
    Step(2);
}

}  // namespace ot::test
