#pragma once
// Building blocks for the generated sounds: a mono float buffer, oscillators, noise, envelopes
// and simple filters, and a 16-bit WAV writer.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace ot::tools {

inline constexpr int kSampleRate = 22050;

/// Deterministic white noise in [-1, 1].
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed != 0 ? seed : 1u) {}
    float Next();

private:
    std::uint32_t state_;
};

/// One-pole low-pass; `Step` with a cut-off in Hz that may change every sample.
class LowPass {
public:
    float Step(float x, float cutoffHz);

private:
    float y_ = 0.0f;
};

/// A resonant band-pass (RBJ biquad), for formants and whooshes.
class BandPass {
public:
    float Step(float x, float centreHz, float q);

private:
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

/// A sound being built: samples at kSampleRate, added into; `Loop` ones wrap their tails around.
class SoundBuffer {
public:
    explicit SoundBuffer(float seconds, bool loop = false);
    std::size_t size() const { return samples_.size(); }
    float seconds() const { return static_cast<float>(samples_.size()) / kSampleRate; }
    /// Adds at a sample index (wrapped for loops, dropped past the end otherwise).
    void Add(std::size_t index, float value);
    /// Index of a time in seconds.
    static std::size_t At(float seconds) { return static_cast<std::size_t>(seconds * kSampleRate); }
    /// Scales so the loudest sample is `peak`.
    void Normalize(float peak);
    /// Short fades at both ends so one-shots start and end without a click.
    void FadeEdges(float seconds);
    bool WriteWav(const std::filesystem::path& file) const;
    const std::vector<float>& samples() const { return samples_; }

private:
    std::vector<float> samples_;
    bool loop_;
};

/// Attack then exponential decay: the usual percussive shape.
float Percussive(float t, float attack, float decay);
/// 0 → 1 → 0 over `length` (a raised cosine), for swells and whooshes.
float Swell(float t, float length);

}  // namespace ot::tools
