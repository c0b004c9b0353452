#pragma once
// A camera-facing strip through a list of points, with a texture that can scroll along it (beams).

#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/Sprite.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

/// The texture is stretched once along the whole line (u from 0 to 1) and repeats when the
/// "_MainTex" offset moves it. Points are world positions, or local to the object when
/// useWorldSpace is false. Drawn unlit and alpha-blended.
class LineRenderer : public Behaviour {
public:
    std::vector<Vec3> positions;
    float width = 0.1f;
    Color color = Color::White();
    std::shared_ptr<Sprite> texture;
    bool useWorldSpace = true;

    static void Reflect(TypeBuilder<LineRenderer>& t);

    int positionCount() const { return static_cast<int>(positions.size()); }
    /// Resizes the point list (new points at the origin); negative counts as 0.
    void SetPositionCount(int count);
    /// Out-of-range indices are logged and ignored.
    void SetPosition(int index, const Vec3& position);
    Vec3 GetPosition(int index) const;
    /// Only "_MainTex" exists; another name is logged and ignored.
    void SetTextureOffset(std::string_view property, const Vec2& offset);
    Vec2 GetTextureOffset(std::string_view property) const;
    void SetWidth(float w) { width = w; }
    void SetColor(const Color& c) { color = c; }

    /// Appends the strip as camera-facing quads, one per segment.
    void AppendStrip(RenderFrame& frame, const Vec3& cameraPosition) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vec2 mainTextureOffset_{0.0f};
};

}  // namespace ot
