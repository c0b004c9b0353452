#pragma once
// The keys of the on-screen buttons in small print: shown once a keyboard was used, hidden again
// after a touch, so a phone player never sees them.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ot {

/// On the HUD; `hints` are the small labels ("Space", "Q", "1", ...), hidden at start.
class UIKeyHints : public Behaviour {
public:
    std::vector<Ref<GameObject>> hints;

    bool shown() const { return shown_; }

    static void Reflect(TypeBuilder<UIKeyHints>& t);

protected:
    void Awake() override;
    void Update() override;

private:
    void Show(bool on);
    bool shown_ = false;
};

}  // namespace ot
