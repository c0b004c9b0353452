#pragma once
// Layers, tags, the layer collision matrix and navigation settings of the project
// (assets/ProjectSettings.json).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ot {

/// Agent dimensions and which layers the navigation mesh is baked from.
struct NavigationSettings {
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    std::uint32_t walkableMask = 0;  // layers whose colliders are ground
    std::uint32_t obstacleMask = 0;  // layers whose colliders cut holes into the ground
};

/// Project-wide settings, loaded once when the engine starts.
class ProjectSettings {
public:
    /// Built-in defaults: layers Default, TransparentFX, Ignore Raycast, Water, UI; everything collides.
    ProjectSettings();
    /// Reads a settings file; on any error logs path, location and problem and returns false,
    /// leaving the defaults in place.
    bool LoadFile(const std::string& path);
    /// Same, from text (`origin` names it in errors).
    bool LoadText(std::string_view text, const std::string& origin);

    /// Index of a named layer, or -1.
    int NameToLayer(std::string_view name) const;
    const std::string& LayerToName(int layer) const;
    /// Mask with the bits of the named layers (unknown names add nothing).
    std::uint32_t GetMask(std::initializer_list<std::string_view> names) const;
    bool HasTag(std::string_view tag) const;
    const std::vector<std::string>& tags() const { return tags_; }
    /// Whether colliders on these two layers meet (contacts and pushing).
    bool LayersCollide(int a, int b) const;
    /// Mask of the layers that meet `layer`.
    std::uint32_t CollisionMaskOf(int layer) const;
    void SetLayersCollide(int a, int b, bool collide);

    float fixedTimestep() const { return fixedTimestep_; }
    const std::string& startScene() const { return startScene_; }
    const NavigationSettings& navigation() const { return navigation_; }
    NavigationSettings& navigation() { return navigation_; }
    /// Direction and strength of gravity (m/s^2).
    float gravity() const { return gravity_; }

private:
    friend class ProjectSettingsReader;  // platform/serialize fills it from the settings file

    std::array<std::string, 32> layers_;
    std::vector<std::string> tags_;
    std::array<std::uint32_t, 32> collide_{};
    float fixedTimestep_ = 0.02f;
    float gravity_ = -9.81f;
    std::string startScene_ = "startup";
    NavigationSettings navigation_;
};

/// Static helpers over the running engine's settings.
class LayerMask {
public:
    static int NameToLayer(std::string_view name);
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
    static constexpr std::uint32_t kEverything = 0xFFFFFFFFu;
};

}  // namespace ot
