// A finished game goes into the score table of the saved-data store together with the gold it
// pays: what is recorded, the game-over box's mark of a new record, and a failure that keeps neither.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <stdexcept>

#include "game/data/GlobalConfig.h"
#include "game/data/LocalStorage.h"
#include "game/flow/GameLogic.h"
#include "game/flow/ScoreBook.h"
#include "game/roles/Player.h"
#include "game/ui/SmallGameTest.h"
#include "game/ui/UIOkMsgBox.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"

namespace ot::test {
namespace {

class ScoreRecordingTest : public SmallGameTest {
protected:
    /// Plays a story game whose clock reads `clock` at a death after `kills` kills worth 2 gold each.
    void PlayAndDie(int clock, int kills) {
        LoadGame();
        logic().newRecordMark = &Mark();
        for (int i = 0; i < kills; ++i) logic().OnEnemyKilled(2);
        logic().gamePassTime = clock;
        PropCfg blow;
        blow.Damage = 100000;
        player().BeHit(nullptr, blow);
        for (int frame = 0; frame < 240 && !okBox().gameObject().activeSelf(); ++frame) Step();
        ASSERT_TRUE(okBox().gameObject().activeSelf());
    }
    /// The game-over box's "新纪录!" (the small scene's controller is wired to it by the test).
    static GameObject& Mark() {
        Transform* t = GameObject::Find("HUD")->transform().Find("MsgBoxes/OkBox/NewRecord");
        if (t == nullptr) throw std::runtime_error("the HUD has no MsgBoxes/OkBox/NewRecord");
        return t->gameObject();
    }
    void StoreSql(const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(storeFile().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    int StoredCoin() {
        PlayerData d;
        std::string error;
        EXPECT_TRUE(PlayerData::FromJson(Prefs::GetString(LocalStorage::kPlayerDataKey), d, error)) << error;
        return d.Coin;
    }
};

TEST_F(ScoreRecordingTest, a_finished_story_game_is_recorded_with_its_gold_and_marked_when_it_enters_the_table) {
    PlayAndDie(125, 3);
    const auto best = ScoreBook::Best(ScoreBook::kStoryMode);
    ASSERT_EQ(best.size(), 1u);
    EXPECT_EQ(best[0].mode, "story");
    EXPECT_EQ(best[0].seconds, 125);
    EXPECT_EQ(best[0].kills, 3);
    EXPECT_EQ(best[0].gold, 3 * 2 + 12) << "the kills' gold and the survival reward";
    EXPECT_EQ(best[0].date.size(), std::string("2026-12-24 12:00").size());
    EXPECT_EQ(StoredCoin(), 5 + 12);
    EXPECT_EQ(GlobalConfig::Instance().PlayerData.Coin, 5 + 12);
    EXPECT_TRUE(logic().newRecord);
    EXPECT_TRUE(Mark().activeInHierarchy());
    EXPECT_EQ(Mark().GetComponent<Text>()->text(), "新纪录!");
    EXPECT_EQ(okBox().content->text(), "生存时间奖励 [12]金币");

    // Ten better games fill the table: the next short game is recorded but is no new record.
    FreshStart();  // a new game; the table stays
    for (int i = 0; i < ScoreBook::kTableSize; ++i) {
        ScoreRecord better;
        better.mode = "story";
        better.seconds = 500 + i;
        ASSERT_GT(Prefs::Current().AddScore(better), 0);
    }
    PlayAndDie(30, 0);
    EXPECT_FALSE(logic().newRecord);
    EXPECT_FALSE(Mark().activeInHierarchy());
    EXPECT_EQ(Prefs::Current().Scores("story", -1).size(), 12u);
    EXPECT_EQ(ScoreBook::Best("story").size(), 10u);
}

TEST_F(ScoreRecordingTest, a_score_that_cannot_be_written_keeps_the_reward_unpaid_too) {
    StoreSql("CREATE TRIGGER no_scores BEFORE INSERT ON scores BEGIN SELECT RAISE(ABORT, 'disk is full'); END;");
    PlayAndDie(200, 1);
    EXPECT_TRUE(Log::Contains("neither was kept", LogLevel::Error));
    EXPECT_EQ(StoredCoin(), 5) << "the reward is not saved without its score";
    EXPECT_EQ(GlobalConfig::Instance().PlayerData.Coin, 5) << "nor kept in memory, to be saved by the next write";
    EXPECT_TRUE(Prefs::Current().Scores("", -1).empty());
    EXPECT_FALSE(logic().newRecord);
}

}  // namespace
}  // namespace ot::test
