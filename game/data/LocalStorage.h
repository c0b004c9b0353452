#pragma once
// Reads and writes the saved player record in the preference store.

#include <stdexcept>
#include <string>

#include "game/data/PlayerData.h"

namespace ot {

/// The saved record could not be read ("load player data failed" or the reader's message).
class PlayerDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Stateless operations on the keys "Init" and "PlayerData".
class LocalStorage {
public:
    static constexpr const char* kInitKey = "Init";
    static constexpr const char* kPlayerDataKey = "PlayerData";

    /// Writes the first document on the very first start, then reads it. Throws PlayerDataError
    /// when the document is missing, empty or unreadable.
    static PlayerData LoadPlayerData();
    static void SavePlayerData(const PlayerData& data);
    /// Deletes every key of the store.
    static void Clear();

private:
    static void InitPlayerData();
};

}  // namespace ot
