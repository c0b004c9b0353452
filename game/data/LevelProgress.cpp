/*
 * Defines the shared level progress reference, which starts out empty.
 */
#include "game/data/LevelProgress.h"

namespace ot {

Ref<LevelProgress> LevelProgress::current_;

}  // namespace ot
