#pragma once
// A level's pass condition: its kind and an amount (required in a level, reached in the progress).

#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/serialize/FieldTraits.h"

namespace ot {

/// The kinds of pass condition.
enum class ECondition : std::int32_t { KillCount = 0, SurviveTime = 1, SaveSurviver = 2, UntilDead = 3 };

template <>
struct EnumNames<ECondition> {
    static constexpr std::pair<const char*, ECondition> kNames[] = {{"KillCount", ECondition::KillCount},
                                                                    {"SurviveTime", ECondition::SurviveTime},
                                                                    {"SaveSurviver", ECondition::SaveSurviver},
                                                                    {"UntilDead", ECondition::UntilDead}};
};

/// True for the four named kinds (a data file may carry any number).
constexpr bool IsKnownCondition(ECondition c) {
    return c == ECondition::KillCount || c == ECondition::SurviveTime || c == ECondition::SaveSurviver ||
           c == ECondition::UntilDead;
}

/// In a level's list `ConditionValue` is the amount required; in the level manager's progress map
/// it is the amount reached so far. Data files write {"Type": "KillCount", "ConditionValue": 8}.
struct PassCondition {
    ECondition Type = ECondition::KillCount;
    std::int32_t ConditionValue = 0;

    /// A new progress record for a required condition: the same kind, nothing reached yet.
    static PassCondition ProgressFor(const PassCondition& required) { return PassCondition{required.Type, 0}; }

    static void Reflect(RecordBuilder<PassCondition>& r) {
        r.Field("Type", &PassCondition::Type).Field("ConditionValue", &PassCondition::ConditionValue);
    }
};

}  // namespace ot
