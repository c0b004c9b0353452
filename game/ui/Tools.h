#pragma once
// Formatting helpers of the interface.

#include <cstdint>
#include <string>

namespace ot {

/// Stateless helpers.
class Tools {
public:
    /// Minutes (without whole hours) and seconds of a span, two digits each: 75 → "01:15",
    /// 3725 → "02:05". Negative spans read as 0.
    static std::string GetTimeFormat(std::int32_t secTime);
};

}  // namespace ot
