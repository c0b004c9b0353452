#pragma once
// When a run takes its state checksum: at the end of the first frame at which another whole
// second of game time has passed. The recorder and the replay share the rule.

#include <cmath>
#include <cstdint>

#include "platform/core/Time.h"

namespace ot {

/// Counts whole seconds of scaled game time from its creation (the start of the run).
class CheckpointClock {
public:
    CheckpointClock() : origin_(Time::timeAsDouble()) {}
    /// True (with the second) when this frame is the first past a new whole second.
    bool Tick(std::uint32_t& second) {
        const double s = std::floor(Time::timeAsDouble() - origin_);
        if (!(s > static_cast<double>(last_)) || s > 4.0e9) return false;
        last_ = static_cast<std::uint32_t>(s);
        second = last_;
        return true;
    }

private:
    double origin_;
    std::uint32_t last_ = 0;
};

}  // namespace ot
