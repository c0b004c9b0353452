/*
 * Turns WAV bytes into 16-bit interleaved samples that sources can share. LoadFile reads a whole
 * file and hands its bytes to ParseWav, which walks the chunks, checks the format, converts the
 * samples and finishes in FromSamples, the one place where a clip is filled in. Failure at any
 * stage is logged and comes back as a null pointer, so callers never receive a half-built clip.
 * RegisterLoader connects this path to the resource system for the .wav extension.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/audio/AudioConfig.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace ot {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Assembles the value byte by byte, lowest first, so it works at any alignment and on any host
// byte order. Each byte is widened before its shift, because shifting a promoted int by 24 could
// reach the sign bit.
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Clamps before scaling so loud input saturates instead of wrapping: 1.5 gives 32767, 0.5 gives
// 16384 and -1.0 gives -32767.
std::int16_t ToInt16(double v) {
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
}

std::string BaseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

float AudioClip::length() const {
    // The division is done in double and narrowed last; a clip without a rate reports 0 rather
    // than dividing by zero.
    return sampleRate_ > 0 ? static_cast<float>(static_cast<double>(frameCount()) / sampleRate_) : 0.0f;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(const std::string& resourcePath, int sampleRate, int channels,
                                                  std::vector<std::int16_t> samples) {
    if (sampleRate <= 0 || sampleRate > audio_config::kMaxSampleRate || (channels != 1 && channels != 2)) {
        Log::Error(resourcePath, ": a clip needs a sample rate in 1..", audio_config::kMaxSampleRate,
                   " and one or two channels");
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->path_ = resourcePath;
    clip->name_ = BaseName(resourcePath);
    clip->sampleRate_ = sampleRate;
    clip->channels_ = channels;
    // Drops a trailing partial frame so that frameCount times channels equals the sample count: 5
    // samples in stereo become 4.
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
    clip->samples_ = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::ParseWav(const std::uint8_t* data, std::size_t size, const std::string& origin,
                                               const std::string& resourcePath) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<AudioClip> {
        Log::Error(origin, ": not a playable WAV file: ", why);
        return nullptr;
    };
    // The size test comes first because the comparisons read up to byte 12. The RIFF size field at
    // offset 4 is not consulted; the buffer's own size bounds the walk.
    if (data == nullptr || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        return fail("no RIFF/WAVE header");
    }
    std::uint16_t format = 0;
    int channels = 0;
    std::uint32_t rate = 0;
    int bits = 0;
    std::size_t blockAlign = 0;
    bool haveFormat = false;
    const std::uint8_t* samples = nullptr;
    std::size_t sampleBytes = 0;
    std::size_t at = 12;
    // At least 8 bytes must remain for a chunk's tag and length, which also keeps the unsigned
    // subtraction for `available` from wrapping.
    while (at + 8 <= size) {
        const std::uint8_t* chunk = data + at;
        const std::size_t declared = U32(chunk + 4);
        const std::size_t available = size - at - 8;
        const std::size_t body = std::min(declared, available);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Offsets below count from the chunk header, so the bits field at chunk + 22 is body
            // bytes 14 and 15, hence the minimum of 16.
            if (body < 16) return fail("format chunk too short");
            format = U16(chunk + 8);
            channels = U16(chunk + 10);
            rate = U32(chunk + 12);
            blockAlign = U16(chunk + 20);
            bits = U16(chunk + 22);
            if (format == kFormatExtensible) {
                // The sub-format starts at body byte 24, so its first two bytes need a body of 26.
                if (body < 26) return fail("extensible format chunk too short");
                format = U16(chunk + 32);  // first two bytes of the sub-format GUID
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (declared > available) {
                Log::Warning(origin, ": the sound data is cut short (", available, " of ", declared,
                             " bytes); playing what is there");
            }
            samples = chunk + 8;
            sampleBytes = body;
            // The walk ends at the first data chunk, so the format chunk has to come before it;
            // otherwise haveFormat is still false and the clip is refused.
            break;
        }
        // Chunks are padded to an even size; a size running past the end ends the walk.
        if (declared > available) break;
        // An odd chunk skips one pad byte: a declared size of 5 advances 8 + 5 + 1 = 14.
        at += 8 + declared + (declared & 1u);
    }
    if (!haveFormat) return fail("no format chunk");
    if (samples == nullptr) return fail("no data chunk");
    if (channels != 1 && channels != 2) return fail(std::to_string(channels) + " channels (mono or stereo only)");
    if (rate == 0 || rate > static_cast<std::uint32_t>(audio_config::kMaxSampleRate)) {
        return fail("sample rate " + std::to_string(rate));
    }
    const bool isFloat = format == kFormatFloat;
    if (!(format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) &&
        !(isFloat && (bits == 32 || bits == 64))) {
        return fail("sample format " + std::to_string(format) + " with " + std::to_string(bits) + " bits");
    }
    const std::size_t bytesPerSample = static_cast<std::size_t>(bits) / 8;
    // Conversion steps through samples as tightly packed, so the block must be exactly that size,
    // such as 4 for 16-bit stereo. Since bits and channels are already known to be nonzero, this
    // also rules out a zero divisor below.
    if (blockAlign != bytesPerSample * static_cast<std::size_t>(channels))
        return fail("block size does not match the format");
    std::size_t frames = sampleBytes / blockAlign;
    // Checked before the output is allocated. At 44100 Hz the limit is 600 × 44100 = 26460000
    // frames, and a clip of exactly that length passes.
    const auto maxFrames = static_cast<std::size_t>(audio_config::kMaxClipSeconds * rate);
    if (frames > maxFrames)
        return fail("longer than " + std::to_string(static_cast<int>(audio_config::kMaxClipSeconds)) + " s");

    std::vector<std::int16_t> out(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::uint8_t* p = samples + i * bytesPerSample;
        if (isFloat) {
            if (bits == 32) {
                float f;
                std::memcpy(&f, p, 4);
                // NaN would pass through the clamp in ToInt16, so non-finite samples become
                // silence here.
                out[i] = ToInt16(std::isfinite(f) ? f : 0.0f);
            } else {
                double d;
                std::memcpy(&d, p, 8);
                out[i] = ToInt16(std::isfinite(d) ? d : 0.0);
            }
        } else if (bits == 8) {
            // 8-bit samples are unsigned with silence at 128: 128 becomes 0, 0 becomes -32768 and
            // 255 becomes 32512.
            out[i] = static_cast<std::int16_t>((static_cast<int>(p[0]) - 128) * 256);
        } else if (bits == 16) {
            out[i] = static_cast<std::int16_t>(U16(p));
        } else if (bits == 24) {
            out[i] = static_cast<std::int16_t>(U16(p + 1));  // keep the upper 16 of 24 bits
        } else {
            // Keeps the upper 16 of 32 bits; the lower two bytes are dropped without rounding.
            out[i] = static_cast<std::int16_t>(U16(p + 2));
        }
    }
    return FromSamples(resourcePath, static_cast<int>(rate), channels, std::move(out));
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& file, const std::string& resourcePath) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error(file.string(), ": the sound file cannot be opened");
        return nullptr;
    }
    // An empty file gives an empty vector, which ParseWav rejects by its size.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParseWav(bytes.data(), bytes.size(), file.string(), resourcePath);
}

void AudioClip::RegisterLoader() {
    Resources::RegisterLoader<AudioClip>({".wav"}, &AudioClip::LoadFile);
}

}  // namespace ot
