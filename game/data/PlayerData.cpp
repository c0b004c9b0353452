/*
 * Keeps the player's gold and bag within their limits and converts the whole record to and from
 * JSON. A public change ends in Save, which passes the record to LocalStorage, where ToJson
 * produces the text that replaces the stored one. AddProp changes the bag without saving, so its
 * caller has to save. FromJson goes the other way and checks the values it reads before the result
 * replaces the caller's record.
 */
#include "game/data/PlayerData.h"

#include <cmath>
#include <limits>

#include "game/data/LocalStorage.h"
#include "game/data/PropCfg.h"
#include "platform/core/Log.h"
#include "platform/serialize/DataNode.h"
#include "platform/serialize/DataWriter.h"

namespace ot {

// The sum is made in 64 bits and then clamped, so 2147483600 plus 100 gives 2147483647. The sum
// itself must fit in 64 bits, which holds for the 32-bit amounts passed in this file.
std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

void PlayerData::AddCoin(std::int32_t value) {
    if (value <= 0) return;
    Coin = SaturatingAdd(Coin, value);
    Save();
}

bool PlayerData::BuyProp(std::int32_t needCoin, std::shared_ptr<PropItemData> item) {
    if (Coin < needCoin || !item) return false;
    // The item goes in before the gold is taken, so a full bag refuses the purchase at no cost.
    // The one Save below then writes both changes together.
    if (!AddProp(std::move(item))) return false;
    // Widening comes before the negation because the lowest 32-bit value has no positive 32-bit
    // counterpart.
    Coin = SaturatingAdd(Coin, -static_cast<std::int64_t>(needCoin));
    Save();
    return true;
}

bool PlayerData::AddProp(std::shared_ptr<PropItemData> item) {
    if (!BagProps) BagProps.emplace();
    // A type already in the bag only raises its count and needs no room. With BagCount 5 and five
    // types held, more of a held type merges, while a sixth type is refused below.
    if (auto* existing = BagProps->get(item->PropType)) {
        (*existing)->Count = SaturatingAdd((*existing)->Count, item->Count);
        return true;
    }
    if (static_cast<std::int64_t>(BagProps->size()) >= BagCount) return false;
    // Read ahead of the call below, where the move could empty item before another argument reads
    // it.
    const std::int32_t type = item->PropType;
    BagProps->set(type, std::move(item));
    return true;
}

void PlayerData::DropProp(std::int32_t propType) {
    if (!BagProps || !BagProps->erase(propType)) return;
    Save();
}

bool PlayerData::HasProp(std::int32_t propId) const {
    return BagProps && BagProps->contains(propId);
}

// The bag keeps ownership, so the pointer must not outlive its entry. A change made through it
// reaches the store only with the next save.
PropItemData* PlayerData::GetBagProp(std::int32_t propId) const {
    if (!BagProps) return nullptr;
    const auto* e = BagProps->get(propId);
    return e != nullptr ? e->get() : nullptr;
}

bool PlayerData::IsBagFull() const {
    return BagProps && static_cast<std::int64_t>(BagProps->size()) == BagCount;
}

void PlayerData::ClearBagProps() {
    if (!BagProps) BagProps.emplace();
    BagProps->clear();
    Save();
}

void PlayerData::SaveBagProps(BagMap bag) {
    BagProps = std::move(bag);
    Save();
}

void PlayerData::Save() const {
    LocalStorage::SavePlayerData(*this);
}

std::string PlayerData::ToJson() const {
    DataWriter doc;
    if (UnlockProps) {
        doc.SetArray("UnlockProps", std::vector<std::int64_t>(UnlockProps->begin(), UnlockProps->end()));
    } else {
        doc.SetNull("UnlockProps");
    }
    if (BagProps) {
        DataWriter bag;
        for (const auto& [type, item] : *BagProps) {
            DataWriter entry;
            // A null entry is written under its own key with Count 0, for example PropType 4 and
            // Count 0 for key 4.
            entry.Set("PropType", item ? item->PropType : type);
            entry.Set("Count", item ? item->Count : 0);
            bag.SetObject(std::to_string(type), std::move(entry));
        }
        doc.SetObject("BagProps", std::move(bag));
    } else {
        doc.SetNull("BagProps");
    }
    doc.Set("BagCount", BagCount);
    doc.Set("Coin", Coin);
    std::string text = doc.Text(-1);
    text.pop_back();  // the saved record has no closing newline
    return text;
}

namespace {

bool ReadInt32(const DataNode& v, const char* what, std::int32_t& out, std::string& error) {
    if (!v.isNumber()) {
        error = std::string(what) + " is not a number";
        return false;
    }
    if (v.FitsInt32()) {
        out = static_cast<std::int32_t>(v.AsInt64());
        return true;
    }
    // The message separates two cases: 3000000000 is whole but outside the range, while 1.5 is not
    // a whole number.
    error = std::string(what) + (v.isInteger() ? " is outside the 32-bit range" : " is not a 32-bit whole number");
    return false;
}

bool ReadKey(const std::string& key, std::int32_t& out) {
    // Eleven characters are enough for the longest 32-bit value, -2147483648.
    if (key.empty() || key.size() > 11) return false;
    std::size_t used = 0;
    long long v = 0;
    try {
        v = std::stoll(key, &used, 10);
    } catch (...) {
        return false;
    }
    // The used count shows where parsing stopped: "12abc" ends after 2 of 5 characters and is
    // refused.
    if (used != key.size() || v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    out = static_cast<std::int32_t>(v);
    return true;
}

}  // namespace

bool PlayerData::FromJson(std::string_view text, PlayerData& out, std::string& error) {
    // A syntax error, a number beyond a double ("1e400") or too deep a nesting is refused here.
    std::unique_ptr<DataDocument> parsed = DataDocument::ParseText(text, "PlayerData", error);
    if (!parsed) return false;
    const DataNode doc = parsed->root();
    if (!doc.isObject()) {
        error = "the document is not a JSON object";
        return false;
    }
    // Values are read into a local record and out is assigned only at the end, so a failed read
    // leaves the caller's record as it was.
    PlayerData data;
    if (const DataNode list = doc["UnlockProps"]; list.exists() && !list.isNull()) {
        if (!list.isArray()) {
            error = "UnlockProps is not an array";
            return false;
        }
        std::vector<std::int32_t> values;
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::int32_t v = 0;
            if (!ReadInt32(list[i], "an UnlockProps entry", v, error)) return false;
            values.push_back(v);
        }
        data.UnlockProps = std::move(values);
    }
    if (const DataNode bagNode = doc["BagProps"]; bagNode.exists() && !bagNode.isNull()) {
        if (!bagNode.isObject()) {
            error = "BagProps is not an object";
            return false;
        }
        BagMap bag;
        bool ok = true;
        bagNode.ForEachMember([&](std::string_view keyText, const DataNode& value) {
            // Returning ends only this callback, not the walk, so later members are skipped here
            // to keep the first error message.
            if (!ok) return;
            const std::string name(keyText);
            std::int32_t key = 0;
            if (!ReadKey(name, key)) {
                error = "BagProps key '" + name + "' is not a 32-bit whole number";
                ok = false;
                return;
            }
            if (value.isNull()) return;  // an empty slot carries nothing
            if (!value.isObject()) {
                error = "BagProps entry '" + name + "' is not an object";
                ok = false;
                return;
            }
            // A member missing from the entry stays 0. GlobalConfig later drops entries whose type
            // differs from their key or whose count is not positive.
            auto item = std::make_shared<PropItemData>(0, 0);
            if (const DataNode p = value["PropType"]; p.exists() && !ReadInt32(p, "PropType", item->PropType, error)) {
                ok = false;
                return;
            }
            if (const DataNode c = value["Count"]; c.exists() && !ReadInt32(c, "Count", item->Count, error)) {
                ok = false;
                return;
            }
            bag.set(key, std::move(item));
        });
        if (!ok) return false;
        data.BagProps = std::move(bag);
    }
    // Unlike UnlockProps and BagProps, a null here is an error, because ReadInt32 accepts only
    // numbers; a missing member keeps its default of 5.
    if (const DataNode n = doc["BagCount"]; n.exists() && !ReadInt32(n, "BagCount", data.BagCount, error)) return false;
    if (const DataNode n = doc["Coin"]; n.exists() && !ReadInt32(n, "Coin", data.Coin, error)) return false;
    out = std::move(data);
    return true;
}

}  // namespace ot
