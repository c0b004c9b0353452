#pragma once
// The HUD panel listing the current level's pass conditions and their progress.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/data/PassCondition.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ot {

class Text;

/// Fields "title" (the heading, left as the layout has it) and "content" (the condition lines).
/// Refreshed by the level manager once a second, and at once when the language changes.
class UIMissionPanel : public Behaviour {
public:
    Ref<Text> title;
    Ref<Text> content;
    /// The line format of each condition kind: {0} and {1} are replaced.
    std::map<ECondition, std::string> missionContent;

    UIMissionPanel();

    /// One line per required condition, in order: {0} the required amount and {1} the progress
    /// of that kind, each line ended by "\n"; an UntilDead line shows the progress as mm:ss in {0}
    /// and has no line break.
    void RefreshMission(const std::map<ECondition, PassCondition>& passCondition,
                        const std::vector<PassCondition>& curValue);
    /// The text RefreshMission puts into `content`.
    std::string BuildMission(const std::map<ECondition, PassCondition>& passCondition,
                             const std::vector<PassCondition>& curValue) const;

    static void Reflect(TypeBuilder<UIMissionPanel>& t);

protected:
    void Update() override;

private:
    // The last refresh, so a change of language can write the lines again.
    std::map<ECondition, PassCondition> shownReached_;
    std::vector<PassCondition> shownRequired_;
    std::uint32_t shownLanguage_ = 0;
    bool refreshed_ = false;
};

}  // namespace ot
