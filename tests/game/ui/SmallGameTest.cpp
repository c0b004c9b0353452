/*
 * Builds a throwaway asset tree holding a small game scene, starts an engine on it, and gives
 * tests short ways to reach and tap the HUD. SetUp calls FreshStart, which writes the scene files
 * once for each variant, links in the real assets without their scenes, and creates the engine;
 * LoadGame then loads one of the two scenes and runs a frame. The accessors go through the
 * GameLogic and MsgBoxManager singletons or the HUD object, so they need LoadGame first, and what
 * they return must not be kept across another FreshStart. Taps take their position from the
 * widget's rectangle and enter as scripted pointer events.
 */
#include "game/ui/SmallGameTest.h"

#include <cstdlib>
#include <fstream>

#include "game/data/GlobalConfig.h"
#include "game/flow/GameLogic.h"
#include "game/props/BaseProp.h"
#include "game/props/BasePropData.h"
#include "game/props/RolePropComponent.h"
#include "game/roles/Player.h"
#include "game/ui/MsgBoxManager.h"
#include "game/ui/UIBag.h"
#include "game/ui/UIBagItem.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIOkMsgBox.h"
#include "platform/core/Application.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace ot::test {

namespace {

// The game scene's wiring without the town: the player stands at (3, 0, 4) once placed.
constexpr const char* kSceneHead = R"({"objects": [
 {"name": "GameLogic", "components": [
   {"type": "GameLogic", "UIMain": "Canvas/HUD", "player": "Player", "playerInitPoint": "PlayerInitPoint",
    "EffectResMng": "Effects", "RoleRoot": "RoleRoot"},
   {"type": "PropManager", "PropRoot": "PropRoot"}]},
 {"name": "RoleRoot"},
 {"name": "PropRoot"},
 {"name": "PlayerInitPoint", "position": [3, 0, 4]},
 {"name": "Effects", "components": [
   {"type": "EffectRes", "EffectList": [{"prefab": "Prefabs/Effects/Blood"}, {"prefab": "Prefabs/Effects/ZombieBite"},
     {"prefab": "Prefabs/Thrown/grenadeEntity"}, {"prefab": "Prefabs/Thrown/ninja_dart"}]}]},
 {"name": "SoundManager", "components": [
   {"type": "SoundAssets", "datas": [{"Clip": "Sounds/button"}, {"Clip": "Sounds/click"}, {"Clip": "Sounds/get_gold"}]},
   {"type": "SoundManager", "soundAssets": "SoundManager"}]},
)";
// This piece and kHud carry no comma at their ends, so SmallGame can join them in either order;
// kSceneHead already ends with one.
constexpr const char* kPlayer = R"(
 {"template": "Prefabs/Role/old_man", "name": "Player", "tag": "Player",
  "components": [{"type": "Player", "Camp": "Player"}]})";
constexpr const char* kHud = R"(
 {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "matchWidthOrHeight": 0.5}],
  "children": [{"template": "Prefabs/UI/HUD"}]})";

/// Objects wake and start in the order of the file; the game must not depend on it.
std::string SmallGame(bool hudFirst) {
    return std::string(kSceneHead) + (hudFirst ? kHud : kPlayer) + "," + (hudFirst ? kPlayer : kHud) + "\n]}";
}

// A single named object is enough to tell that the menu scene was loaded.
constexpr const char* kMenu = R"({"objects": [{"name": "MenuMarker"}]})";

// Missing parent folders are created. The stream is a temporary, so the file is flushed and closed
// by the end of its statement.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A root that shows every entry of `from` except its scenes.
void MirrorWithoutScenes(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Made even when `from` does not exist, so each asset root handed to the engine is a real,
    // possibly empty, directory.
    std::filesystem::create_directories(to);
    if (!std::filesystem::is_directory(from)) return;
    for (const auto& entry : std::filesystem::directory_iterator(from)) {
        if (entry.path().filename() == "Scenes") continue;
        // Entries are linked, not copied. A link with a relative target resolves from the folder
        // it lies in, so `from` should be an absolute path. An existing link makes this throw,
        // which is why FreshStart mirrors into each root only once.
        std::filesystem::create_directory_symlink(entry.path(), to / entry.path().filename());
    }
}

}  // namespace

void SmallGameTest::SetUp() {
    GameTest::SetUp();
    Input::Reset();
    Application::ClearQuit();
    FreshStart();
}

// The base tears down first, and then pointer state and a quit request raised by the test are
// cleared so that the next test does not inherit them.
void SmallGameTest::TearDown() {
    GameTest::TearDown();
    Input::Reset();
    Application::ClearQuit();
}

void SmallGameTest::FreshStart(bool withMenuScene) {
    // The old engine goes first, so anything its objects still save while being destroyed is wiped
    // by the lines that follow.
    engine_.reset();
    Log::Reset();
    Prefs::DeleteAll();
    GlobalConfig::Reset();
    // The two variants have separate folders inside the fixture's temporary directory, so a test
    // can switch between them and a repeated start reuses the files already written.
    const std::filesystem::path root = content_.path() / (withMenuScene ? "with_menu" : "without_menu");
    if (!std::filesystem::exists(root)) {
        WriteFile(root / "own" / "Scenes" / "small_game.json", SmallGame(false));
        WriteFile(root / "own" / "Scenes" / "small_game_hud_first.json", SmallGame(true));
        // Scenes are left out of the mirrored folders, so without this file loading "main" finds
        // nothing.
        if (withMenuScene) WriteFile(root / "own" / "Scenes" / "main.json", kMenu);
        MirrorWithoutScenes(TestAssets(), root / "tests");
        MirrorWithoutScenes(OT_SOURCE_ASSETS, root / "source");
        MirrorWithoutScenes(OT_GENERATED_ASSETS, root / "generated");
    }
    EngineOptions options;
    options.assetRoots = {root / "own", root / "tests", root / "source", root / "generated"};
    options.settingsFile = std::filesystem::path(OT_SOURCE_ASSETS) / "ProjectSettings.json";
    engine_ = std::make_unique<Engine>(options);
}

void SmallGameTest::GiveBag(std::initializer_list<std::pair<int, int>> entries) {
    PlayerData& saved = GlobalConfig::Instance().PlayerData;
    saved.ClearBagProps();
    // A price of 0 leaves the gold out of it, so a false result means the bag did not take the
    // prop. The ASSERT then returns from this helper with the remaining entries not added. Call it
    // after FreshStart, which resets GlobalConfig.
    for (auto [type, count] : entries) ASSERT_TRUE(saved.BuyProp(0, std::make_shared<PropItemData>(type, count)));
}

void SmallGameTest::LoadGame(bool hudFirst) {
    ASSERT_TRUE(engine().LoadSceneNow(hudFirst ? "small_game_hud_first" : "small_game"));
    // The start hooks run in this frame, so tests see a game that is already wired up.
    Step();
    ASSERT_NE(GameLogic::Instance(), nullptr);
}

GameLogic& SmallGameTest::logic() {
    return *GameLogic::Instance();
}
UIMain& SmallGameTest::hud() {
    return *logic().UIMain.get();
}
UIBag& SmallGameTest::bag() {
    return *hud().Bag.get();
}
Player& SmallGameTest::player() {
    return *logic().GetPlayer();
}
MsgBoxManager& SmallGameTest::boxes() {
    return *MsgBoxManager::Instance();
}
UIOkMsgBox& SmallGameTest::okBox() {
    // Found by its path and not through curMsgBox, which is null until a box has been shown.
    return HudPart<UIOkMsgBox>("MsgBoxes/OkBox");
}
UIBagItem& SmallGameTest::slot(int index) {
    return *bag().items.at(static_cast<std::size_t>(index)).get();
}

// Hidden slots are left out, so a position in the result is not a slot index: with slots 0 and 2
// showing, slot 2 is the second entry.
std::vector<std::pair<int, std::string>> SmallGameTest::ShownSlots() {
    std::vector<std::pair<int, std::string>> shown;
    for (const Ref<UIBagItem>& item : bag().items) {
        if (item && item->gameObject().activeSelf()) shown.emplace_back(item->ShownType(), item->count->text());
    }
    return shown;
}

int SmallGameTest::SelectedSlot() {
    const UIBagItem* cur = bag().curSelected.get();
    return cur != nullptr ? cur->Index() : -1;
}

// Gives 0 for a player without a prop component, for an empty hand, and for a held prop that has
// no Cfg.
int SmallGameTest::HandType() {
    const BaseProp* hand = player().PropComp ? player().PropComp->CurHandProp() : nullptr;
    return hand != nullptr && hand->Cfg != nullptr ? hand->Cfg->PropType : 0;
}

Vec2 SmallGameTest::ScreenCentre(const std::string& hudPath) {
    return HudPart<RectTransform>(hudPath).worldRect().center();
}

void SmallGameTest::Tap(const std::string& hudPath) {
    // Taken once, so the release lands on the same point even if the press moves or resizes the
    // widget. The last argument below sets the release one frame after the press, and Step(2) runs
    // both frames.
    const Vec2 at = ScreenCentre(hudPath);
    ScriptedInput::Pointer(PointerEvent::Phase::Down, at, 0, 0);
    ScriptedInput::Pointer(PointerEvent::Phase::Up, at, 0, 1);
    Step(2);
}

// The pointer stays down afterwards, so a test can run frames to hold the button before calling
// ReleaseOn.
void SmallGameTest::PressOn(const std::string& hudPath) {
    ScriptedInput::Pointer(PointerEvent::Phase::Down, ScreenCentre(hudPath), 0, 0);
    Step();
}

// The position is that of the path given here, so naming another widget than the one pressed lets
// go of the pointer away from it.
void SmallGameTest::ReleaseOn(const std::string& hudPath) {
    ScriptedInput::Pointer(PointerEvent::Phase::Up, ScreenCentre(hudPath), 0, 0);
    Step();
}

}  // namespace ot::test
