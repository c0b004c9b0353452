#pragma once
// The subtitle display of a plot: types each line out, a tap finishes or advances it, the tap
// after the last line closes the display and runs the completion action.

#include <cstdint>
#include <functional>

#include "game/data/PlotCfg.h"
#include "platform/anim/Tween.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ot {

class Button;
class Text;

/// On the subtitle display object of the HUD (hidden until the first Show). Layout fields
/// "subtitleMask" (shown with the text), "contentTxt" (where lines are typed) and "tapArea" (the
/// button whose clicks the manager takes as its taps, attached when it wakes). Typing runs on
/// unscaled time, 0.1 s a character, so it goes on while the plot holds the game's time; the
/// pause panel holds the typing itself until it resumes.
class SubtitleManager : public Behaviour {
public:
    Ref<GameObject> subtitleMask;
    Ref<Text> contentTxt;
    Ref<Button> tapArea;
    Tween textTweener;
    bool bComplete = false;
    std::int32_t curContentIndex = 0;
    PlotCfg curPlot;
    std::function<void()> onPlotComplete;

    /// Shows the plot from its first line; `onComplete` runs once, after the last line is closed.
    /// A plot without lines shows nothing and completes at once (the caller has paused the game).
    void Show(const PlotCfg& plot, std::function<void()> onComplete);
    /// A tap: finishes the line being typed, else moves to the next line, else closes.
    void OnClick();
    /// Types the current line.
    void ShowContent();
    bool IsLastContent() const;
    /// Hides the display and its mask and empties the text.
    void Close();

    static void Reflect(TypeBuilder<SubtitleManager>& t);

    /// Typing pace: seconds per character.
    static constexpr float kSecondsPerCharacter = 0.1f;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetText(std::string_view text);
    static std::string TranslateLine(const std::string& line);
    void Complete();
};

}  // namespace ot
