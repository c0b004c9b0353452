#pragma once
// Limits and names of the translation layer.

#include <cstddef>
#include <cstdint>

namespace ot::i18n {

/// The language the game's texts are written in; it needs no catalogue.
constexpr const char* kSourceLanguage = "zh";
/// Compiled catalogues live at "<asset root>/Locale/<code>.mo".
constexpr const char* kCatalogFolder = "Locale";
/// A catalogue larger than this is refused unread (ours are a few kilobytes).
constexpr std::uintmax_t kMaxCatalogBytes = 16u * 1024u * 1024u;
/// More entries than this mark a damaged count field, not a real catalogue.
constexpr std::uint32_t kMaxCatalogEntries = 1u << 20;
/// A language code is a short plain tag ("en", "pt_BR"); anything longer is not one.
constexpr std::size_t kMaxLanguageCodeLength = 16;

}  // namespace ot::i18n
