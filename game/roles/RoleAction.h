#pragma once
// The small action helper every role owns, with its vocabulary.

#include <cstdint>

namespace ot {

class Role;

enum class ERoleAction : std::int32_t { Attack = 1 };
/// Messages between roles; none are named yet.
enum class ERoleMessage : std::int32_t {};

/// Accepts actions for its role and does nothing with them yet.
class RoleAction {
public:
    explicit RoleAction(Role* r) : owner(r) {}
    void DoAction(ERoleAction aType, const void* param) {
        (void)aType;
        (void)param;
    }
    Role* owner;
};

}  // namespace ot
