/*
 * Builds the test scene as JSON text, loads it into a staging scene and moves its root objects
 * into the engine's live scene, where they are woken and run for one frame. The options decide
 * which objects the text holds and which references the game controller gets. The helpers that
 * make roles and props work through the controller and managers of that scene, so LoadScene has to
 * come first.
 */
#include "game/roles/GameSceneTest.h"

#include <vector>

#include "platform/core/Scene.h"
#include "platform/serialize/SceneLoader.h"

namespace ot::test {

void GameSceneTest::LoadScene(const SceneOptions& options) {
    std::string logicFields = R"("EffectResMng": "Effects", "RoleRoot": "RoleRoot")";
    // The controller refers to other objects by name, so each of these references is added under
    // the same condition as the object it names further down.
    if (options.player) logicFields += R"(, "player": "Player")";
    if (options.player && options.hud) logicFields += R"(, "UIMain": "Canvas/HUD")";
    std::string text = R"({"objects": [
        {"name": "GameLogic", "components": [{"type": "GameLogic", )" +
                       logicFields + R"(}, {"type": "PropManager", "PropRoot": "PropRoot"}]},
        {"name": "RoleRoot"},
        {"name": "PropRoot"},
        {"name": "Effects", "components": [{"type": "EffectRes", "EffectList": [
            {"prefab": "Prefabs/Effects/Blood"}, {"prefab": "Prefabs/Effects/ZombieBite"}]}]},
        {"name": "SoundManager", "components": [
            {"type": "SoundAssets", "datas": [{"Clip": "Sounds/button"}, {"Clip": "Sounds/get_gold"}]},
            {"type": "SoundManager", "soundAssets": "SoundManager", "beHitAudioPrefab": {"prefab": "Prefabs/Sound/be_hit"},
             "As3dOneShotPrefab": {"prefab": "Prefabs/Sound/one_shot"}}]},
        {"name": "Floor", "layer": "Ground", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]})";
    if (options.player) {
        // The comma comes with the fields, so an empty option still leaves valid JSON.
        const std::string fields = options.playerFields.empty() ? "" : ", " + options.playerFields;
        text += R"(,
        {"name": "CameraRig", "position": [0, 9.54, -3], "rotation": [68, 0, 0], "components": [{"type": "CameraFollower"}]},
        {"template": "Prefabs/Role/old_man", "name": "Player", "tag": "Player", "components": [{"type": "Player", "Camp": "Player")" +
                fields + R"(}]})";
    }
    if (options.player && options.hud) {
        text += R"(,
        {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "matchWidthOrHeight": 0.5}],
         "children": [{"template": "Prefabs/UI/HUD"}]})";
    }
    if (!options.extra.empty()) text += ",\n" + options.extra;
    text += "]}";

    Scene staging("roles", Scene::Kind::Storage);
    ASSERT_TRUE(SceneLoader::LoadSceneText(text, "roles-scene.json", staging));
    // The list is copied, so moving objects out of the staging scene cannot disturb the loops over
    // it.
    const std::vector<Transform*> roots = staging.roots();
    for (Transform* r : roots) engine().scene().Adopt(r->gameObject());
    // Waking starts only after all roots have been adopted, so a wake hook can already find the
    // others in the live scene.
    for (Transform* r : roots) engine().WakeTree(r->gameObject());
    Step();
    ASSERT_NE(GameLogic::Instance(), nullptr);
    ASSERT_NE(GameLogic::Instance()->PropMng(), nullptr);
}

RoleCfg GameSceneTest::Row(std::int32_t roleType, std::int32_t defaultProp) {
    // The row is cloned because the default prop is changed below; the shared config table must
    // keep its own value.
    RoleCfg cfg = GlobalConfig::Instance().GetRoleCfg(roleType)->Clone();
    cfg.DefalutProp = defaultProp;
    return cfg;
}

Role& GameSceneTest::SpawnRole(const Vec3& position, ECampType camp, std::int32_t roleType, std::int32_t defaultProp) {
    return SpawnRoleAs<Role>(Row(roleType, defaultProp), position, camp);
}

BaseProp& GameSceneTest::SpawnProp(std::int32_t propType, const Vec3& point, std::int32_t count) {
    BaseProp* prop = props().SpawnProp(propType, point, count);
    EXPECT_NE(prop, nullptr) << "prop type " << propType;
    return *prop;
}

BaseProp* GameSceneTest::Give(Role& role, std::int32_t propType, std::int32_t count, bool inHand) {
    role.PropComp->TakeProp(&SpawnProp(propType, role.transform().position(), count), false);
    // Null is the normal answer when the prop is not wanted in hand; the role has its record all
    // the same.
    return inHand ? role.PropComp->ChangeProp(propType) : nullptr;
}

}  // namespace ot::test
