#pragma once
// A clickable widget: interactable flag with a dimmed look, click, press and release listeners.

#include <functional>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"

namespace ot {

class Image;

/// Needs a raycast target on its object or below it (usually its own Image) to be hit.
/// Press and click listeners run only while the button is interactable, enabled and active;
/// a release follows every press, even when the button was locked meanwhile or is hidden while
/// held (so a held action always stops). A click happens when a press comes up over the button. Listeners run in the
/// order they were added; changes made by a listener take effect from the next event.
/// The target graphic (its own Image unless set) is shaded while pressed and greyed while not
/// interactable; its colour() stays as set.
class Button final : public Behaviour,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
public:
    using Listener = std::function<void()>;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    Image* targetGraphic() const;
    void SetTargetGraphic(Image* image);
    bool isPressed() const { return pressCount_ > 0; }

    /// Each returns an id for the matching Remove.
    int AddClickListener(Listener fn);
    int AddPressListener(Listener fn);
    int AddReleaseListener(Listener fn);
    /// False when no listener of that kind has the id.
    bool RemoveClickListener(int id);
    bool RemovePressListener(int id);
    bool RemoveReleaseListener(int id);
    void RemoveAllClickListeners() { clicks_.clear(); }
    /// Click, press and release listeners alike.
    void RemoveAllListeners();
    std::size_t clickListenerCount() const { return clicks_.size(); }

    /// What a click on the button does (tests and keyboard shortcuts): runs the click listeners
    /// when the button is interactable, enabled and active; returns whether it did.
    bool Click();

    bool OnPointerDown(const PointerEventData& data) override;
    bool OnPointerUp(const PointerEventData& data) override;
    bool OnPointerClick(const PointerEventData& data) override;

    static void Reflect(TypeBuilder<Button>& t);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Entry {
        int id;
        Listener fn;
    };
    static bool Remove(std::vector<Entry>& list, int id);
    static void Run(const std::vector<Entry>& list);
    bool Usable() const { return interactable_ && isActiveAndEnabled(); }
    void UpdateLook();

    bool interactable_ = true;
    Ref<Image> targetGraphic_;
    std::vector<Entry> clicks_;
    std::vector<Entry> presses_;
    std::vector<Entry> releases_;
    int nextId_ = 1;
    int pressCount_ = 0;
};

}  // namespace ot
