/*
 * Pays and records a finished game as one step, then looks up whether it made the table.
 */
#include "game/flow/ScoreBook.h"

#include <algorithm>

#include "game/data/GlobalConfig.h"
#include "game/data/LocalStorage.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"

namespace ot {

bool ScoreBook::RecordGame(const ScoreRecord& game, std::int32_t rewardGold, bool& enteredTable) {
    enteredTable = false;
    PlayerData& saved = GlobalConfig::Instance().PlayerData;
    PreferenceStore& store = Prefs::Current();
    if (!store.KeepsScores()) {
        Log::Warning("the store keeps no scores: the game's gold is saved, the game is not recorded");
        saved.AddCoin(rewardGold);
        return false;
    }
    // The reward goes onto a copy, so a failed transaction leaves the gold in memory as it was.
    PlayerData paid = saved;
    if (rewardGold > 0) paid.Coin = SaturatingAdd(paid.Coin, rewardGold);
    std::int64_t id = 0;
    const bool kept = store.Transaction([&] {
        // Returning false here or below makes the whole transaction fail, the gold included.
        if (!store.SetString(LocalStorage::kPlayerDataKey, paid.ToJson())) return false;
        id = store.AddScore(game);
        return id > 0;
    });
    if (!kept) {
        Log::Error("the game's ", rewardGold, " gold and its score could not be saved; neither was kept");
        return false;
    }
    // Memory follows only once the store has kept both.
    saved.Coin = paid.Coin;
    const std::vector<ScoreRecord> best = Best(game.mode);
    // Matched by the new record's id, since another game may have an equal score.
    enteredTable = std::any_of(best.begin(), best.end(), [id](const ScoreRecord& r) { return r.id == id; });
    return true;
}

std::vector<ScoreRecord> ScoreBook::Best(std::string_view mode, int limit) {
    return Prefs::Current().Scores(mode, limit);
}

}  // namespace ot
