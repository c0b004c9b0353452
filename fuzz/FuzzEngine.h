#pragma once
// What every fuzz target shares: one engine over the shipped assets with every game type
// registered, made once per process, with the log silent (rejections are the expected outcome).

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ot::fuzz {

/// Starts the engine on first use; later calls only clear the log's counters.
void EnsureEngine();
/// The fuzzer's bytes as text.
inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace ot::fuzz
