// Ground marks and the tint laid over a mesh, as the render system hands them to a backend.
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/DecalSet.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "support/EngineTest.h"

namespace ot::test {
namespace {

// Puts marks in a decal set, or a tint on a mesh renderer, and checks the data that
// RenderSystem::BuildFrame returns; no pixels are read. SetUp provides the camera, and MakeSet
// attaches a configured set. The mark tests then add marks, let engine time pass and build the
// frame again, since age decides both a mark's alpha and which mark is reused.
class DecalSetTest : public EngineTest {
protected:
    void RegisterTypes() override { RegisterRenderTypes(); }
    void SetUp() override {
        EngineTest::SetUp();
        GameObject& cam = Make("cam");
        cam.transform().SetPosition({0, 10, -10});
        cam.transform().SetEulerAngles({45, 0, 0});
        cam.AddComponent<Camera>();
    }
    // The fields are filled in before the set is attached, because the capacity test reads the
    // clamped value straight after this call, with no step between.
    DecalSet& MakeSet(int capacity, float lifetime, float fade) {
        auto d = std::make_unique<DecalSet>();
        d->capacity = capacity;
        d->lifetime = lifetime;
        d->fadeSeconds = fade;
        return static_cast<DecalSet&>(Make("decals").AddComponent(std::move(d)));
    }
    // Alpha is the top byte of the packed colour, so 204 gives 0.8. The frame must hold at least
    // one vertex.
    static float AlphaOfFirstQuad(const RenderFrame& f) {
        return static_cast<float>(f.effectVertices.front().rgba >> 24) / 255.0f;
    }
};

TEST_F(DecalSetTest, a_mark_lies_flat_on_the_ground_fades_over_its_last_seconds_and_is_gone_after_its_time) {
    DecalSet& set = MakeSet(8, 4.0f, 2.0f);
    set.Add({1, 0, 2}, 1.0f, Color{0.5f, 0, 0, 0.8f}, 0.0f);
    const RenderFrame& f = RenderSystem::Get().BuildFrame();
    ASSERT_EQ(f.effectVertices.size(), 4u);
    ASSERT_EQ(f.effects.size(), 1u);
    EXPECT_TRUE(f.effects[0].softDisc);
    for (const EffectVertex& v : f.effectVertices) {
        EXPECT_NEAR(v.position.y, set.heightOffset, 1e-5f) << "flat, just above the ground point";
        // A mark of size 1 centred on x = 1 has its corners at 0.5 and 1.5, each half a unit away.
        EXPECT_NEAR(std::abs(v.position.x - 1.0f), 0.5f, 1e-5f);
        EXPECT_NEAR(std::abs(v.position.z - 2.0f), 0.5f, 1e-5f);
    }
    EXPECT_NEAR(AlphaOfFirstQuad(f), 0.8f, 0.01f);

    RunFor(3.0f);  // one second into the fade of two
    EXPECT_EQ(set.aliveCount(), 1);
    // At 3 of 4 seconds one second of the two-second fade is left, so alpha is 0.8 * 1/2 = 0.4.
    EXPECT_NEAR(AlphaOfFirstQuad(RenderSystem::Get().BuildFrame()), 0.4f, 0.03f);

    RunFor(1.1f);
    EXPECT_EQ(set.aliveCount(), 0);
    EXPECT_TRUE(RenderSystem::Get().BuildFrame().effects.empty()) << "no batch once every mark is gone";
}

TEST_F(DecalSetTest, a_full_set_reuses_its_oldest_mark_and_never_grows) {
    DecalSet& set = MakeSet(3, 20.0f, 5.0f);
    for (int i = 0; i < 5; ++i) {
        set.Add({static_cast<float>(i), 0, 0}, 1.0f, Color::White(), 0.0f);
        // Stepping between additions gives the marks different ages.
        Step();
    }
    EXPECT_EQ(set.aliveCount(), 3);
    const RenderFrame& f = RenderSystem::Get().BuildFrame();
    ASSERT_EQ(f.effectVertices.size(), 12u);
    float minX = 100.0f;
    for (const EffectVertex& v : f.effectVertices) minX = std::min(minX, v.position.x);
    // Marks 2, 3 and 4 remain, and the left edge of mark 2 is at 2 - 0.5 = 1.5.
    EXPECT_NEAR(minX, 1.5f, 1e-4f) << "marks 0 and 1 were the oldest and were reused";
}

TEST_F(DecalSetTest, a_capacity_out_of_range_is_clamped_with_a_warning) {
    DecalSet& set = MakeSet(-4, 20.0f, 5.0f);
    EXPECT_EQ(set.capacity, 1);
    EXPECT_GE(Log::Count(LogLevel::Warning), 1u);
}

TEST_F(DecalSetTest, a_tint_is_laid_over_the_mesh_colour_by_its_amount_and_keeps_the_alpha) {
    MeshRenderer& m = Make("body").AddComponent<MeshRenderer>();
    m.color = Color{0.2f, 0.4f, 0.2f, 0.5f};
    EXPECT_EQ(RenderSystem::Get().BuildFrame().meshes.at(0).color, m.color) << "no tint by default";
    m.tint = Color{1, 1, 1, 0.5f};
    const Color c = RenderSystem::Get().BuildFrame().meshes.at(0).color;
    // The tint's alpha is the amount: 0.2 + (1 - 0.2) * 0.5 = 0.6.
    EXPECT_NEAR(c.r, 0.6f, 1e-5f);
    EXPECT_NEAR(c.g, 0.7f, 1e-5f);
    EXPECT_NEAR(c.a, 0.5f, 1e-5f);
    EXPECT_EQ(m.color, (Color{0.2f, 0.4f, 0.2f, 0.5f})) << "the renderer's own colour is untouched";
}

}  // namespace
}  // namespace ot::test
