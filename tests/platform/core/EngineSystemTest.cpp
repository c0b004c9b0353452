// Finding an engine's systems by type: installed ones are found, replaced ones give way, and a
// later engine (even one made at the same address) never answers with an earlier one's.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"

namespace ot::test {
namespace {

class CountingSystem : public EngineSystem {};
class OtherSystem : public EngineSystem {};

TEST(EngineSystemTest, systems_are_found_as_installed_and_never_from_an_earlier_engine) {
    std::optional<Engine> engine;
    engine.emplace(EngineOptions{});
    EXPECT_EQ(engine->GetSystem<CountingSystem>(), nullptr) << "asked before it is installed";
    auto first = std::make_unique<CountingSystem>();
    CountingSystem* firstPtr = first.get();
    engine->AddSystem(std::move(first));
    EXPECT_EQ(engine->GetSystem<CountingSystem>(), firstPtr);
    EXPECT_EQ(&engine->GetOrAddSystem<CountingSystem>(), firstPtr);
    EXPECT_EQ(engine->GetSystem<OtherSystem>(), nullptr);
    OtherSystem& other = engine->GetOrAddSystem<OtherSystem>();
    EXPECT_EQ(engine->GetSystem<OtherSystem>(), &other);
    auto second = std::make_unique<CountingSystem>();
    CountingSystem* secondPtr = second.get();
    engine->AddSystem(std::move(second));
    EXPECT_EQ(engine->GetSystem<CountingSystem>(), secondPtr) << "the newest of a type answers";

    engine.reset();
    engine.emplace(EngineOptions{});  // the same storage: the same address
    EXPECT_EQ(engine->GetSystem<CountingSystem>(), nullptr);
    EXPECT_EQ(engine->GetSystem<OtherSystem>(), nullptr);
    CountingSystem& fresh = engine->GetOrAddSystem<CountingSystem>();
    EXPECT_EQ(engine->GetSystem<CountingSystem>(), &fresh);
}

}  // namespace
}  // namespace ot::test
