// The compiled translation catalogue's reader: any bytes parse or are refused, and every entry of
// what parses can be looked up.
#include "fuzz/FuzzEngine.h"
#include "platform/core/Log.h"
#include "platform/i18n/MoCatalog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ot::Log::SetEchoLevel(ot::LogLevel::Silent);
    {
        std::string error;
        const auto catalogue = ot::MoCatalog::Parse(ot::fuzz::Text(data, size), "fuzz.mo", &error);
        if (catalogue) {
            (void)catalogue->header();
            for (const char* original : {"确定", "存活时间( {0} / {1})", ""}) (void)catalogue->Find(original);
            (void)ot::MoCatalog::Placeholders(ot::fuzz::Text(data, size));
        }
    }
    // The warnings it logged are freed before the input ends: an input that allocates more than it
    // frees makes libFuzzer run it again under the leak checker (a fifth of the time when the
    // captured lines lived on to the next input).
    ot::Log::Reset();
    return 0;
}
