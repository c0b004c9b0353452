// Compiled catalogues: both byte orders, the header, plurals, placeholders, and damaged files.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/i18n/MoCatalog.h"
#include "platform/i18n/MoWriter.h"

namespace ot::test {
namespace {

// The last pair holds a singular and a plural separated by a zero byte. The lengths are given
// because a plain literal would end at that byte: 6 + 1 + 6 = 13 bytes for the original, 3 + 1 + 4
// = 8 for the translation.
const std::vector<std::pair<std::string, std::string>> kEntries = {
    {"", "Content-Type: text/plain; charset=UTF-8\nLanguage: en\n"}, {"确定", "OK"},
    {"击杀敌人( {0} / {1} )", "Kill enemies ({0} / {1})"},           {"未译", ""},
    {std::string("一个\0多个", 13), std::string("one\0many", 8)},
};

TEST(MoCatalogTest, reads_translations_of_either_byte_order_with_header_and_first_plural_form) {
    for (bool bigEndian : {false, true}) {
        std::string error;
        auto catalog = MoCatalog::Parse(MoWriter::Build(kEntries, bigEndian), "test.mo", &error);
        ASSERT_TRUE(catalog) << error;
        ASSERT_NE(catalog->Find("确定"), nullptr);
        EXPECT_EQ(*catalog->Find("确定"), "OK");
        EXPECT_EQ(*catalog->Find("击杀敌人( {0} / {1} )"), "Kill enemies ({0} / {1})");
        // A plural entry is found by its singular alone and gives the first form.
        ASSERT_NE(catalog->Find("一个"), nullptr);
        EXPECT_EQ(*catalog->Find("一个"), "one");
        EXPECT_EQ(catalog->Find("未译"), nullptr) << "an empty translation is no translation";
        EXPECT_EQ(catalog->Find("没有"), nullptr);
        EXPECT_NE(catalog->header().find("Language: en"), std::string::npos);
        // Five entries went in; the header and the empty translation are not counted.
        EXPECT_EQ(catalog->size(), 3u);
    }
}

TEST(MoCatalogTest, refuses_a_translation_whose_placeholders_differ_and_keeps_a_reordered_one) {
    // The log is shared between tests, so older messages must go before this one looks for its
    // own.
    Log::Reset();
    auto catalog = MoCatalog::Parse(MoWriter::Build({{"", "charset=UTF-8"},
                                                     {"存活时间( {0} / {1})", "Survive ({0})"},
                                                     {"生存时间( {0} )", "Survived {0} {0}"},
                                                     {"{0}对{1}", "{1} against {0}"},
                                                     {"奖励 [{0}]", "Reward [{0}] gold"}}),
                                    "en.mo");
    ASSERT_TRUE(catalog);
    EXPECT_EQ(catalog->Find("存活时间( {0} / {1})"), nullptr);
    // Using {0} twice is also a change: how often a number appears matters, its place does not.
    EXPECT_EQ(catalog->Find("生存时间( {0} )"), nullptr);
    EXPECT_EQ(*catalog->Find("{0}对{1}"), "{1} against {0}");
    EXPECT_EQ(*catalog->Find("奖励 [{0}]"), "Reward [{0}] gold");
    EXPECT_EQ(catalog->refused().size(), 2u);
    EXPECT_TRUE(Log::Contains("en.mo: the translation of \"存活时间( {0} / {1})\" changes its placeholders",
                              LogLevel::Warning));
}

TEST(MoCatalogTest, placeholders_are_numbered_braces_only) {
    // The numbers come back sorted with repeats kept, so comparing two lists ignores order but not
    // count.
    EXPECT_EQ(MoCatalog::Placeholders("{1} {0} {1}"), (std::vector<int>{0, 1, 1}));
    // Empty, named, overlong, spaced and unclosed braces are all plain text.
    EXPECT_EQ(MoCatalog::Placeholders("{} {x} {12345} { 1} {7"), std::vector<int>{});
    // Doubled braces are no escape; the inner {0} still counts.
    EXPECT_EQ(MoCatalog::Placeholders("{{0}}"), std::vector<int>{0});
}

// Writes a 32-bit little-endian value into a built catalogue.
void Poke(std::string& data, std::size_t at, std::uint32_t v) {
    // The lowest byte goes first, so the catalogue must have been built little-endian, and at + 4
    // may not exceed its size.
    for (int i = 0; i < 4; ++i) data[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xffu);
}

TEST(MoCatalogTest, refuses_damaged_files_with_a_reason_and_never_reads_outside_them) {
    // The cases below patch copies of this one at fixed places: revision at 4, entry count at 8,
    // offset of the originals' table at 12, and the table itself from 28.
    const std::string good = MoWriter::Build(kEntries);
    struct Case {
        const char* what;
        std::string data;
        const char* reason;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", "", "too short"});
    cases.push_back({"a text file", "msgid \"\"\nmsgstr \"Content-Type: text/plain\"\n", "bad magic"});
    std::string revision = good;
    // The major revision is the upper half of the word, so this is major 2, minor 0.
    Poke(revision, 4, 2u << 16);
    cases.push_back({"a future revision", revision, "revision"});
    std::string count = good;
    // At 8 bytes per table entry this count would overflow a 32-bit size, so it must be refused
    // before any such sum is trusted.
    Poke(count, 8, 0xffffffffu);
    cases.push_back({"an absurd count", count, "not believable"});
    std::string table = good;
    Poke(table, 12, 0xfffffff0u);
    cases.push_back({"a table past the end", table, "past the end"});
    std::string offset = good;
    // Each table entry is a length followed by an offset, so the offset lies 4 bytes in.
    Poke(offset, 28 + 4, 0xfffffff0u);  // first original's offset
    cases.push_back({"a string offset past the end", offset, "outside the file"});
    std::string length = good;
    Poke(length, 28, 0xffffffffu);  // first original's length: offset + length wraps in 32 bits
    cases.push_back({"a length that wraps", length, "outside the file"});
    // The last string in the file is the OK of the entry that sorts last. Its two letters and
    // closing zero are the three bytes cut, so its offset now equals the file size and its length
    // of 2 reaches past the end.
    cases.push_back({"a cut-off file", good.substr(0, good.size() - 3), "outside the file"});
    cases.push_back({"another charset",
                     MoWriter::Build({{"", "Content-Type: text/plain; charset=GB2312\n"}, {"确定", "OK"}}),
                     "not UTF-8"});
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(MoCatalog::Parse(c.data, "bad.mo", &error)) << c.what;
        // The reason is checked as well, so a case cannot pass by being refused for something
        // else.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
    // Every prefix and every single-byte change of a good file parses or is refused; none reads
    // outside the data (the sanitizers watch).
    for (std::size_t n = 0; n < good.size(); ++n) (void)MoCatalog::Parse(good.substr(0, n), "cut.mo");
    for (std::size_t i = 0; i < good.size(); ++i) {
        std::string bent = good;
        // Flipping the top bit turns a small length or offset into a large one, and an ASCII
        // letter into a stray non-ASCII byte.
        bent[i] = static_cast<char>(bent[i] ^ 0x80);
        (void)MoCatalog::Parse(bent, "bent.mo");
    }
}

TEST(MoCatalogTest, a_missing_file_is_logged_with_its_name) {
    Log::Reset();
    EXPECT_FALSE(MoCatalog::Load("/nonexistent/xx.mo"));
    EXPECT_TRUE(Log::Contains("/nonexistent/xx.mo: cannot read the catalogue", LogLevel::Error));
}

}  // namespace
}  // namespace ot::test
