// The behaviour-tree loader with the game's tasks registered: any text loads or is refused.
#include "fuzz/FuzzEngine.h"
#include "platform/bt/BehaviorTree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ot::fuzz::EnsureEngine();
    ot::BehaviorTree::LoadText(ot::fuzz::Text(data, size), "fuzz.json");
    return 0;
}
