#pragma once
// The two effects the code asks for by kind.

#include <cstdint>
#include <string_view>

namespace ot {

enum class EffectType : std::int32_t { Blood = 0, ZombieBite = 1 };

/// The registry name of a kind ("Blood", "ZombieBite").
constexpr std::string_view EffectTypeName(EffectType t) {
    return t == EffectType::Blood ? "Blood" : "ZombieBite";
}

}  // namespace ot
