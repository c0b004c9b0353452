#pragma once
// Fixture of the interface tests: a fresh engine with the toolkit registered, a render backend
// of a chosen screen size that counts textures, and helpers that build widgets and pointers.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "platform/input/Input.h"
#include "platform/render/Graphics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"
#include "support/EngineTest.h"

namespace ot::test {

/// A render backend that draws nothing: a screen of any size, and a record of the textures it holds.
class SizedBackend final : public RenderBackend {
public:
    struct Texture {
        int width;
        int height;
        std::vector<std::uint8_t> rgba;
    };
    TextureHandle CreateTexture(int w, int h, const std::uint8_t* rgba) override {
        const TextureHandle id = next++;
        textures[id] = {w, h, std::vector<std::uint8_t>(rgba, rgba + static_cast<std::size_t>(w) * h * 4)};
        ++created;
        return id;
    }
    void UpdateTexture(TextureHandle t, int x, int y, int w, int h, const std::uint8_t* rgba) override {
        auto it = textures.find(t);
        ASSERT_NE(it, textures.end());
        for (int row = 0; row < h; ++row) {
            std::copy_n(rgba + static_cast<std::size_t>(row) * w * 4, static_cast<std::size_t>(w) * 4,
                        it->second.rgba.begin() + (static_cast<std::ptrdiff_t>(y + row) * it->second.width + x) * 4);
        }
        ++updated;
    }
    void DestroyTexture(TextureHandle t) override { textures.erase(t); }
    int screenWidth() const override { return width; }
    int screenHeight() const override { return height; }

    int width = 1280;
    int height = 720;
    TextureHandle next = 1;
    int created = 0;
    int updated = 0;
    std::map<TextureHandle, Texture> textures;
};

class UiTest : public EngineTest {
protected:
    void SetUp() override {
        Graphics::SetBackend(&backend_);
        Input::Reset();
        EngineTest::SetUp();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Input::Reset();
        Graphics::SetBackend(nullptr);
    }
    void RegisterTypes() override { RegisterUiTypes(); }

    void SetScreen(int w, int h) {
        backend_.width = w;
        backend_.height = h;
    }
    Canvas& MakeCanvas(const std::string& name = "Canvas") {
        GameObject& go = Make(name);
        go.AddComponent<RectTransform>();
        return go.AddComponent<Canvas>();
    }
    /// A widget under `parent` with the given anchors, pivot, anchored position and size delta.
    RectTransform& Widget(const std::string& name, Component& parent, Vec2 anchorMin = Vec2(0.5f),
                          Vec2 anchorMax = Vec2(0.5f), Vec2 pos = Vec2(0.0f), Vec2 sizeDelta = Vec2(100.0f),
                          Vec2 pivot = Vec2(0.5f)) {
        GameObject& go = Make(name, &parent.transform());
        RectTransform& r = go.AddComponent<RectTransform>();
        r.SetAnchors(anchorMin, anchorMax);
        r.SetPivot(pivot);
        r.SetSizeDelta(sizeDelta);
        r.SetAnchoredPosition(pos);
        return r;
    }
    /// Runs one frame with these pointer events (no input backend runs in tests, so the events
    /// are cleared again afterwards); consumed() then tells which ones the interface took.
    void Pointer(std::initializer_list<PointerEvent> events) {
        Input::BeginFrame();
        for (const PointerEvent& e : events) Input::PushPointer(e);
        Step();
        consumed_.clear();
        for (const PointerEvent& e : Input::pointerEvents()) consumed_.push_back(e.consumed);
        Input::BeginFrame();
    }
    static PointerEvent Down(Vec2 p, int id = 0) { return {id, PointerEvent::Phase::Down, p}; }
    static PointerEvent Move(Vec2 p, int id = 0) { return {id, PointerEvent::Phase::Move, p}; }
    static PointerEvent Up(Vec2 p, int id = 0) { return {id, PointerEvent::Phase::Up, p}; }
    const std::vector<bool>& consumed() const { return consumed_; }

    SizedBackend backend_;
    std::vector<bool> consumed_;
};

inline void ExpectRect(const Rect& r, float x, float y, float w, float h, float eps = 1e-3f) {
    EXPECT_NEAR(r.x, x, eps);
    EXPECT_NEAR(r.y, y, eps);
    EXPECT_NEAR(r.width, w, eps);
    EXPECT_NEAR(r.height, h, eps);
}

}  // namespace ot::test
