// Audio sources on the null backend: play, loop, stop and delays in game time, rolloff and the
// listener, and data-file fields.
#include <gtest/gtest.h>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/WavBytes.h"
#include "platform/core/Time.h"
#include "platform/serialize/SceneLoader.h"
#include "support/EngineTest.h"

namespace ot::test {
namespace {

// Plays short generated tones through audio sources and checks their state and gain as simulated
// frames pass. The fixture turns a tone into WAV bytes, parses them into a clip and hands it to a
// source on a new object. Play state follows game time and not a real device, so stepping frames
// is enough to end a sound. Distance gains are read after a frame has run, since that is when they
// follow the listener.
class AudioSourceTest : public EngineTest {
protected:
    void RegisterTypes() override { RegisterAudioTypes(); }
    std::shared_ptr<AudioClip> Clip(float seconds) {
        const auto bytes = Wav(1, 1, 8000, 16, Tone16(8000, seconds, 440, 0.5f));
        return AudioClip::ParseWav(bytes.data(), bytes.size(), "t", "Sounds/tone");
    }
    // The component joins an object that is already awake and gets its clip only afterwards, so
    // play-on-awake finds nothing to play and each test starts the sound itself.
    AudioSource& Source(float seconds, const Vec3& at = Vec3(0.0f)) {
        GameObject& go = Make("speaker");
        go.transform().SetPosition(at);
        AudioSource& s = go.AddComponent<AudioSource>();
        s.SetClip(Clip(seconds));
        return s;
    }
};

TEST_F(AudioSourceTest, a_source_plays_for_its_clips_length_in_game_time) {
    AudioSource& s = Source(0.5f);
    EXPECT_FALSE(s.isPlaying()) << "added after waking: playOnAwake had no clip yet";
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.playCount(), 1);
    // 0.45 s is just short of the 0.5 s clip, and the next 0.1 s carries it past the end.
    RunFor(0.45f);
    EXPECT_TRUE(s.isPlaying());
    RunFor(0.1f);
    EXPECT_FALSE(s.isPlaying());

    s.Play();
    Time::SetTimeScale(0.0f);
    // Four times the length of the clip, yet no game time passes.
    RunFor(2.0f);
    EXPECT_TRUE(s.isPlaying()) << "frozen game time holds the sound";
    Time::SetTimeScale(1.0f);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());

    s.SetLoop(true);
    s.Play();
    // Six lengths of the clip, so it has wrapped several times.
    RunFor(3.0f);
    EXPECT_TRUE(s.isPlaying()) << "a loop plays until stopped";
    s.gameObject().SetActive(false);
    EXPECT_FALSE(s.isPlaying()) << "deactivating stops it";
    s.Play();
    // Three plays were accepted above. The refused one leaves the counter alone.
    EXPECT_EQ(s.playCount(), 3) << "an inactive source refuses to play";
    EXPECT_TRUE(Log::Contains("cannot play while disabled or inactive", LogLevel::Warning));
}

TEST_F(AudioSourceTest, play_delayed_waits_counts_as_playing_and_restarts_on_a_new_play) {
    AudioSource& s = Source(0.2f);
    // Moves the clock off zero, so the comparison with lastPlayTime below cannot pass on two
    // zeros.
    Step();
    s.PlayDelayed(0.5f);
    EXPECT_TRUE(s.isPlaying()) << "a scheduled source is busy";
    // The time recorded is that of the call, not that of the delayed start.
    EXPECT_FLOAT_EQ(s.lastPlayTime(), Time::time());
    // At 0.6 s the sound has run for 0.1 s of its 0.2 s. The next 0.2 s reaches 0.8 s, past its
    // end at 0.7 s.
    RunFor(0.6f);
    EXPECT_TRUE(s.isPlaying()) << "started at 0.5 s, lasts 0.2 s";
    RunFor(0.2f);
    EXPECT_FALSE(s.isPlaying());
    s.PlayDelayed(1.0f);
    s.Stop();
    RunFor(1.5f);
    EXPECT_FALSE(s.isPlaying()) << "stopping cancels a delayed start";

    s.SetClip(nullptr);
    s.Play();
    EXPECT_FALSE(s.isPlaying()) << "without a clip nothing sounds";
    // Two delayed plays and this one. A play without a clip still counts, unlike one on an
    // inactive source.
    EXPECT_EQ(s.playCount(), 3);
}

TEST_F(AudioSourceTest, rolloff_curves_fade_as_documented) {
    struct Case {
        AudioRolloffMode mode;
        float distance;
        float gain;
    };
    // With the distances 1 and 10 passed below, Linear falls evenly between them: 1 - (5.5 - 1) /
    // 9 = 0.5. Custom fits (1 - d / 10) squared, so 5 gives 0.25, and it is 0 from 10 on.
    // Logarithmic is 1 / d, so 4 gives 0.25, but it stops falling at 10 and holds 0.1 beyond.
    const Case cases[] = {
        {AudioRolloffMode::Linear, 0.5f, 1.0f},       {AudioRolloffMode::Linear, 5.5f, 0.5f},
        {AudioRolloffMode::Linear, 10.0f, 0.0f},      {AudioRolloffMode::Custom, 0.0f, 1.0f},
        {AudioRolloffMode::Custom, 5.0f, 0.25f},      {AudioRolloffMode::Custom, 10.0f, 0.0f},
        {AudioRolloffMode::Custom, 30.0f, 0.0f},      {AudioRolloffMode::Logarithmic, 0.5f, 1.0f},
        {AudioRolloffMode::Logarithmic, 4.0f, 0.25f}, {AudioRolloffMode::Logarithmic, 50.0f, 0.1f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(AudioSource::RolloffGain(c.mode, c.distance, 1.0f, 10.0f), c.gain, 1e-5f)
            << static_cast<int>(c.mode) << " at " << c.distance;
    }
}

TEST_F(AudioSourceTest, positional_sources_fade_with_distance_from_the_listener_and_flat_ones_do_not) {
    GameObject& ears = Make("camera");
    ears.AddComponent<AudioListener>();
    AudioSource& near = Source(5.0f, {0, 0, 2});
    AudioSource& far = Source(5.0f, {0, 0, 12});
    // It stands in the same place as far, so the difference in gain comes from the spatial blend
    // and the volume alone.
    AudioSource& flat = Source(5.0f, {0, 0, 12});
    for (AudioSource* s : {&near, &far}) {
        s->SetSpatialBlend(1.0f);
        s->SetRolloffMode(AudioRolloffMode::Custom);
        s->SetMaxDistance(10.0f);
    }
    flat.SetSpatialBlend(0.0f);
    flat.SetVolume(0.5f);
    for (AudioSource* s : {&near, &far, &flat}) s->Play();
    // The gains are worked out during a frame, so one has to run after Play and again after the
    // listener moves.
    Step();
    // The listener is at the origin, 2 units away: (1 - 2 / 10) squared is 0.64.
    EXPECT_NEAR(near.effectiveGain(), 0.64f, 1e-4f);
    EXPECT_FLOAT_EQ(far.effectiveGain(), 0.0f) << "silent beyond 10 units";
    EXPECT_FLOAT_EQ(flat.effectiveGain(), 0.5f);
    // The distance to far shrinks from 12 to 2, which gives the same 0.64.
    ears.transform().SetPosition({0, 0, 10});
    Step();
    EXPECT_NEAR(far.effectiveGain(), 0.64f, 1e-4f) << "the listener came closer";

    // Volume is clamped to 1, so an excessive value cannot amplify.
    near.SetVolume(7.0f);
    EXPECT_FLOAT_EQ(near.volume(), 1.0f);
    // The warning is expected as soon as the second listener is added, with no frame in between.
    Make("second").AddComponent<AudioListener>();
    EXPECT_TRUE(Log::Contains("2 audio listeners are enabled", LogLevel::Warning));
}

TEST_F(AudioSourceTest, data_files_set_every_field_and_play_on_awake_starts_the_clip) {
    const char* text = R"({"objects": [{"name": "bg", "components": [{"type": "AudioSource", "clip": "Sounds/button",
        "loop": true, "volume": 0.3, "spatialBlend": 1, "rolloffMode": "custom", "minDistance": 2,
        "maxDistance": 10, "playOnAwake": true}]}]})";
    // The objects are built in a storage scene first, so their fields are set before they wake in
    // the live scene.
    Scene staging("t", Scene::Kind::Storage);
    ASSERT_TRUE(SceneLoader::LoadSceneText(text, "inline.json", staging));
    // A copy of the list, so both loops walk the same roots whatever adopting does to the staging
    // scene.
    const std::vector<Transform*> roots = staging.roots();
    for (Transform* r : roots) engine().scene().Adopt(r->gameObject());
    // Waking comes after adopting and with the clip already set, which is what lets play-on-awake
    // start it. In Source() the order is the other way round.
    for (Transform* r : roots) engine().WakeTree(r->gameObject());
    AudioSource* s = GameObject::Find("bg")->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->loop());
    EXPECT_FLOAT_EQ(s->volume(), 0.3f);
    EXPECT_EQ(s->rolloffMode(), AudioRolloffMode::Custom);
    EXPECT_FLOAT_EQ(s->minDistance(), 2.0f);
    EXPECT_FLOAT_EQ(s->maxDistance(), 10.0f);
    EXPECT_TRUE(s->isPlaying());
    // The single play comes from waking, as the test never calls Play.
    EXPECT_EQ(s->playCount(), 1);

    Scene bad("t", Scene::Kind::Storage);
    // A missing clip fails the whole load instead of leaving a silent source behind.
    EXPECT_FALSE(SceneLoader::LoadSceneText(R"({"objects": [{"name": "x", "components": [
        {"type": "AudioSource", "clip": "Sounds/nothing_here"}]}]})",
                                            "bad.json", bad));
    EXPECT_TRUE(Log::Contains("asset 'Sounds/nothing_here' could not be loaded"));
}

TEST_F(AudioSourceTest, without_a_sound_device_one_warning_is_logged_and_sources_keep_time) {
    // OpenAL Soft takes its list of drivers from this variable. A name it does not know leaves it
    // without a device.
    setenv("ALSOFT_DRIVERS", "no_such_driver", 1);
    engine().AddSystem(std::make_unique<AudioSystem>(AudioSystem::OpenDevice()));
    // Cleared right after the device was tried, so later tests in the same process are not
    // affected.
    unsetenv("ALSOFT_DRIVERS");
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(Log::Contains("runs silent", LogLevel::Warning));
    // The fallback is the null backend, and the clip below still ends on time with it.
    EXPECT_STREQ(AudioSystem::Get().backend().name(), "null");
    AudioSource& s = Source(0.3f);
    s.Play();
    RunFor(0.2f);
    EXPECT_TRUE(s.isPlaying());
    RunFor(0.2f);
    EXPECT_FALSE(s.isPlaying());
}

}  // namespace
}  // namespace ot::test
