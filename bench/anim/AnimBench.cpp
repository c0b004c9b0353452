// Animation stage and tween stage costs: 1,000 animators and 2,000 live tweens per frame, and
// the heap allocations a steady frame makes (should be none).
#define OT_COUNT_ALLOCATIONS
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimTypes.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/anim/TweenSystem.h"
#include "platform/anim/Tweens.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "support/AllocationCounter.h"

namespace ot {
namespace {

// Times the animation stage and the tween stage on their own, by calling each system's per-frame
// method directly instead of running whole engine frames. Both benchmarks build their objects in a
// local engine, run some untimed frames, note the allocation count, and then time one stage call
// per iteration. The order matters: anything allocated after the count is noted, setup included,
// would be charged to the measured frames. Google Benchmark may call each function several times
// while it picks an iteration count, so each call builds its own engine and objects.
constexpr float kFrame = 1.0f / 60.0f;

// A role-sized model: six parts, a walk that swings four limbs and bobs the body.
constexpr const char* kController = R"({
  "parameters": [{"name": "IsMove", "type": "bool"}, {"name": "BeHit", "type": "trigger"}],
  "clips": {
    "idle": {"length": 2, "loop": true, "parts": {"body/head": {"rotation": [[0, 0, 0, 0], [1, 0, 10, 0], [2, 0, 0, 0]]}}},
    "walk": {"length": 0.8, "loop": true, "parts": {
      "arm_l": {"rotation": [[0, 40, 0, 0], [0.4, -40, 0, 0], [0.8, 40, 0, 0]]},
      "arm_r": {"rotation": [[0, -40, 0, 0], [0.4, 40, 0, 0], [0.8, -40, 0, 0]]},
      "leg_l": {"rotation": [[0, -30, 0, 0], [0.4, 30, 0, 0], [0.8, -30, 0, 0]]},
      "leg_r": {"rotation": [[0, 30, 0, 0], [0.4, -30, 0, 0], [0.8, 30, 0, 0]]},
      "body": {"position": [[0, 0, 1, 0], [0.2, 0, 1.05, 0], [0.4, 0, 1, 0], [0.6, 0, 1.05, 0], [0.8, 0, 1, 0]]}}},
    "hit": {"length": 0.5, "parts": {"body": {"rotation": [[0, 0, 0, 0], [0.25, -20, 0, 0], [0.5, 0, 0, 0]]}}}
  },
  "states": [{"name": "Idle", "clip": "idle"}, {"name": "Walk", "clip": "walk"}, {"name": "Hit", "clip": "hit"}],
  "transitions": [
    {"from": "Idle", "to": "Walk", "conditions": [{"param": "IsMove", "equals": true}], "duration": 0.2},
    {"from": "Walk", "to": "Idle", "conditions": [{"param": "IsMove", "equals": false}], "duration": 0.2},
    {"from": "*", "to": "Hit", "conditions": [{"param": "BeHit"}], "duration": 0.05},
    {"from": "Hit", "to": "Walk", "hasExitTime": true, "exitTime": 1}
  ]})";

// The object names and nesting must match the part paths in the clips: "body/head" is found under
// body, the limbs directly under the root. Models stand in rows of forty, with the integer
// division picking the row: i = 83 gives x = 3, z = 2.
GameObject& MakeModel(int i) {
    GameObject& root = GameObject::Create(std::string("model").append(std::to_string(i)));
    root.transform().SetPosition({static_cast<float>(i % 40), 0, static_cast<float>(i / 40)});
    GameObject& body = GameObject::Create("body", &root.transform());
    GameObject::Create("head", &body.transform());
    for (const char* limb : {"arm_l", "arm_r", "leg_l", "leg_r"}) GameObject::Create(limb, &root.transform());
    return root;
}

void BM_AnimatorsPerFrame(benchmark::State& state) {
    Log::SetEchoLevel(LogLevel::Warning);
    Engine engine;
    RegisterAnimTypes();
    auto controller = AnimatorController::LoadText(kController, "bench.json");
    const int count = static_cast<int>(state.range(0));
    std::vector<Animator*> animators;
    for (int i = 0; i < count; ++i) {
        Animator& a = MakeModel(i).AddComponent<Animator>();
        a.SetController(controller);
        a.SetBool("IsMove", i % 4 != 0);  // three in four walk, the rest idle
        animators.push_back(&a);
    }
    AnimatorSystem& system = *AnimatorSystem::Find();
    // Thirty frames are half a second, longer than the 0.2 s (12 frame) blend from Idle to Walk
    // that the walkers begin with.
    for (int i = 0; i < 30; ++i) system.OnAnimation(kFrame);  // blends settle
    const std::size_t before = bench::Allocations();
    // Counts the frames and also picks whom to hit: one animator per frame in turn, starting over
    // after the last. The hit clip lasts 0.5 s, or 30 frames, so with 1,000 animators each is long
    // done before its next turn. The count is the divisor there and must not be zero.
    std::int64_t frames = 0;
    for (auto _ : state) {
        // Now and then a hit, so transitions and exit times are part of the cost.
        animators[static_cast<std::size_t>(frames % count)]->SetTrigger("BeHit");
        system.OnAnimation(kFrame);
        ++frames;
    }
    // The right side is evaluated before the counter entry is created, so the entry's own
    // allocation stays out of the figure. The max keeps the division valid if no frame ran.
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(std::max<std::int64_t>(frames, 1));
    state.counters["animators"] = static_cast<double>(count);
}
BENCHMARK(BM_AnimatorsPerFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

/// Stands in for an interface image.
class FakeImage : public Behaviour {
public:
    // Starts full and is tweened to 0 over four seconds. The tween's two lambdas hold a reference
    // to this component, so it must stay alive as long as the tween does.
    float fillAmount = 1.0f;
};

void BM_TweensPerFrame(benchmark::State& state) {
    Log::SetEchoLevel(LogLevel::Warning);
    Engine engine;
    RegisterAnimTypes();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        GameObject& go = GameObject::Create(std::string("t").append(std::to_string(i)));
        // Splits the tweens evenly over four kinds, 500 of each for a count of 2,000. Their
        // different lengths keep the turns from all falling on one frame.
        switch (i % 4) {
            case 0:  // a prop's bob
                Tweens::MoveY(go.transform(), 0.5f, 0.7f).SetEase(Ease::InSine).SetLoops(-1, LoopType::Yoyo);
                break;
            case 1:
                Tweens::Rotate(go.transform(), {0, 180, 0}, 2.0f).SetLoops(-1, LoopType::Yoyo);
                break;
            case 2:
                Tweens::Scale(go.transform(), 1.5f, 0.2f).SetLoops(-1, LoopType::Yoyo).SetUpdate(true);
                break;
            default: {  // a cooldown fill
                FakeImage& img = go.AddComponent<FakeImage>();
                Tweens::To<float>(
                    &img, [&img] { return img.fillAmount; }, [&img](float v) { img.fillAmount = v; }, 0.0f, 4.0f)
                    .SetLoops(-1);
                break;
            }
        }
    }
    TweenSystem& system = *TweenSystem::Find();
    // Ten frames are about 0.17 s, less than the shortest tween's 0.2 s, so the first turn of the
    // scale tweens falls inside the measured loop and its cost is counted.
    for (int i = 0; i < 10; ++i) system.OnTweens(kFrame, kFrame);
    const std::size_t before = bench::Allocations();
    std::int64_t frames = 0;
    for (auto _ : state) {
        system.OnTweens(kFrame, kFrame);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(std::max<std::int64_t>(frames, 1));
    // Read after the loop, so tweens that ended during the run would show up as a figure below the
    // count asked for.
    state.counters["tweens"] = static_cast<double>(system.activeCount());
}
BENCHMARK(BM_TweensPerFrame)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ot

BENCHMARK_MAIN();
