#pragma once
// Plays an animator controller on a model: parameters, the current state, transitions and poses.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorStateInfo.h"
#include "platform/anim/StateMachineBehaviour.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

/// A component on the model's root. Fields: "controller" (a resource path such as
/// "Animators/role") and "speed" (default 1).
///
/// When it wakes it binds the controller to the model: every part path of the controller must
/// name a child, otherwise an error names the model, the controller and the missing path and the
/// animator stays idle. Binding records the parts' rest poses and enters the default state.
///
/// Each frame, in the engine's animation stage (after navigation, before tweens), while enabled:
/// the state's time advances by the scaled frame time × speed × the state's speed (time scale 0
/// or speed 0 freeze it); then the first transition whose conditions hold is taken (any-state
/// transitions first, then the state's own, in file order; at most one per step), consuming the
/// triggers it tested; then the state's behaviours get OnStateUpdate; then the pose is written.
/// Parameters keep responding while frozen, and a transition taken then waits to blend.
/// Assigning the public `controller` field directly is noticed at the next step; SetController
/// binds at once.
/// Triggers stay set until a transition uses them or ResetTrigger. Parameter names may be passed
/// as names or as StringToHash ids; unknown names log a warning and change nothing.
class Animator final : public Behaviour {
public:
    std::shared_ptr<AnimatorController> controller;

    static void Reflect(TypeBuilder<Animator>& t) {
        t.Field("controller", &Animator::controller).Field("speed", &Animator::speed_);
    }
    ~Animator() override;

    /// The id of a parameter or state name (stable across runs).
    static std::int32_t StringToHash(std::string_view name);

    bool SetBool(std::string_view name, bool value);
    bool SetBool(std::int32_t id, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(std::int32_t id) const;
    bool SetTrigger(std::string_view name);
    bool SetTrigger(std::int32_t id);
    bool ResetTrigger(std::string_view name);
    bool ResetTrigger(std::int32_t id);
    bool SetFloat(std::string_view name, float value);
    bool SetFloat(std::int32_t id, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(std::int32_t id) const;
    /// True when the bound controller declares the parameter.
    bool HasParameter(std::string_view name) const;

    float speed() const { return speed_; }
    /// Negative or non-finite speeds count as 0.
    void SetSpeed(float value);

    /// The current state (the destination, once a transition has been taken); empty when unbound.
    AnimatorStateInfo GetCurrentStateInfo() const;
    /// True while the pose still blends from the previous state.
    bool IsInTransition() const { return blending_; }
    /// True once the controller was bound to the model.
    bool isBound() const { return bound_; }
    /// Jumps to a state at its start, without blending (exit and enter hooks run).
    bool Play(std::string_view stateName);
    /// Changes the controller and binds it again (at once when awake; deferred inside a hook).
    void SetController(std::shared_ptr<AnimatorController> value);

    /// One step of the animation stage (called by AnimatorSystem).
    void Advance(float deltaTime);
    /// Asks the memory ahead for what the next Advance reads: the animator's own lists (after the
    /// animator itself was asked for), then the parts it writes (after the lists arrived).
    void PrefetchSelf() const;
    void PrefetchLists() const;
    void PrefetchParts() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AnimatorSystem;

    void Bind();
    void Unbind();
    int Resolve(std::string_view name, AnimatorParameterType type, const char* what) const;
    int Resolve(std::int32_t id, AnimatorParameterType type, const char* what) const;
    bool Set(int index, float value);
    float Get(int index) const;
    const AnimatorTransition* PickTransition(double previous, double now);
    bool ConditionsHold(const AnimatorTransition& t) const;
    void Enter(int state, float blendSeconds);
    void RunUpdateHooks();
    void ApplyPose();
    AnimatorStateInfo InfoOf(int state) const;

    bool StateHasHooks(int state) const {
        return state < 64 ? (hookedStates_ >> state & 1u) != 0 : !behaviours_[static_cast<std::size_t>(state)].empty();
    }

    // What a step reads comes first, so a horde's walk meets few cache lines per animator.
    const AnimatorController* attempted_ = nullptr;  // last controller a bind was tried with
    float speed_ = 1.0f;
    bool bound_ = false;
    bool inHooks_ = false;
    bool rebindPending_ = false;
    bool poseDirty_ = true;
    bool blending_ = false;
    // The last look at the transitions found none whose conditions hold, and neither a parameter
    // nor the state has changed since: the next look would find none again.
    bool transitionsQuiet_ = false;
    int pendingPlay_ = -1;
    int state_ = 0;
    // The clip (-1: none) whose unblended sample over the rest pose pose_ holds; its channels that
    // the clip does not key are still the rest pose's; kNoSteadyClip when not known.
    static constexpr int kNoSteadyClip = -2;
    int steadyClip_ = kNoSteadyClip;
    float blendElapsed_ = 0.0f;
    float blendDuration_ = 0.0f;
    double stateTime_ = 0.0;
    double normalized_ = 0.0;
    std::uint64_t hookedStates_ = 0;                       // bit s: state s (below 64) has behaviours
    std::shared_ptr<AnimatorController> boundController_;  // the controller the runtime state below belongs to
    std::vector<float> values_;
    std::vector<Ref<Transform>> parts_;
    std::vector<PartPose> pose_;
    std::vector<PartPose> rest_;
    std::vector<PartPose> blendFrom_;
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours_;
    int systemIndex_ = -1;
};

}  // namespace ot
