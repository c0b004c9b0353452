/*
 * Turns a recorded run into bytes and back, and moves those bytes to and from disk. Write sends
 * the header, frames and checkpoints through a Writer that appends to one buffer, then closes with
 * a digest of what came before. Read walks the same layout with a Reader that checks the bytes
 * left before it takes a value, and gives up at the first thing it can't accept. Save and Load
 * wrap the two with POSIX file calls. The order and width of the fields are spelled out once per
 * direction, so both sides must change together.
 */
#include "platform/replay/ReplayFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace ot {

namespace {

constexpr char kMagic[8] = {'O', 'T', 'R', 'E', 'P', 'L', 'A', 'Y'};
constexpr std::uint8_t kFrameTag = 'F';
constexpr std::uint8_t kCheckpointTag = 'C';
constexpr std::uint8_t kEndTag = 'E';
// A file larger than this is not a recording of ours (ten hours of busy input stay far below).
constexpr std::uintmax_t kMaxFileBytes = 512ull << 20;
// A frame lasts more than nothing and at most a second (the engine caps a frame well below).
constexpr float kMaxFrameDelta = 1.0f;

// FNV-1a, 64 bits: the xor comes before the multiply, and the product wraps modulo 2^64. Write and
// Read must hash the same range, or intact files would be refused.
std::uint64_t Fnv(std::span<const std::uint8_t> bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (std::uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

class Writer {
public:
    void U8(std::uint8_t v) { out.push_back(v); }
    void U16(std::uint16_t v) { Le(v, 2); }
    void U32(std::uint32_t v) { Le(v, 4); }
    void U64(std::uint64_t v) { Le(v, 8); }
    // Stores the float's exact bits, so a frame duration replays without any rounding.
    void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
    // Cuts the text at 255 bytes, so the length byte agrees with the bytes that follow. The cut
    // counts bytes, not characters.
    void Str8(const std::string& s) {
        const std::size_t n = std::min<std::size_t>(s.size(), 0xFF);
        U8(static_cast<std::uint8_t>(n));
        out.insert(out.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
    }
    void Str16(const std::string& s) {
        const std::size_t n = std::min<std::size_t>(s.size(), 0xFFFF);
        U16(static_cast<std::uint16_t>(n));
        out.insert(out.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
    }
    void Str32(const std::string& s) {
        U32(static_cast<std::uint32_t>(s.size()));
        out.insert(out.end(), s.begin(), s.end());
    }
    std::vector<std::uint8_t> out;

private:
    // Low byte first whatever the host's byte order: 0x1234 with n = 2 gives 0x34, then 0x12.
    void Le(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
};

// A cursor over bytes it doesn't own, so the buffer must outlive it. A false return ends the parse
// in Read; nothing rewinds to try again.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> b) : bytes(b) {}
    bool U8(std::uint8_t& v) {
        std::uint64_t x = 0;
        if (!Le(x, 1)) return false;
        v = static_cast<std::uint8_t>(x);
        return true;
    }
    bool U16(std::uint16_t& v) {
        std::uint64_t x = 0;
        if (!Le(x, 2)) return false;
        v = static_cast<std::uint16_t>(x);
        return true;
    }
    bool U32(std::uint32_t& v) {
        std::uint64_t x = 0;
        if (!Le(x, 4)) return false;
        v = static_cast<std::uint32_t>(x);
        return true;
    }
    bool U64(std::uint64_t& v) { return Le(v, 8); }
    // False also for NaN and infinity, after the four bytes are consumed. The range checks in
    // ReadEvent and Read can therefore count on a finite number.
    bool F32(float& v) {
        std::uint32_t x = 0;
        if (!U32(x)) return false;
        v = std::bit_cast<float>(x);
        return std::isfinite(v);
    }
    // The length is checked before the copy, so a false length can't cause a huge allocation.
    // Comparing with remaining() avoids the overflow that pos + n could have.
    bool Text(std::size_t n, std::string& s) {
        if (n > remaining()) return false;
        s.assign(reinterpret_cast<const char*>(bytes.data() + pos), n);
        pos += n;
        return true;
    }
    bool Str8(std::string& s) {
        std::uint8_t n = 0;
        return U8(n) && Text(n, s);
    }
    bool Str16(std::string& s) {
        std::uint16_t n = 0;
        return U16(n) && Text(n, s);
    }
    bool Str32(std::string& s) {
        std::uint32_t n = 0;
        return U32(n) && Text(n, s);
    }
    // Can't wrap below zero: pos moves only after a check that enough bytes are left, and Read
    // sets it past the mark only once the size is known.
    std::size_t remaining() const { return bytes.size() - pos; }
    std::span<const std::uint8_t> bytes;
    std::size_t pos = 0;

private:
    // The reverse of the Writer's Le: 0x34, 0x12 gives 0x34 | 0x12 << 8 = 0x1234. Each byte is
    // widened to 64 bits first, because shifts of up to 56 would not fit an int. On failure v and
    // pos stay as they were.
    bool Le(std::uint64_t& v, int n) {
        if (remaining() < static_cast<std::size_t>(n)) return false;
        v = 0;
        for (int i = 0; i < n; ++i)
            v |= static_cast<std::uint64_t>(bytes[pos + static_cast<std::size_t>(i)]) << (8 * i);
        pos += static_cast<std::size_t>(n);
        return true;
    }
};

// The enum's value is the byte on disk, so renumbering Kind would break existing recordings. The
// fields of each case must match the case of that number in ReadEvent.
void WriteEvent(Writer& w, const ReplayEvent& e) {
    w.U8(static_cast<std::uint8_t>(e.kind));
    switch (e.kind) {
        case ReplayEvent::Kind::Key:
            w.U8(static_cast<std::uint8_t>(e.key));
            w.U8(e.down ? 1 : 0);
            break;
        case ReplayEvent::Kind::Pointer:
            w.U8(e.pointerId);
            w.U8(static_cast<std::uint8_t>(e.phase));
            w.F32(e.position.x);
            w.F32(e.position.y);
            break;
        case ReplayEvent::Kind::Mouse:
            w.F32(e.position.x);
            w.F32(e.position.y);
            break;
        case ReplayEvent::Kind::Focus:
            w.U8(e.down ? 1 : 0);
            break;
        case ReplayEvent::Kind::Wheel:
            // A negative turn keeps its two's complement bits: -3 is stored as 0xFFFD and
            // ReadEvent casts it back to -3.
            w.U16(static_cast<std::uint16_t>(e.wheel));
            break;
        case ReplayEvent::Kind::GamepadButton:
            w.U8(e.control);
            w.U8(e.down ? 1 : 0);
            break;
        case ReplayEvent::Kind::GamepadAxis:
            w.U8(e.control);
            w.F32(e.value);
            break;
        case ReplayEvent::Kind::Gamepad:
            w.U8(e.down ? 1 : 0);
            w.U8(e.control);
            w.Str8(e.name);
            break;
    }
}

// False with `error` set when the event is short or out of range.
bool ReadEvent(Reader& r, ReplayEvent& e, std::string& error) {
    std::uint8_t kind = 0;
    // When the bytes run out, `error` stays empty; Read takes that as the sign to report a
    // truncated file instead of a bad value.
    if (!r.U8(kind)) return false;
    std::uint8_t a = 0;
    std::uint8_t b = 0;
    switch (kind) {
        case 0:
            e.kind = ReplayEvent::Kind::Key;
            if (!r.U8(a) || !r.U8(b)) return false;
            // Checked before the cast, so an event never carries a code outside the enum. Code 0
            // is refused too, as is a down flag other than 0 or 1.
            if (a == 0 || a >= static_cast<std::uint8_t>(KeyCode::Count) || b > 1) {
                error = "an unknown key event";
                return false;
            }
            e.key = static_cast<KeyCode>(a);
            e.down = b == 1;
            return true;
        case 1:
            e.kind = ReplayEvent::Kind::Pointer;
            if (!r.U8(a) || !r.U8(b) || !r.F32(e.position.x) || !r.F32(e.position.y)) return false;
            if (b > 2) {
                error = "an unknown pointer phase";
                return false;
            }
            e.pointerId = a;
            e.phase = static_cast<PointerEvent::Phase>(b);
            return true;
        case 2:
            e.kind = ReplayEvent::Kind::Mouse;
            return r.F32(e.position.x) && r.F32(e.position.y);
        case 3:
            e.kind = ReplayEvent::Kind::Focus;
            if (!r.U8(a)) return false;
            if (a > 1) {
                error = "an unknown focus event";
                return false;
            }
            e.down = a == 1;
            return true;
        case 4: {
            e.kind = ReplayEvent::Kind::Wheel;
            std::uint16_t steps = 0;
            if (!r.U16(steps)) return false;
            e.wheel = static_cast<std::int16_t>(steps);
            // The same limits to which the recorder clamps a turn; narrowing them here would
            // refuse recordings it makes.
            if (e.wheel < -1000 || e.wheel > 1000) {
                error = "a wheel turn out of range";
                return false;
            }
            return true;
        }
        case 5:
            e.kind = ReplayEvent::Kind::GamepadButton;
            if (!r.U8(a) || !r.U8(b)) return false;
            // ReplayPlayer casts `control` to GamepadButton without a check of its own, so the
            // range has to be enforced here.
            if (a >= static_cast<std::uint8_t>(GamepadButton::Count) || b > 1) {
                error = "an unknown controller button event";
                return false;
            }
            e.control = a;
            e.down = b == 1;
            return true;
        case 6:
            e.kind = ReplayEvent::Kind::GamepadAxis;
            if (!r.U8(a) || !r.F32(e.value)) return false;
            if (a >= static_cast<std::uint8_t>(GamepadAxis::Count) || e.value < -1.0f || e.value > 1.0f) {
                error = "an unknown controller axis event";
                return false;
            }
            e.control = a;
            return true;
        case 7:
            e.kind = ReplayEvent::Kind::Gamepad;
            if (!r.U8(a) || !r.U8(b) || !r.Str8(e.name)) return false;
            if (a > 1) {
                error = "an unknown controller event";
                return false;
            }
            e.down = a == 1;
            e.control = b;
            return true;
        default:
            error = "an unknown kind of event (" + std::to_string(kind) + ")";
            return false;
    }
}

// Builds a fresh result with ok false and empty data, so whatever Read had parsed up to the
// failure is dropped.
ReplayReadResult Refuse(std::string why) {
    ReplayReadResult r;
    r.error = std::move(why);
    return r;
}

}  // namespace

std::vector<std::uint8_t> ReplayFile::Write(const ReplayData& d) {
    Writer w;
    w.out.insert(w.out.end(), std::begin(kMagic), std::end(kMagic));
    // Only the oldest format is kept as asked; any other value becomes the current one. A format
    // of 1 stays 1, while 0 or 7 is written as 2.
    const std::uint16_t format = d.format == kOldestFormat ? kOldestFormat : kFormat;
    w.U16(format);
    w.Str16(d.gameVersion);
    w.U64(d.contentDigest);
    w.U64(d.seed);
    w.Str16(d.scene);
    w.U16(d.screenWidth);
    w.U16(d.screenHeight);
    w.U32(static_cast<std::uint32_t>(d.preferences.size()));
    for (const ReplayPreference& p : d.preferences) {
        w.Str16(p.key);
        if (const auto* i = std::get_if<std::int64_t>(&p.value)) {
            w.U8(0);
            // The cast keeps the bits of a negative number, and Read's cast back to int64_t
            // restores it.
            w.U64(static_cast<std::uint64_t>(*i));
        } else {
            w.U8(1);
            w.Str32(std::get<std::string>(p.value));
        }
    }
    if (format >= 2) {
        // The count is capped at what its u16 can hold, and the loop uses the same n, so count and
        // entries agree.
        const std::size_t n = std::min<std::size_t>(d.settings.size(), 0xFFFF);
        w.U16(static_cast<std::uint16_t>(n));
        for (std::size_t i = 0; i < n; ++i) {
            w.Str16(d.settings[i].key);
            w.Str16(d.settings[i].value);
        }
    }
    // Index of the first checkpoint not yet written, kept across calls of the lambda. The list
    // must be sorted by frame: with checkpoints at frames 59 and 119, the call for 59 writes the
    // first and stops at the second. One whose frame lies past the last frame is not written.
    std::size_t next = 0;
    auto checkpointsUpTo = [&](std::size_t frame) {
        for (; next < d.checkpoints.size() && d.checkpoints[next].frame <= frame; ++next) {
            const ReplayCheckpoint& c = d.checkpoints[next];
            w.U8(kCheckpointTag);
            w.U32(c.second);
            const std::size_t n = std::min<std::size_t>(c.parts.size(), 0xFF);
            w.U8(static_cast<std::uint8_t>(n));
            for (std::size_t i = 0; i < n; ++i) {
                w.Str8(c.parts[i].name);
                w.U64(c.parts[i].hash);
            }
        }
    };
    for (std::size_t f = 0; f < d.frames.size(); ++f) {
        const ReplayFrame& frame = d.frames[f];
        w.U8(kFrameTag);
        w.F32(frame.delta);
        const std::size_t n = std::min<std::size_t>(frame.events.size(), 0xFFFF);
        w.U16(static_cast<std::uint16_t>(n));
        for (std::size_t i = 0; i < n; ++i) WriteEvent(w, frame.events[i]);
        // Must follow the frame's own record, because the file holds no frame index for a
        // checkpoint: Read ties it to the last frame it has seen.
        checkpointsUpTo(f);
    }
    w.U8(kEndTag);
    w.U32(static_cast<std::uint32_t>(d.frames.size()));
    w.Str8(d.ending);
    // The hash is computed before U64 appends anything, so it covers the end tag, frame count and
    // ending but not itself.
    w.U64(Fnv(w.out));
    // `out` is a member, not a local variable, so without the move the whole buffer would be
    // copied.
    return std::move(w.out);
}

ReplayReadResult ReplayFile::Read(std::span<const std::uint8_t> bytes) {
    Reader r(bytes);
    ReplayReadResult result;
    ReplayData& d = result.data;
    const char* const kShort = "the file ends too soon (truncated)";
    // The size test comes first and keeps memcmp inside the buffer.
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        return Refuse("not a recording of this game (no OTREPLAY mark)");
    }
    r.pos = sizeof kMagic;
    std::uint16_t format = 0;
    if (!r.U16(format)) return Refuse(kShort);
    if (format < kOldestFormat || format > kFormat) {
        return Refuse("recording format " + std::to_string(format) + " is not a format this game reads (" +
                      std::to_string(kOldestFormat) + " to " + std::to_string(kFormat) + ")");
    }
    d.format = format;
    std::uint32_t prefCount = 0;
    if (!r.Str16(d.gameVersion) || !r.U64(d.contentDigest) || !r.U64(d.seed) || !r.Str16(d.scene) ||
        !r.U16(d.screenWidth) || !r.U16(d.screenHeight) || !r.U32(prefCount)) {
        return Refuse(kShort);
    }
    // No space is reserved from prefCount, which is still unchecked: a count larger than the file
    // can hold just ends at the first short read.
    for (std::uint32_t i = 0; i < prefCount; ++i) {
        ReplayPreference p;
        std::uint8_t kind = 0;
        if (!r.Str16(p.key) || !r.U8(kind)) return Refuse(kShort);
        if (kind == 0) {
            std::uint64_t v = 0;
            if (!r.U64(v)) return Refuse(kShort);
            p.value = static_cast<std::int64_t>(v);
        } else if (kind == 1) {
            std::string s;
            if (!r.Str32(s)) return Refuse(kShort);
            p.value = std::move(s);
        } else {
            return Refuse("saved preference '" + p.key + "' has an unknown kind");
        }
        d.preferences.push_back(std::move(p));
    }
    if (format >= 2) {
        std::uint16_t settingCount = 0;
        if (!r.U16(settingCount)) return Refuse(kShort);
        for (std::uint16_t i = 0; i < settingCount; ++i) {
            ReplaySetting s;
            if (!r.Str16(s.key) || !r.Str16(s.value)) return Refuse(kShort);
            d.settings.push_back(std::move(s));
        }
    }
    // Left only by a return. Success needs an end record, so a file cut off between two records is
    // still refused.
    for (;;) {
        std::uint8_t tag = 0;
        if (!r.U8(tag)) return Refuse(kShort);
        if (tag == kFrameTag) {
            ReplayFrame frame;
            std::uint16_t n = 0;
            if (!r.F32(frame.delta) || !r.U16(n)) return Refuse(kShort);
            // Zero is refused along with negative and overlong durations.
            if (!(frame.delta > 0.0f && frame.delta <= kMaxFrameDelta)) {
                return Refuse("frame " + std::to_string(d.frames.size()) + " has an impossible duration");
            }
            // An event takes at least two bytes, so a count above the bytes left can't be true.
            // With n = 60000 and 10 bytes left, only 10 events are allocated before the refusal.
            frame.events.resize(std::min<std::size_t>(n, r.remaining()));
            if (frame.events.size() < n) return Refuse(kShort);
            for (ReplayEvent& e : frame.events) {
                std::string error;
                if (!ReadEvent(r, e, error)) {
                    return Refuse(error.empty() ? std::string(kShort)
                                                : error + " in frame " + std::to_string(d.frames.size()));
                }
            }
            d.frames.push_back(std::move(frame));
        } else if (tag == kCheckpointTag) {
            ReplayCheckpoint c;
            std::uint8_t n = 0;
            if (!r.U32(c.second) || !r.U8(n)) return Refuse(kShort);
            // Without this check, size() - 1 below would wrap around on an empty list.
            if (d.frames.empty()) return Refuse("a checksum comes before the first frame");
            // Seconds must rise strictly, as CheckpointClock hands them out; gaps are allowed,
            // since one long frame may cross a second late.
            if (!d.checkpoints.empty() && c.second <= d.checkpoints.back().second) {
                return Refuse("the checksums of the seconds are out of order");
            }
            // After three frame records, the checkpoint belongs to index 2.
            c.frame = static_cast<std::uint32_t>(d.frames.size() - 1);
            c.parts.resize(n);
            for (ChecksumPart& p : c.parts) {
                if (!r.Str8(p.name) || !r.U64(p.hash)) return Refuse(kShort);
            }
            d.checkpoints.push_back(std::move(c));
        } else if (tag == kEndTag) {
            std::uint32_t frames = 0;
            if (!r.U32(frames) || !r.Str8(d.ending)) return Refuse(kShort);
            // Taken before the digest is read, while r.pos stands just past the ending, which is
            // the range Write hashed. Reading the digest first would add its own 8 bytes.
            const std::uint64_t expected = Fnv(bytes.first(r.pos));
            std::uint64_t digest = 0;
            if (!r.U64(digest)) return Refuse(kShort);
            if (digest != expected) return Refuse("the file is damaged (its digest does not match)");
            if (frames != d.frames.size()) return Refuse("the file is damaged (its frame count does not match)");
            if (r.remaining() != 0) return Refuse("the file has bytes after its end");
            result.ok = true;
            return result;
        } else {
            // The tag has already been consumed, so its position is one back.
            return Refuse("the file is damaged (an unknown record at byte " + std::to_string(r.pos - 1) + ")");
        }
    }
}

bool ReplayFile::Save(const std::filesystem::path& file, const ReplayData& data, std::string& error) {
    const std::vector<std::uint8_t> bytes = Write(data);
    // O_NOFOLLOW makes open fail with ELOOP if the last part of the path is a symbolic link, which
    // gets its own message below.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = file.string() + ": " +
                (errno == ELOOP ? std::string("is a symbolic link; not followed") : std::strerror(errno));
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than offered, so the loop goes on from `done`; a call
        // interrupted by a signal is repeated.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The message is built before close, which could change errno.
            error = file.string() + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // Some file systems report a failed write only at close, so success is claimed only after it.
    if (::close(fd) != 0) {
        error = file.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

ReplayReadResult ReplayFile::Load(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Refuse(file.string() + ": " + std::strerror(errno));
    struct stat st {};
    // Asks the open descriptor, not the path, so the file checked is the file read. Only a regular
    // file has an st_size that can size the buffer.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Refuse(file.string() + ": not a regular file");
    }
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxFileBytes) {
        ::close(fd);
        return Refuse(file.string() + ": too large to be a recording");
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // Reached on an error or when the file has shrunk since fstat. The resize below drops the
        // unfilled zero bytes, and Read judges what is left.
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(done);
    ReplayReadResult r = Read(bytes);
    if (!r.ok) r.error = file.string() + ": " + r.error;
    return r;
}

}  // namespace ot
