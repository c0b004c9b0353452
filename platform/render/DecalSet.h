#pragma once
// Flat marks lying on the ground (blood, scorches), kept in a fixed ring of slots.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/Sprite.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

/// Each mark is a square quad a little above the ground point it was given, drawn unlit and
/// alpha-blended with the effects (one batch for the whole set). A mark lives `lifetime` seconds of
/// game time and fades out over its last `fadeSeconds`; when every slot is taken the oldest mark is
/// reused, so a set never grows past its capacity and allocates nothing after it wakes.
class DecalSet : public Behaviour {
public:
    int capacity = 256;
    float lifetime = 20.0f;
    float fadeSeconds = 6.0f;
    float heightOffset = 0.03f;       // above the ground point, clear of the ground's depth
    std::shared_ptr<Sprite> texture;  // null: a soft disc

    static void Reflect(TypeBuilder<DecalSet>& t);

    /// Lays a mark of the given width centred on the ground point, turned by angle radians.
    void Add(const Vec3& groundPoint, float size, const Color& color, float angle);
    /// Marks still showing at the current game time.
    int aliveCount() const;
    /// Removes every mark.
    void Clear();

    /// Appends the showing marks as one batch.
    void AppendQuads(RenderFrame& frame) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Mark {
        Vec3 position{0.0f};
        float size = 0.0f;
        float cos = 1.0f;
        float sin = 0.0f;
        Color color;
        float born = 0.0f;
        bool used = false;
    };
    /// How much of the mark's colour still shows (0 once it has lived its time).
    float Opacity(const Mark& m, float now) const;

    std::vector<Mark> marks_;
    std::size_t next_ = 0;
};

}  // namespace ot
