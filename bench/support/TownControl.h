#pragma once
// What the headless game benchmarks share: the control objects of a town run (controller, roots,
// effects, sounds and the player) and the percentile of a list of frame times.

#include <algorithm>
#include <vector>

namespace ot::bench {

/// The objects of the game scene a headless AI or horde run needs, as a template text.
inline constexpr const char* kControl = R"({
  "name": "Control",
  "children": [
    {"name": "GameLogic", "components": [
      {"type": "PropManager", "PropRoot": "Control/PropRoot"}, {"type": "MemberManager"},
      {"type": "GameLogic", "player": "Control/Player", "EffectResMng": "Control/Effects", "RoleRoot": "Control/RoleRoot"}]},
    {"name": "RoleRoot"},
    {"name": "PropRoot"},
    {"name": "Effects", "components": [{"type": "EffectRes", "EffectList": [
      {"prefab": "Prefabs/Effects/Blood"}, {"prefab": "Prefabs/Effects/ZombieBite"}]}]},
    {"name": "SoundManager", "components": [
      {"type": "SoundManager", "As3dOneShotPrefab": {"prefab": "Prefabs/Sound/one_shot"},
       "beHitAudioPrefab": {"prefab": "Prefabs/Sound/be_hit"}}]},
    {"template": "Prefabs/Role/old_man", "name": "Player", "tag": "Player", "position": [0, 0, -40],
     "components": [{"type": "Player", "Camp": "Player"}]}
  ]
})";

/// The p-th percentile (0..1) of the values, nearest rank; 0 for none.
inline double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
}

}  // namespace ot::bench
