#pragma once
// Health on screen: the old man's bar with its number (flashing when hit), a red vignette on every
// hit and steadily below a quarter of his health, bars over the survivors fighting beside him,
// and the boss's bar with its name at the top while the fight with it is on.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ot {

class Image;
class Member;
class Role;
class Text;

/// Every bar is a role's current Blood over its table row's Blood.
class UIHealth : public Behaviour {
public:
    Ref<Image> hpFill;
    Ref<Text> hpText;
    Ref<GameObject> vignette;
    Ref<GameObject> bossBar;
    Ref<Image> bossFill;
    Ref<Text> bossName;
    /// One bar over a survivor's head: a copy of this (inactive) template, its fill a child "Fill".
    Ref<GameObject> memberBarTemplate;
    Ref<Transform> memberBars;

    /// How full a role's bar is: current Blood over the row's, within [0, 1] (0 without a row).
    static float Fraction(const Role& role);
    /// Tuning, each with its reason.
    static constexpr float kFlashSeconds = 0.6f;        // the bar blinks this long after a hit
    static constexpr float kHitVignetteSeconds = 0.5f;  // a hit reddens the edges this long
    static constexpr float kHitVignetteAlpha = 0.55f;
    static constexpr float kLowHealth = 0.25f;  // below this the edges stay red
    static constexpr float kLowVignetteAlpha = 0.3f;
    static constexpr float kBossAreaRadius = 15.0f;  // the boss tree's leave distance: its fight area
    static constexpr float kHeadHeight = 2.3f;       // a survivor's bar floats this high over his feet

    float vignetteAlpha() const { return vignetteAlpha_; }
    bool flashing() const { return flashLeft_ > 0.0f; }
    /// Survivor bars shown now (tests).
    std::size_t shownMemberBars() const;
    float memberBarFill(std::size_t index) const;

    static void Reflect(TypeBuilder<UIHealth>& t);

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void UpdatePlayer(float dt);
    void UpdateBoss();
    void UpdateMembers();

    struct MemberBar {
        Ref<Role> role;
        Ref<GameObject> bar;
        Ref<Image> fill;
    };
    std::vector<MemberBar> memberBars_;
    std::vector<Image*> vignetteImages_;
    std::vector<Member*> members_;  // reused each frame
    float lastBlood_ = -1.0f;
    float flashLeft_ = 0.0f;
    float hitLeft_ = 0.0f;
    float vignetteAlpha_ = 0.0f;
    Ref<Role> boss_;
    Vec3 bossHome_{0.0f};
    bool bossHit_ = false;
};

}  // namespace ot
