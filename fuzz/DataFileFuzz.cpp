// The data-file parser under every loader: any text is parsed or refused with a place, and every
// accessor is safe on every value of what was parsed.
#include "fuzz/FuzzEngine.h"
#include "platform/serialize/DataNode.h"

namespace {

void Walk(const ot::DataNode& n, int& budget) {
    if (--budget < 0) return;
    (void)n.isNull();
    (void)n.AsBool();
    (void)n.AsDouble();
    (void)n.AsFloat();
    (void)n.AsInt64();
    (void)n.FitsInt32();
    (void)n.isInteger();
    (void)n.AsString();
    (void)n.KindName();
    if (budget > 4000) (void)n.Where();  // finding a place is a search: only for the first values
    for (std::size_t i = 0; i < n.size() && n.isArray(); ++i) Walk(n[i], budget);
    n.ForEachMember([&](std::string_view key, const ot::DataNode& v) {
        (void)n[key];
        Walk(v, budget);
    });
    (void)n["missing"].Where();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto doc = ot::DataDocument::ParseText(ot::fuzz::Text(data, size), "fuzz.json", error);
    if (!doc) return 0;
    int budget = 5000;
    Walk(doc->root(), budget);
    return 0;
}
