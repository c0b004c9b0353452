#include "game/data/LocalStorage.h"

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"

namespace ot {

void LocalStorage::InitPlayerData() {
    if (Prefs::GetInt(kInitKey, 0) != 0) return;
    Prefs::SetInt(kInitKey, 1);
    // Init is lost (a reset, a hand-edited store) but a record is there: it is the player's, keep it.
    if (Prefs::HasKey(kPlayerDataKey)) {
        Log::Warning("saved data: \"", kInitKey, "\" was missing or not 1 beside a saved record; it was repaired");
        return;
    }
    SavePlayerData(PlayerData());
}

PlayerData LocalStorage::LoadPlayerData() {
    InitPlayerData();
    const std::string text = Prefs::GetString(kPlayerDataKey);
    if (text.empty()) throw PlayerDataError("load player data failed");
    PlayerData data;
    std::string error;
    if (!PlayerData::FromJson(text, data, error)) throw PlayerDataError(error);
    if (!data.BagProps) data.BagProps.emplace();
    return data;
}

void LocalStorage::SavePlayerData(const PlayerData& data) {
    Prefs::SetString(kPlayerDataKey, data.ToJson());
}

void LocalStorage::Clear() {
    Prefs::DeleteAll();
}

}  // namespace ot
