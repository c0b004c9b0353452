/*
 * Makes the Animator component and the animator controller loader known to the engine's type and
 * asset systems.
 */
#include "platform/anim/AnimTypes.h"

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void RegisterAnimTypes() {
    TypeRegistry::Instance().Register<Animator>("Animator");
    AnimatorController::RegisterLoader();
}

}  // namespace ot
