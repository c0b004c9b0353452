#pragma once
// A recorded run: what it needs to start the same way (version, content digest, seed, scene,
// screen, saved preferences, the settings that change its course), every frame's duration and
// input events, and the state checksum of every second of game time. Reading is a pure function from bytes to a result:
// anything short, damaged or out of range is refused with a reason, never trusted.
//
// The file, little-endian throughout (format 2; format 1 lacks the settings and still reads):
//   "OTREPLAY"                         8 bytes
//   u16 format                         2
//   str16 game version                 u16 length + UTF-8 bytes
//   u64 content digest                 of the asset files the run read
//   u64 seed                           of the random source
//   str16 scene                        first scene loaded
//   u16 screen width, u16 height       pixels (pointer positions are in this screen)
//   u32 n, n × preference              str16 key, u8 kind (0 int: i64 value; 1 string: str32)
//   u16 n, n × setting                 str16 key, str16 value (format 2 only)
//   records, in frame order:
//     'F' f32 delta, u16 n, n × event   one frame: its real duration and its input events
//        event: u8 kind; 0 key: u8 key code, u8 down; 1 pointer: u8 id, u8 phase (0 down, 1 move,
//        2 up), f32 x, f32 y; 2 mouse moved: f32 x, f32 y; 3 focus: u8 focused; 4 wheel: i16 steps;
//        5 controller button: u8 button, u8 down; 6 controller axis: u8 axis, f32 value;
//        7 controller plugged in or out: u8 connected, u8 controllers now, str8 name
//     'C' u32 second, u8 n, n × (str8 name, u64 hash)   checksum taken at the end of the last frame
//   'E' u32 frame count, str8 how the run ended ("time", "quit", ...), u64 FNV-1a 64 of every
//       byte before this digest; then the file ends.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Input.h"
#include "platform/replay/StateChecksum.h"

namespace ot {

/// One input event as it was fed to Input.
struct ReplayEvent {
    enum class Kind : std::uint8_t {
        Key = 0,
        Pointer = 1,
        Mouse = 2,
        Focus = 3,
        Wheel = 4,
        GamepadButton = 5,
        GamepadAxis = 6,
        Gamepad = 7
    };
    Kind kind = Kind::Key;
    KeyCode key = KeyCode::None;
    bool down = false;  // key or button down, focus gained, controller connected
    std::uint8_t pointerId = 0;
    std::uint8_t control = 0;  // controller button or axis; controllers now plugged in
    std::int16_t wheel = 0;
    float value = 0.0f;  // controller axis
    std::string name;    // controller plugged in or out
    PointerEvent::Phase phase = PointerEvent::Phase::Down;
    Vec2 position{0.0f};
    bool operator==(const ReplayEvent&) const = default;
};

/// One frame: the duration the loop gave it and the events of its input stage, in order.
struct ReplayFrame {
    float delta = 0.0f;
    std::vector<ReplayEvent> events;
};

/// The state checksum taken at the end of frame `frame` (an index into frames), the first frame
/// at which `second` whole seconds of game time had passed.
struct ReplayCheckpoint {
    std::uint32_t frame = 0;
    std::uint32_t second = 0;
    std::vector<ChecksumPart> parts;
};

/// One saved preference as the run found it when it began.
struct ReplayPreference {
    std::string key;
    std::variant<std::int64_t, std::string> value;
};

/// One setting of the run that changes its course (the language, the control scheme), as text;
/// which ones and how they apply is the game's.
struct ReplaySetting {
    std::string key;
    std::string value;
    bool operator==(const ReplaySetting&) const = default;
};

struct ReplayData {
    /// The file's format: what Write writes (1 leaves the settings out) and what Read found.
    std::uint16_t format = 2;
    std::string gameVersion;
    std::uint64_t contentDigest = 0;
    std::uint64_t seed = 0;
    std::string scene;
    std::uint16_t screenWidth = 0;
    std::uint16_t screenHeight = 0;
    std::vector<ReplayPreference> preferences;
    std::vector<ReplaySetting> settings;
    std::vector<ReplayFrame> frames;
    std::vector<ReplayCheckpoint> checkpoints;
    /// How the recorded run ended, in the recorder's words.
    std::string ending;
};

/// What reading gave: the data, or the reason it was refused.
struct ReplayReadResult {
    bool ok = false;
    std::string error;
    ReplayData data;
};

class ReplayFile {
public:
    static constexpr std::uint16_t kFormat = 2;
    /// The oldest format still read (its recordings hold no settings).
    static constexpr std::uint16_t kOldestFormat = 1;

    static std::vector<std::uint8_t> Write(const ReplayData& data);
    static ReplayReadResult Read(std::span<const std::uint8_t> bytes);

    /// Writes the file whole; a symbolic link in its place is refused, not followed. False with
    /// `error` set when it cannot be written.
    static bool Save(const std::filesystem::path& file, const ReplayData& data, std::string& error);
    /// Reads and checks a file; refused (with the reason) when missing, short or damaged.
    static ReplayReadResult Load(const std::filesystem::path& file);
};

}  // namespace ot
