// The mission panel's lines for each kind of condition.
#include <gtest/gtest.h>

#include "game/ui/UIMissionPanel.h"
#include "platform/ui/Text.h"
#include "support/EngineTest.h"

namespace ot::test {
namespace {

// `required` decides which lines appear and in what order; `reached` supplies the second number of
// each.
struct PanelCase {
    std::vector<PassCondition> required;
    std::vector<PassCondition> reached;
    std::string shown;
};

class MissionPanelTest : public EngineTest {};

TEST_F(MissionPanelTest, shows_one_line_per_required_condition_in_its_format) {
    using C = ECondition;
    // An UntilDead line shows only the reached time, as minutes and seconds, and ends without a
    // line break: 95 s gives 01:35. For 3725 s, which is 1 h 2 min 5 s, the expected text is
    // 02:05.
    const PanelCase cases[] = {
        {{{C::KillCount, 30}, {C::SaveSurviver, 3}},
         {{C::KillCount, 5}, {C::SaveSurviver, 1}},
         "击杀敌人( 30 / 5 )\n拯救幸存者( 3 / 1)\n"},
        {{{C::SurviveTime, 120}}, {{C::SurviveTime, 40}}, "存活时间( 120 / 40)\n"},
        {{{C::UntilDead, 0}}, {{C::UntilDead, 95}}, "生存时间( 01:35 )"},
        {{{C::SurviveTime, 90}, {C::UntilDead, 0}},
         {{C::SurviveTime, 7}, {C::UntilDead, 3725}},
         "存活时间( 90 / 7)\n生存时间( 02:05 )"},
        {{}, {}, ""},
    };
    GameObject& go = Make("Panel");
    Text& content = go.AddComponent<Text>();
    UIMissionPanel& panel = go.AddComponent<UIMissionPanel>();
    panel.content = &content;
    // One panel serves all the cases, so each refresh must replace the former text; the last case
    // expects it to become empty.
    for (const PanelCase& c : cases) {
        // New for each case, so no progress is left over from the one before.
        std::map<ECondition, PassCondition> progress;
        for (const PassCondition& p : c.reached) progress[p.Type] = p;
        panel.RefreshMission(progress, c.required);
        EXPECT_EQ(content.text(), c.shown);
    }
}

}  // namespace
}  // namespace ot::test
