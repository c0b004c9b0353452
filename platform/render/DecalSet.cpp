/*
 * Keeps ground marks in a ring of slots and turns those still showing into one batch of quads per
 * frame. Awake sizes the ring, Add overwrites the slot at next_, and AppendQuads reads the slots
 * back. No step retires an old mark: its age is compared with lifetime whenever Opacity is asked,
 * so drawing and aliveCount follow the same rule.
 */
#include "platform/render/DecalSet.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/RenderConfig.h"
#include "platform/render/RenderSystem.h"

namespace ot {

void DecalSet::Reflect(TypeBuilder<DecalSet>& t) {
    t.Field("capacity", &DecalSet::capacity)
        .Field("lifetime", &DecalSet::lifetime)
        .Field("fadeSeconds", &DecalSet::fadeSeconds)
        .Field("heightOffset", &DecalSet::heightOffset)
        .Field("texture", &DecalSet::texture);
}

void DecalSet::Awake() {
    const int wanted = std::clamp(capacity, 1, render_config::kMaxDecals);
    if (wanted != capacity) {
        Log::Warning("DecalSet on '", gameObject().name(), "': capacity ", capacity, " is outside 1..",
                     render_config::kMaxDecals, ", using ", wanted);
        capacity = wanted;
    }
    // The ring gets its size here, and Add wraps by marks_.size(), so changing capacity afterwards
    // does not resize it.
    marks_.assign(static_cast<std::size_t>(capacity), Mark{});
    next_ = 0;
}

void DecalSet::OnEnable() {
    RenderSystem::Get().Add(this);
}
void DecalSet::OnDisable() {
    if (RenderSystem* rs = RenderSystem::Find()) rs->Remove(this);
}

void DecalSet::Add(const Vec3& groundPoint, float size, const Color& color, float angle) {
    // Before Awake there are no slots, and the modulo below would divide by zero; such a mark is
    // dropped.
    if (marks_.empty()) return;
    Mark& m = marks_[next_];
    // Once the ring has wrapped, next_ points at the oldest mark: with 3 slots, the fourth mark
    // replaces the first.
    next_ = (next_ + 1) % marks_.size();
    m.position = groundPoint + Vec3(0.0f, heightOffset, 0.0f);
    m.size = std::max(size, 0.0f);
    // Stored once, so drawing needs no trigonometry per frame.
    m.cos = std::cos(angle);
    m.sin = std::sin(angle);
    m.color = color;
    m.born = Time::time();
    m.used = true;
}

void DecalSet::Clear() {
    for (Mark& m : marks_) m.used = false;
    next_ = 0;
}

float DecalSet::Opacity(const Mark& m, float now) const {
    if (!m.used) return 0.0f;
    const float age = now - m.born;
    if (age >= lifetime) return 0.0f;
    // With lifetime 20 and fadeSeconds 6, a mark is opaque up to age 14 and at half strength at
    // 17. A fade longer than the lifetime is cut to it, so fading starts at birth from full
    // strength.
    const float fade = std::min(fadeSeconds, lifetime);
    if (fade <= 0.0f || age <= lifetime - fade) return 1.0f;
    return std::clamp((lifetime - age) / fade, 0.0f, 1.0f);
}

int DecalSet::aliveCount() const {
    const float now = Time::time();
    int n = 0;
    for (const Mark& m : marks_) n += Opacity(m, now) > 0.0f ? 1 : 0;
    return n;
}

void DecalSet::AppendQuads(RenderFrame& frame) const {
    const float now = Time::time();
    // Other effects may already be in the shared buffers, so the batch records where its own
    // indices start.
    const auto first = static_cast<std::uint32_t>(frame.effectIndices.size());
    for (const Mark& m : marks_) {
        const float opacity = Opacity(m, now);
        if (opacity <= 0.0f) continue;
        Color c = m.color;
        c.a *= opacity;
        const std::uint32_t rgba = c.ToRgba8();
        const float h = 0.5f * m.size;
        // Half-width axes turned about the vertical: size 2 at angle 0 gives (1, 0, 0) and (0, 0,
        // 1), so the corners lie 1 unit out each way.
        const Vec3 ax(m.cos * h, 0.0f, m.sin * h);
        const Vec3 az(-m.sin * h, 0.0f, m.cos * h);
        const auto base = static_cast<std::uint32_t>(frame.effectVertices.size());
        frame.effectVertices.push_back({m.position - ax - az, {0, 1}, rgba});
        frame.effectVertices.push_back({m.position + ax - az, {1, 1}, rgba});
        frame.effectVertices.push_back({m.position + ax + az, {1, 0}, rgba});
        frame.effectVertices.push_back({m.position - ax + az, {0, 0}, rgba});
        for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) frame.effectIndices.push_back(base + k);
    }
    const auto count = static_cast<std::uint32_t>(frame.effectIndices.size()) - first;
    if (count > 0) frame.effects.push_back({texture.get(), texture == nullptr, first, count});
}

}  // namespace ot
