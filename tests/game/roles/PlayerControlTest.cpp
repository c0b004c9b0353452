// The player steered by the keyboard and the HUD's joystick (real input events), stopped by
// walls, picking props up by touching them, filled from the saved bag, and paid gold.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "game/props/BasePropData.h"
#include "game/roles/AnimationState.h"
#include "game/roles/BaseController.h"
#include "game/roles/GameSceneTest.h"
#include "game/ui/UIBag.h"
#include "game/ui/UIBagItem.h"
#include "game/ui/UIMain.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Text.h"

namespace ot::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// At 3.5 units a second and 60 frames a second this is about 0.058 units.
constexpr float kStep = 3.5f * kFrame;    // the player's walk in one frame
const Vec2 kStickCentre{170.0f, 170.0f};  // the HUD joystick on a 1280 x 720 screen

/// Stands in for the player as the joystick's target and records every Move of every frame.
class MoveRecorder : public Behaviour, public IBeController {
public:
    std::vector<std::vector<Vec2>> frames;
    void Move(const Vec2& direction) override {
        // The first Move of a frame opens a new list and later ones in that frame join it. The
        // check for an empty list is needed as well, because a test may clear the record between
        // frames. A frame without any Move leaves no entry.
        if (frames.empty() || lastFrame_ != Time::frameCount()) frames.emplace_back();
        lastFrame_ = Time::frameCount();
        frames.back().push_back(direction);
    }

private:
    std::uint64_t lastFrame_ = 0;
};

class PlayerControlTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        // Input state is static and outlives the engine, so it is reset before and after each
        // test; otherwise a key still held would steer the next player.
        Input::Reset();
    }
    void TearDown() override {
        ScriptedInput::Clear();
        Input::Reset();
        GameSceneTest::TearDown();
    }
    void Place(const Vec3& p) {
        player().transform().SetPosition(p);
        player().transform().SetEulerAngles({0, 0, 0});
    }
    Vec3 Where() const { return player().transform().position(); }
    // Returns -1 when there is no record of the kind, which keeps a missing kind apart from one
    // with a count of 0.
    std::int32_t Held(std::int32_t kind) const {
        auto* record = player().PropComp->AllProps().get(kind);
        return record != nullptr ? (*record)->Count : -1;
    }
    static BaseController& Joystick() { return *FindObjectOfType<BaseController>(); }
    // Drops z so that the knob compares directly with screen positions.
    static Vec2 Knob() {
        const Vec3 p = Joystick().followerTran->position();
        return {p.x, p.y};
    }
    static void ExpectNear(const Vec3& a, const Vec3& b, const char* what, float tol = 1e-3f) {
        EXPECT_LT(glm::distance(a, b), tol) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                            << ", " << b.y << ", " << b.z << ")";
    }
};

TEST_F(PlayerControlTest, keys_move_the_player_at_full_speed_and_w_counts_before_s_a_and_d) {
    LoadScene({.player = true});
    struct Case {
        std::vector<KeyCode> keys;
        Vec3 direction;
    };
    // Two keys never add up to a diagonal: the first one held in the order W, S, A, D decides
    // alone, so W with D walks straight ahead.
    const Case cases[] = {{{KeyCode::W}, {0, 0, 1}},
                          {{KeyCode::S}, {0, 0, -1}},
                          {{KeyCode::A}, {-1, 0, 0}},
                          {{KeyCode::D}, {1, 0, 0}},
                          {{KeyCode::W, KeyCode::D}, {0, 0, 1}},
                          {{KeyCode::S, KeyCode::A}, {0, 0, -1}},
                          {{KeyCode::A, KeyCode::D}, {-1, 0, 0}}};
    for (const Case& c : cases) {
        // Position and facing are reset so that each case is measured from the origin.
        Place({0, 0, 0});
        for (KeyCode k : c.keys) ScriptedInput::PressKey(k, 30);
        Step(30);
        // Thirty frames of 3.5 / 60 come to 1.75 units.
        ExpectNear(Where(), c.direction * (30 * kStep), "after half a second");
        ExpectNear(player().transform().forward(), c.direction, "facing the way it walks");
        EXPECT_TRUE(player().bMove);
        Step(2);
        EXPECT_FALSE(player().bMove) << "keys up: standing";
    }
}

TEST_F(PlayerControlTest, without_input_the_player_gets_one_zero_move_a_frame_and_stays_put) {
    LoadScene({.player = true});
    Place({1, 0, 2});
    player().transform().SetEulerAngles({0, 30, 0});
    const Quat facing = player().transform().rotation();
    Step(20);
    ExpectNear(Where(), {1, 0, 2}, "no drift");
    EXPECT_EQ(player().transform().rotation(), facing) << "no turn";
    EXPECT_FALSE(player().bMove);

    MoveRecorder& recorder = Make("recorder").AddComponent<MoveRecorder>();
    // From here on the joystick's moves go to the recorder, which shows the calls themselves and
    // not just their effect on a position.
    Joystick().RegisterControlTarget(&recorder);
    Step(3);
    ASSERT_EQ(recorder.frames.size(), 3u);
    // Standing still is reported as exactly one zero move, not as no call at all.
    for (const auto& moves : recorder.frames) EXPECT_EQ(moves, std::vector<Vec2>{Vec2(0.0f)});

    // A key held while the stick is pushed: two moves in the frame, one per input.
    recorder.frames.clear();
    ScriptedInput::PressKey(KeyCode::W, 3);
    ScriptedInput::Pointer(PointerEvent::Phase::Down, kStickCentre + Vec2(0, -40));
    ScriptedInput::Pointer(PointerEvent::Phase::Up, kStickCentre + Vec2(0, -40), 0, 2);
    Step(4);
    ASSERT_EQ(recorder.frames.size(), 4u);
    // The keyboard's move comes first and the stick's second, the latter cut to length 1 from its
    // 40 pixels. Both inputs last through two frames, the key alone through a third, and the
    // fourth falls back to the single zero move.
    EXPECT_EQ(recorder.frames[0], (std::vector<Vec2>{{0, 1}, {0, -1}}));
    EXPECT_EQ(recorder.frames[1], (std::vector<Vec2>{{0, 1}, {0, -1}}));
    EXPECT_EQ(recorder.frames[2], std::vector<Vec2>{Vec2(0, 1)}) << "released: only the keyboard's move";
    EXPECT_EQ(recorder.frames[3], std::vector<Vec2>{Vec2(0.0f)});
}

TEST_F(PlayerControlTest, the_joystick_steers_at_full_speed_however_far_it_is_pushed_and_stops_on_release) {
    LoadScene({.player = true});
    Place({0, 0, 0});
    EXPECT_EQ(Knob(), kStickCentre) << "the knob starts at the centre";

    ScriptedInput::Pointer(PointerEvent::Phase::Down, kStickCentre + Vec2(30, 0));
    Step();
    EXPECT_EQ(Knob(), kStickCentre + Vec2(30, 0)) << "under the finger";
    EXPECT_EQ(Joystick().currentDirection, Vec2(1, 0));
    ExpectNear(Where(), {kStep, 0, 0}, "one step at full speed");

    // Far outside the circle: the knob stops at 128 pixels while the direction stays (1, 0), so
    // the step is as long as with a push of 30.
    ScriptedInput::Pointer(PointerEvent::Phase::Move, kStickCentre + Vec2(500, 0));
    Step();
    EXPECT_EQ(Knob(), kStickCentre + Vec2(128, 0)) << "held on the 128-pixel circle";
    ExpectNear(Where(), {2 * kStep, 0, 0}, "the same speed, however far");

    // This offset is 500 long, which gives the direction (-0.6, -0.8) and puts the knob 76.8 left
    // of and 102.4 below the centre.
    ScriptedInput::Pointer(PointerEvent::Phase::Move, kStickCentre + Vec2(-300, -400));
    Step(10);
    EXPECT_LT(glm::distance(Knob(), kStickCentre + Vec2(-0.6f * 128, -0.8f * 128)), 1e-3f);
    ExpectNear(Where(), Vec3(2 * kStep, 0, 0) + Vec3(-0.6f, 0, -0.8f) * (10 * kStep), "steered down-left");
    ExpectNear(player().transform().forward(), {-0.6f, 0, -0.8f}, "facing the stick's direction");

    ScriptedInput::Pointer(PointerEvent::Phase::Up, kStickCentre + Vec2(-300, -400));
    // Read before the frame that handles the release, so the check below also covers that frame:
    // it must not add a last step.
    const Vec3 released = Where();
    Step();
    EXPECT_EQ(Knob(), kStickCentre) << "back to the centre";
    EXPECT_TRUE(Joystick().followerTran->gameObject().activeSelf());
    EXPECT_FALSE(player().bMove);
    Step(5);
    ExpectNear(Where(), released, "stopped from the frame of the release");
}

TEST_F(PlayerControlTest, input_is_ignored_during_a_hit_reaction_and_after_death) {
    LoadScene({.player = true});
    Place({0, 0, 0});
    // The key stays down through the reaction and the death, so no new press is needed for the
    // walk to resume, and standing still can only come from the ignored input.
    ScriptedInput::PressKey(KeyCode::D, 120);
    Step(10);
    ASSERT_TRUE(player().bMove);
    PropCfg scratch;
    scratch.Damage = 1;
    player().BeHit(nullptr, scratch);
    const Vec3 hitAt = Where();
    int frozen = 0;
    while (player().aniState->InBeHit && frozen < 60) {
        Step();
        ++frozen;
        // The position is compared only while the reaction lasts, because the frame that ends it
        // may already contain a step.
        if (player().aniState->InBeHit) {
            ExpectNear(Where(), hitAt, "no step during the reaction");
            // The moving flag keeps the value from before the hit, since ignored input does not
            // clear it either.
            EXPECT_TRUE(player().bMove);
        }
    }
    EXPECT_GT(frozen, 20) << "the reaction lasts about 0.4 s";
    ASSERT_LT(frozen, 60);
    // Taken after the reaction's last frame, so the distance below counts exactly five full steps,
    // whether or not that frame had one.
    const Vec3 freed = Where();
    Step(5);
    ExpectNear(Where(), freed + Vec3(5 * kStep, 0, 0), "walking again once the reaction is over");

    scratch.Damage = 1000;
    player().BeHit(nullptr, scratch);
    ASSERT_TRUE(player().IsDead());
    player().aniState->InBeHit = false;  // a dead player stays put even without a reaction
    const Vec3 diedAt = Where();
    Step(10);
    ExpectNear(Where(), diedAt, "the dead do not walk");
}

TEST_F(PlayerControlTest, a_wall_stops_the_player_that_walks_into_it) {
    LoadScene({.player = true, .extra = R"({"name": "Wall", "layer": "Obstacle", "position": [0, 1, 3],
                            "components": [{"type": "BoxCollider", "size": [6, 2, 0.5]}]})"});
    Place({0, 0, 0});
    ScriptedInput::PressKey(KeyCode::W, 120);
    // Its front is 0.3 ahead of its centre, the wall's face at 2.75: it touches at 2.45. The walk of
    // the frames since the last physics step may show inside the wall until the next step pushes back.
    float furthest = 0.0f;
    // The furthest point is tracked on each frame, because a player pushed back later would hide
    // how deep it had gone. Without the wall, 120 frames would carry it 7 units.
    for (int i = 0; i < 120; ++i) {
        Step();
        furthest = std::max(furthest, Where().z);
    }
    // Contact at 2.45 plus two frames of walking, about 0.117, allows for at most 2.567 or so.
    EXPECT_LT(furthest, 2.45f + 2 * kStep + 1e-3f) << "never through the wall";
    const Vec3 p = Where();
    EXPECT_GT(p.z, 2.4f) << "it did walk up to the wall";
    // The push comes straight back along z: the player must neither slide sideways nor be lifted.
    EXPECT_NEAR(p.x, 0.0f, 0.05f);
    EXPECT_NEAR(p.y, 0.0f, 0.05f);
}

TEST_F(PlayerControlTest, walking_into_a_floor_prop_takes_it_unless_the_inventory_is_full_for_its_kind) {
    LoadScene({.player = true});
    Place({0, 0, 0});
    BaseProp& pistol = SpawnProp(4, {0, 0.6f, 2}, 12);
    // The id is copied now because the floor object is gone after the walk and must not be read
    // then.
    const std::int32_t pistolId = pistol.Id;
    ScriptedInput::PressKey(KeyCode::W, 60);
    Step(60);
    ASSERT_NE(player().PropComp->AllProps().get(4), nullptr);
    EXPECT_EQ((*player().PropComp->AllProps().get(4))->Count, 12);
    EXPECT_FALSE(props().HasProp(pistolId));
    // A prop in the player's hand is a BaseProp object too, so one may remain in the scene if
    // something is held.
    EXPECT_EQ(FindObjectsOfType<BaseProp>().size(), player().PropComp->CurHandProp() != nullptr ? 1u : 0u)
        << "the floor prop is gone";
    bool shown = false;
    for (const Ref<UIBagItem>& item : logic().UIMain->Bag->items) shown = shown || (item && item->ShownType() == 4);
    EXPECT_TRUE(shown) << "the bag shows the new kind";

    // With the pistol these make five kinds, which fills the inventory. Kind 1 is among them so
    // that the shotgun below adds to a held record, while kind 8 would need a sixth.
    for (std::int32_t kind : {1, 2, 5, 7}) Give(player(), kind, 5, false);
    ASSERT_EQ(player().PropComp->PropCount(), 5);
    Place({5, 0, 0});
    BaseProp& grenade = SpawnProp(8, {5, 0.6f, 2}, 3);
    BaseProp& shotgun = SpawnProp(1, {5, 0.6f, 4}, 4);
    const std::int32_t shotgunId = shotgun.Id;
    ScriptedInput::PressKey(KeyCode::W, 90);
    // Ninety frames cover 5.25 units, enough to pass both props at 2 and 4.
    Step(90);
    ASSERT_GT(Where().z, 4.5f) << "walked over both";
    EXPECT_TRUE(props().HasProp(grenade.Id)) << "a sixth kind stays on the floor";
    EXPECT_EQ(grenade.Owner(), nullptr);
    EXPECT_EQ(player().PropComp->AllProps().get(8), nullptr);
    EXPECT_FALSE(props().HasProp(shotgunId)) << "more of a held kind is taken";
    // The 5 already held plus the 4 from the floor.
    EXPECT_EQ((*player().PropComp->AllProps().get(1))->Count, 9);
}

TEST_F(PlayerControlTest, the_saved_bag_moves_into_the_inventory_at_the_start_and_the_saved_bag_is_emptied) {
    PlayerData& saved = GlobalConfig::Instance().PlayerData;
    for (auto [kind, count] : {std::pair{8, 3}, {4, 25}, {11, 2}}) {
        // Bought at a price of 0, so the coins stay at the 5 expected in the saved text at the
        // end.
        ASSERT_TRUE(saved.BuyProp(0, std::make_shared<PropItemData>(kind, count)));
    }
    LoadScene({.player = true, .hud = false});
    std::vector<std::pair<std::int32_t, std::int32_t>> held;
    std::vector<std::int32_t> ids;
    for (const auto& [kind, record] : player().PropComp->AllProps()) {
        held.emplace_back(kind, record->Count);
        ids.push_back(record->Id);
        EXPECT_EQ(record->Cfg, GlobalConfig::Instance().GetPropCfg(kind));
    }
    // The kinds were bought out of numeric order, so this also checks that the inventory keeps the
    // order of the bag.
    EXPECT_EQ(held, (std::vector<std::pair<std::int32_t, std::int32_t>>{{8, 3}, {4, 25}, {11, 2}}));
    EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 2, 3})) << "ids from the prop manager";
    EXPECT_EQ(SpawnProp(1, {3, 0.6f, 3}, 1).Id, 4) << "one counter for records and objects";
    // This scene has no HUD and so no bag; compare the next test, where the bag puts a prop in
    // hand.
    EXPECT_EQ(player().PropComp->CurHandProp(), nullptr);
    EXPECT_TRUE(saved.BagProps->empty());
    // The emptied bag must reach the store as well as memory, or the same props would be handed
    // out again at the next load.
    EXPECT_EQ(Prefs::GetString("PlayerData"), R"({"UnlockProps":null,"BagProps":{},"BagCount":5,"Coin":5})");
}

TEST_F(PlayerControlTest, saved_entries_without_uses_are_left_out_of_the_inventory) {
    // A damaged or edited save: a bag slot showing 0 or fewer uses must not become a full prop.
    Prefs::SetInt("Init", 1);
    Prefs::SetString("PlayerData", R"({"BagProps":{"4":{"PropType":4,"Count":0},"8":{"PropType":8,"Count":-3},)"
                                   R"("1":{"PropType":1,"Count":5}},"BagCount":5,"Coin":5})");
    // Drops the config held in memory so that the edited text is read when the scene loads.
    GlobalConfig::Reset();
    LoadScene({.player = true});
    EXPECT_EQ(player().PropComp->PropCount(), 1);
    EXPECT_EQ(Held(4), -1);
    EXPECT_EQ(Held(8), -1);
    EXPECT_EQ(Held(1), 5);
    EXPECT_TRUE(Log::Contains("saved bag: prop type 4 has no uses left", LogLevel::Warning));
    ASSERT_NE(player().PropComp->CurHandProp(), nullptr) << "the bag put the one real entry in hand";
    EXPECT_EQ(player().PropComp->CurHandProp()->Cfg->PropType, 1);
    EXPECT_EQ(player().PropComp->CurHandProp()->Count, 5);
}

TEST_F(PlayerControlTest, gold_from_add_coin_is_saved_at_once_shown_on_the_hud_and_saturates) {
    LoadScene({.player = true});
    PlayerData& saved = GlobalConfig::Instance().PlayerData;
    // Kept as the reference for the next two calls: an amount of zero or less must change neither
    // the coins nor the stored text.
    const std::string fresh = Prefs::GetString("PlayerData");
    player().AddCoin(0);
    player().AddCoin(-2);
    EXPECT_EQ(saved.Coin, 5);
    EXPECT_EQ(Prefs::GetString("PlayerData"), fresh) << "nothing saved";
    player().AddCoin(3);
    EXPECT_EQ(saved.Coin, 8);
    EXPECT_EQ(Prefs::GetString("PlayerData"), R"({"UnlockProps":null,"BagProps":{},"BagCount":5,"Coin":8})");
    // The display counts up over time instead of jumping, so it is read only after 2 s.
    RunFor(2.0f);
    EXPECT_EQ(logic().UIMain->uiCoin->text(), "8") << "the HUD counted up to the new gold";

    // One below the limit, so adding 100 would overflow; the sum has to stop at the largest value.
    // The second call repeats this with both the balance and the amount at the limit.
    saved.Coin = INT32_MAX - 1;
    player().AddCoin(100);
    EXPECT_EQ(saved.Coin, INT32_MAX);
    player().AddCoin(INT32_MAX);
    EXPECT_EQ(saved.Coin, INT32_MAX);
}

}  // namespace
}  // namespace ot::test
