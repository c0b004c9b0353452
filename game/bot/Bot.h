#pragma once
// A player made of code: it watches the game like a person does and plays it only through the
// inputs a person has. In the town it plays as a controller and keyboard player does, through the
// game's actions: the left stick steers, the right trigger uses (held for continuous props), X
// drops, Y picks, the keys 1 to 5 choose a bag slot. The plot's subtitles, the game-over box and
// the menu's buttons it taps, as on a phone.

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/nav/NavMesh.h"

namespace ot {

class BaseProp;
class SaveRoleTrigger;
class Button;
class Player;
class Role;
struct PropCfg;

/// An engine system: after each frame it looks at the game and queues the next frame's input
/// events (controller, key and pointer events) on the InputSystem, exactly where a device's
/// events arrive, so a recording of a bot's
/// game replays without the bot. Its choices draw on its own generator seeded from the run's
/// seed (never on the game's), so a bot game is a function of its seed and the game replays the
/// same with or without it.
class Bot final : public EngineSystem {
public:
    /// Which game it starts from the menu: "开始游戏" (the story) or "无尽模式" (the endless waves).
    enum class Mode : std::uint8_t { Story, Endless };

    explicit Bot(std::uint64_t seed, Mode mode = Mode::Story);

    void OnRender() override;

    /// What it has done, for tests and the curious.
    int taps() const { return taps_; }
    int shots() const { return shots_; }
    int drops() const { return drops_; }

private:
    enum class Goal : std::uint8_t { None, Prop, Survivor, Enemy, Area, Flee, Wander };

    // --- reading the screen ---
    bool HandleScreens();
    void Play(Player& player);

    // --- choosing ---
    /// The prop to use on `target` at `distance`; handIsBest when the hand prop will do.
    const PropCfg* BestProp(Player& player, const Role* target, float distance, bool& handIsBest) const;
    static float Range(const PropCfg& cfg);
    static float MinRange(const PropCfg& cfg);
    static float Score(const PropCfg& cfg);
    bool ChooseFlee(const Player& player, const std::vector<Role*>& enemies, Vec3& to);
    /// A point a few steps away, as far as can be from the nearest of `dangers`.
    bool ChooseFlee(const Player& player, const std::vector<Vec3>& dangers, Vec3& to);
    bool FindPropGoal(const Player& player, Vec3& to);
    /// The kind in the bag that scores least (0 when the bag is empty), and its score.
    static std::int32_t WorstKind(const Player& player, float& score);
    /// Near the prop it walks to: with a full bag (a swap) holds the worst kind and drops it;
    /// with room, taps the pick button when the old man already stands on it.
    void TakeProp(Player& player);
    bool FindSurvivorGoal(const Player& player, Vec3& to);
    bool FindAreaGoal(const Player& player, Vec3& to);

    // --- acting ---
    void Fight(Player& player, Role& enemy, float distance);
    void WalkTo(const Player& player, const Vec3& goal, Goal kind);
    void Steer(const Vec3& worldDirection);
    void Release();
    void PressUse();
    void ReleaseUse();
    void Tap(const Vec2& at);
    void TapButton(const Button& button);
    /// Taps the bag slot that holds `propType`; false when none shows it.
    bool TapSlot(std::int32_t propType);
    void Pointer(int id, PointerEvent::Phase phase, const Vec2& at, int delay = 0);
    // The virtual controller and keys: events queued for the next frame (plus `delay` frames).
    void Queue(ScriptedEvent e, int delay = 0);
    void Stick(const Vec2& direction);
    void Trigger(float value, int delay = 0);
    void Press(GamepadButton button);
    void PressKey(KeyCode key);
    float PathLength(const Vec3& from, const Vec3& to) const;
    /// No wall or house on the line at chest height, nor beside it by a rocket's half width.
    static bool ClearLine(const Vec3& from, const Vec3& to);
    /// Makes `at` the goal when its walking distance from `here` beats `best` (which it lowers).
    bool TakeIfNearer(const Vec3& here, const Vec3& at, float& best, Vec3& to) const;

    float NextFloat();

    std::uint64_t rng_;
    Mode mode_;
    double now_ = 0.0;
    // the fingers
    bool joystickDown_ = false;
    Vec2 joystickDir_{0.0f};
    bool useHeld_ = false;
    int tapWait_ = 0;
    int bagWait_ = 0;
    bool backingOff_ = false;
    int aimHold_ = 0;                  // frames the aim is kept after a tap of the use button
    double grenadeWatchUntil_ = -1.0;  // its own grenade may be lying near until then
    // walking
    Goal goal_ = Goal::None;
    Vec3 goalPoint_{0.0f};
    NavMeshPath path_;
    double pathTime_ = -1.0;
    Vec3 stuckFrom_{0.0f};
    double stuckSince_ = 0.0;
    double sidestepUntil_ = -1.0;
    Vec3 sidestep_{0.0f};
    double wanderUntil_ = -1.0;
    Vec3 wanderPoint_{0.0f};
    // the street prop it walks to; with a full bag, the kind it drops for it (0: no swap)
    Ref<BaseProp> propGoal_;
    std::int32_t swapOut_ = 0;
    Ref<BaseProp> dropped_;  // what it dropped: never walked back to
    Ref<Behaviour> scene_;
    std::vector<Ref<SaveRoleTrigger>> rescues_;
    double rescuesSeenAt_ = -10.0;
    int taps_ = 0;
    int shots_ = 0;
    int drops_ = 0;
};

}  // namespace ot
