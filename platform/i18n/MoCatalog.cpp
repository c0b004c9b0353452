/*
 * Turns the bytes of a compiled gettext catalogue into a map from original text to translation.
 * Load checks the file's size, reads it whole and hands the bytes to Parse, which validates the
 * header and both string tables before walking the entry pairs. The byte order is settled once,
 * from the magic number, and passed to each later read. A structural error rejects the whole
 * catalogue with a reason, while a translation with changed placeholders costs only that entry.
 */
#include "platform/i18n/MoCatalog.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/Log.h"
#include "platform/i18n/I18nTuning.h"

namespace ot {

namespace {

// Both values are compared with a little-endian read: a little-endian file gives the first, a
// big-endian one the second.
constexpr std::uint32_t kMagic = 0x950412deu;
constexpr std::uint32_t kMagicSwapped = 0xde120495u;
constexpr std::size_t kHeaderBytes = 28;  // magic, revision, count, two table offsets, hash size and offset

// The caller must make sure that four bytes exist at `at`. Building the value from shifts makes it
// independent of the host's byte order and alignment, and the cast through unsigned char keeps
// bytes from 0x80 up from sign-extending.
std::uint32_t ReadU32(std::string_view data, std::size_t at, bool swapped) {
    const auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + i])); };
    const std::uint32_t v = b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24);
    if (!swapped) return v;
    return ((v & 0xffu) << 24) | ((v & 0xff00u) << 8) | ((v >> 8) & 0xff00u) | (v >> 24);
}

// The string that table entry `index` of the table at `table` describes, if it lies inside the data.
bool ReadString(std::string_view data, std::uint64_t table, std::uint32_t index, bool swapped, std::string_view& out) {
    // An entry is 8 bytes, length then offset. Table 28 with index 2 gives 44, so bytes 44 to 51
    // must exist. The 64-bit sum cannot wrap around and slip past the check.
    const std::uint64_t entry = table + std::uint64_t{index} * 8u;
    if (entry + 8u > data.size()) return false;
    const std::uint32_t length = ReadU32(data, static_cast<std::size_t>(entry), swapped);
    const std::uint32_t offset = ReadU32(data, static_cast<std::size_t>(entry + 4u), swapped);
    // The string is followed by its terminating NUL, which must be inside the data too.
    if (std::uint64_t{offset} + length + 1u > data.size()) return false;
    // The result is a view into `data`, valid only as long as those bytes are.
    out = data.substr(offset, length);
    return true;
}

bool Fail(std::string* error, std::string why) {
    if (error != nullptr) *error = std::move(why);
    return false;
}

std::string Lower(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// True when the header names no charset or names UTF-8.
bool HeaderIsUtf8(std::string_view header) {
    const std::string h = Lower(header);
    const std::size_t at = h.find("charset=");
    if (at == std::string::npos) return true;
    // Skips the 8 characters of "charset=". "charset=UTF-8\n" yields "utf-8" after lowering; a
    // charset left blank yields "" and counts as not UTF-8.
    const std::size_t start = at + 8;
    std::size_t end = start;
    while (end < h.size() && h[end] != '\n' && h[end] != ';' && h[end] != ' ') ++end;
    const std::string charset = h.substr(start, end - start);
    return charset == "utf-8" || charset == "utf8";
}

}  // namespace

// Repeats are kept, so "{1} {0} {1}" gives 0, 1, 1 and a translation that drops one of them no
// longer matches.
std::vector<int> MoCatalog::Placeholders(std::string_view text) {
    std::vector<int> found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{') continue;
        std::size_t j = i + 1;
        int value = 0;
        // At most three digits, so the number cannot overflow; longer runs are plain text.
        while (j < text.size() && j - i <= 3 && std::isdigit(static_cast<unsigned char>(text[j]))) {
            value = value * 10 + (text[j] - '0');
            ++j;
        }
        // Needs at least one digit and a closing brace, so "{}" and "{1234}" are plain text. After
        // a miss the scan resumes at the next character, which lets "{{0}" still yield 0.
        if (j > i + 1 && j < text.size() && text[j] == '}') {
            found.push_back(value);
            i = j;
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::optional<MoCatalog> MoCatalog::Parse(std::string_view data, std::string_view sourceName, std::string* error) {
    if (data.size() < kHeaderBytes) {
        Fail(error, "too short for a catalogue header");
        return std::nullopt;
    }
    // Read unswapped, because the byte order is not known until this value has been compared.
    const std::uint32_t magic = ReadU32(data, 0, false);
    if (magic != kMagic && magic != kMagicSwapped) {
        Fail(error, "not a compiled gettext catalogue (bad magic number)");
        return std::nullopt;
    }
    const bool swapped = magic == kMagicSwapped;
    const std::uint32_t revision = ReadU32(data, 4, swapped);
    // The major revision is in the upper 16 bits; 0 and 1 pass with any minor revision.
    if ((revision >> 16) > 1) {
        Fail(error, "unknown catalogue revision " + std::to_string(revision >> 16));
        return std::nullopt;
    }
    const std::uint32_t count = ReadU32(data, 8, swapped);
    const std::uint64_t originals = ReadU32(data, 12, swapped);
    const std::uint64_t translations = ReadU32(data, 16, swapped);
    if (count > i18n::kMaxCatalogEntries) {
        Fail(error, "entry count " + std::to_string(count) + " is not believable");
        return std::nullopt;
    }
    if (originals + std::uint64_t{count} * 8u > data.size() || translations + std::uint64_t{count} * 8u > data.size()) {
        Fail(error, "string tables run past the end of the file");
        return std::nullopt;
    }
    MoCatalog catalog;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string_view original;
        std::string_view translation;
        if (!ReadString(data, originals, i, swapped, original) ||
            !ReadString(data, translations, i, swapped, translation)) {
            Fail(error, "entry " + std::to_string(i) + " points outside the file");
            return std::nullopt;
        }
        // Plural entries hold "singular\0plural" and one translation per form: keep the first.
        original = original.substr(0, original.find('\0'));
        // Without a NUL, find returns npos and substr keeps the whole string.
        translation = translation.substr(0, translation.find('\0'));
        if (original.empty()) {
            catalog.header_ = std::string(translation);
            continue;
        }
        // Left out of the map, so Find returns null for an untranslated text.
        if (translation.empty()) continue;
        // Both lists are sorted, so "{0} / {1}" matches "{1} / {0}", but not "{0}" alone.
        if (Placeholders(original) != Placeholders(translation)) {
            Log::Warning(sourceName, ": the translation of \"", original, "\" changes its placeholders (\"",
                         translation, "\"); the original is shown");
            catalog.refused_.emplace_back(original);
            continue;
        }
        // Copies both strings, since the views point into the caller's buffer. When an original
        // occurs twice, the later entry wins.
        catalog.entries_.insert_or_assign(std::string(original), std::string(translation));
    }
    // Checked after the loop because the header is found only while walking the entries. Without
    // one, header_ is empty and passes as UTF-8.
    if (!HeaderIsUtf8(catalog.header_)) {
        Fail(error, "catalogue is not UTF-8 (compile it from a UTF-8 .po file)");
        return std::nullopt;
    }
    return catalog;
}

std::optional<MoCatalog> MoCatalog::Load(const std::string& path) {
    // The error_code overload reports a missing file through `ec` instead of throwing.
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        Log::Error(path, ": cannot read the catalogue (", ec.message(), ")");
        return std::nullopt;
    }
    // Tested before reading, so an oversized file is never pulled into memory.
    if (size > i18n::kMaxCatalogBytes) {
        Log::Error(path, ": catalogue of ", size, " bytes is too large; refused");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed open sets failbit without eofbit and is caught here.
    if (!in.good() && !in.eof()) {
        Log::Error(path, ": cannot read the catalogue");
        return std::nullopt;
    }
    std::string why;
    std::optional<MoCatalog> catalog = Parse(data, path, &why);
    if (!catalog) Log::Error(path, ": ", why);
    return catalog;
}

// The map's transparent std::less<> lets a string_view be looked up without building a string. The
// pointer refers into the map and must not outlive it.
const std::string* MoCatalog::Find(std::string_view original) const {
    auto it = entries_.find(original);
    return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace ot
