#pragma once
// The local service's stand-in video: a full-screen overlay counting down, with a skip button.

#include <optional>

#include "platform/ads/RewardedVideoService.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ot {

class Text;

/// Sits on the overlay's root object ("AdVideo", with "AdVideo/Screen/Skip" as its skip button)
/// and reports exactly one result: Finished when its time has run out on the unscaled clock (so
/// it plays while game time is frozen), Skipped on the skip button, Failed when it is destroyed
/// first (its scene went away). The overlay removes itself when the video ends.
class LocalVideoPlayer final : public Behaviour {
public:
    /// Starts a video of `seconds` in the current scene. With `scripted`, nothing is drawn and the
    /// video ends with that result on its first frame.
    static LocalVideoPlayer* Play(float seconds, std::optional<VideoResult> scripted,
                                  RewardedVideoService::ResultCallback onResult);

    /// What the skip button does.
    void Skip() { End(VideoResult::Skipped); }
    float remaining() const { return remaining_; }
    bool ended() const { return ended_; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void BuildOverlay();
    void End(VideoResult result);
    void ShowCountdown();

    RewardedVideoService::ResultCallback onResult_;
    std::optional<VideoResult> scripted_;
    float remaining_ = 0.0f;
    int shownSeconds_ = -1;
    bool ended_ = false;
    Ref<Text> countdown_;
};

}  // namespace ot
