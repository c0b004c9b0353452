#pragma once
// A component with an enabled flag, engine hooks and named timers. Game scripts derive from it.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ot {

class Collider;
struct Collision;
template <class T>
class TypeBuilder;

/// Hooks, all optional, run by the engine in this order of life:
///  Awake (when the object first becomes active), OnEnable, Start (once, before the first Update
///  or FixedUpdate, only while enabled), then per frame FixedUpdate / Update / LateUpdate while
///  enabled and active, OnDisable, OnDestroy. Contacts arrive as OnTriggerEnter/OnCollisionEnter,
///  also on disabled behaviours of an active object (so a script can enable itself on contact).
/// Named timers (Invoke*) run on the scaled clock, survive disabling and die with the behaviour.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    /// Enabled, on an object active in the hierarchy, and woken.
    bool isActiveAndEnabled() const { return liveEnabled_; }

    /// Runs `fn` once, `delay` seconds of game time from now.
    void Invoke(std::string_view name, float delay, std::function<void()> fn);
    /// Runs `fn` after `delay`, then every `period` seconds (period must be > 0).
    void InvokeRepeating(std::string_view name, float delay, float period, std::function<void()> fn);
    /// Cancels every pending timer of that name on this behaviour.
    void CancelInvoke(std::string_view name);
    /// Cancels every pending timer of this behaviour.
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const { return !timers_.empty(); }

    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    /// The base versions mark the hook unused so the engine stops calling it.
    virtual void Update();
    virtual void FixedUpdate();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Engine;
    friend class GameObject;
    friend class HookList;
    friend class TimerQueue;

    void AddTimer(std::string_view name, float delay, float period, std::function<void()> fn);
    void ForgetTimer(std::uint32_t slot);

    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool liveEnabled_ = false;  // OnEnable ran and OnDisable has not
    std::uint8_t unusedHooks_ = 0;
    std::int32_t hookIndex_[4] = {-1, -1, -1, -1};  // position in the engine's start/update/fixed/late lists
    std::vector<std::uint32_t> timers_;             // slots in the engine's timer queue
};

}  // namespace ot
