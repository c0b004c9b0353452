/*
 * Runs the game loop: wakes behaviours, calls their hooks, steps the systems and tears down
 * objects and scenes. Wake and RefreshLive decide which behaviours are live and put them on the
 * hook lists that RunStarts, RunFixedSteps and Frame walk. ScheduleDestroy only marks and queues;
 * DestroyBatch, reached at the end of a frame or during an unload, runs the teardown hooks and
 * then frees. A requested scene load also waits for EndOfFrame, when the frame's hook lists are no
 * longer being walked. The Time functions read the running engine's clock.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "platform/core/Application.h"
#include "platform/core/CrashHandler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneFormat.h"

namespace ot {

namespace {
// Separate bits of a behaviour's unusedHooks_, so it can drop one hook and keep the others.
constexpr std::uint8_t kUnusedUpdate = 1;
constexpr std::uint8_t kUnusedFixed = 2;
constexpr std::uint8_t kUnusedLate = 4;
constexpr int kMaxFixedStepsPerFrame = 20;  // a stalled frame must not snowball into a longer one
constexpr int kMaxStartRounds = 16;         // Starts that create objects whose Starts create objects...
constexpr double kClockEpsilon = 1e-6;      // frame clocks are sums of float steps

template <class F>
void Guarded(Behaviour& b, const char* hook, F&& f) {
    // A hook that throws a std::exception is logged and the caller carries on with the next
    // behaviour. Other thrown types pass through.
    try {
        f();
    } catch (const std::exception& ex) {
        Log::Error(hook, " of ", b.typeName(), " on '", b.gameObject().name(), "' threw: ", ex.what());
    }
}

// The standard heap functions keep the largest element in front, so "later" has to compare as
// smaller to bring the earliest entry there. Equal times fall back to `seq`, which gives the order
// of scheduling.
struct DelayedLater {
    template <class D>
    bool operator()(const D& a, const D& b) const {
        return a.due > b.due || (a.due == b.due && a.seq > b.seq);
    }
};
}  // namespace

Engine* Engine::instance_ = nullptr;

Engine::Engine(EngineOptions options) {
    assert(instance_ == nullptr && "one engine at a time");
    instance_ = this;
    ++systemsVersion_;
    // The settings path below may take the first root, so the list must not stay empty.
    if (options.assetRoots.empty()) options.assetRoots = {OT_SOURCE_ASSETS, OT_GENERATED_ASSETS};
    resources_ = std::make_unique<Resources>(options.assetRoots);
    scene_ = std::make_unique<Scene>("", Scene::Kind::Live);
    templates_ = std::make_unique<Scene>("templates", Scene::Kind::Storage);
    std::filesystem::path settingsFile = options.settingsFile;
    if (settingsFile.empty()) settingsFile = options.assetRoots.front() / "ProjectSettings.json";
    // With an error code, a path that cannot be checked counts as not found instead of throwing.
    std::error_code ec;
    if (std::filesystem::exists(settingsFile, ec)) {
        settings_.LoadFile(settingsFile.string());
    } else {
        Log::Warning("project settings not found at ", settingsFile.string(), "; using defaults");
    }
    // Must follow the settings load, or the file's time step would be ignored.
    clock_.fixedDeltaTime = settings_.fixedTimestep();
    Application::ClearQuit();
}

Engine::~Engine() {
    // Teardown hooks run here, while the systems exist and Engine::Get still works.
    if (!shutDown_) Shutdown();
    resources_->Clear();
    templates_->Clear();
    scene_->Clear();
    // Systems go last, newest first, after every component that talked to them.
    while (!systems_.empty()) systems_.pop_back();
    systemIndex_.clear();
    ++systemsVersion_;
    instance_ = nullptr;
}

Engine& Engine::Get() {
    assert(instance_ != nullptr && "no engine is running");
    return *instance_;
}

Engine* Engine::TryGet() {
    return instance_;
}

void Engine::AddSystem(std::unique_ptr<EngineSystem> system) {
    EngineSystem& ref = *system;
    // The key is the system's dynamic type. A second system of the same type takes over the index
    // entry, while both stay in systems_.
    systemIndex_[typeid(ref)] = &ref;
    systems_.push_back(std::move(system));
    ++systemsVersion_;
}

// --- behaviour life ---------------------------------------------------------------------------

void Engine::Wake(Behaviour& b) {
    GameObject& go = b.gameObject();
    // A behaviour skipped here stays unwoken, and a later Wake can still run its Awake.
    if (!go.activeInHierarchy() || go.isTemplate() || b.destroying_) return;
    if (!b.awoken_) {
        // Set before the call, so a hook that leads back to Wake does not run Awake twice.
        b.awoken_ = true;
        Guarded(b, "Awake", [&] { b.Awake(); });
    }
    // The conditions are checked afresh because Awake may have disabled the behaviour or its
    // object; OnEnable is then skipped.
    RefreshLive(b);
}

void Engine::RefreshLive(Behaviour& b) {
    GameObject& go = b.gameObject();
    const bool want = b.enabled_ && b.awoken_ && go.activeInHierarchy() && !go.isTemplate() && !b.destroying_;
    // Hooks run only on a change of state, so repeated calls do nothing.
    if (want == b.liveEnabled_) return;
    // Stored before the hook, so a nested RefreshLive from inside OnEnable or OnDisable compares
    // with the new state.
    b.liveEnabled_ = want;
    if (want) {
        Guarded(b, "OnEnable", [&] { b.OnEnable(); });
        if (!b.liveEnabled_) return;  // OnEnable switched it off again
        // A behaviour going live for the first time waits on the start list, and RunStarts adds it
        // to the frame lists after Start. One that has started goes straight back to them.
        if (!b.started_) {
            starts_.Add(b);
        } else {
            if (!(b.unusedHooks_ & kUnusedUpdate)) updates_.Add(b);
            if (!(b.unusedHooks_ & kUnusedFixed)) fixedUpdates_.Add(b);
            if (!(b.unusedHooks_ & kUnusedLate)) lateUpdates_.Add(b);
        }
    } else {
        // It may be on the start list or on some of the others, so all four are asked and Remove
        // has to accept a behaviour that is not listed.
        starts_.Remove(b);
        updates_.Remove(b);
        fixedUpdates_.Remove(b);
        lateUpdates_.Remove(b);
        Guarded(b, "OnDisable", [&] { b.OnDisable(); });
    }
}

void Engine::ForgetBehaviour(Behaviour& b) {
    starts_.Remove(b);
    updates_.Remove(b);
    fixedUpdates_.Remove(b);
    lateUpdates_.Remove(b);
    // Cancel must leave b.timers_ alone, because this loop is walking it; the list is cleared
    // afterwards.
    for (std::uint32_t slot : b.timers_) timers_.Cancel(slot);
    b.timers_.clear();
}

void Engine::WakeTree(GameObject& root) {
    if (!root.activeInHierarchy() || root.isTemplate()) return;
    // An index is used and the size read again each time, because a hook may add components and so
    // move the list. Those added are woken in the same loop. An object's own components wake
    // before its children.
    for (std::size_t i = 0; i < root.components_.size(); ++i) {
        if (auto* b = dynamic_cast<Behaviour*>(root.components_[i].get())) Wake(*b);
    }
    for (std::size_t i = 0; i < root.transform().children().size(); ++i) {
        WakeTree(root.transform().children()[i]->gameObject());
    }
}

void Engine::RunStarts() {
    // A Start can put more behaviours on the list, and another round picks them up. What is left
    // after the last round waits for the next call.
    for (int round = 0; round < kMaxStartRounds && starts_.size() > 0; ++round) {
        starts_.Walk([this](Behaviour& b) {
            // Taken off first, so the behaviour does not stay listed if Start throws or disables
            // it.
            starts_.Remove(b);
            if (b.started_ || !b.liveEnabled_) return;
            b.started_ = true;
            Guarded(b, "Start", [&] { b.Start(); });
            // Start may have switched it off. With started_ already set, the next enable puts it
            // directly on the frame lists.
            if (!b.liveEnabled_) return;
            if (!(b.unusedHooks_ & kUnusedUpdate)) updates_.Add(b);
            if (!(b.unusedHooks_ & kUnusedFixed)) fixedUpdates_.Add(b);
            if (!(b.unusedHooks_ & kUnusedLate)) lateUpdates_.Add(b);
        });
    }
}

// --- the frame --------------------------------------------------------------------------------

void Engine::RunFixedSteps() {
    const double step = clock_.fixedDeltaTime;
    int steps = 0;
    // Catches the fixed clock up in whole steps. With a step of 0.02, fixedTime 0.10 and time
    // 0.15, steps run at 0.12 and 0.14; 0.16 is too far, so 0.01 is left for the next frame. The
    // epsilon lets a sum that falls just short of a boundary still count.
    while (clock_.fixedTime + step <= clock_.time + kClockEpsilon) {
        if (steps == kMaxFixedStepsPerFrame) {
            // The backlog is dropped, not postponed: with a step of 0.02, one frame simulates at
            // most 0.4 s.
            clock_.fixedTime = clock_.time;
            break;
        }
        clock_.fixedTime += step;
        // While this is set, Time::time and Time::deltaTime give the fixed clock's values to
        // behaviours and systems alike.
        clock_.inFixedStep = true;
        fixedUpdates_.Walk([this](Behaviour& b) {
            Guarded(b, "FixedUpdate", [&] { b.FixedUpdate(); });
            // The base FixedUpdate marks the hook unused, so a behaviour that does not override it
            // leaves the list after one call. Update and LateUpdate work the same way.
            if (b.unusedHooks_ & kUnusedFixed) fixedUpdates_.Remove(b);
        });
        ForEachSystem([&](EngineSystem& s) { s.OnFixedStep(static_cast<float>(step)); });
        clock_.inFixedStep = false;
        ++steps;
    }
}

void Engine::Frame(float realDeltaSeconds) {
    if (shutDown_) return;
    // A negative delta counts as zero and a long stall is cut short, on the unscaled clock too.
    const float unscaled = std::clamp(realDeltaSeconds, 0.0f, Time::kMaximumDeltaTime);
    clock_.unscaledDeltaTime = unscaled;
    clock_.unscaledTime += unscaled;
    // At time scale 0 the game clock stands still, which holds back timers and delayed destroys,
    // while unscaled time runs on.
    const float dt = unscaled * clock_.timeScale;
    clock_.deltaTime = dt;
    clock_.time += dt;

    ForEachSystem([](EngineSystem& s) { s.OnInput(); });
    ForEachSystem([](EngineSystem& s) { s.OnInputDispatch(); });
    RunStarts();
    RunFixedSteps();
    // Fixed steps may have created behaviours; without this second pass they would miss this
    // frame's Update.
    RunStarts();
    updates_.Walk([this](Behaviour& b) {
        Guarded(b, "Update", [&] { b.Update(); });
        if (b.unusedHooks_ & kUnusedUpdate) updates_.Remove(b);
    });
    timers_.Run(clock_.time);
    ForEachSystem([&](EngineSystem& s) { s.OnNavigation(dt); });
    ForEachSystem([&](EngineSystem& s) { s.OnAnimation(dt); });
    ForEachSystem([&](EngineSystem& s) { s.OnTweens(dt, unscaled); });
    // Comes after navigation, animation and tweens, so LateUpdate sees what they did in this
    // frame.
    lateUpdates_.Walk([this](Behaviour& b) {
        Guarded(b, "LateUpdate", [&] { b.LateUpdate(); });
        if (b.unusedHooks_ & kUnusedLate) lateUpdates_.Remove(b);
    });
    ForEachSystem([](EngineSystem& s) { s.OnRender(); });
    EndOfFrame();
    clock_.frameCount++;
}

void Engine::Step(int frames, float deltaSeconds) {
    for (int i = 0; i < frames && !shutDown_; ++i) Frame(deltaSeconds);
}

void Engine::RunFor(float seconds, float deltaSeconds) {
    // Measured on the unscaled clock, so it ends even at time scale 0. `deltaSeconds` must be
    // positive, or the clock never reaches the end. The epsilon avoids an extra frame when the sum
    // falls just short.
    const double end = clock_.unscaledTime + seconds - kClockEpsilon;
    while (clock_.unscaledTime < end && !shutDown_) Frame(deltaSeconds);
}

// --- destruction ------------------------------------------------------------------------------

void Engine::ScheduleDestroy(GameObject& object, float delay) {
    if (object.isTemplate()) {
        Log::Error("Destroy: '", object.name(), "' is a template or not in the live scene; ignored");
        return;
    }
    // Only objects already marked are skipped. A delayed request sets no mark, so an immediate one
    // can still overtake it.
    if (object.destroying_) return;
    if (delay > 0.0f) {
        // A handle is kept, not a pointer, because the object may be gone by the time the entry is
        // due.
        delayedDestroys_.push_back({clock_.time + delay, destroySeq_++, object.handle()});
        std::push_heap(delayedDestroys_.begin(), delayedDestroys_.end(), DelayedLater{});
        return;
    }
    object.destroying_ = true;
    destroyQueue_.push_back(object.handle());
}

void Engine::ScheduleDestroy(Component& component, float delay) {
    if (component.gameObject().isTemplate()) {
        Log::Error("Destroy: a component of template '", component.gameObject().name(), "' cannot be removed");
        return;
    }
    // The same rules as for objects, but only the component goes and its object stays.
    if (component.destroying_) return;
    if (delay > 0.0f) {
        delayedDestroys_.push_back({clock_.time + delay, destroySeq_++, component.handle()});
        std::push_heap(delayedDestroys_.begin(), delayedDestroys_.end(), DelayedLater{});
        return;
    }
    component.destroying_ = true;
    destroyQueue_.push_back(component.handle());
}

namespace {
// Parents are listed before their children, and the teardown hooks follow that order.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* c : root.transform().children()) CollectSubtree(c->gameObject(), out);
}
}  // namespace

void Engine::DestroyBatch() {
    if (destroyingBatch_) {
        // Reached again from a teardown hook: lists of its own, the outer pass's stay intact.
        DestroyScratch own;
        DestroyBatch(own);
        return;
    }
    // The shared scratch lists keep their memory between calls, so only the outermost pass may use
    // them.
    destroyingBatch_ = true;
    DestroyBatch(destroyScratch_);
    destroyingBatch_ = false;
}

void Engine::DestroyBatch(DestroyScratch& scratch) {
    std::vector<ObjectHandle>& batch = scratch.batch;
    std::vector<GameObject*>& roots = scratch.roots;
    std::vector<GameObject*>& objects = scratch.objects;
    std::vector<Component*>& parts = scratch.parts;
    // Hooks run below may queue more objects, so this repeats until nothing is waiting.
    while (!destroyQueue_.empty()) {
        batch.clear();
        // The swap leaves an empty queue for the hooks to fill, without disturbing the batch being
        // worked on.
        batch.swap(destroyQueue_);
        roots.clear();
        objects.clear();
        parts.clear();
        for (const ObjectHandle& h : batch) {
            // If the handle resolves to null, both casts give null and it is skipped.
            Object* o = Object::Resolve(h);
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                roots.push_back(go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                parts.push_back(c);
            }
        }
        // A root whose ancestor is also going is covered by that ancestor.
        std::erase_if(roots, [&](GameObject* go) {
            for (Transform* p = go->transform().parent(); p != nullptr; p = p->parent()) {
                // The mark alone is not enough: the ancestor must be in this batch, or nothing
                // here would free this root along with it.
                if (p->gameObject().destroying_ &&
                    std::find(roots.begin(), roots.end(), &p->gameObject()) != roots.end()) {
                    return true;
                }
            }
            return false;
        });
        for (GameObject* r : roots) CollectSubtree(*r, objects);
        std::erase_if(parts, [](Component* c) { return c->gameObject().destroying_; });

        auto disable = [this](Component& c) {
            // With the mark set, RefreshLive finds the behaviour no longer wanted, takes it off
            // the lists and runs OnDisable if it was live.
            c.destroying_ = true;
            if (auto* b = dynamic_cast<Behaviour*>(&c)) RefreshLive(*b);
        };
        // The whole batch is disabled before the first OnDestroy, so no OnDestroy in it runs ahead
        // of another member's OnDisable.
        for (GameObject* go : objects) {
            go->destroying_ = true;
            for (std::size_t i = 0; i < go->components_.size(); ++i) disable(*go->components_[i]);
        }
        for (Component* c : parts) disable(*c);

        // Every object of the batch is still in memory while any OnDestroy runs.
        auto notify = [](Component& c) {
            auto* b = dynamic_cast<Behaviour*>(&c);
            // A behaviour that never woke gets no OnDestroy, since its Awake never ran.
            if (b != nullptr && b->awoken_) Guarded(*b, "OnDestroy", [&] { b->OnDestroy(); });
        };
        for (GameObject* go : objects) {
            for (std::size_t i = 0; i < go->components_.size(); ++i) notify(*go->components_[i]);
        }
        for (Component* c : parts) notify(*c);

        // Freeing starts only after all the hooks have run. Taking a component out of its object's
        // list is what releases it.
        for (Component* c : parts) {
            auto& list = c->gameObject().components_;
            auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);
        }
        for (GameObject* r : roots) {
            if (Scene* s = r->scene()) s->FreeImmediate(*r);
        }
    }
    // Nothing freed stays listed (the lists keep only their room).
    batch.clear();
    roots.clear();
    objects.clear();
    parts.clear();
}

void Engine::EndOfFrame() {
    // The earliest entry is in front, so the loop can stop at the first one not yet due.
    while (!delayedDestroys_.empty() && delayedDestroys_.front().due <= clock_.time + kClockEpsilon) {
        // pop_heap moves the earliest entry to the back, where it is read and removed.
        std::pop_heap(delayedDestroys_.begin(), delayedDestroys_.end(), DelayedLater{});
        const ObjectHandle h = delayedDestroys_.back().target;
        delayedDestroys_.pop_back();
        Object* o = Object::Resolve(h);
        if (auto* go = dynamic_cast<GameObject*>(o)) {
            // With no delay it joins the queue, which DestroyBatch below empties in this same
            // frame.
            ScheduleDestroy(*go, 0.0f);
        } else if (auto* c = dynamic_cast<Component*>(o)) {
            ScheduleDestroy(*c, 0.0f);
        }
    }
    DestroyBatch();
    if (hasPendingScene_) {
        // The request is cleared before loading, so one made by a hook of the new scene is kept
        // for the end of the next frame.
        hasPendingScene_ = false;
        std::string name = std::move(pendingScene_);
        pendingScene_.clear();
        LoadSceneNow(name);
    }
}

// --- scenes -----------------------------------------------------------------------------------

void Engine::RequestSceneLoad(std::string name) {
    // A later request in the same frame replaces an earlier one.
    pendingScene_ = std::move(name);
    hasPendingScene_ = true;
}

void Engine::UnloadCurrent(bool includeKept) {
    // Teardown hooks may make objects (an effect shown when something goes): they go with the
    // scene too, or they would turn up in the next one. Each pass takes what the last one made.
    for (int pass = 0; pass < kUnloadPasses; ++pass) {
        bool any = false;
        // ScheduleDestroy only marks and queues, so the root list does not change under this loop.
        for (Transform* root : scene_->roots()) {
            GameObject& go = root->gameObject();
            if ((includeKept || !go.dontDestroyOnLoad_) && !go.destroying_) {
                ScheduleDestroy(go, 0.0f);
                any = true;
            }
        }
        if (!any) return;
        DestroyBatch();
    }
    Log::Error("scene unload: teardown hooks kept making objects; ", kUnloadPasses, " passes made");
}

bool Engine::LoadSceneNow(const std::string& name) {
    const std::filesystem::path file = Resources::FindFile("Scenes/" + name, {".json"});
    if (file.empty()) {
        Log::Error("scene '", name, "' not found (looked for Scenes/", name, ".json in the asset roots)");
        return false;
    }
    // The file is read into a separate storage scene, so a failed load leaves the current scene
    // untouched.
    Scene staging("staging", Scene::Kind::Storage);
    SceneFormat* format = SceneFormat::Installed();
    if (format == nullptr) Log::Error(file.string(), ": no data-file format is linked in (platform/serialize)");
    if (format == nullptr || !format->LoadScene(file, staging)) {
        Log::Error("scene '", name, "' was not loaded; the current scene stays");
        return false;
    }
    UnloadCurrent(false);
    ForEachSystem([](EngineSystem& s) { s.OnSceneUnloaded(); });
    scene_->SetName(name);
    CrashHandler::SetScene(name);
    // A copy, because the objects move out of `staging` and the list is needed again for waking
    // them.
    std::vector<Transform*> newRoots = staging.roots();
    for (Transform* r : newRoots) scene_->Adopt(r->gameObject());
    // Systems hear of the new objects before any of them wakes, so Awake and OnEnable run after
    // the systems have been told. OnSceneLoaded follows the waking.
    ForEachSystem([this](EngineSystem& s) { s.OnSceneAttached(*scene_); });
    for (Transform* r : newRoots) {
        if (Object::IsAlive(r->gameObject().handle())) WakeTree(r->gameObject());
    }
    ForEachSystem([this](EngineSystem& s) { s.OnSceneLoaded(*scene_); });
    return true;
}

void Engine::Shutdown() {
    if (shutDown_) return;
    // A scene still waiting to load is dropped.
    hasPendingScene_ = false;
    UnloadCurrent(true);
    ForEachSystem([](EngineSystem& s) { s.OnSceneUnloaded(); });
    // From here on Frame does nothing, and Step and RunFor stop.
    shutDown_ = true;
}

void SceneManager::LoadScene(std::string name) {
    // Only records the name; the scene changes at the end of the frame.
    Engine::Get().RequestSceneLoad(std::move(name));
}

const std::string& SceneManager::activeSceneName() {
    return Engine::Get().scene().name();
}

// --- clocks -----------------------------------------------------------------------------------

float Time::time() {
    const Clock& c = Engine::Get().clock();
    // In a frame that has reached 0.15, a FixedUpdate running the step for 0.12 reads 0.12 here.
    return static_cast<float>(c.inFixedStep ? c.fixedTime : c.time);
}
double Time::timeAsDouble() {
    const Clock& c = Engine::Get().clock();
    return c.inFixedStep ? c.fixedTime : c.time;
}
float Time::deltaTime() {
    const Clock& c = Engine::Get().clock();
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::fixedDeltaTime() {
    return Engine::Get().clock().fixedDeltaTime;
}
float Time::unscaledTime() {
    return static_cast<float>(Engine::Get().clock().unscaledTime);
}
float Time::unscaledDeltaTime() {
    return Engine::Get().clock().unscaledDeltaTime;
}
float Time::timeScale() {
    return Engine::Get().clock().timeScale;
}
void Time::SetTimeScale(float scale) {
    // A negative scale becomes 0, so the game clock cannot run backwards.
    Engine::Get().clock().timeScale = std::max(0.0f, scale);
}
std::uint64_t Time::frameCount() {
    return Engine::Get().clock().frameCount;
}

}  // namespace ot
