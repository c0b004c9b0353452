// The animator-controller loader with the game's state behaviours registered: any text loads or
// is refused.
#include "fuzz/FuzzEngine.h"
#include "platform/anim/AnimatorController.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ot::fuzz::EnsureEngine();
    ot::AnimatorController::LoadText(ot::fuzz::Text(data, size), "fuzz.json");
    return 0;
}
