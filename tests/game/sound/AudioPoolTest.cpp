// The pool of hit sounds: idle sources are reused, a new one is made only when all are busy, and
// sources destroyed with their role are forgotten.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/roles/GameSceneTest.h"
#include "game/sound/AudioPool.h"
#include "game/sound/SoundManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Resources.h"

namespace ot::test {
namespace {

// The scene is loaded for every test because it brings the SoundManager whose hit pool the second
// test uses.
class AudioPoolTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        LoadScene();
    }
    // Compares identity, not position, so it holds wherever the source sits in the list.
    static bool Holds(const AudioPool& pool, const AudioSource* s) {
        return std::any_of(pool.SourceList.begin(), pool.SourceList.end(),
                           [s](const Ref<AudioSource>& r) { return r.get() == s; });
    }
};

TEST_F(AudioPoolTest, an_idle_source_is_reused_and_a_new_one_is_made_only_when_every_source_plays) {
    AudioPool pool(Resources::Load("Prefabs/Sound/be_hit"), nullptr, 1);
    ASSERT_EQ(pool.SourceList.size(), 1u);
    AudioSource* first = pool.GetSource();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, pool.SourceList[0].get());
    EXPECT_FALSE(first->isPlaying()) << "handed out, not yet playing";
    EXPECT_EQ(pool.GetSource(), first) << "still idle: the same one";

    // GetSource does not start what it returns. Without this Play the next request would get the
    // same source again.
    first->Play();
    AudioSource* second = pool.GetSource();
    EXPECT_NE(second, first);
    EXPECT_EQ(pool.SourceList.size(), 2u);
    second->Play();
    // Both sources are idle after this wait, so getting the first shows that list order decides,
    // not which was used last.
    RunFor(first->clip()->length() + 0.1f);
    EXPECT_EQ(pool.GetSource(), first) << "the first idle one, in creation order";
    EXPECT_EQ(pool.SourceList.size(), 2u) << "the pool keeps its size";
}

TEST_F(AudioPoolTest, a_source_moves_under_the_hit_role_and_is_forgotten_when_the_role_is_destroyed) {
    SoundManager& sounds = *SoundManager::Instance();
    AudioPool& pool = *sounds.beHitPool;
    Role& a = SpawnRole({0, 0, 0});
    Role& b = SpawnRole({4, 0, 0});
    Step();
    AudioSource* onA = sounds.PlayBeHit(&a.transform());
    EXPECT_TRUE(onA->isPlaying());
    // Being a child of the role makes the source follow it, and also makes it die with it.
    EXPECT_EQ(onA->transform().parent(), &a.transform());
    EXPECT_EQ(onA->transform().localPosition(), Vec3(0.0f));
    AudioSource* onB = sounds.PlayBeHit(&b.transform());
    EXPECT_NE(onB, onA) << "the first one still plays";
    EXPECT_EQ(pool.SourceList.size(), 2u);

    Destroy(&a.gameObject());
    Step();
    // One of the two entries now belongs to the destroyed role. The next PlayBeHit drops it,
    // leaving the list at one, and reuses the source of b without making another.
    EXPECT_EQ(pool.SourceList.size(), 2u) << "forgotten only at the next request";
    RunFor(onB->clip()->length() + 0.1f);
    EXPECT_EQ(sounds.PlayBeHit(&b.transform()), onB) << "the idle source of b";
    EXPECT_EQ(pool.SourceList.size(), 1u);
    EXPECT_TRUE(Holds(pool, onB));
}

}  // namespace
}  // namespace ot::test
