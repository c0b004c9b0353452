/*
 * Sounds are built sample by sample: noise passes through filters, is shaped by envelope functions
 * of time and is summed into a float buffer, which is then levelled, faded and written as 16-bit
 * mono WAV. The noise and filters carry state between calls, so each independent voice needs its
 * own object, stepped once per sample in order. Fading after levelling can lower the peak again.
 */
#include "tools/Synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace ot::tools {

namespace {
constexpr float kPi = 3.14159265358979f;

// Bytes go out lowest first, as WAV needs, whatever the host's byte order.
void PutU32(std::ofstream& out, std::uint32_t v) {
    const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
    out.write(b, 4);
}
void PutU16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
    out.write(b, 2);
}
}  // namespace

float Noise::Next() {
    // Xorshift never leaves zero, so the state must stay non-zero; the constructor turns seed 0
    // into 1.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits fit a float exactly, so the result runs from -1 to just below 1.
    return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

float LowPass::Step(float x, float cutoffHz) {
    // At 1000 Hz the step is about 0.25 of the remaining gap.
    const float a = 1.0f - std::exp(-2.0f * kPi * std::max(cutoffHz, 1.0f) / kSampleRate);
    y_ += a * (x - y_);
    return y_;
}

float BandPass::Step(float x, float centreHz, float q) {
    // The upper clamp, 9922.5 Hz, keeps the centre below half the sample rate.
    const float w = 2.0f * kPi * std::clamp(centreHz, 20.0f, kSampleRate * 0.45f) / kSampleRate;
    const float alpha = std::sin(w) / (2.0f * std::max(q, 0.1f));
    const float a0 = 1.0f + alpha;
    const float b0 = alpha / a0;
    const float b2 = -alpha / a0;
    const float a1 = -2.0f * std::cos(w) / a0;
    const float a2 = (1.0f - alpha) / a0;
    // The x1_ coefficient is zero in this filter, but x1_ is still kept to feed x2_.
    const float y = b0 * x + b2 * x2_ - a1 * y1_ - a2 * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

SoundBuffer::SoundBuffer(float seconds, bool loop)
    : samples_(static_cast<std::size_t>(seconds * kSampleRate), 0.0f), loop_(loop) {}

void SoundBuffer::Add(std::size_t index, float value) {
    // Guards the modulo below against a zero size.
    if (samples_.empty()) return;
    if (loop_) {
        samples_[index % samples_.size()] += value;
    } else if (index < samples_.size()) {
        samples_[index] += value;
    }
}

void SoundBuffer::Normalize(float peak) {
    float m = 0.0f;
    for (float s : samples_) m = std::max(m, std::abs(s));
    // Silence stays as it is, avoiding a division by zero.
    if (m <= 0.0f) return;
    for (float& s : samples_) s *= peak / m;
}

void SoundBuffer::FadeEdges(float seconds) {
    // Capping at half the length stops the two ramps overlapping.
    const std::size_t n = std::min(At(seconds), samples_.size() / 2);
    for (std::size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        samples_[i] *= g;
        samples_[samples_.size() - 1 - i] *= g;
    }
}

bool SoundBuffer::WriteWav(const std::filesystem::path& file) const {
    std::ofstream out(file, std::ios::binary);
    if (!out) return false;
    const auto bytes = static_cast<std::uint32_t>(samples_.size() * 2);
    out.write("RIFF", 4);
    // 36 counts the header bytes after this field: 4 + 24 + 8.
    PutU32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    PutU32(out, 16);
    PutU16(out, 1);
    PutU16(out, 1);
    PutU32(out, kSampleRate);
    PutU32(out, kSampleRate * 2);
    PutU16(out, 2);
    PutU16(out, 16);
    out.write("data", 4);
    PutU32(out, bytes);
    for (float s : samples_) {
        PutU16(out, static_cast<std::uint16_t>(
                        static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
    }
    return static_cast<bool>(out);
}

float Percussive(float t, float attack, float decay) {
    if (t < 0.0f) return 0.0f;
    if (t < attack) return t / attack;
    // With attack 0.01 and decay 0.1, t = 0.11 gives about 0.37.
    return std::exp(-(t - attack) / std::max(decay, 1e-4f));
}

float Swell(float t, float length) {
    if (t < 0.0f || t > length) return 0.0f;
    return 0.5f - 0.5f * std::cos(2.0f * kPi * t / length);
}

}  // namespace ot::tools
