/*
 * Refreshes the health display once per LateUpdate: the player's bar and red vignette, then the
 * boss's bar, then the bars over living members. Fraction turns a role's blood into a fill for all
 * three. Hits are not reported from outside but noticed by comparing the player's blood with the
 * last frame's, which starts two countdowns. Member bars come from a pool that grows on demand and
 * is dealt out anew each frame.
 */
#include "game/ui/UIHealth.h"

#include <algorithm>
#include <cmath>

#include "game/ai/Boss.h"
#include "game/ai/Member.h"
#include "game/data/GameContext.h"
#include "game/data/GlobalConfig.h"
#include "game/roles/Player.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ot {

namespace {
constexpr Color kBarColour{0.85f, 0.16f, 0.14f, 1.0f};
constexpr Color kFlashColour{1.0f, 1.0f, 1.0f, 1.0f};
// Length of one colour phase; a full blink of both colours takes twice this.
constexpr float kFlashPeriod = 0.1f;

// Every role is made under the game's role parent (spawned, or moved there when a placed one
// starts), so the roles are looked up among its children rather than in the whole scene (a walk
// of every object each frame); a scene without a game controller is searched whole.
template <class T>
void ActiveRoles(std::vector<T*>& out) {
    // Appends to the list, so the caller empties it first. Under the role parent just the direct
    // children are checked, while the fallback walks down from the scene's roots.
    const GameContext* game = GameContext::Current();
    const Transform* root = game != nullptr ? game->RoleParent() : nullptr;
    if (root == nullptr) {
        for (Transform* r : Scene::Current().roots()) r->gameObject().GetComponentsInChildren(out, false);
        return;
    }
    if (!root->gameObject().activeInHierarchy()) return;
    for (std::size_t i = 0; i < root->childCount(); ++i) {
        const GameObject& go = root->GetChild(i)->gameObject();
        if (!go.activeInHierarchy()) continue;
        if (T* t = go.GetComponent<T>()) out.push_back(t);
    }
}

template <class T>
T* FirstActiveRole() {
    // The same lookup, stopping at the first match, so child order decides between several roles.
    const GameContext* game = GameContext::Current();
    const Transform* root = game != nullptr ? game->RoleParent() : nullptr;
    if (root == nullptr) return FindObjectOfType<T>();
    if (!root->gameObject().activeInHierarchy()) return nullptr;
    for (std::size_t i = 0; i < root->childCount(); ++i) {
        const GameObject& go = root->GetChild(i)->gameObject();
        if (!go.activeInHierarchy()) continue;
        if (T* t = go.GetComponent<T>()) return t;
    }
    return nullptr;
}

// The game's own player when a game scene runs (while his object is active), else the first one.
const Player* ActivePlayer() {
    const GameContext* game = GameContext::Current();
    if (game == nullptr) return FindObjectOfType<Player>();
    const Player* p = game->GetPlayer();
    return p != nullptr && p->gameObject().activeInHierarchy() ? p : nullptr;
}
}  // namespace

void UIHealth::Reflect(TypeBuilder<UIHealth>& t) {
    t.Field("hpFill", &UIHealth::hpFill)
        .Field("hpText", &UIHealth::hpText)
        .Field("vignette", &UIHealth::vignette)
        .Field("bossBar", &UIHealth::bossBar)
        .Field("bossFill", &UIHealth::bossFill)
        .Field("bossName", &UIHealth::bossName)
        .Field("memberBarTemplate", &UIHealth::memberBarTemplate)
        .Field("memberBars", &UIHealth::memberBars);
}

float UIHealth::Fraction(const Role& role) {
    const RoleCfg* row = GlobalConfig::Instance().GetRoleCfg(role.Property().RoleType);
    // The negated comparison turns away a NaN Blood along with zero and negative ones, so the
    // division below has a positive divisor.
    if (row == nullptr || !(row->Blood > 0.0f)) return 0.0f;
    const float f = role.Property().Blood / row->Blood;
    // clamp alone would let a NaN through. Blood 30 of 120 gives 0.25; 150 of 120 gives 1.
    return std::isfinite(f) ? std::clamp(f, 0.0f, 1.0f) : 0.0f;
}

void UIHealth::Awake() {
    if (GameObject* v = vignette.get()) {
        // Passing true takes in inactive images as well. The list is made once, so an image put
        // under the vignette later is not tinted by UpdatePlayer.
        v->GetComponentsInChildren(vignetteImages_, true);
        v->SetActive(false);
    }
    if (GameObject* b = bossBar.get()) b->SetActive(false);
    if (GameObject* t = memberBarTemplate.get()) t->SetActive(false);
    if (Text* name = bossName.get()) name->SetText("僵尸Boss");  // the text looks itself up
}

void UIHealth::LateUpdate() {
    const float dt = Time::deltaTime();
    UpdatePlayer(dt);
    UpdateBoss();
    UpdateMembers();
}

void UIHealth::UpdatePlayer(float dt) {
    const Player* player = ActivePlayer();
    // Without an active player the bar, both countdowns and the vignette stay as they last were.
    if (player == nullptr) return;
    const float blood = std::max(player->Property().Blood, 0.0f);
    // lastBlood_ starts at -1, meaning no reading yet, so the first frame does not count as a hit.
    // Blood was floored at 0 above, so damage past zero starts no new flash.
    if (lastBlood_ >= 0.0f && blood < lastBlood_) {
        flashLeft_ = kFlashSeconds;
        hitLeft_ = kHitVignetteSeconds;
    }
    lastBlood_ = blood;
    flashLeft_ = std::max(flashLeft_ - dt, 0.0f);
    hitLeft_ = std::max(hitLeft_ - dt, 0.0f);

    const float fraction = Fraction(*player);
    if (Image* fill = hpFill.get()) {
        fill->SetFillAmount(fraction);
        // The remaining time is cut into 0.1 s phases, white on even ones: 0.55 s left is phase 5
        // and shows the bar colour, 0.45 s is phase 4 and shows white. The last phase is 0, so the
        // blink ends on white before the bar colour returns.
        const bool white = flashLeft_ > 0.0f && static_cast<int>(flashLeft_ / kFlashPeriod) % 2 == 0;
        fill->SetColor(white ? kFlashColour : kBarColour);
    }
    if (Text* text = hpText.get()) {
        const RoleCfg* row = GlobalConfig::Instance().GetRoleCfg(player->Property().RoleType);
        const int max = row != nullptr ? static_cast<int>(std::ceil(std::max(row->Blood, 0.0f))) : 0;
        // Both numbers round up, so a player with 0.4 blood left reads 1, and 0 appears only when
        // nothing is left.
        text->SetText(std::to_string(static_cast<int>(std::ceil(blood))) + " / " + std::to_string(max));
    }
    const float low = !player->IsDead() && fraction < kLowHealth ? kLowVignetteAlpha : 0.0f;
    // The stronger of the two wins rather than their sum. With 0.4 s of a hit left its share is
    // 0.55 * 0.4 / 0.5 = 0.44, above the steady 0.3; at 0.25 s it is 0.275 and the low-health red
    // takes over. A dead player gets no steady red, but his last hit still fades out.
    vignetteAlpha_ = std::max(low, kHitVignetteAlpha * hitLeft_ / kHitVignetteSeconds);
    if (GameObject* v = vignette.get()) {
        v->SetActive(vignetteAlpha_ > 0.0f);
        for (Image* image : vignetteImages_) {
            Color c = image->color();
            c.a = vignetteAlpha_;
            image->SetColor(c);
        }
    }
}

void UIHealth::UpdateBoss() {
    GameObject* bar = bossBar.get();
    if (bar == nullptr) return;
    Role* boss = boss_.get();
    // The search runs only while no living boss is known, so the current one keeps the bar until
    // it dies or is gone.
    if (boss == nullptr || boss->IsDead()) {
        const Boss* found = FirstActiveRole<Boss>();
        if (found != nullptr && found != boss && !found->IsDead()) {
            boss_ = const_cast<Boss*>(found);
            // Where the boss stood when found becomes the centre of the fight area; it does not
            // follow the boss as it walks.
            bossHome_ = found->transform().position();
            bossHit_ = false;
            boss = boss_.get();
        } else {
            bar->SetActive(false);
            return;
        }
    }
    const float fraction = Fraction(*boss);
    // Once seen below full the boss counts as hit for good, so the bar stays even if it heals or
    // the player walks off. A newly found boss resets this.
    bossHit_ = bossHit_ || fraction < 1.0f;
    const Player* player = ActivePlayer();
    const bool near = player != nullptr && glm::distance(player->transform().position(), bossHome_) <= kBossAreaRadius;
    const bool inArea = glm::distance(boss->transform().position(), bossHome_) <= kBossAreaRadius;
    // Before the first hit both must be within 15 of the home point: player at 10 and boss at 12
    // show the bar, player at 16 hides it.
    bar->SetActive(bossHit_ || (near && inArea));
    if (Image* fill = bossFill.get()) fill->SetFillAmount(fraction);
}

void UIHealth::UpdateMembers() {
    // Survivors fighting beside him: rescued members (their camp turns Member), alive.
    members_.clear();
    ActiveRoles(members_);
    const Camera* cam = Camera::main();
    std::size_t used = 0;
    for (Member* role : members_) {
        if (role->Camp != ECampType::Member || role->IsDead()) continue;
        // A new bar is made only when every pooled one is taken this frame. Without a template the
        // loop ends and the remaining members go without.
        if (used == memberBars_.size()) {
            const GameObject* tpl = memberBarTemplate.get();
            GameObject* copy = tpl != nullptr ? Instantiate(*tpl, memberBars.get()) : nullptr;
            if (copy == nullptr) break;
            Transform* f = copy->transform().Find("Fill");
            memberBars_.push_back({nullptr, copy, f != nullptr ? f->gameObject().GetComponent<Image>() : nullptr});
        }
        // Bars go by order, not by member, so a role may get another bar next frame; role, place
        // and fill are therefore all written again. The reference must not outlive this pass, as a
        // later push_back can move the vector.
        MemberBar& b = memberBars_[used++];
        b.role = role;
        GameObject* bar = b.bar.get();
        if (bar == nullptr) continue;
        Vec3 screen(0.0f, 0.0f, -1.0f);
        if (cam != nullptr) screen = cam->WorldToScreenPoint(role->transform().position() + Vec3(0, kHeadHeight, 0));
        // A z of zero or less means the head is not in front of the camera, where the projected x
        // and y would mislead. With no camera the bar is shown without being moved.
        bar->SetActive(screen.z > 0.0f || cam == nullptr);
        if (cam != nullptr) bar->transform().SetPosition({screen.x, screen.y, 0.0f});
        if (Image* fill = b.fill.get()) fill->SetFillAmount(Fraction(*role));
    }
    // Bars left over from a fuller frame are hidden and let go of their role: with three made and
    // two in use, the third is cleared here.
    for (std::size_t i = used; i < memberBars_.size(); ++i) {
        memberBars_[i].role = nullptr;
        if (GameObject* bar = memberBars_[i].bar.get()) bar->SetActive(false);
    }
}

std::size_t UIHealth::shownMemberBars() const {
    std::size_t n = 0;
    for (const MemberBar& b : memberBars_) n += b.role && b.bar && b.bar->activeSelf() ? 1 : 0;
    return n;
}

// The index counts shown bars, not places in the pool: with the middle one of three hidden, index
// 1 is the third bar. -1 stands for an index out of range or a bar without a fill image.
float UIHealth::memberBarFill(std::size_t index) const {
    std::size_t n = 0;
    for (const MemberBar& b : memberBars_) {
        if (!(b.role && b.bar && b.bar->activeSelf())) continue;
        if (n++ == index) return b.fill ? b.fill->fillAmount() : -1.0f;
    }
    return -1.0f;
}

}  // namespace ot
