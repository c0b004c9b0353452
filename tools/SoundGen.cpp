// ot_soundgen OUTDIR: synthesises every sound the game plays as 16-bit mono WAV files under
// OUTDIR/Sounds. Deterministic: fixed noise seeds, no clock.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/Synth.h"

using namespace ot::tools;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kSr = static_cast<float>(kSampleRate);

enum class Wave { Sine, Triangle, Saw, Square };

float Osc(Wave w, float phase) {
    const float p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine:
            return std::sin(2.0f * kPi * p);
        case Wave::Triangle:
            return 4.0f * std::abs(p - 0.5f) - 1.0f;
        case Wave::Saw:
            return 2.0f * p - 1.0f;
        case Wave::Square:
            return p < 0.5f ? 1.0f : -1.0f;
    }
    return 0.0f;
}

/// A tone gliding exponentially from f0 to f1 with a percussive envelope.
void Tone(SoundBuffer& b, float start, float length, float f0, float f1, float amp, float attack, float decay,
          Wave wave = Wave::Sine) {
    float phase = 0.0f;
    const std::size_t n = SoundBuffer::At(length);
    const std::size_t s0 = SoundBuffer::At(start);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kSr;
        const float f = f0 * std::pow(f1 / f0, t / length);
        phase += f / kSr;
        b.Add(s0 + i, amp * Percussive(t, attack, decay) * Osc(wave, phase));
    }
}

/// Low-passed noise (cut-off gliding c0 → c1) with a percussive envelope.
void NoiseBurst(SoundBuffer& b, std::uint32_t seed, float start, float length, float c0, float c1, float amp,
                float attack, float decay) {
    Noise noise(seed);
    LowPass lp;
    const std::size_t n = SoundBuffer::At(length);
    const std::size_t s0 = SoundBuffer::At(start);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kSr;
        const float c = c0 * std::pow(c1 / c0, t / length);
        b.Add(s0 + i, amp * Percussive(t, attack, decay) * lp.Step(noise.Next(), c));
    }
}

/// Band-passed noise whose centre glides c0 → c1 under a raised-cosine swell (whooshes).
void Whoosh(SoundBuffer& b, std::uint32_t seed, float start, float length, float c0, float c1, float q, float amp) {
    Noise noise(seed);
    BandPass bp;
    const std::size_t n = SoundBuffer::At(length);
    const std::size_t s0 = SoundBuffer::At(start);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kSr;
        const float c = c0 * std::pow(c1 / c0, t / length);
        b.Add(s0 + i, amp * Swell(t, length) * bp.Step(noise.Next(), c, q));
    }
}

float Midi(int note) {
    return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

// --- interface --------------------------------------------------------------------------------

SoundBuffer Bgm() {
    // Four bars at 120 beats a minute (8 s) on a pentatonic scale, looping seamlessly: a plucked
    // melody, a soft bass and a quiet pad, with a light drum.
    SoundBuffer b(8.0f, true);
    const float beat = 0.5f;
    const int melody[] = {69, 72, 74, 76, 74, 72, 69, 67, 69, 72, 76, 79, 76, 74, 72, 74,
                          76, 79, 81, 79, 76, 74, 72, 69, 67, 69, 72, 74, 72, 69, 67, 69};
    for (int i = 0; i < 32; ++i) {
        const float t = static_cast<float>(i) * beat * 0.5f;
        const float f = Midi(melody[i]);
        Tone(b, t, 0.6f, f, f, 0.22f, 0.005f, 0.18f, Wave::Triangle);
        Tone(b, t, 0.4f, f * 2.0f, f * 2.0f, 0.05f, 0.003f, 0.08f);
    }
    const int bass[] = {45, 45, 43, 43, 41, 41, 43, 43, 45, 45, 43, 43, 40, 40, 43, 43};
    for (int i = 0; i < 16; ++i) {
        const float f = Midi(bass[i]);
        Tone(b, static_cast<float>(i) * beat, 0.55f, f, f, 0.28f, 0.01f, 0.25f, Wave::Sine);
    }
    const int pad[][3] = {{57, 60, 64}, {55, 59, 62}, {53, 57, 60}, {55, 59, 62}};
    for (int bar = 0; bar < 4; ++bar) {
        for (int note : pad[bar]) {
            float phase = 0.0f;
            const float f = Midi(note);
            const std::size_t s0 = SoundBuffer::At(static_cast<float>(bar) * 2.0f);
            for (std::size_t i = 0; i < SoundBuffer::At(2.0f); ++i) {
                phase += f / kSr;
                const float t = static_cast<float>(i) / kSr;
                b.Add(s0 + i,
                      0.035f * Swell(t, 2.0f) * Osc(Wave::Saw, phase) * (0.6f + 0.4f * Osc(Wave::Sine, phase * 0.5f)));
            }
        }
    }
    for (int i = 0; i < 16; ++i) {
        const float t = static_cast<float>(i) * beat;
        if (i % 2 == 0) Tone(b, t, 0.25f, 110.0f, 45.0f, 0.35f, 0.002f, 0.09f);  // drum on the strong beats
        NoiseBurst(b, 11u + static_cast<std::uint32_t>(i), t + beat * 0.5f, 0.08f, 9000.0f, 6000.0f, 0.05f, 0.001f,
                   0.02f);
    }
    b.Normalize(0.7f);
    return b;
}

SoundBuffer BgmGame() {
    // The town's loop, unlike the menu's: four bars at 100 beats a minute (9.6 s) in a minor key,
    // a low pulsing bass, a sparse plucked line and a dark pad, with a steady heartbeat drum.
    SoundBuffer b(9.6f, true);
    const float beat = 0.6f;
    const int bass[] = {38, 38, 38, 38, 41, 41, 41, 41, 36, 36, 36, 36, 37, 37, 40, 40};
    for (int i = 0; i < 16; ++i) {
        const float f = Midi(bass[i]);
        Tone(b, static_cast<float>(i) * beat, 0.5f, f, f, 0.3f, 0.01f, 0.3f, Wave::Sine);
        Tone(b, static_cast<float>(i) * beat + beat * 0.5f, 0.2f, f * 2.0f, f * 2.0f, 0.08f, 0.005f, 0.15f,
             Wave::Triangle);
    }
    const int line[] = {62, 0, 65, 64, 62, 0, 60, 0, 62, 0, 65, 67, 69, 0, 68, 0};
    for (int i = 0; i < 16; ++i) {
        if (line[i] == 0) continue;
        const float f = Midi(line[i]);
        Tone(b, static_cast<float>(i) * beat, 0.5f, f, f, 0.16f, 0.004f, 0.25f, Wave::Triangle);
    }
    const int pad[][3] = {{50, 53, 57}, {53, 57, 60}, {48, 52, 55}, {49, 52, 56}};
    for (int bar = 0; bar < 4; ++bar) {
        for (int note : pad[bar]) {
            float phase = 0.0f;
            const float f = Midi(note);
            const std::size_t s0 = SoundBuffer::At(static_cast<float>(bar) * 4.0f * beat);
            for (std::size_t i = 0; i < SoundBuffer::At(4.0f * beat); ++i) {
                phase += f / kSr;
                const float t = static_cast<float>(i) / kSr;
                b.Add(s0 + i, 0.03f * Swell(t, 4.0f * beat) * Osc(Wave::Saw, phase));
            }
        }
    }
    for (int i = 0; i < 16; ++i) {
        const float t = static_cast<float>(i) * beat;
        Tone(b, t, 0.2f, 90.0f, 40.0f, 0.35f, 0.002f, 0.12f);         // heartbeat: a thump
        Tone(b, t + 0.18f, 0.15f, 80.0f, 40.0f, 0.2f, 0.002f, 0.1f);  // and its echo
    }
    b.Normalize(0.7f);
    return b;
}

SoundBuffer Button() {
    SoundBuffer b(0.15f);
    Tone(b, 0.0f, 0.15f, 1100.0f, 700.0f, 0.6f, 0.002f, 0.035f);
    Tone(b, 0.0f, 0.1f, 2200.0f, 1400.0f, 0.15f, 0.001f, 0.015f);
    b.FadeEdges(0.002f);
    b.Normalize(0.6f);
    return b;
}

SoundBuffer Click() {
    SoundBuffer b(0.06f);
    Tone(b, 0.0f, 0.06f, 2600.0f, 2400.0f, 0.5f, 0.0005f, 0.008f);
    NoiseBurst(b, 3, 0.0f, 0.02f, 8000.0f, 5000.0f, 0.4f, 0.0005f, 0.004f);
    b.FadeEdges(0.001f);
    b.Normalize(0.5f);
    return b;
}

SoundBuffer GetGold() {
    // Two bright coin rings a fourth apart, with inharmonic partials for the metal.
    SoundBuffer b(0.7f);
    for (auto [t, f] : {std::pair{0.0f, 987.8f}, std::pair{0.09f, 1318.5f}}) {
        Tone(b, t, 0.6f, f, f, 0.5f, 0.002f, 0.18f, Wave::Square);
        Tone(b, t, 0.6f, f * 2.76f, f * 2.76f, 0.15f, 0.001f, 0.08f);
        Tone(b, t, 0.6f, f * 5.4f, f * 5.4f, 0.06f, 0.001f, 0.04f);
    }
    b.FadeEdges(0.003f);
    b.Normalize(0.6f);
    return b;
}

// --- creatures --------------------------------------------------------------------------------

SoundBuffer ZombieGroan() {
    // A low, wobbling voice through "uh" formants, with breath.
    SoundBuffer b(1.6f);
    BandPass f1;
    BandPass f2;
    BandPass f3;
    Noise breath(7);
    LowPass lp;
    float phase = 0.0f;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kSr;
        const float pitch =
            78.0f + 10.0f * std::sin(2.0f * kPi * 0.7f * t) + 4.0f * std::sin(2.0f * kPi * 5.3f * t) - 14.0f * t;
        phase += pitch / kSr;
        const float src = Osc(Wave::Saw, phase) + 0.3f * breath.Next();
        const float voice = 1.0f * f1.Step(src, 550.0f + 80.0f * std::sin(2.0f * kPi * 0.9f * t), 6.0f) +
                            0.6f * f2.Step(src, 950.0f, 8.0f) + 0.25f * f3.Step(src, 2400.0f, 10.0f);
        const float env = Swell(t, 1.6f) * (0.75f + 0.25f * std::sin(2.0f * kPi * 3.1f * t));
        b.Add(i, env * (voice + 0.15f * lp.Step(breath.Next(), 1200.0f)));
    }
    b.FadeEdges(0.01f);
    b.Normalize(0.85f);
    return b;
}

SoundBuffer Footstep() {
    // A shoe on asphalt: a soft low thud and a short scuff of grit.
    SoundBuffer b(0.16f);
    Tone(b, 0.0f, 0.09f, 110.0f, 60.0f, 0.6f, 0.002f, 0.025f);
    NoiseBurst(b, 31, 0.0f, 0.12f, 2600.0f, 700.0f, 0.45f, 0.003f, 0.03f);
    b.FadeEdges(0.002f);
    b.Normalize(0.5f);
    return b;
}

SoundBuffer ZombieShuffle() {
    // A dragged foot: a long, low scrape that swells and dies, then a light heel knock.
    SoundBuffer b(0.55f);
    Whoosh(b, 37, 0.0f, 0.42f, 500.0f, 260.0f, 1.6f, 0.55f);
    NoiseBurst(b, 41, 0.4f, 0.1f, 1400.0f, 400.0f, 0.3f, 0.002f, 0.03f);
    b.FadeEdges(0.005f);
    b.Normalize(0.45f);
    return b;
}

SoundBuffer Hit() {
    SoundBuffer b(0.3f);
    Tone(b, 0.0f, 0.3f, 170.0f, 55.0f, 0.9f, 0.002f, 0.06f);
    NoiseBurst(b, 5, 0.0f, 0.12f, 3000.0f, 600.0f, 0.7f, 0.001f, 0.03f);
    b.FadeEdges(0.002f);
    b.Normalize(0.9f);
    return b;
}

SoundBuffer Bite() {
    // Teeth: three crunchy bursts and a wet low chomp.
    SoundBuffer b(0.45f);
    const float at[] = {0.0f, 0.07f, 0.15f};
    for (int i = 0; i < 3; ++i) {
        Noise noise(21u + static_cast<std::uint32_t>(i));
        BandPass bp;
        const std::size_t s0 = SoundBuffer::At(at[i]);
        for (std::size_t k = 0; k < SoundBuffer::At(0.1f); ++k) {
            const float t = static_cast<float>(k) / kSr;
            const float grain = noise.Next() > 0.6f ? 1.0f : 0.3f;  // crackly
            b.Add(s0 + k,
                  0.9f * Percussive(t, 0.001f, 0.025f) * bp.Step(noise.Next() * grain, 1600.0f - 300.0f * i, 2.0f));
        }
    }
    Tone(b, 0.0f, 0.3f, 130.0f, 70.0f, 0.6f, 0.004f, 0.07f);
    b.FadeEdges(0.002f);
    b.Normalize(0.9f);
    return b;
}

// --- weapons ----------------------------------------------------------------------------------

SoundBuffer Shotgun() {
    SoundBuffer b(0.8f);
    NoiseBurst(b, 31, 0.0f, 0.8f, 7000.0f, 500.0f, 1.0f, 0.001f, 0.09f);
    Tone(b, 0.0f, 0.5f, 95.0f, 38.0f, 0.9f, 0.002f, 0.12f);
    NoiseBurst(b, 32, 0.0f, 0.01f, 12000.0f, 12000.0f, 0.8f, 0.0002f, 0.004f);  // the crack
    b.FadeEdges(0.002f);
    b.Normalize(0.95f);
    return b;
}

SoundBuffer Pistol() {
    SoundBuffer b(0.4f);
    NoiseBurst(b, 41, 0.0f, 0.4f, 9000.0f, 1200.0f, 1.0f, 0.0005f, 0.03f);
    Tone(b, 0.0f, 0.2f, 220.0f, 90.0f, 0.6f, 0.001f, 0.04f);
    NoiseBurst(b, 42, 0.05f, 0.35f, 2000.0f, 400.0f, 0.15f, 0.01f, 0.1f);  // the room's echo
    b.FadeEdges(0.002f);
    b.Normalize(0.9f);
    return b;
}

SoundBuffer RocketLaunch() {
    SoundBuffer b(1.3f);
    Tone(b, 0.0f, 0.4f, 80.0f, 40.0f, 0.9f, 0.003f, 0.1f);
    NoiseBurst(b, 51, 0.0f, 0.15f, 5000.0f, 1500.0f, 0.7f, 0.001f, 0.04f);
    Whoosh(b, 52, 0.02f, 1.25f, 300.0f, 2400.0f, 1.2f, 1.6f);  // the motor's hiss rising as it flies off
    b.FadeEdges(0.003f);
    b.Normalize(0.9f);
    return b;
}

SoundBuffer GatlingLoop() {
    // Ten rounds a second for 0.6 s over the whirr of the barrels; wraps without a seam.
    SoundBuffer b(0.6f, true);
    for (int i = 0; i < 6; ++i) {
        const float t = static_cast<float>(i) * 0.1f;
        NoiseBurst(b, 61u + static_cast<std::uint32_t>(i), t, 0.09f, 8000.0f, 1500.0f, 0.9f, 0.0005f, 0.018f);
        Tone(b, t, 0.08f, 180.0f, 80.0f, 0.5f, 0.001f, 0.02f);
    }
    float phase = 0.0f;
    LowPass lp;
    for (std::size_t k = 0; k < 2 * b.size(); ++k) {  // the first pass settles the filter
        phase += 100.0f / kSr;                        // 60 whole cycles in 0.6 s
        const float v = 0.12f * lp.Step(Osc(Wave::Saw, phase), 900.0f);
        if (k >= b.size()) b.Add(k % b.size(), v);
    }
    b.Normalize(0.85f);
    return b;
}

SoundBuffer PlasmaHum() {
    // Detuned saws and a shimmering top, trembling at 8 Hz; every partial has whole cycles in
    // the second, so the loop has no seam.
    SoundBuffer b(1.0f, true);
    LowPass lp;
    float p1 = 0, p2 = 0, p3 = 0, p4 = 0;
    // Two passes over the loop: the first only settles the filter, the second is kept.
    for (std::size_t k = 0; k < 2 * b.size(); ++k) {
        const std::size_t i = k % b.size();
        const float t = static_cast<float>(i) / kSr;
        p1 += 110.0f / kSr;
        p2 += 111.0f / kSr;
        p3 += 220.0f / kSr;
        p4 += (1760.0f + 20.0f * std::sin(2.0f * kPi * 6.0f * t)) / kSr;
        const float body = lp.Step(Osc(Wave::Saw, p1) + Osc(Wave::Saw, p2) + 0.5f * Osc(Wave::Square, p3), 1400.0f);
        const float tremolo = 0.75f + 0.25f * std::sin(2.0f * kPi * 8.0f * t);
        if (k >= b.size()) b.Add(i, tremolo * (0.5f * body + 0.08f * Osc(Wave::Sine, p4)));
    }
    b.Normalize(0.7f);
    return b;
}

SoundBuffer Explosion() {
    SoundBuffer b(2.2f);
    NoiseBurst(b, 71, 0.0f, 2.2f, 5000.0f, 150.0f, 1.0f, 0.004f, 0.45f);
    Tone(b, 0.0f, 1.5f, 70.0f, 28.0f, 1.0f, 0.005f, 0.35f);
    Noise crackle(72);
    for (int i = 0; i < 40; ++i) {  // debris: scattered short ticks
        const float t = 0.1f + 1.2f * (0.5f + 0.5f * crackle.Next());
        NoiseBurst(b, 100u + static_cast<std::uint32_t>(i), t, 0.03f, 6000.0f, 3000.0f, 0.25f * (1.3f - t / 1.3f),
                   0.0005f, 0.006f);
    }
    b.FadeEdges(0.003f);
    b.Normalize(0.95f);
    return b;
}

SoundBuffer GrenadeBounce() {
    // A metal shell knocking on the ground: inharmonic ringing over a dull thud.
    SoundBuffer b(0.35f);
    for (auto [f, a] : {std::pair{1870.0f, 0.5f}, std::pair{3150.0f, 0.3f}, std::pair{4920.0f, 0.2f}}) {
        Tone(b, 0.0f, 0.35f, f, f * 0.98f, a, 0.0008f, 0.045f);
    }
    Tone(b, 0.0f, 0.2f, 140.0f, 80.0f, 0.7f, 0.001f, 0.03f);
    NoiseBurst(b, 81, 0.0f, 0.03f, 4000.0f, 2000.0f, 0.4f, 0.0005f, 0.006f);
    b.FadeEdges(0.002f);
    b.Normalize(0.85f);
    return b;
}

SoundBuffer DartThrow() {
    SoundBuffer b(0.4f);
    Whoosh(b, 91, 0.0f, 0.35f, 1400.0f, 4200.0f, 2.5f, 2.0f);
    Whoosh(b, 92, 0.05f, 0.3f, 2500.0f, 6000.0f, 4.0f, 0.8f);
    b.FadeEdges(0.003f);
    b.Normalize(0.8f);
    return b;
}

SoundBuffer Thunder() {
    // The strike's crack, then a long rolling rumble that swells and fades at random.
    SoundBuffer b(2.6f);
    NoiseBurst(b, 111, 0.0f, 0.25f, 10000.0f, 2500.0f, 1.0f, 0.0005f, 0.05f);
    Noise noise(112);
    Noise roll(113);
    LowPass lp;
    LowPass lp2;
    LowPass rollSmooth;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kSr;
        const float swell = 0.4f + 0.6f * std::abs(rollSmooth.Step(roll.Next(), 3.0f)) * 6.0f;
        const float rumble = lp2.Step(lp.Step(noise.Next(), 400.0f), 250.0f);
        b.Add(i, 3.0f * Percussive(t - 0.05f, 0.15f, 0.9f) * swell * rumble);
    }
    b.FadeEdges(0.003f);
    b.Normalize(0.95f);
    return b;
}

SoundBuffer EarthWall() {
    // Stone rising from the ground: a growing rumble with grinding, ending in a heavy thud.
    SoundBuffer b(1.5f);
    Noise noise(121);
    Noise grit(122);
    LowPass lp;
    BandPass grind;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kSr;
        const float rise = std::min(t / 1.1f, 1.0f) * (t < 1.2f ? 1.0f : std::exp(-(t - 1.2f) / 0.08f));
        const float rumble = lp.Step(noise.Next(), 160.0f) * 4.0f;
        const float scrape =
            grind.Step(grit.Next(), 420.0f + 200.0f * t, 3.0f) * (0.6f + 0.4f * std::sin(2.0f * kPi * 28.0f * t));
        b.Add(i, rise * (rumble + 0.7f * scrape));
    }
    Tone(b, 1.15f, 0.35f, 90.0f, 40.0f, 1.0f, 0.003f, 0.08f);
    NoiseBurst(b, 123, 1.15f, 0.3f, 2500.0f, 300.0f, 0.6f, 0.002f, 0.05f);
    b.FadeEdges(0.005f);
    b.Normalize(0.9f);
    return b;
}

struct Item {
    const char* name;
    SoundBuffer (*make)();
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ot_soundgen OUTDIR\n");
        return 2;
    }
    const std::filesystem::path root = std::filesystem::path(argv[1]) / "Sounds";
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    const Item items[] = {
        {"bgm", Bgm},
        {"bgm_game", BgmGame},
        {"button", Button},
        {"click", Click},
        {"get_gold", GetGold},
        {"zombie_groan", ZombieGroan},
        {"hit", Hit},
        {"shotgun", Shotgun},
        {"pistol", Pistol},
        {"rpg_launch", RocketLaunch},
        {"gatling_loop", GatlingLoop},
        {"plasma_hum", PlasmaHum},
        {"explosion", Explosion},
        {"grenade_bounce", GrenadeBounce},
        {"dart_throw", DartThrow},
        {"thunder", Thunder},
        {"bite", Bite},
        {"earth_wall", EarthWall},
        {"footstep", Footstep},
        {"zombie_shuffle", ZombieShuffle},
    };
    for (const Item& it : items) {
        const SoundBuffer sound = it.make();
        const auto file = root / (std::string(it.name) + ".wav");
        if (!sound.WriteWav(file)) {
            std::fprintf(stderr, "ot_soundgen: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
