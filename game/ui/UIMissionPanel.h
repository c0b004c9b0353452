#pragma once
// The HUD panel listing the current level's pass conditions and their progress.

#include <map>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ot {

class Text;

/// Text-only; refreshed by the level manager once a second.
class UIMissionPanel : public Behaviour {
public:
    Ref<Text> title;
    Ref<Text> content;

    static void Reflect(TypeBuilder<UIMissionPanel>& t);
};

}  // namespace ot
