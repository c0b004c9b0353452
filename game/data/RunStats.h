#pragma once
// What happened in a run, for its end-of-run summary: kills by role type, props spent by type,
// levels passed, survivors rescued, and how the old man died.

#include <cstdint>
#include <map>

#include "platform/core/EngineSystem.h"

namespace ot {

/// An engine system the executable installs when it wants a summary; the game's rules report to
/// it through Find() and do nothing when none is installed.
class RunStats final : public EngineSystem {
public:
    /// The installed one, or null.
    static RunStats* Find();

    /// An enemy of `roleType` killed by the player.
    void OnKill(std::int32_t roleType) { ++kills_[roleType]; }
    /// One piece (a shot, a throw, a charge of a held prop) of `propType` spent by the player.
    void OnPropUsed(std::int32_t propType) { ++propsUsed_[propType]; }
    /// Level `index` passed (the next one opened).
    void OnLevelPassed(std::int32_t index) {
        ++levelsPassed_;
        highestLevel_ = index + 1;
    }
    void OnSurvivorRescued() { ++survivorsRescued_; }
    /// The player died to a role of `killerType` (0: no role, a scripted or unknown hit).
    void OnPlayerKilled(std::int32_t killerType) {
        if (dead_) return;
        dead_ = true;
        killerType_ = killerType;
    }
    /// The survival clock read `clock` seconds when the player died.
    void OnClockAtDeath(std::int32_t clock) { secondsAtDeath_ = clock; }
    /// A game scene began (counted, so a run that leaves a finished game is seen).
    void OnGameStarted() { ++gamesStarted_; }
    /// The game-over box was shown: the game is over.
    void OnGameOver() { gameOver_ = true; }
    bool gameOver() const { return gameOver_; }

    const std::map<std::int32_t, std::int32_t>& kills() const { return kills_; }
    const std::map<std::int32_t, std::int32_t>& propsUsed() const { return propsUsed_; }
    std::int32_t levelsPassed() const { return levelsPassed_; }
    std::int32_t highestLevel() const { return highestLevel_; }
    std::int32_t survivorsRescued() const { return survivorsRescued_; }
    bool dead() const { return dead_; }
    std::int32_t killerType() const { return killerType_; }
    std::int32_t secondsAtDeath() const { return secondsAtDeath_; }
    std::int32_t gamesStarted() const { return gamesStarted_; }

private:
    std::map<std::int32_t, std::int32_t> kills_;
    std::map<std::int32_t, std::int32_t> propsUsed_;
    std::int32_t levelsPassed_ = 0;
    std::int32_t highestLevel_ = 1;
    std::int32_t survivorsRescued_ = 0;
    bool dead_ = false;
    std::int32_t killerType_ = 0;
    std::int32_t secondsAtDeath_ = 0;
    std::int32_t gamesStarted_ = 0;
    bool gameOver_ = false;
};

}  // namespace ot
