#include "fuzz/FuzzEngine.h"

#include "game/GameTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace ot::fuzz {

void EnsureEngine() {
    // Never destroyed: at exit the object registry (a function-local static made after it) goes
    // first, and the engine's objects must not outlive it.
    static Engine* engine = nullptr;
    if (engine == nullptr) {
        Log::SetEchoLevel(LogLevel::Silent);
        EngineOptions options;
        options.assetRoots = {OT_SOURCE_ASSETS, OT_GENERATED_ASSETS};
        options.settingsFile = std::filesystem::path(OT_SOURCE_ASSETS) / "ProjectSettings.json";
        engine = new Engine(options);
        RegisterGameTypes();
    }
    Log::Reset();
}

}  // namespace ot::fuzz
