#pragma once
// The GL renderer's sky: a gradient behind the meshes that ends in the fog's colour at the horizon.

#include <cstdint>
#include <string>

namespace ot {

struct RenderFrame;
struct RenderStats;

/// Draws the sky where no mesh is (after the opaque meshes, at the far plane, so hidden pixels are
/// never shaded): from the environment's sky colour overhead down to the fog's colour at the
/// horizon and below it, with a glow round the sun. The meshes fog towards that same colour, so
/// far houses melt into the sky behind them, at no cost to the lit pass. Draws nothing while the
/// environment's sky is off. Every call needs the GL context current.
class GlSkyPass {
public:
    /// Builds the program; false (with the reason) when GL refuses.
    bool Init(std::string& error);
    void Destroy();
    /// Draws the sky into the bound framebuffer behind what is already drawn there.
    void Draw(const RenderFrame& frame, RenderStats& stats);

private:
    std::uint32_t program_ = 0;
    std::uint32_t vao_ = 0;
    int inverseViewProjection_ = -1;
    int cameraPosition_ = -1;
    int skyColor_ = -1;
    int fogColor_ = -1;
    int sunGlow_ = -1;
    int towardSun_ = -1;
};

}  // namespace ot
