#pragma once
// Records every finished game in the store's score table, with the gold the game pays.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/prefs/ScoreRecord.h"

namespace ot {

/// The game's side of the score table: the two modes, the table's size, and the one write that
/// pays a game's reward and records it together.
class ScoreBook {
public:
    static constexpr const char* kStoryMode = "story";
    static constexpr const char* kEndlessMode = "endless";
    /// The leaderboard shows this many games of each mode.
    static constexpr int kTableSize = 10;

    /// Adds `rewardGold` to the saved record and records the game in one transaction: both are
    /// kept or neither (then the saved record in memory keeps its gold too, and false). True
    /// with `enteredTable` when the game is among the best kTableSize of its mode. A store that
    /// keeps no scores gets the gold alone.
    static bool RecordGame(const ScoreRecord& game, std::int32_t rewardGold, bool& enteredTable);
    /// The best games of a mode, best first.
    static std::vector<ScoreRecord> Best(std::string_view mode, int limit = kTableSize);
};

}  // namespace ot
