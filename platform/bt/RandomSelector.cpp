/*
 * Shuffles the child order on each start, then hands over to Selector.
 */
#include "platform/bt/RandomSelector.h"

#include <utility>

#include "platform/core/Random.h"

namespace ot {

void RandomSelector::OnStart() {
    // Each pass settles slot i - 1; with fewer than two children nothing moves.
    for (std::size_t i = childCount(); i > 1; --i) {
        const auto j = static_cast<std::size_t>(Random::Range(0, static_cast<std::int32_t>(i)));
        std::swap(order_[i - 1], order_[j]);
    }
    Selector::OnStart();
}

}  // namespace ot
