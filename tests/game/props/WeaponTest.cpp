/*
 * Prepares the engine, the scene and the expected values that weapon tests share. UseFixedStep
 * replaces the engine, so it has to come before LoadWeaponScene, which fills the effect registry
 * and then lets the cooldowns pass. Wall and DamageTo work on what is loaded by then.
 */
#include "game/props/WeaponTest.h"

#include <fstream>
#include <sstream>

#include "game/GameTypes.h"
#include "game/props/EffectRes.h"
#include "platform/core/Resources.h"
#include "platform/physics/BoxCollider.h"

namespace ot::test {

void WeaponTest::UseFixedStep(float seconds) {
    std::ifstream in(std::filesystem::path(OT_SOURCE_ASSETS) / "ProjectSettings.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string settings = text.str();
    const std::string key = "\"fixedTimestep\": 0.02";
    // The key must match the shipped settings text exactly, spacing included; otherwise the
    // assertion stops here before the engine is replaced.
    const std::size_t at = settings.find(key);
    ASSERT_NE(at, std::string::npos);
    settings.replace(at, key.size(), "\"fixedTimestep\": " + std::to_string(seconds));
    const std::filesystem::path file = settingsDir_.path() / "ProjectSettings.json";
    // The unnamed stream is destroyed at the end of this statement, so the file is closed before
    // the engine is given its path.
    std::ofstream(file) << settings;

    engine_.reset();
    EngineOptions options;
    options.assetRoots = {TestAssets(), OT_SOURCE_ASSETS, OT_GENERATED_ASSETS};
    options.settingsFile = file;
    engine_ = std::make_unique<Engine>(options);
    RegisterGameTypes();
}

void WeaponTest::LoadWeaponScene(const SceneOptions& options) {
    LoadScene(options);
    EffectRes* effects = logic().EffectResMng.get();
    ASSERT_NE(effects, nullptr);
    for (const char* path :
         {"Prefabs/Thrown/grenadeEntity", "Prefabs/Thrown/ninja_dart", "Prefabs/Effects/ThunderEffect"}) {
        GameObject* tpl = Resources::Load(path);
        ASSERT_NE(tpl, nullptr) << path;
        // Keyed by the template's own name, not by its load path.
        effects->effectResDict[tpl->name()] = tpl;
    }
    PassCooldowns();
}

GameObject& WeaponTest::Wall(const Vec3& centre, const Vec3& size, const std::string& layer) {
    GameObject& go = Make("Wall");
    go.SetLayer(LayerMask::NameToLayer(layer));
    go.transform().SetPosition(centre);
    go.AddComponent<BoxCollider>().SetSize(size);
    return go;
}

float WeaponTest::DamageTo(const Role& role, std::int32_t propType) {
    return static_cast<float>(PropRow(propType).Damage) - role.Property().Defense;
}

}  // namespace ot::test
