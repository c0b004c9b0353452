// Animator controllers on models: poses from clips, transitions, triggers, state behaviours,
// freezing, and controller files that are wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/anim/AnimTypes.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/anim/StateBehaviourRegistry.h"
#include "support/EngineTest.h"

namespace ot::test {
namespace {

constexpr float kStep = 1.0f / 16.0f;  // exact in binary, so normalized times land on known values

std::vector<std::string> g_events;

/// Reports once per visit when the state passes 90 %, the way the game's action-done report does.
class TestActionDone : public StateMachineBehaviour {
public:
    void OnStateEnter(Animator&, const AnimatorStateInfo& s) override {
        done_ = false;
        g_events.push_back("enter " + std::string(s.name));
    }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& s) override {
        if (!done_ && static_cast<double>(s.normalizedTime) > 0.9) {
            done_ = true;
            g_events.push_back("done " + std::string(s.name) + " " + std::to_string(Time::frameCount()));
        }
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& s) override {
        g_events.push_back("exit " + std::string(s.name));
    }

private:
    bool done_ = false;
};

// The angle of the rotation from a to b, in degrees (atan2 stays exact for tiny angles).
float AngleBetween(const Quat& a, const Quat& b) {
    const Quat d = glm::inverse(glm::normalize(a)) * glm::normalize(b);
    return 2.0f * std::atan2(glm::length(Vec3(d.x, d.y, d.z)), std::abs(d.w)) * math::kRad2Deg;
}

int CountOf(const std::string& prefix) {
    int n = 0;
    for (const std::string& e : g_events) n += e.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

class AnimatorTest : public EngineTest {
protected:
    void RegisterTypes() override {
        RegisterAnimTypes();
        StateBehaviourRegistry::Register<TestActionDone>("TestActionDone");
        g_events.clear();
    }
    Animator& Spawn(const char* prefab = "Prefabs/AnimTest/model") {
        GameObject* tpl = Resources::Load(prefab);
        EXPECT_NE(tpl, nullptr);
        GameObject* go = Instantiate(*tpl);
        return *go->GetComponent<Animator>();
    }
    static Transform& Part(Animator& a, const char* path) { return *a.transform().Find(path); }
    static std::string State(const Animator& a) { return std::string(a.GetCurrentStateInfo().name); }
};

TEST_F(AnimatorTest, clips_pose_the_named_parts_and_a_looping_state_wraps) {
    Animator& a = Spawn();
    ASSERT_TRUE(a.isBound());
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Idle"));
    EXPECT_TRUE(a.GetCurrentStateInfo().loop);
    Transform& head = Part(a, "body/head");

    Step(4, kStep);  // 0.25 s: halfway to the 20 degree key
    EXPECT_NEAR(AngleBetween(head.localRotation(), math::FromEuler({0, 10, 0})), 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().normalizedTime, 0.25f);
    Step(4, kStep);
    EXPECT_NEAR(AngleBetween(head.localRotation(), math::FromEuler({0, 20, 0})), 0.0f, 0.01f);
    Step(12, kStep);  // 1.25 s: the loop wrapped, normalized time keeps counting
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().normalizedTime, 1.25f);
    EXPECT_NEAR(AngleBetween(head.localRotation(), math::FromEuler({0, 10, 0})), 0.0f, 0.01f);
    // Parts the controller never keys keep their own pose.
    EXPECT_EQ(Part(a, "body").localPosition(), Vec3(0, 1, 0));
}

TEST_F(AnimatorTest, a_part_destroyed_while_playing_is_left_alone_and_the_others_pose_as_on_a_whole_model) {
    Animator& whole = Spawn();
    Animator& broken = Spawn();
    for (Animator* a : {&whole, &broken}) a->SetBool("IsMove", true);
    Step(6, kStep);  // walking, the cross-fade done
    Destroy(&Part(broken, "arm_l").gameObject());
    Step(1, kStep);
    EXPECT_EQ(broken.transform().Find("arm_l"), nullptr);
    Step(5, kStep);
    // Poses taken from parts freed earlier would have written into freed memory (the sanitiser's
    // business); the parts left play exactly as on the untouched model.
    EXPECT_EQ(Part(broken, "arm_r").localRotation(), Part(whole, "arm_r").localRotation());
    EXPECT_EQ(Part(broken, "body").localPosition(), Part(whole, "body").localPosition());
    EXPECT_NE(Part(whole, "arm_r").localRotation(), Quat(1, 0, 0, 0));
}

TEST_F(AnimatorTest, a_transition_cross_fades_from_the_pose_on_screen) {
    Animator& a = Spawn();
    Transform& arm = Part(a, "arm_l");
    a.SetBool("IsMove", true);
    Step(1, kStep);
    EXPECT_EQ(State(a), "Walk");
    EXPECT_TRUE(a.IsInTransition());
    Step(2, kStep);  // walk at 0.125 s keys 20 degrees; half way from the rest pose
    EXPECT_NEAR(AngleBetween(arm.localRotation(), math::FromEuler({10, 0, 0})), 0.0f, 0.05f);
    Step(2, kStep);
    EXPECT_FALSE(a.IsInTransition());
    EXPECT_NEAR(AngleBetween(arm.localRotation(), math::FromEuler({0, 0, 0})), 0.0f, 0.05f);
    EXPECT_NEAR(Part(a, "body").localPosition().y, 1.1f, 1e-5f);
}

TEST_F(AnimatorTest, a_trigger_fires_its_transition_once_and_is_consumed) {
    Animator& a = Spawn();
    a.SetTrigger("BeHit");
    Step(1, kStep);
    EXPECT_EQ(State(a), "Hit");
    Step(4, kStep);
    EXPECT_EQ(CountOf("enter Hit"), 1);
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().normalizedTime, 0.25f);

    // A second hit enters the hit state anew (any-state transitions may re-enter by default).
    a.SetTrigger("BeHit");
    Step(1, kStep);
    EXPECT_EQ(CountOf("enter Hit"), 2);
    EXPECT_EQ(CountOf("exit Hit"), 1);
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().normalizedTime, 0.0f);

    // A transition that may not re-enter leaves its trigger waiting until reset.
    a.SetTrigger("Dead");
    Step(1, kStep);
    a.SetTrigger("Dead");
    Step(3, kStep);
    EXPECT_EQ(State(a), "Dead");
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().normalizedTime, 0.375f);  // 3 steps of a 0.5 s clip: not restarted
    EXPECT_TRUE(a.ResetTrigger("Dead"));
}

// A pose is a function of the state, its time and the cross-fade: however a model came into a
// state (a cut from a cross-fade, the same clip under another state, the state again), it poses
// exactly like a model that jumped there fresh, the channels the new clip leaves alone included.
TEST_F(AnimatorTest, every_way_into_a_state_poses_exactly_like_jumping_there) {
    struct Case {
        const char* name;
        void (*lead)(Animator&, const std::function<void(int)>& step);  // into `state` in its last step
        const char* state;
    };
    const Case cases[] = {
        {"walk cut to idle",
         [](Animator& a, const std::function<void(int)>& step) {
             a.SetBool("IsMove", true);
             step(7);  // cross-fade over, the walk keys body and arms
             a.SetBool("IsMove", false);
             step(1);
         },
         "Idle"},
        {"hit in the middle of a cross-fade",
         [](Animator& a, const std::function<void(int)>& step) {
             a.SetBool("IsMove", true);
             step(2);
             a.SetTrigger("BeHit");
             step(1);
         },
         "Hit"},
        {"run on the walk's clip",
         [](Animator& a, const std::function<void(int)>& step) {
             a.SetBool("IsMove", true);
             step(9);
             a.SetFloat("Speed", 0.8f);
             step(1);
         },
         "Run"},
        {"hit again",
         [](Animator& a, const std::function<void(int)>& step) {
             a.SetTrigger("BeHit");
             step(5);
             a.SetTrigger("BeHit");
             step(1);
         },
         "Hit"},
        {"back from the dead at the exit time",
         [](Animator& a, const std::function<void(int)>& step) {
             a.SetTrigger("Dead");
             step(17);
         },
         "Idle"},
    };
    const char* parts[] = {"body", "body/head", "arm_l", "arm_r"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Animator& led = Spawn();
        Animator& fresh = Spawn();
        c.lead(led, [this](int frames) { Step(frames, kStep); });
        ASSERT_EQ(State(led), c.state);
        ASSERT_FALSE(led.IsInTransition());
        fresh.SetBool("IsMove", led.GetBool("IsMove"));  // so both stay where they are
        fresh.SetFloat("Speed", led.GetFloat("Speed"));
        ASSERT_TRUE(fresh.Play(c.state));
        for (int frame = 0; frame < 12; ++frame) {
            Step(1, kStep);
            for (const char* path : parts) {
                SCOPED_TRACE(path);
                EXPECT_EQ(Part(led, path).localPosition(), Part(fresh, path).localPosition());
                EXPECT_EQ(Part(led, path).localRotation(), Part(fresh, path).localRotation());
                EXPECT_EQ(Part(led, path).localScale(), Part(fresh, path).localScale());
            }
        }
        Destroy(&led.gameObject());
        Destroy(&fresh.gameObject());
        Step(1, kStep);
    }
}

// Frames in which no transition's conditions hold skip the look at the transitions; one whose
// conditions hold while it waits for its exit time must still be taken when the time comes.
TEST_F(AnimatorTest, a_transition_whose_conditions_hold_early_is_taken_at_its_exit_time) {
    auto ctrl = AnimatorController::LoadText(R"({
      "parameters": [{"name": "Go", "type": "bool"}],
      "states": [{"name": "A"}, {"name": "B"}],
      "transitions": [{"from": "A", "to": "B", "conditions": [{"param": "Go", "equals": true}],
                       "hasExitTime": true, "exitTime": 0.5, "duration": 0}]
    })",
                                             "inline.json");
    ASSERT_NE(ctrl, nullptr);
    Animator& a = Make("waiting").AddComponent<Animator>();
    a.SetController(ctrl);
    Step(2, kStep);  // quiet frames: the condition does not hold
    a.SetBool("Go", true);
    Step(5, kStep);  // 7 steps of a 1 s state: before the exit time
    EXPECT_EQ(State(a), "A");
    Step(1, kStep);
    EXPECT_EQ(State(a), "B");
}

TEST_F(AnimatorTest, action_done_is_reported_at_the_first_update_past_ninety_percent_once_per_visit) {
    Animator& a = Spawn();
    a.SetTrigger("BeHit");
    const std::uint64_t entered = Time::frameCount();
    Step(1, kStep);   // enters Hit at normalized time 0
    Step(14, kStep);  // 0.875
    EXPECT_EQ(CountOf("done Hit"), 0);
    Step(1, kStep);  // 0.9375: the first update past 0.9
    ASSERT_EQ(CountOf("done Hit"), 1);
    EXPECT_EQ(g_events.back(), "done Hit " + std::to_string(entered + 15));
    Step(40, kStep);  // the clip holds its last pose; the state is not reported again
    EXPECT_EQ(CountOf("done Hit"), 1);
    EXPECT_EQ(State(a), "Hit");

    // The report ends the action; a looping state is reported once per visit however long it loops.
    a.SetTrigger("ActionDone");
    a.SetBool("IsMove", true);
    Step(2, kStep);
    EXPECT_EQ(State(a), "Walk");
    Step(60, kStep);  // almost four loops
    EXPECT_GT(a.GetCurrentStateInfo().normalizedTime, 3.5f);
    EXPECT_EQ(CountOf("done Walk"), 1);
    a.SetBool("IsMove", false);
    Step(1, kStep);
    a.SetBool("IsMove", true);
    Step(20, kStep);
    EXPECT_EQ(CountOf("enter Walk"), 2);
    EXPECT_EQ(CountOf("done Walk"), 2);
}

TEST_F(AnimatorTest, speed_zero_and_time_scale_zero_freeze_the_clip_where_it_is) {
    Animator& a = Spawn();
    a.SetBool("IsMove", true);
    Step(8, kStep);
    Transform& arm = Part(a, "arm_l");
    const Quat frozen = arm.localRotation();
    const float t = a.GetCurrentStateInfo().normalizedTime;

    a.SetSpeed(0.0f);
    Step(10, kStep);
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().normalizedTime, t);
    EXPECT_EQ(arm.localRotation(), frozen);
    a.SetSpeed(1.0f);
    Step(1, kStep);
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().normalizedTime, t + 0.0625f);

    Time::SetTimeScale(0.0f);
    Step(10, kStep);
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().normalizedTime, t + 0.0625f);
    Time::SetTimeScale(1.0f);

    // A disabled animator does not step either.
    a.SetEnabled(false);
    Step(10, kStep);
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().normalizedTime, t + 0.0625f);
    a.SetEnabled(true);
    Step(1, kStep);
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().normalizedTime, t + 0.125f);
    a.SetSpeed(-3.0f);
    EXPECT_EQ(a.speed(), 0.0f);
}

TEST_F(AnimatorTest, float_conditions_state_speed_and_exit_times) {
    Animator& a = Spawn();
    a.SetBool("IsMove", true);
    Step(1, kStep);
    a.SetFloat("Speed", 0.8f);
    Step(1, kStep);
    EXPECT_EQ(State(a), "Run");
    Step(2, kStep);
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().normalizedTime, 0.25f);  // the state plays at speed 2
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0.8f);
    a.SetFloat("Speed", 0.2f);
    Step(1, kStep);
    EXPECT_EQ(State(a), "Walk");

    a.SetTrigger("Dead");
    Step(1, kStep);
    EXPECT_EQ(State(a), "Dead");
    Step(15, kStep);  // normalized 1.875 of a 0.5 s clip: the exit at 2.0 is not reached
    EXPECT_EQ(State(a), "Dead");
    Step(1, kStep);
    EXPECT_EQ(State(a), "Idle");
}

TEST_F(AnimatorTest, copies_have_their_own_parameters_and_unknown_names_change_nothing) {
    Animator& a = Spawn();
    Animator& b = *Instantiate(a);
    ASSERT_TRUE(b.isBound());
    a.SetBool("IsMove", true);
    Step(1, kStep);
    EXPECT_EQ(State(a), "Walk");
    EXPECT_EQ(State(b), "Idle");
    EXPECT_FALSE(b.GetBool("IsMove"));
    EXPECT_TRUE(a.GetBool(Animator::StringToHash("IsMove")));

    Log::Reset();
    EXPECT_FALSE(a.SetBool("NoSuchFlag", true));
    EXPECT_FALSE(a.SetFloat("IsMove", 1.0f));  // wrong kind
    EXPECT_FALSE(a.Play("Nowhere"));
    EXPECT_TRUE(Log::Contains("NoSuchFlag", LogLevel::Warning));
    EXPECT_TRUE(Log::Contains("the parameter is a bool", LogLevel::Warning));
    EXPECT_TRUE(Log::Contains("Nowhere", LogLevel::Warning));
    EXPECT_TRUE(a.GetBool("IsMove"));
    EXPECT_TRUE(a.Play("Hit"));
    EXPECT_EQ(State(a), "Hit");
}

TEST_F(AnimatorTest, a_controller_put_straight_into_the_field_is_bound_at_the_next_step) {
    Animator& a = Make("bare").AddComponent<Animator>();
    EXPECT_FALSE(a.isBound());
    a.controller = AnimatorController::LoadText(R"({"states": [{"name": "Only"}]})", "inline.json");
    Step(1, kStep);
    EXPECT_TRUE(a.isBound());
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Only"));
    EXPECT_FLOAT_EQ(a.GetCurrentStateInfo().length, 1.0f);  // a state without a clip still has a length
}

TEST_F(AnimatorTest, a_model_without_a_named_part_is_refused_with_the_model_and_path) {
    Animator& a = Spawn("Prefabs/AnimTest/armless");
    EXPECT_FALSE(a.isBound());
    EXPECT_TRUE(Log::Contains("armless_model", LogLevel::Error));
    EXPECT_TRUE(Log::Contains("'arm_r'", LogLevel::Error));
    EXPECT_TRUE(Log::Contains("Animators/t_role", LogLevel::Error));
    Log::Reset();
    EXPECT_FALSE(a.SetTrigger("BeHit"));  // idle and quiet: the problem was reported once
    Step(5, kStep);
    EXPECT_TRUE(a.GetCurrentStateInfo().name.empty());
    EXPECT_EQ(Log::Count(LogLevel::Warning) + Log::Count(LogLevel::Error), 0u);
}

TEST_F(AnimatorTest, an_animator_destroyed_by_its_own_state_behaviour_is_dropped_safely) {
    struct Destroyer : StateMachineBehaviour {
        void OnStateUpdate(Animator& a, const AnimatorStateInfo&) override { Destroy(&a.gameObject()); }
    };
    StateBehaviourRegistry::Register<Destroyer>("Destroyer");
    auto ctrl =
        AnimatorController::LoadText(R"({"states": [{"name": "S", "behaviours": ["Destroyer"]}]})", "inline.json");
    ASSERT_NE(ctrl, nullptr);
    GameObject& go = Make("doomed");
    Animator& a = go.AddComponent<Animator>();
    a.SetController(ctrl);
    Ref<GameObject> ref(&go);
    Step(2, kStep);
    EXPECT_FALSE(ref);
    EXPECT_EQ(AnimatorSystem::Find()->count(), 0u);
}

TEST_F(AnimatorTest, a_wrong_controller_file_is_rejected_with_the_place_and_problem) {
    struct Case {
        const char* json;
        const char* where;
        const char* problem;
    };
    const Case cases[] = {
        {R"({"states": []})", "/states", "non-empty array of states"},
        {R"({"states": [{"name": "A", "clip": "missing"}]})", "/states/0/clip", "no clip named 'missing'"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "/states/1/name", "declared twice"},
        {R"({"states": [{"name": "A", "behaviours": ["Nope"]}]})", "/states/0/behaviours/0",
         "unknown state behaviour 'Nope'"},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "/defaultState", "no state named 'B'"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Z", "hasExitTime": true}]})",
         "/transitions/0/to", "no state named 'Z'"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "*", "to": "A", "conditions": [{"param": "P"}]}]})",
         "/transitions/0/conditions/0/param", "no parameter named 'P'"},
        {R"({"parameters": [{"name": "T", "type": "trigger"}], "states": [{"name": "A"}],
             "transitions": [{"from": "*", "to": "A", "conditions": [{"param": "T", "equals": true}]}]})",
         "/transitions/0/conditions/0", "takes no test"},
        {R"({"parameters": [{"name": "F", "type": "float"}], "states": [{"name": "A"}],
             "transitions": [{"from": "*", "to": "A", "conditions": [{"param": "F", "equals": 1}]}]})",
         "/transitions/0/conditions/0", "\"greater\" or \"less\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})", "/transitions/0",
         "needs a condition or an exit time"},
        {R"({"parameters": [{"name": "X", "type": "int"}], "states": [{"name": "A"}]})", "/parameters/0/type",
         "must be"},
        {R"({"clips": {"c": {"loop": true}}, "states": [{"name": "A"}]})", "/clips/c/length", "needs a length"},
        {R"({"clips": {"c": {"length": 0}}, "states": [{"name": "A"}]})", "/clips/c/length", "must last at least"},
        {R"({"clips": {"c": {"length": 1, "parts": {"p": {"position": [[0.5, 0, 0, 0], [0.2, 0, 0, 0]]}}}},
             "states": [{"name": "A"}]})",
         "/clips/c/parts/p/position/1/0", "must rise"},
        {R"({"clips": {"c": {"length": 1, "parts": {"p": {"rotation": [[2, 0, 0, 0]]}}}}, "states": [{"name": "A"}]})",
         "/clips/c/parts/p/rotation/0/0", "outside the clip's length"},
        {R"({"clips": {"c": {"length": 1, "parts": {"p": {"position": [[0, 1, 2]]}}}}, "states": [{"name": "A"}]})",
         "/clips/c/parts/p/position/0", "[time, x, y, z]"},
        {R"({"states": [{"name": "A", "speed": -1}]})", "/states/0/speed", "must not be below"},
        {R"({"states": [{"name": "A", "sped": 2}]})", "/states/0/sped", "unknown member 'sped'"},
        {R"({"states": [{"name": "*"}]})", "/states/0/name", "any state"},
        {R"({"states": [)", "bad.json", "controller rejected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Log::Reset();
        EXPECT_EQ(AnimatorController::LoadText(c.json, "bad.json"), nullptr);
        EXPECT_TRUE(Log::Contains(std::string("bad.json: ") + c.where, LogLevel::Error) ||
                    Log::Contains(c.where, LogLevel::Error));
        EXPECT_TRUE(Log::Contains(c.problem, LogLevel::Error));
    }
    // A scene naming a broken or missing controller file is refused as a whole, with the asset named.
    Log::Reset();
    EXPECT_EQ(Resources::LoadAsset<AnimatorController>("Animators/none"), nullptr);
    EXPECT_TRUE(Log::Contains("Animators/none"));
}

}  // namespace
}  // namespace ot::test
