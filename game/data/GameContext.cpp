/*
 * Defines the shared context reference, empty at first, and three zeroed layer masks.
 */
#include "game/data/GameContext.h"

namespace ot {

Ref<GameContext> GameContext::current_;
std::uint32_t GameContext::RoleLayerMask = 0;
std::uint32_t GameContext::EffectLayerMask = 0;
std::uint32_t GameContext::PropObstacleMask = 0;

}  // namespace ot
