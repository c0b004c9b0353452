#pragma once
// One finished game in the score table, and the order of the table.

#include <cstdint>
#include <string>
#include <tuple>

namespace ot {

/// A finished game: its mode ("story", "endless"), how long it lasted, what it reached (a level
/// or a wave), the gold it earned and when it ended ("yyyy-MM-dd HH:mm", local time).
struct ScoreRecord {
    std::int64_t id = 0;  // given by the store
    std::string mode;
    std::int32_t seconds = 0;
    std::int32_t kills = 0;
    std::int32_t reached = 0;
    std::int32_t gold = 0;
    std::string date;

    /// Best first: the longer survival, then more kills, then the earlier game.
    static bool RanksAbove(const ScoreRecord& a, const ScoreRecord& b) {
        return std::tuple(-static_cast<std::int64_t>(a.seconds), -static_cast<std::int64_t>(a.kills), a.id) <
               std::tuple(-static_cast<std::int64_t>(b.seconds), -static_cast<std::int64_t>(b.kills), b.id);
    }
};

}  // namespace ot
