#pragma once
// Tuning of the ad services: how the local service paces and draws its stand-in video.

namespace ot::ads {

/// A real service needs a moment to fetch its first video; the local one waits as long, so the
/// menu's readiness check is exercised as on a device.
constexpr float kLocalReadySeconds = 1.0f;
/// Long enough to read as a video, short enough not to bore anyone testing the menu by hand.
constexpr float kLocalVideoSeconds = 3.0f;
/// Above every canvas of the game, so the video covers the menu and takes its taps.
constexpr int kOverlaySortOrder = 1000;
/// The overlay's texts (the game speaks Chinese).
constexpr const char* kOverlayTitle = "视频广告";
constexpr const char* kOverlaySkip = "跳过";
/// Where the settings of the ad service live (a resource path, ".json" added).
constexpr const char* kSettingsPath = "Settings/ads";

}  // namespace ot::ads
