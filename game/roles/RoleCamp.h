#pragma once
// A role's side as a field: reads as an ECampType, and counts every write so the role grid knows
// when a role may have changed sides.

#include <cstdint>

#include "game/roles/ECampType.h"
#include "platform/serialize/FieldTraits.h"

namespace ot {

/// Behaves as the ECampType it holds; writing it (even the same value) bumps writes().
class RoleCamp {
public:
    RoleCamp() = default;
    RoleCamp(ECampType camp) : value_(camp) {}  // NOLINT: reads and writes as a plain ECampType
    RoleCamp(const RoleCamp& other) : value_(other.value_) {}
    RoleCamp& operator=(ECampType camp) {
        value_ = camp;
        ++writes_;
        return *this;
    }
    RoleCamp& operator=(const RoleCamp& other) { return *this = other.value_; }
    operator ECampType() const { return value_; }  // NOLINT
    explicit operator std::int32_t() const { return static_cast<std::int32_t>(value_); }
    ECampType value() const { return value_; }

    /// Writes to any role's side since the program started.
    static std::uint64_t writes() { return writes_; }

private:
    ECampType value_ = ECampType::Unset;
    static inline std::uint64_t writes_ = 0;
};

template <>
struct FieldTraits<RoleCamp> {
    static bool Read(const DataNode& n, RoleCamp& v, LoadContext& ctx) {
        ECampType camp = v.value();
        if (!FieldTraits<ECampType>::Read(n, camp, ctx)) return false;
        v = camp;
        return true;
    }
    static void Copy(const RoleCamp& s, RoleCamp& d, const CloneMap&) { d = s; }
};

}  // namespace ot
