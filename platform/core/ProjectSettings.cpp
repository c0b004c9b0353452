/*
 * Holds the names of 32 layers, the tags and the table of which layers collide. The constructor
 * fills in defaults; loading passes this object to the installed SceneFormat, which does the
 * reading. Names are looked up as layer numbers, and masks give layer n the bit n. LayerMask
 * answers from the settings held by Engine.
 */
#include "platform/core/ProjectSettings.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneFormat.h"

namespace ot {

ProjectSettings::ProjectSettings() {
    layers_[0] = "Default";
    layers_[1] = "TransparentFX";
    layers_[2] = "Ignore Raycast";
    layers_[4] = "Water";
    layers_[5] = "UI";
    tags_ = {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"};
    // Each row is one layer's mask with all bits set, so every pair collides until
    // SetLayersCollide clears it.
    collide_.fill(0xFFFFFFFFu);
}

bool ProjectSettings::LoadFile(const std::string& path) {
    // Without an installed format the settings stay as they were and the caller gets false.
    if (SceneFormat* format = SceneFormat::Installed()) return format->LoadSettingsFile(path, *this);
    Log::Error(path, ": no data-file format is linked in (platform/serialize); project settings not read");
    return false;
}

bool ProjectSettings::LoadText(std::string_view text, const std::string& origin) {
    if (SceneFormat* format = SceneFormat::Installed()) return format->LoadSettingsText(text, origin, *this);
    Log::Error(origin, ": no data-file format is linked in (platform/serialize); project settings not read");
    return false;
}

int ProjectSettings::NameToLayer(std::string_view name) const {
    // Unnamed layers would match an empty name, so it is turned away before the search.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i) {
        if (layers_[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

const std::string& ProjectSettings::LayerToName(int layer) const {
    // Static, so the reference returned for an out-of-range layer stays valid after the call.
    static const std::string empty;
    return layer >= 0 && layer < 32 ? layers_[static_cast<std::size_t>(layer)] : empty;
}

std::uint32_t ProjectSettings::GetMask(std::initializer_list<std::string_view> names) const {
    std::uint32_t mask = 0;
    for (std::string_view n : names) {
        const int layer = NameToLayer(n);
        // Unknown names add no bit. With the default names, Water and UI give 16 | 32 = 48.
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

bool ProjectSettings::HasTag(std::string_view tag) const {
    return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

bool ProjectSettings::LayersCollide(int a, int b) const {
    // Besides guarding the array, this keeps the shift below 32, past which it is undefined.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (collide_[static_cast<std::size_t>(a)] >> b) & 1u;
}

std::uint32_t ProjectSettings::CollisionMaskOf(int layer) const {
    return layer >= 0 && layer < 32 ? collide_[static_cast<std::size_t>(layer)] : 0u;
}

void ProjectSettings::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    // Run for both orders to keep the table symmetric: turning off 4 and 5 clears bit 5 in row 4
    // and bit 4 in row 5, so CollisionMaskOf agrees for either layer.
    auto set = [&](int x, int y) {
        if (collide) {
            collide_[static_cast<std::size_t>(x)] |= 1u << y;
        } else {
            collide_[static_cast<std::size_t>(x)] &= ~(1u << y);
        }
    };
    set(a, b);
    set(b, a);
}

int LayerMask::NameToLayer(std::string_view name) {
    return Engine::Get().settings().NameToLayer(name);
}

std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    return Engine::Get().settings().GetMask(names);
}

}  // namespace ot
