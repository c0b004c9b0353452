#pragma once
// The bot's tuning, each with its reason.

namespace ot::bot_tuning {

// Pointer id of the bot's tapping finger, above the ids of a person's mouse and fingers.
constexpr int kTapFinger = 13;
// A new stick position is sent only when the direction turned by more than this (cosine of ~3 degrees).
constexpr float kSameDirection = 0.9986f;
// Frames between two taps of the same thing (a subtitle, the game-over box, the menu's start).
constexpr int kTapEvery = 12;
// Frames after a bag tap before another (the hand changes on the tap's frame).
constexpr int kBagTapEvery = 10;
// Seconds between two path questions while walking to the same goal.
constexpr float kRepathSeconds = 0.5f;
// A path corner closer than this counts as reached.
constexpr float kCornerReached = 0.6f;
// Enemies nearer than this are fought rather than walked past.
constexpr float kEngageDistance = 13.0f;
// Closer than this a zombie's bite (reach 1) is near: step back before shooting.
constexpr float kTooClose = 2.6f;
// Closer than this to a boss, even when healthy, step back (its grenades reach 3).
constexpr float kBossTooClose = 5.0f;
// Health share below which the bot runs from the boss, and how near the boss must be.
constexpr float kLowHealth = 0.4f;
constexpr float kBossFleeDistance = 14.0f;
// How far to look for props on the street and survivors to rescue (path length).
constexpr float kPropSearch = 30.0f;
constexpr float kSurvivorSearch = 60.0f;
// Flee: candidate points this far away, in this many directions.
constexpr float kFleeStep = 6.0f;
constexpr int kFleeDirections = 12;
// Stuck: no progress of this much in this long while walking starts a sidestep.
constexpr float kStuckDistance = 0.4f;
constexpr float kStuckSeconds = 1.0f;
constexpr float kSidestepSeconds = 0.6f;
// Range the bot gives props whose row has no reach (rockets, fireballs, earth spells fly until they hit).
constexpr float kProjectileRange = 12.0f;
// Grenades are thrown 1 to 8 units; the bot throws from this band.
constexpr float kThrowMin = 2.5f;
constexpr float kThrowMax = 6.5f;
// Explosives are not fired nearer than this: a rocket bursts 4 units wide on the first body it
// touches, a big zombie's body is a unit wider than its centre, and aiming walks the old man on
// (seen at 6: rockets bursting 3.8 units from him in a horde).
constexpr float kBlastMin = 8.0f;
// A grenade bursts 2 s after the throw, 3 units wide, and may land at the thrower's feet: the bot
// watches for live grenades this long after its own throw and runs from any nearer than this.
constexpr float kGrenadeWatchSeconds = 2.5f;
constexpr float kGrenadeFlee = 4.5f;
// Height of the line of sight for explosives: where the rocket flies (about 1 unit up).
constexpr float kChestHeight = 1.0f;
// and a second line lower, where the rocket's body reaches the roof of a car.
constexpr float kLowShotHeight = 0.6f;
// Half the width of that line: the rocket leaves from the hand, beside the old man's middle.
constexpr float kShotHalfWidth = 0.8f;
// Backing off from an enemy goes on until this much farther than the distance that started it.
constexpr float kBackOffMargin = 1.5f;
// Score (damage a second) of a grenade: below every gun, so one is thrown only when nothing else reaches.
constexpr float kGrenadeScore = 1.0f;
// Held props score their damage times this: in play the bot saw the gatling's stream hit little.
constexpr float kHeldScoreShare = 0.5f;
// Degrees of aim error above which a held gun stops to aim again.
constexpr float kReaimCos = 0.97f;
// An explosive is fired only aimed this well (cosine of ~5 degrees), along the line it was checked on.
constexpr float kBlastAimCos = 0.996f;
// Frames the aim is held after a shot, so the shot leaves along it.
constexpr int kAimHoldFrames = 3;
// A prop on the street is worth dropping the bag's worst kind for (a full bag takes no sixth kind)
// when it scores this many times more: well clear of noise, so two props never swap back and forth.
constexpr float kSwapGain = 1.5f;
// The worst kind is dropped this near the better prop, before the old man stands on it (a prop
// already under him is not picked up by walking on, only by the pick button).
constexpr float kSwapDistance = 2.5f;
// The hand prop is kept when it is at least this share as good as the best (switching costs frames).
constexpr float kKeepHandShare = 0.7f;

}  // namespace ot::bot_tuning
