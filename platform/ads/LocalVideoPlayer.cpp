/*
 * Plays a pretend video as a scene object and reports how it ended through a callback. Play
 * creates the object, Update counts the time down or delivers a scripted result, and every ending,
 * whether by time, skip or destruction, goes through End. The ended_ flag is what keeps the result
 * to a single report.
 */
#include "platform/ads/LocalVideoPlayer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/ads/AdsTuning.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace ot {

namespace {

// Equal anchors pin the widget to a point and make size its real size. Anchors from 0 to 1 stretch
// it with the parent, and size is then added to the parent's, so zero fills it exactly.
RectTransform& Widget(GameObject& go, Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 size) {
    auto& r = go.AddComponent<RectTransform>();
    r.SetAnchors(anchorMin, anchorMax);
    r.SetAnchoredPosition(position);
    r.SetSizeDelta(size);
    return r;
}

Text& Label(GameObject& go, const char* text, int size) {
    auto& t = go.AddComponent<Text>();
    t.SetText(text);
    t.SetFontSize(size);
    t.SetAlignment(TextAnchor::MiddleCenter);
    t.SetBestFit(true);  // a longer translation shrinks instead of spilling
    // Labels let taps through; otherwise the one on the skip button would take the press meant for
    // the button.
    t.SetRaycastTarget(false);
    return t;
}

}  // namespace

LocalVideoPlayer* LocalVideoPlayer::Play(float seconds, std::optional<VideoResult> scripted,
                                         RewardedVideoService::ResultCallback onResult) {
    GameObject& root = GameObject::Create("AdVideo");
    auto& player = root.AddComponent<LocalVideoPlayer>();
    player.onResult_ = std::move(onResult);
    player.scripted_ = scripted;
    player.remaining_ = seconds;
    // A scripted video needs no overlay, and countdown_ then stays null, which ShowCountdown
    // allows for.
    if (!scripted) player.BuildOverlay();
    return &player;
}

void LocalVideoPlayer::BuildOverlay() {
    GameObject& root = gameObject();
    root.AddComponent<RectTransform>();
    auto& canvas = root.AddComponent<Canvas>();
    canvas.SetMatchWidthOrHeight(0.5f);
    canvas.SetSortOrder(ads::kOverlaySortOrder);

    // The dark screen catches every tap, so nothing under the video can be pressed meanwhile.
    GameObject& screen = GameObject::Create("Screen", &root.transform());
    Widget(screen, Vec2(0.0f), Vec2(1.0f), Vec2(0.0f), Vec2(0.0f));
    screen.AddComponent<Image>().SetColor(Color{0.04f, 0.05f, 0.07f, 0.94f});

    GameObject& title = GameObject::Create("Title", &screen.transform());
    Widget(title, Vec2(0.5f), Vec2(0.5f), Vec2(0.0f, 80.0f), Vec2(600.0f, 80.0f));
    Label(title, ads::kOverlayTitle, 48).SetColor(Color{1.0f, 0.84f, 0.31f, 1.0f});

    GameObject& count = GameObject::Create("Countdown", &screen.transform());
    Widget(count, Vec2(0.5f), Vec2(0.5f), Vec2(0.0f, -30.0f), Vec2(300.0f, 120.0f));
    // Set before ShowCountdown, which returns without a text to write to.
    countdown_ = &Label(count, "", 96);
    ShowCountdown();

    GameObject& skip = GameObject::Create("Skip", &screen.transform());
    // Anchored to the top right corner, so the negative offsets move the button inwards.
    Widget(skip, Vec2(1.0f), Vec2(1.0f), Vec2(-110.0f, -60.0f), Vec2(160.0f, 64.0f));
    auto& skipImage = skip.AddComponent<Image>();
    skipImage.SetColor(Color{0.24f, 0.29f, 0.35f, 0.95f});
    // The picture is optional: without the file the button stays a plain coloured rectangle that
    // still works.
    if (!Resources::FindFile("Textures/UI/button", {".png"}).empty()) {
        skipImage.SetSprite(Resources::LoadAsset<Sprite>("Textures/UI/button"));
        skipImage.SetType(ImageType::Sliced);
        skipImage.SetBorder(Vec4(12.0f));
    }
    skip.AddComponent<Button>().AddClickListener([this] { Skip(); });
    GameObject& skipLabel = GameObject::Create("Label", &skip.transform());
    Widget(skipLabel, Vec2(0.0f), Vec2(1.0f), Vec2(0.0f), Vec2(0.0f));
    Label(skipLabel, ads::kOverlaySkip, 30);
}

void LocalVideoPlayer::ShowCountdown() {
    Text* t = countdown_.get();
    if (t == nullptr) return;
    // Rounded up so that the number counts whole seconds still to come: 2.4 left shows 3, and 0.2
    // shows 1. The starting value -1 of shownSeconds_ matches no result, so the first call writes
    // the text.
    const int seconds = static_cast<int>(std::ceil(std::max(remaining_, 0.0f)));
    if (seconds == shownSeconds_) return;  // the text changes once a second, not every frame
    shownSeconds_ = seconds;
    t->SetText(std::to_string(seconds));
}

void LocalVideoPlayer::Update() {
    if (ended_) return;
    // Results wait for Update even when known in advance, so the caller of Play has its pointer
    // back before the callback runs.
    if (scripted_) {
        End(*scripted_);
        return;
    }
    remaining_ -= Time::unscaledDeltaTime();
    if (remaining_ <= 0.0f) {
        End(VideoResult::Finished);
        return;
    }
    ShowCountdown();
}

void LocalVideoPlayer::End(VideoResult result) {
    if (ended_) return;
    // Set before Destroy, because OnDestroy calls End again with Failed and must find the video
    // already ended. It also lets the callback see this player as finished and start another.
    ended_ = true;
    Destroy(&gameObject());
    // Moved out first: the callback may start the next video.
    auto callback = std::move(onResult_);
    if (callback) callback(result);
}

void LocalVideoPlayer::OnDestroy() {
    // Does nothing after a normal ending; it reports only when the object goes away with the video
    // still running.
    End(VideoResult::Failed);
}

}  // namespace ot
