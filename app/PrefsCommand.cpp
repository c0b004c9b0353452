#include "app/PrefsCommand.h"

#include <cstdio>

#include "app/SavedData.h"
#include "platform/serialize/DataWriter.h"

namespace ot {

int RunPrefsCommand(const CommandLine& cl) {
    auto store = SavedData::OpenForCommand(cl);
    if (!store) return 1;
    switch (cl.command) {
        case CommandLine::Command::PrefsDump: {
            DataWriter out;
            for (const PrefEntry& e : store->All()) {
                if (const auto* i = std::get_if<std::int64_t>(&e.value)) {
                    out.Set(e.key, *i);
                } else {
                    out.Set(e.key, std::string_view(std::get<std::string>(e.value)));
                }
            }
            // Invalid UTF-8 in a stored string is replaced rather than failing the whole dump.
            std::printf("%s", out.Text(-1).c_str());
            return 0;
        }
        case CommandLine::Command::PrefsSet: {
            const bool ok =
                cl.prefsInt ? store->SetInt(cl.prefsKey, *cl.prefsInt) : store->SetString(cl.prefsKey, *cl.prefsString);
            return ok ? 0 : 1;
        }
        case CommandLine::Command::PrefsReset:
            // A fresh start: the values and the finished games go together, or neither does.
            return store->Transaction([&store] { return store->DeleteAll() && store->ClearScores(); }) ? 0 : 1;
        default:
            return 2;
    }
}

}  // namespace ot
