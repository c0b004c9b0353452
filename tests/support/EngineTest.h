#pragma once
// Fixture base for tests that need a running engine: a fresh engine per test over the test
// assets and the game's assets, a clean log and a fixed seed, stepped at 60 frames a second.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace ot::test {

/// The folder of assets written for tests (tests/assets).
std::filesystem::path TestAssets();
/// A new empty temporary folder, removed when the returned holder goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    /// Extra registration for a suite (component types of the module under test).
    virtual void RegisterTypes() {}

    Engine& engine() { return *engine_; }
    void Step(int frames = 1, float dt = 1.0f / 60.0f) { engine_->Step(frames, dt); }
    void RunFor(float seconds, float dt = 1.0f / 60.0f) { engine_->RunFor(seconds, dt); }
    /// Runs frames until `done` holds or `seconds` pass; true when it held.
    template <class F>
    bool RunUntil(float seconds, F&& done) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            Step();
            if (done()) return true;
        }
        return false;
    }
    GameObject& Make(const std::string& name, Transform* parent = nullptr) { return GameObject::Create(name, parent); }

    std::unique_ptr<Engine> engine_;
};

}  // namespace ot::test
