#include "app/PrefsCommand.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/SavedData.h"

namespace ot {

int RunPrefsCommand(const CommandLine& cl) {
    auto store = SavedData::OpenForCommand(cl);
    if (!store) return 1;
    switch (cl.command) {
        case CommandLine::Command::PrefsDump: {
            nlohmann::ordered_json out = nlohmann::ordered_json::object();
            for (const PrefEntry& e : store->All()) {
                if (const auto* i = std::get_if<std::int64_t>(&e.value)) {
                    out[e.key] = *i;
                } else {
                    out[e.key] = std::get<std::string>(e.value);
                }
            }
            // Invalid UTF-8 in a stored string is replaced rather than failing the whole dump.
            std::printf("%s\n", out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
            return 0;
        }
        case CommandLine::Command::PrefsSet: {
            const bool ok =
                cl.prefsInt ? store->SetInt(cl.prefsKey, *cl.prefsInt) : store->SetString(cl.prefsKey, *cl.prefsString);
            return ok ? 0 : 1;
        }
        case CommandLine::Command::PrefsReset:
            return store->DeleteAll() ? 0 : 1;
        default:
            return 2;
    }
}

}  // namespace ot
