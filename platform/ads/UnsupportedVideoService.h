#pragma once
// The ad service of a device without one: never supported, never ready.

#include "platform/ads/RewardedVideoService.h"

namespace ot {

/// The null twin. Show reports Failed at once.
class UnsupportedVideoService final : public RewardedVideoService {
public:
    bool isSupported() const override { return false; }
    void Initialize(std::string_view gameId, bool testMode) override;
    bool isInitialized() const override { return false; }
    bool IsReady(std::string_view placementId) override;
    void Show(std::string_view placementId, ResultCallback onResult) override;
};

}  // namespace ot
