/*
 * Turns seconds into clock text, clamping negatives first so that neither field gets a minus sign.
 */
#include "game/ui/Tools.h"

#include <cstdio>

namespace ot {

std::string Tools::GetTimeFormat(std::int32_t secTime) {
    const std::int32_t s = secTime < 0 ? 0 : secTime;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", static_cast<int>((s / 60) % 60), static_cast<int>(s % 60));
    return buf;
}

}  // namespace ot
