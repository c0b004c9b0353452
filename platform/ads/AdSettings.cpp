/*
 * Turns the ad settings, from a file or from text, into a plain struct. Load and Parse both start
 * from the defaults, obtain a document and let ReadInto overwrite what it can read, so a failure
 * at any stage still returns usable values.
 */
#include "platform/ads/AdSettings.h"

#include "platform/ads/AdsTuning.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/serialize/DataNode.h"

namespace ot {

namespace {

// Values are never echoed: the identifier must not reach the log, even when mistyped.
void ReadInto(const DataNode& root, AdSettings& out) {
    // Without an object at the root there are no keys to look up, so both defaults stay.
    if (!root.isObject()) {
        Log::Error(root.Where(), ": ad settings must be an object");
        return;
    }
    // Each key is judged on its own and a wrong type keeps that default: {"service": 5, "gameId":
    // "x"} gives "local" and "x". An absent key is not an error and logs nothing.
    if (DataNode n = root["service"]; n.exists()) {
        if (n.isString()) {
            out.service = std::string(n.AsString());
        } else {
            Log::Error(n.Where(), ": expected a string, found ", n.KindName());
        }
    }
    if (DataNode n = root["gameId"]; n.exists()) {
        if (n.isString()) {
            out.gameId = std::string(n.AsString());
        } else {
            Log::Error(n.Where(), ": expected a string, found ", n.KindName());
        }
    }
}

}  // namespace

AdSettings AdSettings::Parse(std::string_view text, const std::string& origin) {
    AdSettings settings;
    std::string error;
    const auto doc = DataDocument::ParseText(text, origin, error);
    if (!doc) {
        Log::Error(error);
        return settings;
    }
    ReadInto(doc->root(), settings);
    return settings;
}

AdSettings AdSettings::Load() {
    AdSettings settings;
    const std::filesystem::path file = Resources::FindFile(ads::kSettingsPath, {".json"});
    // A missing file is only a warning, while one that fails to parse is an error; the caller gets
    // the same defaults either way.
    if (file.empty()) {
        Log::Warning("ads: no ", ads::kSettingsPath, ".json among the assets; the ad service has no game identifier");
        return settings;
    }
    std::string error;
    const auto doc = DataDocument::ParseFile(file, error);
    if (!doc) {
        Log::Error(error);
        return settings;
    }
    ReadInto(doc->root(), settings);
    return settings;
}

}  // namespace ot
