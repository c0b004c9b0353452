// The store of the menu: the offers, purchases with exact gold, a full bag, the discard question,
// and a second opening in the same scene.
#include <gtest/gtest.h>

#include "game/data/GlobalConfig.h"
#include "game/data/LocalStorage.h"
#include "game/support/MenuTest.h"
#include "game/ui/UIBagItem.h"
#include "game/ui/UIOkMsgBox.h"
#include "game/ui/UIStore.h"
#include "game/ui/UIStoreBag.h"
#include "game/ui/UIStoreItem.h"
#include "game/ui/UIStoreTopBar.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace ot::test {
namespace {

// The tests save gold and a bag, load the menu, open the store, then drive it by taps, direct
// clicks, keys or a controller. Results are read from three places that must agree: the PlayerData
// held by GlobalConfig, the texts and slots on screen, and the JSON document in Prefs. Starting
// data has to be in place before LoadMenu. Input is scripted by frame, so a press counts only once
// steps have run; the helpers here do that stepping themselves, and a check can follow them
// directly.
constexpr const char* kStoreBtn = "Canvas/Menu/StoreBtn";
constexpr const char* kCloseBtn = "Canvas/Store/Window/TopBar/CloseBtn";
constexpr const char* kOkBtn = "Canvas/MsgBoxes/OkBox/OkBtn";
constexpr const char* kBoxCloseBtn = "Canvas/MsgBoxes/OkBox/CloseBtn";

class StoreTest : public MenuTest {
protected:
    // The ASSERT leaves only this helper, not the calling test, so a store that fails to open is
    // reported here while the test runs on.
    void OpenStore() {
        Tap(kStoreBtn);
        ASSERT_TRUE(store().gameObject().activeInHierarchy());
    }
    // A reference to the live data, not a copy: what a test changes through it is what the store
    // shows at its next opening, without a save in between.
    PlayerData& saved() { return GlobalConfig::Instance().PlayerData; }
    // The gold as drawn in the top bar. Tests compare it with saved().Coin to catch a text that
    // was not refreshed after a change.
    std::string Gold() { return store().TopBar->coin->text(); }
    /// The offer of a store row, by its product id.
    std::string OfferPath(int productId) {
        for (const UIStoreItem* offer : Offers()) {
            if (offer->cfg->ProductId == productId) return PathOf(offer->btn->gameObject());
        }
        // FAIL cannot be used in a function that returns a value, so a missing product ends the
        // test with an exception instead.
        throw std::runtime_error("no offer of product " + std::to_string(productId));
    }
    /// Taps the buy button of an offer, scrolling the list so the button is in view first.
    void Buy(int productId) {
        for (UIStoreItem* offer : Offers()) {
            if (offer->cfg->ProductId != productId) continue;
            // The click goes to the button object itself, not through a screen position; the step
            // after it gives the store a frame to react before the caller checks.
            offer->btn->Click();
            Step();
            return;
        }
        FAIL() << "no offer of product " << productId;
    }
    // Slot numbers start at 0 and match the indexes of storeBag().Items.
    std::string SlotPath(int i) { return "Canvas/Store/Window/Bag/Slot" + std::to_string(i); }
    // The raw text as stored. Comparing it before and after an action shows whether the saved
    // state changed, whatever the data in memory says.
    std::string SavedDocument() { return Prefs::GetString(LocalStorage::kPlayerDataKey); }
    void Key(KeyCode key) {
        ScriptedInput::PressKey(key, 1);
        Step(2);
    }
    void Pad(GamepadButton button) {
        ScriptedInput::PressGamepadButton(button, 1);
        Step(2);
    }
    /// The offers and slots whose focus frame shows, by index; -1 for none.
    int FramedOffer() {
        const std::vector<UIStoreItem*> offers = Offers();
        int framed = -1;
        for (std::size_t i = 0; i < offers.size(); ++i) {
            // The first framed offer gives its index, and a further one turns the result into -2.
            // With frames on offers 0 and 2 it goes -1, 0, -2. A test that expects an index
            // therefore also proves that no second offer is marked.
            if (offers[i]->focusFrame->activeSelf()) framed = framed == -1 ? static_cast<int>(i) : -2;
        }
        return framed;
    }
    // Same coding as FramedOffer: the index of the one framed slot, -1 for none, -2 for more than
    // one. Hidden slots are looked at too, so a frame left on an emptied slot would show up.
    int FramedSlot() {
        int framed = -1;
        for (std::size_t i = 0; i < storeBag().Items.size(); ++i) {
            if (storeBag().Items[i]->selectedFrame->activeSelf()) framed = framed == -1 ? static_cast<int>(i) : -2;
        }
        return framed;
    }
    /// The focused offer lies wholly inside the scrolling list's viewport.
    bool FocusedOfferInView() {
        // Needs exactly one framed offer. A result of -1 or -2 would become a huge index in the
        // cast, so callers check FramedOffer first.
        const UIStoreItem* offer = Offers()[static_cast<std::size_t>(FramedOffer())];
        const Rect box = RectTransform::Of(offer->gameObject())->worldRect();
        const Rect view = RectTransform::Of(Part<ScrollRect>("Canvas/Store/Window/Offers").gameObject())->worldRect();
        // Only the left and right edges are compared, as the list scrolls sideways. The half unit
        // of slack absorbs rounding in the scroll position.
        return box.min().x >= view.min().x - 0.5f && box.max().x <= view.max().x + 0.5f;
    }
    // The close button shows its focus by growing rather than by a frame: 1.08 with the focus, 1
    // without.
    float CloseScale() { return Part<Button>(kCloseBtn).transform().localScale().x; }
};

TEST_F(StoreTest, opening_lists_every_store_row_in_order_as_high_as_the_content_area) {
    // Prop 8 is saved before prop 1 on purpose: slots sorted by kind would come out the other way
    // round, so the later check proves the saved order is kept.
    GiveSaved(42, {{8, 3}, {1, 12}});
    LoadMenu();
    EXPECT_FALSE(store().gameObject().activeSelf()) << "the store starts hidden";
    OpenStore();
    EXPECT_EQ(Gold(), "42");

    const auto& table = GlobalConfig::Instance().StoreCfgDict;
    const std::vector<UIStoreItem*> offers = Offers();
    // Has to hold before the loop below, which takes one offer for each table row by index.
    ASSERT_EQ(offers.size(), table.size());
    const Rect content = RectTransform::Of(store().contRoot->gameObject())->rect();
    const Rect tmp = RectTransform::Of(*store().storeItemTmp.get())->rect();
    EXPECT_FALSE(store().storeItemTmp->activeSelf()) << "the template stays hidden";
    std::size_t i = 0;
    for (const auto& [id, row] : table) {
        SCOPED_TRACE(id);
        const UIStoreItem& offer = *offers[i++];
        // Compares addresses: the offer points at the table's own row, not at a copy of it.
        EXPECT_EQ(offer.cfg, &row);
        EXPECT_EQ(offer.store.get(), &store());
        EXPECT_EQ(offer.price->text(), std::to_string(row.Price));
        EXPECT_EQ(offer.count->text(), std::to_string(row.Count));
        EXPECT_NE(offer.icon->overrideSprite(), nullptr);
        const Rect r = RectTransform::Of(offer.gameObject())->rect();
        EXPECT_FLOAT_EQ(r.height, content.height);
        // The offer keeps the template's proportions at the new height. A template 200 wide and
        // 300 high in a content area 600 high would give a width of 400.
        EXPECT_NEAR(r.width, content.height * tmp.width / tmp.height, 1e-3);
        // A second listener would make one click buy twice.
        EXPECT_EQ(offer.btn->clickListenerCount(), 1u);
    }

    // The saved bag on the first slots; the five of the bag's capacity unlocked, the sixth locked.
    EXPECT_EQ(ShownSlots(), (std::vector<std::pair<int, std::string>>{{8, "3"}, {1, "12"}}));
    for (int s = 0; s < 6; ++s) {
        EXPECT_EQ(storeBag().Items[s]->lockMask->activeSelf(), s >= 5) << s;
    }
    // Opening must also log nothing at Warning or above; the text of an offending entry is printed
    // with the failure.
    for (const LogEntry& e : Log::Entries()) EXPECT_LT(e.level, LogLevel::Warning) << e.text;
}

// Every case checks coin, gold text, slots, message and saved document together, so a refusal that
// still changes one of them is caught.
TEST_F(StoreTest, purchases_pay_exactly_or_are_refused_with_a_red_message) {
    struct Case {
        const char* what;
        int coin;
        std::vector<std::pair<int, int>> bag;
        int product;  // price, prop and count from the table below
        int coinAfter;
        // Order matters here, and the counts are strings because they are compared with the texts
        // of the slots.
        std::vector<std::pair<int, std::string>> slotsAfter;
        const char* red;  // nullptr: bought
    };
    // Product 1: prop 1, 15 gold for 5; product 3: prop 4, 25 gold for 25.
    const std::vector<std::pair<int, int>> full = {{1, 2}, {4, 3}, {5, 1}, {7, 1}, {8, 1}};
    // The first two cases sit on either side of the price: 15 gold for 15 leaves 0, 14 is refused.
    // The last two have all five slots taken. Prop 4 is already there, so 100 - 25 leaves 75 gold
    // and 3 + 25 makes 28. The last bag holds prop 2 instead of prop 1, which makes product 1 a
    // new kind with no slot to go to.
    const Case cases[] = {
        {"exactly the price leaves 0", 15, {}, 1, 0, {{1, "5"}}, nullptr},
        {"one short buys nothing", 14, {}, 1, 14, {}, "金币不足"},
        {"a kind already in a full bag only raises its count",
         100,
         full,
         3,
         75,
         {{1, "2"}, {4, "28"}, {5, "1"}, {7, "1"}, {8, "1"}},
         nullptr},
        {"a new kind for a full bag is refused",
         100,
         {{2, 1}, {4, 3}, {5, 1}, {7, 1}, {8, 1}},
         1,
         100,
         {{2, "1"}, {4, "3"}, {5, "1"}, {7, "1"}, {8, "1"}},
         "背包已满无法购买"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Keeps the cases apart: gold, bag and red messages of one must not reach the next. The
        // reference to the data is taken only after it.
        Restart();
        PlayerData& s = saved();
        s.ClearBagProps();
        // Fills the bag through the game's own BuyProp, and a refusal stops the test. Coin is set
        // afterwards, so the filling cannot alter the starting gold.
        for (auto [type, count] : c.bag) ASSERT_TRUE(s.BuyProp(0, std::make_shared<PropItemData>(type, count)));
        s.Coin = c.coin;
        LoadMenu();
        OpenStore();
        // Taken after the store has opened, so anything written while loading or opening is not
        // blamed on the purchase.
        const std::string before = SavedDocument();
        const int playsBefore = uiSound().playCount();
        Buy(c.product);
        // The button sound plays once for the press itself, whether the purchase succeeds or is
        // refused.
        EXPECT_EQ(uiSound().playCount(), playsBefore + 1);
        EXPECT_EQ(uiSound().clip()->name(), "button");
        EXPECT_EQ(s.Coin, c.coinAfter);
        EXPECT_EQ(Gold(), std::to_string(c.coinAfter));
        EXPECT_EQ(ShownSlots(), c.slotsAfter);
        if (c.red != nullptr) {
            EXPECT_EQ(RedMessages(), std::vector<std::string>{c.red});
            EXPECT_EQ(SavedDocument(), before) << "a refused purchase writes nothing";
        } else {
            EXPECT_TRUE(RedMessages().empty());
            // Reads the document into a separate object, so the check proves what was written and
            // not merely what is in memory.
            PlayerData reread;
            std::string error;
            ASSERT_TRUE(PlayerData::FromJson(SavedDocument(), reread, error)) << error;
            EXPECT_EQ(reread.Coin, c.coinAfter) << "the purchase is saved at once";
        }
        // Of these cases only the second, with 14 gold for product 1, may log this. A refusal for
        // a full bag must not be reported as a lack of gold.
        EXPECT_EQ(Log::Contains("not enough coin"), c.coin < 15 && c.product == 1);
    }
}

TEST_F(StoreTest, two_quick_buys_with_gold_for_one_buy_once_then_say_not_enough_gold) {
    GiveSaved(15, {});
    LoadMenu();
    OpenStore();
    const std::string buy = OfferPath(1);
    const Vec2 at = ScreenCentre(buy);
    // Two complete taps back to back: down in frame 0 and up in 1, then down in 2 and up in 3. The
    // four steps below play all of them.
    for (int frame : {0, 2}) {
        ScriptedInput::Pointer(PointerEvent::Phase::Down, at, 0, frame);
        ScriptedInput::Pointer(PointerEvent::Phase::Up, at, 0, frame + 1);
    }
    Step(4);
    EXPECT_EQ(saved().Coin, 0);
    // The first tap takes the gold from 15 to 0 and adds 5 pieces. A count of 10 would mean that
    // the second tap was also accepted.
    EXPECT_EQ(saved().GetBagProp(1)->Count, 5);
    EXPECT_EQ(RedMessages(), std::vector<std::string>{"金币不足"});
    EXPECT_EQ(Gold(), "0");
}

TEST_F(StoreTest, a_discard_asks_first_keeps_the_prop_on_close_and_the_next_redraw_leaves_no_gap) {
    GiveSaved(100, {{1, 5}, {4, 25}, {8, 3}});
    LoadMenu();
    OpenStore();

    Tap(SlotPath(0));
    ASSERT_TRUE(BoxShown());
    EXPECT_EQ(BoxTitle(), "提  示");
    EXPECT_EQ(BoxContent(), "是否丢弃该道具");
    // Leaves the box on screen for a while before it is answered, so the answer is well apart from
    // the tap that asked. The later answers wait in the same way.
    RunFor(0.4f);
    Tap(kBoxCloseBtn);  // "keep it"
    EXPECT_FALSE(BoxShown());
    EXPECT_TRUE(saved().HasProp(1));
    EXPECT_EQ(ShownSlots().size(), 3u);

    Tap(SlotPath(0));
    RunFor(0.4f);
    // Read after the tap that opened the question, so only the sound of the OK button is counted.
    const int plays = uiSound().playCount();
    Tap(kOkBtn);
    EXPECT_FALSE(BoxShown());
    EXPECT_FALSE(saved().HasProp(1)) << "the whole entry goes, whatever its count";
    // Prop 1 was the first entry, so a bag that now begins with prop 4 shows that its entry has
    // left the document.
    EXPECT_NE(SavedDocument().find("\"BagProps\":{\"4\""), std::string::npos) << "saved at once";
    EXPECT_EQ(uiSound().playCount(), plays + 1);
    EXPECT_EQ(uiSound().clip()->name(), "click");
    // The emptied slot is only hidden. Slots 1 and 2 keep their places, which leaves a gap at the
    // front until the next redraw.
    EXPECT_FALSE(storeBag().Items[0]->gameObject().activeSelf());
    EXPECT_EQ(ShownSlots(), (std::vector<std::pair<int, std::string>>{{4, "25"}, {8, "3"}})) << "the others stay put";
    EXPECT_TRUE(storeBag().Items[1]->gameObject().activeSelf());

    // A purchase redraws the bag from the first slot on, with no entry twice.
    Buy(3);  // prop 4
    // 25 pieces and 25 more make 50. Prop 4 has moved to slot 0 and prop 8 to slot 1, so slot 2
    // must now be hidden.
    EXPECT_EQ(ShownSlots(), (std::vector<std::pair<int, std::string>>{{4, "50"}, {8, "3"}}));
    EXPECT_TRUE(storeBag().Items[0]->gameObject().activeSelf());
    EXPECT_FALSE(storeBag().Items[2]->gameObject().activeSelf());
    Buy(1);  // prop 1, new again
    // A discarded kind that is bought again joins at the end; it does not return to its old first
    // place.
    EXPECT_EQ(ShownSlots(), (std::vector<std::pair<int, std::string>>{{4, "50"}, {8, "3"}, {1, "5"}}));
}

TEST_F(StoreTest, opening_again_keeps_the_offers_and_refreshes_only_the_gold) {
    GiveSaved(40, {});
    LoadMenu();
    OpenStore();
    // Kept as pointers, so the comparison after the second opening is about identity and not about
    // equal content.
    const std::vector<UIStoreItem*> first = Offers();
    const int plays = uiSound().playCount();
    Tap(kCloseBtn);
    EXPECT_FALSE(store().gameObject().activeSelf());
    EXPECT_EQ(uiSound().playCount(), plays + 1);
    EXPECT_EQ(uiSound().clip()->name(), "button");

    // Changes the data without telling the store, so the 140 below can only come from a refresh on
    // opening.
    saved().AddCoin(100);  // a rewarded video while the store was closed
    OpenStore();
    EXPECT_EQ(Gold(), "140");
    EXPECT_EQ(Offers(), first) << "the same offer objects, not built again";
    // The hidden template is a child of the same content root, hence the one extra.
    EXPECT_EQ(store().contRoot->children().size(), first.size() + 1) << "offers and the template, nothing more";
}

TEST_F(StoreTest, keys_move_a_marked_focus_over_offers_slots_and_close_confirm_presses_it_and_esc_backs_out) {
    GiveSaved(100, {{1, 5}, {4, 25}});
    LoadMenu();
    // Two presses bring the menu's focus down to its store button.
    Key(KeyCode::DownArrow);
    Key(KeyCode::DownArrow);
    Key(KeyCode::Return);  // the menu's store button
    ASSERT_TRUE(store().gameObject().activeSelf());
    EXPECT_EQ(saved().Coin, 100) << "the key that opened the store bought nothing";
    EXPECT_EQ(store().focusRow(), UIStore::FocusRow::Offers);
    EXPECT_EQ(FramedOffer(), 0) << "the first offer has the focus, and it shows";
    EXPECT_EQ(FramedSlot(), -1);

    // Along the offers: Right twice, then Return buys the third (prop 4, 25 for 25 gold).
    Key(KeyCode::RightArrow);
    Key(KeyCode::RightArrow);
    EXPECT_EQ(FramedOffer(), 2);
    Key(KeyCode::Return);
    EXPECT_EQ(saved().Coin, 75);
    EXPECT_EQ(ShownSlots(), (std::vector<std::pair<int, std::string>>{{1, "5"}, {4, "50"}}));
    // To the end of the list and back, each focused offer scrolled into view; the ends hold.
    for (int i = 0; i < 12; ++i) Key(KeyCode::RightArrow);
    EXPECT_EQ(FramedOffer(), static_cast<int>(Offers().size()) - 1);
    EXPECT_TRUE(FocusedOfferInView());
    for (int i = 0; i < 12; ++i) Key(KeyCode::LeftArrow);
    EXPECT_EQ(FramedOffer(), 0);
    EXPECT_TRUE(FocusedOfferInView());

    // Down to the bag's filled slots; Return asks before discarding, and the asking key is not
    // also the answer. Esc answers "keep it" and leaves the store open.
    Key(KeyCode::DownArrow);
    EXPECT_EQ(store().focusRow(), UIStore::FocusRow::Bag);
    EXPECT_EQ(FramedOffer(), -1);
    EXPECT_EQ(FramedSlot(), 0);
    Key(KeyCode::RightArrow);
    Key(KeyCode::RightArrow);
    EXPECT_EQ(FramedSlot(), 1) << "two filled slots: the focus stops at the second";
    Key(KeyCode::DownArrow);
    EXPECT_EQ(FramedSlot(), 1) << "nothing below the bag";
    // The focus is on slot 1, so the question is about prop 4.
    Key(KeyCode::Return);
    ASSERT_TRUE(BoxShown());
    EXPECT_EQ(BoxContent(), "是否丢弃该道具");
    EXPECT_TRUE(saved().HasProp(4));
    RunFor(0.4f);
    Key(KeyCode::Escape);
    EXPECT_FALSE(BoxShown());
    EXPECT_TRUE(saved().HasProp(4));
    EXPECT_TRUE(store().gameObject().activeSelf()) << "the Esc answered the box, not the store";
    // Asks again. The second Return, after the pause, lands on the box's OK without any move of
    // the focus.
    Key(KeyCode::Return);
    RunFor(0.4f);
    Key(KeyCode::Return);
    EXPECT_FALSE(saved().HasProp(4)) << "discarded after the box's OK";
    EXPECT_EQ(FramedSlot(), 0) << "the focus falls back to the slot left";

    // Up past the offers to the close button; Return closes, and the menu does not take the same
    // key to open the store again.
    Key(KeyCode::UpArrow);
    EXPECT_EQ(FramedOffer(), 0) << "back on the offer it left";
    Key(KeyCode::UpArrow);
    EXPECT_EQ(store().focusRow(), UIStore::FocusRow::Close);
    EXPECT_EQ(FramedOffer(), -1);
    EXPECT_FLOAT_EQ(CloseScale(), 1.08f);
    Key(KeyCode::Return);
    // Two more frames in which the menu could wrongly react to the same Return; a reopened store
    // would fail the next check.
    Step(2);
    EXPECT_FALSE(store().gameObject().activeSelf());

    Key(KeyCode::Return);  // the menu's focus is still on its store button
    ASSERT_TRUE(store().gameObject().activeSelf());
    EXPECT_EQ(FramedOffer(), 0) << "a new opening starts on the first offer";
    EXPECT_EQ(saved().Coin, 75) << "and its key bought nothing";
    EXPECT_FLOAT_EQ(CloseScale(), 1.0f);
    // Esc has to close the store with the same single button sound as a tap on the close button.
    const int plays = uiSound().playCount();
    Key(KeyCode::Escape);
    EXPECT_FALSE(store().gameObject().activeSelf());
    EXPECT_EQ(uiSound().playCount(), plays + 1);
    EXPECT_EQ(uiSound().clip()->name(), "button");
}

TEST_F(StoreTest, a_controllers_d_pad_a_and_b_drive_the_store_and_a_touch_hides_the_focus) {
    GiveSaved(100, {{8, 3}});
    LoadMenu();
    ScriptedInput::GamepadConnect(true);
    // The touch leaves the focus in place but unmarked, which is why focusShown and the frames are
    // checked separately.
    OpenStore();  // tapped
    EXPECT_FALSE(store().focusShown());
    EXPECT_EQ(FramedOffer(), -1) << "no mark after a touch";

    Pad(GamepadButton::DpadRight);
    EXPECT_TRUE(store().focusShown());
    // The first press both shows the mark and moves it: from the unseen offer 0 to offer 1, not
    // merely onto offer 0.
    EXPECT_EQ(FramedOffer(), 1);
    Pad(GamepadButton::A);  // product 2: prop 1, 12 for 30 gold
    EXPECT_EQ(saved().Coin, 70);
    EXPECT_EQ(ShownSlots(), (std::vector<std::pair<int, std::string>>{{8, "3"}, {1, "12"}}));
    Pad(GamepadButton::DpadDown);
    EXPECT_EQ(FramedSlot(), 0);

    Tap(SlotPath(1));  // a touch: the discard question, and the mark goes
    ASSERT_TRUE(BoxShown());
    EXPECT_EQ(FramedSlot(), -1);
    RunFor(0.4f);
    // One B answers one thing: the first closes the question and keeps the prop, and only the
    // second closes the store.
    Pad(GamepadButton::B);
    EXPECT_FALSE(BoxShown());
    EXPECT_TRUE(store().gameObject().activeSelf());
    Pad(GamepadButton::B);
    EXPECT_FALSE(store().gameObject().activeSelf()) << "B backs out of the store";
    EXPECT_TRUE(saved().HasProp(1));
}

}  // namespace
}  // namespace ot::test
