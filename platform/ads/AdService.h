#pragma once
// The process-wide rewarded-video service and the factory that makes one from the settings.

#include <memory>

#include "platform/ads/AdSettings.h"
#include "platform/ads/RewardedVideoService.h"

namespace ot {

/// Like the preference store, one service serves the whole process (videos and initialisation
/// outlive scenes). Until one is installed, the first use makes one from the settings file.
class AdService {
public:
    static RewardedVideoService& Current();
    /// Installs a service; null forgets the current one (the next use makes one from the
    /// settings again). Returns the previous one.
    static std::unique_ptr<RewardedVideoService> Install(std::unique_ptr<RewardedVideoService> service);
    /// "local" → the local service; "none" → a service that reports itself unsupported; anything
    /// else is logged and treated as "none".
    static std::unique_ptr<RewardedVideoService> Create(const AdSettings& settings);
};

}  // namespace ot
