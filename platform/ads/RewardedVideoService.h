#pragma once
// The rewarded-video advertising service the game talks to: supported check, initialisation with
// the game's identifier, readiness of a placement and showing it with a result callback.

#include <functional>
#include <string_view>

namespace ot {

/// How a shown video ended, as the service reports it.
enum class VideoResult : int { Failed = 0, Skipped = 1, Finished = 2 };

/// Implemented by the local service (no network) and the unsupported twin. Results always arrive
/// on the main thread; a caller must not assume they come later than the Show call.
class RewardedVideoService {
public:
    using ResultCallback = std::function<void(VideoResult)>;

    virtual ~RewardedVideoService() = default;
    /// Whether this device can show videos at all.
    virtual bool isSupported() const = 0;
    /// Starts the service for a game. The identifier is a secret of the publisher: services never
    /// log or store it. Calling it again changes nothing.
    virtual void Initialize(std::string_view gameId, bool testMode) = 0;
    virtual bool isInitialized() const = 0;
    /// Whether a video of that placement can be shown now.
    virtual bool IsReady(std::string_view placementId) = 0;
    /// Shows a video of that placement; `onResult` runs exactly once with how it ended (Failed
    /// when the placement was not ready).
    virtual void Show(std::string_view placementId, ResultCallback onResult) = 0;
};

}  // namespace ot
