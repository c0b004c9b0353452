#pragma once
// Tuning constants of the interface toolkit, each with the reason for its value.

namespace ot::ui {

// Glyph atlas: starts small (most screens show a few dozen characters) and doubles on demand.
inline constexpr int kAtlasInitialSize = 512;
// Largest atlas side: 2048 x 2048 RGBA holds thousands of Chinese glyphs at HUD sizes (16 MB).
inline constexpr int kAtlasMaxSize = 2048;
// Empty texels around each glyph so linear filtering never bleeds a neighbour in.
inline constexpr int kAtlasPadding = 1;

// Glyphs are rasterised at whole pixel sizes in this range; larger requests are clamped.
inline constexpr int kMinFontPixels = 1;
inline constexpr int kMaxFontPixels = 256;
// Advance of a box drawn for a missing character, as a fraction of the font size (CJK is square).
inline constexpr float kBoxAdvanceWide = 1.0f;
inline constexpr float kBoxAdvanceNarrow = 0.5f;

// Best fit never shrinks a text below this size unless its data asks for less: smaller is unreadable on phones.
inline constexpr int kDefaultMinFontSize = 10;
// Best fit tries at most this many sizes: it jumps by the overflow ratio, so a few suffice.
inline constexpr int kBestFitTries = 12;
// A laid-out text may pass its rectangle by this much (canvas units) before it counts as spilling.
inline constexpr float kOverflowTolerance = 0.5f;

// A press that travels farther than this (screen pixels) onto another drag handler stops being a click.
inline constexpr float kDragThreshold = 10.0f;

// Button looks: multiplied into the target graphic's colour.
inline constexpr float kPressedShade = 0.78f;  // a press darkens a little
inline constexpr float kDisabledShade = 0.6f;  // a non-interactable button reads as greyed out
inline constexpr float kDisabledAlpha = 0.5f;

}  // namespace ot::ui
