// The saved player record's reader: any text either reads or is refused, and what reads writes
// back to a document that reads to the same record.
#include <cstdlib>

#include "fuzz/FuzzEngine.h"
#include "game/data/PlayerData.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ot::Log::SetEchoLevel(ot::LogLevel::Silent);
    ot::PlayerData record;
    std::string error;
    if (!ot::PlayerData::FromJson(ot::fuzz::Text(data, size), record, error)) return 0;
    const std::string again = record.ToJson();
    ot::PlayerData reread;
    if (!ot::PlayerData::FromJson(again, reread, error) || reread.ToJson() != again) std::abort();
    return 0;
}
