#pragma once
// Tuning constants of the animation module (animators and tweens).

#include "platform/anim/Ease.h"

namespace ot::anim {

/// Quick start, soft landing: reads well for interface and prop motion when nobody picks an ease.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
/// Characters of a typed text should come at an even pace, so typing tweens start out linear.
inline constexpr Ease kTypingEase = Ease::Linear;
/// Overshoot of the Back eases (the customary 10 % overshoot).
inline constexpr float kBackOvershoot = 1.70158f;
/// Shortest clip a file may declare: shorter ones only make normalized times race off.
inline constexpr float kMinClipLength = 0.001f;
/// A state without a clip still needs a length so that its normalized time and exit times work.
inline constexpr float kEmptyStateLength = 1.0f;
/// Cross-fade of a transition that does not say, in seconds: short enough not to feel late.
inline constexpr float kDefaultTransitionDuration = 0.1f;
/// Typing progress is a product of floats; this keeps n/n from landing a hair below a whole character.
inline constexpr float kTypingEpsilon = 1e-4f;

}  // namespace ot::anim
