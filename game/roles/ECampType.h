#pragma once
// The sides a role can be on.

#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/serialize/FieldTraits.h"

namespace ot {

/// Set by whoever creates a role; hits carry no camp test, AI tasks pick targets by camp.
enum class ECampType : std::int32_t { Unset = 0, Player = 1, Member = 2, Enemy = 3 };

constexpr std::string_view CampName(ECampType c) {
    switch (c) {
        case ECampType::Unset:
            return "Unset";
        case ECampType::Player:
            return "Player";
        case ECampType::Member:
            return "Member";
        case ECampType::Enemy:
            return "Enemy";
    }
    return "Unknown";
}

template <>
struct EnumNames<ECampType> {
    static constexpr std::pair<const char*, ECampType> kNames[] = {{"Unset", ECampType::Unset},
                                                                   {"Player", ECampType::Player},
                                                                   {"Member", ECampType::Member},
                                                                   {"Enemy", ECampType::Enemy}};
};

}  // namespace ot
