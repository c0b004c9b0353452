// Recording and replaying whole runs of the executable: a bot game replays to the same checksums
// and summary, one changed input stops the replay at the second it first shows, and files from
// elsewhere or damaged are refused.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/GameProcess.h"
#include "platform/replay/ReplayFile.h"
#include "support/EngineTest.h"

namespace ot::test {
namespace {

using Outcome = GameResult;

// Each test works in its own temporary folder. Record has the game write game.otr and loads it
// back; a test then alters a copy, stores it with Write and hands it to --replay through Game. The
// exit status tells the outcomes apart: 0 for a match, 3 for a replay that differs, 2 for a
// recording that is refused.
class ReplayAppTest : public ::testing::Test {
protected:
    static Outcome Game(const std::string& args) { return RunGameProcess(args); }
    // Quoted for the shell, because RunGameProcess pastes its arguments into a command line. C++
    // file calls need Path instead, where the quotes would become part of the name. The quoting
    // holds as long as the folder's path has no single quote in it.
    std::string File(const char* name) const {
        std::string quoted = "'";
        return quoted.append((dir_.path() / name).string()).append("'");
    }
    std::filesystem::path Path(const char* name) const { return dir_.path() / name; }
    // Records a bot game of `seconds` once per test.
    ReplayData Record(int seconds) {
        // Both game.otr and recordedSummary_ are replaced by a second call in the same test. The
        // checks below do not stop the test, so the returned data can be that of a failed load.
        const Outcome r = Game("--headless --autoplay --fresh-record --summary --seed 7 --seconds " +
                               std::to_string(seconds) + " --record " + File("game.otr"));
        EXPECT_EQ(r.status, 0) << r.err;
        recordedSummary_ = r.out;
        ReplayReadResult read = ReplayFile::Load(Path("game.otr"));
        EXPECT_TRUE(read.ok) << read.error;
        return read.data;
    }
    void Write(const char* name, const ReplayData& d) const {
        std::string error;
        // A failed save returns from Write only; the calling test carries on.
        ASSERT_TRUE(ReplayFile::Save(Path(name), d, error)) << error;
    }
    // The summary without its wall time, which no two runs share.
    static std::string WithoutWallTime(std::string s) {
        // The cut runs from this key to the end of the text, so anything printed after it is left
        // out of the comparison as well. A summary of {"frames":180,"wall_seconds":1.2} becomes
        // {"frames":180 and one without the key comes back whole.
        const std::size_t at = s.find(",\"wall_seconds\"");
        return at == std::string::npos ? s : s.substr(0, at);
    }

    TempDir dir_;
    std::string recordedSummary_;
};

TEST_F(ReplayAppTest, a_recorded_minute_of_a_bot_game_replays_to_the_same_checksums_and_summary) {
    const ReplayData d = Record(60);
    // Frames run at 60 a second, so this asks for more than ten seconds of play. It also has to
    // hold before the checkpoint count below: that subtraction is unsigned and would wrap for a
    // recording under two seconds. A full minute gives 3600 / 60 - 2 = 58 checkpoints at least.
    ASSERT_GT(d.frames.size(), 600u);
    EXPECT_LE(d.frames.size(), 3600u) << "a minute, or less when the old man died first";
    EXPECT_GE(d.checkpoints.size(), d.frames.size() / 60 - 2) << "about one checksum per second of game time";
    std::size_t events = 0;
    for (const ReplayFrame& f : d.frames) events += f.events.size();
    EXPECT_GT(events, 20u) << "the bot played through input events";

    const Outcome replay = Game("--replay " + File("game.otr") + " --summary");
    EXPECT_EQ(replay.status, 0) << replay.err;
    EXPECT_NE(replay.err.find("replay matched the recording: " + std::to_string(d.checkpoints.size()) + " seconds"),
              std::string::npos)
        << replay.err;
    EXPECT_EQ(WithoutWallTime(replay.out), WithoutWallTime(recordedSummary_));
}

TEST_F(ReplayAppTest, one_changed_stick_input_stops_the_replay_at_the_first_second_it_changes) {
    ReplayData d = Record(30);
    // A push of the left stick (the bot steers with it) from the middle of the run, turned the
    // other way: both of its axes in that frame.
    std::size_t changed = 0;
    // Zero stands for "not found yet", which works because the search starts halfway, at frame 900
    // of a full 1800, and never at frame 0.
    for (std::size_t f = d.frames.size() / 2; f < d.frames.size() && changed == 0; ++f) {
        bool pushed = false;
        for (ReplayEvent& e : d.frames[f].events) {
            const bool leftStick = e.control == static_cast<std::uint8_t>(GamepadAxis::LeftX) ||
                                   e.control == static_cast<std::uint8_t>(GamepadAxis::LeftY);
            // The kind must be checked along with the control number, as the number alone does not
            // say that the event came from an axis.
            if (e.kind != ReplayEvent::Kind::GamepadAxis || !leftStick) continue;
            // A resting axis does not count as a push, since turning zero round gives zero again
            // and the replay would not differ. The loop over the events still runs to its end, so
            // the second axis of the frame is turned too.
            pushed |= e.value != 0.0f;
            e.value = -e.value;
        }
        if (pushed) changed = f;
    }
    ASSERT_GT(changed, 0u) << "the bot walked in the second half";
    std::uint32_t expected = 0;
    // A checksum can show the change only from the changed frame on. With a change at frame 930
    // and checkpoints at frames 900 and 960, the expected second is the one stored at 960. Taking
    // the first hit relies on the checkpoints being in frame order.
    for (const ReplayCheckpoint& c : d.checkpoints) {
        if (c.frame >= changed) {
            expected = c.second;
            break;
        }
    }
    ASSERT_GT(expected, 0u);
    Write("changed.otr", d);
    const Outcome r = Game("--replay " + File("changed.otr"));
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_NE(r.err.find("replay differs at second " + std::to_string(expected) + ": roles"), std::string::npos)
        << r.err;
}

TEST_F(ReplayAppTest, recordings_of_another_version_other_content_or_damaged_are_refused) {
    const ReplayData d = Record(2);
    ReplayData version = d;
    version.gameVersion = "0.0.1-elsewhere";
    Write("version.otr", version);
    ReplayData content = d;
    // Flipping one bit guarantees a different digest, whatever the recorded one was.
    content.contentDigest ^= 1;
    Write("content.otr", content);
    std::vector<std::uint8_t> bytes = ReplayFile::Write(d);
    std::vector<std::uint8_t> damaged = bytes;
    // Flipping all eight bits guarantees that the middle byte changes. These two files are written
    // as raw bytes, while the version and content cases go through Save and stay well formed, so
    // each is refused for its own reason.
    damaged[damaged.size() / 2] ^= 0xFF;
    std::vector<std::uint8_t> truncated(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 3));
    for (auto& [name, b] : {std::pair{"damaged.otr", damaged}, std::pair{"truncated.otr", truncated}}) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the game opens it.
        std::ofstream(Path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {{"version.otr", "made by version 0.0.1-elsewhere"},
                 {"content.otr", "other content files"},
                 {"damaged.otr", "damaged"},
                 {"truncated.otr", "truncated"},
                 {"missing.otr", "No such file"}};
    for (const auto& c : cases) {
        const Outcome r = Game(std::string("--replay ") + File(c.file) + " --summary");
        EXPECT_EQ(r.status, 2) << c.file << ": " << r.err;
        // Even with --summary, a refused recording prints nothing to stdout.
        EXPECT_TRUE(r.out.empty()) << c.file;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.file << ": " << r.err;
    }
}

TEST_F(ReplayAppTest, a_recording_keeps_the_settings_that_change_the_game_and_the_replay_uses_them) {
    const Outcome r =
        Game("--headless --autoplay --fresh-record --seed 7 --seconds 2 --lang en --record " + File("game.otr"));
    ASSERT_EQ(r.status, 0) << r.err;
    ReplayReadResult read = ReplayFile::Load(Path("game.otr"));
    ASSERT_TRUE(read.ok) << read.error;
    // The comparison covers order as well as content, and the change to settings[1] further down
    // relies on control_scheme being second.
    const std::vector<ReplaySetting> expected = {{"language", "en"}, {"control_scheme", "classic"}};
    EXPECT_EQ(read.data.settings, expected);
    // Under another language the replay takes the recorded one.
    const Outcome chinese = RunGameProcess("--replay " + File("game.otr"), "LANGUAGE=zh_CN LANG=zh_CN.UTF-8");
    EXPECT_EQ(chinese.status, 0) << chinese.err;
    // A setting this game cannot use refuses the recording rather than replaying it differently.
    ReplayData unknown = read.data;
    unknown.settings[1].value = "telepathy";
    Write("unknown.otr", unknown);
    const Outcome refused = Game("--replay " + File("unknown.otr"));
    EXPECT_EQ(refused.status, 2) << refused.err;
    EXPECT_NE(refused.err.find("needs the setting control_scheme = 'telepathy'"), std::string::npos) << refused.err;
    // A recording of the first format holds no settings: it replays, with a warning saying so.
    ReplayData old = read.data;
    old.format = 1;
    Write("old.otr", old);
    const Outcome warned = Game("--replay " + File("old.otr"));
    EXPECT_EQ(warned.status, 0) << warned.err;
    EXPECT_NE(warned.err.find("was made before recordings kept their settings"), std::string::npos) << warned.err;
}

TEST_F(ReplayAppTest, a_headless_run_prints_one_summary_line_of_json) {
    const Outcome r = Game("--headless --fresh-record --scene game --seconds 3 --seed 4 --summary");
    EXPECT_EQ(r.status, 0) << r.err;
    // Needed before the newline check: for empty output, find gives npos and size() - 1 wraps to
    // the same number, so the two would compare equal.
    ASSERT_FALSE(r.out.empty());
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line";
    // Keys ending in a colon or an opening brace accept any value; the others pin it. Three
    // seconds at 60 frames a second make the 180 frames.
    for (const char* key : {"\"seed\":4", "\"seconds\":", "\"end\":\"time\"", "\"kills\":{",
                            "\"gold_start\":", "\"gold_end\":", "\"levels_passed\":0", "\"survivors_rescued\":0",
                            "\"props_used\":{", "\"frames\":180", "\"wall_seconds\":"}) {
        EXPECT_NE(r.out.find(key), std::string::npos) << key << " in " << r.out;
    }
}

}  // namespace
}  // namespace ot::test
