// The recording format: what is written reads back the same, and anything short, damaged, foreign
// or out of range is refused with a reason instead of being trusted.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/replay/ReplayFile.h"
#include "support/EngineTest.h"

namespace ot::test {
namespace {

// Takes one recording made in memory through Write and Read, or Save and Load, and compares it
// with what comes back or damages it on the way. Sample supplies that recording, with eight kinds
// of event spread over three of its frames. Failures are reported as ok being false with an error
// text, so the tests check both. The table of bad values reaches into Sample by frame, event and
// checkpoint index, so moving anything here means changing that table as well.
ReplayData Sample() {
    ReplayData d;
    d.gameVersion = "1.2.3";
    // All eight bytes differ, so a lost or misplaced one changes the value.
    d.contentDigest = 0x1122334455667788ull;
    d.seed = 42;
    d.scene = "game";
    d.screenWidth = 1280;
    d.screenHeight = 720;
    // One preference of each stored type: a negative integer, to show that the sign survives, and
    // a string with quotes and braces. The integer is spelled as int64 to pick that alternative of
    // the variant.
    d.preferences = {{"Volume", std::int64_t{-3}}, {"PlayerData", std::string("{\"Coin\":5}")}};
    d.settings = {{"language", "en"}, {"control_scheme", "mouse_aim"}};
    ReplayEvent key;
    key.kind = ReplayEvent::Kind::Key;
    key.key = KeyCode::W;
    key.down = true;
    ReplayEvent touch;
    touch.kind = ReplayEvent::Kind::Pointer;
    touch.pointerId = 11;
    touch.phase = PointerEvent::Phase::Move;
    touch.position = {230.5f, 170.25f};
    ReplayEvent mouse;
    mouse.kind = ReplayEvent::Kind::Mouse;
    mouse.position = {1.0f, 2.0f};
    ReplayEvent focus;
    focus.kind = ReplayEvent::Kind::Focus;
    ReplayEvent wheel;
    wheel.kind = ReplayEvent::Kind::Wheel;
    wheel.wheel = -3;
    ReplayEvent button;
    button.kind = ReplayEvent::Kind::GamepadButton;
    // Buttons and axes share this one-byte field, and the event's kind decides which of the two it
    // means.
    button.control = static_cast<std::uint8_t>(GamepadButton::A);
    button.down = true;
    ReplayEvent axis;
    axis.kind = ReplayEvent::Kind::GamepadAxis;
    axis.control = static_cast<std::uint8_t>(GamepadAxis::LeftX);
    axis.value = -0.5f;
    ReplayEvent pad;
    pad.kind = ReplayEvent::Kind::Gamepad;
    pad.down = true;
    pad.control = 1;
    pad.name = "pad";
    // 130 frames at 1/60 s are a little over two seconds, enough for two checkpoints and a tail
    // after the last one.
    for (int f = 0; f < 130; ++f) {
        ReplayFrame frame{1.0f / 60.0f, {}};
        if (f == 3) frame.events = {key, touch};
        if (f == 70) frame.events = {mouse, focus};
        // The order matters: the table of bad values expects the button at index 1 and the axis at
        // index 2.
        if (f == 90) frame.events = {pad, button, axis, wheel};
        d.frames.push_back(frame);
    }
    // Frames count from zero, so 59 and 119 are the last frames of the first and second 60. The
    // seconds must rise from one checkpoint to the next.
    d.checkpoints = {{59, 1, {{"roles", 7}, {"gold", 8}}}, {119, 2, {{"roles", 9}, {"gold", 8}}}};
    d.ending = "time";
    return d;
}

TEST(ReplayFileTest, a_written_recording_reads_back_the_same) {
    const ReplayData d = Sample();
    const std::vector<std::uint8_t> bytes = ReplayFile::Write(d);
    const ReplayReadResult r = ReplayFile::Read(bytes);
    // Stops here on failure, because the comparisons below would index into data that was never
    // filled.
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.data.gameVersion, d.gameVersion);
    EXPECT_EQ(r.data.contentDigest, d.contentDigest);
    EXPECT_EQ(r.data.seed, d.seed);
    EXPECT_EQ(r.data.scene, d.scene);
    EXPECT_EQ(r.data.screenWidth, 1280);
    EXPECT_EQ(r.data.ending, "time");
    ASSERT_EQ(r.data.preferences.size(), 2u);
    EXPECT_EQ(std::get<std::int64_t>(r.data.preferences[0].value), -3);
    EXPECT_EQ(std::get<std::string>(r.data.preferences[1].value), "{\"Coin\":5}");
    EXPECT_EQ(r.data.format, ReplayFile::kFormat);
    EXPECT_EQ(r.data.settings, d.settings);
    ASSERT_EQ(r.data.frames.size(), d.frames.size());
    for (std::size_t f = 0; f < d.frames.size(); ++f) {
        // Compared exactly, without a tolerance: a frame's duration must come back as the same
        // float.
        EXPECT_EQ(r.data.frames[f].delta, d.frames[f].delta);
        EXPECT_EQ(r.data.frames[f].events, d.frames[f].events) << "frame " << f;
    }
    ASSERT_EQ(r.data.checkpoints.size(), 2u);
    EXPECT_EQ(r.data.checkpoints[1].frame, 119u);
    EXPECT_EQ(r.data.checkpoints[1].second, 2u);
    EXPECT_EQ(r.data.checkpoints[1].parts, d.checkpoints[1].parts);
}

TEST(ReplayFileTest, every_truncation_and_every_flipped_byte_is_refused) {
    const std::vector<std::uint8_t> bytes = ReplayFile::Write(Sample());
    // Runs from an empty file up to one byte short; the full length is left out because it is
    // valid.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        const ReplayReadResult r = ReplayFile::Read(std::span(bytes.data(), n));
        ASSERT_FALSE(r.ok) << "a file cut at " << n << " bytes";
        EXPECT_FALSE(r.error.empty());
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Each pass starts from a fresh copy, so exactly one byte is wrong at a time.
        std::vector<std::uint8_t> damaged = bytes;
        // XOR with a value other than zero always changes the byte, whatever it held: 0x00 becomes
        // 0x5A and 0x5A becomes 0x00.
        damaged[i] ^= 0x5A;
        EXPECT_FALSE(ReplayFile::Read(damaged).ok) << "byte " << i << " changed";
    }
    std::vector<std::uint8_t> longer = bytes;
    // The end of the file is checked too: even a single zero after a complete recording is
    // refused.
    longer.push_back(0);
    EXPECT_FALSE(ReplayFile::Read(longer).ok);
}

TEST(ReplayFileTest, foreign_and_out_of_range_contents_are_refused_with_a_reason) {
    struct Case {
        const char* what;
        // These changes capture nothing, so a plain function pointer holds them.
        void (*change)(ReplayData&);
        // Only a fragment of the error text, which must appear somewhere in it.
        const char* reason;
    };
    // Each entry spoils one value. The checkpoint case sets the second one to 1, the same as the
    // first, so a repeated second counts as out of order.
    const Case cases[] = {
        {"a frame of no time", [](ReplayData& d) { d.frames[5].delta = 0.0f; }, "impossible duration"},
        {"a frame of a minute", [](ReplayData& d) { d.frames[5].delta = 60.0f; }, "impossible duration"},
        {"an unknown key", [](ReplayData& d) { d.frames[3].events[0].key = KeyCode::Count; }, "unknown key"},
        {"a checksum out of order", [](ReplayData& d) { d.checkpoints[1].second = 1; }, "out of order"},
        {"an axis beyond its end", [](ReplayData& d) { d.frames[90].events[2].value = 3.0f; }, "axis"},
        {"an unknown button", [](ReplayData& d) { d.frames[90].events[1].control = 200; }, "button"},
    };
    for (const Case& c : cases) {
        ReplayData d = Sample();
        c.change(d);
        // Write encodes the bad value as it stands, which makes a complete file whose only fault
        // is that value. The refusal therefore comes from Read checking the contents.
        const ReplayReadResult r = ReplayFile::Read(ReplayFile::Write(d));
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.what << ": " << r.error;
    }
    // These first four bytes are how a ZIP archive begins.
    const std::string text = "PK\x03\x04 not a recording at all";
    const ReplayReadResult zip =
        ReplayFile::Read(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    EXPECT_FALSE(zip.ok);
    EXPECT_NE(zip.error.find("not a recording"), std::string::npos);
    std::vector<std::uint8_t> future = ReplayFile::Write(Sample());
    future[8] = 9;  // the format number
    // Changing any byte makes the file a damaged one as well, yet the error must name the format,
    // so that is looked at before the damage is reported.
    const ReplayReadResult later = ReplayFile::Read(future);
    EXPECT_FALSE(later.ok);
    EXPECT_NE(later.error.find("format 9"), std::string::npos);
}

TEST(ReplayFileTest, a_recording_of_the_first_format_still_reads_and_holds_no_settings) {
    // Two seconds of a bot game recorded by the game before settings were recorded.
    const ReplayReadResult old = ReplayFile::Load(TestAssets() / "Replays" / "format1-two-seconds.otr");
    ASSERT_TRUE(old.ok) << old.error;
    // The format number stays with the data, and it is what lets Write below choose the older
    // layout.
    EXPECT_EQ(old.data.format, 1);
    EXPECT_TRUE(old.data.settings.empty());
    EXPECT_EQ(old.data.seed, 5u);
    EXPECT_EQ(old.data.scene, "startup");
    EXPECT_EQ(old.data.frames.size(), 120u);
    EXPECT_FALSE(old.data.checkpoints.empty());
    // Written again in its own format it is the same file, byte for byte.
    std::ifstream in(TestAssets() / "Replays" / "format1-two-seconds.otr", std::ios::binary);
    // The stream buffer iterator copies raw bytes without skipping white space, and the empty
    // braces are the end of the stream.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(ReplayFile::Write(old.data), bytes);
}

TEST(ReplayFileTest, saving_replaces_a_file_but_never_follows_a_symbolic_link) {
    TempDir dir;
    const std::filesystem::path target = dir.path() / "elsewhere.txt";
    { std::ofstream(target) << "keep me"; }
    const std::filesystem::path link = dir.path() / "run.otr";
    std::filesystem::create_symlink(target, link);
    std::string error;
    // The save fails as a whole: the reads below show that the file behind the link still has its
    // text.
    EXPECT_FALSE(ReplayFile::Save(link, Sample(), error));
    EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
    std::string kept;
    std::getline(std::ifstream(target), kept);
    EXPECT_EQ(kept, "keep me");

    const std::filesystem::path file = dir.path() / "real.otr";
    { std::ofstream(file) << "old contents"; }
    ASSERT_TRUE(ReplayFile::Save(file, Sample(), error)) << error;
    // Loading also shows that the old text is gone, since a recording with other bytes before or
    // after it is refused.
    const ReplayReadResult r = ReplayFile::Load(file);
    EXPECT_TRUE(r.ok) << r.error;
    // A missing file is an ordinary failed result that names the file, not an exception.
    const ReplayReadResult missing = ReplayFile::Load(dir.path() / "none.otr");
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find("none.otr"), std::string::npos);
}

}  // namespace
}  // namespace ot::test
