#pragma once
// Registration of the levels' and the plots' component types.

namespace ot {

/// Registers LevelManager, LevelData, LevelPartObject, SubtitleManager, PlotTrigger and Subtitle
/// with the type registry. Idempotent; call before loading scenes that name them.
void RegisterLevelTypes();

}  // namespace ot
