#pragma once
// One compiled gettext catalogue (.mo): the translations of one language, by original text.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ot {

/// Reads the GNU .mo format of either byte order, checking every offset and length against the
/// data, so a damaged or hostile file is refused with a reason instead of read past its end.
/// Only UTF-8 catalogues are accepted. The header entry (empty original) is kept apart; plural
/// entries keep their first form; entries with an empty translation are skipped. Translations
/// whose "{N}" placeholders differ from their original's are dropped with a warning, so the
/// original is shown and a format never loses or gains an argument.
class MoCatalog {
public:
    /// Parses `data`; on failure returns nothing and sets `error` (when given) to why.
    static std::optional<MoCatalog> Parse(std::string_view data, std::string_view sourceName,
                                          std::string* error = nullptr);
    /// Reads and parses a file; failures are logged with the file's name.
    static std::optional<MoCatalog> Load(const std::string& path);

    /// The translation of `original`, or null when the catalogue has none.
    const std::string* Find(std::string_view original) const;
    std::size_t size() const { return entries_.size(); }
    /// The catalogue's header (the translation of the empty original), "" when absent.
    const std::string& header() const { return header_; }
    /// Originals whose translations were refused for changed placeholders.
    const std::vector<std::string>& refused() const { return refused_; }

    /// The "{N}" placeholders of a text, sorted (a format may reorder them, not change them).
    static std::vector<int> Placeholders(std::string_view text);

private:
    std::map<std::string, std::string, std::less<>> entries_;
    std::string header_;
    std::vector<std::string> refused_;
};

}  // namespace ot
