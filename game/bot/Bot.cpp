/*
 * Plays the game on its own: once per rendered frame it reads the state of the scene and queues
 * scripted input, so it acts through the same controls as a player. Open screens come first, then
 * danger, then fighting, then walking to a goal. WalkTo turns a goal into a path, and Steer turns
 * the next stretch into stick input. The held stick and held trigger are remembered in
 * joystickDown_ and useHeld_, so code that stops moving or firing must go through Release and
 * ReleaseUse.
 */
#include "game/bot/Bot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/ai/EnemySpawner.h"
#include "game/ai/SaveRoleTrigger.h"
#include "game/ai/SubtitleManager.h"
#include "game/bot/BotTuning.h"
#include "game/data/GlobalConfig.h"
#include "game/flow/GameLogic.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelManager.h"
#include "game/flow/UIMainMenu.h"
#include "game/props/BaseProp.h"
#include "game/props/BasePropData.h"
#include "game/props/GrenadeEntity.h"
#include "game/props/PropManager.h"
#include "game/props/RolePropComponent.h"
#include "game/roles/Player.h"
#include "game/ui/MsgBoxManager.h"
#include "game/ui/UIBag.h"
#include "game/ui/UIBagItem.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIOkMsgBox.h"
#include "game/ui/UIStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace ot {

namespace bt = bot_tuning;

namespace {

// These ids must match the loaded tables: the first is looked up as a role row, the second is
// compared with a role's RoleType, the third with a prop's PropType.
constexpr std::int32_t kPlayerRow = 1;
constexpr std::int32_t kBossType = 7;
constexpr std::int32_t kGrenadeType = 8;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Height is ignored: from (0, 5, 0) to (3, 0, 4) the distance is 5.
float FlatDistance(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

// Gives a level unit vector, or zero when there is hardly any level part. Steer relies on that
// zero to let go of the stick.
Vec3 Flat(const Vec3& v) {
    const Vec2 d(v.x, v.z);
    const float n = glm::length(d);
    return n > 1e-5f ? Vec3(d.x / n, 0.0f, d.y / n) : Vec3(0.0f);
}

// Accepts null, so callers can pass an unset reference straight in.
bool Shown(const Component* c) {
    return c != nullptr && c->gameObject().activeInHierarchy();
}

Vec2 CentreOf(const Component& c) {
    const RectTransform* r = c.gameObject().GetComponent<RectTransform>();
    return r != nullptr ? r->worldRect().center() : Vec2(0.0f);
}

}  // namespace

Bot::Bot(std::uint64_t seed, Mode mode) : rng_(seed ^ 0x9E3779B97F4A7C15ull), mode_(mode) {
    // Shifts and xors keep a zero state at zero for good, so a seed that cancels the constant must
    // be replaced.
    if (rng_ == 0) rng_ = 1;
}

float Bot::NextFloat() {
    // xorshift64*: the bot's own sequence, so its choices never move the game's random source.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    // The top 24 bits divided by 2^24 give a value from 0 up to but not including 1, and a float
    // holds each of them exactly.
    return static_cast<float>((rng_ * 2685821657736338717ull) >> 40) / static_cast<float>(1ull << 24);
}

void Bot::Pointer(int id, PointerEvent::Phase phase, const Vec2& at, int delay) {
    ScriptedEvent e;
    // The earliest frame is the next one: at frame 100 a delay of 0 gives 101 and a delay of 1
    // gives 102.
    e.frame = Time::frameCount() + 1 + static_cast<std::uint64_t>(delay);
    e.kind = ScriptedEvent::Kind::Pointer;
    e.pointer.id = id;
    e.pointer.phase = phase;
    e.pointer.position = at;
    InputSystem::Get().Queue(e);
}

// The event is taken by value and stamped here, so a caller may change and queue the same one
// again, as Press does for down and up.
void Bot::Queue(ScriptedEvent e, int delay) {
    e.frame = Time::frameCount() + 1 + static_cast<std::uint64_t>(delay);
    InputSystem::Get().Queue(e);
}

// An event carries one axis, so a direction takes two. A zero vector centres the stick.
void Bot::Stick(const Vec2& direction) {
    ScriptedEvent e;
    e.kind = ScriptedEvent::Kind::GamepadAxis;
    e.axis = GamepadAxis::LeftX;
    e.value = direction.x;
    Queue(e);
    e.axis = GamepadAxis::LeftY;
    e.value = direction.y;
    Queue(e);
}

// The pull and the let-go are separate events: whoever sends 1 must see that a 0 follows, or the
// prop stays in use.
void Bot::Trigger(float value, int delay) {
    ScriptedEvent e;
    e.kind = ScriptedEvent::Kind::GamepadAxis;
    e.axis = GamepadAxis::RightTrigger;
    e.value = value;
    Queue(e, delay);
}

// Down falls on the next frame and up on the one after, so the two are not merged into a single
// frame.
void Bot::Press(GamepadButton button) {
    ScriptedEvent e;
    e.kind = ScriptedEvent::Kind::GamepadButton;
    e.button = button;
    e.down = true;
    Queue(e);
    e.down = false;
    Queue(e, 1);
}

void Bot::PressKey(KeyCode key) {
    ScriptedEvent e;
    e.kind = ScriptedEvent::Kind::Key;
    e.key = key;
    e.down = true;
    Queue(e);
    e.down = false;
    Queue(e, 1);
}

void Bot::Tap(const Vec2& at) {
    Pointer(bt::kTapFinger, PointerEvent::Phase::Down, at, 0);
    Pointer(bt::kTapFinger, PointerEvent::Phase::Up, at, 1);
    ++taps_;
}

void Bot::TapButton(const Button& button) {
    Tap(CentreOf(button));
}

// Returns true when a key was queued, not when the hand has changed; the change comes in a later
// frame, so callers wait on bagWait_ before looking again. It is false without a bag or when none
// of the first five slots shows this kind.
bool Bot::TapSlot(std::int32_t propType) {
    const GameLogic* logic = GameLogic::Instance();
    const UIBag* bag = logic != nullptr && logic->UIMain ? logic->UIMain->Bag.get() : nullptr;
    if (bag == nullptr) return false;
    // The slot keys 1 to 5 choose the strip's slots in order, as a keyboard player's do.
    for (std::size_t i = 0; i < bag->items.size() && i < 5; ++i) {
        const UIBagItem* slot = bag->items[i].get();
        if (!Shown(slot) || !slot->PropData() || slot->PropData()->Cfg == nullptr) continue;
        if (slot->PropData()->Cfg->PropType != propType) continue;
        // Slot index 2 gives Alpha3; this needs the digit key codes to follow one another.
        PressKey(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + static_cast<int>(i)));
        ++taps_;
        return true;
    }
    return false;
}

// The clock and the wait counters are updated first, since the code below reads them. The waits
// count rendered frames, not seconds.
void Bot::OnRender() {
    now_ = Time::timeAsDouble();
    if (tapWait_ > 0) --tapWait_;
    if (bagWait_ > 0) --bagWait_;
    GameLogic* logic = GameLogic::Instance();
    if (scene_.get() != logic) {
        // A new scene: the fingers were lifted by the scene change; start afresh.
        scene_ = logic;
        joystickDown_ = false;
        useHeld_ = false;
        goal_ = Goal::None;
        // A negative time means there is no valid plan, so the next WalkTo plans a path at once.
        pathTime_ = -1.0;
        rescues_.clear();
        // Old enough that even at time 0 the two-second limit in FindSurvivorGoal has passed and
        // the rescue points are looked up.
        rescuesSeenAt_ = -10.0;
        propGoal_ = nullptr;
        dropped_ = nullptr;
    }
    if (HandleScreens()) return;
    Player* player = logic != nullptr ? logic->GetPlayer() : nullptr;
    if (player == nullptr) return;
    // While the player is dead or time stands still both controls are let go, so that nothing is
    // still held when play goes on.
    if (player->IsDead() || Time::timeScale() <= 0.0f) {
        Release();
        ReleaseUse();
        return;
    }
    Play(*player);
}

// True means a screen owns this frame and Play must not run. It stays true while waiting between
// taps, so the bot does not walk or shoot behind an open screen.
bool Bot::HandleScreens() {
    if (LevelManager* levels = LevelManager::Instance()) {
        SubtitleManager* subtitles = levels->subtitleMng.get();
        if (Shown(subtitles)) {
            Release();
            ReleaseUse();
            if (tapWait_ == 0 && subtitles->tapArea) {
                TapButton(*subtitles->tapArea);
                tapWait_ = bt::kTapEvery;
            }
            return true;
        }
    }
    if (MsgBoxManager* boxes = MsgBoxManager::Instance()) {
        // Other kinds of message box give null here and are left alone.
        auto* box = dynamic_cast<UIOkMsgBox*>(boxes->curMsgBox.get());
        if (box != nullptr && Shown(box) && box->okBtn && GameLogic::Instance() != nullptr) {
            Release();
            ReleaseUse();
            if (tapWait_ == 0) {
                TapButton(*box->okBtn);
                tapWait_ = bt::kTapEvery;
            }
            return true;
        }
    }
    if (GameLogic::Instance() == nullptr) {
        UIMainMenu* menu = FindObjectOfType<UIMainMenu>();
        const Button* start = menu == nullptr          ? nullptr
                              : mode_ == Mode::Endless ? menu->endlessBtn.get()
                                                       : menu->startBtn.get();
        // The store test comes last on purpose: without a menu start is null, Shown is false, and
        // menu is not touched.
        if (Shown(start) && start->interactable() && tapWait_ == 0 && !Shown(menu->store.get())) {
            TapButton(*start);
            tapWait_ = bt::kTapEvery;
        }
        // Without the game logic there is no level to play, whether or not a button was tapped.
        return true;
    }
    return false;
}

// An EffectDist of 2 and a FlyDist of 10 reach 12. When both are zero the row states no reach, and
// the fixed projectile range is used.
float Bot::Range(const PropCfg& cfg) {
    if (cfg.PropType == kGrenadeType) return bt::kThrowMax;
    return cfg.EffectDist + cfg.FlyDist > 0.0f ? cfg.EffectDist + cfg.FlyDist : bt::kProjectileRange;
}

// BestProp and Fight also use this as the mark of an explosive: above zero means the shot needs
// distance and a clear line.
float Bot::MinRange(const PropCfg& cfg) {
    if (cfg.PropType == kGrenadeType) return bt::kThrowMin;
    return cfg.EffectDist + cfg.FlyDist > 0.0f ? 0.0f : bt::kBlastMin;
}

float Bot::Score(const PropCfg& cfg) {
    // Grenades land anywhere from 1 to 8 units and burst 3 units wide: the last thing to reach for.
    if (cfg.PropType == kGrenadeType) return bt::kGrenadeScore;
    // A prop without a cooldown would divide by zero below, so its damage is weighted by a fixed
    // share instead.
    if (cfg.CDTime <= 0.0f) return static_cast<float>(cfg.Damage) * bt::kHeldScoreShare;
    // This is damage per second: 30 damage with a 1.5 s cooldown scores 20. Cooldowns under 0.3 s
    // count as 0.3, so 30 damage at 0.1 s scores 100, not 300.
    return static_cast<float>(cfg.Damage) / std::max(cfg.CDTime, 0.3f);
}

// Goes through the props the player has left and keeps the highest score among those that reach
// the target, are not too close for it and, if explosive, have a clear shot. Null means nothing
// fits at this distance. PropComp must be set; Play makes sure of that before a fight.
const PropCfg* Bot::BestProp(Player& player, const Role* target, float distance, bool& handIsBest) const {
    handIsBest = false;
    const BaseProp* hand = player.PropComp->CurHandProp();
    const PropCfg* handCfg = hand != nullptr ? hand->Cfg : nullptr;
    const PropCfg* best = nullptr;
    float bestScore = 0.0f;
    // Stays negative when the prop in hand is ruled out at this distance, which the test at the
    // end relies on.
    float handScore = -1.0f;
    // A rocket bursts on the first body it touches: a survivor at the old man's side, or the body
    // of a zombie just killed there (it lies a while, and still stops rockets), makes it kill him.
    bool friendNear = false;
    const Vec3 here = player.transform().position();
    // Every role is made under the scene's role root, survivors and bodies too.
    const GameLogic* logic = GameLogic::Instance();
    const Transform* roleRoot = logic != nullptr ? logic->RoleRoot.get() : nullptr;
    for (std::size_t i = 0; roleRoot != nullptr && i < roleRoot->childCount() && !friendNear; ++i) {
        const Role* r = roleRoot->GetChild(i)->gameObject().GetComponent<Role>();
        if (r != nullptr && r != &player && r != target && r->gameObject().activeInHierarchy() &&
            (r->Camp == ECampType::Member || r->IsDead()) &&
            FlatDistance(here, r->transform().position()) < bt::kBlastMin) {
            friendNear = true;
        }
    }
    // A survivor still waiting to be rescued stands at his rescue point.
    for (const Ref<SaveRoleTrigger>& t : rescues_) {
        if (t && t->gameObject().activeInHierarchy() && FlatDistance(here, t->transform().position()) < bt::kBlastMin)
            friendNear = true;
    }
    // Nor may a house or a wall stand in the way: the line of sight at chest height is clear
    // (a straight walk is not enough: a rocket burst on a wall corner beside a straight path).
    int clearShot = -1;  // asked only when an explosive reaches (-1: not yet)
    // One answer can take up to 18 line casts, so it is worked out for the first explosive that
    // needs it and kept for the rest of the call.
    auto clear = [&] {
        if (clearShot < 0)
            clearShot = !friendNear && target != nullptr && ClearLine(here, target->transform().position());
        return clearShot == 1;
    };
    for (const auto& [type, data] : player.PropComp->AllProps()) {
        if (!data || data->Cfg == nullptr || data->Count <= 0) continue;
        const PropCfg& cfg = *data->Cfg;
        if (distance > Range(cfg) || distance < MinRange(cfg)) continue;
        if (MinRange(cfg) > 0.0f && !clear()) continue;
        const float s = Score(cfg);
        if (handCfg != nullptr && cfg.PropType == handCfg->PropType) handScore = s;
        if (best == nullptr || s > bestScore) {
            best = &cfg;
            bestScore = s;
        }
    }
    // The hand wins near ties, since a change costs a key press and a wait. For instance, at a
    // share of 0.8 and a best score of 20, a hand scoring 16 is kept.
    if (handScore >= 0.0f && handScore >= bestScore * bt::kKeepHandShare) {
        handIsBest = true;
        return handCfg;
    }
    return best;
}

bool Bot::ClearLine(const Vec3& from, const Vec3& to) {
    // Lines side by side a quarter of the width apart, as wide as a rocket leaving the hand: a lamp
    // post is 0.3 units thin.
    const Vec3 along = Flat(to - from);
    // The level direction turned by a quarter, so the lines spread sideways across the shot.
    const Vec3 side = Vec3(-along.z, 0.0f, along.x) * bt::kShotHalfWidth;
    const std::uint32_t walls = LayerMask::GetMask({"Default", "Obstacle", "PropObstacleMask"});
    // The second, lower height finds obstacles that a line at the chest would pass over.
    for (const float height : {bt::kChestHeight, bt::kLowShotHeight}) {
        for (const float k : {-1.0f, -0.75f, -0.5f, -0.25f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
            const Vec3 offset = Vec3(0.0f, height, 0.0f) + side * k;
            RaycastHit hit;
            if (Physics::Linecast(from + offset, to + offset, hit, walls)) return false;
        }
    }
    return true;
}

// Changes best and to together, and only on a win, so a caller can run a whole list through it.
// The value best starts with is the longest walk allowed.
bool Bot::TakeIfNearer(const Vec3& here, const Vec3& at, float& best, Vec3& to) const {
    // The straight distance bounds the walk, so the path is planned only for a possible win.
    if (FlatDistance(here, at) >= best) return false;
    const float length = PathLength(here, at);
    if (length >= best) return false;
    best = length;
    to = at;
    return true;
}

// A path that stops short of the goal counts as infinitely long, so callers drop it by comparing.
// Corners (0, 0, 0), (3, 0, 0) and (3, 0, 4) give 7.
float Bot::PathLength(const Vec3& from, const Vec3& to) const {
    NavMeshPath p;
    if (!NavMesh::CalculatePath(from, to, p) || p.status != NavMeshPathStatus::PathComplete) return kInfinity;
    float length = 0.0f;
    for (std::size_t i = 1; i < p.corners.size(); ++i) length += glm::distance(p.corners[i - 1], p.corners[i]);
    return length;
}

// Makes the decision for one frame. The branches stand in order of urgency and return once they
// have taken over, so a later one must not be moved up without thought: grenades, a boss at low
// health, a fight, keeping away, and last the walking goals.
void Bot::Play(Player& player) {
    const Vec3 here = player.transform().position();
    std::vector<Role*> enemies;
    Role* nearest = nullptr;
    float nearestDist = kInfinity;
    Role* boss = nullptr;
    // Every enemy is made under the scene's role root (spawners, spawn points), so the bot looks there.
    const GameLogic* logic = GameLogic::Instance();
    const Transform* roleRoot = logic != nullptr ? logic->RoleRoot.get() : nullptr;
    for (std::size_t i = 0; roleRoot != nullptr && i < roleRoot->childCount(); ++i) {
        Role* r = roleRoot->GetChild(i)->gameObject().GetComponent<Role>();
        if (r == nullptr || !r->gameObject().activeInHierarchy() || r->Camp != ECampType::Enemy || r->IsDead())
            continue;
        enemies.push_back(r);
        const float d = FlatDistance(here, r->transform().position());
        if (d < nearestDist) {
            nearest = r;
            nearestDist = d;
        }
        if (r->Property().RoleType == kBossType) boss = r;
    }
    const RoleCfg* row = GlobalConfig::Instance().GetRoleCfg(kPlayerRow);
    // Share of the full health in the player's row. Without a usable row it is 1, so the flight at
    // low health does not start.
    const float health = row != nullptr && row->Blood > 0.0f ? player.Property().Blood / row->Blood : 1.0f;
    const bool armed = player.PropComp && player.PropComp->PropCount() > 0;

    // A live grenade near (its own, or the boss's) is run from before anything else.
    if (now_ < grenadeWatchUntil_ || boss != nullptr) {
        std::vector<Vec3> grenades;
        // A thrown grenade is made at the top of the scene (Throwable spawns it without a parent),
        // so its roots are enough: a search of the whole town each frame was most of a bot game.
        for (Transform* root : Scene::Current().roots()) {
            const GrenadeEntity* g = root->gameObject().GetComponent<GrenadeEntity>();
            if (g == nullptr) continue;
            const Vec3 at = g->transform().position();
            if (g->gameObject().activeInHierarchy() && FlatDistance(here, at) < bt::kGrenadeFlee)
                grenades.push_back(at);
        }
        Vec3 to;
        // If no way out is found the frame is not given up; the checks below still run.
        if (!grenades.empty() && ChooseFlee(player, grenades, to)) {
            ReleaseUse();
            WalkTo(player, to, Goal::Flee);
            return;
        }
    }
    if (boss != nullptr && health < bt::kLowHealth &&
        FlatDistance(here, boss->transform().position()) < bt::kBossFleeDistance) {
        ReleaseUse();
        Vec3 to;
        if (ChooseFlee(player, enemies, to)) WalkTo(player, to, Goal::Flee);
        return;
    }
    // The armed test also guarantees PropComp, which Fight and BestProp use without checking.
    if (nearest != nullptr && nearestDist < bt::kEngageDistance && armed) {
        Fight(player, *nearest, nearestDist);
        return;
    }
    ReleaseUse();
    // Mainly for an unarmed player, as an armed one has already turned to Fight within the engage
    // distance.
    if (nearest != nullptr && nearestDist < bt::kTooClose) {
        Vec3 to;
        if (ChooseFlee(player, enemies, to)) WalkTo(player, to, Goal::Flee);
        return;
    }
    // Goals are chosen again twice a second; in between the bot walks on.
    if (goal_ == Goal::None || goal_ == Goal::Flee || now_ - pathTime_ >= bt::kRepathSeconds) {
        Vec3 to;
        // Tried in order of preference: props, survivors, then enemies if armed, then spawner
        // areas. A search that fails leaves the point unset for the next one to fill.
        if (FindPropGoal(player, to)) {
            goal_ = Goal::Prop;
        } else if (FindSurvivorGoal(player, to)) {
            goal_ = Goal::Survivor;
        } else if (nearest != nullptr && armed) {
            to = nearest->transform().position();
            goal_ = Goal::Enemy;
        } else if (FindAreaGoal(player, to)) {
            goal_ = Goal::Area;
        } else {
            // A wander point is kept for 6 s or until the bot is within 1.5 units, so it does not
            // change direction at each new choice.
            if (now_ >= wanderUntil_ || FlatDistance(here, wanderPoint_) < 1.5f) {
                const float angle = NextFloat() * 6.2831853f;
                NavMeshHit hit;
                // The distance runs from 6 to just under 16 units: a draw of 0.5 gives 11.
                const Vec3 probe = here + Vec3(std::cos(angle), 0.0f, std::sin(angle)) * (6.0f + 10.0f * NextFloat());
                // With no mesh within 4 units the bot's own place is taken, which counts as
                // reached, so the next choice draws again.
                wanderPoint_ = NavMesh::SamplePosition(probe, hit, 4.0f) ? hit.position : here;
                wanderUntil_ = now_ + 6.0;
            }
            to = wanderPoint_;
            goal_ = Goal::Wander;
        }
        goalPoint_ = to;
    }
    if (goal_ == Goal::Prop) TakeProp(player);
    WalkTo(player, goalPoint_, goal_);
}

// Works in stages: choose a prop, bring it to hand, get to a fitting distance, then aim and use
// it. An unfinished stage mostly ends the frame, and the next frame starts over from what it then
// sees.
void Bot::Fight(Player& player, Role& enemy, float distance) {
    const Vec3 here = player.transform().position();
    const Vec3 toEnemy = Flat(enemy.transform().position() - here);
    bool handIsBest = false;
    const PropCfg* best = BestProp(player, &enemy, distance, handIsBest);
    BaseProp* hand = player.PropComp->CurHandProp();
    const bool isBoss = enemy.Property().RoleType == kBossType;
    const float tooClose = isBoss ? bt::kBossTooClose : bt::kTooClose;
    // Only this enemy is weighed when backing off, not the others around.
    std::vector<Role*> threat{&enemy};

    if (best == nullptr) {
        // Nothing reaches from here: close in when too far for everything, else back off.
        ReleaseUse();
        if (distance < tooClose) {
            Vec3 to;
            if (ChooseFlee(player, threat, to)) WalkTo(player, to, Goal::Flee);
        } else {
            WalkTo(player, enemy.transform().position(), Goal::Enemy);
        }
        return;
    }
    if (!handIsBest) {
        // The slot key is read in a later frame, so it is not pressed again until the wait is
        // over. Meanwhile a hand prop that is not explosive goes on being used below.
        if (bagWait_ == 0) {
            ReleaseUse();
            TapSlot(best->PropType);
            bagWait_ = bt::kBagTapEvery;
        }
        // An explosive in hand that is not safe now waits for the change rather than firing.
        if (hand == nullptr || hand->Cfg == nullptr || MinRange(*hand->Cfg) > 0.0f) return;
    }
    if (hand == nullptr || hand->Cfg == nullptr) return;
    const PropCfg& cfg = *hand->Cfg;
    // Backing off goes on until well clear, so the bot does not turn to aim at every step.
    const float clear = std::max(tooClose, MinRange(cfg));
    // Two limits keep the bot from wavering. With a clear distance of 3 and a margin of 1, backing
    // off would start under 3 and end at 4.
    if (distance < clear || (backingOff_ && distance < clear + bt::kBackOffMargin)) {
        backingOff_ = true;
        ReleaseUse();
        Vec3 to;
        if (ChooseFlee(player, threat, to)) WalkTo(player, to, Goal::Flee);
        return;
    }
    backingOff_ = false;
    // The range is that of the prop in hand, which may be shorter than that of the better one
    // still being fetched.
    if (distance > Range(cfg)) {
        ReleaseUse();
        WalkTo(player, enemy.transform().position(), Goal::Enemy);
        return;
    }
    // Both vectors are level and of unit length, so this is the cosine of the angle between them:
    // 1 is straight at the enemy, 0 is side on.
    const float aim = glm::dot(Flat(player.transform().forward()), toEnemy);
    if (cfg.CDTime <= 0.0f) {
        // A held prop fires where the old man faces: aim, stand, hold.
        if (aim < bt::kReaimCos) {
            ReleaseUse();
            Steer(toEnemy);
        } else {
            Release();
            PressUse();
        }
        return;
    }
    const GameLogic* logic = GameLogic::Instance();
    const Button* use = logic != nullptr && logic->UIMain ? logic->UIMain->useBtn.get() : nullptr;
    // Both the prop's own cooldown and the HUD's use button must allow it; a pull before that
    // would be counted as a shot for nothing.
    const bool ready = hand->GetCooldownPrecent() == BaseProp::CDCompleted && use != nullptr && use->interactable();
    if (ready) {
        Steer(toEnemy);
        // An explosive bursts on whatever it meets: it leaves only well aimed, along a clear line.
        const bool explosive = MinRange(cfg) > 0.0f;
        // The line is tested along the way the player faces, not towards the enemy, because that
        // is where the explosive will go.
        const bool aimed =
            explosive ? aim >= bt::kBlastAimCos && ClearLine(here, here + Flat(player.transform().forward()) * distance)
                      : aim >= bt::kReaimCos;
        // aimHold_ is set by the last shot and counts down once a frame, so a very short cooldown
        // cannot lead to a pull in each frame.
        if (aimed && aimHold_ == 0) {
            Trigger(1.0f, 0);  // the right trigger pulled for one frame: one use
            Trigger(0.0f, 1);
            aimHold_ = bt::kAimHoldFrames;
            ++shots_;
            if (cfg.PropType == kGrenadeType) grenadeWatchUntil_ = now_ + bt::kGrenadeWatchSeconds;
        } else if (aimHold_ > 0) {
            --aimHold_;
        }
        return;
    }
    // The pull is read only in a later frame, so the aim is kept on the enemy for these frames
    // instead of turning away to flee.
    if (aimHold_ > 0) {
        --aimHold_;
        Steer(toEnemy);
        return;
    }
    // Waiting for the cooldown: keep away from the enemy's reach, else stand facing it.
    if (distance < Range(cfg) * 0.6f) {
        // With a range of 10 the bot retreats under 6 and stands still from 6 on, where the next
        // shot still reaches.
        Vec3 to;
        if (ChooseFlee(player, threat, to)) WalkTo(player, to, Goal::Flee);
    } else {
        Release();
    }
}

// Takes the positions as they are now and passes them on. The list must hold no null.
bool Bot::ChooseFlee(const Player& player, const std::vector<Role*>& enemies, Vec3& to) {
    std::vector<Vec3> dangers;
    dangers.reserve(enemies.size());
    for (const Role* e : enemies) dangers.push_back(e->transform().position());
    return ChooseFlee(player, dangers, to);
}

// Probes a ring of points around the player and picks the one whose nearest danger is farthest
// away. On success the goal is already stored and marked as unplanned, so the caller should follow
// with WalkTo. On failure to is left as it was.
bool Bot::ChooseFlee(const Player& player, const std::vector<Vec3>& dangers, Vec3& to) {
    const Vec3 here = player.transform().position();
    // A recent flee point that is not yet reached is kept; otherwise the random ring would send
    // the bot another way each frame.
    if (goal_ == Goal::Flee && now_ - pathTime_ < bt::kRepathSeconds * 0.5 && FlatDistance(here, goalPoint_) > 1.0f) {
        to = goalPoint_;
        return true;
    }
    float bestScore = -kInfinity;
    // The ring starts at a random angle, so the same few directions are not tried each time.
    const float offset = NextFloat() * 6.2831853f;
    for (int i = 0; i < bt::kFleeDirections; ++i) {
        const float angle = offset + 6.2831853f * static_cast<float>(i) / static_cast<float>(bt::kFleeDirections);
        const Vec3 probe = here + Vec3(std::cos(angle), 0.0f, std::sin(angle)) * bt::kFleeStep;
        NavMeshHit hit;
        if (!NavMesh::SamplePosition(probe, hit, 1.5f)) continue;
        // Near a wall the mesh point can be pulled back towards the player; less than half a step
        // gained is no escape.
        if (FlatDistance(hit.position, here) < bt::kFleeStep * 0.5f) continue;
        float score = kInfinity;
        // The nearest danger decides: a point 4 and 9 units from two dangers scores 4 and loses to
        // one that is 5 and 6 away.
        for (const Vec3& d : dangers) score = std::min(score, FlatDistance(hit.position, d));
        if (score > bestScore) {
            bestScore = score;
            to = hit.position;
        }
    }
    if (bestScore == -kInfinity) return false;
    goal_ = Goal::Flee;
    goalPoint_ = to;
    pathTime_ = -1.0;
    return true;
}

// Besides the point it leaves two notes for TakeProp: which prop is meant, and which kind must be
// dropped for it, 0 for none.
bool Bot::FindPropGoal(const Player& player, Vec3& to) {
    const GameLogic* logic = GameLogic::Instance();
    const PropManager* props = logic != nullptr ? logic->PropMng() : nullptr;
    if (props == nullptr || !player.PropComp) return false;
    const Vec3 here = player.transform().position();
    // Starts as the search limit and shrinks with each nearer find, measured along the walk.
    float best = bt::kPropSearch;
    float worstScore = 0.0f;
    const std::int32_t worst = WorstKind(player, worstScore);
    BaseProp* chosen = nullptr;
    bool swap = false;
    for (const auto& [id, ref] : props->floorProps()) {
        BaseProp* p = ref.get();
        // The prop the bot dropped last is passed over, or it would go back for it and swap for
        // ever.
        if (p == nullptr || p->Cfg == nullptr || !p->gameObject().activeInHierarchy() || p == dropped_.get()) continue;
        // A full bag takes no new kind: only one that beats the worst kind by far is worth a drop.
        const bool full = player.PropComp->IsFull(p->Cfg->PropType);
        // With a gain of 1.5 and a worst score of 10, a new kind would have to score above 15.
        if (full && (worst == 0 || Score(*p->Cfg) <= worstScore * bt::kSwapGain)) continue;
        if (TakeIfNearer(here, p->transform().position(), best, to)) {
            chosen = p;
            swap = full;
        }
    }
    propGoal_ = chosen;
    swapOut_ = swap ? worst : 0;
    return chosen != nullptr;
}

// Returns the owned kind with the lowest score, or 0 for an empty bag, so 0 cannot serve as a kind
// of its own.
std::int32_t Bot::WorstKind(const Player& player, float& score) {
    std::int32_t worst = 0;
    score = 0.0f;
    for (const auto& [type, data] : player.PropComp->AllProps()) {
        if (!data || data->Cfg == nullptr) continue;
        const float s = Score(*data->Cfg);
        if (worst == 0 || s < score) {
            worst = type;
            score = s;
        }
    }
    return worst;
}

// Carries a swap through over several frames: first the worst kind is brought to hand, then it is
// dropped, then the new prop is picked up. The wait between the steps lets the queued input take
// effect before the state is read again.
void Bot::TakeProp(Player& player) {
    const BaseProp* target = propGoal_.get();
    // The prop may have been picked up or removed since the goal was chosen.
    if (target == nullptr || target->Cfg == nullptr || !target->gameObject().activeInHierarchy() ||
        target->Owner() != nullptr) {
        return;
    }
    const float d = FlatDistance(player.transform().position(), target->transform().position());
    if (bagWait_ > 0 || d > bt::kSwapDistance) return;
    const GameLogic* logic = GameLogic::Instance();
    const UIMain* hud = logic != nullptr ? logic->UIMain.get() : nullptr;
    if (hud == nullptr) return;
    if (player.PropComp->IsFull(target->Cfg->PropType)) {
        if (swapOut_ == 0) return;
        BaseProp* hand = player.PropComp->CurHandProp();
        const bool holdsWorst = hand != nullptr && hand->Cfg != nullptr && hand->Cfg->PropType == swapOut_;
        if (!holdsWorst) {
            // If the kind is in no slot that can be reached, the swap is called off rather than
            // tried again.
            if (!TapSlot(swapOut_)) swapOut_ = 0;
        } else if (Shown(hud->dropBtn.get())) {
            Press(GamepadButton::X);  // drop
            // Remembered so that FindPropGoal does not choose it again.
            dropped_ = hand;
            ++drops_;
        }
        bagWait_ = bt::kBagTapEvery;
        return;
    }
    // Room again: walking on picks it up, unless the old man already stands on it.
    if (d < Player::kPickReach && Shown(hud->pickBtn.get())) {
        Press(GamepadButton::Y);  // pick
        bagWait_ = bt::kBagTapEvery;
    }
}

bool Bot::FindSurvivorGoal(const Player& player, Vec3& to) {
    const Vec3 here = player.transform().position();
    float best = bt::kSurvivorSearch;
    bool found = false;
    // Searching the scene is costly, so the list is renewed every 2 s. The second test covers a
    // clock that has gone back.
    if (now_ >= rescuesSeenAt_ + 2.0 || now_ < rescuesSeenAt_) {
        rescues_.clear();
        for (SaveRoleTrigger* t : FindObjectsOfType<SaveRoleTrigger>()) rescues_.emplace_back(t);
        rescuesSeenAt_ = now_;
    }
    for (const Ref<SaveRoleTrigger>& ref : rescues_) {
        const SaveRoleTrigger* t = ref.get();
        // Between two renewals a listed trigger may have done its rescue and gone.
        if (t == nullptr || t->gameObject().isDestroying() || !t->gameObject().activeInHierarchy()) continue;
        // The call is made for each trigger even after a first find, so a nearer one can still
        // replace it.
        found |= TakeIfNearer(here, t->transform().position(), best, to);
    }
    return found;
}

// Heads for the nearest spawner that can be walked to, judged by straight distance. Spawners
// closer than 3 units are skipped, so the bot moves on to another area instead of stopping at the
// one it has reached.
bool Bot::FindAreaGoal(const Player& player, Vec3& to) {
    const LevelManager* levels = LevelManager::Instance();
    const LevelData* level = levels != nullptr ? levels->curLevelData.get() : nullptr;
    if (level == nullptr) return false;
    const Vec3 here = player.transform().position();
    float best = kInfinity;
    for (const auto& s : level->SpawnerList) {
        const EnemySpawner* spawner = s.get();
        if (spawner == nullptr) continue;
        const Vec3 at = spawner->transform().position();
        const float d = FlatDistance(here, at);
        if (d < 3.0f || d >= best) continue;
        // Checked last, as planning a path is the costly part and only a nearer spawner is worth
        // it.
        if (PathLength(here, at) == kInfinity) continue;
        best = d;
        to = at;
    }
    return best < kInfinity;
}

void Bot::WalkTo(const Player& player, const Vec3& goal, Goal kind) {
    const Vec3 here = player.transform().position();
    // A running sidestep goes before the path, or the bot would turn straight back into what
    // blocked it.
    if (now_ < sidestepUntil_) {
        Steer(sidestep_);
        return;
    }
    // Plans again when the plan is missing or old, when the kind of goal changes, or when the goal
    // has moved by more than 1 unit, as a walking enemy does.
    if (pathTime_ < 0.0 || now_ - pathTime_ >= bt::kRepathSeconds || kind != goal_ ||
        FlatDistance(goal, goalPoint_) > 1.0f || path_.corners.empty()) {
        // With no corners left the loop below finds nothing and the bot heads straight for the
        // goal.
        if (!NavMesh::CalculatePath(here, goal, path_)) path_.corners.clear();
        pathTime_ = now_;
        goal_ = kind;
        goalPoint_ = goal;
    }
    // The first corner is where the path starts on the mesh, which may lie behind the old man.
    Vec3 next = goal;
    for (std::size_t i = 1; i < path_.corners.size(); ++i) {
        if (FlatDistance(path_.corners[i], here) > bt::kCornerReached) {
            next = path_.corners[i];
            break;
        }
    }
    // Close enough to the goal: let go of the stick instead of circling around the point.
    if (FlatDistance(next, here) <= bt::kCornerReached) {
        Release();
        return;
    }
    // Walking without getting anywhere (a wall, a crowd): step aside for a moment.
    if (FlatDistance(stuckFrom_, here) > bt::kStuckDistance || !joystickDown_) {
        // The clock starts again after real progress, and also when the stick was not held, since
        // standing still on purpose is not being stuck.
        stuckFrom_ = here;
        stuckSince_ = now_;
    } else if (now_ - stuckSince_ > bt::kStuckSeconds) {
        const Vec3 d = Flat(next - here);
        const float side = NextFloat() < 0.5f ? -1.0f : 1.0f;
        // A step to a random side and slightly back: heading (0, 0, 1) with side 1 gives (-1, 0,
        // -0.3) before it is brought to unit length.
        sidestep_ = Flat(Vec3(-d.z * side, 0.0f, d.x * side) - d * 0.3f);
        sidestepUntil_ = now_ + bt::kSidestepSeconds;
        stuckSince_ = now_;
        // Forces a fresh path once the sidestep is over, from wherever it has led.
        pathTime_ = -1.0;
    }
    Steer(next - here);
}

// Only the direction counts: it is brought to unit length, so the stick is pushed fully whatever
// the distance. A direction without a level part lets go.
void Bot::Steer(const Vec3& worldDirection) {
    const Vec3 flat = Flat(worldDirection);
    if (flat == Vec3(0.0f)) {
        Release();
        return;
    }
    // The left stick in screen axes (x right, y up), as the on-screen joystick reads the town.
    const Vec2 dir(flat.x, flat.z);
    if (!joystickDown_ || glm::dot(dir, joystickDir_) < bt::kSameDirection) Stick(dir);
    joystickDown_ = true;
    joystickDir_ = dir;
}

// Queues the centring once and then does nothing until the stick is used again, so it can be
// called each frame.
void Bot::Release() {
    if (!joystickDown_) return;
    Stick(Vec2(0.0f));
    joystickDown_ = false;
}

// The trigger stays pulled until ReleaseUse, so a whole burst counts as one shot.
void Bot::PressUse() {
    if (useHeld_) return;
    Trigger(1.0f);
    useHeld_ = true;
    ++shots_;
}

// Does nothing when the trigger is not held, so the branches that stop firing can call it freely.
void Bot::ReleaseUse() {
    if (!useHeld_) return;
    Trigger(0.0f);
    useHeld_ = false;
}

}  // namespace ot
