// Tweens: every kind, eases, loops, delays, clocks, completion, pause, rewind, kill, and lifetime.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/anim/AnimConstants.h"
#include "platform/anim/TextTypingDriver.h"
#include "platform/anim/Tweens.h"
#include "support/EngineTest.h"

namespace ot::test {
namespace {

// Runs tweens on simulated frames and compares the animated value with a hand-worked one at chosen
// moments. The fixture makes widgets and wraps the getter and setter factories, whose lambdas hold
// the widget by reference, so such a tween may not outlive its target. Callbacks count into locals
// of the test body, which have to stay in scope while the tween can still run. The expected values
// depend on summed frame times: several tests advance in frames of 0.05 s, so 0.1 s is two frames.
constexpr float kStep = 1.0f / 20.0f;

/// Stands in for an interface widget: a fill amount, a colour and a text.
class Widget : public Behaviour {
public:
    float fill = 1.0f;
    Color color = Color::White();
    std::string text;
    int textWrites = 0;
};

// The angle of the rotation from a to b, in degrees (atan2 stays exact for tiny angles).
float AngleBetween(const Quat& a, const Quat& b) {
    // d is the turn that takes a to b. With both inputs normalised it has unit length, so its
    // vector part and w are the sine and cosine of half the angle.
    const Quat d = glm::inverse(glm::normalize(a)) * glm::normalize(b);
    // Dropping the sign of w makes q and -q, which are the same rotation, give the same answer,
    // and the result stays within 0 to 180 degrees.
    return 2.0f * std::atan2(glm::length(Vec3(d.x, d.y, d.z)), std::abs(d.w)) * math::kRad2Deg;
}

class TweenTest : public EngineTest {
protected:
    Widget& MakeWidget() { return Make("widget").AddComponent<Widget>(); }
    // The first argument names the object the tween belongs to. Destroying that object ends the
    // tween, which keeps the captured reference from dangling.
    static Tween Fill(Widget& w, float to, float duration) {
        return Tweens::To<float>(
            &w, [&w] { return w.fill; }, [&w](float v) { w.fill = v; }, to, duration);
    }
    // The driver hands over a view, so the text is copied into the widget. Counting the setter
    // calls lets a test tell one write per new character from one write per frame.
    static Tween Type(Widget& w, std::string text, float duration) {
        return Tweens::Typing(
            &w,
            [&w](std::string_view s) {
                w.text.assign(s);
                ++w.textWrites;
            },
            std::move(text), duration);
    }
};

TEST_F(TweenTest, world_height_ping_pongs_forever_with_an_in_sine_ease_and_leaves_x_and_z_alone) {
    GameObject& prop = Make("prop");
    prop.transform().SetPosition({1, 0, 2});
    int completions = 0;
    Tween bob = Tweens::MoveY(prop.transform(), 0.5f, 0.7f).SetEase(Ease::InSine).SetLoops(-1, LoopType::Yoyo);
    bob.OnComplete([&] { ++completions; });
    // InSine is 1 - cos(t * pi / 2). At half of the 0.7 s, t is 0.5, which gives 0.293, and times
    // the height of 0.5 about 0.146.
    const float halfway = 0.5f * (1.0f - std::cos(math::kPi / 4.0f));

    RunFor(0.35f, 0.035f);
    EXPECT_NEAR(prop.transform().position().y, halfway, 1e-4f);
    // A tween that wrote back a whole position remembered from its start would pull x back to 1.
    prop.transform().SetPosition({5, prop.transform().position().y, 2});  // someone else moves it sideways
    RunFor(0.35f, 0.035f);
    EXPECT_NEAR(prop.transform().position().y, 0.5f, 1e-4f);
    // At 0.35 s into the descent the ease input is 0.5 again, so the height is 0.146. A fresh
    // InSine from the top would give 0.5 - 0.146 = 0.354 instead.
    RunFor(0.35f, 0.035f);  // on the way down the curve runs backwards in time
    EXPECT_NEAR(prop.transform().position().y, halfway, 1e-4f);
    EXPECT_FLOAT_EQ(prop.transform().position().x, 5.0f);
    EXPECT_FLOAT_EQ(prop.transform().position().z, 2.0f);
    // 1.05 s have passed and a round trip takes 1.4 s, so 0.35 s ends the first trip and 7.0 s
    // adds the rest. The looser tolerance leaves room for the rounding of 240 summed frame times.
    RunFor(0.35f + 7.0f, 0.035f);  // five more round trips, back at the bottom
    EXPECT_NEAR(prop.transform().position().y, 0.0f, 1e-3f);
    EXPECT_TRUE(bob.isPlaying());
    EXPECT_EQ(completions, 0);
    bob.Complete();  // an endless tween has no end
    EXPECT_TRUE(bob.isPlaying());
}

TEST_F(TweenTest, rotation_takes_the_shortest_path_and_rewinds_to_its_start) {
    Transform& gun = Make("gun").transform();
    gun.SetEulerAngles({0, 0, 10});
    Tween recoil;
    bool done = false;
    // The handle is declared beforehand and captured by reference, because the callback uses the
    // very handle this statement assigns.
    recoil = Tweens::Rotate(gun, {0, 0, 350}, 0.1f).SetEase(Ease::Linear).OnComplete([&] {
        done = true;
        // The end rotation is already applied when the callback runs, so the rewind that follows
        // has something to undo.
        EXPECT_NEAR(AngleBetween(gun.rotation(), math::FromEuler({0, 0, 350})), 0.0f, 0.01f);
        recoil.Rewind();
    });
    RunFor(0.05f, 0.025f);
    // From 10 to 350 degrees the short way is -20, so half way is 0. Interpolating the plain
    // angles would pass 180.
    EXPECT_NEAR(AngleBetween(gun.rotation(), math::Identity()), 0.0f, 0.01f);  // through 0, not through 180
    RunFor(0.05f, 0.025f);
    EXPECT_TRUE(done);
    EXPECT_NEAR(AngleBetween(gun.rotation(), math::FromEuler({0, 0, 10})), 0.0f, 0.01f);
    EXPECT_FALSE(recoil.isActive());  // rewound from its callback, then let go

    // Rewind mid-way and play again: the same start, the same path.
    Tween turn = Tweens::LocalRotate(gun, {0, 90, 0}, 1.0f).SetEase(Ease::Linear);
    RunFor(0.5f, 0.25f);
    // Rewind restores the start within the call, without waiting for a frame, and leaves the tween
    // paused, so the next half second changes nothing until Play.
    turn.Rewind();
    EXPECT_NEAR(AngleBetween(gun.localRotation(), math::FromEuler({0, 0, 10})), 0.0f, 0.01f);
    EXPECT_FALSE(turn.isPlaying());
    RunFor(0.5f, 0.25f);
    EXPECT_NEAR(AngleBetween(gun.localRotation(), math::FromEuler({0, 0, 10})), 0.0f, 0.01f);
    turn.Play();
    RunFor(1.0f, 0.25f);
    EXPECT_NEAR(AngleBetween(gun.localRotation(), math::FromEuler({0, 90, 0})), 0.0f, 0.01f);
}

TEST_F(TweenTest, scale_up_then_back_in_a_chain_of_completions_and_per_axis_scale) {
    Transform& coin = Make("coin").transform();
    int grown = 0;
    int shrunk = 0;
    Tweens::Scale(coin, 2.0f, 0.5f).OnComplete([&] {
        ++grown;
        EXPECT_EQ(coin.localScale(), Vec3(2.0f));
        // This adds a tween while the first one is still being finished, so the tween list has to
        // accept additions in the middle of an update.
        Tweens::Scale(coin, 1.0f, 0.6f).OnComplete([&] { ++shrunk; });
    });
    RunFor(0.5f, 0.05f);
    EXPECT_EQ(grown, 1);
    // 0.65 s is the 0.6 s duration plus one spare frame of 0.05 s.
    RunFor(0.65f, 0.05f);  // the second tween starts moving the frame after the first completed
    EXPECT_EQ(shrunk, 1);
    // The comparison is exact: the last step has to land on the end value itself, not merely close
    // to it.
    EXPECT_EQ(coin.localScale(), Vec3(1.0f));
    // Finished tweens have to leave the active count, including the one that was created inside a
    // callback.
    EXPECT_EQ(Tweens::ActiveCount(), 0u);

    Transform& slab = Make("slab").transform();
    Tweens::ScaleY(slab, 3.0f, 0.2f);
    Tweens::Scale(Make("box").transform(), Vec3(1, 2, 4), 0.2f);
    RunFor(0.2f, 0.05f);
    EXPECT_EQ(slab.localScale(), Vec3(1, 3, 1));
}

TEST_F(TweenTest, colour_fade_and_fill_run_through_getters_and_setters) {
    Widget& w = MakeWidget();
    const Color target{1.0f, 1.0f, 220.0f / 255.0f, 1.0f};
    int colourDone = 0;
    Tweens::ToColor(
        &w, [&] { return w.color; }, [&](Color c) { w.color = c; }, target, 1.0f)
        .SetEase(Ease::Linear)
        .OnComplete([&] { ++colourDone; });
    Widget& f = MakeWidget();
    Fill(f, 0.0f, 1.0f);  // default ease
    Widget& g = MakeWidget();
    g.color = Color{0.2f, 0.4f, 0.6f, 1.0f};
    Tweens::Fade(
        &g, [&] { return g.color; }, [&](Color c) { g.color = c; }, 0.0f, 1.0f)
        .SetEase(Ease::Linear);

    RunFor(0.5f, 0.05f);
    // Blue goes from 1 to 220/255 = 0.863, so half way it is 0.931. The other channels of white
    // already equal the target.
    EXPECT_NEAR(w.color.b, (1.0f + target.b) / 2.0f, 1e-4f);
    // OutQuad at 0.5 is 0.75, so a fill falling from 1 to 0 has 0.25 left. The two checks together
    // tie the default constant to that curve.
    EXPECT_NEAR(f.fill, 1.0f - EaseValue(anim::kDefaultEase, 0.5f), 1e-4f);
    EXPECT_NEAR(f.fill, 0.25f, 1e-4f);  // the default ease is OutQuad
    EXPECT_NEAR(g.color.a, 0.5f, 1e-4f);
    // Changing red in the middle shows that the fade combines its alpha with the current colour. A
    // colour remembered from the start would bring red back to 0.2.
    g.color.r = 0.9f;  // a fade only touches alpha
    RunFor(0.5f, 0.05f);
    EXPECT_EQ(w.color, target);
    EXPECT_EQ(colourDone, 1);
    EXPECT_FLOAT_EQ(f.fill, 0.0f);
    EXPECT_FLOAT_EQ(g.color.a, 0.0f);
    EXPECT_FLOAT_EQ(g.color.r, 0.9f);
}

TEST_F(TweenTest, typing_shows_n_characters_over_n_tenths_on_unscaled_time_and_completes_early) {
    Time::SetTimeScale(0.0f);  // a plot pauses the game
    Widget& w = MakeWidget();
    // Tags do not count: seven characters stand before the opening tag, two inside and one after
    // it, so the 1.0 s duration gives each of them 0.1 s.
    const std::string line = "2:你好，世界<color=#ff0000>快跑</color>！";  // 10 characters
    int completions = 0;
    Type(w, line, 10 * 0.1f).SetUpdate(true).OnComplete([&] { ++completions; });
    Widget& scaled = MakeWidget();
    Type(scaled, "abc", 0.3f);

    // One frame is 0.05 s, half a character, and a character shows only when its whole tenth has
    // passed.
    Step(1, kStep);
    EXPECT_EQ(w.text, "");
    Step(1, kStep);
    EXPECT_EQ(w.text, "2");
    RunFor(0.6f, kStep);  // 0.7 s: seven characters, the opening tag comes whole with the eighth
    EXPECT_EQ(w.text, "2:你好，世界");
    RunFor(0.1f, kStep);
    EXPECT_EQ(w.text, "2:你好，世界<color=#ff0000>快");
    RunFor(0.1f, kStep);
    EXPECT_EQ(w.text, "2:你好，世界<color=#ff0000>快跑</color>");
    // 18 frames have run and nine characters show: nine writes for those and one for the empty
    // text at the start.
    EXPECT_EQ(w.textWrites, 10);  // written only when another character shows
    EXPECT_EQ(scaled.text, "");   // a scaled tween stands still at time scale 0
    EXPECT_EQ(completions, 0);
    RunFor(0.1f, kStep);
    EXPECT_EQ(w.text, line);
    EXPECT_EQ(completions, 1);

    // A tap completes the next line at once, exactly once.
    int early = 0;
    Tween next = Type(w, "第二行", 0.3f).SetUpdate(true).OnComplete([&] { ++early; });
    Step(2, kStep);
    EXPECT_EQ(w.text, "第");
    // Complete writes the full text and runs the callback inside the call, which is why both are
    // checked before another frame runs.
    next.Complete();
    EXPECT_EQ(w.text, "第二行");
    EXPECT_EQ(early, 1);
    // The tween is already over, so neither a second Complete nor ten more frames may run the
    // callback again.
    next.Complete();
    Step(10, kStep);
    EXPECT_EQ(early, 1);
    EXPECT_FALSE(next.isActive());
}

TEST_F(TweenTest, every_kind_ping_pongs_completes_once_rewinds_to_its_start_and_stops_where_killed) {
    // Each kind starts a linear 0.2 s tween on a fresh target and reports its progress from 0 (start) to 1 (end).
    struct Kind {
        const char* name;
        std::function<Tween(GameObject&, Widget&)> start;
        // Maps the animated value back to a share of its travel, so one set of checks fits all the
        // kinds in the table.
        std::function<float(GameObject&, Widget&)> progress;
    };
    // The rotate lambdas capture this by reference. AngleBetween reports at most 180 degrees, so
    // the turn has to stay within that for the ratio to be right.
    const float kTurn = 90.0f;
    // A scale from 1 to 3 gives the progress (z - 1) / 2, and a fall from 1 to 0 gives 1 minus the
    // value. Typing counts bytes: four characters of three bytes make 12, so two shown characters
    // give 6 / 12 = 0.5.
    const Kind kinds[] = {
        {"move",
         [](GameObject& g, Widget&) {
             return Tweens::Move(g.transform(), {0, 0, 4}, 0.2f);
         },
         [](GameObject& g, Widget&) { return g.transform().position().z / 4.0f; }},
        {"world height", [](GameObject& g, Widget&) { return Tweens::MoveY(g.transform(), 2, 0.2f); },
         [](GameObject& g, Widget&) { return g.transform().position().y / 2.0f; }},
        {"local x", [](GameObject& g, Widget&) { return Tweens::LocalMoveX(g.transform(), -1, 0.2f); },
         [](GameObject& g, Widget&) { return -g.transform().localPosition().x; }},
        {"rotate",
         [&](GameObject& g, Widget&) {
             return Tweens::Rotate(g.transform(), {0, kTurn, 0}, 0.2f);
         },
         [&](GameObject& g, Widget&) { return AngleBetween(math::Identity(), g.transform().rotation()) / kTurn; }},
        {"scale", [](GameObject& g, Widget&) { return Tweens::Scale(g.transform(), 3.0f, 0.2f); },
         [](GameObject& g, Widget&) { return (g.transform().localScale().z - 1.0f) / 2.0f; }},
        {"scale z", [](GameObject& g, Widget&) { return Tweens::ScaleZ(g.transform(), 3.0f, 0.2f); },
         [](GameObject& g, Widget&) { return (g.transform().localScale().z - 1.0f) / 2.0f; }},
        {"colour",
         [](GameObject&, Widget& w) {
             return Tweens::ToColor(
                 &w, [&w] { return w.color; }, [&w](Color c) { w.color = c; }, Color::Black(), 0.2f);
         },
         [](GameObject&, Widget& w) { return 1.0f - w.color.g; }},
        {"fade",
         [](GameObject&, Widget& w) {
             return Tweens::Fade(
                 &w, [&w] { return w.color; }, [&w](Color c) { w.color = c; }, 0.0f, 0.2f);
         },
         [](GameObject&, Widget& w) { return 1.0f - w.color.a; }},
        {"fill", [](GameObject&, Widget& w) { return Fill(w, 0.0f, 0.2f); },
         [](GameObject&, Widget& w) { return 1.0f - w.fill; }},
        {"typing", [](GameObject&, Widget& w) { return Type(w, "一二三四", 0.2f); },
         [](GameObject&, Widget& w) { return static_cast<float>(w.text.size()) / 12.0f; }},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        for (int round = 0; round < 3; ++round) {
            // Each round gets a fresh target, so progress starts at 0 whatever the round before
            // left behind.
            GameObject& g = Make("target");
            Widget& w = g.AddComponent<Widget>();
            int done = 0;
            // Linear easing makes progress equal to the elapsed share of the 0.2 s, which the
            // fixed values 0.5 and 1 below rely on.
            Tween t = k.start(g, w).SetEase(Ease::Linear).OnComplete([&] { ++done; });
            if (round == 0) {  // there and back: completes once, at the start
                // The two legs take 0.4 s together. The checks at 0.2, 0.3 and 0.4 s expect 1, 0.5
                // and 0.
                t.SetLoops(2, LoopType::Yoyo);
                RunFor(0.2f, kStep);
                EXPECT_NEAR(k.progress(g, w), 1.0f, 1e-3f);
                RunFor(0.1f, kStep);
                EXPECT_NEAR(k.progress(g, w), 0.5f, 1e-3f);
                RunFor(0.1f, kStep);
                EXPECT_NEAR(k.progress(g, w), 0.0f, 1e-3f);
                EXPECT_EQ(done, 1);
                EXPECT_FALSE(t.isActive());
            } else if (round == 1) {  // rewound half way: back at the start, waiting
                RunFor(0.1f, kStep);
                EXPECT_NEAR(k.progress(g, w), 0.5f, 1e-3f);
                // The start value has to be back at once. The 0.3 s that follow are longer than
                // the tween itself, so any movement while it waits would show.
                t.Rewind();
                EXPECT_NEAR(k.progress(g, w), 0.0f, 1e-3f);
                RunFor(0.3f, kStep);
                EXPECT_NEAR(k.progress(g, w), 0.0f, 1e-3f);
                t.Play();
                RunFor(0.2f, kStep);
                EXPECT_NEAR(k.progress(g, w), 1.0f, 1e-3f);
                EXPECT_EQ(done, 1);
            } else {  // killed half way: stays there, no callback
                RunFor(0.1f, kStep);
                // Another 0.3 s would be enough to finish, so progress still at 0.5 and no
                // callback show that the kill took effect.
                t.Kill();
                RunFor(0.3f, kStep);
                EXPECT_NEAR(k.progress(g, w), 0.5f, 1e-3f);
                EXPECT_EQ(done, 0);
            }
            Destroy(&g);
            Step();
        }
    }
}

TEST_F(TweenTest, typing_cuts_keep_tags_whole_and_count_unicode_characters) {
    using C = std::vector<std::size_t>;
    struct Case {
        const char* text;
        // With rich off, angle brackets are ordinary characters, so the nine bytes of the tagged
        // sample give nine separate steps.
        bool rich;
        // Byte lengths of the text to show, one more character with each entry. A closing tag
        // belongs to the character before it: <b>a</b>c gives 0, then 3 + 1 + 4 = 8, then 9.
        C cuts;
    };
    const Case cases[] = {
        {"", true, {0}},
        {"ab", true, {0, 1, 2}},
        {"<b>a</b>c", true, {0, 8, 9}},
        {"<b>a</b>c", false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"a < b", true, {0, 1, 2, 3, 4, 5}},    // not a tag
        {"<size=30></size>", true, {16}},       // tags only: shown whole at once
        {"\xE4\xBD\xA0\xE5", true, {0, 3, 4}},  // a cut-off character counts byte by byte
        {"x\xFF", true, {0, 1, 2}},
        {"a<color=red", true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},  // unclosed: plain text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextTypingDriver::Cuts(c.text, c.rich), c.cuts);
    }
}

TEST_F(TweenTest, unscaled_tweens_run_at_time_scale_zero_and_scaled_ones_wait) {
    Transform& box = Make("box").transform();
    box.SetLocalScale(Vec3(0.1f));
    Transform& thing = Make("thing").transform();
    Tweens::Scale(box, 1.0f, 0.3f).SetUpdate(true);
    Tweens::MoveX(thing, 3.0f, 0.3f);
    Time::SetTimeScale(0.0f);
    RunFor(0.3f, kStep);
    EXPECT_EQ(box.localScale(), Vec3(1.0f));
    EXPECT_EQ(thing.position().x, 0.0f);
    Time::SetTimeScale(1.0f);
    // None of its 0.3 s passed while time stood still, so the scaled tween needs the full length
    // now.
    RunFor(0.3f, kStep);
    EXPECT_FLOAT_EQ(thing.position().x, 3.0f);
}

TEST_F(TweenTest, delay_reads_the_start_late_and_finite_loops_end_where_they_should) {
    Transform& a = Make("a").transform();
    Transform& b = Make("b").transform();
    int aDone = 0;
    // The delay of 0.5 s and three cycles of 0.2 s end at 1.1 s. Without a loop type each cycle
    // jumps back to the start value.
    Tween restart = Tweens::LocalMoveZ(a, 1.0f, 0.2f).SetEase(Ease::Linear).SetDelay(0.5f).SetLoops(3);
    restart.OnComplete([&] { ++aDone; });
    Tween yoyo = Tweens::Move(b, {2, 2, 2}, 0.2f).SetLoops(2, LoopType::Yoyo);
    RunFor(0.25f, kStep);
    a.SetLocalPosition({0, 0, -1});  // moved during the delay: the tween starts from here
    RunFor(0.35f, kStep);            // 0.1 s into the first cycle
    // Half way from -1 to 1 is 0. Had the start been read before the delay, when z was 0, this
    // would be 0.5.
    EXPECT_NEAR(a.localPosition().z, 0.0f, 1e-4f);
    EXPECT_EQ(restart.completedLoops(), 0);
    // This reaches 0.8 s, the middle of the second cycle.
    RunFor(0.2f, kStep);
    EXPECT_EQ(restart.completedLoops(), 1);
    EXPECT_NEAR(a.localPosition().z, 0.0f, 1e-4f);  // restarted from -1
    // This reaches 1.1 s. The last cycle stays on the end value instead of jumping back, and the
    // callback runs once for the whole tween, not once per cycle.
    RunFor(0.3f, kStep);
    EXPECT_EQ(aDone, 1);
    EXPECT_FLOAT_EQ(a.localPosition().z, 1.0f);
    EXPECT_FALSE(yoyo.isActive());
    EXPECT_EQ(b.position(), Vec3(0.0f));  // there and back again
}

TEST_F(TweenTest, pause_play_kill_and_kill_all) {
    Widget& w = MakeWidget();
    int done = 0;
    Tween t = Fill(w, 0.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    RunFor(0.25f, kStep);
    t.Pause();
    EXPECT_FALSE(t.isPlaying());
    // A paused tween is still active: the handle keeps its hold, and Play goes on from the elapsed
    // 0.25 s instead of starting over.
    EXPECT_TRUE(t.isActive());
    RunFor(1.0f, kStep);
    EXPECT_NEAR(w.fill, 0.75f, 1e-4f);
    t.Play();
    RunFor(0.25f, kStep);
    EXPECT_NEAR(w.fill, 0.5f, 1e-4f);
    t.Kill();  // stops where it is, no callback
    RunFor(1.0f, kStep);
    EXPECT_NEAR(w.fill, 0.5f, 1e-4f);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(t.isActive());

    Tween u = Fill(w, 1.0f, 1.0f).OnComplete([&] { ++done; });
    // Nothing has been stepped yet, so the fill is still 0.5. The kill itself has to write the end
    // value and run the callback.
    u.Kill(true);  // completes first
    EXPECT_EQ(w.fill, 1.0f);
    EXPECT_EQ(done, 1);

    GameObject& rig = Make("rig");
    Widget& part = rig.AddComponent<Widget>();
    Tweens::MoveY(rig.transform(), 3.0f, 1.0f);
    Fill(part, 0.0f, 1.0f);
    Fill(w, 0.0f, 1.0f);
    // The result is the number of tweens ended. The fill on w belongs to another object, so it
    // stays behind as the one active tween.
    EXPECT_EQ(Tweens::KillAll(rig), 2);  // the object's own transform and component
    EXPECT_EQ(Tweens::ActiveCount(), 1u);
    RunFor(1.0f, kStep);
    // The move was killed before its first frame, so y was not touched.
    EXPECT_EQ(rig.transform().position().y, 0.0f);
}

TEST_F(TweenTest, a_tween_dies_quietly_with_its_target_and_old_handles_stay_harmless) {
    Widget& w = MakeWidget();
    int done = 0;
    Tween t = Fill(w, 0.0f, 1.0f).OnComplete([&] { ++done; });
    // This one targets the transform of the same object. Destroying the object has to end both
    // tweens, the endless one included.
    Tween bob = Tweens::MoveY(w.transform(), 1.0f, 1.0f).SetLoops(-1, LoopType::Yoyo);
    RunFor(0.2f, kStep);
    Destroy(&w.gameObject());
    RunFor(2.0f, kStep);  // the setters would touch freed memory if the tweens lived on
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(t.isActive());
    EXPECT_FALSE(bob.isActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0u);

    // The slot is reused; the old handle does not reach the new tween.
    Widget& v = MakeWidget();
    Tween fresh = Fill(v, 0.0f, 1.0f);
    // Pausing or killing the new tween through the old handle would show in the isPlaying check
    // below.
    t.Pause();
    t.Kill(true);
    // A delay of 2 s landing on the new tween would leave the fill at 1 after the single second
    // that follows.
    t.SetLoops(5).SetDelay(2.0f).SetEase(Ease::OutBounce);
    EXPECT_TRUE(fresh.isPlaying());
    RunFor(1.0f, kStep);
    EXPECT_FLOAT_EQ(v.fill, 0.0f);
    EXPECT_FALSE(Tween{}.isActive());
    // An empty handle ignores these calls and still returns something to chain on.
    Tween{}.Complete().Rewind().Play();
}

TEST_F(TweenTest, zero_and_nonsense_durations_finish_on_the_first_step) {
    Widget& w = MakeWidget();
    int done = 0;
    Fill(w, 0.5f, 0.0f).OnComplete([&] { ++done; });
    Fill(w, 0.25f, -3.0f).OnComplete([&] { ++done; });
    // With a duration that is not a number, even -1 loops must end: this tween completes, unlike
    // the endless one of normal length in the first test.
    Fill(w, 0.0f, std::nanf("")).SetLoops(-1).OnComplete([&] { ++done; });
    // One frame finishes the three tweens. They write the same field, so the final 0 shows that
    // the one created last also writes last.
    Step(1, kStep);
    EXPECT_EQ(done, 3);
    EXPECT_EQ(w.fill, 0.0f);
}

TEST_F(TweenTest, every_ease_starts_at_zero_and_ends_at_one) {
    // Walks the enum by number, which relies on gapless values from 0 and on InOutBounce being the
    // last one. An ease added after it would not be tested.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto e = static_cast<Ease>(i);
        SCOPED_TRACE(i);
        EXPECT_NEAR(EaseValue(e, 0.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(EaseValue(e, 1.0f), 1.0f, 1e-5f);
    }
    EXPECT_NEAR(EaseValue(Ease::InOutSine, 0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(EaseValue(Ease::InQuad, 0.5f), 0.25f, 1e-6f);
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);  // Back pulls back before it goes
    // Starts on a different ease, so a parse that reports success without writing its result fails
    // the second check.
    Ease parsed = Ease::Linear;
    EXPECT_TRUE(EaseFromName("InOutCubic", parsed));
    EXPECT_EQ(parsed, Ease::InOutCubic);
    EXPECT_FALSE(EaseFromName("Wobbly", parsed));
}

}  // namespace
}  // namespace ot::test
