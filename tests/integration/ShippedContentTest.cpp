// Every content file the game ships loads without one logged warning or error: each scene (loaded
// and woken as the game loads it), each template, behaviour tree and animator controller under
// assets/. The files are found on disk, so a new one is covered without a list to keep.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/support/GameTest.h"
#include "platform/anim/AnimatorController.h"
#include "platform/bt/BehaviorTree.h"
#include "platform/core/Resources.h"

namespace ot::test {
namespace {

class ShippedContentTest : public GameTest {
protected:
    /// The JSON files under assets/<folder>, as resource paths without the extension
    /// ("Trees/zombie", "Prefabs/Props/gun").
    static std::vector<std::string> Shipped(const std::string& folder) {
        const std::filesystem::path assets(OT_SOURCE_ASSETS);
        std::vector<std::string> paths;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(assets / folder)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            std::filesystem::path rel = std::filesystem::relative(entry.path(), assets);
            paths.push_back(rel.replace_extension().generic_string());
        }
        std::sort(paths.begin(), paths.end());
        return paths;
    }
    /// Every warning and error logged since the last reset, each a failure naming `what`.
    static void ExpectQuietLog(const std::string& what) {
        for (const LogEntry& e : Log::Entries()) {
            if (e.level >= LogLevel::Warning) ADD_FAILURE() << what << ": " << e.text;
        }
    }
};

TEST_F(ShippedContentTest, every_shipped_scene_loads_and_wakes_without_a_warning_or_an_error) {
    const std::vector<std::string> scenes = Shipped("Scenes");
    ASSERT_FALSE(scenes.empty());
    for (const std::string& path : scenes) {
        Log::Reset();
        EXPECT_TRUE(engine().LoadSceneNow(path.substr(std::string("Scenes/").size()))) << path;
        Step();
        ExpectQuietLog(path);
    }
}

TEST_F(ShippedContentTest, every_shipped_template_loads_without_a_warning_or_an_error) {
    const std::vector<std::string> templates = Shipped("Prefabs");
    ASSERT_FALSE(templates.empty());
    for (const std::string& path : templates) {
        Log::Reset();
        EXPECT_NE(Resources::Load(path), nullptr) << path;
        ExpectQuietLog(path);
    }
}

TEST_F(ShippedContentTest, every_shipped_tree_and_animator_controller_loads_without_a_warning_or_an_error) {
    const std::vector<std::string> trees = Shipped("Trees");
    const std::vector<std::string> controllers = Shipped("Animators");
    ASSERT_FALSE(trees.empty());
    ASSERT_FALSE(controllers.empty());
    for (const std::string& path : trees) {
        Log::Reset();
        EXPECT_NE(Resources::LoadAsset<BehaviorTree>(path), nullptr) << path;
        ExpectQuietLog(path);
    }
    for (const std::string& path : controllers) {
        Log::Reset();
        EXPECT_NE(Resources::LoadAsset<AnimatorController>(path), nullptr) << path;
        ExpectQuietLog(path);
    }
}

}  // namespace
}  // namespace ot::test
