#pragma once
// Fixture for the game flow and interface tests: a small game scene wired like the real one (the
// controller with its prop manager, the sound manager, the player from its template and the HUD
// template on a canvas) but without the town, loaded from an asset root of the test's own, where
// the menu scene "main" exists only when a test asks for it.

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "game/support/GameTest.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace ot {
class Button;
class GameLogic;
class Image;
class MsgBoxManager;
class Player;
class Text;
class UIBag;
class UIBagItem;
class UIMain;
class UIOkMsgBox;
}  // namespace ot

namespace ot::test {

class SmallGameTest : public GameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// A first start of the game: an empty preference store, the tables built afresh, and a new
    /// engine whose content has no scene but the test's own, plus the menu "main" if asked.
    void FreshStart(bool withMenuScene = false);
    /// Puts these prop kinds and counts into the saved bag, in this order.
    void GiveBag(std::initializer_list<std::pair<int, int>> entries);
    /// Loads the small game scene and runs its first frame (every start hook has run). The HUD
    /// comes after the player in the scene unless `hudFirst`, so it wakes and starts after him.
    void LoadGame(bool hudFirst = false);

    GameLogic& logic();
    UIMain& hud();
    UIBag& bag();
    Player& player();
    MsgBoxManager& boxes();
    UIOkMsgBox& okBox();
    /// The slot of the bag strip at that index.
    UIBagItem& slot(int index);
    /// The widget of that kind at a path under the HUD ("UseBtn", "GoldBar/Coin"); a test asking
    /// for a part the HUD lacks fails.
    template <class T>
    T& HudPart(const std::string& path);
    /// Shown slots, in order: prop type and count text of each.
    std::vector<std::pair<int, std::string>> ShownSlots();
    /// The index of the selected slot, -1 for none.
    int SelectedSlot();
    /// The prop kind in the player's hand, 0 for none.
    int HandType();

    /// A press and release over the widget's centre, through the real pointer path; runs the frames.
    void Tap(const std::string& hudPath);
    /// Presses (down) or releases (up) the pointer over a HUD widget; runs one frame.
    void PressOn(const std::string& hudPath);
    void ReleaseOn(const std::string& hudPath);
    Vec2 ScreenCentre(const std::string& hudPath);

    TempDir content_;
};

template <class T>
T& SmallGameTest::HudPart(const std::string& path) {
    GameObject* hudObject = GameObject::Find("HUD");
    Transform* t = hudObject != nullptr ? hudObject->transform().Find(path) : nullptr;
    T* part = t != nullptr ? t->gameObject().GetComponent<T>() : nullptr;
    // Thrown so the test fails with the name of the missing part.
    if (part == nullptr) throw std::runtime_error("no such HUD part: " + path);
    return *part;
}

}  // namespace ot::test
