// The text lookup: Chinese originals, another language's catalogue, misses, formats, switching
// and the choice of the starting language.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "platform/core/Log.h"
#include "platform/i18n/Localization.h"
#include "platform/i18n/MoWriter.h"
#include "platform/i18n/Tr.h"
#include "support/EngineTest.h"

namespace ot::test {
namespace {

// Localization is one shared object that outlives a single test, so the language and the recorded
// misses are put back both before and after each one. The reset runs inside the engine's lifetime:
// after the base SetUp and before the base TearDown.
class LocalizationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Localization::Get().SetLanguage("zh");
        Localization::Get().ClearMisses();
    }
    void TearDown() override {
        Localization::Get().SetLanguage("zh");
        Localization::Get().ClearMisses();
        EngineTest::TearDown();
    }
    // An English catalogue built in memory, so these tests do not depend on the shipped file. The
    // last entry adds a {1} its original lacks, which makes Parse refuse that entry alone. The
    // result is dereferenced unchecked, so the entries must always form a valid catalogue.
    static MoCatalog English() {
        return *MoCatalog::Parse(MoWriter::Build({{"", "charset=UTF-8"},
                                                  {"确定", "OK"},
                                                  {"击杀敌人( {0} / {1} )", "Kill enemies ({0} / {1})"},
                                                  {"{0}对{1}", "{1} against {0}"},
                                                  {"生存时间( {0} )", "Time alive {0} {1}"}}),
                                 "en.mo");
    }
};

TEST_F(LocalizationTest, chinese_shows_every_original_as_written_and_records_no_misses) {
    EXPECT_EQ(Tr("确定"), "确定");
    EXPECT_EQ(Tr("从未翻译"), "从未翻译");
    EXPECT_EQ(TrFormat("击杀敌人( {0} / {1} )", 3, 8), "击杀敌人( 3 / 8 )");
    // The originals are Chinese, so even a text that no catalogue holds is not a miss here.
    EXPECT_TRUE(Localization::Get().misses().empty());
}

TEST_F(LocalizationTest, another_language_shows_its_translations_and_records_chinese_misses_only) {
    Localization& l10n = Localization::Get();
    l10n.UseCatalog("en", English());
    EXPECT_EQ(l10n.language(), "en");
    EXPECT_EQ(Tr("确定"), "OK");
    EXPECT_EQ(TrFormat("击杀敌人( {0} / {1} )", 3, 8), "Kill enemies (3 / 8)");
    EXPECT_EQ(TrFormat("{0}对{1}", "A", "B"), "B against A") << "a translation may reorder placeholders";
    // The refused entry is missing from the catalogue, so the lookup falls back to the original
    // and still fills in the number.
    EXPECT_EQ(TrFormat("生存时间( {0} )", 12), "生存时间( 12 )") << "changed placeholders: the original";
    EXPECT_EQ(Tr("从未翻译"), "从未翻译");
    // This text and the next two have no translation either, but they contain no Chinese and so
    // are not recorded as misses.
    EXPECT_EQ(Tr("00:00"), "00:00");
    EXPECT_EQ(Tr("×"), "×");
    EXPECT_EQ(Tr("OK"), "OK");
    EXPECT_EQ(l10n.misses(), (std::set<std::string, std::less<>>{"从未翻译", "生存时间( {0} )"}));
    EXPECT_TRUE(Log::Contains("changes its placeholders", LogLevel::Warning));
}

TEST_F(LocalizationTest, formats_keep_unmatched_placeholders_and_print_numbers_plainly) {
    // The float prints without trailing zeros, and the double dash is the separator followed by
    // the sign of -7.
    EXPECT_EQ(TrFormat("{0}-{1}-{2}", 1.5f, -7, "x"), "1.5--7-x");
    // Only {0} has an argument. A number without one, a name in braces and an unclosed brace are
    // copied as they stand.
    EXPECT_EQ(TrFormat("{0} {3} {x} {", 1), "1 {3} {x} {");
    EXPECT_EQ(Localization::Substitute("{0}{0}", std::vector<std::string>{"ab"}), "abab");
}

TEST_F(LocalizationTest, switching_changes_the_version_and_a_failed_switch_keeps_the_language) {
    Localization& l10n = Localization::Get();
    const std::uint32_t before = l10n.version();
    l10n.UseCatalog("en", English());
    // Callers may rely on the version being different after a switch, not on its direction.
    EXPECT_NE(l10n.version(), before);
    const std::uint32_t english = l10n.version();
    // Codes that look like paths, an unknown one and an overlong one must all leave both the
    // language and the version alone.
    for (const char* bad : {"../../etc/passwd", "", "xx", "en/../../x", "averyveryverylonglanguagecode"}) {
        EXPECT_FALSE(l10n.SetLanguage(bad)) << bad;
        EXPECT_EQ(l10n.language(), "en") << bad;
        EXPECT_EQ(l10n.version(), english) << bad;
    }
    EXPECT_TRUE(l10n.SetLanguage("zh"));
    EXPECT_EQ(Tr("确定"), "确定");
    EXPECT_NE(l10n.version(), english);
}

TEST_F(LocalizationTest, a_damaged_catalogue_in_the_assets_is_logged_and_not_switched_to) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "Locale");
    std::ofstream(dir.path() / "Locale" / "xx.mo") << "this is a text file, not a compiled catalogue";
    // The engine from SetUp is torn down before another is built on the temporary folder, so the
    // two never exist together.
    engine_.reset();
    EngineOptions options;
    options.assetRoots = {dir.path()};
    options.settingsFile = std::filesystem::path(OT_SOURCE_ASSETS) / "ProjectSettings.json";
    engine_ = std::make_unique<Engine>(options);
    // zh is listed although the folder has no file for it, since the originals need no catalogue.
    // xx is listed because its file exists; the contents are only judged when SetLanguage loads
    // it.
    EXPECT_EQ(Localization::ShippedLanguages(), (std::vector<std::string>{"zh", "xx"}));
    EXPECT_FALSE(Localization::Get().SetLanguage("xx"));
    EXPECT_EQ(Localization::Get().language(), "zh");
    EXPECT_TRUE(Log::Contains("xx.mo: not a compiled gettext catalogue", LogLevel::Error));
}

TEST_F(LocalizationTest, the_shipped_english_catalogue_compiles_and_loads) {
    const auto shipped = Localization::ShippedLanguages();
    ASSERT_NE(std::find(shipped.begin(), shipped.end(), "en"), shipped.end());
    ASSERT_TRUE(Localization::Get().SetLanguage("en"));
    EXPECT_EQ(Tr("确定"), "OK");
    // Each translation refused for its placeholders logs a warning, so a count of zero means none
    // was dropped.
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0u) << "no refused translations in the shipped catalogue";
}

TEST(LanguageChoiceTest, command_line_then_setting_then_environment_then_chinese) {
    const std::vector<std::string> shipped{"zh", "en"};
    struct Case {
        const char* commandLine;
        const char* setting;
        // Stands in for the process environment, so the machine running the test cannot influence
        // the choice.
        std::map<std::string, std::string> env;
        const char* expected;
    };
    // Locale values are cut down to their language: en_GB and en_US.UTF-8@euro both give en.
    // LANGUAGE is a list tried from left to right, so fr_FR is passed over for en_GB before LANG
    // is looked at. LC_ALL set to C names no language and lets LC_MESSAGES decide, while a usable
    // LC_ALL wins over LANG.
    const std::vector<Case> cases = {
        {"en", "zh", {{"LANG", "zh_CN.UTF-8"}}, "en"},
        {"", "en", {{"LANG", "zh_CN.UTF-8"}}, "en"},
        {"fr", "", {{"LANG", "en_US.UTF-8"}}, "en"},  // an unshipped choice falls through
        {"", "de", {}, "zh"},
        {"", "", {{"LANGUAGE", "fr_FR:en_GB:zh"}, {"LANG", "zh_CN.UTF-8"}}, "en"},
        {"", "", {{"LANGUAGE", "fr"}, {"LC_ALL", "C"}, {"LC_MESSAGES", "en_US.UTF-8@euro"}}, "en"},
        {"", "", {{"LC_ALL", "zh_TW.UTF-8"}, {"LANG", "en_US.UTF-8"}}, "zh"},
        {"", "", {{"LANG", "C.UTF-8"}}, "zh"},
        {"", "", {{"LANG", "POSIX"}}, "zh"},
        {"", "", {}, "zh"},
    };
    for (const Case& c : cases) {
        // Returns null for an unset variable, as getenv does.
        const auto env = [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(Localization::ChooseLanguage(c.commandLine, c.setting, env, shipped), c.expected)
            << "--lang '" << c.commandLine << "', setting '" << c.setting << "'";
    }
}

TEST(LanguageChoiceTest, chinese_characters_are_told_from_other_text) {
    EXPECT_TRUE(Localization::ContainsChinese("Kill 僵尸"));
    // Full-width punctuation counts as Chinese even with no character beside it, while the
    // multi-byte ×, · and é below do not.
    EXPECT_TRUE(Localization::ContainsChinese("（"));
    EXPECT_TRUE(Localization::ContainsChinese("。"));
    EXPECT_FALSE(Localization::ContainsChinese("Time alive (12) × 3 · é"));
    // The byte 0xe4 announces three bytes but only two follow the start, so decoding has to stop
    // at the end of the string.
    EXPECT_FALSE(Localization::ContainsChinese(std::string("\xe4\xb8", 2)));  // a cut-off character
}

}  // namespace
}  // namespace ot::test
