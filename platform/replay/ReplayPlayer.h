#pragma once
// Plays a recording back: each frame gets its recorded duration and input events, and each
// recorded second's state checksum is compared with the replayed state's.

#include <cstdint>
#include <string>

#include "platform/core/EngineSystem.h"
#include "platform/replay/CheckpointClock.h"
#include "platform/replay/ReplayFile.h"

namespace ot {

/// Install it after the InputSystem and before the first frame; the loop asks NextFrameDelta for
/// each frame until finished() or diverged().
class ReplayPlayer final : public EngineSystem {
public:
    explicit ReplayPlayer(ReplayData data);

    /// The duration of the frame about to run (0 once every frame has run).
    float NextFrameDelta() const;
    bool finished() const { return next_ >= data_.frames.size(); }
    /// A checksum disagreed: the run is no longer the recorded one.
    bool diverged() const { return diverged_; }
    /// The recorded second at which it disagreed, and which parts of the state differ.
    std::uint32_t divergedSecond() const { return divergedSecond_; }
    const std::string& divergence() const { return divergence_; }
    std::size_t framesPlayed() const { return next_; }
    std::size_t checkpointsMatched() const { return matched_; }
    const ReplayData& data() const { return data_; }

    /// Feeds the frame's recorded events after the devices' (which a replay has none of).
    void OnInput() override;
    /// The end of the frame: compares the checksum due now.
    void OnRender() override;

private:
    void Diverge(std::uint32_t second, std::string what);

    ReplayData data_;
    CheckpointClock clock_;
    std::size_t next_ = 0;        // the frame running or about to run
    std::size_t checkpoint_ = 0;  // the next recorded checksum
    std::size_t matched_ = 0;
    bool diverged_ = false;
    std::uint32_t divergedSecond_ = 0;
    std::string divergence_;
};

}  // namespace ot
