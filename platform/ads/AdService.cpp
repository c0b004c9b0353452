/*
 * Holds one video service for the process and builds it from the settings on first use. Install
 * swaps the held service and hands the old one to the caller, who then owns it.
 */
#include "platform/ads/AdService.h"

#include <utility>

#include "platform/ads/LocalVideoService.h"
#include "platform/ads/UnsupportedVideoService.h"
#include "platform/core/Log.h"

namespace ot {

namespace {
std::unique_ptr<RewardedVideoService>& Slot() {
    static std::unique_ptr<RewardedVideoService> service;
    return service;
}
}  // namespace

// The reference stays valid only while the service lives, so do not keep it across an Install.
RewardedVideoService& AdService::Current() {
    auto& slot = Slot();
    if (!slot) slot = Create(AdSettings::Load());
    return *slot;
}

std::unique_ptr<RewardedVideoService> AdService::Install(std::unique_ptr<RewardedVideoService> service) {
    return std::exchange(Slot(), std::move(service));
}

std::unique_ptr<RewardedVideoService> AdService::Create(const AdSettings& settings) {
    if (settings.service == "local") return std::make_unique<LocalVideoService>();
    // "none" is a regular choice and passes silently; only other unknown names are logged.
    if (settings.service != "none") {
        Log::Error("ads: unknown service \"", settings.service, "\" in the ad settings; videos are off");
    }
    return std::make_unique<UnsupportedVideoService>();
}

}  // namespace ot
