#include "game/ai/SubtitleManager.h"

#include <string>
#include <utility>

#include "platform/anim/TextTypingDriver.h"
#include "platform/anim/Tweens.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/i18n/Tr.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace ot {

void SubtitleManager::Reflect(TypeBuilder<SubtitleManager>& t) {
    t.Field("subtitleMask", &SubtitleManager::subtitleMask)
        .Field("contentTxt", &SubtitleManager::contentTxt)
        .Field("tapArea", &SubtitleManager::tapArea);
}

// Layouts cannot bind methods, so the manager takes its tap control's clicks itself; Awake runs
// once, whether the display wakes at load or at its first Show.
void SubtitleManager::Awake() {
    if (Button* tap = tapArea.get()) tap->AddClickListener([this] { OnClick(); });
}

void SubtitleManager::OnDestroy() {
    textTweener.Kill();
}

void SubtitleManager::Show(const PlotCfg& plot, std::function<void()> onComplete) {
    textTweener.Kill();
    onPlotComplete = std::move(onComplete);
    bComplete = false;
    if (plot.ContentList.empty()) {
        Log::Warning("plot ", plot.Id, " has no lines; nothing is shown");
        curPlot = PlotCfg{};
        Complete();
        return;
    }
    gameObject().SetActive(true);
    if (GameObject* mask = subtitleMask.get()) mask->SetActive(true);
    curContentIndex = 0;
    curPlot = plot;
    ShowContent();
}

// A plot line is "<speaker's role type>:<text>"; only the text is the player's to read.
std::string SubtitleManager::TranslateLine(const std::string& line) {
    const std::size_t colon = line.find(':');
    const bool numbered = colon != std::string::npos && colon > 0 && line.find_first_not_of("0123456789") == colon;
    if (!numbered) return Tr(line);
    return line.substr(0, colon + 1) + Tr(std::string_view(line).substr(colon + 1));
}

void SubtitleManager::ShowContent() {
    bComplete = false;
    SetText("");
    if (curContentIndex < 0 || static_cast<std::size_t>(curContentIndex) >= curPlot.ContentList.size()) return;
    // Typed in the player's language: the partial lines are then already translated.
    const std::string line = TranslateLine(curPlot.ContentList[static_cast<std::size_t>(curContentIndex)]);
    Text* text = contentTxt.get();
    if (text == nullptr) {
        // Nothing to type into: the line counts as shown so taps still lead through the plot.
        bComplete = true;
        return;
    }
    text->SetRichText(true);
    const std::size_t characters = TextTypingDriver::Cuts(line, true).size() - 1;
    const float seconds = static_cast<float>(characters) * kSecondsPerCharacter;
    Ref<Text> target = text;
    textTweener.Kill();
    textTweener = Tweens::Typing(
                      text,
                      [target](std::string_view shown) {
                          if (Text* t = target.get()) t->SetText(std::string(shown));
                      },
                      line, seconds, true)
                      .SetUpdate(true)
                      .OnComplete([this] { bComplete = true; });
}

void SubtitleManager::OnClick() {
    if (curPlot.ContentList.empty()) return;  // not showing a plot
    if (!bComplete) {
        textTweener.Complete();
        bComplete = true;  // also when the tween was already gone
        return;
    }
    if (IsLastContent()) {
        Close();
        Complete();
        return;
    }
    ++curContentIndex;
    ShowContent();
}

bool SubtitleManager::IsLastContent() const {
    return curPlot.ContentList.size() == static_cast<std::size_t>(curContentIndex) + 1;
}

void SubtitleManager::Close() {
    textTweener.Kill();
    gameObject().SetActive(false);
    SetText("");
    if (GameObject* mask = subtitleMask.get()) mask->SetActive(false);
}

void SubtitleManager::SetText(std::string_view text) {
    if (Text* t = contentTxt.get()) t->SetText(std::string(text));
}

// The action is taken out first: it may show another plot, which sets a new one.
void SubtitleManager::Complete() {
    curPlot = PlotCfg{};
    std::function<void()> done = std::move(onPlotComplete);
    onPlotComplete = nullptr;
    if (done) done();
}

}  // namespace ot
