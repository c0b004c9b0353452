// The town's three levels in the shipped game scene: how they are wired, level 1's kill quota
// opening Barrier-1 for bodies and paths and starting level 2, and plot 1 past the opened gap.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/ai/AIAgent.h"
#include "game/ai/EnemySpawner.h"
#include "game/ai/PlotTrigger.h"
#include "game/ai/SubtitleManager.h"
#include "game/flow/GameLogic.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelPartObject.h"
#include "game/roles/Player.h"
#include "game/support/GameTest.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace ot::test {
namespace {

// Either side of Barrier-1 (z = -20) on the main street.
const Vec3 kSouthOfGap{0.0f, 0.0f, -26.0f};
// The barrier line lies 6 units from the southern point and 8 from this one, so a complete path
// between the two has to get past it.
const Vec3 kNorthOfGap{0.0f, 0.0f, -12.0f};

// Loads the real scene for each test and asks about the barrier in two independent ways: a
// navigation path for agents and a ray for bodies, since one could open without the other. Input
// is static, so it is reset before and after each test to keep a scripted key from reaching the
// next one.
class TownLevelsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Input::Reset();
        ASSERT_TRUE(engine().LoadSceneNow("game"));
        Step();
        ASSERT_NE(LevelManager::Instance(), nullptr);
    }
    void TearDown() override {
        GameTest::TearDown();
        Input::Reset();
    }
    static LevelManager& manager() { return *LevelManager::Instance(); }
    static LevelData& level(int index) { return *manager().levelDataDict.at(index).get(); }
    // Splits at the first slash: "HUD/MissionPanel/Content" looks for the root HUD and then for
    // MissionPanel/Content below it. The path needs at least one slash. A missing object throws
    // with its path, so callers can use the reference without a check.
    static GameObject& Named(const std::string& path) {
        const std::size_t slash = path.find('/');
        GameObject* root = GameObject::Find(path.substr(0, slash));
        Transform* t = root != nullptr ? root->transform().Find(path.substr(slash + 1)) : nullptr;
        if (t == nullptr) throw std::runtime_error("no object " + path);
        return t->gameObject();
    }
    // Compares addresses, so it finds this very object and not one of the same name; empty
    // references are skipped.
    static bool Holds(const LevelData& l, const GameObject& part) {
        return std::any_of(l.PartObjList.begin(), l.PartObjList.end(),
                           [&](const Ref<LevelPartObject>& p) { return p && &p->gameObject() == &part; });
    }
    static bool Started(const LevelData& l) {
        // The empty list is ruled out first, because all_of is true for an empty range and a level
        // without spawners would count as started.
        return !l.SpawnerList.empty() && std::all_of(l.SpawnerList.begin(), l.SpawnerList.end(),
                                                     [](const auto& s) { return s && s->IsInvoking("TickSpawn"); });
    }
    // The path is calculated anew on each call, so the answer follows the barrier's present state.
    static NavMeshPathStatus PathThroughGap() {
        NavMeshPath path;
        NavMesh::CalculatePath(kSouthOfGap, kNorthOfGap, path);
        return path.status;
    }
    static bool BarrierLineBlocksTheStreet() {
        RaycastHit hit;
        // The ray runs at height 1 from z = -26 to z = -16, across the barrier line at -20.
        return Physics::Raycast(kSouthOfGap + Vec3(0, 1, 0), Vec3(0, 0, 1), hit, 10.0f);
    }
    void TapSubtitles() {
        const Vec2 at = Named("HUD/Subtitle/TapArea").GetComponent<RectTransform>()->worldRect().center();
        ScriptedInput::Pointer(PointerEvent::Phase::Down, at, 0, 0);
        ScriptedInput::Pointer(PointerEvent::Phase::Up, at, 0, 1);
        // Runs the frames in which the press and then the release arrive.
        Step(2);
    }
};

TEST_F(TownLevelsTest, level_ones_kill_quota_opens_barrier_one_for_bodies_and_paths_and_starts_level_two) {
    for (const LogEntry& e : Log::Entries()) EXPECT_LT(e.level, LogLevel::Warning) << e.text;
    GameObject& barrier1 = Named("Town/BarrierLine-1/Barrier-1");
    GameObject& barrier2 = Named("Town/BarrierLine-2/Barrier-2");
    ASSERT_EQ(manager().levelDataDict.size(), 3u);
    EXPECT_EQ(manager().curLevelData.get(), &level(1));
    EXPECT_TRUE(Holds(level(1), barrier1) && Holds(level(2), barrier2) && level(3).PartObjList.empty());
    EXPECT_TRUE(level(1).SpawnerList.empty()) << "area 1's spawners start themselves";
    EXPECT_EQ(level(2).SpawnerList.size(), 3u);
    EXPECT_EQ(level(3).SpawnerList.size(), 4u);
    EXPECT_FALSE(Started(level(2)) || Started(level(3)));
    EXPECT_FALSE(manager().subtitleMng->gameObject().activeSelf());
    // A partial path is as good as none here, so everything but a complete one passes.
    EXPECT_NE(PathThroughGap(), NavMeshPathStatus::PathComplete);
    EXPECT_TRUE(BarrierLineBlocksTheStreet());

    Player& player = *GameLogic::Instance()->GetPlayer();
    // A copy, so the raised damage does not get into the shared configuration.
    PropCfg lethal = *GlobalConfig::Instance().GetPropCfg(1);
    lethal.Damage = 100000;
    for (int i = 0; i < 8; ++i) {
        AIAgent* zombie = Role::CreateRole<AIAgent>(*GlobalConfig::Instance().GetRoleCfg(2), false);
        ASSERT_NE(zombie, nullptr);
        zombie->Camp = ECampType::Enemy;
        // Spreads the eight from x = -40 to x = -19 in steps of 3, all at z = -52, well south of
        // the barrier.
        zombie->transform().SetPosition({-40.0f + 3.0f * static_cast<float>(i), 0.0f, -52.0f});
        Step();
        zombie->BeHit(&player, lethal);
    }
    // The kills are counted before any more time runs; the change of level is looked for only
    // after the 1.2 s that follow.
    EXPECT_EQ(manager().curPassDatas.at(ECondition::KillCount).ConditionValue, 8);
    RunFor(1.2f);
    ASSERT_EQ(manager().curLevelData.get(), &level(2));
    EXPECT_FALSE(barrier1.activeSelf());
    EXPECT_TRUE(barrier2.activeSelf());
    EXPECT_TRUE(Started(level(2)));
    EXPECT_FALSE(Started(level(3)));
    EXPECT_EQ(PathThroughGap(), NavMeshPathStatus::PathComplete);
    EXPECT_FALSE(BarrierLineBlocksTheStreet());
    // The first number is the goal and the second the progress: both goals of level 2 start at 0,
    // and nothing is carried over from level 1.
    EXPECT_EQ(Named("HUD/MissionPanel/Content").GetComponent<Text>()->text(),
              "拯救幸存者( 1 / 0)\n存活时间( 90 / 0)\n");
}

TEST_F(TownLevelsTest, walking_through_the_opened_gap_starts_plot_one_and_four_taps_resume_the_game) {
    // Opens the gap without the eight kills, which are not the subject here.
    manager().NextLevel();
    Step(2);
    Player& player = *GameLogic::Instance()->GetPlayer();
    player.transform().SetPosition({0.0f, 0.0f, -24.0f});
    ScriptedInput::PressKey(KeyCode::W, 360);
    // Walks until the plot stops the clock. The bound of 360 frames ends the loop if the trigger
    // is never reached, and the assertion below then reports it.
    for (int i = 0; i < 360 && Time::timeScale() > 0.0f; ++i) Step();
    ASSERT_EQ(Time::timeScale(), 0.0f) << "the plot trigger paused the game";
    EXPECT_GT(player.transform().position().z, -20.0f) << "through the barrier line";
    EXPECT_FALSE(Named("LevelManager/Level-2/PlotTrigger").activeSelf());
    SubtitleManager& subtitles = *manager().subtitleMng.get();
    ASSERT_TRUE(subtitles.gameObject().activeSelf());
    // Drops what is left of the 360 frames of W, which would otherwise still be held during the
    // taps and after the game resumes.
    Input::Reset();

    // Two taps for each of the two lines, the last of which closes the plot.
    for (int tap = 0; tap < 4; ++tap) TapSubtitles();
    EXPECT_FALSE(subtitles.gameObject().activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Log::CountContaining("Plot Exit"), 1u);
}

}  // namespace
}  // namespace ot::test
