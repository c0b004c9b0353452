// Every shipped scene in every shipped language: no text spills out of its rectangle, and in a
// language other than Chinese no text is left in Chinese (the lookup's misses stay empty). The
// hidden panels are opened and the changing texts filled with their longest likely values.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/ai/SubtitleManager.h"
#include "game/data/GlobalConfig.h"
#include "game/data/PassCondition.h"
#include "game/flow/EndlessMode.h"
#include "game/flow/GamePause.h"
#include "game/flow/ScoreBook.h"
#include "game/flow/UILeaderboard.h"
#include "game/settings/GameSettings.h"
#include "game/settings/LanguageSetting.h"
#include "game/support/GameTest.h"
#include "game/ui/MsgBoxManager.h"
#include "game/ui/UIMissionPanel.h"
#include "game/ui/UISettings.h"
#include "game/ui/UIStore.h"
#include "platform/core/GameObject.h"
#include "platform/i18n/Localization.h"
#include "platform/i18n/Tr.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace ot::test {
namespace {

// Sweeps the shipped scenes in each shipped language, opening panels and filling them with long
// values, and checks the visible strings after each change. The sweep sets `language_` and
// `scene_` before checking, since Where() builds the failure labels from them, while PathOf names
// the offending object by its place in the hierarchy. Lookups that fail are gathered by
// Localization over a whole language and judged once its scenes are done. The other two tests
// change the language through the settings instead, and check that texts already on screen follow.
std::string PathOf(const GameObject& object) {
    std::string path = object.name();
    for (const Transform* t = object.transform().parent(); t != nullptr; t = t->parent()) {
        path = t->gameObject().name() + "/" + path;
    }
    return path;
}

class LanguageTest : public GameTest {
protected:
    /// Texts of the scene (hidden ones too) that spill or, outside Chinese, show Chinese.
    void ExpectEveryTextFits(const std::string& where) {
        // Read on each call, since the sweep changes the language between calls.
        const bool chinese = Localization::Get().language() == "zh";
        for (Text* t : FindObjectsOfType<Text>(true)) {
            const std::string& shown = t->shownText();
            // An untranslated text shows nothing and so can neither spill nor show Chinese; the
            // check of the misses at the end of the sweep catches it instead.
            if (shown.empty()) continue;
            const std::string path = PathOf(t->gameObject());
            EXPECT_FALSE(t->Overflows()) << where << ": " << path << " \"" << shown << "\" needs "
                                         << t->preferredWidth() << " x " << t->preferredHeight() << " in "
                                         << t->rectTransform()->rect().width << " x "
                                         << t->rectTransform()->rect().height;
            if (!chinese) {
                EXPECT_FALSE(Localization::ContainsChinese(shown)) << where << ": " << path << " \"" << shown << "\"";
            }
        }
    }
    void ShowEveryBoxAndMessage() {
        MsgBoxManager* boxes = MsgBoxManager::Instance();
        // A scene without the box manager has no messages to show, so it is skipped rather than
        // failed.
        if (boxes == nullptr) return;
        boxes->ShowRedMsg("金币不足");
        boxes->ShowRedMsg("背包已满无法购买");
        Step();
        ExpectEveryTextFits(Where("red messages"));
        // Built again on each call because the reward line is formatted here, in the language set
        // at that moment; a static table would keep the first language's wording. The other
        // entries are handed over in Chinese, and outside Chinese they must reach the screen
        // translated.
        const std::pair<const char*, std::string> shown[] = {{"游戏结束", TrFormat("生存时间奖励 [{0}]金币", 99999)},
                                                             {"提  示", "是否丢弃该道具"},
                                                             {"提示", "成功获得100金币"},
                                                             {"获取失败", "每天最多奖励3次"}};
        for (const auto& [title, content] : shown) {
            MsgParam param;
            param.Title = title;
            param.Content = content;
            boxes->ShowMsgBox(EMsgBox::Ok, param);
            Step();
            ExpectEveryTextFits(Where(title));
            // Closed and given a frame before the next box opens, so each check sees one box with
            // its own title and content.
            boxes->OnClickClose();
            Step();
        }
    }
    // Gives labels such as "en game store".
    std::string Where(const std::string& what) const { return language_ + " " + scene_ + " " + what; }

    std::string language_;
    std::string scene_;
};

TEST_F(LanguageTest, every_shipped_scene_fits_its_texts_in_each_language_and_english_leaves_none_in_chinese) {
    const std::vector<std::string> languages = Localization::ShippedLanguages();
    // With fewer than two languages the sweep could pass without testing a translation. The same
    // goes for the scene count below: a wrong or empty folder must not count as success.
    ASSERT_GE(languages.size(), 2u) << "English is shipped";
    std::vector<std::string> scenes;
    // Looks only at the folder's own files, not at subfolders. The order of the entries is
    // unspecified, which does no harm because each scene is loaded afresh and named in the labels.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(OT_SOURCE_ASSETS) / "Scenes")) {
        if (entry.path().extension() == ".json") scenes.push_back(entry.path().stem().string());
    }
    ASSERT_GE(scenes.size(), 3u);
    for (const std::string& language : languages) {
        language_ = language;
        ASSERT_TRUE(Localization::Get().SetLanguage(language));
        // Starts the language with an empty list, so what the final check finds belongs to this
        // language and not to the one before.
        Localization::Get().ClearMisses();
        for (const std::string& scene : scenes) {
            scene_ = scene;
            ASSERT_TRUE(engine().LoadSceneNow(scene)) << scene;
            Step(2);
            ExpectEveryTextFits(Where("as loaded"));
            // The search includes inactive objects, because these panels start hidden. A scene
            // that lacks one skips its block, so the same loop serves menus and levels.
            if (UIStore* store = FindObjectOfType<UIStore>(true)) {
                store->Show();
                Step(2);
                ExpectEveryTextFits(Where("store"));
                store->Close();
                Step();
            }
            if (UIMissionPanel* panel = FindObjectOfType<UIMissionPanel>(true)) {
                const std::vector<PassCondition> required = {
                    {ECondition::KillCount, 999}, {ECondition::SaveSurviver, 99}, {ECondition::SurviveTime, 9999}};
                std::map<ECondition, PassCondition> reached;
                // Progress equals the requirement, so both numbers of a line have their full
                // width, for example 999 of 999.
                for (const PassCondition& r : required) reached[r.Type] = r;
                panel->RefreshMission(reached, required);
                Step();
                ExpectEveryTextFits(Where("mission panel"));
                // An endless goal has no target, hence the required 0; the time reached, 35999 s,
                // is one second short of ten hours.
                panel->RefreshMission({{ECondition::UntilDead, {ECondition::UntilDead, 35999}}},
                                      {{ECondition::UntilDead, 0}});
                Step();
                ExpectEveryTextFits(Where("last level"));
            }
            if (UILeaderboard* board = FindObjectOfType<UILeaderboard>(true)) {
                // Adds a full table's worth of wide records for both modes before the board opens,
                // so that its rows are filled when they are measured.
                for (int i = 0; i < ScoreBook::kTableSize; ++i) {
                    for (const char* mode : {ScoreBook::kStoryMode, ScoreBook::kEndlessMode}) {
                        Prefs::Current().AddScore(ScoreRecord{0, mode, 35999, 99999, 999, 999999, ""});
                    }
                }
                board->Show();
                Step();
                ExpectEveryTextFits(Where("leaderboard"));
                board->Close();
                Step();
            }
            if (EndlessMode* endless = EndlessMode::Instance()) {
                endless->StartWave(999);
                Step();
                ExpectEveryTextFits(Where("endless wave"));
            }
            if (SubtitleManager* subtitle = FindObjectOfType<SubtitleManager>(true)) {
                const PlotCfg* plot = GlobalConfig::Instance().GetPlotCfg(1);
                ASSERT_NE(plot, nullptr);
                subtitle->Show(*plot, nullptr);
                // Each line takes two clicks: the first completes the text so that it can be
                // measured at full length, the second moves on. The check has to stay between
                // them, and the second click on the last line ends the plot.
                for (std::size_t line = 0; line < plot->ContentList.size(); ++line) {
                    subtitle->OnClick();  // the whole line at once
                    Step();
                    ExpectEveryTextFits(Where("plot line " + std::to_string(line)));
                    subtitle->OnClick();
                    Step();
                }
            }
            if (GamePause* pause = FindObjectOfType<GamePause>(true)) {
                pause->Pause();
                Step();
                ExpectEveryTextFits(Where("pause"));
                pause->Resume();
                Step();
            }
            if (UISettings* settings = FindObjectOfType<UISettings>(true)) {
                // Installed before the panel opens, and again for each scene that has one, so the
                // changes below stay in memory and do not carry over to the next scene.
                GameSettings::InstallInMemory();
                settings->Open();
                Step();
                ExpectEveryTextFits(Where("settings"));
                // Every value of every row but the language (the sweep keeps its language).
                for (std::size_t row = 0; row < settings->shownKeys().size(); ++row) {
                    if (settings->shownKeys()[row] == Settings::kLanguage) continue;
                    // Opening the panel has already checked the starting value, and each step
                    // checks one more, so twelve steps cover a row of up to 13 values. A longer
                    // row needs a higher bound.
                    for (int step = 0; step < 12; ++step) {
                        settings->Change(row, 1);
                        Step();
                        ExpectEveryTextFits(Where("settings " + settings->shownKeys()[row]));
                    }
                }
                settings->Close();
                Step();
            }
            if (GameObject* canvas = GameObject::Find("Canvas")) {
                if (Transform* ad = canvas->transform().Find("Menu/AdBtn")) {
                    RunFor(1.2f);  // the local video service is ready a second after it starts
                    Button* button = ad->gameObject().GetComponent<Button>();
                    ASSERT_NE(button, nullptr);
                    ASSERT_TRUE(button->interactable());
                    button->Click();
                    Step(2);
                    // Without this object on screen the check that follows would pass without
                    // having measured the video's texts.
                    ASSERT_NE(GameObject::Find("AdVideo"), nullptr);
                    ExpectEveryTextFits(Where("video"));
                    // Gives the video time to run before the message boxes are tried in the same
                    // scene.
                    RunFor(3.5f);
                }
            }
            ShowEveryBoxAndMessage();
        }
        // Chinese is the language the texts are written in, so a missing entry matters only for
        // the others.
        if (language != "zh") {
            // The streamed message is evaluated only on failure, when the set holds at least one
            // entry, so begin() is not dereferenced on an empty set.
            EXPECT_TRUE(Localization::Get().misses().empty())
                << language << " misses " << Localization::Get().misses().size() << " texts, the first \""
                << *Localization::Get().misses().begin() << "\"";
        }
    }
}

TEST_F(LanguageTest, the_settings_panel_switches_language_and_its_own_rows_follow_at_once) {
    // The settings are replaced first, then followed, then changed, so that the change passes from
    // these settings into Localization before the scene loads in English.
    GameSettings::InstallInMemory();
    LanguageSetting::FollowSettings();
    ASSERT_TRUE(GameSettings::Change(Settings::kLanguage, "en"));
    ASSERT_TRUE(engine().LoadSceneNow("main"));
    Step(2);
    UISettings* settings = FindObjectOfType<UISettings>(true);
    ASSERT_NE(settings, nullptr);
    settings->Open();
    Step();
    const auto& keys = settings->shownKeys();
    const auto row = static_cast<std::size_t>(std::find(keys.begin(), keys.end(), Settings::kLanguage) - keys.begin());
    // A failed search yields the end, whose index equals the size, so this bound also serves as
    // the "not found" check.
    ASSERT_LT(row, keys.size()) << "the language row is shown when two languages are shipped";
    // Collects the active texts anew on each call, so it sees rows rebuilt by a change. The
    // separator keeps a search from matching across two neighbouring texts.
    const auto panelTexts = [&] {
        std::string all;
        std::vector<Text*> texts;
        settings->gameObject().GetComponentsInChildren(texts, false);
        for (Text* t : texts) all += t->shownText() + "|";
        return all;
    };
    EXPECT_FALSE(Localization::ContainsChinese(panelTexts())) << panelTexts();
    // Steps the row until Chinese comes up, wherever it stands in the list; the limit of four ends
    // the loop if it does not, and the assertion after it then fails.
    for (int i = 0; i < 4 && Localization::Get().language() != "zh"; ++i) {
        settings->Change(row, 1);
        Step();
    }
    ASSERT_EQ(Localization::Get().language(), "zh");
    const std::string chinese = panelTexts();
    EXPECT_NE(chinese.find("音乐音量"), std::string::npos) << chinese;
    EXPECT_EQ(chinese.find("Music volume"), std::string::npos) << "no row keeps its English: " << chinese;
}

TEST_F(LanguageTest, changing_the_language_setting_redraws_the_scene_in_it_at_once) {
    GameSettings::InstallInMemory();
    LanguageSetting::FollowSettings();
    ASSERT_TRUE(engine().LoadSceneNow("game"));
    RunFor(1.2f);  // the mission panel has shown the first level's line
    // Both pointers are fetched once and used across the language changes below, so the texts have
    // to be redrawn in place, without a reload of the scene.
    Text* use = GameObject::Find("Canvas")->transform().Find("HUD/UseBtn/Label")->gameObject().GetComponent<Text>();
    Text* mission =
        GameObject::Find("Canvas")->transform().Find("HUD/MissionPanel/Content")->gameObject().GetComponent<Text>();
    ASSERT_NE(use, nullptr);
    ASSERT_NE(mission, nullptr);
    EXPECT_EQ(use->shownText(), "使用");
    // Kept for the comparison at the end: after the trip through English the line must return with
    // the same words and the same numbers.
    const std::string chineseMission = mission->shownText();
    EXPECT_TRUE(Localization::ContainsChinese(chineseMission)) << chineseMission;

    // A code with a region selects its base language: en_US gives "en" here and zh_CN gives
    // Chinese below.
    ASSERT_TRUE(GameSettings::Change(Settings::kLanguage, "en_US"));
    Step();
    EXPECT_EQ(Localization::Get().language(), "en");
    EXPECT_EQ(use->shownText(), "Use");
    EXPECT_FALSE(Localization::ContainsChinese(mission->shownText())) << mission->shownText();
    EXPECT_NE(mission->shownText().find("Kill enemies"), std::string::npos) << mission->shownText();

    ASSERT_TRUE(GameSettings::Change(Settings::kLanguage, "fr"));  // a valid code, not shipped
    Step();
    // An unshipped language leaves the current one in place and logs a warning, so the screen is
    // not left without texts.
    EXPECT_EQ(Localization::Get().language(), "en");
    EXPECT_TRUE(Log::Contains("language 'fr' is not shipped", LogLevel::Warning));

    ASSERT_TRUE(GameSettings::Change(Settings::kLanguage, "zh_CN"));
    Step();
    EXPECT_EQ(use->shownText(), "使用");
    EXPECT_EQ(mission->shownText(), chineseMission);
}

}  // namespace
}  // namespace ot::test
