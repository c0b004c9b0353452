#include "platform/render/Sprite.h"

#include <stb_image.h>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace ot {

std::shared_ptr<Sprite> Sprite::LoadFile(const std::filesystem::path& file, const std::string& resourcePath) {
    int w = 0;
    int h = 0;
    int channels = 0;
    stbi_uc* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (data == nullptr) {
        Log::Error(file.string(), ": image cannot be read: ", stbi_failure_reason());
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->path = resourcePath;
    sprite->width = w;
    sprite->height = h;
    sprite->pixels.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    return sprite;
}

void Sprite::RegisterLoader() {
    Resources::RegisterLoader<Sprite>({".png"}, &Sprite::LoadFile);
}

}  // namespace ot
