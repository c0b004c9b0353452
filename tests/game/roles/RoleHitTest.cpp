// Hits, death, kill rewards and drops, the under-attack sign and the hit feedback of a role.
#include <gtest/gtest.h>

#include <set>

#include "game/props/ParticleEffect.h"
#include "game/roles/AnimationState.h"
#include "game/roles/GameSceneTest.h"
#include "game/sound/AudioPool.h"
#include "game/sound/SoundManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/prefs/PreferenceStore.h"

namespace ot::test {
namespace {

// Roles are hit through BeHit with a weapon row built on the spot, with or without a killer, and
// then their health, animation state, effects, sound, coins and dropped props are read back.
// Health and death are checked right after the call, while the animation and everything timed need
// frames to run first. Coins belong to the shared global config, so tests compare them before and
// after a kill instead of expecting fixed totals. Tests that a hit is ignored save the state first
// and compare it afterwards.
class RoleHitTest : public GameSceneTest {
protected:
    static PropCfg Weapon(std::int32_t damage) {
        PropCfg cfg;
        cfg.PropType = 4;
        cfg.Damage = damage;
        return cfg;
    }
    static std::size_t EffectsOn(const Role& role) {
        std::vector<ParticleEffect*> effects;
        role.gameObject().GetComponentsInChildren(effects, true);
        return effects.size();
    }
    // The name is returned as a copy, so one taken before a hit can still be compared after later
    // frames.
    static std::string StateOf(const Role& role) {
        return std::string(role.aniState->aniComp->GetCurrentStateInfo().name);
    }
    // Parses the saved preferences instead of reading the config in memory, so a coin that was
    // added but not yet saved shows up as a difference. EXPECT is used because a fatal assertion
    // cannot stand in a function that returns a value.
    static std::int32_t StoredCoin() {
        PlayerData stored;
        std::string error;
        EXPECT_TRUE(PlayerData::FromJson(Prefs::GetString("PlayerData"), stored, error)) << error;
        return stored.Coin;
    }
};

TEST_F(RoleHitTest, a_hit_takes_damage_minus_defence_from_the_roles_own_copy_and_defence_above_damage_heals) {
    LoadScene();
    struct Case {
        std::int32_t damage;
        float defense;
        float blood;
    };
    // From 60 health the result is 60 - (damage - defence): 60 - 20 = 40, 60 - 15 = 45, and 60 + 7
    // = 67 when a defence of 12 meets a damage of 5. Healing therefore goes past the starting
    // value. A hit of 0 leaves 60 but still sets InBeHit.
    const Case cases[] = {{20, 0.0f, 40.0f}, {20, 5.0f, 45.0f}, {5, 12.0f, 67.0f}, {0, 0.0f, 60.0f}};
    for (const Case& c : cases) {
        // The row is copied before its defence changes, so the shared table still holds its own
        // values for the check after the loop.
        RoleCfg cfg = Row(2);
        cfg.Defense = c.defense;
        Role& role = SpawnRoleAs<Role>(cfg, {0, 0, 0}, ECampType::Enemy);
        role.BeHit(nullptr, Weapon(c.damage));
        EXPECT_FLOAT_EQ(role.Property().Blood, c.blood) << c.damage << " against " << c.defense;
        EXPECT_TRUE(role.aniState->InBeHit);
        EXPECT_FALSE(role.IsDead());
    }
    EXPECT_FLOAT_EQ(GlobalConfig::Instance().GetRoleCfg(2)->Blood, 60.0f) << "the table row is untouched";
    EXPECT_FLOAT_EQ(SpawnRole({3, 0, 0}).Property().Blood, 60.0f) << "a new role of the type starts whole";
}

TEST_F(RoleHitTest, hits_on_dead_or_invincible_roles_change_nothing) {
    LoadScene();
    for (const bool dead : {true, false}) {
        Role& role = SpawnRole({0, 0, 0});
        Step();
        if (dead) {
            // Damage equal to the full health is enough to kill.
            role.BeHit(nullptr, Weapon(60));
            ASSERT_TRUE(role.IsDead());
            RunFor(1.0f);  // the reaction and the blood of the lethal hit are over
        } else {
            role.IsInvincible = true;
        }
        // All that a hit could change is saved first. The invincible role has not been hit yet, so
        // it may have no sound source, and its play count is then taken as 0.
        const float blood = role.Property().Blood;
        const bool inBeHit = role.aniState->InBeHit;
        const std::string state = StateOf(role);
        const bool sign = role.UnderAttackSign;
        const std::size_t floorProps = props().floorPropCount();
        AudioSource* sound = role.beHitSound.get();
        const int plays = sound != nullptr ? sound->playCount() : 0;

        role.BeHit(nullptr, Weapon(30));
        // Effects are counted before the frame, so blood that starts with the hit itself would be
        // seen.
        EXPECT_EQ(EffectsOn(role), 0u) << "no blood, dead " << dead;
        Step();
        EXPECT_FLOAT_EQ(role.Property().Blood, blood);
        EXPECT_EQ(role.aniState->InBeHit, inBeHit);
        EXPECT_EQ(StateOf(role), state) << "no hit reaction";
        EXPECT_EQ(role.beHitSound.get(), sound);
        EXPECT_EQ(sound != nullptr ? sound->playCount() : 0, plays) << "no sound";
        EXPECT_EQ(role.UnderAttackSign, sign) << "not renewed";
        EXPECT_EQ(props().floorPropCount(), floorProps) << "no second death";
    }
}

TEST_F(RoleHitTest, health_reaching_exactly_zero_kills_once_even_with_two_lethal_hits_in_a_frame) {
    LoadScene();
    Role& role = SpawnRole({0, 0, 0});
    Step();
    role.BeHit(nullptr, Weapon(60));
    // No frame runs between the two hits, so the death must take effect inside the first call. A
    // second hit that counted would bring health to -60 and drop a second prop.
    role.BeHit(nullptr, Weapon(60));
    EXPECT_TRUE(role.IsDead());
    EXPECT_FLOAT_EQ(role.Property().Blood, 0.0f) << "the second hit is ignored";
    EXPECT_EQ(props().floorPropCount(), 1u) << "one death, one drop";
    // The animator needs some frames to move into its death state, although IsDead is true at
    // once.
    Step(3);
    EXPECT_EQ(StateOf(role), "Dead");
}

TEST_F(RoleHitTest, enemy_kills_pay_zero_to_four_gold_only_to_the_player_saved_at_once_and_always_drop) {
    LoadScene({.player = true});
    Role& member = SpawnRole({5, 0, 5}, ECampType::Member, 3);
    Role& enemy = SpawnRole({-5, 0, 5}, ECampType::Enemy);
    Step();
    std::set<std::int32_t> paid;
    // If the five amounts are equally likely, the chance that 60 kills miss one of them is about 5
    // * 0.8^60, under one in 100000, so requiring the full set is reliable.
    for (int i = 0; i < 60; ++i) {
        const std::int32_t before = GlobalConfig::Instance().PlayerData.Coin;
        const std::size_t drops = props().floorPropCount();
        Role& zombie = SpawnRole({0, 0, 10});
        zombie.BeHit(&player(), Weapon(100));
        // The payment is measured as a difference, since coins from earlier rounds add up.
        const std::int32_t gain = GlobalConfig::Instance().PlayerData.Coin - before;
        paid.insert(gain);
        EXPECT_EQ(StoredCoin(), GlobalConfig::Instance().PlayerData.Coin) << "saved at once";
        EXPECT_EQ(props().floorPropCount(), drops + 1);
        Destroy(&zombie.gameObject());
    }
    EXPECT_EQ(paid, (std::set<std::int32_t>{0, 1, 2, 3, 4}));

    // A member, another enemy and no killer at all: none of them earns the player coins, but the
    // victim still drops its prop.
    Role* const others[] = {&member, &enemy, nullptr};
    for (Role* killer : others) {
        const std::int32_t before = GlobalConfig::Instance().PlayerData.Coin;
        const std::size_t drops = props().floorPropCount();
        SpawnRole({0, 0, 10}).BeHit(killer, Weapon(100));
        EXPECT_EQ(GlobalConfig::Instance().PlayerData.Coin, before) << "only the player's kills pay";
        EXPECT_EQ(props().floorPropCount(), drops + 1) << "every enemy death drops";
    }
    // The other half of the rule: the player kills, but the victim is not an enemy, so there is
    // neither coin nor drop.
    for (const ECampType camp : {ECampType::Member, ECampType::Unset}) {
        const std::int32_t before = GlobalConfig::Instance().PlayerData.Coin;
        const std::size_t drops = props().floorPropCount();
        SpawnRole({0, 0, 10}, camp).BeHit(&player(), Weapon(100));
        EXPECT_EQ(GlobalConfig::Instance().PlayerData.Coin, before) << "camp " << static_cast<int>(camp);
        EXPECT_EQ(props().floorPropCount(), drops) << "camp " << static_cast<int>(camp);
    }
}

// One combination of who dies and on which side, with whether the game should end.
struct DeathCase {
    bool thePlayer;  // the scene's Player, or a plain role
    ECampType camp;
    bool endsGame;
};

class RoleDeathEndsGameTest : public RoleHitTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(RoleDeathEndsGameTest, only_a_player_with_camp_player_ends_the_game_when_it_dies) {
    const DeathCase& c = GetParam();
    LoadScene({.player = true});
    Role& victim = c.thePlayer ? static_cast<Role&>(player()) : SpawnRole({4, 0, 0}, c.camp, 3);
    // This matters for the scene's player, who did not get the camp of the case when spawned.
    victim.Camp = c.camp;
    Step();
    // The clock must be running before the death, or finding it stopped afterwards would prove
    // nothing.
    ASSERT_TRUE(logic().IsInvoking("LiveTimeCounter"));
    victim.BeHit(nullptr, Weapon(1000));
    ASSERT_TRUE(victim.IsDead());
    // The two timers trade places: when the game ends the clock stops and the countdown runs,
    // otherwise it is the other way round.
    EXPECT_EQ(logic().IsInvoking("LiveTimeCounter"), !c.endsGame) << "the survival clock stops";
    EXPECT_EQ(logic().IsInvoking("ClearLiveTimeAni"), c.endsGame) << "and counts down";
}

// The first row meets both conditions and each of the others drops one, so neither being the
// Player nor having its camp is enough alone.
INSTANTIATE_TEST_SUITE_P(Victims, RoleDeathEndsGameTest,
                         ::testing::Values(DeathCase{true, ECampType::Player, true},
                                           DeathCase{true, ECampType::Member, false},
                                           DeathCase{false, ECampType::Player, false}));

TEST_F(RoleHitTest, the_under_attack_sign_lasts_three_seconds_after_the_last_hit_that_counted) {
    LoadScene();
    Role& role = SpawnRole({0, 0, 0});
    Step();
    EXPECT_FALSE(role.InCombatState());
    role.BeHit(nullptr, Weapon(1));
    EXPECT_TRUE(role.InCombatState());
    RunFor(2.0f);
    role.BeHit(nullptr, Weapon(1));
    // This is 4.9 s after the first hit but 2.9 s after the second, so the sign could not still be
    // on without a renewal.
    RunFor(2.9f);
    EXPECT_TRUE(role.UnderAttackSign) << "the second hit renewed it";
    role.IsInvincible = true;
    role.BeHit(nullptr, Weapon(1));  // ignored: does not renew
    // Now 3.1 s have passed since the last hit that counted and 0.2 s since the ignored one, so a
    // sign still on would mean the ignored hit had renewed it.
    RunFor(0.2f);
    EXPECT_FALSE(role.UnderAttackSign);
    EXPECT_FALSE(role.InCombatState());
}

TEST_F(RoleHitTest, a_hit_shows_blood_that_follows_the_role_and_plays_one_reused_hit_sound) {
    LoadScene();
    Role& role = SpawnRole({2, 0, 3});
    Step();
    role.BeHit(nullptr, Weapon(1));
    std::vector<ParticleEffect*> effects;
    role.gameObject().GetComponentsInChildren(effects);
    // This has to stop the test on failure, because the next line takes the first element.
    ASSERT_EQ(effects.size(), 1u);
    Transform& blood = effects[0]->transform();
    EXPECT_EQ(blood.parent(), &role.transform());
    EXPECT_EQ(blood.position(), role.transform().position()) << "at the role's origin";
    // Moved without a frame, so the blood can only follow by being a child of the role.
    role.transform().SetPosition({4, 0, 3});
    EXPECT_EQ(blood.position(), Vec3(4, 0, 3)) << "and moving with it";

    AudioSource* sound = role.beHitSound.get();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->transform().parent(), &role.transform());
    EXPECT_TRUE(sound->isPlaying());
    const int plays = sound->playCount();
    role.BeHit(nullptr, Weapon(1));
    EXPECT_EQ(role.beHitSound.get(), sound);
    EXPECT_EQ(sound->playCount(), plays) << "still playing: no new sound";
    // Long enough for both the sound and the blood to end, which the next hit needs in order to
    // start the sound anew.
    RunFor(1.0f);
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_EQ(EffectsOn(role), 0u) << "the one-shot blood is gone after its duration";
    role.BeHit(nullptr, Weapon(1));
    EXPECT_EQ(role.beHitSound.get(), sound);
    EXPECT_EQ(sound->playCount(), plays + 1) << "the same source plays again";
    // Three hits have left a single source in the pool.
    EXPECT_EQ(SoundManager::Instance()->beHitPool->SourceList.size(), 1u);
}

TEST_F(RoleHitTest, a_hit_sound_the_pool_has_since_given_to_another_role_is_not_replayed_there) {
    LoadScene();
    Role& a = SpawnRole({0, 0, 0});
    Role& b = SpawnRole({8, 0, 0});
    Step();
    a.BeHit(nullptr, Weapon(1));
    AudioSource* first = a.beHitSound.get();
    ASSERT_NE(first, nullptr);
    // The wait outlasts the clip, so the source is idle and the pool can give it to b.
    RunFor(first->clip()->length() + 0.1f);
    b.BeHit(nullptr, Weapon(1));
    ASSERT_EQ(b.beHitSound.get(), first) << "the pool hands the idle source on";
    EXPECT_EQ(first->transform().parent(), &b.transform());

    // The source a was first hit with now hangs under b. Replaying it would sound at b's place, so
    // a must be given another one.
    a.BeHit(nullptr, Weapon(1));
    AudioSource* again = a.beHitSound.get();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, first) << "b's source is not a's any more";
    EXPECT_EQ(again->transform().parent(), &a.transform()) << "a's hit sounds at a";
    EXPECT_TRUE(again->isPlaying());
    EXPECT_EQ(first->transform().parent(), &b.transform());
}

}  // namespace
}  // namespace ot::test
