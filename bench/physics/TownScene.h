#pragma once
// A town-sized test level for benchmarks: 200 x 200 m of ground with blocks of buildings between
// 8 m streets, built in code with the same layers the game uses. Deterministic.

#include <cstdint>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/ProjectSettings.h"
#include "platform/physics/BoxCollider.h"

namespace ot::bench {

struct Town {
    float size = 200.0f;             // side of the square, centred on the origin
    float block = 20.0f;             // street grid pitch
    float street = 8.0f;             // street width
    std::vector<Vec3> streetPoints;  // points in the middle of streets, for agents and queries
    int buildings = 0;
};

/// Small deterministic generator (benchmarks must not depend on the engine's random state).
inline std::uint32_t NextRandom(std::uint32_t& s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}
inline float RandomRange(std::uint32_t& s, float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(NextRandom(s) % 10000u) / 10000.0f;
}

inline Town BuildTown(std::uint32_t seed = 7) {
    Town town;
    const int ground = LayerMask::NameToLayer("Ground");
    const int obstacle = LayerMask::NameToLayer("Obstacle");
    GameObject& floor = GameObject::Create("ground");
    floor.SetLayer(ground);
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().SetSize({town.size, 1.0f, town.size});
    const int blocks = static_cast<int>(town.size / town.block);
    const float half = town.size * 0.5f;
    for (int bx = 0; bx < blocks; ++bx) {
        for (int bz = 0; bz < blocks; ++bz) {
            const float x0 = -half + bx * town.block + town.street * 0.5f;
            const float z0 = -half + bz * town.block + town.street * 0.5f;
            const float lot = town.block - town.street;
            // One to four buildings per block, some blocks left as squares.
            if (NextRandom(seed) % 7u == 0u) continue;
            const int split = 1 + static_cast<int>(NextRandom(seed) % 2u);
            for (int i = 0; i < split; ++i) {
                for (int j = 0; j < split; ++j) {
                    const float w = lot / split - 1.0f;
                    const float h = RandomRange(seed, 4.0f, 14.0f);
                    GameObject& b = GameObject::Create("building");
                    b.SetLayer(obstacle);
                    b.transform().SetPosition({x0 + (i + 0.5f) * lot / split, h * 0.5f, z0 + (j + 0.5f) * lot / split});
                    b.transform().SetEulerAngles({0.0f, RandomRange(seed, -10.0f, 10.0f), 0.0f});
                    b.AddComponent<BoxCollider>().SetSize(
                        {w * RandomRange(seed, 0.7f, 0.95f), h, w * RandomRange(seed, 0.7f, 0.95f)});
                    ++town.buildings;
                }
            }
        }
    }
    // Street centre lines run along the block edges.
    for (int i = 0; i <= blocks; ++i) {
        for (int j = 0; j < blocks * 4; ++j) {
            const float along = -half + (j + 0.5f) * town.block / 4.0f;
            const float line = -half + i * town.block;
            if (std::abs(line) >= half - 1.0f) continue;
            town.streetPoints.push_back({line, 0.0f, along});
            town.streetPoints.push_back({along, 0.0f, line});
        }
    }
    return town;
}

}  // namespace ot::bench
