// Effects: the registry makes them by name at a parent's origin, and a played one-shot removes
// itself after its particles' duration unless it loops or is kept (or, pooled, is put aside).
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/props/EffectRes.h"
#include "game/props/ParticleEffect.h"
#include "game/props/PropTuning.h"
#include "game/roles/GameSceneTest.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleSystem.h"

namespace ot::test {
namespace {

// Builds a scene with a set of effect templates and one registry that lists them. Tests take
// copies from the registry, so the templates themselves are never played.
class EffectTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        // A duration of 2 s sets the times used throughout these tests. No particles are emitted
        // and nothing plays on awake, so an effect that is emitting or sounding was started by its
        // ParticleEffect.
        const char* particles = R"("type": "ParticleSystem", "duration": 2, "playOnAwake": false, "emissionRate": 0)";
        const char* voice = R"({"type": "AudioSource", "clip": "Sounds/button", "playOnAwake": false})";
        // The templates stand away from the origin, and OneShot has an offset of its own, so a
        // copy that kept its template's place would be noticed. Voiced names its sources by their
        // paths in the template, Quiet has no particles, and OneShot is listed twice on purpose to
        // provoke the duplicate report.
        LoadScene({.extra = std::string(R"({"name": "Templates", "position": [100, 0, 100], "children": [
            {"name": "OneShot", "position": [0, 1, 0], "components": [{)") +
                            particles + R"(}, {"type": "ParticleEffect"}, )" + voice + R"(]},
            {"name": "Kept", "components": [{)" +
                            particles + R"(}, {"type": "ParticleEffect", "dontDestroy": true}]},
            {"name": "Looping", "components": [{)" +
                            particles + R"(, "loop": true}, {"type": "ParticleEffect"}]},
            {"name": "Voiced", "components": [{"type": "ParticleEffect", "soundList": [
                {"ASource": "Templates/Voiced/First", "DelayTime": 0}, {"ASource": "Templates/Voiced/Later", "DelayTime": 0.5}]},
                )" + voice + R"(],
             "children": [{"name": "Burst", "components": [{)" +
                            particles + R"(}]}, {"name": "First", "components": [)" + voice +
                            R"(]}, {"name": "Later", "components": [)" + voice + R"(]}]},
            {"name": "Quiet", "components": [{"type": "ParticleEffect"}, )" +
                            voice + R"(]}]},
            {"name": "Fx", "components": [{"type": "EffectRes", "EffectList": ["Templates/OneShot", "Templates/Kept",
                "Templates/Looping", "Templates/Voiced", "Templates/Quiet", "Templates/OneShot"]}]})"});
        // Owned by the scene, so the pointer is good for as long as the scene stays loaded.
        fx = GameObject::Find("Fx")->GetComponent<EffectRes>();
    }
    // SpawnEffect only makes the copy; Play starts it and with it the count towards its removal.
    // On an unknown name this records a failure and returns null.
    GameObject* Play(const char* name, Transform* parent = nullptr) {
        GameObject* go = fx->SpawnEffect(name, parent);
        EXPECT_NE(go, nullptr) << name;
        if (go != nullptr) go->GetComponent<ParticleEffect>()->Play();
        return go;
    }
    EffectRes* fx = nullptr;
};

TEST_F(EffectTest, an_effect_is_made_at_its_parents_origin_or_at_the_world_origin) {
    GameObject& holder = Make("holder");
    holder.transform().SetPosition({3, 0, 4});
    GameObject* under = fx->SpawnEffect("OneShot", &holder.transform());
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(under->transform().parent(), &holder.transform());
    // The template stands at (100, 1, 100) in the world, yet the copy is exactly at the holder's
    // (3, 0, 4): neither the template's world position nor its local height of 1 is kept.
    EXPECT_EQ(under->transform().position(), Vec3(3, 0, 4));
    GameObject* loose = fx->SpawnEffect("OneShot", nullptr);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->transform().parent(), nullptr);
    EXPECT_EQ(loose->transform().position(), Vec3(0.0f));

    EXPECT_EQ(fx->SpawnEffect("NoSuchEffect", nullptr), nullptr);
    EXPECT_TRUE(Log::Contains("cant find effect NoSuchEffect", LogLevel::Error));
    // The report comes from building the registry in SetUp. The spawns above worked all the same,
    // so a duplicate entry does not make the name unusable.
    EXPECT_TRUE(Log::Contains("'OneShot' twice", LogLevel::Error)) << "a duplicate name is reported";
    // The scene's list has no entry for this kind, so the logged text shows which name the kind is
    // turned into.
    EXPECT_EQ(fx->SpawnEffect(EffectType::ZombieBite, nullptr), nullptr);
    EXPECT_TRUE(Log::Contains("cant find effect ZombieBite", LogLevel::Error)) << "a kind names its entry";
}

TEST_F(EffectTest, a_one_shot_goes_after_its_duration_and_a_kept_or_looping_effect_stays) {
    // The Refs turn false when an effect is removed. All three effects start at the same moment,
    // so the same two waits judge them all.
    Ref<GameObject> once = Play("OneShot");
    Ref<GameObject> kept = Play("Kept");
    Ref<GameObject> looping = Play("Looping");
    EXPECT_TRUE(once->GetComponent<ParticleEffect>()->particle->isEmitting());
    EXPECT_TRUE(once->GetComponent<AudioSource>()->isPlaying()) << "no sound list: its own source plays";
    // 1.9 s is just short of the 2 s duration, and the next 0.2 s bring the total to 2.1 s, just
    // past it.
    RunFor(1.9f);
    EXPECT_TRUE(once);
    RunFor(0.2f);
    EXPECT_FALSE(once) << "gone 2 s after the play";
    EXPECT_TRUE(kept);
    EXPECT_TRUE(looping);
}

TEST_F(EffectTest, a_pooled_one_shot_is_put_aside_after_its_duration_and_played_again_under_the_next_parent) {
    GameObject& a = Make("a");
    a.transform().SetPosition({3, 0, 4});
    GameObject& b = Make("b");
    b.transform().SetPosition({-2, 0, 7});
    // Unlike SpawnEffect, PlayPooled also starts the effect, so no separate Play call is needed.
    Ref<GameObject> first = fx->PlayPooled("OneShot", &a.transform());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->transform().parent(), &a.transform());
    EXPECT_EQ(first->transform().position(), Vec3(3, 0, 4)) << "at its parent's origin, like SpawnEffect";
    EXPECT_TRUE(first->GetComponent<ParticleEffect>()->particle->isEmitting());
    EXPECT_EQ(first->GetComponent<AudioSource>()->playCount(), 1);
    Ref<GameObject> second = fx->PlayPooled("OneShot", &b.transform());
    ASSERT_TRUE(second);
    EXPECT_NE(second.get(), first.get()) << "the first is still playing";

    RunFor(2.1f);
    ASSERT_TRUE(first) << "put aside, not removed";
    EXPECT_FALSE(first->activeSelf());
    // The idle copy is taken off its parent, so it does not go when that parent is destroyed.
    EXPECT_EQ(first->transform().parent(), nullptr);
    EXPECT_EQ(a.transform().childCount(), 0u);

    GameObject* again = fx->PlayPooled("OneShot", &b.transform());
    // Both copies are idle now, and the one that was played first is chosen.
    EXPECT_EQ(again, first.get()) << "an idle copy is played again";
    EXPECT_TRUE(again->activeInHierarchy());
    EXPECT_EQ(again->transform().parent(), &b.transform());
    EXPECT_EQ(again->transform().position(), Vec3(-2, 0, 7));
    EXPECT_TRUE(again->GetComponent<ParticleEffect>()->particle->isEmitting());
    // The count belongs to the copy's own source, so 2 confirms that the same object played again
    // and that its sound restarted with it.
    EXPECT_EQ(again->GetComponent<AudioSource>()->playCount(), 2);

    // A copy that goes with the object it plays on leaves the pool; the next play makes another.
    Destroy(&b);
    Step();
    // The copy was a child of b and is destroyed with it, so the pool must cope with an entry
    // whose object has gone.
    EXPECT_FALSE(first);
    Ref<GameObject> fresh = fx->PlayPooled("OneShot", nullptr);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->transform().position(), Vec3(0.0f));

    // Kept and looping effects are not put aside; an unknown name is reported as SpawnEffect does.
    Ref<GameObject> kept = fx->PlayPooled("Kept", nullptr);
    Ref<GameObject> looping = fx->PlayPooled("Looping", nullptr);
    // Well past the 2 s duration, after which a one-shot would have been put aside.
    RunFor(3.0f);
    EXPECT_TRUE(kept && kept->activeSelf());
    EXPECT_TRUE(looping && looping->activeSelf());
    // The kept copy never becomes idle, so another play has to come from a different copy.
    EXPECT_NE(fx->PlayPooled("Kept", nullptr), kept.get());
    EXPECT_EQ(fx->PlayPooled("NoSuchEffect", nullptr), nullptr);
    EXPECT_TRUE(Log::Contains("cant find effect NoSuchEffect", LogLevel::Error));
}

TEST_F(EffectTest, a_pool_with_every_copy_playing_restarts_the_copy_that_started_first) {
    // The limit is read from the tuning value, so the test follows a change to it. It needs at
    // least two copies, since playing[1] is checked below.
    constexpr int kCopies = prop_tuning::kPooledEffectCopies;
    std::vector<Ref<GameObject>> playing;
    std::set<GameObject*> distinct;
    for (int i = 0; i < kCopies; ++i) {
        playing.emplace_back(fx->PlayPooled("OneShot", nullptr));
        distinct.insert(playing.back().get());
        // A step between plays gives the copies different start times, so it is clear which one
        // started first.
        Step();
    }
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kCopies)) << "one copy each while they all play";
    GameObject& holder = Make("holder");
    GameObject* restarted = fx->PlayPooled("OneShot", &holder.transform());
    EXPECT_EQ(restarted, playing[0].get()) << "no new copy: the first one started again";
    EXPECT_EQ(restarted->transform().parent(), &holder.transform());
    // The second copy has run kCopies - 1 steps longer than the restarted one, which carries it
    // past 2 s here while the restarted one is only at 1.9 s. The next 0.2 s end that one too.
    RunFor(1.9f);
    EXPECT_FALSE(playing[1]->activeSelf()) << "the second ended 2 s after its play";
    EXPECT_TRUE(restarted->activeSelf()) << "the restarted one plays 2 s from its restart";
    RunFor(0.2f);
    EXPECT_FALSE(restarted->activeSelf());
}

TEST_F(EffectTest, listed_sounds_start_with_their_delays_and_an_effect_without_particles_only_sounds) {
    GameObject* voiced = Play("Voiced");
    ASSERT_NE(voiced, nullptr);
    EXPECT_EQ(voiced->GetComponent<ParticleEffect>()->particle.get(),
              voiced->transform().Find("Burst")->gameObject().GetComponent<ParticleSystem>())
        << "the particles of a child";
    AudioSource& first = *voiced->transform().Find("First")->gameObject().GetComponent<AudioSource>();
    AudioSource& later = *voiced->transform().Find("Later")->gameObject().GetComponent<AudioSource>();
    EXPECT_EQ(first.playCount(), 1) << "the copy's own sources, not the template's";
    // The count goes up as soon as the delayed play is scheduled, so both sources read 1 before
    // the delay has passed.
    EXPECT_EQ(later.playCount(), 1);
    EXPECT_EQ(voiced->GetComponent<AudioSource>()->playCount(), 0)
        << "with a list, the object's own source stays quiet";
    const float length = first.clip()->length();
    // For a clip of length L the first sound ends at L and the later one runs from 0.5 to L + 0.5,
    // so at L + 0.25 only the later one is heard. The last look is at L + 0.75, which has to come
    // before the 2 s at which this one-shot and its sources are removed.
    RunFor(length + 0.25f);
    EXPECT_FALSE(first.isPlaying()) << "the first started at once and has ended";
    EXPECT_TRUE(later.isPlaying()) << "the second started half a second later";
    RunFor(0.5f);
    EXPECT_FALSE(later.isPlaying());

    Ref<GameObject> quiet = Play("Quiet");
    EXPECT_TRUE(quiet->GetComponent<AudioSource>()->isPlaying());
    // Longer than the 2 s of the other effects: without a particle system there is no duration
    // after which to remove it.
    RunFor(3.0f);
    EXPECT_TRUE(quiet) << "no particles: not removed by its play";
}

}  // namespace
}  // namespace ot::test
