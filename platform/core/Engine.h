#pragma once
// The running engine: clocks, the live scene, the template store, the type registry, resources,
// timers, the frame loop and the installed systems. One per process at a time.

#include <filesystem>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/HookList.h"
#include "platform/core/Object.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TimerQueue.h"

namespace ot {

class GameObject;
class Component;
class Behaviour;

/// Where the engine finds its content.
struct EngineOptions {
    /// Asset roots searched in order (source assets first, then generated ones).
    std::vector<std::filesystem::path> assetRoots;
    /// Project settings file; empty means "<first root>/ProjectSettings.json".
    std::filesystem::path settingsFile;
};

/// The frame, in order: input (gather, then dispatch) → fixed steps (FixedUpdate, physics step, contacts) → Update →
/// timers → navigation → animators → tweens → LateUpdate → render → end of frame (destructions
/// due, then a requested scene load).
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The running engine (there must be one).
    static Engine& Get();
    static Engine* TryGet();

    /// Runs one frame whose real duration was `realDeltaSeconds`.
    void Frame(float realDeltaSeconds);
    /// Runs `frames` frames of `deltaSeconds` each.
    void Step(int frames = 1, float deltaSeconds = 1.0f / 60.0f);
    /// Runs frames of `deltaSeconds` until `seconds` of unscaled time have passed.
    void RunFor(float seconds, float deltaSeconds = 1.0f / 60.0f);

    /// Requests a scene change at the end of this frame.
    void RequestSceneLoad(std::string name);
    /// Loads `assets/Scenes/<name>.json` now: the current scene is unloaded (teardown hooks run),
    /// the new one placed and woken. A missing or broken file is logged and the current scene stays.
    bool LoadSceneNow(const std::string& name);
    /// Unloads the current scene (as a scene change does) and then the objects kept across loads.
    void Shutdown();

    Scene& scene() { return *scene_; }
    Scene& templates() { return *templates_; }
    Clock& clock() { return clock_; }
    TimerQueue& timers() { return timers_; }
    Resources& resources() { return *resources_; }
    const ProjectSettings& settings() const { return settings_; }
    ProjectSettings& settings() { return settings_; }
    bool isShutDown() const { return shutDown_; }

    void AddSystem(std::unique_ptr<EngineSystem> system);
    /// The installed system of exactly type T, or null. The answer is remembered per type until
    /// any engine's systems change, so asking every tick hashes no type name.
    template <class T>
    T* GetSystem() const {
        SystemSlot& slot = kSystemSlot<T>;
        if (slot.version == systemsVersion_) return static_cast<T*>(slot.system);
        auto it = systemIndex_.find(typeid(T));
        T* found = it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
        slot = {systemsVersion_, found};
        return found;
    }
    /// The installed system of type T, installing a default-constructed one on first use.
    template <class T>
    T& GetOrAddSystem() {
        if (T* s = GetSystem<T>()) return *s;
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        AddSystem(std::move(owned));
        return ref;
    }

    // Called by the core itself.
    void Wake(Behaviour& b);
    void RefreshLive(Behaviour& b);
    void ForgetBehaviour(Behaviour& b);
    void ScheduleDestroy(GameObject& object, float delay);
    void ScheduleDestroy(Component& component, float delay);
    /// Wakes every component of an active subtree that has not woken (creation, then enable hooks).
    void WakeTree(GameObject& root);

private:
    void RunStarts();
    void RunFixedSteps();
    void EndOfFrame();
    /// The lists one pass of DestroyBatch works with, kept between frames so that a frame that
    /// destroys something allocates nothing once they have grown.
    struct DestroyScratch {
        std::vector<ObjectHandle> batch;
        std::vector<GameObject*> roots;
        std::vector<GameObject*> objects;
        std::vector<Component*> parts;
    };
    void DestroyBatch();
    void DestroyBatch(DestroyScratch& scratch);
    void UnloadCurrent(bool includeKept);
    /// Rounds of an unload that also take objects made by teardown hooks (a hook making objects
    /// every time is a fault, reported rather than followed for ever).
    static constexpr int kUnloadPasses = 8;
    /// By index: a hook may install a system (GetOrAddSystem) while the list is being walked.
    template <class F>
    void ForEachSystem(F&& f) {
        for (std::size_t i = 0; i < systems_.size(); ++i) f(*systems_[i]);
    }

    static Engine* instance_;
    Clock clock_;
    ProjectSettings settings_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Scene> templates_;
    TimerQueue timers_;
    HookList starts_{0};
    HookList updates_{1};
    HookList fixedUpdates_{2};
    HookList lateUpdates_{3};
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unordered_map<std::type_index, EngineSystem*> systemIndex_;
    // One remembered GetSystem answer per type, valid while `version` is systemsVersion_, which
    // grows whenever an engine is made, gains a system or goes (one engine at a time, so a later
    // engine at the same address never inherits an answer).
    // No default member initialisers: a static member of the enclosing class is initialised
    // below, before the class is complete, and some compilers refuse them there.
    struct SystemSlot {
        std::uint64_t version;
        EngineSystem* system;
    };
    template <class T>
    static inline SystemSlot kSystemSlot{0, nullptr};
    static inline std::uint64_t systemsVersion_ = 1;

    struct DelayedDestroy {
        double due;
        std::uint64_t seq;
        ObjectHandle target;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::uint64_t destroySeq_ = 0;
    std::vector<ObjectHandle> destroyQueue_;
    DestroyScratch destroyScratch_;
    bool destroyingBatch_ = false;
    std::string pendingScene_;
    bool hasPendingScene_ = false;
    bool shutDown_ = false;
};

/// Scene changes by name.
class SceneManager {
public:
    /// Takes effect at the end of the frame: every object not kept across loads is destroyed
    /// (OnDestroy hooks run), then assets/Scenes/<name>.json is loaded and woken.
    static void LoadScene(std::string name);
    static const std::string& activeSceneName();
};

}  // namespace ot
