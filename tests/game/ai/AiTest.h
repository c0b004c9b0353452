#pragma once
// Fixture for the AI tests: the game's types and the AI tasks registered, a small world built in
// the test (ground, game controller with prop and member managers, role root, effects), roles made
// from the real role templates, and trees written inline.

#include <memory>
#include <string>
#include <string_view>

#include "game/ai/AIAgent.h"
#include "game/ai/AiTypes.h"
#include "game/data/GlobalConfig.h"
#include "game/flow/GameLogic.h"
#include "game/roles/Player.h"
#include "game/support/GameTest.h"
#include "platform/bt/BehaviorTree.h"
#include "platform/bt/BehaviorTreeRunner.h"
#include "platform/nav/NavMeshAgent.h"

namespace ot::test {

class AiTest : public GameTest {
protected:
    void SetUp() override;

    /// Ground of sizeX × sizeZ with its top at y = 0 (none for a size of 0, when the test brings
    /// its own level), the game controller and its managers.
    void World(float sizeX = 60.0f, float sizeZ = 60.0f);
    /// A static box standing on the ground (navigation obstacle, blocks sight lines).
    GameObject& Wall(const std::string& name, Vec3 centre, Vec3 size);
    /// The player, from its template, tagged "Player", camp Player, started.
    Player& MakePlayer(Vec3 position);
    /// A role of `type` made as spawners make them; with a tree it is switched on.
    template <class T = AIAgent>
    T& MakeRole(int type, ECampType camp, Vec3 position, std::shared_ptr<BehaviorTree> tree = nullptr) {
        T* role = Role::CreateRole<T>(*GlobalConfig::Instance().GetRoleCfg(type), false);
        EXPECT_NE(role, nullptr);
        role->Camp = camp;
        role->transform().SetPosition(position);
        if (tree) {
            role->SetBehavior(std::move(tree));
            role->SetActive(true);
        }
        return *role;
    }
    /// A tree from inline text; fails the test when it does not load.
    static std::shared_ptr<BehaviorTree> Tree(std::string_view json);
    /// A tree whose root is one task with the given inputs, plus declared variables.
    static std::shared_ptr<BehaviorTree> OneTask(std::string_view type, std::string_view inputs,
                                                 std::string_view variables = "");
    static std::shared_ptr<BehaviorTree> Shipped(const std::string& name);
    /// Gives the role a tree and starts only its runner: the agent stays off, so the positions a
    /// test sets stay exact (conditions read positions, they do not walk).
    static void Think(Role& r, std::shared_ptr<BehaviorTree> tree);
    static BehaviorTreeRunner& RunnerOf(Role& r) { return *r.behaviorTree.get(); }
    static NavMeshAgent& AgentOf(Role& r) { return *r.navMeshAgent.get(); }
    /// The answer of the last tick of a one-task tree.
    static TaskStatus Answer(Role& r) { return RunnerOf(r).lastResult(); }

    static float Flat(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

    GameLogic* logic_ = nullptr;
};

}  // namespace ot::test
