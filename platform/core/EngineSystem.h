#pragma once
// A module plugged into the frame: physics, navigation, animation, tweens, audio, render, input.

namespace ot {

class Scene;

/// Each stage hook is called once per frame (fixed steps: once per step) for every installed
/// system, in installation order. The engine owns installed systems.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// First stage of a frame: backends gather raw input events.
    virtual void OnInput() {}
    /// Right after every system's OnInput: consumers (the interface) route this frame's events.
    virtual void OnInputDispatch() {}
    /// After the FixedUpdate hooks of one fixed step: step the simulation and deliver contacts.
    virtual void OnFixedStep(float fixedDeltaTime) { (void)fixedDeltaTime; }
    /// After Update and the timers: move navigation agents.
    virtual void OnNavigation(float deltaTime) { (void)deltaTime; }
    /// Animators and their state behaviours.
    virtual void OnAnimation(float deltaTime) { (void)deltaTime; }
    /// Tweens; both clocks are given so unscaled tweens run at time scale 0.
    virtual void OnTweens(float deltaTime, float unscaledDeltaTime) {
        (void)deltaTime;
        (void)unscaledDeltaTime;
    }
    /// After LateUpdate: draw the frame, update the audio listener.
    virtual void OnRender() {}
    /// A scene's objects were placed in the live scene, before any of them woke.
    virtual void OnSceneAttached(Scene& scene) { (void)scene; }
    /// A scene finished loading and its objects woke.
    virtual void OnSceneLoaded(Scene& scene) { (void)scene; }
    /// The previous scene's objects were destroyed.
    virtual void OnSceneUnloaded() {}
};

}  // namespace ot
