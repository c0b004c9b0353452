#pragma once
// Registration of the animation module's component types and asset loaders.

namespace ot {

/// Registers Animator and the loader of animator controllers (assets/Animators/*.json). Safe to
/// call more than once.
void RegisterAnimTypes();

}  // namespace ot
