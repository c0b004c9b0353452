// `oldtown validate`: the shipped content is clean; each damage to a copy is reported at its place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/GameProcess.h"
#include "support/EngineTest.h"

namespace ot::test {
namespace {

// Runs the validate command as a separate process and compares its report with known damage.
// Damage edits files in a temporary copy of the content, all edits are made before one run, and
// each must then appear on standard output as a line of file, place inside the JSON and message.
// Standard error carries the summary and the path of a missing folder. Status 1 stands for
// problems found, while a signal other than 0 would mean that the process crashed.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the first `from` in the file by `to`; false when the file does not hold it.
bool Damage(const std::filesystem::path& file, const std::string& from, const std::string& to) {
    // A file that cannot be read gives empty text, so the search fails and Damage returns false
    // without creating the file.
    std::string text = ReadFile(file);
    const std::size_t at = text.find(from);
    if (at == std::string::npos) return false;
    text.replace(at, from.size(), to);
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the game is started.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    return true;
}

TEST(ValidateCommandTest, the_shipped_content_is_clean) {
    const GameResult r = RunGameProcess("validate");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "");
    // The leading space matters: without it, "10 problems" would match too.
    EXPECT_NE(r.err.find(" 0 problems"), std::string::npos) << r.err;
}

TEST(ValidateCommandTest, each_damage_to_a_copy_is_reported_at_its_file_and_place) {
    TempDir dir;
    const std::filesystem::path copy = dir.path() / "assets";
    std::filesystem::copy(OT_SOURCE_ASSETS, copy, std::filesystem::copy_options::recursive);
    struct Case {
        const char* file;
        const char* from;  // empty: the file is removed
        const char* to;
        const char* expected;  // a whole line of the report
    };
    // Each case has a file of its own, so one damage cannot hide another. In ZombieBite.json the
    // inserted name key takes the next line's key as its value, and the colon after that is the
    // unexpected one; a file that does not parse has no inner place, hence the two colons in a
    // row. The removed thor.json is reported from the table row that uses it.
    const Case cases[] = {
        {"Prefabs/Props/gun.json", "\"type\": \"ShotGun\"", "\"type\": \"NoSuchGun\"",
         "Prefabs/Props/gun.json:/components/0/type: unknown component type 'NoSuchGun'"},
        {"Trees/zombie.json", "\"type\": \"Selector\"", "\"type\": \"NoSuchTask\"",
         "Trees/zombie.json:/root/type: unknown task type 'NoSuchTask'"},
        {"Animators/zombie.json", "\"type\": \"bool\"", "\"type\": \"colour\"",
         "Animators/zombie.json:/parameters/0/type: type must be \"bool\", \"trigger\" or \"float\""},
        {"Settings/ads.json", "\"service\": \"local\"", "\"service\": 5",
         "Settings/ads.json:/service: expected a string, found a number"},
        {"Prefabs/Effects/ZombieBite.json", "{", "{\"name\": ",
         "Prefabs/Effects/ZombieBite.json:: invalid JSON: syntax error while parsing object - unexpected ':'; expected "
         "'}' (line 2, column 8)"},
        {"Scenes/main.json", "\"sprite\": \"Textures/UI/button\"", "\"sprite\": \"Textures/UI/nothing\"",
         "Scenes/main.json:/objects/6/children/0/children/2/components/1/sprite: asset 'Textures/UI/nothing' could "
         "not be loaded"},
        {"Prefabs/Role/thor.json", "", "", "RoleCfg:/5/Prefab: template 'Prefabs/Role/thor' could not be loaded"},
    };
    for (const Case& c : cases) {
        // remove returns false when there was no such file, so a renamed asset stops the test here
        // instead of passing unnoticed.
        if (c.from[0] == '\0') {
            ASSERT_TRUE(std::filesystem::remove(copy / c.file)) << c.file;
        } else {
            ASSERT_TRUE(Damage(copy / c.file, c.from, c.to)) << c.file;
        }
    }
    const GameResult r = RunGameProcess("validate --assets '" + copy.string() + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.signal, 0);
    // The newline added to each expected text pins the end of the line, so a message with more
    // words after it does not match.
    for (const Case& c : cases)
        EXPECT_NE(r.out.find(std::string(c.expected) + "\n"), std::string::npos) << c.expected << "\nin:\n" << r.out;
    EXPECT_EQ(r.out.find("Scenes/main.json:: "), std::string::npos) << "said once, at its place:\n" << r.out;
    // A template that stops loading is also reported where it is used.
    EXPECT_NE(r.out.find("Prefabs/Role/zombie.json:/children/0/components/0/controller: asset 'Animators/zombie' could "
                         "not be loaded\n"),
              std::string::npos)
        << r.out;
}

TEST(ValidateCommandTest, content_of_the_wrong_shape_everywhere_is_reported_without_a_crash) {
    TempDir dir;
    const std::filesystem::path copy = dir.path() / "assets";
    std::filesystem::copy(OT_SOURCE_ASSETS, copy, std::filesystem::copy_options::recursive);
    int n = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(copy)) {
        if (e.path().extension() != ".json") continue;
        // All six texts are valid JSON, so the files get past the parser and it is the code
        // reading their structure that is tried.
        static const char* kShapes[] = {"[]",
                                        "null",
                                        "{\"objects\": 7}",
                                        "{\"name\": [1], \"components\": {}}",
                                        "\"x\"",
                                        "{\"root\": {\"type\": 3}, \"children\": [[]]}"};
        // Hands out the shapes in turn: file 0 gets the first, file 6 the first again. The order
        // of directory iteration is unspecified, so which file gets which shape can differ between
        // machines.
        std::ofstream(e.path(), std::ios::trunc) << kShapes[n++ % 6];
    }
    const GameResult r = RunGameProcess("validate --assets '" + copy.string() + "'");
    // The signal is the point of this test; status 1 alone then shows that the wrong shapes were
    // noticed.
    EXPECT_EQ(r.signal, 0) << r.err;
    EXPECT_EQ(r.status, 1) << r.err;
}

TEST(ValidateCommandTest, a_missing_content_folder_is_a_problem_not_a_crash) {
    const GameResult r = RunGameProcess("validate --assets /nonexistent/oldtown");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("/nonexistent/oldtown"), std::string::npos);
}

}  // namespace
}  // namespace ot::test
