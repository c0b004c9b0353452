// A frame of the interface: 500 widgets (250 images, 250 texts of 8 Chinese characters, 2,000
// glyphs) laid out and drawn into the draw list with the null render backend, after the glyph
// atlas is warm. Also counts heap allocations per frame (the steady frame must make none).
#define OT_COUNT_ALLOCATIONS
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Graphics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"
#include "support/AllocationCounter.h"

namespace ot {
namespace {

// Two sets of 250 strings of 8 characters drawn from the game's own texts.
const char32_t kChars[] =
    U"游戏结束生存时间奖励金币提示是否丢弃该道具获取失败"
    U"每天最多奖励次成功获得背包已满无法购买不足"
    U"手枪霰弹枪火箭筒加特林激光飞镖手雷火符雷符土符"
    U"僵尸首领幸存者关卡任务击杀存活救援商店";

std::string Utf8(char32_t c) {
    std::string s;
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
    return s;
}

std::string Line(int seed) {
    const std::size_t n = std::size(kChars) - 1;
    std::string s;
    for (std::size_t k = 0; k < 8; ++k) s += Utf8(kChars[(static_cast<std::size_t>(seed) * 7 + k * 13) % n]);
    return s;
}

/// The scene: a canvas with 50 panels, each with 5 images and 5 texts.
struct UiScene {
    UiScene() {
        Log::SetEchoLevel(LogLevel::Silent);
        RegisterUiTypes();
        engine = std::make_unique<Engine>();
        GameObject& root = GameObject::Create("Canvas");
        root.AddComponent<RectTransform>();
        canvas = &root.AddComponent<Canvas>();
        for (int p = 0; p < 50; ++p) {
            GameObject& panel = GameObject::Create("panel", &root.transform());
            RectTransform& pr = panel.AddComponent<RectTransform>();
            pr.SetAnchors({static_cast<float>(p % 10) / 10.0f, static_cast<float>(p / 10) / 5.0f},
                          {static_cast<float>(p % 10 + 1) / 10.0f, static_cast<float>(p / 10 + 1) / 5.0f});
            pr.SetSizeDelta({-4, -4});
            for (int i = 0; i < 5; ++i) {
                GameObject& icon = GameObject::Create("icon", &panel.transform());
                icon.AddComponent<RectTransform>().SetSizeDelta({24, 24});
                Image& img = icon.AddComponent<Image>();
                img.SetType(i % 2 == 0 ? ImageType::Filled : ImageType::Simple);
                img.SetFillAmount(0.6f);
                images.push_back(&img);
                GameObject& label = GameObject::Create("label", &panel.transform());
                RectTransform& lr = label.AddComponent<RectTransform>();
                lr.SetAnchors({0, static_cast<float>(i) / 5.0f}, {1, static_cast<float>(i + 1) / 5.0f});
                lr.SetSizeDelta(Vec2(0.0f));
                Text& t = label.AddComponent<Text>();
                t.SetFontSize(12);
                t.SetText(Line(p * 5 + i));
                texts.push_back(&t);
            }
        }
        for (std::size_t i = 0; i < texts.size(); ++i) {
            linesA.push_back(Line(static_cast<int>(i)));
            linesB.push_back(Line(static_cast<int>(i) + 1000));
        }
        // Warm: every glyph of both sets in the atlas.
        for (const auto* set : {&linesB, &linesA}) {
            for (std::size_t i = 0; i < texts.size(); ++i) texts[i]->SetText((*set)[i]);
            Frame();
        }
    }
    ~UiScene() { engine.reset(); }

    /// What the interface does in one frame: layout before input, layout and drawing at render.
    void Frame() {
        UiSystem::Get().OnInputDispatch();
        list.Clear();
        Graphics::BuildOverlays(list);
    }

    std::unique_ptr<Engine> engine;
    Canvas* canvas = nullptr;
    std::vector<Image*> images;
    std::vector<Text*> texts;
    std::vector<std::string> linesA;
    std::vector<std::string> linesB;
    UiDrawList list;
};

UiScene& Scene() {
    static UiScene scene;
    return scene;
}

void Report(benchmark::State& state, std::size_t allocations) {
    UiScene& s = Scene();
    std::size_t glyphs = 0;
    for (Text* t : s.texts) glyphs += t->layout().glyphs().size();
    state.counters["glyphs"] = static_cast<double>(glyphs);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

void BM_SteadyFrame(benchmark::State& state) {
    UiScene& s = Scene();
    s.Frame();
    const std::size_t before = bench::Allocations();
    for (auto _ : state) {
        s.Frame();
        benchmark::DoNotOptimize(s.list.vertices.data());
    }
    Report(state, bench::Allocations() - before);
}
BENCHMARK(BM_SteadyFrame)->Unit(benchmark::kMicrosecond);

// Every text changes (all 2,000 glyphs laid out again), every fill moves and the whole canvas
// is nudged, so every world matrix is recomputed.
void BM_FrameWithEverythingChanged(benchmark::State& state) {
    UiScene& s = Scene();
    bool flip = false;
    std::size_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        flip = !flip;
        const std::vector<std::string>& lines = flip ? s.linesB : s.linesA;
        std::vector<std::string> copies = lines;  // SetText takes the string; its copy is not the frame's cost
        state.ResumeTiming();
        const std::size_t before = bench::Allocations();
        for (std::size_t i = 0; i < s.texts.size(); ++i) s.texts[i]->SetText(std::move(copies[i]));
        for (Image* img : s.images) img->SetFillAmount(flip ? 0.3f : 0.7f);
        s.canvas->transform().SetLocalPosition(flip ? Vec3(1, 0, 0) : Vec3(0.0f));
        s.Frame();
        allocations += bench::Allocations() - before;
        benchmark::DoNotOptimize(s.list.vertices.data());
    }
    Report(state, allocations);
}
BENCHMARK(BM_FrameWithEverythingChanged)->Unit(benchmark::kMicrosecond);

// Finding the widget under a pointer among the 500.
void BM_Raycast(benchmark::State& state) {
    UiScene& s = Scene();
    float x = 0.0f;
    for (auto _ : state) {
        x = x > 1270.0f ? 0.0f : x + 7.0f;
        benchmark::DoNotOptimize(UiSystem::Get().Raycast({x, 300.0f}));
    }
    (void)s;
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ot

BENCHMARK_MAIN();
