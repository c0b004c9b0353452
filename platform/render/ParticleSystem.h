#pragma once
// Billboard particles: emitted over a duration (or looping), each living a while, moving, falling,
// and changing size and colour over its life.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/Sprite.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

/// Where particles start and which way they fly: "sphere" (anywhere in the radius, outwards) or
/// "cone" (from a disc of the radius, along the object's forward, spread by the angle).
struct ParticleShape {
    std::string type = "sphere";
    float radius = 0.1f;
    float angle = 25.0f;  // degrees, cone only
    static void Reflect(RecordBuilder<ParticleShape>& r) {
        r.Field("type", &ParticleShape::type)
            .Field("radius", &ParticleShape::radius)
            .Field("angle", &ParticleShape::angle);
    }
};

/// Simulated in game time by the render system (so it freezes at time scale 0, and runs
/// headless). Particles live in world space once emitted. `isPlaying` stays true while it emits
/// or while any particle is alive.
class ParticleSystem : public Behaviour {
public:
    float mainDuration = 1.0f;   // "duration": seconds of one emission cycle
    bool looping = false;        // "loop"
    bool playOnAwake = true;     // starts when enabled
    float startLifetime = 1.0f;  // seconds each particle lives
    float startSpeed = 2.0f;     // units per second
    float startSize = 0.3f;      // world units
    float endSize = -1.0f;       // size at the end of life; negative keeps startSize
    Color startColor = Color::White();
    Color endColor{-1.0f, -1.0f, -1.0f, -1.0f};  // negative: startColor faded to transparent
    float emissionRate = 10.0f;                  // particles per second while emitting
    int burstCount = 0;                          // particles at the start of every cycle
    float gravity = 0.0f;                        // multiple of the standard gravity pulling particles down
    ParticleShape shape;
    std::shared_ptr<Sprite> texture;  // optional; a soft round dot otherwise
    int maxParticles = 500;

    static void Reflect(TypeBuilder<ParticleSystem>& t);

    /// Starts (or restarts) a cycle: the burst is emitted at once.
    void Play();
    /// Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    /// Emits `count` particles now, playing or not.
    void Emit(int count);
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    /// Seconds of one emission cycle (what a one-shot effect waits before it goes).
    float duration() const { return mainDuration; }
    bool loop() const { return looping; }
    void SetDuration(float seconds) { mainDuration = seconds; }
    void SetLoop(bool value) { looping = value; }
    std::size_t particleCount() const { return particles_.size(); }
    /// Seconds into the current cycle.
    float time() const { return time_; }

    /// Advances emission and particles by `dt` seconds (the render system calls it every frame).
    void Simulate(float dt);
    /// Appends camera-facing quads of the live particles.
    void AppendBillboards(RenderFrame& frame, const Vec3& cameraRight, const Vec3& cameraUp) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age;
        float lifetime;
    };
    void EmitOne();
    float NextRandom();  // uniform [0, 1)

    std::vector<Particle> particles_;
    bool emitting_ = false;
    float time_ = 0.0f;
    float emitDebt_ = 0.0f;
    std::uint32_t rng_ = 0x9E3779B9u;
};

}  // namespace ot
