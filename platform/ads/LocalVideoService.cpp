/*
 * Imitates an ad service with a local overlay. Initialize sets the time from which videos are
 * ready, IsReady checks that time and that no video is running, and Show starts a
 * LocalVideoPlayer, which delivers the result. The reference to the latest player links Show back
 * to IsReady.
 */
#include "platform/ads/LocalVideoService.h"

#include <utility>

#include "platform/ads/AdsTuning.h"
#include "platform/ads/LocalVideoPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace ot {

void LocalVideoService::Initialize(std::string_view gameId, bool testMode) {
    if (initialized_) return;
    if (gameId.empty()) {
        Log::Error("ads: initialisation refused: no game identifier is configured (", ads::kSettingsPath,
                   ".json, \"gameId\")");
        return;
    }
    initialized_ = true;
    testMode_ = testMode;
    // Initialised at 12.5 on the unscaled clock, it is ready from 13.5. Without an engine the
    // clock is not read and the wait counts from zero.
    readyAt_ = Engine::TryGet() != nullptr ? Time::unscaledTime() + ads::kLocalReadySeconds : ads::kLocalReadySeconds;
    Log::Info("ads: local rewarded-video service initialised", testMode ? " (test mode)" : "");
}

bool LocalVideoService::IsReady(std::string_view placementId) {
    if (!initialized_ || placementId.empty()) return false;
    // A player that has ended no longer blocks, so a result callback can show the next video at
    // once.
    if (const LocalVideoPlayer* p = playing_.get(); p != nullptr && !p->ended()) return false;
    return Engine::TryGet() != nullptr && Time::unscaledTime() >= readyAt_;
}

void LocalVideoService::Show(std::string_view placementId, ResultCallback onResult) {
    // No engine means no frame to deliver a result later, so the callback runs inside this call.
    if (Engine::TryGet() == nullptr) {
        if (onResult) onResult(VideoResult::Failed);
        return;
    }
    if (!IsReady(placementId)) {
        Log::Warning("ads: placement \"", placementId, "\" is not ready; the video fails");
        // A scripted player delays the failure to a later frame. It is not stored in playing_, so
        // a video already running stays tracked, and a scripted result is kept for the next real
        // video.
        LocalVideoPlayer::Play(0.0f, VideoResult::Failed, std::move(onResult));
        return;
    }
    playing_ =
        LocalVideoPlayer::Play(ads::kLocalVideoSeconds, std::exchange(scripted_, std::nullopt), std::move(onResult));
}

}  // namespace ot
