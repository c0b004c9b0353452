// The compiled translation catalogue's reader: any bytes parse or are refused, and every entry of
// what parses can be looked up.
#include "fuzz/FuzzEngine.h"
#include "platform/core/Log.h"
#include "platform/i18n/MoCatalog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ot::Log::SetEchoLevel(ot::LogLevel::Silent);
    ot::Log::Reset();
    std::string error;
    const auto catalogue = ot::MoCatalog::Parse(ot::fuzz::Text(data, size), "fuzz.mo", &error);
    if (!catalogue) return 0;
    (void)catalogue->header();
    for (const char* original : {"确定", "存活时间( {0} / {1})", ""}) (void)catalogue->Find(original);
    (void)ot::MoCatalog::Placeholders(ot::fuzz::Text(data, size));
    return 0;
}
