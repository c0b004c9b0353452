#pragma once
// What feeds a game scene's level progress from below the game flow: kills, rescues and plots.
// The scene's level manager implements it.

#include <cstdint>

#include "platform/core/Ref.h"

namespace ot {

/// One per game scene, reachable through Current() while its level manager lives.
class LevelProgress {
public:
    virtual ~LevelProgress() = default;

    /// The level progress of the current game scene (null when none lives).
    static LevelProgress* Current() { return current_.get(); }

    /// An enemy the player killed.
    virtual void AddKillCount(std::int32_t val) = 0;
    /// A survivor reached a rescue trigger.
    virtual void AddSaveSurviver(std::int32_t val) = 0;
    /// The player walked into a plot trigger.
    virtual void EnterPlot(std::int32_t plotId) = 0;

protected:
    static void SetCurrent(LevelProgress* progress) { current_ = progress; }

private:
    static Ref<LevelProgress> current_;
};

}  // namespace ot
