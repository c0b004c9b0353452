/*
 * Sets up worlds for the physics tests and records their contacts. Box and Ball make an object
 * with a collider, Body adds a rigid body to it and Listen adds a ContactLog that writes to the
 * fixture's contacts list. Tests then call FixedSteps and read the list directly or through
 * CountOf.
 */
#pragma once
// A fresh engine with the physics types registered, and helpers to build small worlds in code.

#include <string>
#include <vector>

#include "platform/core/ProjectSettings.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineTest.h"

namespace ot::test {

/// Writes every contact its object is told about into a shared list ("self>T:other", "self>C:other").
class ContactLog : public Behaviour {
public:
    // While this is null no lines are written, though last is still updated; Listen sets it.
    std::vector<std::string>* lines = nullptr;
    // A copy of the latest collision, kept so that tests can read it after the hook has returned.
    Collision last;
    void OnTriggerEnter(Collider& other) override {
        if (lines) lines->push_back(gameObject().name() + ">T:" + other.gameObject().name());
    }
    void OnCollisionEnter(const Collision& c) override {
        last = c;
        if (lines) lines->push_back(gameObject().name() + ">C:" + c.gameObject->name());
    }
};

class PhysicsTest : public EngineTest {
protected:
    void RegisterTypes() override { RegisterPhysicsTypes(); }

    static int Layer(const char* name) { return LayerMask::NameToLayer(name); }
    // Sets the bit whose index is the layer's number, so layer 3 gives 8.
    static std::uint32_t Mask(const char* name) { return 1u << LayerMask::NameToLayer(name); }

    GameObject& Box(const std::string& name, Vec3 pos, Vec3 size, const char* layer = "Default", bool trigger = false) {
        GameObject& go = Make(name);
        go.SetLayer(Layer(layer));
        go.transform().SetPosition(pos);
        auto& c = go.AddComponent<BoxCollider>();
        c.SetSize(size);
        c.SetTrigger(trigger);
        return go;
    }
    GameObject& Ball(const std::string& name, Vec3 pos, float radius, const char* layer = "Default",
                     bool trigger = false) {
        GameObject& go = Make(name);
        go.SetLayer(Layer(layer));
        go.transform().SetPosition(pos);
        auto& c = go.AddComponent<SphereCollider>();
        c.SetRadius(radius);
        c.SetTrigger(trigger);
        return go;
    }
    // By default the body is dynamic and falls; tests that want it to float pass false for
    // gravity.
    Rigidbody& Body(GameObject& go, bool kinematic = false, bool gravity = true) {
        auto& rb = go.AddComponent<Rigidbody>();
        rb.SetKinematic(kinematic);
        rb.SetUseGravity(gravity);
        return rb;
    }
    ContactLog& Listen(GameObject& go) {
        auto& l = go.AddComponent<ContactLog>();
        l.lines = &contacts;
        return l;
    }
    /// Runs whole fixed steps (the engine's step is 0.02 s).
    void FixedSteps(int n) {
        // Each frame lasts exactly one fixed step, so n frames run n steps with no time left over.
        for (int i = 0; i < n; ++i) Step(1, Time::fixedDeltaTime());
    }
    // Matches whole lines, so "a>T:b" and "b>T:a" are counted apart.
    int CountOf(const std::string& line) const {
        int n = 0;
        for (const auto& l : contacts) n += l == line ? 1 : 0;
        return n;
    }

    // Filled by all listeners in the order in which the hooks run.
    std::vector<std::string> contacts;
};

}  // namespace ot::test
