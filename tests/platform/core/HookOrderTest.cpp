// The life of a behaviour: creation, enabling, starting, per-frame hooks and destruction, in the
// order the engine promises.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/serialize/SceneLoader.h"
#include "platform/serialize/TypeRegistry.h"
#include "support/EngineTest.h"

namespace ot::test {
namespace {

// Drives real frames with Step and RunFor and compares the exact sequence of lifecycle hooks that
// behaviours report. Recorder appends its label and the hook's name to the shared g_events, and
// can run a callback from Start or Update, which lets a test spawn, destroy or throw in the middle
// of a frame. Quiet counts calls instead, for hooks the engine stops calling. A label has to be
// set before its recorder wakes, because adding a component to an active object runs Awake at
// once. RegisterTypes empties g_events, so a test compares only its own events.
std::vector<std::string> g_events;

class Recorder : public Behaviour {
public:
    std::string label = "r";
    // Runs after the Update event is pushed, so anything the callback records comes later in the
    // list.
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onStart;
    static void Reflect(TypeBuilder<Recorder>& t) { t.Field("label", &Recorder::label); }

protected:
    void Awake() override { g_events.push_back(label + ".Awake"); }
    void OnEnable() override { g_events.push_back(label + ".OnEnable"); }
    void Start() override {
        g_events.push_back(label + ".Start");
        if (onStart) onStart(*this);
    }
    void Update() override {
        g_events.push_back(label + ".Update");
        if (onUpdate) onUpdate(*this);
    }
    void OnDisable() override { g_events.push_back(label + ".OnDisable"); }
    void OnDestroy() override { g_events.push_back(label + ".OnDestroy"); }
};

/// A behaviour whose per-frame hooks are the base ones (which mark themselves unused), counted.
class Quiet : public Behaviour {
public:
    int updates = 0;
    int fixedUpdates = 0;
    int lateUpdates = 0;

protected:
    // Counts first, then calls the base, which is what marks the hook as unused. An override that
    // calls its base therefore gets no further calls.
    void Update() override {
        ++updates;
        Behaviour::Update();
    }
    void FixedUpdate() override {
        ++fixedUpdates;
        Behaviour::FixedUpdate();
    }
    void LateUpdate() override {
        ++lateUpdates;
        Behaviour::LateUpdate();
    }
};

class HookOrderTest : public EngineTest {
protected:
    void RegisterTypes() override {
        TypeRegistry::Instance().Register<Recorder>("Recorder");
        g_events.clear();
    }
    Recorder& AddRecorder(GameObject& go, const std::string& label) {
        // Built apart from the object so the label is in place when AddComponent wakes it. The
        // templated AddComponent<Recorder>() would record Awake under the default label r.
        auto r = std::make_unique<Recorder>();
        r->label = label;
        return static_cast<Recorder&>(go.AddComponent(std::move(r)));
    }
    // Loads a scene from text into the live scene, as a scene change would.
    void LoadSceneText(const std::string& text) {
        Scene staging("t", Scene::Kind::Storage);
        ASSERT_TRUE(SceneLoader::LoadSceneText(text, "test-scene", staging));
        // A copy of the list, so the loops do not depend on staging's own roots staying unchanged
        // while objects move to the live scene.
        std::vector<Transform*> roots = staging.roots();
        for (Transform* r : roots) engine().scene().Adopt(r->gameObject());
        // A second loop, so that every root already belongs to the live scene when the first Awake
        // runs.
        for (Transform* r : roots) engine().WakeTree(r->gameObject());
    }
};

TEST_F(HookOrderTest, loading_a_scene_wakes_every_object_before_any_start) {
    LoadSceneText(R"({"objects": [
        {"name": "A", "components": [{"type": "Recorder", "label": "a"}]},
        {"name": "B", "components": [{"type": "Recorder", "label": "b"}],
         "children": [{"name": "C", "components": [{"type": "Recorder", "label": "c"}]}]}]})");
    Step();
    // Awake and OnEnable come as a pair for each object, parent before child. The starts wait
    // until all three are awake, and the updates until all three have started.
    const std::vector<std::string> expected = {"a.Awake", "a.OnEnable", "b.Awake",  "b.OnEnable",
                                               "c.Awake", "c.OnEnable", "a.Start",  "b.Start",
                                               "c.Start", "a.Update",   "b.Update", "c.Update"};
    EXPECT_EQ(g_events, expected);
}

TEST_F(HookOrderTest, object_made_during_update_wakes_at_once_and_starts_next_frame) {
    GameObject& go = Make("spawner");
    Recorder& spawner = AddRecorder(go, "s");
    bool spawned = false;
    spawner.onUpdate = [&](Recorder&) {
        // Without this guard the second Step would make another child and add its events to the
        // list.
        if (spawned) return;
        spawned = true;
        GameObject& child = GameObject::Create("child");
        g_events.push_back("made");
        auto& r = child.AddComponent<Recorder>();
        (void)r;  // label set after creation: its Awake already ran with the default label
    };
    Step();
    Step();
    // The first frame ends at r.OnEnable. In the second, r.Start precedes s.Update because waiting
    // starts run ahead of the updates, and r.Update follows the older spawner's.
    const std::vector<std::string> expected = {"s.Awake", "s.OnEnable", "s.Start", "s.Update", "made",
                                               "r.Awake", "r.OnEnable", "r.Start", "s.Update", "r.Update"};
    EXPECT_EQ(g_events, expected);
}

TEST_F(HookOrderTest, disabled_behaviour_wakes_but_starts_only_when_enabled) {
    GameObject& go = Make("x");
    auto owned = std::make_unique<Recorder>();
    owned->label = "d";
    // Disabled before it is added, so AddComponent runs Awake without OnEnable.
    owned->SetEnabled(false);
    go.AddComponent(std::move(owned));
    Step(2);
    EXPECT_EQ(g_events, (std::vector<std::string>{"d.Awake"}));
    go.GetComponent<Recorder>()->SetEnabled(true);
    Step();
    EXPECT_EQ(g_events, (std::vector<std::string>{"d.Awake", "d.OnEnable", "d.Start", "d.Update"}));
}

TEST_F(HookOrderTest, inactive_object_wakes_when_first_activated_and_stops_updating_when_deactivated) {
    GameObject& parent = Make("parent");
    parent.SetActive(false);
    // The child is never deactivated itself; its parent's state alone makes activeInHierarchy
    // false and holds back even Awake.
    GameObject& child = Make("child", &parent.transform());
    AddRecorder(child, "c");
    Step();
    EXPECT_TRUE(g_events.empty());
    EXPECT_FALSE(child.activeInHierarchy());
    parent.SetActive(true);
    Step();
    parent.SetActive(false);
    Step();
    // One c.Update only: the second activation step gives it, and the step after deactivation adds
    // nothing but the OnDisable that came with SetActive.
    EXPECT_EQ(g_events, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.Start", "c.Update", "c.OnDisable"}));
}

TEST_F(HookOrderTest, destroy_happens_at_end_of_frame_and_references_go_null) {
    GameObject& go = Make("victim");
    GameObject& child = Make("kid", &go.transform());
    Recorder& r = AddRecorder(go, "v");
    Ref<Recorder> ref(r);
    Ref<GameObject> kidRef(child);
    r.onUpdate = [](Recorder& self) {
        // Only marks the object: the hook runs on and self stays usable, which is why "marked" is
        // recorded before OnDisable and OnDestroy.
        Destroy(&self.gameObject());
        Destroy(&self.gameObject());  // twice is harmless
        g_events.push_back(self.gameObject().isDestroying() ? "marked" : "unmarked");
    };
    Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(kidRef);
    const std::vector<std::string> expected = {"v.Awake", "v.OnEnable",  "v.Start",    "v.Update",
                                               "marked",  "v.OnDisable", "v.OnDestroy"};
    EXPECT_EQ(g_events, expected);
    Step();
    // A further frame adds nothing, so the doubled Destroy neither repeats the teardown hooks nor
    // leaves an update behind.
    EXPECT_EQ(g_events.size(), expected.size());
}

TEST_F(HookOrderTest, delayed_destroy_runs_out_on_the_scaled_clock) {
    GameObject& go = Make("later");
    Ref<GameObject> ref(go);
    Destroy(&go, 0.5f);
    // Uses 0.45 of the 0.5 seconds. The 2 seconds at scale 0 count for nothing, and the last 0.1
    // covers the remaining 0.05.
    RunFor(0.45f);
    EXPECT_TRUE(ref);
    Time::SetTimeScale(0.0f);
    RunFor(2.0f);
    EXPECT_TRUE(ref) << "time scale 0 holds the delay";
    Time::SetTimeScale(1.0f);
    RunFor(0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(HookOrderTest, destroying_a_component_keeps_its_object) {
    GameObject& go = Make("host");
    Recorder& r = AddRecorder(go, "c");
    Ref<Recorder> ref(r);
    Step();
    // Destroys the component, not its object: go must still answer GetComponent after the Step.
    Destroy(&r);
    Destroy(&go.transform());  // refused and logged
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(Log::Contains("Transform cannot be removed", LogLevel::Error));
}

TEST_F(HookOrderTest, unused_update_hooks_are_dropped_after_one_call) {
    GameObject& go = Make("q");
    Quiet& quiet = go.AddComponent<Quiet>();
    RunFor(0.2f);  // ten fixed steps, twelve frames
    EXPECT_EQ(quiet.updates, 1);
    EXPECT_EQ(quiet.fixedUpdates, 1);
    EXPECT_EQ(quiet.lateUpdates, 1);
    quiet.SetEnabled(false);
    quiet.SetEnabled(true);
    RunFor(0.2f);
    EXPECT_EQ(quiet.updates, 1) << "enabling again does not bring a dropped hook back";
    EXPECT_EQ(quiet.fixedUpdates, 1);
    EXPECT_EQ(quiet.lateUpdates, 1);
}

TEST_F(HookOrderTest, a_throwing_hook_is_logged_and_the_frame_goes_on) {
    GameObject& go = Make("thrower");
    Recorder& bad = AddRecorder(go, "bad");
    // Added before the good recorder, so its exception comes first; if it escaped the update loop,
    // good.Update would be missing.
    bad.onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
    Recorder& good = AddRecorder(Make("good"), "good");
    (void)good;
    Step();
    EXPECT_TRUE(Log::Contains("boom", LogLevel::Error));
    EXPECT_NE(std::find(g_events.begin(), g_events.end(), "good.Update"), g_events.end());
}

}  // namespace
}  // namespace ot::test
