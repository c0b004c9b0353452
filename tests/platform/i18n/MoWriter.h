/*
 * Lays out a catalogue as seven 32-bit header words, a table for the originals, a table for the
 * translations, and then the strings. Each table entry is a length and an offset from the start of
 * the file. The offsets come from the size of the string block as it grows, so both tables are
 * filled in the same pass that appends their strings. Every number goes through one helper that
 * picks the byte order.
 */
#pragma once
// Builds compiled catalogues (.mo) in memory for the reader's tests, as msgfmt lays them out.

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ot::test {

struct MoWriter {
    /// A catalogue of (original, translation) pairs, sorted as msgfmt sorts them, no hash table.
    static std::string Build(std::vector<std::pair<std::string, std::string>> entries, bool bigEndian = false) {
        std::sort(entries.begin(), entries.end());
        const auto n = static_cast<std::uint32_t>(entries.size());
        const std::uint32_t originals = 28;
        // For five entries the translations' table starts at 28 + 40 = 68 and the strings at 108.
        const std::uint32_t translations = originals + 8 * n;
        std::uint32_t strings = translations + 8 * n;
        std::string head;
        std::string tables;
        std::string body;
        const auto put = [&](std::string& out, std::uint32_t v) {
            for (int i = 0; i < 4; ++i) {
                const int shift = bigEndian ? 8 * (3 - i) : 8 * i;
                out += static_cast<char>((v >> shift) & 0xffu);
            }
        };
        put(head, 0x950412deu);
        put(head, 0);
        put(head, n);
        put(head, originals);
        put(head, translations);
        put(head, 0);
        put(head, strings);
        std::string origTable;
        std::string transTable;
        for (const auto& e : entries) {
            // The length leaves out the closing zero byte appended below.
            put(origTable, static_cast<std::uint32_t>(e.first.size()));
            put(origTable, strings + static_cast<std::uint32_t>(body.size()));
            body += e.first;
            body += '\0';
        }
        for (const auto& e : entries) {
            put(transTable, static_cast<std::uint32_t>(e.second.size()));
            put(transTable, strings + static_cast<std::uint32_t>(body.size()));
            body += e.second;
            body += '\0';
        }
        return head + origTable + transTable + body;
    }
};

}  // namespace ot::test
