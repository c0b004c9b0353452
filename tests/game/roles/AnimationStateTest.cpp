// The animation state of a role: the moving flag, hit reactions ended by a reported action, and
// the action-done report of the animator's states, with the game's own role controller.
#include <gtest/gtest.h>

#include <cmath>

#include "game/roles/ActionDoneBehaviour.h"
#include "game/roles/AnimationState.h"
#include "game/roles/GameSceneTest.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"

namespace ot::test {
namespace {

/// A role whose moving flag the test sets.
class MovingRole : public Role {
public:
    bool moving = false;
    bool IsMove() const override { return moving; }
};

class AnimationStateTest : public GameSceneTest {
protected:
    // An old man (the game's role controller) with its animation state running.
    MovingRole& SpawnOldMan() {
        MovingRole& role = SpawnRoleAs<MovingRole>(Row(3), {0, 0, 0}, ECampType::Member);
        role.SetActive(false);  // enables the animation state
        Step();
        return role;
    }
    // Both pointers are followed unchecked, so the role must already have its animation state and
    // animator.
    static Animator& AnimatorOf(const Role& r) { return *r.aniState->aniComp; }
    static AnimatorStateInfo StateOf(const Role& r) { return AnimatorOf(r).GetCurrentStateInfo(); }
};

TEST_F(AnimationStateTest, is_move_is_written_to_the_animator_only_when_the_flag_changes_and_only_while_enabled) {
    LoadScene();
    MovingRole& stillDisabled = SpawnRoleAs<MovingRole>(Row(3), {5, 0, 0}, ECampType::Member);
    stillDisabled.moving = true;
    Step(2);
    EXPECT_FALSE(AnimatorOf(stillDisabled).GetBool("IsMove")) << "disabled after Init: not forwarded";

    MovingRole& role = SpawnOldMan();
    Animator& animator = AnimatorOf(role);
    // Each step sets the animator to the opposite of what a write would give, so a write shows.
    animator.SetBool("IsMove", true);
    // The flag was false and stays false, so a write here would have turned the planted true into
    // false.
    Step(3);
    EXPECT_TRUE(animator.GetBool("IsMove")) << "standing still writes nothing";
    role.moving = true;
    Step();
    // The animator already held true, so this line alone cannot show a write; bMove below shows
    // that the change was noticed.
    EXPECT_TRUE(animator.GetBool("IsMove"));
    EXPECT_TRUE(role.aniState->bMove);
    animator.SetBool("IsMove", false);
    Step(3);
    EXPECT_FALSE(animator.GetBool("IsMove")) << "moving on writes nothing more";
    animator.SetBool("IsMove", true);
    role.moving = false;
    Step();
    EXPECT_FALSE(animator.GetBool("IsMove")) << "stopping writes false once";

    // Stopping sets the animator's speed to zero and holds back flag changes. The change made
    // meanwhile is not lost: it reaches the animator on the first step after StartAni.
    role.aniState->StopAni();
    EXPECT_FLOAT_EQ(animator.speed(), 0.0f);
    role.moving = true;
    Step(2);
    EXPECT_FALSE(animator.GetBool("IsMove")) << "frozen during a knock-back";
    role.aniState->StartAni();
    EXPECT_FLOAT_EQ(animator.speed(), 1.0f);
    Step();
    EXPECT_TRUE(animator.GetBool("IsMove"));
    // Twelve frames, 0.2 s, give the animator time to finish its transition into the walk.
    Step(12);
    EXPECT_TRUE(StateOf(role).IsName("Walk"));
}

TEST_F(AnimationStateTest, a_hit_reaction_lasts_through_a_second_hit_until_the_first_update_past_ninety_percent) {
    LoadScene();
    MovingRole& role = SpawnOldMan();
    AnimationState& state = *role.aniState;
    PropCfg scratch;
    scratch.Damage = 1;

    // Steps until the hit reaction ends; checks it ends at the first update of the Hit state past 0.9.
    auto runUntilDone = [&](int maxFrames) {
        // The frame limit keeps a reaction that never ends from hanging the test; the check after
        // the loop then fails.
        for (int i = 0; i < maxFrames && state.InBeHit; ++i) {
            Step();
            const AnimatorStateInfo s = StateOf(role);
            // The comparison is made in double because 0.9 as a float is slightly smaller than
            // 0.9, and a state exactly there must not count as past.
            const bool past = s.IsName("Hit") && static_cast<double>(s.normalizedTime) > 0.9;
            // Checked in both directions on each frame: the flag must still be set before the
            // threshold and must be cleared on the very first frame past it, neither earlier nor
            // later.
            EXPECT_EQ(state.InBeHit, !past) << "frame " << i << " at " << s.normalizedTime;
            EXPECT_EQ(role.CanControl(), !state.InBeHit);
        }
        EXPECT_FALSE(state.InBeHit);
    };

    role.BeHit(nullptr, scratch);
    // The flag is set inside BeHit itself, so control is lost before another frame runs.
    EXPECT_TRUE(state.InBeHit);
    EXPECT_FALSE(role.CanControl());
    runUntilDone(60);
    // The flag clears while the Hit state is still playing; these extra frames let the animator
    // move on to Idle.
    Step(10);
    EXPECT_TRUE(StateOf(role).IsName("Idle")) << "ActionDone leaves the reaction";

    role.BeHit(nullptr, scratch);
    Step(12);  // 0.2 s: well into the first reaction
    ASSERT_TRUE(StateOf(role).IsName("Hit"));
    role.BeHit(nullptr, scratch);
    Step();
    EXPECT_TRUE(StateOf(role).IsName("Hit"));
    // One frame after a restart the state has barely begun, whereas a reaction that simply carried
    // on would already be more than twelve frames in.
    EXPECT_LT(StateOf(role).normalizedTime, 0.1f) << "the second hit starts the reaction again";
    runUntilDone(60);
    Step(10);
    EXPECT_TRUE(StateOf(role).IsName("Idle"));
    EXPECT_TRUE(role.CanControl());
}

// Calls the behaviour's hooks by hand with a prepared state info, so exact normalized times can be
// tested without playing a clip.
TEST_F(AnimationStateTest, action_done_reports_once_per_visit_strictly_after_ninety_percent) {
    LoadScene();
    MovingRole& role = SpawnOldMan();
    Animator& animator = AnimatorOf(role);
    AnimatorStateInfo info = StateOf(role);
    struct Case {
        float normalized;
        bool clearsInBeHit;
    };
    // 0.9 as a float lies just below 0.9; the next float up lies above it.
    const Case cases[] = {
        {0.5f, false}, {0.9f, false}, {std::nextafter(0.9f, 1.0f), true}, {1.5f, false}, {2.95f, false}};
    ActionDoneBehaviour report;
    report.OnStateEnter(animator, info);
    // The flag is set again before each case, so finding it cleared proves a report in that very
    // update. All cases belong to one visit: after the report just above 0.9, neither 1.5 nor 2.95
    // reports again, although 2.95 is 0.95 of the way through its third loop.
    for (const Case& c : cases) {
        role.aniState->InBeHit = true;
        info.normalizedTime = c.normalized;
        report.OnStateUpdate(animator, info);
        EXPECT_EQ(role.aniState->InBeHit, !c.clearsInBeHit) << c.normalized;
    }
    // Entering the state again is what allows the next report; the time alone going back to 0.95
    // would not.
    report.OnStateEnter(animator, info);
    role.aniState->InBeHit = true;
    info.normalizedTime = 0.95f;
    report.OnStateUpdate(animator, info);
    EXPECT_FALSE(role.aniState->InBeHit) << "a new visit reports again";

    // An animator whose parent has no animation state: reported to nobody, harmlessly.
    GameObject& loose = Make("loose");
    Animator& orphan = Make("model", &loose.transform()).AddComponent<Animator>();
    ActionDoneBehaviour other;
    other.OnStateEnter(orphan, info);
    other.OnStateUpdate(orphan, info);
    // The visit is marked as done even though there was no animation state to tell.
    EXPECT_TRUE(other.bDone);
}

TEST_F(AnimationStateTest, a_looping_action_state_is_reported_once_per_entry_however_many_loops_it_plays) {
    LoadScene();
    MovingRole& role = SpawnOldMan();
    // The clip lasts 0.5 s and loops, so the report is due after 0.45 s of the first play. The two
    // transitions follow IsMove with no blend time, which lets the test leave and re-enter the
    // state through the moving flag alone.
    auto controller = AnimatorController::LoadText(R"({
        "parameters": [{"name": "IsMove", "type": "bool"}, {"name": "BeHit", "type": "trigger"},
                       {"name": "Dead", "type": "trigger"}, {"name": "ActionDone", "type": "trigger"}],
        "clips": {"spin": {"length": 0.5, "loop": true,
                           "parts": {"pose/body": {"rotation": [[0, 0, 0, 0], [0.25, 0, 90, 0], [0.5, 0, 0, 0]]}}}},
        "states": [{"name": "Loop", "clip": "spin", "behaviours": ["ActionDoneBehaviour"]}, {"name": "Rest"}],
        "transitions": [{"from": "Loop", "to": "Rest", "conditions": [{"param": "IsMove", "equals": true}], "duration": 0},
                        {"from": "Rest", "to": "Loop", "conditions": [{"param": "IsMove", "equals": false}], "duration": 0}]
    })",
                                                   "looping-action.json");
    ASSERT_TRUE(controller);
    AnimatorOf(role).SetController(controller);
    AnimationState& state = *role.aniState;
    state.InBeHit = true;
    RunFor(0.5f);
    EXPECT_FALSE(state.InBeHit) << "reported in the first play";
    // Set again so that a report from a later loop would show. With the first 0.5 s, the next 1.6
    // s bring the state to about 4.2 loops, well past several further 0.9 marks.
    state.InBeHit = true;
    RunFor(1.6f);
    EXPECT_GT(StateOf(role).normalizedTime, 3.0f);
    EXPECT_TRUE(state.InBeHit) << "later loops of the same visit report nothing";

    // Moving sends the animator to Rest and standing still brings it back to Loop, which counts as
    // a new entry and makes the behaviour ready to report once more.
    role.moving = true;
    Step(2);
    ASSERT_TRUE(StateOf(role).IsName("Rest"));
    role.moving = false;
    Step(2);
    ASSERT_TRUE(StateOf(role).IsName("Loop"));
    RunFor(0.5f);
    EXPECT_FALSE(state.InBeHit) << "a new visit reports again";
}

}  // namespace
}  // namespace ot::test
