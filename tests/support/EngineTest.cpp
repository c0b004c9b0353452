/*
 * Gives each test its own engine and makes temporary folders that clean up after themselves. SetUp
 * resets the log and the seed before the engine is built, then lets the suite register its types.
 */
#include "support/EngineTest.h"

#include <cstdlib>
#include <random>

#include "platform/core/Random.h"

namespace ot::test {

std::filesystem::path TestAssets() {
    if (const char* env = std::getenv("OT_TEST_ASSETS")) return env;
    return std::filesystem::path(OT_SOURCE_ASSETS).parent_path() / "tests" / "assets";
}

TempDir::TempDir() {
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        // create_directory returns false for a folder that already exists, so a name collision
        // draws another number.
        path_ = base / ("oldtown-test-" + std::to_string(rd()));
        std::error_code ec;
        if (std::filesystem::create_directory(path_, ec)) break;
    }
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void EngineTest::SetUp() {
    Log::Reset();
    Random::InitState(12345);
    EngineOptions options;
    options.assetRoots = {TestAssets(), OT_SOURCE_ASSETS, OT_GENERATED_ASSETS};
    options.settingsFile = std::filesystem::path(OT_SOURCE_ASSETS) / "ProjectSettings.json";
    engine_ = std::make_unique<Engine>(options);
    RegisterTypes();
}

void EngineTest::TearDown() {
    engine_.reset();
}

}  // namespace ot::test
