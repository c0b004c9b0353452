#include "fuzz/FuzzEngine.h"

#include <memory>

#include "game/GameTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace ot::fuzz {

void EnsureEngine() {
    static std::unique_ptr<Engine> engine;
    if (!engine) {
        Log::SetEchoLevel(LogLevel::Silent);
        EngineOptions options;
        options.assetRoots = {OT_SOURCE_ASSETS, OT_GENERATED_ASSETS};
        options.settingsFile = std::filesystem::path(OT_SOURCE_ASSETS) / "ProjectSettings.json";
        engine = std::make_unique<Engine>(options);
        RegisterGameTypes();
    }
    Log::Reset();
}

}  // namespace ot::fuzz
