// The scene and template loader with every game type registered: any text loads or is refused,
// and nothing is left behind either way.
#include "fuzz/FuzzEngine.h"
#include "platform/core/Scene.h"
#include "platform/serialize/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ot::fuzz::EnsureEngine();
    const std::string_view text = ot::fuzz::Text(data, size);
    {
        ot::Scene staging("fuzz", ot::Scene::Kind::Storage);
        ot::SceneLoader::LoadSceneText(text, "fuzz.json", staging);
    }
    {
        ot::Scene staging("fuzz", ot::Scene::Kind::Storage);
        ot::SceneLoader::LoadTemplateText(text, "fuzz.json", staging);
    }
    return 0;
}
