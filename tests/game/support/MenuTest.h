#pragma once
// Fixture of the menu tests: the shipped menu scene over a fresh saved record, a fresh local ad
// service, a date of the test's choosing, and taps through the real pointer path.

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/support/GameTest.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace ot {
class AudioSource;
class LocalVideoService;
class MsgBoxManager;
class UIMainMenu;
class UIOkMsgBox;
class UIRewardVideo;
class UIStore;
class UIStoreBag;
class UIStoreItem;
}  // namespace ot

namespace ot::test {

class MenuTest : public GameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// A new start of the game: a fresh engine, an empty store, the tables and the ad service anew.
    void Restart();
    /// Loads "main" and runs its first frame (every start hook has run).
    void LoadMenu();
    /// The component of that kind on the object at a scene path ("Canvas/Store/Window/TopBar");
    /// a missing one fails the test by name.
    template <class T>
    T& Part(const std::string& path);
    Vec2 ScreenCentre(const std::string& path);
    /// The scene path of an object ("Canvas/Store/...").
    static std::string PathOf(const GameObject& object);
    /// A press and release over the widget's centre; runs the two frames.
    void Tap(const std::string& path);

    UIMainMenu& menu();
    UIRewardVideo& video();
    UIStore& store();
    UIStoreBag& storeBag();
    MsgBoxManager& boxes();
    UIOkMsgBox& okBox();
    AudioSource& uiSound();
    /// The offers on show, in order.
    std::vector<UIStoreItem*> Offers();
    /// Shown store-bag slots, in order: prop type and count text of each.
    std::vector<std::pair<int, std::string>> ShownSlots();
    /// The texts of the red messages still alive, oldest first.
    std::vector<std::string> RedMessages();
    bool BoxShown();
    std::string BoxTitle();
    std::string BoxContent();
    /// Puts these prop kinds and counts into the saved bag, in this order, and sets the gold.
    void GiveSaved(int coin, std::initializer_list<std::pair<int, int>> bag);

    /// The date the rewarded video sees (set before the menu loads or at any time after).
    std::chrono::year_month_day date_{std::chrono::year{2026}, std::chrono::month{12}, std::chrono::day{23}};
    LocalVideoService* ads_ = nullptr;
};

template <class T>
T& MenuTest::Part(const std::string& path) {
    const std::size_t slash = path.find('/');
    GameObject* root = GameObject::Find(path.substr(0, slash));
    Transform* t = root == nullptr              ? nullptr
                   : slash == std::string::npos ? &root->transform()
                                                : root->transform().Find(path.substr(slash + 1));
    T* part = t != nullptr ? t->gameObject().template GetComponent<T>() : nullptr;
    if (part == nullptr) throw std::runtime_error("no such part of the menu: " + path);
    return *part;
}

}  // namespace ot::test
