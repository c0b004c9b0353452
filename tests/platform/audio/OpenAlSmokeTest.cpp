// The real audio backend: a clip played through OpenAL Soft's file-writing ("wave") driver comes
// out as sound of the clip's length.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/OpenAlAudioBackend.h"
#include "platform/audio/WavBytes.h"
#include "support/EngineTest.h"

namespace ot::test {
namespace {

class OpenAlSmokeTest : public EngineTest {
protected:
    void RegisterTypes() override { RegisterAudioTypes(); }
};

TEST_F(OpenAlSmokeTest, a_clip_played_through_the_wave_driver_is_written_with_its_length) {
    TempDir dir;
    const auto out = dir.path() / "out.wav";
    const auto conf = dir.path() / "alsoft.conf";
    std::ofstream(conf) << "[general]\nfrequency = 22050\nchannels = mono\n[wave]\nfile = " << out.string() << "\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    std::string error;
    auto backend = OpenAlAudioBackend::Create(error);
    if (!backend) GTEST_SKIP() << "OpenAL Soft cannot start its wave driver here: " << error;
    engine().AddSystem(std::make_unique<AudioSystem>(std::move(backend)));

    const float seconds = 0.6f;
    const auto bytes = Wav(1, 1, 22050, 16, Tone16(22050, seconds, 440, 0.5f));
    GameObject& go = Make("speaker");
    go.AddComponent<AudioListener>();
    AudioSource& s = go.AddComponent<AudioSource>();
    s.SetClip(AudioClip::ParseWav(bytes.data(), bytes.size(), "tone", "Sounds/tone"));
    s.Play();
    ASSERT_TRUE(s.isPlaying());
    // The wave driver writes in real time; wait for the sound to end (bounded).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (s.isPlaying() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Step();
    }
    EXPECT_FALSE(s.isPlaying());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    engine_.reset();  // closes the device, which completes the file

    auto written = AudioClip::LoadFile(out, "Sounds/out");
    ASSERT_NE(written, nullptr) << "the wave driver wrote a readable file";
    const auto& samples = written->samples();
    const int channels = written->channels();
    // The span between the first and the last loud frame is the clip.
    std::size_t first = samples.size();
    std::size_t last = 0;
    double energy = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) > 1000) {
            first = std::min(first, i);
            last = i;
        }
        energy += static_cast<double>(samples[i]) * samples[i];
    }
    ASSERT_LT(first, last) << "the written sound is not silent";
    const double heard = static_cast<double>(last - first) / channels / written->sampleRate();
    EXPECT_NEAR(heard, seconds, 0.03);
    const double rms = std::sqrt(energy / static_cast<double>(last - first + 1));
    EXPECT_GT(rms, 3000.0) << "a half-scale tone is loud";
}

}  // namespace
}  // namespace ot::test
