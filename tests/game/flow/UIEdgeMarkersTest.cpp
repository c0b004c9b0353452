// The marks at the screen's edge in the shipped game scene: the arrow to the objective of each
// level and the marks of enemies closing in from out of view.
#include <gtest/gtest.h>

#include "game/ai/SaveRoleTrigger.h"
#include "game/data/GlobalConfig.h"
#include "game/flow/EndlessMode.h"
#include "game/flow/GameLogic.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelPartObject.h"
#include "game/flow/UIEdgeMarkers.h"
#include "game/roles/Player.h"
#include "game/roles/Role.h"
#include "game/support/GameTest.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"

namespace ot::test {
namespace {

// Plays the shipped scenes through the engine and checks what the edge markers report after the
// world around the player has changed. Load brings up a scene, runs one frame and keeps the marker
// component it finds; until then player() has nothing to dereference. The tests then move roles,
// switch survivors off or advance a level or wave, and let twenty frames pass before they read the
// markers again. The level, wave and player come from the scene's singletons, so the order of the
// steps within a test matters.
class UIEdgeMarkersTest : public GameTest {
protected:
    // ASSERT macros need a function that returns void, so the component found is handed over
    // through markers_ and not returned.
    void Load(const char* scene = "game") {
        ASSERT_TRUE(engine().LoadSceneNow(scene));
        Step();
        markers_ = FindObjectOfType<UIEdgeMarkers>();
        ASSERT_NE(markers_, nullptr);
    }
    Player& player() const { return *GameLogic::Instance()->GetPlayer(); }
    UIEdgeMarkers* markers_ = nullptr;
};

TEST_F(UIEdgeMarkersTest, the_arrow_points_to_the_survivor_then_the_opened_barrier_and_hides_when_it_is_in_view) {
    Load();
    Step(20);
    EXPECT_FALSE(markers_->objective()) << "the first level asks for kills: nothing to point at";
    EXPECT_FALSE(markers_->arrowShown());

    LevelManager& levels = *LevelManager::Instance();
    levels.NextLevel();  // level two: rescue the survivor, who waits up the street
    Step(20);
    ASSERT_TRUE(markers_->objective());
    const Vec3 survivor = *markers_->objective();
    bool isSurvivor = false;
    for (const SaveRoleTrigger* t : FindObjectsOfType<SaveRoleTrigger>()) {
        // The markers give a position and not an object, so the survivor is recognised by
        // comparing that point with each trigger's place; one match is enough.
        isSurvivor |= glm::length(t->transform().position() - survivor) < 1e-3f;
    }
    EXPECT_TRUE(isSurvivor) << "the objective is a survivor waiting to be rescued";
    ASSERT_TRUE(markers_->arrowShown()) << "out of view";
    const Vec2 centre(Screen::width() / 2.0f, Screen::height() / 2.0f);
    const Vec2 toward = glm::normalize(Vec2(Camera::main()->WorldToScreenPoint(survivor)) - centre);
    const Vec2 at = markers_->arrowPosition();
    // Both vectors have length one, so their dot product is the cosine of the angle between them:
    // above 0.99 means less than about 8 degrees apart.
    EXPECT_GT(glm::dot(glm::normalize(at - centre), toward), 0.99f) << "the arrow lies toward the survivor";
    // Closeness to one side is enough: an x of 45 passes whatever y is.
    const bool onEdge =
        at.x < 60.0f || at.y < 60.0f || at.x > Screen::width() - 60.0f || at.y > Screen::height() - 60.0f;
    EXPECT_TRUE(onEdge) << at.x << ", " << at.y;

    player().transform().SetPosition(survivor + Vec3(0, 0, -6));
    Step(20);
    EXPECT_FALSE(markers_->arrowShown()) << "in view, the arrow goes";

    // Every survivor rescued: the barrier that level one opened is next.
    for (SaveRoleTrigger* t : FindObjectsOfType<SaveRoleTrigger>()) t->gameObject().SetActive(false);
    Step(20);
    ASSERT_TRUE(markers_->objective());
    // front() on an empty vector is undefined, so this must stop the test before the next line
    // reads the barrier.
    ASSERT_FALSE(levels.levelDataDict.at(1)->partObjRefs.empty());
    const Vec3 barrier = levels.levelDataDict.at(1)->partObjRefs.front()->transform().position();
    EXPECT_LT(glm::length(*markers_->objective() - barrier), 1e-3f);
    player().transform().SetPosition(barrier + Vec3(0, 0, -2));
    Step(20);
    // Stricter than the check on the survivor in view: there the arrow had to go, here the
    // objective itself must be empty.
    EXPECT_FALSE(markers_->objective()) << "reached, the barrier is no longer pointed at";
}

TEST_F(UIEdgeMarkersTest, a_survivor_the_endless_mode_places_later_gets_the_arrow_until_rescued) {
    Load("endless");
    ASSERT_NE(EndlessMode::Instance(), nullptr);
    Step(20);
    EXPECT_FALSE(markers_->objective()) << "no survivor waits at the start";
    EndlessMode::Instance()->StartWave(3);  // every third wave brings a survivor
    Step(20);
    const auto triggers = FindObjectsOfType<SaveRoleTrigger>();
    ASSERT_EQ(triggers.size(), 1u);
    ASSERT_TRUE(markers_->objective()) << "the survivor placed after the marker started is seen";
    EXPECT_LT(glm::length(*markers_->objective() - triggers.front()->transform().position()), 1e-3f);

    triggers.front()->gameObject().SetActive(false);  // rescued: its trigger goes
    Step(20);
    EXPECT_FALSE(markers_->objective());
}

TEST_F(UIEdgeMarkersTest, enemies_closing_in_from_out_of_view_are_marked_at_the_edge_and_the_mark_goes_with_them) {
    Load();
    EXPECT_EQ(markers_->threatMarksShown(), 0);
    RoleCfg row = GlobalConfig::Instance().GetRoleCfg(2)->Clone();
    Role* zombie = Role::CreateRole<Role>(row, false);
    ASSERT_NE(zombie, nullptr);
    // The camp is set before any frame runs, so the markers first meet this role as an enemy.
    zombie->Camp = ECampType::Enemy;
    zombie->transform().SetPosition(player().transform().position() + Vec3(0, 0, -14));  // behind, below the view
    Step(20);
    EXPECT_EQ(markers_->threatMarksShown(), 1);

    // Moved from 14 units behind the player to 2 units ahead, the same living enemy must lose its
    // mark.
    zombie->transform().SetPosition(player().transform().position() + Vec3(1, 0, 2));  // in view
    Step(20);
    EXPECT_EQ(markers_->threatMarksShown(), 0);
}

}  // namespace
}  // namespace ot::test
