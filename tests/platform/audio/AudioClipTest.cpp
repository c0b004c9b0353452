// WAV clips: every sample format we accept, and every way a file can be wrong.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/WavBytes.h"
#include "platform/core/Resources.h"
#include "support/EngineTest.h"

namespace ot::test {
namespace {

// Builds WAV files in memory with chosen header fields and sample bytes, runs them through the
// parser and checks either the resulting clip or the logged reason for refusing it. The last test
// takes the longer way, through a file on disk and through the resource lookup by path. Refusals
// are judged by a null clip together with the log text, so the log is cleared between cases.
class AudioClipTest : public EngineTest {
protected:
    void RegisterTypes() override { RegisterAudioTypes(); }
};

TEST_F(AudioClipTest, sample_formats_convert_to_16_bit_with_the_right_length) {
    struct Case {
        const char* what;
        std::uint16_t format;
        int channels;
        int bits;
        std::vector<std::uint8_t> data;  // two frames, the first at +half scale
        // The samples are all half of full scale, so each format leads to about 0x4000 = 16384.
        // For 8-bit, where 128 is silence, that is (192 - 128) * 256.
        std::int16_t first;
    };
    float half = 0.5f;
    // Eight zero bytes are two float frames. Only the first is overwritten with 0.5, the second
    // stays silent.
    std::vector<std::uint8_t> f32(8);
    // Copies the float in the byte order of the machine, which matches the file format on a
    // little-endian one.
    std::memcpy(f32.data(), &half, 4);
    const Case cases[] = {
        {"8-bit", 1, 1, 8, {192, 128}, 64 * 256},
        {"16-bit", 1, 1, 16, {0x00, 0x40, 0, 0}, 0x4000},
        {"24-bit", 1, 1, 24, {0, 0x00, 0x40, 0, 0, 0}, 0x4000},
        {"32-bit", 1, 1, 32, {0, 0, 0x00, 0x40, 0, 0, 0, 0}, 0x4000},
        {"float", 3, 1, 32, f32, 16384},
        {"stereo 16-bit", 1, 2, 16, {0x00, 0x40, 0, 0, 0, 0, 0, 0}, 0x4000},
    };
    for (const Case& c : cases) {
        const auto bytes = Wav(c.format, c.channels, 8000, c.bits, c.data);
        auto clip = AudioClip::ParseWav(bytes.data(), bytes.size(), c.what, "Sounds/t");
        ASSERT_NE(clip, nullptr) << c.what;
        EXPECT_EQ(clip->channels(), c.channels) << c.what;
        // Frames are counted per moment, not per sample: the stereo case holds four samples and
        // still has two frames.
        EXPECT_EQ(clip->frameCount(), 2u) << c.what;
        // The tolerance of 2 allows for scaling by 32767 or 32768 and for rounding.
        EXPECT_NEAR(clip->samples()[0], c.first, 2) << c.what;
        // The clip is named after the last part of its resource path.
        EXPECT_EQ(clip->name(), "t");
    }
    const auto tone = Wav(1, 1, 22050, 16, Tone16(22050, 0.75f, 440, 0.5f));
    auto clip = AudioClip::ParseWav(tone.data(), tone.size(), "tone", "Sounds/tone");
    ASSERT_NE(clip, nullptr);
    // 0.75 s at 22050 Hz is 16537.5 frames. Half a frame is about 0.00002 s, well inside the
    // tolerance.
    EXPECT_NEAR(clip->length(), 0.75f, 1e-4f);
}

TEST_F(AudioClipTest, broken_files_are_refused_with_the_reason_and_never_read_past_the_end) {
    const auto good = Wav(1, 1, 8000, 16, Tone16(8000, 0.1f, 440, 0.5f));
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    // The RIFF header takes 12 bytes and the format chunk 8 + 16, so 36 bytes end just before the
    // data chunk.
    std::vector<std::uint8_t> noData(good.begin(), good.begin() + 36);
    std::vector<std::uint8_t> bigFmt = good;
    // Bytes 16 and 17 are the low half of the chunk size, which becomes 65535. Skipping that far
    // passes the end of the file, so the data chunk is not found.
    bigFmt[16] = 0xff;  // format chunk claims more bytes than the file has
    bigFmt[17] = 0xff;
    // The text case has exactly the 12 bytes of a RIFF header, so it has to fail on its content
    // and not on its length.
    const Case cases[] = {
        {"empty", {}, "no RIFF/WAVE header"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "no RIFF/WAVE header"},
        {"no data chunk", noData, "no data chunk"},
        {"six channels", Wav(1, 6, 8000, 16, std::vector<std::uint8_t>(24)), "6 channels"},
        {"zero rate", Wav(1, 1, 0, 16, std::vector<std::uint8_t>(4)), "sample rate 0"},
        {"12-bit", Wav(1, 1, 8000, 12, std::vector<std::uint8_t>(4)), "sample format 1 with 12 bits"},
        {"a-law", Wav(6, 1, 8000, 8, std::vector<std::uint8_t>(4)), "sample format 6"},
        {"runaway format chunk", bigFmt, "no data chunk"},
    };
    for (const Case& c : cases) {
        // Without the reset, a message from an earlier case could satisfy the check.
        Log::Reset();
        // For the empty case data() may be null, so the size has to be tested before any byte is
        // read.
        EXPECT_EQ(AudioClip::ParseWav(c.bytes.data(), c.bytes.size(), c.what, "Sounds/x"), nullptr) << c.what;
        EXPECT_TRUE(Log::Contains(std::string(c.what) + ": not a playable WAV file: " + c.message)) << c.what;
    }
    // A data chunk that claims more than the file holds plays what is there.
    Log::Reset();
    // The last argument replaces the data size in the header. Unlike the broken files above, this
    // one is accepted with a warning.
    const auto cut = Wav(1, 1, 8000, 16, Tone16(8000, 0.1f, 440, 0.5f), 0x7fffffff);
    auto clip = AudioClip::ParseWav(cut.data(), cut.size(), "cut", "Sounds/cut");
    ASSERT_NE(clip, nullptr);
    // 0.1 s at 8000 Hz is 800 frames, the number really present.
    EXPECT_EQ(clip->frameCount(), 800u);
    EXPECT_TRUE(Log::Contains("cut short", LogLevel::Warning));
}

TEST_F(AudioClipTest, clips_load_by_resource_path_and_missing_ones_are_reported) {
    TempDir dir;
    const auto bytes = Wav(1, 1, 8000, 16, Tone16(8000, 0.5f, 440, 0.5f));
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded. Binary mode keeps the sample bytes unchanged.
    std::ofstream(dir.path() / "blip.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    auto clip = AudioClip::LoadFile(dir.path() / "blip.wav", "Sounds/blip");
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->length(), 0.5f, 1e-4f);
    EXPECT_EQ(AudioClip::LoadFile(dir.path() / "none.wav", "Sounds/none"), nullptr);
    EXPECT_TRUE(Log::Contains("none.wav: the sound file cannot be opened"));

    // The generated game sounds are found through the asset roots.
    auto button = Resources::LoadAsset<AudioClip>("Sounds/button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->name(), "button");
    EXPECT_GT(button->length(), 0.0f);
    EXPECT_EQ(Resources::LoadAsset<AudioClip>("Sounds/no_such_sound"), nullptr);
}

}  // namespace
}  // namespace ot::test
