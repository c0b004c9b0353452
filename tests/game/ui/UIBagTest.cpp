// The bag strip: what it shows and selects at the start of a game, when the held prop runs out,
// on pick-ups and clicks; and a slot's store mode.
#include <gtest/gtest.h>

#include "game/data/ExtentFunc.h"
#include "game/data/GlobalConfig.h"
#include "game/flow/GameLogic.h"
#include "game/props/BaseProp.h"
#include "game/props/BasePropData.h"
#include "game/props/PropManager.h"
#include "game/props/RolePropComponent.h"
#include "game/roles/CDComponent.h"
#include "game/roles/Player.h"
#include "game/ui/SmallGameTest.h"
#include "game/ui/UIBag.h"
#include "game/ui/UIBagItem.h"
#include "game/ui/UIMain.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace ot::test {
namespace {

using Slots = std::vector<std::pair<int, std::string>>;

class UIBagTest : public SmallGameTest {
protected:
    Image& Icon() { return *hud().curPropIcon.get(); }
    BaseProp* Hand() { return player().PropComp->CurHandProp(); }
    /// The selected slot shows its frame, and only it.
    void ExpectFrames() {
        for (const Ref<UIBagItem>& item : bag().items) {
            EXPECT_EQ(item->selectedFrame->activeSelf(), item.get() == bag().curSelected.get())
                << "slot " << item->Index();
        }
    }
    /// The icon of the hand prop is on the use button; an empty hand shows none.
    void ExpectHandIcon() {
        const int type = HandType();
        EXPECT_EQ(Icon().enabled(), type != 0) << "hand " << type;
        if (type != 0) {
            EXPECT_EQ(Icon().overrideSprite(), ExtentFunc::GetSprite(*GlobalConfig::Instance().GetPropCfg(type)));
        }
    }
    /// Uses the hand prop once, when it is ready.
    void UseOnce() {
        ASSERT_NE(Hand(), nullptr);
        RunFor(1.6f);  // every prop of these tests is ready again by then
        ASSERT_TRUE(player().UseProp());
        Step();
    }
    /// A prop of that kind and count dropped at the player's feet, picked up on the next steps.
    void PickUp(int type, int count) {
        ASSERT_NE(logic().PropMng()->SpawnProp(type, player().transform().position(), count), nullptr);
        Step(2);
    }
};

TEST_F(UIBagTest, an_empty_saved_bag_shows_no_slot_selects_nothing_and_leaves_the_hand_empty) {
    LoadGame();
    EXPECT_TRUE(ShownSlots().empty());
    EXPECT_EQ(SelectedSlot(), -1);
    EXPECT_EQ(HandType(), 0);
    ExpectHandIcon();
    ExpectFrames();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(slot(i).Index(), i);
}

TEST_F(UIBagTest, three_saved_kinds_fill_three_slots_in_order_and_the_first_is_selected_and_held) {
    for (const bool hudFirst : {false, true}) {  // whichever starts first, the player or the HUD
        SCOPED_TRACE(hudFirst ? "the HUD starts first" : "the player starts first");
        FreshStart();
        GiveBag({{8, 3}, {1, 5}, {4, 2}});
        LoadGame(hudFirst);
        EXPECT_EQ(ShownSlots(), (Slots{{8, "3"}, {1, "5"}, {4, "2"}}));
        EXPECT_EQ(SelectedSlot(), 0);
        EXPECT_EQ(HandType(), 8);
        EXPECT_EQ(Hand()->Count, 3);
        ExpectHandIcon();
        ExpectFrames();
        EXPECT_EQ(slot(1).propIcon->overrideSprite(), ExtentFunc::GetSprite(*GlobalConfig::Instance().GetPropCfg(1)));
        // The slots show the inventory's own records.
        EXPECT_EQ(slot(0).PropData(), *player().PropComp->AllProps().get(8));
    }
}

TEST_F(UIBagTest, running_out_of_the_held_prop_selects_and_equips_the_first_slot_left) {
    GiveBag({{4, 1}, {1, 5}, {8, 3}});
    LoadGame();
    ASSERT_EQ(HandType(), 4);
    UseOnce();
    EXPECT_EQ(ShownSlots(), (Slots{{1, "5"}, {8, "3"}}));
    EXPECT_FALSE(slot(0).HasData()) << "the emptied slot forgets its record";
    EXPECT_EQ(SelectedSlot(), 1);
    EXPECT_EQ(HandType(), 1);
    EXPECT_EQ(Hand()->Count, 5);
    ExpectHandIcon();
    ExpectFrames();
    // Down to the last prop, then empty-handed.
    Tap("Bag/Slot2");
    for (int i = 0; i < 3; ++i) UseOnce();
    EXPECT_EQ(ShownSlots(), (Slots{{1, "5"}}));
    EXPECT_EQ(SelectedSlot(), 1);
    EXPECT_EQ(HandType(), 1);
    for (int i = 0; i < 5; ++i) UseOnce();
    EXPECT_TRUE(ShownSlots().empty());
    EXPECT_EQ(SelectedSlot(), -1);
    EXPECT_EQ(HandType(), 0);
    EXPECT_EQ(player().PropComp->PropCount(), 0);
    ExpectHandIcon();
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u) << "nobody asked for a kind the inventory no longer has";
}

TEST_F(UIBagTest, the_last_piece_of_the_only_prop_empties_the_hand_and_hides_the_icon) {
    GiveBag({{1, 1}});
    LoadGame();
    UseOnce();
    EXPECT_TRUE(ShownSlots().empty());
    EXPECT_EQ(SelectedSlot(), -1);
    EXPECT_EQ(HandType(), 0);
    EXPECT_FALSE(Icon().enabled());
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
}

TEST_F(UIBagTest, a_pick_up_of_a_fourth_kind_fills_the_fourth_slot_and_keeps_the_selection) {
    GiveBag({{8, 3}, {1, 5}, {4, 2}});
    LoadGame();
    Ref<BaseProp> held(Hand());
    PickUp(12, 6);
    EXPECT_EQ(ShownSlots(), (Slots{{8, "3"}, {1, "5"}, {4, "2"}, {12, "6"}}));
    EXPECT_EQ(SelectedSlot(), 0);
    EXPECT_EQ(Hand(), held.get()) << "the hand keeps its prop";
    // More of a kind already shown counts up in its slot, also for a slot filled by a pick-up.
    PickUp(12, 4);
    PickUp(1, 2);
    EXPECT_EQ(ShownSlots(), (Slots{{8, "3"}, {1, "7"}, {4, "2"}, {12, "10"}}));
    EXPECT_EQ(Hand(), held.get());
    ExpectFrames();
}

TEST_F(UIBagTest, a_prop_touched_twice_in_one_frame_is_taken_once) {
    GiveBag({{1, 5}});
    LoadGame();
    for (const int type : {1, 8}) {  // a kind already shown, and a new one
        SCOPED_TRACE(type);
        player().transform().SetPosition({40, 0, 40});  // away from the floor, so only the calls below take it
        BaseProp* prop = logic().PropMng()->SpawnProp(type, {0, 0.6f, 0}, 3);
        ASSERT_NE(prop, nullptr);
        Collider& touch = *prop->propCollider.get();
        player().OnTriggerEnter(touch);
        player().OnTriggerEnter(touch);
        Step();
    }
    EXPECT_EQ(ShownSlots(), (Slots{{1, "8"}, {8, "3"}}));
    EXPECT_EQ((*player().PropComp->AllProps().get(1))->Count, 8);
    EXPECT_EQ((*player().PropComp->AllProps().get(8))->Count, 3);
    EXPECT_EQ(Hand()->Count, 8);
}

TEST_F(UIBagTest, a_new_kind_takes_the_first_free_slot_and_is_selected_when_nothing_selected_is_left) {
    LoadGame();
    PickUp(4, 1);
    EXPECT_EQ(ShownSlots(), (Slots{{4, "1"}}));
    EXPECT_EQ(SelectedSlot(), 0);
    EXPECT_EQ(HandType(), 4);
    ExpectHandIcon();
    ExpectFrames();
    PickUp(1, 3);
    EXPECT_EQ(SelectedSlot(), 0);
    // The pistol's slot empties; the next new kind takes that slot again, and the shotgun stays held.
    UseOnce();
    EXPECT_EQ(ShownSlots(), (Slots{{1, "3"}}));
    EXPECT_EQ(SelectedSlot(), 1);
    PickUp(8, 2);
    EXPECT_EQ(ShownSlots(), (Slots{{8, "2"}, {1, "3"}}));
    EXPECT_EQ(slot(0).ShownType(), 8);
    EXPECT_EQ(SelectedSlot(), 1);
    EXPECT_EQ(HandType(), 1);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
}

TEST_F(UIBagTest, a_click_equips_a_slot_and_a_click_on_the_selected_one_asks_the_inventory_again) {
    GiveBag({{1, 5}, {4, 3}});
    LoadGame();
    Tap("Bag/Slot1");
    EXPECT_EQ(SelectedSlot(), 1);
    EXPECT_EQ(HandType(), 4);
    ExpectHandIcon();
    ExpectFrames();
    Ref<BaseProp> pistol(Hand());
    Tap("Bag/Slot1");
    EXPECT_EQ(SelectedSlot(), 1);
    EXPECT_EQ(HandType(), 4);
    EXPECT_FALSE(pistol) << "a fresh pistol replaced the old one";
    EXPECT_NE(Hand(), nullptr);
    ExpectFrames();
}

TEST_F(UIBagTest, selecting_starts_the_overlay_from_the_fresh_hand_props_cooldown) {
    GiveBag({{4, 3}, {1, 5}});  // the pistol cools down 1.5 s, the shotgun 0.5 s
    LoadGame();
    Image& overlay = *hud().CDComp->fillImage.get();
    Button& use = *hud().useBtn.get();
    // Selected at the start, when the clock has not yet passed the pistol's cooldown.
    EXPECT_TRUE(overlay.enabled());
    EXPECT_GT(overlay.fillAmount(), 0.85f);
    EXPECT_FALSE(use.interactable());
    RunFor(1.5f);
    EXPECT_TRUE(use.interactable());
    EXPECT_FALSE(overlay.enabled());

    Tap("UseBtn");
    EXPECT_EQ(Hand()->Count, 2);
    EXPECT_FALSE(use.interactable());
    // A new hand object starts with no last use: each switch brings a ready prop and clears the ring.
    Tap("Bag/Slot1");
    EXPECT_TRUE(use.interactable());
    EXPECT_FALSE(overlay.enabled());
    Tap("Bag/Slot0");
    EXPECT_TRUE(use.interactable());
    EXPECT_EQ(Hand()->GetCooldownPrecent(), BaseProp::CDCompleted);
    Tap("UseBtn");
    EXPECT_EQ(Hand()->Count, 1);
}

TEST_F(UIBagTest, kinds_no_slot_shows_change_nothing) {
    GiveBag({{1, 5}});
    LoadGame();
    bag().DropProp(4);
    bag().DropProp(0);
    EXPECT_EQ(ShownSlots(), (Slots{{1, "5"}}));
    EXPECT_EQ(SelectedSlot(), 0);
    // A slot given a kind without a table row shows, empty and without data.
    auto record = std::make_shared<BasePropData>();
    record->Count = 4;
    slot(3).InitData(record);
    EXPECT_TRUE(slot(3).gameObject().activeSelf());
    EXPECT_FALSE(slot(3).HasData());
    EXPECT_EQ(slot(3).count->text(), "0");
}

class UIBagItemStoreTest : public GameTest {
protected:
    /// A slot as the store builds it: a button with an icon, a count and a lock overlay.
    UIBagItem& MakeSlot() {
        GameObject& go = Make("slot");
        go.AddComponent<RectTransform>();
        go.AddComponent<Image>();
        go.AddComponent<Button>();
        GameObject& icon = Make("icon", &go.transform());
        icon.AddComponent<RectTransform>();
        GameObject& count = Make("count", &go.transform());
        count.AddComponent<RectTransform>();
        GameObject& lock = Make("lock", &go.transform());
        UIBagItem& item = go.AddComponent<UIBagItem>();
        item.propIcon = &icon.AddComponent<Image>();
        item.count = &count.AddComponent<Text>();
        item.lockMask = &lock;
        return item;
    }
};

TEST_F(UIBagItemStoreTest, a_store_slot_shows_a_saved_entry_and_reports_clicks_to_its_first_callback) {
    UIBagItem& item = MakeSlot();
    item.gameObject().SetActive(false);
    EXPECT_EQ(item.uiBag.get(), nullptr) << "no bag around a store slot";
    std::vector<std::string> clicks;
    item.InitData(PropItemData(7, 3), [&](UIBagItem& clicked) {
        EXPECT_EQ(&clicked, &item);
        clicks.push_back("first");
    });
    EXPECT_TRUE(item.gameObject().activeSelf());
    ASSERT_NE(item.Cfg, nullptr);
    EXPECT_EQ(item.Cfg->PropType, 7);
    EXPECT_TRUE(item.HasData());
    EXPECT_EQ(item.count->text(), "3");
    EXPECT_EQ(item.propIcon->overrideSprite(), ExtentFunc::GetSprite(*item.Cfg));
    EXPECT_NE(item.propIcon->overrideSprite(), nullptr);
    // A second entry redraws the slot, but the first callback stays and runs once per click.
    item.InitData(PropItemData(11, 2), [&](UIBagItem&) { clicks.push_back("second"); });
    EXPECT_EQ(item.Cfg->PropType, 11);
    EXPECT_EQ(item.count->text(), "2");
    ASSERT_TRUE(item.GetComponent<Button>()->Click());
    EXPECT_EQ(clicks, std::vector<std::string>{"first"});
    // Hiding clears the picture but keeps the entry's row and the callback.
    item.Hide();
    EXPECT_FALSE(item.gameObject().activeSelf());
    EXPECT_EQ(item.propIcon->overrideSprite(), nullptr);
    EXPECT_EQ(item.count->text(), "0");
    EXPECT_NE(item.Cfg, nullptr);
    item.OnClick();
    EXPECT_EQ(clicks, (std::vector<std::string>{"first", "first"}));
}

TEST_F(UIBagItemStoreTest, a_store_entry_of_an_unknown_kind_shows_an_empty_slot_that_still_reports_clicks) {
    UIBagItem& item = MakeSlot();
    int clicks = 0;
    item.InitData(PropItemData(99, 3), [&](UIBagItem&) { ++clicks; });
    EXPECT_TRUE(item.gameObject().activeSelf());
    EXPECT_EQ(item.Cfg, nullptr);
    EXPECT_FALSE(item.HasData());
    ASSERT_TRUE(item.GetComponent<Button>()->Click());
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace ot::test
