// The saved record: its documents byte for byte, its operations, and the mends for broken saves.
#include <gtest/gtest.h>

#include <limits>

#include "game/data/LocalStorage.h"
#include "game/props/BasePropData.h"
#include "game/support/GameTest.h"
#include "support/RawSqlite.h"

namespace ot::test {
namespace {

// What a default record serializes to. It is compared as text, so key order, the missing
// whitespace and null in place of an empty bag all count.
constexpr const char* kFresh = R"({"UnlockProps":null,"BagProps":null,"BagCount":5,"Coin":5})";

class PlayerDataTest : public GameTest {
protected:
    // The first call to Instance loads the record from the store, so a test that prepares a save
    // has to write it before calling this.
    PlayerData& Live() { return GlobalConfig::Instance().PlayerData; }
    // The text in the store, not the record in memory; comparing the two shows whether an
    // operation wrote anything.
    std::string Stored() { return Prefs::GetString("PlayerData"); }
    // Gives the live record these bag entries (saved).
    void GiveBag(std::initializer_list<std::pair<int, int>> entries) {
        Live().ClearBagProps();
        // A price of 0 leaves Coin as it is. BuyProp refuses a sixth kind, so a list of more than
        // five kinds stops here; the ASSERT then leaves only this helper, and the calling test
        // runs on.
        for (auto [type, count] : entries) ASSERT_TRUE(Live().BuyProp(0, std::make_shared<PropItemData>(type, count)));
    }
};

TEST_F(PlayerDataTest, a_fresh_install_stores_the_default_document_and_init) {
    GlobalConfig::Instance();
    EXPECT_EQ(Prefs::GetInt("Init"), 1);
    EXPECT_EQ(Stored(), kFresh);
    EXPECT_EQ(Live().Coin, 5);
    // The stored text says null, yet the loaded record has a bag that exists and is empty, so its
    // users can reach into it without testing the optional first.
    ASSERT_TRUE(Live().BagProps.has_value());
    EXPECT_TRUE(Live().BagProps->empty());
    EXPECT_FALSE(Live().IsBagFull());
}

TEST_F(PlayerDataTest, the_document_is_written_exactly_in_field_and_bag_order) {
    PlayerData d;
    d.Coin = 120;
    // A default record has no bag at all, and reaching through an empty optional is undefined
    // behaviour, so the bag is created before the first set.
    d.BagProps.emplace();
    d.BagProps->set(8, std::make_shared<PropItemData>(8, 3));
    // Types 8 and 11 show that keys are not sorted as text, which would put "11" before "8".
    d.BagProps->set(11, std::make_shared<PropItemData>(11, 2));
    EXPECT_EQ(
        d.ToJson(),
        R"({"UnlockProps":null,"BagProps":{"8":{"PropType":8,"Count":3},"11":{"PropType":11,"Count":2}},"BagCount":5,"Coin":120})");
    EXPECT_EQ(PlayerData().ToJson(), kFresh);
}

TEST_F(PlayerDataTest, reading_matches_by_name_keeps_defaults_and_carries_unlock_props) {
    struct Case {
        const char* doc;
        int coin;
        int bagCount;
        std::size_t bagSize;
    };
    // In turn: unknown keys are skipped even when nested, a bag entry may lack its Count, an empty
    // object yields the defaults, and a real number with no fraction, 7.0, is accepted as an
    // integer.
    const Case cases[] = {
        {R"({"Coin":42,"Extra":{"x":[1,2]},"BagCount":5})", 42, 5, 0},
        {R"({"BagProps":{"4":{"PropType":4}}})", 5, 5, 1},
        {R"({})", 5, 5, 0},
        {R"({"Coin":7.0})", 7, 5, 0},
    };
    for (const Case& c : cases) {
        PlayerData d;
        std::string error;
        ASSERT_TRUE(PlayerData::FromJson(c.doc, d, error)) << c.doc << ": " << error;
        EXPECT_EQ(d.Coin, c.coin) << c.doc;
        EXPECT_EQ(d.BagCount, c.bagCount) << c.doc;
        EXPECT_EQ(d.BagProps ? d.BagProps->size() : 0u, c.bagSize) << c.doc;
    }
    PlayerData d;
    std::string error;
    ASSERT_TRUE(PlayerData::FromJson(R"({"BagProps":{"4":{"PropType":4}}})", d, error));
    EXPECT_EQ(d.GetBagProp(4)->Count, 0) << "a missing Count reads as 0";
    // The same record is read into again. Its bag held type 4 from the document before, and the
    // null below shows that FromJson replaces the whole record and does not merge into it.
    ASSERT_TRUE(PlayerData::FromJson(R"({"UnlockProps":[3,1,2],"Coin":1})", d, error));
    EXPECT_EQ(d.ToJson(), R"({"UnlockProps":[3,1,2],"BagProps":null,"BagCount":5,"Coin":1})");
}

// The numbers sit around the limits: 2147483648 and -2147483649 are one step outside 32 bits, 1e19
// is beyond a signed 64-bit integer, 1e300 fits only a double and 1e400 not even that. 1.5 fails
// for its fraction, where 7.0 passes above. One bad value rejects the whole document, and the
// reader has to give a reason each time.
TEST_F(PlayerDataTest, documents_the_reader_rejects) {
    for (const char* doc :
         {"", "not json", "[]", R"({"Coin":"abc"})", R"({"Coin":2147483648})", R"({"Coin":-2147483649})",
          R"({"Coin":1.5})", R"({"BagProps":{"x":{}}})", R"({"BagProps":{"4":{"Count":99999999999}}})",
          R"({"BagCount":null})", R"({"UnlockProps":[1,"2"]})", R"({"Coin":1e400})", R"({"Coin":1e300})",
          R"({"Coin":-1e300})", R"({"UnlockProps":[1e19]})"}) {
        PlayerData d;
        std::string error;
        EXPECT_FALSE(PlayerData::FromJson(doc, d, error)) << doc;
        EXPECT_FALSE(error.empty()) << doc;
    }
}

TEST_F(PlayerDataTest, buying_adds_to_a_held_type_even_in_a_full_bag_and_refuses_a_sixth_type) {
    // Five kinds reach the BagCount of 5. The limit is on kinds, not on uses, so 12 more of type 1
    // still go in: 5 + 12 = 17, and 100 - 30 leaves 70 gold.
    GiveBag({{1, 5}, {4, 5}, {5, 1}, {7, 1}, {8, 2}});
    Live().Coin = 100;
    EXPECT_TRUE(Live().IsBagFull());
    EXPECT_TRUE(Live().BuyProp(30, std::make_shared<PropItemData>(1, 12)));
    EXPECT_EQ(Live().GetBagProp(1)->Count, 17);
    EXPECT_EQ(Live().Coin, 70);
    const std::string before = Stored();
    // 70 gold would cover the price of 15, so the full bag is the sole reason for this refusal.
    EXPECT_FALSE(Live().BuyProp(15, std::make_shared<PropItemData>(9, 6)));
    EXPECT_EQ(Live().Coin, 70);
    EXPECT_FALSE(Live().HasProp(9));
    EXPECT_EQ(Stored(), before) << "a failed purchase writes nothing";
}

TEST_F(PlayerDataTest, buying_with_exactly_the_price_leaves_zero_and_too_little_changes_nothing) {
    GiveBag({});
    Live().Coin = 25;
    // One coin short is refused and the exact price accepted. The count of 25 in the stored text,
    // not 50, confirms that the refused purchase left nothing behind.
    EXPECT_FALSE(Live().BuyProp(26, std::make_shared<PropItemData>(4, 25)));
    EXPECT_TRUE(Live().BuyProp(25, std::make_shared<PropItemData>(4, 25)));
    EXPECT_EQ(Live().Coin, 0);
    EXPECT_EQ(Stored(), R"({"UnlockProps":null,"BagProps":{"4":{"PropType":4,"Count":25}},"BagCount":5,"Coin":0})");
}

TEST_F(PlayerDataTest, gold_only_grows_by_positive_amounts_and_saturates) {
    GlobalConfig::Instance();
    Live().Coin = 77;  // changed in memory only: a write would show in the store
    Live().AddCoin(0);
    Live().AddCoin(-2);
    EXPECT_EQ(Stored(), kFresh);
    Live().AddCoin(3);
    EXPECT_EQ(Live().Coin, 80);
    // Adding 100 to a value one below the 32-bit maximum would overflow, which is undefined for
    // signed integers; the sum has to stop at 2147483647. Prop counts follow the same rule below,
    // with 5 added to the same start.
    Live().Coin = std::numeric_limits<std::int32_t>::max() - 1;
    Live().AddCoin(100);
    EXPECT_EQ(Live().Coin, std::numeric_limits<std::int32_t>::max());
    GiveBag({{2, std::numeric_limits<std::int32_t>::max() - 1}});
    EXPECT_TRUE(Live().BuyProp(0, std::make_shared<PropItemData>(2, 5)));
    EXPECT_EQ(Live().GetBagProp(2)->Count, std::numeric_limits<std::int32_t>::max());
}

TEST_F(PlayerDataTest, discarding_removes_the_whole_entry_and_an_absent_type_writes_nothing) {
    GiveBag({{1, 12}, {4, 3}});
    // All 12 uses go at once; the call does not take off a single one.
    Live().DropProp(1);
    EXPECT_FALSE(Live().HasProp(1));
    EXPECT_EQ(Live().GetBagProp(1), nullptr);
    const std::string before = Stored();
    // Changed in memory only, as a tracer: had dropping the absent type 12 saved the record, the
    // stored text would now show 999.
    Live().Coin = 999;
    Live().DropProp(12);
    EXPECT_EQ(Stored(), before);
}

TEST_F(PlayerDataTest, saving_the_bag_from_an_inventory_keeps_its_kinds_and_counts) {
    GiveBag({{1, 1}});
    InventoryMap inventory;
    for (auto [type, count] : {std::pair{8, 3}, std::pair{11, 2}}) {
        auto data = std::make_shared<BasePropData>();
        data->Cfg = GlobalConfig::Instance().GetPropCfg(type);
        data->Count = count;
        inventory.set(type, data);
    }
    // The bag is replaced, not merged: type 1, given at the start, is missing from the stored
    // text.
    Live().SaveBagProps(BasePropData::ToBag(inventory));
    EXPECT_EQ(
        Stored(),
        R"({"UnlockProps":null,"BagProps":{"8":{"PropType":8,"Count":3},"11":{"PropType":11,"Count":2}},"BagCount":5,"Coin":5})");
}

TEST_F(PlayerDataTest, a_removed_document_with_init_still_set_fails_to_load) {
    GlobalConfig::Instance();
    // Init still says that a record was written, so its absence counts as a loss and not as a
    // first start, and the loader throws.
    Prefs::DeleteKey("PlayerData");
    try {
        LocalStorage::LoadPlayerData();
        FAIL() << "expected an error";
    } catch (const PlayerDataError& e) {
        EXPECT_STREQ(e.what(), "load player data failed");
    }
}

TEST_F(PlayerDataTest, a_readable_document_is_kept_and_init_repaired_whatever_init_holds) {
    // After `prefs reset` and `prefs set PlayerData ...`, or a hand-edited store: Init is gone,
    // 0, text or beyond 32 bits, but the record itself reads fine and holds the player's gold.
    const char* inits[] = {nullptr, "0", "'yes'", "4294967296", "-4294967296"};
    // A null entry leaves the Init row out altogether. 4294967296 is 2 to the 32nd, which would
    // turn into 0 if it were cut to 32 bits; the negative one would do the same.
    for (const char* init : inits) {
        SCOPED_TRACE(init != nullptr ? init : "missing");
        // Without this, the Init of 1 repaired in the previous round would still be in the store.
        // Reset then drops the loaded record, so that the next Instance reads the new rows.
        Prefs::DeleteAll();
        GlobalConfig::Reset();
        ASSERT_EQ(
            RawSql(storeFile(), std::string("INSERT INTO prefs VALUES('PlayerData', '{\"Coin\":300}');") +
                                    (init != nullptr ? std::string("INSERT INTO prefs VALUES('Init', ") + init + ");"
                                                     : std::string())),
            "");
        EXPECT_EQ(GlobalConfig::Instance().PlayerData.Coin, 300);
        // The document keeps its short form: the repair writes Init alone. Saving the record again
        // would have added the other three fields.
        EXPECT_EQ(Stored(), R"({"Coin":300})");
        EXPECT_EQ(Prefs::GetInt("Init"), 1);
    }
}

TEST_F(PlayerDataTest, only_a_store_without_a_document_starts_from_the_first_document) {
    // Init is 0 here as in one of the cases above; the difference is that no document exists, and
    // that alone leads to the defaults.
    Prefs::SetInt("Init", 0);
    EXPECT_EQ(LocalStorage::LoadPlayerData().Coin, 5);
    EXPECT_EQ(Stored(), kFresh);
    EXPECT_EQ(Prefs::GetInt("Init"), 1);
}

TEST_F(PlayerDataTest, a_document_stored_as_another_kind_is_kept_aside_with_its_kind_named) {
    struct Case {
        const char* sql;
        const char* kept;
        const char* kind;
    };
    // The blob holds text that would read as 300 gold, but it is set aside like the numbers: the
    // kind of the stored value decides, not its content.
    const Case cases[] = {
        {"300", "300", "an integer"},
        {"2.5", "2.5", "a real number"},
        {"X'7B22436F696E223A3330307D'", R"({"Coin":300})", "a blob"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        Prefs::DeleteAll();
        GlobalConfig::Reset();
        Log::Reset();
        ASSERT_EQ(RawSql(storeFile(), std::string("INSERT INTO prefs VALUES('Init', 1);"
                                                  "INSERT INTO prefs VALUES('PlayerData', ") +
                                          c.sql + ");"),
                  "");
        EXPECT_EQ(GlobalConfig::Instance().PlayerData.Coin, 5);
        EXPECT_EQ(Prefs::GetString("PlayerData.unreadable"), c.kept);
        EXPECT_TRUE(Log::Contains(c.kind, LogLevel::Error));
        // The log has to name the kind found; calling the document empty would hide that there was
        // something to keep.
        EXPECT_FALSE(Log::Contains("was empty", LogLevel::Error));
        EXPECT_EQ(Stored(), kFresh);
    }
}

TEST_F(PlayerDataTest, an_unreadable_document_is_kept_aside_and_the_game_starts_fresh) {
    Prefs::SetInt("Init", 1);
    // Only Coin is out of range, by one, but nothing is salvaged: the valid bag entry is not taken
    // over either and survives just in the backup.
    Prefs::SetString("PlayerData", R"({"Coin":2147483648,"BagProps":{"8":{"PropType":8,"Count":3}}})");
    // Occupies the first backup name, so the new backup has to move on to the name ending in .2.
    Prefs::SetString("PlayerData.unreadable", "an older broken save");
    GlobalConfig& g = GlobalConfig::Instance();
    EXPECT_EQ(g.PlayerData.Coin, 5);
    EXPECT_EQ(Stored(), kFresh);
    EXPECT_EQ(Prefs::GetString("PlayerData.unreadable"), "an older broken save")
        << "an earlier backup is never overwritten";
    EXPECT_EQ(Prefs::GetString("PlayerData.unreadable.2"),
              R"({"Coin":2147483648,"BagProps":{"8":{"PropType":8,"Count":3}}})");
    EXPECT_TRUE(Log::Contains("PlayerData.unreadable.2", LogLevel::Error));
}

TEST_F(PlayerDataTest, an_empty_document_does_not_stop_the_start) {
    Prefs::SetInt("Init", 1);
    Prefs::SetString("PlayerData", "");
    EXPECT_EQ(GlobalConfig::Instance().PlayerData.Coin, 5);
    EXPECT_TRUE(Log::Contains("load player data failed", LogLevel::Error));
    // An empty text holds nothing worth keeping, so no backup is made. The key itself is tested,
    // as an empty backup would be easy to miss by reading its value.
    EXPECT_FALSE(Prefs::HasKey("PlayerData.unreadable"));
}

TEST_F(PlayerDataTest, bag_entries_without_a_table_row_are_dropped_the_rest_kept) {
    Prefs::SetInt("Init", 1);
    // The prop table ends at type 12, so 42 has no row. The unknown entry stands between two good
    // ones, which shows that removing it neither ends the pass early nor skips its neighbour.
    Prefs::SetString(
        "PlayerData",
        R"({"BagProps":{"8":{"PropType":8,"Count":3},"42":{"PropType":42,"Count":9},"11":{"PropType":11,"Count":2}},"Coin":9})");
    PlayerData& d = GlobalConfig::Instance().PlayerData;
    EXPECT_EQ(d.Coin, 9);
    EXPECT_TRUE(d.HasProp(8));
    EXPECT_TRUE(d.HasProp(11));
    EXPECT_FALSE(d.HasProp(42));
    // A warning, not an error: the rest of the record stays in use, unlike a document that cannot
    // be read.
    EXPECT_TRUE(Log::Contains("prop type 42", LogLevel::Warning));
}

TEST_F(PlayerDataTest, bag_entries_without_uses_are_dropped_so_no_free_prop_is_handed_out) {
    Prefs::SetInt("Init", 1);
    // Types 1 and 4 both have table rows, so only their counts, 0 and -7, can be the reason for
    // dropping them.
    Prefs::SetString(
        "PlayerData",
        R"({"BagProps":{"1":{"PropType":1,"Count":0},"4":{"PropType":4,"Count":-7},"8":{"PropType":8,"Count":2}}})");
    PlayerData& d = GlobalConfig::Instance().PlayerData;
    EXPECT_FALSE(d.HasProp(1));
    EXPECT_FALSE(d.HasProp(4));
    EXPECT_EQ(d.GetBagProp(8)->Count, 2);
    EXPECT_TRUE(Log::Contains("prop type 4 has no uses left", LogLevel::Warning));
}

TEST_F(PlayerDataTest, a_save_survives_a_new_start_of_the_game) {
    GiveBag({{8, 3}});
    Live().AddCoin(115);
    // Both steps are needed for a true restart: Reset discards the record in memory and
    // ReopenStore opens the store anew, so the values below come from what was saved. The gold is
    // the initial 5 plus 115, as the bag was filled at price 0.
    GlobalConfig::Reset();
    ReopenStore();
    EXPECT_EQ(Live().Coin, 120);
    EXPECT_EQ(Live().GetBagProp(8)->Count, 3);
}

}  // namespace
}  // namespace ot::test
