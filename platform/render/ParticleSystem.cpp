/*
 * Emits particles, moves them and writes them out as camera-facing quads. Simulate advances
 * emission by rate and by cycle, then ages and moves the living particles; Play starts a cycle
 * with a burst. Emission goes through Emit, which enforces the cap, and AppendBillboards only
 * reads the result.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/RenderConfig.h"
#include "platform/render/RenderSystem.h"

namespace ot {

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    t.Field("duration", &ParticleSystem::mainDuration)
        .Field("loop", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("shape", &ParticleSystem::shape)
        .Field("texture", &ParticleSystem::texture)
        .Field("maxParticles", &ParticleSystem::maxParticles);
}

// With playOnAwake set, each enabling starts a new cycle, not just the first.
void ParticleSystem::OnEnable() {
    RenderSystem::Get().Add(this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    if (RenderSystem* rs = RenderSystem::Find()) rs->Remove(this);
}

// Restarts the clock and the burst but keeps living particles, which still count against the cap.
void ParticleSystem::Play() {
    emitting_ = true;
    time_ = 0.0f;
    emitDebt_ = 0.0f;
    Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) particles_.clear();
}

// Returns a value from 0 up to but not including 1: the top 24 bits of the state fit a float
// exactly and are divided by 2^24. The state must never be 0, because xorshift would then stay at
// 0.
float ParticleSystem::NextRandom() {
    // xorshift32: each system draws from its own stream, so effects never disturb the game's dice.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Emit(int count) {
    const auto cap =
        static_cast<std::size_t>(std::clamp(maxParticles, 0, static_cast<int>(render_config::kMaxParticlesPerSystem)));
    // Reserving the whole cap at once spares push_back from reallocating in the middle of an
    // effect.
    if (particles_.capacity() < cap) particles_.reserve(cap);
    // Particles beyond the cap are dropped, not postponed. Lowering maxParticles blocks new ones
    // but removes none that live.
    for (int i = 0; i < count && particles_.size() < cap; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    const Transform& t = transform();
    Vec3 dir;
    Vec3 offset;
    if (shape.type == "cone") {
        // The clamp stops short of 90 degrees, where the tangent grows without bound.
        const float spread = std::tan(std::clamp(shape.angle, 0.0f, 89.0f) * math::kDeg2Rad);
        const float a = NextRandom() * 2.0f * math::kPi;
        // The square root spreads starts evenly over the disc's area; without it they would crowd
        // the centre.
        const float r = std::sqrt(NextRandom());
        const Vec3 local(std::cos(a) * r, std::sin(a) * r, 0.0f);
        offset = t.TransformDirection(local * shape.radius);
        // The tilt grows with the distance from the axis: at 45 degrees a particle on the rim
        // leaves at 45, one in the centre straight ahead.
        dir = math::SafeNormalize(t.TransformDirection(Vec3(local.x * spread, local.y * spread, 1.0f)));
    } else {
        // Uniform direction on the sphere; start somewhere inside the radius.
        const float z = NextRandom() * 2.0f - 1.0f;
        const float a = NextRandom() * 2.0f * math::kPi;
        const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
        dir = Vec3(s * std::cos(a), s * std::sin(a), z);
        // The cube root fills the volume evenly: a draw of 0.125 lands at half the radius, which
        // encloses an eighth of the sphere.
        offset = dir * (shape.radius * std::cbrt(NextRandom()));
    }
    // The start position is fixed here, so living particles do not follow the object. The
    // lifetime's floor keeps the division by it in AppendBillboards valid.
    particles_.push_back({t.position() + offset, dir * startSpeed, 0.0f, std::max(startLifetime, 1e-3f)});
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    if (emitting_) {
        time_ += dt;
        emitDebt_ += std::max(emissionRate, 0.0f) * dt;
        // Fractions carry over: a rate of 10 with steps of 0.25 owes 2.5, emits 2, then owes 3 and
        // emits 3. The limit keeps the cast within int.
        const int n = static_cast<int>(std::min(emitDebt_, 1e6f));
        emitDebt_ -= static_cast<float>(n);
        Emit(n);
        const float cycle = std::max(mainDuration, 1e-3f);
        if (time_ >= cycle) {
            if (looping) {
                // Keeps the overshoot so cycles do not drift: with a duration of 1, a time of 2.5
                // becomes 0.5. Only one burst follows, however many cycles the step spanned.
                time_ = std::fmod(time_, cycle);
                Emit(burstCount);
            } else {
                // Only emission ends; living particles fly on until their lifetime runs out.
                emitting_ = false;
            }
        }
    }
    const Vec3 pull(0.0f, -gravity * render_config::kParticleGravity * dt, 0.0f);
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, and `i` stays put so that one is updated next. This
            // avoids shifting the list but changes its order.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        // Velocity changes before position, so gravity already acts on this step's movement.
        p.velocity += pull;
        p.position += p.velocity * dt;
        ++i;
    }
}

void ParticleSystem::AppendBillboards(RenderFrame& frame, const Vec3& cameraRight, const Vec3& cameraUp) const {
    if (particles_.empty()) return;
    // A negative red means no end colour was chosen: the particle keeps its start colour and fades
    // to transparent. A negative endSize likewise keeps the start size.
    const Color endC = endColor.r < 0.0f ? Color{startColor.r, startColor.g, startColor.b, 0.0f} : endColor;
    const float endS = endSize < 0.0f ? startSize : endSize;
    const auto first = static_cast<std::uint32_t>(frame.effectIndices.size());
    for (const Particle& p : particles_) {
        const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        // Growing from 1 to 3, a particle halfway through its life has size 2 and so a half extent
        // of 1.
        const float half = 0.5f * (startSize + (endS - startSize) * life);
        const std::uint32_t rgba = startColor.Lerp(endC, life).ToRgba8();
        const Vec3 r = cameraRight * half;
        const Vec3 u = cameraUp * half;
        const auto base = static_cast<std::uint32_t>(frame.effectVertices.size());
        frame.effectVertices.push_back({p.position - r - u, {0, 1}, rgba});
        frame.effectVertices.push_back({p.position + r - u, {1, 1}, rgba});
        frame.effectVertices.push_back({p.position + r + u, {1, 0}, rgba});
        frame.effectVertices.push_back({p.position - r + u, {0, 0}, rgba});
        for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) frame.effectIndices.push_back(base + k);
    }
    frame.effects.push_back(
        {texture.get(), texture == nullptr, first, static_cast<std::uint32_t>(frame.effectIndices.size()) - first});
}

}  // namespace ot
