/*
 * Ties each component class of levels, plots, endless mode and leaderboard to a type name.
 */
#include "game/flow/LevelTypes.h"

#include "game/ai/PlotTrigger.h"
#include "game/ai/Subtitle.h"
#include "game/ai/SubtitleManager.h"
#include "game/flow/EndlessMode.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelPartObject.h"
#include "game/flow/UILeaderboard.h"
#include "platform/serialize/TypeRegistry.h"

namespace ot {

void RegisterLevelTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    // The string is what a scene has to name; a class can be renamed freely while its string
    // stays, but a changed string no longer matches existing scenes.
    r.Register<LevelManager>("LevelManager");
    r.Register<LevelData>("LevelData");
    r.Register<LevelPartObject>("LevelPartObject");
    r.Register<SubtitleManager>("SubtitleManager");
    r.Register<PlotTrigger>("PlotTrigger");
    r.Register<Subtitle>("Subtitle");
    r.Register<EndlessMode>("EndlessMode");
    r.Register<UILeaderboard>("UILeaderboard");
}

}  // namespace ot
