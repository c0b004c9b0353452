/*
 * Builds one row per setting and steps its value by arrow button or key. Build fills keys_ and
 * then rows_ in the same order, so one index serves the keys, the rows, the focus and the button
 * callbacks. Both input paths end in Change, which finds the stored value among the row's choices,
 * hands the neighbouring one to GameSettings and redraws. Values are kept as document strings and
 * turned into display text only when shown.
 */
#include "game/ui/UISettings.h"

#include <algorithm>

#include "game/input/ActionSystem.h"
#include "game/settings/GameSettings.h"
#include "game/sound/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/i18n/Localization.h"
#include "platform/i18n/Tr.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace ot {

namespace {

constexpr int kVolumeStep = 10;

// The Chinese originals: the rows' texts look them up themselves, so a change of language
// shows in them at once.
std::string Label(std::string_view key) {
    // A key without a label here falls through to the end and is shown as it is.
    if (key == Settings::kMusicVolume) return "音乐音量";
    if (key == Settings::kEffectsVolume) return "音效音量";
    if (key == Settings::kFullscreen) return "全屏";
    if (key == Settings::kVsync) return "垂直同步";
    if (key == Settings::kFrameCap) return "帧率上限";
    if (key == Settings::kControlScheme) return "操作方式";
    if (key == Settings::kScreenShake) return "屏幕震动";
    if (key == Settings::kLanguage) return "语言";
    return std::string(key);
}

// The values a row steps through, in order, as the document writes them.
std::vector<std::string> Choices(std::string_view key) {
    if (key == Settings::kMusicVolume || key == Settings::kEffectsVolume) {
        std::vector<std::string> v;
        // Gives "0", "10" and so on up to "100", eleven values; the step must divide 100 for the
        // top volume to be reachable.
        for (int i = 0; i <= 100; i += kVolumeStep) v.push_back(std::to_string(i));
        return v;
    }
    if (key == Settings::kFrameCap) return {"30", "60", "120", "none"};
    if (key == Settings::kControlScheme) return {"classic", "mouse_aim"};
    if (key == Settings::kLanguage) {
        std::vector<std::string> v{""};
        for (std::string& code : Localization::ShippedLanguages()) v.push_back(std::move(code));
        return v;
    }
    // Every key not handled above is treated as a switch, so a new setting with other values needs
    // its own branch.
    return {"false", "true"};
}

// Most values are matched whatever the key, so a new choice spelled like one of these would take
// over its text.
std::string Shown(std::string_view key, const std::string& value) {
    if (value == "true") return "开";
    if (value == "false") return "关";
    if (value == "none") return "不限";
    if (value == "classic") return "经典";
    if (value == "mouse_aim") return "鼠标瞄准";
    if (key == Settings::kLanguage && value.empty()) return "跟随系统";
    return value;
}

void PlayUi(const char* clip) {
    if (SoundManager* sm = SoundManager::Instance()) sm->UIPlay(clip);
}

Text* ChildText(GameObject& row, std::string_view name) {
    Transform* t = row.transform().Find(name);
    return t != nullptr ? t->gameObject().GetComponent<Text>() : nullptr;
}

Button* ChildButton(GameObject& row, std::string_view name) {
    Transform* t = row.transform().Find(name);
    return t != nullptr ? t->gameObject().GetComponent<Button>() : nullptr;
}

}  // namespace

void UISettings::Reflect(TypeBuilder<UISettings>& t) {
    t.Field("rowTemplate", &UISettings::rowTemplate)
        .Field("rows", &UISettings::rows)
        .Field("closeBtn", &UISettings::closeBtn)
        .Field("rowHeight", &UISettings::rowHeight);
}

void UISettings::Awake() {
    ActionSystem::Install();
    if (Button* b = closeBtn.get())
        b->AddClickListener([this] {
            PlayUi("button");
            Close();
        });
    Build();
}

void UISettings::Build() {
    // Awake and Open both call this, and the flag keeps the second call from adding the keys and
    // rows again.
    if (built_) return;
    built_ = true;
    for (const char* key :
         {"music_volume", "effects_volume", "fullscreen", "vsync", "frame_cap", "control_scheme", "screen_shake"}) {
        keys_.emplace_back(key);
    }
    // With a single shipped language there is nothing to choose, so the row is left out.
    if (Localization::ShippedLanguages().size() > 1) keys_.emplace_back(Settings::kLanguage);
    const GameObject* tpl = rowTemplate.get();
    if (tpl == nullptr) return;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        GameObject* row = Instantiate(*tpl, rows.get());
        if (row == nullptr) break;
        row->SetActive(true);
        if (auto* rt = row->GetComponent<RectTransform>()) {
            // Rows stack downwards from the anchor: at a height of 58, row 2 sits at y = -116.
            rt->SetAnchoredPosition({0.0f, -rowHeight * static_cast<float>(i)});
        }
        if (Text* label = ChildText(*row, "Label")) label->SetText(Label(keys_[i]));
        // The index is captured by value because the loop variable is gone by the time a click
        // arrives.
        if (Button* prev = ChildButton(*row, "Prev")) prev->AddClickListener([this, i] { Change(i, -1); });
        if (Button* next = ChildButton(*row, "Next")) next->AddClickListener([this, i] { Change(i, 1); });
        rows_.push_back({ChildText(*row, "Value"), row});
    }
    Refresh();
}

void UISettings::Open() {
    gameObject().SetActive(true);
    // Does nothing if Awake has already built the rows; the focus then returns to the first row.
    Build();
    focus_ = 0;
    Refresh();
}

void UISettings::Close() {
    // The frame is noted only if the panel was open, so a repeated Close does not make
    // closedThisFrame true again.
    if (isOpen()) closedFrame_ = Time::frameCount();
    gameObject().SetActive(false);
}

bool UISettings::isOpen() const {
    return gameObject().activeSelf();
}

bool UISettings::closedThisFrame() const {
    return closedFrame_ == Time::frameCount();
}

void UISettings::Change(std::size_t index, int step) {
    if (index >= keys_.size()) return;
    const std::string& key = keys_[index];
    const std::vector<std::string> choices = Choices(key);
    const std::string now = GameSettings::Current().Get(key);
    const auto at = std::find(choices.begin(), choices.end(), now);
    // A stored value that is not among the choices, such as a volume of 55, has no neighbours;
    // either arrow then selects the first choice.
    std::size_t i = at == choices.end() ? 0 : static_cast<std::size_t>(at - choices.begin());
    // Volumes stop at their ends; the other rows go round.
    const bool volume = key == Settings::kMusicVolume || key == Settings::kEffectsVolume;
    if (at == choices.end()) {
        i = 0;
    } else if (step > 0) {
        // Volume 100 stays at 100, while a frame cap of "none" goes round to "30".
        i = i + 1 < choices.size() ? i + 1 : (volume ? i : 0);
    } else if (step < 0) {
        // Testing i > 0 first keeps the unsigned index from wrapping below zero.
        i = i > 0 ? i - 1 : (volume ? 0 : choices.size() - 1);
    }
    PlayUi("button");
    GameSettings::Change(key, choices[i]);
    Refresh();
}

std::string UISettings::ValueText(std::size_t index) const {
    if (index >= keys_.size()) return {};
    // This returns a plain string with no Text to look it up, so the translation happens here.
    return Tr(Shown(keys_[index], GameSettings::Current().Get(keys_[index])));
}

void UISettings::Refresh() {
    // Runs over rows_ rather than keys_, since building may have stopped early and left fewer rows
    // than keys.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (Text* v = rows_[i].value.get()) v->SetText(Shown(keys_[i], GameSettings::Current().Get(keys_[i])));
        if (GameObject* o = rows_[i].object.get()) o->transform().SetLocalScale(Vec3(i == focus_ ? 1.04f : 1.0f));
    }
}

void UISettings::Update() {
    // Also guards the modulo below, which would divide by zero with no keys.
    if (keys_.empty()) return;
    if (Actions::Pressed(GameAction::Back) || Actions::Pressed(GameAction::Pause)) {
        Close();
        return;
    }
    if (Actions::Pressed(GameAction::Down)) focus_ = (focus_ + 1) % keys_.size();
    // The size is added before subtracting 1 so the unsigned value cannot wrap: with 7 keys, row 0
    // goes to (0 + 7 - 1) % 7 = 6.
    if (Actions::Pressed(GameAction::Up)) focus_ = (focus_ + keys_.size() - 1) % keys_.size();
    // The focus has already moved, so Down and Right in the same frame change the newly focused
    // row.
    if (Actions::Pressed(GameAction::Right) || Actions::Pressed(GameAction::Confirm)) Change(focus_, 1);
    if (Actions::Pressed(GameAction::Left)) Change(focus_, -1);
    // Change redraws by itself; only a move of the focus still needs it here.
    if (Actions::Pressed(GameAction::Down) || Actions::Pressed(GameAction::Up)) Refresh();
}

}  // namespace ot
