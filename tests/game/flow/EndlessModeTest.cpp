// The endless mode: the make-up of its waves, the living cap with the rest waiting at the
// spawners, the rest between waves, the health growth and the mission panel.
#include <gtest/gtest.h>

#include <cmath>

#include "game/flow/EndlessMode.h"
#include "game/flow/EndlessTuning.h"
#include "game/flow/EndlessWave.h"
#include "game/flow/LevelTest.h"
#include "game/ui/Tools.h"
#include "game/ui/UIMain.h"
#include "platform/core/Time.h"
#include "platform/serialize/SceneLoader.h"
#include "platform/ui/Text.h"

namespace ot::test {
namespace {

// Checks the endless mode at two levels: the wave arithmetic against a table, then a running mode
// in a small scene built from text. The fixture lays out the HUD and a ring of spawners. A scene
// test makes the player first, calls Endless() and starts a wave by number, because the mode's own
// first wave is set far in the future. It then steps frames until the waiting enemies are out and
// reads counts, health, positions and panel text back from the mode.
struct WaveCase {
    int wave, size, zombies, big, ninjas, thunderGods, bosses;
    bool survivor;
};

TEST(EndlessWaveTest, waves_grow_by_six_and_mix_in_stronger_enemies_as_they_come) {
    // A size is 14 + 6 × (wave − 1), and plain zombies are what the other kinds leave over. Wave 5
    // has 38: a sixth of it rounded down (6) are big, a tenth each (3 and 3) are ninjas and
    // thunder gods, and with one boss that leaves 38 − 13 = 25. In these rows a boss comes when
    // the wave divides by five, a survivor when it divides by three.
    const WaveCase cases[] = {
        {1, 14, 14, 0, 0, 0, 0, false},   {2, 20, 20, 0, 0, 0, 0, false},  {3, 26, 22, 4, 0, 0, 0, true},
        {4, 32, 27, 5, 0, 0, 0, false},   {5, 38, 25, 6, 3, 3, 1, false},  {6, 44, 29, 7, 4, 4, 0, true},
        {10, 68, 44, 11, 6, 6, 1, false}, {15, 98, 63, 16, 9, 9, 1, true}, {49, 302, 192, 50, 30, 30, 0, false},
        {0, 14, 14, 0, 0, 0, 0, false},  // below 1 reads as wave 1
    };
    for (const WaveCase& c : cases) {
        SCOPED_TRACE("wave " + std::to_string(c.wave));
        const EndlessWave w = EndlessWave::Of(c.wave);
        EXPECT_EQ(EndlessWave::Size(c.wave), c.size);
        EXPECT_EQ(w.Total(), c.size);
        EXPECT_EQ(w.zombies, c.zombies);
        EXPECT_EQ(w.bigZombies, c.big);
        EXPECT_EQ(w.ninjas, c.ninjas);
        EXPECT_EQ(w.thunderGods, c.thunderGods);
        EXPECT_EQ(w.bosses, c.bosses);
        EXPECT_EQ(EndlessWave::HasSurvivor(c.wave), c.survivor);
        EXPECT_EQ(w.RoleTypes().size(), static_cast<std::size_t>(c.size));
    }
    // Six more per wave would leave the int range well before this wave number, so the size has to
    // stop at the largest int.
    EXPECT_EQ(EndlessWave::Size(INT32_MAX), INT32_MAX) << "no overflow however far a run goes";
}

TEST(EndlessWaveTest, health_grows_five_percent_a_wave_and_stays_finite) {
    EXPECT_FLOAT_EQ(EndlessWave::HealthScale(1), 1.0f);
    EXPECT_FLOAT_EQ(EndlessWave::HealthScale(2), 1.05f);
    EXPECT_FLOAT_EQ(EndlessWave::HealthScale(3), 1.1025f);
    EXPECT_NEAR(EndlessWave::HealthScale(21), std::pow(1.05, 20), 1e-4);
    // A plain power of 1.05 exceeds the largest float after roughly 1,800 waves and would turn
    // into infinity, so the scale needs an upper bound.
    EXPECT_TRUE(std::isfinite(EndlessWave::HealthScale(INT32_MAX)));
}

class EndlessModeTest : public LevelTest {
protected:
    /// The HUD and an endless mode over `spawnerCount` spawners round a 40 × 40 square, whose first
    /// wave waits until a test starts it.
    EndlessMode& Endless(int spawnerCount) {
        // Four spawners land at (20, 0), (0, 20), (-20, 0) and (0, -20) in x and z. The names S0,
        // S1 and so on are written twice, for the child objects and for the component's paths, and
        // the two must agree.
        std::string points, paths;
        for (int i = 0; i < spawnerCount; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(spawnerCount);
            points += (i > 0 ? ", " : "") + std::string(R"({"name": "S)") + std::to_string(i) + R"(", "position": [)" +
                      std::to_string(20.0f * std::cos(a)) + ", 0, " + std::to_string(20.0f * std::sin(a)) + "]}";
            paths += (i > 0 ? ", " : "") + std::string(R"("Game/Endless/S)") + std::to_string(i) + "\"";
        }
        const std::string text = R"({"name": "Game", "children": [
          {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "matchWidthOrHeight": 0.5}],
           "children": [{"template": "Prefabs/UI/HUD", "overrides": {"Subtitle": {"active": false}}}]},
          {"name": "Endless", "components": [{"type": "EndlessMode", "firstWaveDelay": 1000, "spawners": [)" +
                                 paths + R"(]}], "children": [)" + points + "]}]}";
        GameObject* tpl = SceneLoader::LoadTemplateText(text, "endless test", engine().templates());
        EXPECT_NE(tpl, nullptr) << text;
        // A fatal gtest assertion cannot be used in a function that returns a value, so a throw
        // ends the test here instead.
        if (tpl == nullptr) throw std::runtime_error("the endless test's layout does not load");
        game_ = Instantiate(*tpl);
        logic_->UIMain = ObjectAt("Canvas/HUD").GetComponent<UIMain>();
        Step();
        return *EndlessMode::Instance();
    }
    void KillAll(EndlessMode& endless) {
        // A copy of the row, so that the deadly damage does not get into the shared prop table.
        PropCfg lethal = *GlobalConfig::Instance().GetPropCfg(1);
        lethal.Damage = 100000000;
        // The list is copied before the first hit, so the loop does not depend on what a death
        // does to the mode's own list.
        const std::vector<Ref<Role>> living = endless.livingEnemies();
        for (const Ref<Role>& r : living) {
            if (Role* role = r.get()) role->BeHit(player_, lethal);
        }
    }
    /// Runs spawn ticks (one every kSpawnPeriod) until nothing is waiting or the cap holds.
    void LetThemOut(EndlessMode& endless, int ticks) {
        // Twelve frames of a sixtieth are 0.2 seconds. While the cap holds, enemies keep waiting
        // and the loop runs through all its ticks.
        for (int i = 0; i < ticks && endless.waiting() > 0; ++i) Step(12);
    }
    bool Shows(const std::string& text) {
        for (Text* t : FindObjectsOfType<Text>()) {
            if (t->text() == text) return true;
        }
        return false;
    }
    Player* player_ = nullptr;
};

TEST_F(EndlessModeTest, a_wave_comes_out_of_every_spawner_with_its_mix_and_its_health) {
    player_ = &MakePlayer({0, 0, 0});
    EndlessMode& endless = Endless(4);
    EXPECT_TRUE(endless.resting());
    endless.StartWave(5);
    EXPECT_TRUE(Shows("第5波")) << "a red message announces the wave";
    EXPECT_EQ(endless.waiting(), 38);
    LetThemOut(endless, 20);
    ASSERT_EQ(endless.living(), 38);
    EXPECT_EQ(endless.waiting(), 0);
    std::map<int, int> kinds;
    std::map<int, int> perSpawner;
    for (const Ref<Role>& r : endless.livingEnemies()) {
        const Role& role = *r;
        ++kinds[role.Property().RoleType];
        EXPECT_EQ(role.Camp, ECampType::Enemy);
        // Wave 5 has grown four times since wave 1, so the configured blood is multiplied by 1.05
        // four times, about 1.2155.
        EXPECT_FLOAT_EQ(role.Property().Blood, GlobalConfig::Instance().GetRoleCfg(role.Property().RoleType)->Blood *
                                                   1.05f * 1.05f * 1.05f * 1.05f);
        const Vec3 p = role.transform().position();
        // The angle in quarter turns names the spawner. atan2 may give the one on the negative x
        // axis as 2 or −2, and the mask turns both into 2; −1 becomes 3.
        ++perSpawner[static_cast<int>(std::lround(std::atan2(p.z, p.x) / 1.5707963f)) & 3];
    }
    EXPECT_EQ(kinds, (std::map<int, int>{{2, 25}, {4, 6}, {5, 3}, {6, 3}, {7, 1}}));
    EXPECT_EQ(perSpawner, (std::map<int, int>{{0, 10}, {1, 10}, {2, 9}, {3, 9}})) << "dealt out evenly";
    EXPECT_EQ(endless.MissionText(),
              "第5波\n剩余敌人( 38 )\n生存时间( " + Tools::GetTimeFormat(logic_->gamePassTime) + " )");
}

TEST_F(EndlessModeTest, at_most_three_hundred_live_and_the_rest_wait_at_the_spawners) {
    player_ = &MakePlayer({0, 0, 0});
    EndlessMode& endless = Endless(60);
    endless.StartWave(60);  // 368 enemies
    LetThemOut(endless, 12);
    EXPECT_EQ(endless.living(), endless::kMaxLivingEnemies);
    EXPECT_EQ(endless.waiting(), 368 - 300);
    EXPECT_EQ(endless.enemiesLeft(), 368);
    // Two more spawn periods, in which a mode that ignored the cap would let more out.
    Step(24);
    EXPECT_EQ(endless.living(), 300) << "nobody else comes out while three hundred live";
    PropCfg lethal = *GlobalConfig::Instance().GetPropCfg(1);
    lethal.Damage = 100000000;
    // Ten deaths free ten places: after the next tick 68 − 10 = 58 still wait, and 300 + 58 = 358
    // are left.
    for (int i = 0; i < 10; ++i) endless.livingEnemies()[static_cast<std::size_t>(i)]->BeHit(player_, lethal);
    Step(12);
    EXPECT_EQ(endless.living(), 300) << "the dead make room for waiting ones";
    EXPECT_EQ(endless.waiting(), 58);
    EXPECT_EQ(endless.enemiesLeft(), 358);
    EXPECT_FALSE(endless.resting());
}

TEST_F(EndlessModeTest, a_cleared_wave_is_followed_by_ten_seconds_of_rest_then_the_next_wave) {
    player_ = &MakePlayer({0, 0, 0});
    EndlessMode& endless = Endless(4);
    endless.StartWave(1);
    LetThemOut(endless, 10);
    ASSERT_EQ(endless.living(), 14);
    KillAll(endless);
    EXPECT_EQ(logic_->killCount, 14) << "the player's kills are counted for the score";
    Step(12);
    ASSERT_TRUE(endless.resting());
    EXPECT_EQ(endless.wave(), 1);
    // The rest began somewhere within the twelve frames above, so up to 0.2 seconds of it may be
    // gone already; the tolerance of 0.25 below covers that. The 12 second limit on the loop keeps
    // a rest that never ends from hanging the test.
    const float restFrom = Time::time();
    EXPECT_EQ(endless.MissionText().substr(0, std::string("第1波\n下一波( 10 )").size()), "第1波\n下一波( 10 )");
    while (endless.resting() && Time::time() - restFrom < 12.0f) Step();
    EXPECT_NEAR(Time::time() - restFrom, endless::kRestSeconds, 0.25f);
    EXPECT_EQ(endless.wave(), 2);
    EXPECT_EQ(endless.enemiesLeft(), 20);
    EXPECT_TRUE(Shows("第2波"));
}

}  // namespace
}  // namespace ot::test
