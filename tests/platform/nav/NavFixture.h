/*
 * Builds small levels out of box colliders and puts agents on them, for the navigation tests that
 * derive from NavTest. Floors and obstacles both come from Solid and differ only in layer and
 * height, and the mesh is baked from these colliders. Nothing here bakes: a test calls Bake, asks
 * NavMesh a question or steps the engine. The references handed out belong to the scene's objects,
 * so they must not be used after the object is destroyed.
 */
#pragma once
// A fresh engine with physics and navigation types, and helpers for small levels built in code.

#include <string>

#include "platform/core/ProjectSettings.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavTypes.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "support/EngineTest.h"

namespace ot::test {

class NavTest : public EngineTest {
protected:
    void RegisterTypes() override {
        RegisterPhysicsTypes();
        RegisterNavTypes();
    }

    GameObject& Solid(const std::string& name, Vec3 pos, Vec3 size, const char* layer) {
        GameObject& go = Make(name);
        go.SetLayer(LayerMask::NameToLayer(layer));
        go.transform().SetPosition(pos);
        go.AddComponent<BoxCollider>().SetSize(size);
        return go;
    }
    /// A flat floor whose top is at y = 0.
    GameObject& Ground(float sizeX, float sizeZ) { return Solid("ground", {0, -0.5f, 0}, {sizeX, 1, sizeZ}, "Ground"); }
    GameObject& Obstacle(const std::string& name, Vec3 centre, Vec3 size) {
        // Raised by half its height, so the y of centre is the obstacle's foot: one 3 m high
        // placed at y = 0 has its middle at 1.5.
        return Solid(name, centre + Vec3(0, size.y * 0.5f, 0), size, "Obstacle");
    }
    NavMeshAgent& Agent(const std::string& name, Vec3 pos, float speed = 3.5f) {
        GameObject& go = Make(name);
        go.transform().SetPosition(pos);
        auto& a = go.AddComponent<NavMeshAgent>();
        a.SetSpeed(speed);
        // Fixed values that the tests' distances and times are worked out from, such as the 0.4 m
        // kept off walls.
        a.SetAcceleration(20.0f);
        a.SetRadius(0.4f);
        return a;
    }
    // Leaves out y, because the mesh's height can differ slightly from the floor's.
    static float FlatDistance(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }
    NavigationSystem& nav() { return NavigationSystem::Get(); }
};

}  // namespace ot::test
