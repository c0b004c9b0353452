#pragma once
// Registration of the AI's behaviour-tree tasks and spawning components.

namespace ot {

/// Registers the condition and action tasks with the task registry (by their names), the game's
/// tree-variable kinds, and the spawning components with the type registry. Idempotent; call after
/// the engine's own types and before loading trees or scenes that name them.
void RegisterAiTasks();

}  // namespace ot
