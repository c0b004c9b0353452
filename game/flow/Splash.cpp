/*
 * Waits kSeconds, with a colour fade if there is an image, and then loads the next scene.
 */
#include "game/flow/Splash.h"

#include "platform/anim/Tweens.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/ui/Image.h"

namespace ot {

void Splash::Start() {
    Image* image = GetComponent<Image>();
    auto next = [] {
        // Until the build has a menu scene, the splash opens the game itself.
        const bool hasMenu = !Resources::FindFile(std::string("Scenes/") + kMenuScene, {".json"}).empty();
        SceneManager::LoadScene(hasMenu ? kMenuScene : kGameScene);
    };
    // Without an image the timer alone leads on, so the start-up can't get stuck here.
    if (image == nullptr) {
        Invoke("Next", kSeconds, next);
        return;
    }
    // Only blue falls below full, to about 0.86, which gives a pale yellow.
    const Color warm{1.0f, 1.0f, 220.0f / 255.0f, 1.0f};
    fade_ = Tweens::ToColor(
                image, [image] { return image->color(); }, [image](Color c) { image->SetColor(c); }, warm, kSeconds)
                .OnComplete(next);
}

}  // namespace ot
