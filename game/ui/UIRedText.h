#pragma once
// One floating red message: fully visible for a second, then fading out.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"

namespace ot {

class Text;

/// The fade's step is computed once, from the frame time when the fade begins.
class UIRedText : public Behaviour {
public:
    static constexpr float showTime = 3.0f;
    static constexpr float kHoldSeconds = 1.0f;
    Ref<Text> contentTxt;
    Color curColor;

    void Show(const std::string& content);

protected:
    void Awake() override;
    void Update() override;

private:
    bool showing_ = false;
    bool fading_ = false;
    float fadeAt_ = 0.0f;
    float step_ = 0.0f;
};

}  // namespace ot
