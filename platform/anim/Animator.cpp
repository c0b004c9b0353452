/*
 * Runs a state machine over a model's parts: it keeps parameter values, decides when to change
 * state, calls the state behaviours and writes poses to the transforms. Bind builds runtime lists
 * that share the controller's indices, and Unbind empties them; both sides of a step work on
 * boundController_, which can differ from the public controller field until the next bind. Advance
 * is the path of a step: move time, look for a transition, run hooks, carry out what the hooks
 * requested, then apply the pose. While inHooks_ is set, Play and SetController just record their
 * request, because the hook loops walk lists that a bind would clear.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/anim/AnimatorSystem.h"
#include "platform/anim/StateBehaviourRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace ot {

namespace {

constexpr double kLargestTime = 1e30;  // keeps a very long visit inside the float range of the report

const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
        case AnimatorParameterType::Float:
            return "float";
    }
    return "?";
}

// State behaviours are game code; one that throws must not take the animation stage down.
template <class F>
void Guard(const Animator& a, const char* hook, F&& f) {
    // An exception derived from std::exception ends just this one call, so the caller's loop goes
    // on to the next behaviour and still reaches the line that resets inHooks_.
    try {
        f();
    } catch (const std::exception& ex) {
        Log::Error(hook, " of a state behaviour on '", a.gameObject().name(), "' threw: ", ex.what());
    }
}

}  // namespace

Animator::~Animator() {
    // systemIndex_ starts at -1 and is not written in Animator's own code; it belongs to
    // AnimatorSystem, a friend, and a value of 0 or more means the animator is still listed there.
    if (systemIndex_ >= 0) {
        if (AnimatorSystem* s = AnimatorSystem::Find()) s->Remove(*this);
    }
}

std::int32_t Animator::StringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (char c : name) {
        // The cast to an unsigned byte gives characters above 127 the same id whether char is
        // signed or not. The product wraps modulo 2^32: "a" becomes 0xE40C292C, which is negative
        // once cast to the signed result, so a negative id is as valid as a positive one.
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<std::int32_t>(h);
}

// --- life ---------------------------------------------------------------------------------------

void Animator::Awake() {
    SetSpeed(speed_);  // a data file may hold any number
    Bind();
}

void Animator::OnEnable() {
    if (AnimatorSystem* s = AnimatorSystem::Get()) s->Add(*this);
}

// Disabling takes the animator off the stage's list but keeps the binding, state, time and
// parameters, so enabling it again resumes where it stopped.
void Animator::OnDisable() {
    if (AnimatorSystem* s = AnimatorSystem::Find()) s->Remove(*this);
}

void Animator::OnDestroy() {
    Unbind();
}

void Animator::SetController(std::shared_ptr<AnimatorController> value) {
    controller = std::move(value);
    // A bind here would destroy the behaviour that is calling. Advance picks the flag up after its
    // hooks; until then the old binding stays in force.
    if (inHooks_) {
        rebindPending_ = true;
        return;
    }
    // An inactive object or a template just keeps the new pointer. Once it is stepped, Advance
    // sees that the pointer differs from attempted_ and binds then.
    if (gameObject().activeInHierarchy() && !gameObject().isTemplate()) Bind();
}

void Animator::Unbind() {
    // The exit hooks run before anything is cleared, so a behaviour can still read parameters and
    // the current state of the binding that is ending.
    if (bound_ && boundController_) {
        const AnimatorStateInfo info = InfoOf(state_);
        inHooks_ = true;
        for (auto& b : behaviours_[static_cast<std::size_t>(state_)]) {
            Guard(*this, "OnStateExit", [&] { b->OnStateExit(*this, info); });
        }
        inHooks_ = false;
    }
    // attempted_ is left alone: an animator that was unbound without a new controller is not bound
    // again by the next Advance.
    bound_ = false;
    boundController_.reset();
    behaviours_.clear();
    parts_.clear();
    rest_.clear();
    pose_.clear();
    blendFrom_.clear();
    values_.clear();
    blending_ = false;
    transitionsQuiet_ = false;
    steadyClip_ = kNoSteadyClip;
    hookedStates_ = 0;
}

void Animator::Bind() {
    Unbind();
    // Noted before the checks below, so a bind that fails is not tried again, and its errors not
    // logged again, at each step; a different controller pointer starts a new attempt.
    attempted_ = controller.get();
    if (!controller) return;
    const AnimatorController& c = *controller;
    std::vector<Ref<Transform>> parts;
    parts.reserve(c.parts.size());
    bool missing = false;
    for (const AnimatedPart& p : c.parts) {
        // An empty path means the model's root itself.
        Transform* t = p.path.empty() ? &transform() : transform().Find(p.path);
        if (t == nullptr) {
            Log::Error("model '", gameObject().name(), "': animator controller '", c.path, "' names the part '", p.path,
                       "', which the model does not have; the animator stays idle");
            // The loop goes on after a miss so that one attempt reports all the missing parts.
            missing = true;
        }
        parts.emplace_back(t);
    }
    // Up to here the new parts live in a local list. Leaving now keeps the animator fully unbound,
    // with no half-filled lists.
    if (missing) return;

    boundController_ = controller;
    parts_ = std::move(parts);
    rest_.resize(parts_.size());
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        const Transform& t = *parts_[i];
        rest_[i] = PartPose{t.localPosition(), t.localRotation(), t.localScale()};
    }
    // pose_, blendFrom_, rest_ and parts_ keep equal lengths and the order of the controller's
    // parts; ApplyPose walks them with one index and no further check.
    pose_ = rest_;
    blendFrom_ = rest_;
    values_.resize(c.parameters.size());
    for (std::size_t i = 0; i < c.parameters.size(); ++i) values_[i] = c.parameters[i].defaultValue;
    behaviours_.resize(c.states.size());
    for (std::size_t s = 0; s < c.states.size(); ++s) {
        for (const std::string& name : c.states[s].behaviours) {
            if (auto b = StateBehaviourRegistry::Create(name)) behaviours_[s].push_back(std::move(b));
        }
        // One bit per state answers StateHasHooks without touching the lists: behaviours on states
        // 0 and 3 give 1 + 8 = 9. States from 64 on have no bit, and StateHasHooks looks at their
        // list instead.
        if (s < 64 && !behaviours_[s].empty()) hookedStates_ |= std::uint64_t{1} << s;
    }
    // Must come before InfoOf and the enter hooks: InfoOf returns an empty description, and the
    // parameter calls do nothing, while bound_ is false.
    bound_ = true;
    state_ = c.defaultState;
    stateTime_ = 0.0;
    normalized_ = 0.0;
    // Makes the next Advance write a pose even when speed 0 keeps time from moving.
    poseDirty_ = true;
    transitionsQuiet_ = false;
    steadyClip_ = kNoSteadyClip;
    const AnimatorStateInfo info = InfoOf(state_);
    inHooks_ = true;
    for (auto& b : behaviours_[static_cast<std::size_t>(state_)]) {
        Guard(*this, "OnStateEnter", [&] { b->OnStateEnter(*this, info); });
    }
    inHooks_ = false;
}

// --- parameters ---------------------------------------------------------------------------------

int Animator::Resolve(std::string_view name, AnimatorParameterType type, const char* what) const {
    // The index returned is good for both the controller's parameters and values_. -1 stands for
    // any refusal, and Set and Get accept it, so callers need no check of their own. An unbound
    // animator is refused without a log line.
    if (!bound_) return -1;
    const int i = boundController_->FindParameter(name);
    if (i < 0) {
        Log::Warning("animator on '", gameObject().name(), "': ", what, " '", name, "': controller '",
                     boundController_->path, "' has no such parameter");
        return -1;
    }
    // Types must match exactly: SetBool on a trigger is refused, although both are stored as 0 or
    // 1.
    if (boundController_->parameters[static_cast<std::size_t>(i)].type != type) {
        Log::Warning("animator on '", gameObject().name(), "': ", what, " '", name, "': the parameter is a ",
                     TypeName(boundController_->parameters[static_cast<std::size_t>(i)].type));
        return -1;
    }
    return i;
}

int Animator::Resolve(std::int32_t id, AnimatorParameterType type, const char* what) const {
    if (!bound_) return -1;
    const int i = boundController_->FindParameter(id);
    if (i < 0 || boundController_->parameters[static_cast<std::size_t>(i)].type != type) {
        Log::Warning("animator on '", gameObject().name(), "': ", what, " id ", id, ": no ", TypeName(type),
                     " parameter with that id in '", boundController_->path, "'");
        return -1;
    }
    return i;
}

bool Animator::Set(int index, float value) {
    if (index < 0) return false;
    values_[static_cast<std::size_t>(index)] = value;
    // A changed value can make a condition hold, so PickTransition has to look again. Code that
    // writes values_ directly must clear this flag too; Advance gets that from Enter when it
    // consumes triggers.
    transitionsQuiet_ = false;
    return true;
}

float Animator::Get(int index) const {
    // A refused lookup reads as 0, hence false for GetBool; HasParameter tells a missing parameter
    // from one that is really 0.
    return index >= 0 ? values_[static_cast<std::size_t>(index)] : 0.0f;
}

bool Animator::SetBool(std::string_view name, bool v) {
    return Set(Resolve(name, AnimatorParameterType::Bool, "SetBool"), v ? 1.0f : 0.0f);
}
bool Animator::SetBool(std::int32_t id, bool v) {
    return Set(Resolve(id, AnimatorParameterType::Bool, "SetBool"), v ? 1.0f : 0.0f);
}
bool Animator::GetBool(std::string_view name) const {
    return Get(Resolve(name, AnimatorParameterType::Bool, "GetBool")) != 0.0f;
}
bool Animator::GetBool(std::int32_t id) const {
    return Get(Resolve(id, AnimatorParameterType::Bool, "GetBool")) != 0.0f;
}
bool Animator::SetTrigger(std::string_view name) {
    return Set(Resolve(name, AnimatorParameterType::Trigger, "SetTrigger"), 1.0f);
}
bool Animator::SetTrigger(std::int32_t id) {
    return Set(Resolve(id, AnimatorParameterType::Trigger, "SetTrigger"), 1.0f);
}
bool Animator::ResetTrigger(std::string_view name) {
    return Set(Resolve(name, AnimatorParameterType::Trigger, "ResetTrigger"), 0.0f);
}
bool Animator::ResetTrigger(std::int32_t id) {
    return Set(Resolve(id, AnimatorParameterType::Trigger, "ResetTrigger"), 0.0f);
}

bool Animator::SetFloat(std::string_view name, float v) {
    // Refused before the name is looked up, so this case returns false without a warning. It keeps
    // NaN and infinity out of the comparisons in ConditionsHold.
    if (!std::isfinite(v)) return false;
    return Set(Resolve(name, AnimatorParameterType::Float, "SetFloat"), v);
}
bool Animator::SetFloat(std::int32_t id, float v) {
    if (!std::isfinite(v)) return false;
    return Set(Resolve(id, AnimatorParameterType::Float, "SetFloat"), v);
}
float Animator::GetFloat(std::string_view name) const {
    return Get(Resolve(name, AnimatorParameterType::Float, "GetFloat"));
}
float Animator::GetFloat(std::int32_t id) const {
    return Get(Resolve(id, AnimatorParameterType::Float, "GetFloat"));
}

bool Animator::HasParameter(std::string_view name) const {
    // Checks the name for any type and logs nothing, which suits probing for optional parameters.
    return bound_ && boundController_->FindParameter(name) >= 0;
}

void Animator::SetSpeed(float value) {
    // Time therefore cannot run backwards: -2, NaN and infinity all become 0, which freezes the
    // animator.
    speed_ = std::isfinite(value) ? std::max(0.0f, value) : 0.0f;
}

// --- states -------------------------------------------------------------------------------------

AnimatorStateInfo Animator::InfoOf(int state) const {
    AnimatorStateInfo info;
    if (!bound_) return info;
    const AnimatorState& s = boundController_->states[static_cast<std::size_t>(state)];
    info.name = s.name;
    info.nameHash = s.hash;
    // Time is tracked for the current state alone. It counts on past 1: 2.25 in a looping state is
    // a quarter of the way through the third pass. The clamp comes before the cast because a
    // double beyond the float range cannot be converted.
    info.normalizedTime = state == state_ ? static_cast<float>(std::min(normalized_, kLargestTime)) : 0.0f;
    info.length = boundController_->StateLength(state);
    info.loop = s.loop;
    info.speed = s.speed;
    return info;
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const {
    return InfoOf(state_);
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    // All conditions must hold, and an empty list holds at once, which leaves a transition with
    // just an exit time to its clock.
    for (const AnimatorCondition& c : t.conditions) {
        const float v = values_[static_cast<std::size_t>(c.parameter)];
        switch (c.mode) {
            case AnimatorConditionMode::IsTrue:
            case AnimatorConditionMode::Trigger:
                if (v == 0.0f) return false;
                break;
            case AnimatorConditionMode::IsFalse:
                if (v != 0.0f) return false;
                break;
            case AnimatorConditionMode::Greater:
                // Both comparisons are strict: with a threshold of 0.5, a value of exactly 0.5
                // satisfies neither Greater nor Less.
                if (!(v > c.threshold)) return false;
                break;
            case AnimatorConditionMode::Less:
                if (!(v < c.threshold)) return false;
                break;
        }
    }
    return true;
}

const AnimatorTransition* Animator::PickTransition(double previous, double now) {
    const AnimatorController& c = *boundController_;
    const bool loop = c.states[static_cast<std::size_t>(state_)].loop;
    auto exitReached = [&](const AnimatorTransition& t) {
        if (!t.hasExitTime) return true;
        // Without looping, the exit stays open once passed, so a condition that comes true later
        // is still served at once.
        if (!loop) return now >= t.exitTime;
        // A looping state offers its exit once per loop: at exitTime, exitTime + 1, ...
        const double k = std::floor(now - t.exitTime);
        // k is the latest loop whose exit point is at or before now, and that point must lie after
        // previous. With exitTime 0.9, a step from 1.8 to 1.95 gives k = 1 and 1.9 > 1.8, so it
        // counts; the next step, from 1.95 to 2.1, again gives 1.9 and does not. A condition that
        // comes true after the point waits for the next loop, and a frozen looping state offers no
        // exit.
        return k >= 0.0 && t.exitTime + k > previous;
    };
    // Whether a transition's exit time has come changes with time; whether its conditions hold
    // changes only with the parameters. When no candidate's conditions hold, none can be taken
    // until a parameter or the state changes.
    bool anyHolds = false;
    // The order of these two loops is the priority: the first candidate that passes both tests
    // wins.
    for (int i : c.anyStateTransitions) {
        const AnimatorTransition& t = c.transitions[static_cast<std::size_t>(i)];
        if (t.to == state_ && !t.canTransitionToSelf) continue;
        if (!ConditionsHold(t)) continue;
        anyHolds = true;
        if (exitReached(t)) return &t;
    }
    for (int i : c.states[static_cast<std::size_t>(state_)].transitions) {
        const AnimatorTransition& t = c.transitions[static_cast<std::size_t>(i)];
        if (!ConditionsHold(t)) continue;
        anyHolds = true;
        if (exitReached(t)) return &t;
    }
    // A candidate that merely waits for its exit time keeps this false, since time alone can open
    // it.
    transitionsQuiet_ = !anyHolds;
    return nullptr;
}

void Animator::Enter(int state, float blendSeconds) {
    // Taken before the switch, so the exit hooks see how far the old state got.
    const AnimatorStateInfo leaving = InfoOf(state_);
    inHooks_ = true;
    for (auto& b : behaviours_[static_cast<std::size_t>(state_)]) {
        Guard(*this, "OnStateExit", [&] { b->OnStateExit(*this, leaving); });
    }
    inHooks_ = false;
    if (!bound_) return;
    if (blendSeconds > 0.0f) {
        // pose_ already includes any blend in progress, so a transition that interrupts another
        // starts from the mixture and not from a clean state pose.
        blendFrom_ = pose_;  // the pose on screen now, so interrupting a blend does not jump
        blending_ = true;
        blendElapsed_ = 0.0f;
        blendDuration_ = blendSeconds;
    } else {
        blending_ = false;
    }
    // Switching between the two hook loops means GetCurrentStateInfo names the old state in an
    // exit hook and the new one, at time 0, in an enter hook. Entering the current state again
    // restarts it.
    state_ = state;
    stateTime_ = 0.0;
    normalized_ = 0.0;
    poseDirty_ = true;
    transitionsQuiet_ = false;
    const AnimatorStateInfo entering = InfoOf(state_);
    inHooks_ = true;
    for (auto& b : behaviours_[static_cast<std::size_t>(state_)]) {
        Guard(*this, "OnStateEnter", [&] { b->OnStateEnter(*this, entering); });
    }
    inHooks_ = false;
}

bool Animator::Play(std::string_view stateName) {
    if (!bound_) return false;
    const int s = boundController_->FindState(stateName);
    if (s < 0) {
        Log::Warning("animator on '", gameObject().name(), "': Play '", stateName, "': controller '",
                     boundController_->path, "' has no such state");
        return false;
    }
    // The answer is true although the state has not changed yet. There is one slot, so the last
    // request made during the hooks wins.
    if (inHooks_) {
        pendingPlay_ = s;
        return true;
    }
    Enter(s, 0.0f);
    return true;
}

void Animator::RunUpdateHooks() {
    const int state = state_;
    if (!StateHasHooks(state)) return;
    auto& list = behaviours_[static_cast<std::size_t>(state)];
    // Taken once before the loop, so all behaviours of the state get the same figures.
    const AnimatorStateInfo info = InfoOf(state);
    inHooks_ = true;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Guard(*this, "OnStateUpdate", [&] { list[i]->OnStateUpdate(*this, info); });
    }
    inHooks_ = false;
}

void Animator::Advance(float deltaTime) {
    // Compares with the pointer last tried, not with the one bound, so a controller that failed to
    // bind stays idle quietly.
    if (controller.get() != attempted_) Bind();
    if (!bound_) return;
    const AnimatorController& c = *boundController_;
    const float rate = deltaTime * speed_;
    const double previous = normalized_;
    // The state's own speed scales its time but not the blend. With a frame of 0.02 s, animator
    // speed 2 and state speed 0.5, the state gains 0.02 s and the blend 0.04 s.
    const float stateRate = rate * c.states[static_cast<std::size_t>(state_)].speed;
    if (stateRate > 0.0f) {
        stateTime_ += stateRate;
        // Not wrapped for loops, because PickTransition needs the running count of passes. Parse
        // refuses clips shorter than kMinClipLength, so a clip's length cannot make this a
        // division by zero.
        normalized_ = stateTime_ / c.StateLength(state_);
        poseDirty_ = true;
    }
    if (blending_ && rate > 0.0f) {
        blendElapsed_ += rate;
        poseDirty_ = true;
    }
    if (const AnimatorTransition* t = transitionsQuiet_ ? nullptr : PickTransition(previous, normalized_)) {
        // Only the triggers of the transition taken are consumed; others stay set. Clearing them
        // before Enter lets a hook set the same trigger again without losing it.
        for (const AnimatorCondition& cond : t->conditions) {
            if (cond.mode == AnimatorConditionMode::Trigger) values_[static_cast<std::size_t>(cond.parameter)] = 0.0f;
        }
        Enter(t->to, t->duration);
    }
    // After a transition this already runs for the new state, at time 0.
    if (bound_) RunUpdateHooks();
    if (pendingPlay_ >= 0 && bound_) {
        const int s = pendingPlay_;
        // Emptied before Enter, so a Play from the hooks that Enter runs is kept for the next
        // step. Two states that play each other on entry thus alternate once per step and do not
        // loop here forever.
        pendingPlay_ = -1;
        Enter(s, 0.0f);
    }
    // Comes after the pending Play, whose index belongs to the old controller. The new binding's
    // pose is left to the next step.
    if (rebindPending_) {
        rebindPending_ = false;
        Bind();
        return;
    }
    if (bound_ && poseDirty_) ApplyPose();
}

namespace {

template <class T>
void PrefetchSpan(const std::vector<T>& v) {
    const char* p = reinterpret_cast<const char*>(v.data());
    const std::size_t bytes = v.size() * sizeof(T);
    for (std::size_t at = 0; at < bytes; at += 64) __builtin_prefetch(p + at);
    // The list may start in the middle of a cache line, and the stride can then miss its end. 100
    // bytes starting 60 into a line touch three lines, while offsets 0 and 64 reach the first two.
    if (bytes > 0) __builtin_prefetch(p + bytes - 1);
}

}  // namespace

void Animator::PrefetchSelf() const {
    // From the controller field to the end of the rest pose's list: what a step reads.
    const char* from = reinterpret_cast<const char*>(&controller);
    // Depends on the order in which Animator declares its fields: moving controller, rest_ or
    // blendFrom_ changes the range covered.
    const char* to = reinterpret_cast<const char*>(&blendFrom_);
    for (const char* p = from; p < to; p += 64) __builtin_prefetch(p);
    __builtin_prefetch(to - 1);
}

void Animator::PrefetchLists() const {
    if (!bound_) return;
    // Only what this step will likely read (a transition taken on the way may need more).
    if (!transitionsQuiet_) PrefetchSpan(values_);
    if (StateHasHooks(state_)) PrefetchSpan(behaviours_);
    PrefetchSpan(parts_);
    // The same test as in ApplyPose, which reads rest_ in just these cases; change both together.
    if (blending_ || steadyClip_ != boundController_->states[static_cast<std::size_t>(state_)].clip)
        PrefetchSpan(rest_);
    PrefetchSpan(pose_);
}

void Animator::PrefetchParts() const {
    for (const Ref<Transform>& p : parts_) {
        if (const Transform* t = p.get()) t->PrefetchForWrite();
    }
}

void Animator::ApplyPose() {
    poseDirty_ = false;
    const AnimatorController& c = *boundController_;
    const AnimatorState& s = c.states[static_cast<std::size_t>(state_)];
    // A clip writes the same channels at every sample: while it plays unblended, the channels it
    // leaves alone still hold the rest pose from its first sample.
    if (blending_ || steadyClip_ != s.clip) std::copy(rest_.begin(), rest_.end(), pose_.begin());
    if (s.clip >= 0) {
        const AnimationClip& clip = c.clips[static_cast<std::size_t>(s.clip)];
        const double len = clip.length;
        // A looping clip of 2 s at state time 5 samples 1 s; one that does not loop holds at 2 s.
        // Either way the time stays within the range Sample asks for.
        const double t = s.loop ? std::fmod(stateTime_, len) : std::min(stateTime_, len);
        clip.Sample(static_cast<float>(t), pose_.data());
    }
    if (blending_) {
        const float w = blendDuration_ > 0.0f ? blendElapsed_ / blendDuration_ : 1.0f;
        if (w >= 1.0f) {
            // pose_ already holds the new state's unmixed sample, so nothing is left to blend.
            blending_ = false;
        } else {
            for (std::size_t i = 0; i < pose_.size(); ++i) {
                PartPose& p = pose_[i];
                const PartPose& from = blendFrom_[i];
                // With a blend of 0.2 s, 0.05 s elapsed gives w = 0.25, and a position moving from
                // 0 to 4 shows 1.
                p.position = from.position + (p.position - from.position) * w;
                p.rotation = math::Slerp(from.rotation, p.rotation, w);
                p.scale = from.scale + (p.scale - from.scale) * w;
            }
        }
    }
    // A blend also mixes channels the clip does not key, so pose_ must be refilled from rest_
    // before the next sample. The step that ends a blend did that refill, and can record the clip.
    steadyClip_ = blending_ ? kNoSteadyClip : s.clip;
    // A part's reference asks the object registry only after some object was destroyed.
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        Transform* t = parts_[i].get();
        // The part was destroyed after the bind; the others keep animating.
        if (t == nullptr) continue;
        // The flags cover the whole controller: a channel keyed by any clip is written in all
        // states, at its rest value where the current clip leaves it out. A channel no clip keys
        // is left to other code.
        const AnimatedPart& part = c.parts[i];
        const PartPose& p = pose_[i];
        // Channels that hold still (a rest pose, a frozen key) are not written again, which spares
        // the transform and its children a dirty walk.
        if (part.position && t->localPosition() != p.position) t->SetLocalPosition(p.position);
        if (part.rotation && t->localRotation() != p.rotation) t->SetLocalRotation(p.rotation);
        if (part.scale && t->localScale() != p.scale) t->SetLocalScale(p.scale);
    }
}

}  // namespace ot
