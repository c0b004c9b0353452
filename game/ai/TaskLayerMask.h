#pragma once
// A plain layer-mask input of a tree task, written in tree files as layer names or as bits.

#include <cstdint>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/ProjectSettings.h"
#include "platform/serialize/FieldTraits.h"

namespace ot {

/// Tree files give it as ["Role", "Ground"] (layers of the project settings) or as a whole number
/// of bits; an unknown layer name rejects the tree at its place.
struct TaskLayerMask {
    std::uint32_t bits = 0;

    TaskLayerMask() = default;
    constexpr TaskLayerMask(std::uint32_t value) : bits(value) {}  // NOLINT: a mask reads as its bits
    operator std::uint32_t() const { return bits; }                // NOLINT
};

template <>
struct FieldTraits<TaskLayerMask> {
    static bool Read(const DataNode& n, TaskLayerMask& v, LoadContext& ctx) {
        if (n.isInteger()) {
            std::uint32_t bits = 0;
            if (!FieldTraits<std::uint32_t>::Read(n, bits, ctx)) return false;
            v.bits = bits;
            return true;
        }
        if (!n.isArray()) return ctx.Fail(n, "expected a list of layer names or a whole number of bits");
        const Engine* engine = Engine::TryGet();
        if (engine == nullptr && n.size() > 0)
            return ctx.Fail(n, "layer names need the project settings of a running engine");
        std::uint32_t bits = 0;
        for (std::size_t i = 0; i < n.size(); ++i) {
            const DataNode item = n[i];
            if (!item.isString()) return ctx.Fail(item, "expected a layer name");
            const int layer = engine->settings().NameToLayer(item.AsString());
            if (layer < 0 || layer > 31) return ctx.Fail(item, "unknown layer '" + std::string(item.AsString()) + "'");
            bits |= 1u << static_cast<unsigned>(layer);
        }
        v.bits = bits;
        return true;
    }
    static void Copy(const TaskLayerMask& s, TaskLayerMask& d, const CloneMap&) { d = s; }
};

}  // namespace ot
