#include "platform/core/SceneFormat.h"

namespace ot {

namespace {
SceneFormat* installed = nullptr;  // constant-initialised: safe to set from another file's static start-up
}  // namespace

SceneFormat* SceneFormat::Installed() {
    return installed;
}

void SceneFormat::Install(SceneFormat* format) {
    installed = format;
}

}  // namespace ot
