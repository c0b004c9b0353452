/*
 * Points the player toward things outside the camera's view by sliding triangles along the
 * screen's border. About four times a second ChooseObjective picks one world point and FindThreats
 * fills the threat slots; in between, Update projects the stored targets anew each frame through
 * PlaceAtEdge, which either hides a mark or sets its place and turn. The marks are built once in
 * Awake and then switched on and off, so a mark's active state is also the record of whether it
 * shows. Survivors enter the list through Start and AddSurvivors.
 */
#include "game/flow/UIEdgeMarkers.h"

#include <algorithm>
#include <cmath>

#include "game/ai/Boss.h"
#include "game/ai/SaveRoleTrigger.h"
#include "game/flow/EndlessMode.h"
#include "game/flow/GameLogic.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelPartObject.h"
#include "game/roles/Player.h"
#include "game/roles/Role.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace ot {

namespace {
constexpr float kRefreshSeconds = 0.25f;
constexpr float kEdgeMargin = 36.0f;  // screen pixels between a mark and the screen's edge
constexpr float kBarrierShownSeconds = 30.0f;
constexpr float kBarrierReachedMetres = 5.0f;
constexpr float kThreatReachMetres = 22.0f;  // enemies farther away are not closing in yet
// One above the order CombatFeedback gives its gold labels, so the marks draw over them.
constexpr int kCanvasSortOrder = 6;
const Color kArrowColor{1.0f, 0.84f, 0.22f, 0.95f};
const Color kThreatColor{0.95f, 0.18f, 0.15f, 0.9f};

Text& MakeMark(Transform& parent, const char* name, int fontSize, const Color& color) {
    GameObject& go = GameObject::Create(name, &parent);
    auto& r = go.AddComponent<RectTransform>();
    r.SetAnchors(Vec2(0.0f), Vec2(0.0f));
    r.SetSizeDelta(Vec2(static_cast<float>(fontSize) * 1.4f));
    Text& t = go.AddComponent<Text>();
    t.SetText("\u25B2");  // an upward triangle, turned toward what it marks
    t.SetFontSize(fontSize);
    t.SetAlignment(TextAnchor::MiddleCenter);
    // Otherwise a mark lying over a button could take the click meant for it.
    t.SetRaycastTarget(false);
    t.SetColor(color);
    go.SetActive(false);
    return t;
}
}  // namespace

Ref<UIEdgeMarkers> UIEdgeMarkers::instance_;

// The marker that woke last becomes the one AddSurvivors reaches.
void UIEdgeMarkers::Awake() {
    instance_ = this;
    // A canvas lays itself out over the screen only as a root object; it goes with the scene.
    GameObject& root = GameObject::Create("EdgeMarkers");
    root.AddComponent<RectTransform>();
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.SetSortOrder(kCanvasSortOrder);
    canvas_ = &canvas;
    arrow_ = &MakeMark(root.transform(), "ObjectiveArrow", 44, kArrowColor);
    for (Ref<Text>& m : marks_) m = &MakeMark(root.transform(), "ThreatMark", 22, kThreatColor);
    candidates_.reserve(64);
}

// Takes in the triggers already in the scene. One that also arrives through AddSurvivors is stored
// once, because AddSurvivor compares addresses.
void UIEdgeMarkers::Start() {
    for (SaveRoleTrigger* t : FindObjectsOfType<SaveRoleTrigger>()) AddSurvivor(*t);
}

void UIEdgeMarkers::AddSurvivors(GameObject& placed) {
    UIEdgeMarkers* markers = instance_.get();
    if (markers == nullptr) return;
    std::vector<SaveRoleTrigger*> found;
    placed.GetComponentsInChildren(found, true);
    for (SaveRoleTrigger* t : found) markers->AddSurvivor(*t);
}

void UIEdgeMarkers::AddSurvivor(SaveRoleTrigger& trigger) {
    // Rescued survivors' triggers are gone: their places are reused, so the list stays short.
    std::erase_if(survivors_, [](const Ref<SaveRoleTrigger>& r) { return r.get() == nullptr; });
    for (const Ref<SaveRoleTrigger>& r : survivors_) {
        if (r.get() == &trigger) return;
    }
    survivors_.emplace_back(&trigger);
}

bool UIEdgeMarkers::arrowShown() const {
    const Text* a = arrow_.get();
    return a != nullptr && a->gameObject().activeSelf();
}

// A hidden arrow still reports the place it last had, so check arrowShown first; with no arrow the
// result is (0, 0).
Vec2 UIEdgeMarkers::arrowPosition() const {
    const Text* a = arrow_.get();
    return a != nullptr ? Vec2(a->transform().position()) : Vec2(0.0f);
}

int UIEdgeMarkers::threatMarksShown() const {
    int n = 0;
    for (const Ref<Text>& m : marks_) n += m.get() != nullptr && m->gameObject().activeSelf() ? 1 : 0;
    return n;
}

// Tries the sources in a fixed order and returns the first that yields a point. It also changes
// state: it notices level changes, expires the barrier and caches the boss, so it belongs in
// Refresh and not in a plain query.
std::optional<Vec3> UIEdgeMarkers::ChooseObjective() {
    LevelManager* levels = LevelManager::Instance();
    const bool endless = EndlessMode::Instance() != nullptr;
    if (levels == nullptr && !endless) return std::nullopt;
    LevelData* level = levels != nullptr ? levels->curLevelData.get() : nullptr;
    // Comparing with the level seen last turns a level change into a single event. On the first
    // call seenLevel_ is empty, so the current level is recorded and no barrier is set.
    if (levels != nullptr && level != seenLevel_.get()) {
        // The level that just passed opened its barriers: point at the first one still there.
        if (const LevelData* passed = seenLevel_.get()) {
            for (const Ref<LevelPartObject>& part : passed->partObjRefs) {
                if (const LevelPartObject* p = part.get()) {
                    openedBarrier_ = p->transform().position();
                    barrierUntil_ = Time::time() + kBarrierShownSeconds;
                    break;
                }
            }
        }
        seenLevel_ = level;
    }
    const GameLogic* logic = GameLogic::Instance();
    const Player* player = logic != nullptr ? logic->GetPlayer() : nullptr;
    // Without a player, distances are measured from the world's origin and the barrier cannot
    // count as reached.
    const Vec3 here = player != nullptr ? player->transform().position() : Vec3(0.0f);
    auto asks = [levels](ECondition c) { return levels != nullptr && levels->curPassDatas.count(c) != 0; };
    // The endless mode has no levels: a survivor waiting there is always worth the walk.
    if (endless || asks(ECondition::SaveSurviver)) {
        // The nearest survivor still waiting.
        std::optional<Vec3> nearest;
        for (const Ref<SaveRoleTrigger>& t : survivors_) {
            const SaveRoleTrigger* trigger = t.get();
            // An inactive trigger is skipped but stays in the list, so it counts again once it is
            // switched on.
            if (trigger == nullptr || !trigger->gameObject().activeInHierarchy()) continue;
            const Vec3 p = trigger->transform().position();
            if (!nearest || glm::length(p - here) < glm::length(*nearest - here)) nearest = p;
        }
        if (nearest) return nearest;
    }
    // The time limit was set when the level changed and keeps running while a survivor takes
    // precedence, so the barrier may already have expired when its turn comes.
    if (openedBarrier_) {
        const bool reached = player != nullptr && glm::length(here - *openedBarrier_) < kBarrierReachedMetres;
        if (reached || Time::time() > barrierUntil_) {
            openedBarrier_.reset();
        } else {
            return openedBarrier_;
        }
    }
    if (asks(ECondition::UntilDead)) {
        // The boss found earlier is kept until it dies or is destroyed; the children of RoleRoot
        // are searched again only then, or while none has been found.
        Role* boss = boss_.get();
        if (boss == nullptr || boss->IsDead()) {
            boss_ = nullptr;
            if (const Transform* roles = logic != nullptr ? logic->RoleRoot.get() : nullptr) {
                for (std::size_t i = 0; i < roles->childCount(); ++i) {
                    GameObject& go = roles->GetChild(i)->gameObject();
                    Role* role = go.activeInHierarchy() && go.GetComponent<Boss>() != nullptr ? go.GetComponent<Role>()
                                                                                              : nullptr;
                    if (role != nullptr && !role->IsDead()) {
                        boss_ = role;
                        break;
                    }
                }
            }
        }
        if (const Role* b = boss_.get()) return b->transform().position();
    }
    return std::nullopt;
}

// Fills threats_ with the nearest living enemies within reach, nearest first. Only direct children
// of RoleRoot are looked at.
void UIEdgeMarkers::FindThreats(const Vec3& playerPos) {
    // Clearing keeps the vector's capacity, so the space reserved in Awake serves again at each
    // refresh.
    candidates_.clear();
    const GameLogic* logic = GameLogic::Instance();
    const Transform* roles = logic != nullptr ? logic->RoleRoot.get() : nullptr;
    if (roles != nullptr) {
        for (std::size_t i = 0; i < roles->childCount(); ++i) {
            GameObject& go = roles->GetChild(i)->gameObject();
            if (!go.activeInHierarchy()) continue;
            Role* role = go.GetComponent<Role>();
            if (role == nullptr || role->Camp != ECampType::Enemy || role->IsDead()) continue;
            const float d = glm::length(role->transform().position() - playerPos);
            if (d < kThreatReachMetres) candidates_.emplace_back(d, role);
        }
    }
    const std::size_t keep = std::min<std::size_t>(candidates_.size(), kThreatMarks);
    // Only the first `keep` entries need to be in order: with 20 candidates the 8 nearest move to
    // the front and the other 12 stay unsorted. The comparison uses the distance alone, never the
    // pointer.
    std::partial_sort(candidates_.begin(), candidates_.begin() + static_cast<std::ptrdiff_t>(keep), candidates_.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
    // Slots beyond the candidates are emptied, so Update hides their marks: with 3 enemies near,
    // slots 3 to 7 become null.
    for (std::size_t i = 0; i < threats_.size(); ++i) threats_[i] = i < keep ? candidates_[i].second : nullptr;
}

// With no player the threats of the previous refresh stay in their slots; Update still hides those
// that have died or gone.
void UIEdgeMarkers::Refresh() {
    objective_ = ChooseObjective();
    const GameLogic* logic = GameLogic::Instance();
    if (const Player* player = logic != nullptr ? logic->GetPlayer() : nullptr) {
        FindThreats(player->transform().position());
    }
}

// Projects the point, and if it is off the screen follows the line from the centre toward it until
// the inset border. The caller need not hide the mark first, as each path sets its active state.
bool UIEdgeMarkers::PlaceAtEdge(Text& mark, const Vec3& world) const {
    const Camera* cam = Camera::main();
    const Canvas* canvas = canvas_.get();
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // A screen no larger than both margins together would make the distances from the centre to
    // the inset border zero or negative, which would put the mark on the wrong side.
    if (cam == nullptr || canvas == nullptr || w <= 2.0f * kEdgeMargin || h <= 2.0f * kEdgeMargin) {
        mark.gameObject().SetActive(false);
        return false;
    }
    const Vec3 s = cam->WorldToScreenPoint(world);
    const bool inView = s.z > 0.0f && s.x >= 0.0f && s.x <= w && s.y >= 0.0f && s.y <= h;
    if (inView) {
        mark.gameObject().SetActive(false);
        return false;
    }
    const Vec2 centre(w * 0.5f, h * 0.5f);
    Vec2 dir = Vec2(s) - centre;
    if (s.z <= 0.0f) dir = -dir;  // behind the camera the projection is mirrored
    // A point straight behind the camera projects onto the centre and gives no direction; downward
    // stands in for it.
    if (glm::length(dir) < 1e-3f) dir = Vec2(0.0f, -1.0f);
    // Along the direction until the first edge of the inset screen.
    const float tx = std::abs(dir.x) > 1e-6f ? (centre.x - kEdgeMargin) / std::abs(dir.x) : 1e9f;
    // A direction parallel to an edge never meets it; the huge factor lets the other axis win the
    // minimum below and avoids dividing by zero.
    const float ty = std::abs(dir.y) > 1e-6f ? (centre.y - kEdgeMargin) / std::abs(dir.y) : 1e9f;
    // On a 1280 by 720 screen a point projected to (1920, 360) gives dir (1280, 0) and tx = (640 -
    // 36) / 1280, about 0.472. The mark lands at (1244, 360), 36 pixels from the right edge.
    const Vec2 at = centre + dir * std::min(tx, ty);
    // The position so far is in pixels while the anchored position is in canvas units, hence the
    // division; a factor not above zero is replaced by 1.
    const float scale = canvas->scaleFactor() > 0.0f ? canvas->scaleFactor() : 1.0f;
    if (RectTransform* r = RectTransform::Of(mark.gameObject())) r->SetAnchoredPosition(at / scale);
    // The triangle points up; turn it toward the direction (counter-clockwise angles).
    const float degrees = std::atan2(dir.y, dir.x) * 57.2957795f - 90.0f;
    // For a target to the right atan2 gives 0 and the turn is -90 degrees, which lays the upward
    // triangle on its side, pointing right.
    mark.transform().SetLocalEulerAngles({0.0f, 0.0f, degrees});
    mark.gameObject().SetActive(true);
    return true;
}

void UIEdgeMarkers::Update() {
    // Unscaled time keeps the refresh going while the game's time scale is 0.
    const float dt = Time::unscaledDeltaTime();
    sinceRefresh_ += dt;
    // sinceRefresh_ starts at a huge value, so the first Update refreshes at once instead of
    // waiting a quarter of a second.
    if (sinceRefresh_ >= kRefreshSeconds) {
        sinceRefresh_ = 0.0f;
        Refresh();
    }
    if (Text* arrow = arrow_.get()) {
        if (objective_) {
            PlaceAtEdge(*arrow, *objective_);
        } else {
            arrow->gameObject().SetActive(false);
        }
    }
    for (std::size_t i = 0; i < marks_.size(); ++i) {
        Text* mark = marks_[i].get();
        if (mark == nullptr) continue;
        const Role* role = threats_[i].get();
        // A role can die or be destroyed between two refreshes, so it is checked each frame before
        // its position is read.
        if (role == nullptr || role->IsDead()) {
            mark->gameObject().SetActive(false);
            continue;
        }
        // Aims one unit above the role's origin.
        PlaceAtEdge(*mark, role->transform().position() + Vec3(0.0f, 1.0f, 0.0f));
    }
}

}  // namespace ot
