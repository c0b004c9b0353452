#pragma once
// The ad service that needs no network: its "video" is a few seconds of an overlay with a skip
// button, on unscaled time.

#include <optional>

#include "platform/ads/RewardedVideoService.h"
#include "platform/core/Ref.h"

namespace ot {

class LocalVideoPlayer;

/// Supported everywhere; ready a moment (ads::kLocalReadySeconds of unscaled time) after
/// initialisation and again as soon as a video has ended. A video lasts ads::kLocalVideoSeconds
/// and ends Finished, or Skipped when the viewer taps skip; it ends Failed when its scene goes
/// first. Results arrive in a frame after the Show call, never inside it.
class LocalVideoService final : public RewardedVideoService {
public:
    bool isSupported() const override { return true; }
    /// Refused (and logged, without the identifier) when the identifier is empty.
    void Initialize(std::string_view gameId, bool testMode) override;
    bool isInitialized() const override { return initialized_; }
    bool testMode() const { return testMode_; }
    bool IsReady(std::string_view placementId) override;
    void Show(std::string_view placementId, ResultCallback onResult) override;

    /// The next video ends with `result` on its first frame instead of playing (for tests).
    void ScriptNextResult(VideoResult result) { scripted_ = result; }
    /// The video on screen, or null.
    LocalVideoPlayer* player() const { return playing_.get(); }

private:
    bool initialized_ = false;
    bool testMode_ = false;
    float readyAt_ = 0.0f;  // unscaled time
    std::optional<VideoResult> scripted_;
    Ref<LocalVideoPlayer> playing_;
};

}  // namespace ot
