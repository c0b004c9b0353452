/*
 * Runs one registered hook that feeds values into named parts, folds each part's bytes into its
 * own 64-bit hash, and returns the parts in the order they were started. The hook is the only
 * state kept between calls.
 */
#include "platform/replay/StateChecksum.h"

#include <bit>
#include <cstring>

namespace ot {

namespace {
constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

StateChecksum::Hook& CurrentHook() {
    // Built on first use, so a hook can also be set while other files' statics are still being
    // initialised.
    static StateChecksum::Hook hook;
    return hook;
}
}  // namespace

void StateHasher::Part(std::string_view name) {
    parts_.push_back({std::string(name), kFnvOffset});
}

void StateHasher::Bytes(const void* data, std::size_t size) {
    // Values added before any Part call go into a part named "state"; back() needs a non-empty
    // list.
    if (parts_.empty()) Part("state");
    std::uint64_t& h = parts_.back().hash;
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= kFnvPrime;
    }
}

void StateHasher::Add(std::int64_t value) {
    Bytes(&value, sizeof value);
}

void StateHasher::Add(std::uint64_t value) {
    Bytes(&value, sizeof value);
}

void StateHasher::Add(float value) {
    // Values that compare equal can still hash differently: 0.0 and -0.0 have different bits.
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    Bytes(&bits, sizeof bits);
}

void StateHasher::Add(double value) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    Bytes(&bits, sizeof bits);
}

void StateHasher::Add(std::string_view text) {
    // The length goes in first so that boundaries count: "ab" then "c" feeds different bytes from
    // "a" then "bc".
    Add(static_cast<std::uint64_t>(text.size()));
    Bytes(text.data(), text.size());
}

void StateChecksum::SetHook(Hook hook) {
    CurrentHook() = std::move(hook);
}

std::vector<ChecksumPart> StateChecksum::Compute() {
    StateHasher hasher;
    if (CurrentHook()) CurrentHook()(hasher);
    return hasher.parts();
}

}  // namespace ot
