/*
 * Reads fixed-length number arrays and colours for the field readers, reporting bad input through
 * the load context.
 */
#include "platform/serialize/FieldTraits.h"

namespace ot {

bool ReadFloats(const DataNode& n, float* out, std::size_t count, LoadContext& ctx) {
    if (!n.isArray() || n.size() != count) {
        return ctx.Fail(
            n, "expected an array of " + std::to_string(count) + " numbers, found " + std::string(n.KindName()));
    }
    for (std::size_t i = 0; i < count; ++i) {
        const DataNode e = n[i];
        // The 1e30 bound is well inside float's range, so the AsFloat below cannot overflow.
        if (!e.isNumber() || !std::isfinite(e.AsDouble()) || std::abs(e.AsDouble()) > 1e30) {
            return ctx.Fail(e, "expected a finite number");
        }
        // Elements before a bad one are already written, so callers pass a scratch array and use
        // it only on success.
        out[i] = e.AsFloat();
    }
    return true;
}

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool FieldTraits<Color>::Read(const DataNode& n, Color& v, LoadContext& ctx) {
    if (n.isString()) {
        const std::string_view s = n.AsString();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            // Alpha starts at 255, so #RRGGBB is opaque.
            std::uint8_t bytes[4] = {255, 255, 255, 255};
            // For "#FF8000", i = 0 reads "FF" into bytes[0] as 255, i = 2 reads "80" as 128, i = 4
            // reads "00" as 0, and i = 6 ends the loop.
            for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
                const int hi = HexDigit(s[i + 1]);
                const int lo = HexDigit(s[i + 2]);
                if (hi < 0 || lo < 0) return ctx.Fail(n, "bad colour '" + std::string(s) + "'");
                bytes[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
            }
            v = Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
            return true;
        }
        return ctx.Fail(n, "bad colour '" + std::string(s) + "' (use #RRGGBB, #RRGGBBAA or [r, g, b, a])");
    }
    float f[4] = {1, 1, 1, 1};
    // Three numbers leave alpha at 1; any other length is checked against four.
    const std::size_t count = n.isArray() && n.size() == 3 ? 3 : 4;
    if (!ReadFloats(n, f, count, ctx)) return false;
    v = {f[0], f[1], f[2], f[3]};
    return true;
}

}  // namespace ot
