/*
 * Parses project settings from a file or from text and hands the document to Apply, which checks
 * and stores them. Apply fills a default-constructed ProjectSettings and assigns it to the
 * caller's at the end, so a key left out of the document ends up at its default, not at the
 * caller's earlier value. Layers are read before the collision pairs and the navigation masks,
 * because both look up names in the new layer table. The first error stops further reading and is
 * logged once.
 */
#include "platform/serialize/ProjectSettingsReader.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/serialize/DataNode.h"

namespace ot {

bool ProjectSettingsReader::LoadFile(const std::string& path, ProjectSettings& settings) {
    std::string error;
    auto doc = DataDocument::ParseFile(path, error);
    if (!doc) {
        Log::Error(error);
        return false;
    }
    return Apply(*doc, settings);
}

bool ProjectSettingsReader::LoadText(std::string_view text, const std::string& origin, ProjectSettings& settings) {
    std::string error;
    auto doc = DataDocument::ParseText(text, origin, error);
    if (!doc) {
        Log::Error(error);
        return false;
    }
    return Apply(*doc, settings);
}

namespace {

// Holds the first error of one Apply run. Fail returns false so that a caller can record the
// problem and clear its ok flag in one expression.
struct Reader {
    std::string error;
    bool Fail(const DataNode& n, std::string_view what) {
        if (error.empty()) error = n.Where() + ": " + std::string(what);
        return false;
    }
    // A missing node counts as success and leaves out untouched, which keeps the default. Both
    // bounds are inclusive: with a maximum of 0.5, the value 0.5 passes and 0.6 fails.
    bool Number(const DataNode& n, float& out, float min, float max) {
        if (!n.exists()) return true;
        if (!n.isNumber()) return Fail(n, "expected a number, found " + std::string(n.KindName()));
        const double v = n.AsDouble();
        // Compared as a double, before narrowing, so a huge number is rejected here and never cast
        // to a float that cannot hold it.
        if (v < min || v > max) {
            return Fail(
                n, "value " + std::to_string(v) + " is outside " + std::to_string(min) + ".." + std::to_string(max));
        }
        out = static_cast<float>(v);
        return true;
    }
};

}  // namespace

bool ProjectSettingsReader::Apply(const DataDocument& doc, ProjectSettings& settings) {
    ProjectSettings next;  // validate into a copy; keep the current values on error
    Reader r;
    const DataNode root = doc.root();
    bool ok = root.isObject() || r.Fail(root, "expected an object");
    if (ok) {
        root.ForEachMember([&](std::string_view key, const DataNode& v) {
            static constexpr std::string_view known[] = {
                "layers", "tags", "layerCollisionIgnore", "gravity", "startScene", "fixedTimestep", "navigation"};
            // A misspelt key is an error and not silently ignored, so a new setting must be added
            // to this list as well as read below.
            if (std::find(std::begin(known), std::end(known), key) == std::end(known)) {
                ok = ok && r.Fail(v, "unknown setting '" + std::string(key) + "'");
            }
        });
    }
    if (ok && root.Has("layers")) {
        const DataNode layers = root["layers"];
        // The limit matches the 32-bit navigation masks built below, where layer i takes bit i.
        if (!layers.isArray() || layers.size() > 32) {
            ok = r.Fail(layers, "expected an array of at most 32 layer names");
        } else {
            // The list replaces the default names as a whole: after a list of three names, the
            // slots behind the third are blank.
            next.layers_.fill("");
            for (std::size_t i = 0; ok && i < layers.size(); ++i) {
                if (!layers[i].isString()) {
                    ok = r.Fail(layers[i], "expected a layer name (a string)");
                } else {
                    next.layers_[i] = std::string(layers[i].AsString());
                }
            }
        }
    }
    if (ok && root.Has("tags")) {
        const DataNode tags = root["tags"];
        if (!tags.isArray()) {
            ok = r.Fail(tags, "expected an array of tag names");
        } else {
            next.tags_.clear();
            for (std::size_t i = 0; ok && i < tags.size(); ++i) {
                if (!tags[i].isString()) {
                    ok = r.Fail(tags[i], "expected a tag name (a string)");
                } else {
                    next.tags_.emplace_back(tags[i].AsString());
                }
            }
            // The tag list must contain "Untagged". ["Player"] becomes ["Untagged", "Player"],
            // while a list that already has it keeps its own order.
            if (std::find(next.tags_.begin(), next.tags_.end(), "Untagged") == next.tags_.end()) {
                next.tags_.insert(next.tags_.begin(), "Untagged");
            }
        }
    }
    if (ok && root.Has("layerCollisionIgnore")) {
        const DataNode pairs = root["layerCollisionIgnore"];
        if (!pairs.isArray()) ok = r.Fail(pairs, "expected an array of [layer, layer] pairs");
        for (std::size_t i = 0; ok && i < pairs.size(); ++i) {
            const DataNode p = pairs[i];
            // Only names are accepted here, not layer indices.
            if (!p.isArray() || p.size() != 2 || !p[0].isString() || !p[1].isString()) {
                ok = r.Fail(p, "expected a pair of layer names");
                break;
            }
            const int a = next.NameToLayer(p[0].AsString());
            const int b = next.NameToLayer(p[1].AsString());
            if (a < 0 || b < 0) {
                // If both names are unknown, the error points at the first.
                ok = r.Fail(a < 0 ? p[0] : p[1], "unknown layer");
                break;
            }
            next.SetLayersCollide(a, b, false);
        }
    }
    if (ok) ok = r.Number(root["fixedTimestep"], next.fixedTimestep_, 0.001f, 0.5f);
    if (ok) ok = r.Number(root["gravity"], next.gravity_, -1000.0f, 1000.0f);
    if (ok && root.Has("startScene")) {
        if (!root["startScene"].isString() || root["startScene"].AsString().empty()) {
            ok = r.Fail(root["startScene"], "expected a scene name");
        } else {
            next.startScene_ = std::string(root["startScene"].AsString());
        }
    }
    if (ok && root.Has("navigation")) {
        const DataNode nav = root["navigation"];
        NavigationSettings& n = next.navigation_;
        if (!nav.isObject()) ok = r.Fail(nav, "expected an object");
        if (ok) ok = r.Number(nav["agentRadius"], n.agentRadius, 0.01f, 10.0f);
        if (ok) ok = r.Number(nav["agentHeight"], n.agentHeight, 0.01f, 20.0f);
        if (ok) ok = r.Number(nav["agentMaxClimb"], n.agentMaxClimb, 0.0f, 10.0f);
        if (ok) ok = r.Number(nav["agentMaxSlope"], n.agentMaxSlope, 0.0f, 89.0f);
        if (ok) ok = r.Number(nav["cellSize"], n.cellSize, 0.01f, 5.0f);
        if (ok) ok = r.Number(nav["cellHeight"], n.cellHeight, 0.01f, 5.0f);
        // An absent key keeps the default mask, whereas an empty array sets the mask to zero.
        for (const char* key : {"walkableLayers", "obstacleLayers"}) {
            if (!ok || !nav.Has(key)) continue;
            const DataNode list = nav[key];
            std::uint32_t mask = 0;
            if (!list.isArray()) ok = r.Fail(list, "expected an array of layer names");
            for (std::size_t i = 0; ok && i < list.size(); ++i) {
                // An entry that is not a string takes the same -1 path as a name missing from the
                // table.
                const int layer = list[i].isString() ? next.NameToLayer(list[i].AsString()) : -1;
                if (layer < 0) {
                    ok = r.Fail(list[i], "unknown layer");
                } else {
                    // Layers 0 and 3 give 1 | 8 = 9; naming a layer twice changes nothing.
                    mask |= 1u << layer;
                }
            }
            (std::string_view(key) == "walkableLayers" ? n.walkableMask : n.obstacleMask) = mask;
        }
    }
    if (!ok) {
        Log::Error(r.error);
        return false;
    }
    settings = next;
    return true;
}

}  // namespace ot
