/*
 * Assembles complete little-endian PCM WAV files in memory, so audio tests need no files on disk.
 * Tone16 makes the sample bytes and Wav wraps them in a 44-byte header, with PutU16 and PutU32
 * appending each number to the growing vector. Wav doesn't check its arguments against each other,
 * so a test can describe malformed files as easily as good ones.
 */
#pragma once
// Builds WAV file bytes for the audio tests.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace ot::test {

// Lowest byte first, whatever the host's byte order: 0x01020304 is appended as 04 03 02 01.
inline void PutU32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void PutU16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

/// A RIFF/WAVE file with one format and one data chunk; `dataSize` overrides the declared size.
inline std::vector<std::uint8_t> Wav(std::uint16_t format, int channels, std::uint32_t rate, int bits,
                                     const std::vector<std::uint8_t>& data, std::int64_t dataSize = -1) {
    std::vector<std::uint8_t> b = {'R', 'I', 'F', 'F'};
    // 36 is what follows this field before the samples: 4 for WAVE, 24 for the format chunk, 8 for
    // the data header. It follows the real data size even when `dataSize` is given.
    PutU32(b, static_cast<std::uint32_t>(36 + data.size()));
    for (char c : std::string("WAVEfmt ")) b.push_back(static_cast<std::uint8_t>(c));
    PutU32(b, 16);
    PutU16(b, format);
    PutU16(b, static_cast<std::uint16_t>(channels));
    PutU32(b, rate);
    PutU32(b, rate * static_cast<std::uint32_t>(channels * bits / 8));
    PutU16(b, static_cast<std::uint16_t>(channels * bits / 8));
    PutU16(b, static_cast<std::uint16_t>(bits));
    for (char c : std::string("data")) b.push_back(static_cast<std::uint8_t>(c));
    PutU32(b, static_cast<std::uint32_t>(dataSize >= 0 ? dataSize : static_cast<std::int64_t>(data.size())));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

/// 16-bit mono samples of a sine tone.
inline std::vector<std::uint8_t> Tone16(std::uint32_t rate, float seconds, float hz, float amplitude) {
    std::vector<std::uint8_t> d;
    // The fraction is dropped: 22050 Hz for 0.6 s gives 13230 samples, or 26460 bytes.
    const auto n = static_cast<std::size_t>(rate * seconds);
    for (std::size_t i = 0; i < n; ++i) {
        const double v = amplitude * std::sin(2.0 * 3.14159265358979 * hz * static_cast<double>(i) / rate);
        PutU16(d, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767.0))));
    }
    return d;
}

}  // namespace ot::test
