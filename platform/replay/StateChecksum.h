#pragma once
// The per-second checksum of a run's state that a recording keeps and its replay compares. What
// goes into it is the game's: it registers one hook that feeds named parts.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ot {

/// One named part of the state and its 64-bit hash.
struct ChecksumPart {
    std::string name;
    std::uint64_t hash = 0;
    bool operator==(const ChecksumPart&) const = default;
};

/// Hashes values into named parts (FNV-1a over their bytes; floats by their bit pattern).
class StateHasher {
public:
    /// Starts a new part; what follows is hashed into it.
    void Part(std::string_view name);
    void Add(std::int64_t value);
    void Add(std::uint64_t value);
    void Add(std::int32_t value) { Add(static_cast<std::int64_t>(value)); }
    void Add(float value);
    void Add(double value);
    void Add(bool value) { Add(static_cast<std::int64_t>(value ? 1 : 0)); }
    void Add(std::string_view text);
    const std::vector<ChecksumPart>& parts() const { return parts_; }

private:
    void Bytes(const void* data, std::size_t size);
    std::vector<ChecksumPart> parts_;
};

/// The process-wide hook that fills a StateHasher with the game's state.
class StateChecksum {
public:
    using Hook = std::function<void(StateHasher&)>;
    /// Replaces the hook (empty: none; the checksum then has no parts).
    static void SetHook(Hook hook);
    /// Runs the hook now.
    static std::vector<ChecksumPart> Compute();
};

}  // namespace ot
