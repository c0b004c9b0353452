/*
 * Answers every request as a device without videos would: initialising only logs a warning, no
 * placement is ready, and Show reports Failed inside the call, before it returns.
 */
#include "platform/ads/UnsupportedVideoService.h"

#include "platform/core/Log.h"

namespace ot {

void UnsupportedVideoService::Initialize(std::string_view gameId, bool testMode) {
    (void)gameId;
    (void)testMode;
    Log::Warning("ads: rewarded videos are not supported here; not initialised");
}

bool UnsupportedVideoService::IsReady(std::string_view placementId) {
    (void)placementId;
    return false;
}

void UnsupportedVideoService::Show(std::string_view placementId, ResultCallback onResult) {
    (void)placementId;
    if (onResult) onResult(VideoResult::Failed);
}

}  // namespace ot
