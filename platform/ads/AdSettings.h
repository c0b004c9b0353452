#pragma once
// The settings of the ad service, read from assets/Settings/ads.json.

#include <string>
#include <string_view>

namespace ot {

/// {"service": "local" | "none", "gameId": "..."}. The game identifier is
/// issued by the advertising service for the published game; it is kept out of the code and out
/// of the log.
struct AdSettings {
    std::string service = "local";
    std::string gameId;

    /// Reads the settings file through the running engine's asset roots. A missing file gives the
    /// defaults (logged as a warning); a malformed one is logged with its place and gives the
    /// defaults for every value it could not read.
    static AdSettings Load();
    /// The same from text; `origin` names it in messages.
    static AdSettings Parse(std::string_view text, const std::string& origin);
};

}  // namespace ot
