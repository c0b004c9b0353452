// The scene and template loader with every game type registered: any text loads or is refused,
// and nothing is left behind either way.
#include "fuzz/FuzzEngine.h"
#include "platform/core/Scene.h"
#include "platform/serialize/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ot::fuzz::EnsureEngine();
    const std::string_view text = ot::fuzz::Text(data, size);
    ot::Scene staging("fuzz", ot::Scene::Kind::Storage);
    // A scene is {"objects": [...]} and no template or component has a key of that name: a text
    // without it is refused by the scene loader at its root, and a text with it by the template
    // loader at that key. Each input goes to the one loader it can get past the root of, so it is
    // parsed once, not twice.
    if (text.find("\"objects\"") != std::string_view::npos) {
        ot::SceneLoader::LoadSceneText(text, "fuzz.json", staging);
    } else {
        ot::SceneLoader::LoadTemplateText(text, "fuzz.json", staging);
    }
    return 0;
}
