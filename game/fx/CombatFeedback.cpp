/*
 * Turns combat events into short-lived effects: blood marks, gold labels, tracers, stride sounds
 * and a camera shake. Awake builds the objects once, and the On... methods reuse them instead of
 * creating more during play. Labels and tracers take slots in turn, and Update ages them and
 * switches them off when their time is up. Hits on the player and explosions feed one shared
 * trauma value, which Update drains and ShakeOffset turns into a displacement for a caller to
 * apply.
 */
#include "game/fx/CombatFeedback.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/settings/GameSettings.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/DecalSet.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace ot {

namespace {
const Color kBlood{0.42f, 0.02f, 0.03f, 0.85f};
const Color kGold{1.0f, 0.84f, 0.22f, 1.0f};
const Color kTracer{1.0f, 0.93f, 0.6f, 0.9f};
constexpr int kCanvasSortOrder = 5;  // over the world, under the HUD's own canvases

/// A well-spread value in [0, 1) from a counter, for the look of marks (never the game's random).
float Scatter(std::uint32_t n) {
    n = (n ^ 61u) ^ (n >> 16);
    n *= 9u;
    n ^= n >> 4;
    n *= 0x27d4eb2du;
    n ^= n >> 15;
    // The low 16 bits run from 0 to 65535, so the result stays below 1.
    return static_cast<float>(n & 0xFFFFu) / 65536.0f;
}
}  // namespace

Ref<CombatFeedback> CombatFeedback::instance_;

void CombatFeedback::Awake() {
    instance_ = this;
    BuildPools();
    shakeEnabled_ = GameSettings::Current().screenShake();
    // The listener captures `this`, so OnDestroy must remove it; a later settings change would
    // otherwise call into a destroyed object.
    settingsListener_ = GameSettings::AddListener([this](std::string_view key) {
        if (key == Settings::kScreenShake) shakeEnabled_ = GameSettings::Current().screenShake();
    });
}

void CombatFeedback::OnDestroy() {
    GameSettings::RemoveListener(settingsListener_);
    // Another instance may have woken and taken the place already; its registration must survive
    // this one's end.
    if (instance_.get() == this) instance_ = nullptr;
}

void CombatFeedback::BuildPools() {
    GameObject& marks = GameObject::Create("BloodMarks", &transform());
    auto set = std::make_unique<DecalSet>();
    set->capacity = fx_tuning::kBloodMarks;
    set->lifetime = fx_tuning::kBloodSeconds;
    set->fadeSeconds = fx_tuning::kBloodFadeSeconds;
    // The set is configured before it is handed over with std::move; from then on decals_ is the
    // way to reach it.
    decals_ = &static_cast<DecalSet&>(marks.AddComponent(std::move(set)));

    // A canvas lays itself out over the screen only as a root object; it goes with the scene.
    GameObject& root = GameObject::Create("GoldLabels");
    root.AddComponent<RectTransform>();
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.SetSortOrder(kCanvasSortOrder);
    canvas_ = &canvas;
    for (GoldLabel& g : gold_) {
        GameObject& go = GameObject::Create("Gold", &root.transform());
        auto& r = go.AddComponent<RectTransform>();
        // Lower-left anchors let PlaceGoldLabel use screen coordinates measured from that corner.
        r.SetAnchors(Vec2(0.0f), Vec2(0.0f));
        r.SetSizeDelta(Vec2(160.0f, 48.0f));
        Text& text = go.AddComponent<Text>();
        text.SetFontSize(30);
        text.SetAlignment(TextAnchor::MiddleCenter);
        text.SetRaycastTarget(false);
        text.SetColor(kGold);
        text.SetText("+0");
        g.text = &text;
        go.SetActive(false);
    }

    GameObject& voices = GameObject::Create("Strides", &transform());
    // Makes one sound source under the shared parent. The player's step is not spatial and sounds
    // the same wherever the camera is; the shuffles are placed in the world and fade linearly from
    // 2 units out to the hearing limit.
    const auto voice = [&voices](const char* clip, float volume, bool spatial) {
        GameObject& go = GameObject::Create(clip, &voices.transform());
        AudioSource& src = go.AddComponent<AudioSource>();
        src.SetClip(Resources::LoadAsset<AudioClip>(std::string("Sounds/") + clip));
        src.SetVolume(volume);
        src.SetPlayOnAwake(false);
        if (spatial) {
            src.SetSpatialBlend(1.0f);
            src.SetRolloffMode(AudioRolloffMode::Linear);
            src.SetMinDistance(2.0f);
            src.SetMaxDistance(fx_tuning::kShuffleHeardMetres);
        }
        return &src;
    };
    step_ = voice("footstep", fx_tuning::kStepVolume, false);
    for (Ref<AudioSource>& s : shuffles_) s = voice("zombie_shuffle", fx_tuning::kShuffleVolume, true);

    GameObject& lines = GameObject::Create("Tracers", &transform());
    for (Tracer& t : tracers_) {
        GameObject& go = GameObject::Create("Tracer", &lines.transform());
        LineRenderer& line = go.AddComponent<LineRenderer>();
        line.SetPositionCount(2);
        line.SetWidth(fx_tuning::kTracerWidth);
        line.SetColor(kTracer);
        t.line = &line;
        go.SetActive(false);
    }
}

void CombatFeedback::OnRoleHit(const Vec3& rolePosition, bool isPlayer) {
    if (DecalSet* d = decals_.get()) {
        // Each mark uses two neighbouring counter values, 2n for the size and 2n + 1 for the
        // angle, so the two vary independently of each other. Sizes run from 0.55 to just under
        // 1.05.
        const std::uint32_t n = marks_++;
        const float size = 0.55f + 0.5f * Scatter(n * 2u);
        const float angle = 6.2831853f * Scatter(n * 2u + 1u);
        // The mark is laid at height 0 whatever the role's own height, so the ground is taken to
        // be at y = 0.
        d->Add(Vec3(rolePosition.x, 0.0f, rolePosition.z), size, kBlood, angle);
    }
    if (isPlayer) AddShake(fx_tuning::kShakeOnPlayerHit);
}

void CombatFeedback::OnGoldPaid(const Vec3& worldPosition, std::int32_t gold) {
    if (gold <= 0) return;
    // Slots are used in rotation, so the next one is the one handed out longest ago. When payments
    // come faster than labels fade, a label still showing is taken over and starts again.
    GoldLabel& g = gold_[nextGold_];
    nextGold_ = (nextGold_ + 1) % gold_.size();
    Text* text = g.text.get();
    if (text == nullptr) return;
    std::string label = "+";
    label += std::to_string(gold);
    text->SetText(label);
    g.world = worldPosition + Vec3(0.0f, 2.2f, 0.0f);
    g.age = 0.0f;
    g.showing = true;
    text->gameObject().SetActive(true);
    // Placed at once, so the label does not appear for a frame where its last use left it.
    PlaceGoldLabel(g);
}

void CombatFeedback::OnShot(const Vec3& muzzle, const Vec3& direction) {
    const float len = glm::length(direction);
    // Written as a negated comparison so that a NaN length is turned away along with a zero one;
    // the division below needs a real length.
    if (!(len > 1e-4f)) return;
    Tracer& t = tracers_[nextTracer_];
    nextTracer_ = (nextTracer_ + 1) % tracers_.size();
    LineRenderer* line = t.line.get();
    if (line == nullptr) return;
    line->SetPosition(0, muzzle);
    line->SetPosition(1, muzzle + direction / len * fx_tuning::kTracerLength);
    // Update faded the colour during the slot's last use, so full strength is restored here.
    line->SetColor(kTracer);
    t.age = 0.0f;
    t.showing = true;
    line->gameObject().SetActive(true);
}

void CombatFeedback::OnStride(const Vec3& position, bool isPlayer) {
    if (isPlayer) {
        if (AudioSource* s = step_.get()) {
            s->Play();
            ++stepsPlayed_;
        }
        return;
    }
    const Camera* cam = Camera::main();
    if (cam == nullptr) return;
    const Vec3 eye = cam->transform().position();
    // Height is left out, so the camera's elevation does not count against the hearing distance.
    if (glm::length(Vec3(position.x - eye.x, 0.0f, position.z - eye.z)) > fx_tuning::kShuffleHeardMetres) return;
    for (const Ref<AudioSource>& r : shuffles_) {
        AudioSource* s = r.get();
        // A voice still sounding is left to finish. When none is free the stride stays silent,
        // which caps how many shuffles overlap.
        if (s == nullptr || s->isPlaying()) continue;
        s->transform().SetPosition(position);
        s->Play();
        return;
    }
}

int CombatFeedback::shufflesPlaying() const {
    int n = 0;
    for (const Ref<AudioSource>& r : shuffles_) n += r.get() != nullptr && r->isPlaying() ? 1 : 0;
    return n;
}

// Shakes by how near the blast is to the spot the camera looks at, not to the camera itself, which
// may stand well away from the action.
void CombatFeedback::OnExplosion(const Vec3& position) {
    const Camera* cam = Camera::main();
    if (cam == nullptr) return;
    const Vec3 eye = cam->transform().position();
    const Vec3 fwd = cam->transform().forward();
    // Where the view's centre meets the ground (the camera's own point when it looks level).
    const Vec3 target = fwd.y < -1e-3f ? eye + fwd * (-eye.y / fwd.y) : eye;
    // With the camera at height 10 and a forward vector of (0, -0.8, 0.6), the ray is followed for
    // 10 / 0.8 = 12.5 units and meets the ground 7.5 units ahead. Distance is then taken from that
    // point along the ground.
    const float d = glm::length(Vec3(position.x - target.x, 0.0f, position.z - target.z));
    // Full strength at the centre of view, half of it at half the reach, and nothing from the
    // reach outward, where AddShake drops the zero.
    const float falloff = 1.0f - std::clamp(d / fx_tuning::kShakeExplosionReach, 0.0f, 1.0f);
    AddShake(fx_tuning::kShakeOnExplosion * falloff);
}

void CombatFeedback::AddShake(float amount) {
    // Also refuses NaN, which would otherwise stick in trauma_.
    if (!(amount > 0.0f)) return;
    // Hits add up but stop at 1, so ShakeOffset stays within its largest displacement however many
    // land together.
    trauma_ = std::min(1.0f, trauma_ + amount);
}

Vec3 CombatFeedback::ShakeOffset() const {
    if (!shakeEnabled_ || trauma_ <= 0.0f) return Vec3(0.0f);
    // Squaring makes small shocks subtle and lets the shake die away softly: a trauma of 0.5 gives
    // a quarter of the full offset. The wave weights add up to 1, so x and z stay within k and y
    // within half of it.
    const float k = trauma_ * trauma_ * fx_tuning::kShakeMaxOffset;
    const float c = shakeClock_;
    // Three incommensurate waves per axis read as a jolt, not a wobble.
    return {k * (std::sin(c * 47.0f) * 0.6f + std::sin(c * 83.0f + 1.3f) * 0.4f), k * 0.5f * std::sin(c * 61.0f + 2.1f),
            k * (std::sin(c * 53.0f + 0.7f) * 0.6f + std::sin(c * 97.0f + 2.9f) * 0.4f)};
}

int CombatFeedback::goldTextsShowing() const {
    return static_cast<int>(std::count_if(gold_.begin(), gold_.end(), [](const GoldLabel& g) { return g.showing; }));
}

// The index counts visible labels in slot order, which after the rotation wraps need not be the
// order of payment. An index out of range gives null.
const Text* CombatFeedback::goldText(int index) const {
    int i = 0;
    for (const GoldLabel& g : gold_) {
        if (!g.showing) continue;
        if (i++ == index) return g.text.get();
    }
    return nullptr;
}

int CombatFeedback::tracersShowing() const {
    return static_cast<int>(std::count_if(tracers_.begin(), tracers_.end(), [](const Tracer& t) { return t.showing; }));
}

void CombatFeedback::PlaceGoldLabel(GoldLabel& g) const {
    Text* text = g.text.get();
    const Camera* cam = Camera::main();
    const Canvas* canvas = canvas_.get();
    if (text == nullptr || cam == nullptr || canvas == nullptr) return;
    const Vec3 s = cam->WorldToScreenPoint(g.world);
    // The share of the label's time that has passed, from 0 to 1; it drives both the rise and the
    // fade.
    const float life = std::clamp(g.age / fx_tuning::kGoldTextSeconds, 0.0f, 1.0f);
    const float scale = canvas->scaleFactor() > 0.0f ? canvas->scaleFactor() : 1.0f;
    if (RectTransform* r = RectTransform::Of(text->gameObject())) {
        // The projected point is in pixels and is divided into canvas units, while the rise is
        // added afterwards and so is itself in canvas units.
        r->SetAnchoredPosition(Vec2(s.x / scale, s.y / scale + fx_tuning::kGoldTextRise * life));
    }
    Color c = kGold;
    // Opaque for the first half, then fading evenly: at life 0.75 the alpha is 1 - 0.25 * 2 = 0.5.
    c.a = life < 0.5f ? 1.0f : 1.0f - (life - 0.5f) * 2.0f;
    text->SetColor(c);
    // Behind the camera it would show mirrored; hide it instead.
    text->SetEnabled(s.z > 0.0f);
}

void CombatFeedback::Update() {
    const float dt = Time::deltaTime();
    if (dt <= 0.0f) return;  // paused: everything holds still
    // The clock moves with game time only, so during a pause ShakeOffset keeps returning the same
    // value.
    shakeClock_ += dt;
    trauma_ = std::max(0.0f, trauma_ - fx_tuning::kShakeDecayPerSecond * dt);
    for (GoldLabel& g : gold_) {
        if (!g.showing) continue;
        g.age += dt;
        Text* text = g.text.get();
        // A label whose text object is gone gives up its slot here, so goldTextsShowing does not
        // go on counting it.
        if (g.age >= fx_tuning::kGoldTextSeconds || text == nullptr) {
            g.showing = false;
            if (text != nullptr) text->gameObject().SetActive(false);
            continue;
        }
        PlaceGoldLabel(g);
    }
    for (Tracer& t : tracers_) {
        if (!t.showing) continue;
        t.age += dt;
        LineRenderer* line = t.line.get();
        if (t.age >= fx_tuning::kTracerSeconds || line == nullptr) {
            t.showing = false;
            if (line != nullptr) line->gameObject().SetActive(false);
            continue;
        }
        Color c = kTracer;
        // Fades from the tracer colour's own alpha of 0.9 rather than from 1, so half way through
        // it stands at 0.45.
        c.a *= 1.0f - t.age / fx_tuning::kTracerSeconds;
        line->SetColor(c);
    }
}

}  // namespace ot
