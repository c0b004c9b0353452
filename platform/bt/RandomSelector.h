#pragma once
// A selector that tries its children in a new random order each time it starts.

#include "platform/bt/Selector.h"

namespace ot {

/// The order comes from the engine's seedable random source, so a seeded run repeats itself.
class RandomSelector : public Selector {
public:
    RandomSelector() = default;

protected:
    void OnStart() override;
};

}  // namespace ot
