#include "game/data/PlayerData.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "game/data/LocalStorage.h"
#include "game/data/PropCfg.h"
#include "platform/core/Log.h"

namespace ot {

using Json = nlohmann::ordered_json;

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
    if (!AddProp(std::move(item))) return false;
    Coin = SaturatingAdd(Coin, -static_cast<std::int64_t>(needCoin));
    Save();
    return true;
}

bool PlayerData::AddProp(std::shared_ptr<PropItemData> item) {
    if (!BagProps) BagProps.emplace();
    if (auto* existing = BagProps->get(item->PropType)) {
        (*existing)->Count = SaturatingAdd((*existing)->Count, item->Count);
        return true;
    }
    if (static_cast<std::int64_t>(BagProps->size()) >= BagCount) return false;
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
    Json doc = Json::object();
    if (UnlockProps) {
        doc["UnlockProps"] = *UnlockProps;
    } else {
        doc["UnlockProps"] = nullptr;
    }
    if (BagProps) {
        Json bag = Json::object();
        for (const auto& [type, item] : *BagProps) {
            Json entry = Json::object();
            entry["PropType"] = item ? item->PropType : type;
            entry["Count"] = item ? item->Count : 0;
            bag[std::to_string(type)] = std::move(entry);
        }
        doc["BagProps"] = std::move(bag);
    } else {
        doc["BagProps"] = nullptr;
    }
    doc["BagCount"] = BagCount;
    doc["Coin"] = Coin;
    return doc.dump();
}

namespace {

bool ReadInt32(const Json& v, const char* what, std::int32_t& out, std::string& error) {
    if (v.is_number_integer()) {
        if (v.is_number_unsigned()) {
            if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
                error = std::string(what) + " is outside the 32-bit range";
                return false;
            }
            out = static_cast<std::int32_t>(v.get<std::uint64_t>());
            return true;
        }
        const std::int64_t x = v.get<std::int64_t>();
        if (x < std::numeric_limits<std::int32_t>::min() || x > std::numeric_limits<std::int32_t>::max()) {
            error = std::string(what) + " is outside the 32-bit range";
            return false;
        }
        out = static_cast<std::int32_t>(x);
        return true;
    }
    if (v.is_number_float()) {
        // The range is checked before the conversion: converting 1e300 to an integer is undefined.
        const double d = v.get<double>();
        if (d >= std::numeric_limits<std::int32_t>::min() && d <= std::numeric_limits<std::int32_t>::max() &&
            d == std::trunc(d)) {
            out = static_cast<std::int32_t>(d);
            return true;
        }
        error = std::string(what) + " is not a 32-bit whole number";
        return false;
    }
    error = std::string(what) + " is not a number";
    return false;
}

bool ReadKey(const std::string& key, std::int32_t& out) {
    if (key.empty() || key.size() > 11) return false;
    std::size_t used = 0;
    long long v = 0;
    try {
        v = std::stoll(key, &used, 10);
    } catch (...) {
        return false;
    }
    if (used != key.size() || v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    out = static_cast<std::int32_t>(v);
    return true;
}

}  // namespace

bool PlayerData::FromJson(std::string_view text, PlayerData& out, std::string& error) {
    Json doc;
    try {
        doc = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& ex) {  // a syntax error, or a number beyond a double ("1e400")
        error = ex.what();
        return false;
    }
    if (!doc.is_object()) {
        error = "the document is not a JSON object";
        return false;
    }
    PlayerData data;
    if (auto it = doc.find("UnlockProps"); it != doc.end() && !it->is_null()) {
        if (!it->is_array()) {
            error = "UnlockProps is not an array";
            return false;
        }
        std::vector<std::int32_t> list;
        for (const Json& e : *it) {
            std::int32_t v = 0;
            if (!ReadInt32(e, "an UnlockProps entry", v, error)) return false;
            list.push_back(v);
        }
        data.UnlockProps = std::move(list);
    }
    if (auto it = doc.find("BagProps"); it != doc.end() && !it->is_null()) {
        if (!it->is_object()) {
            error = "BagProps is not an object";
            return false;
        }
        BagMap bag;
        for (auto e = it->begin(); e != it->end(); ++e) {
            std::int32_t key = 0;
            if (!ReadKey(e.key(), key)) {
                error = "BagProps key '" + e.key() + "' is not a 32-bit whole number";
                return false;
            }
            if (e.value().is_null()) continue;  // an empty slot carries nothing
            if (!e.value().is_object()) {
                error = "BagProps entry '" + e.key() + "' is not an object";
                return false;
            }
            auto item = std::make_shared<PropItemData>(0, 0);
            if (auto p = e.value().find("PropType");
                p != e.value().end() && !ReadInt32(*p, "PropType", item->PropType, error)) {
                return false;
            }
            if (auto c = e.value().find("Count"); c != e.value().end() && !ReadInt32(*c, "Count", item->Count, error)) {
                return false;
            }
            bag.set(key, std::move(item));
        }
        data.BagProps = std::move(bag);
    }
    if (auto it = doc.find("BagCount"); it != doc.end() && !ReadInt32(*it, "BagCount", data.BagCount, error))
        return false;
    if (auto it = doc.find("Coin"); it != doc.end() && !ReadInt32(*it, "Coin", data.Coin, error)) return false;
    out = std::move(data);
    return true;
}

}  // namespace ot
