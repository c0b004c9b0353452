#pragma once
// A sound asset: 16-bit PCM samples read from a WAV file ("Sounds/bgm" → Sounds/bgm.wav).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ot {

/// Immutable once loaded; shared by every source that plays it. Mono or stereo; 8, 16, 24 and
/// 32-bit integer and 32/64-bit float WAV files are converted to 16-bit on load.
class AudioClip {
public:
    /// The asset's name: the last part of its resource path ("bgm" for "Sounds/bgm").
    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    /// Seconds.
    float length() const;
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    std::size_t frameCount() const { return channels_ > 0 ? samples_.size() / static_cast<std::size_t>(channels_) : 0; }
    /// Interleaved samples.
    const std::vector<std::int16_t>& samples() const { return samples_; }

    /// Reads a WAV file; null (and logged with the file and the problem) when it is not one we can play.
    static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& file, const std::string& resourcePath);
    /// Parses WAV bytes; `origin` names the data in messages.
    static std::shared_ptr<AudioClip> ParseWav(const std::uint8_t* data, std::size_t size, const std::string& origin,
                                               const std::string& resourcePath);
    /// A clip made in memory (tests, generated sounds).
    static std::shared_ptr<AudioClip> FromSamples(const std::string& resourcePath, int sampleRate, int channels,
                                                  std::vector<std::int16_t> samples);
    /// Lets Resources::LoadAsset<AudioClip>("Sounds/x") find "Sounds/x.wav".
    static void RegisterLoader();

private:
    std::string name_;
    std::string path_;
    int sampleRate_ = 0;
    int channels_ = 0;
    std::vector<std::int16_t> samples_;
};

}  // namespace ot
