/*
 * Builds the world, player and trees that the AI tests share. World instantiates a JSON scene and
 * keeps its controller in logic_, which MakePlayer uses to hand over the player, so World has to
 * run first when a test needs both. Tree parses inline text, OneTask wraps a single task into such
 * text, and Shipped loads a tree resource; Think then attaches a tree to a role.
 */
#include "game/ai/AiTest.h"

#include "platform/core/ProjectSettings.h"
#include "platform/core/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/serialize/SceneLoader.h"

namespace ot::test {

namespace {
// The ground box is 1 thick and centred at y = -0.5, so its top lies at 0. Components name their
// roots by path from World, so renaming a node here breaks those paths.
constexpr const char* kWorld = R"({
  "name": "World",
  "children": [
    {"name": "Ground", "layer": "Ground",
     "components": [{"type": "BoxCollider", "size": [60, 1, 60], "center": [0, -0.5, 0]}]},
    {"name": "GameLogic", "components": [
      {"type": "PropManager", "PropRoot": "World/PropRoot"},
      {"type": "MemberManager"},
      {"type": "GameLogic", "EffectResMng": "World/Effects", "RoleRoot": "World/RoleRoot"}]},
    {"name": "RoleRoot"},
    {"name": "PropRoot"},
    {"name": "Effects", "components": [{"type": "EffectRes", "EffectList": [
      {"prefab": "Prefabs/Effects/Blood"}, {"prefab": "Prefabs/Effects/ZombieBite"},
      {"prefab": "Prefabs/Effects/ThunderEffect"}]}]}
  ]
})";
}  // namespace

void AiTest::SetUp() {
    GameTest::SetUp();
    RegisterAiTasks();
}

void AiTest::World(float sizeX, float sizeZ) {
    GameObject* tpl = SceneLoader::LoadTemplateText(kWorld, "ai test world", engine().templates());
    // ASSERT macros return from the enclosing function, which must be void; the helpers that
    // return a value use EXPECT instead.
    ASSERT_NE(tpl, nullptr);
    GameObject* world = Instantiate(*tpl);
    ASSERT_NE(world, nullptr);
    GameObject& ground = world->transform().Find("Ground")->gameObject();
    if (sizeX <= 0.0f || sizeZ <= 0.0f) {
        Destroy(&ground);
        Step();
    } else if (sizeX != 60.0f || sizeZ != 60.0f) {
        // The height stays 1 to match the box's centre, which keeps the top at y = 0.
        ground.GetComponent<BoxCollider>()->SetSize({sizeX, 1.0f, sizeZ});
    }
    logic_ = GameLogic::Instance();
    ASSERT_NE(logic_, nullptr);
}

GameObject& AiTest::Wall(const std::string& name, Vec3 centre, Vec3 size) {
    GameObject& go = Make(name);
    go.SetLayer(LayerMask::NameToLayer("Obstacle"));
    // Lifts the box by half its height: size.y = 3 at centre y = 0 spans 0 to 3.
    go.transform().SetPosition(centre + Vec3(0.0f, size.y * 0.5f, 0.0f));
    go.AddComponent<BoxCollider>().SetSize(size);
    return go;
}

Player& AiTest::MakePlayer(Vec3 position) {
    GameObject* tpl = Resources::Load("Prefabs/Role/old_man");
    EXPECT_NE(tpl, nullptr);
    GameObject* go = Instantiate(*tpl, position, Quat(1.0f, 0.0f, 0.0f, 0.0f));
    go->SetName("Player");
    go->SetTag("Player");
    Player& p = go->AddComponent<Player>();
    p.Camp = ECampType::Player;
    // Camp and controller are set before the Step, so the start hook finds both in place.
    if (logic_ != nullptr) logic_->player = &p;
    Step();  // its start hook: row 1, inventory
    return p;
}

void AiTest::Think(Role& r, std::shared_ptr<BehaviorTree> tree) {
    // The tree goes in before the runner is enabled, so there is something to start.
    r.SetBehavior(std::move(tree));
    BehaviorTreeRunner& runner = RunnerOf(r);
    runner.startWhenEnabled = true;
    runner.SetEnabled(true);
}

std::shared_ptr<BehaviorTree> AiTest::Tree(std::string_view json) {
    auto tree = BehaviorTree::LoadText(json, "inline tree");
    EXPECT_NE(tree, nullptr) << json;
    return tree;
}

std::shared_ptr<BehaviorTree> AiTest::OneTask(std::string_view type, std::string_view inputs,
                                              std::string_view variables) {
    // The arguments are bare JSON fragments: type IsInInterval with inputs "interval": 2 gives a
    // root of {"type": "IsInInterval", "interval": 2}. Empty inputs must add no comma.
    std::string text =
        "{\"variables\": [" + std::string(variables) + "], \"root\": {\"type\": \"" + std::string(type) + "\"";
    if (!inputs.empty()) text += ", " + std::string(inputs);
    return Tree(text + "}}");
}

std::shared_ptr<BehaviorTree> AiTest::Shipped(const std::string& name) {
    auto tree = Resources::LoadAsset<BehaviorTree>("Trees/" + name);
    EXPECT_NE(tree, nullptr) << name;
    return tree;
}

}  // namespace ot::test
