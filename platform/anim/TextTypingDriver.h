#pragma once
// Types a text out character by character (Unicode characters of UTF-8 text).

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/TweenDriver.h"

namespace ot {

/// Shows the first k characters of the text, k growing with the tween. With rich text, tags such
/// as <color=#ff0000> and </color> are never cut: they count as no character and come whole, a
/// closing tag together with the character before it. The setter is called only when k changes.
class TextTypingDriver final : public TweenDriver {
public:
    TextTypingDriver(std::function<void(std::string_view)> setter, std::string text, bool richText);
    void Start() override;
    void Apply(float eased) override;

    /// Visible characters of the text.
    std::size_t characterCount() const { return cuts_.size() - 1; }
    /// Byte lengths of the text showing 0, 1, ..., n characters (the last is the whole text).
    static std::vector<std::size_t> Cuts(std::string_view text, bool richText);

private:
    void Show(std::size_t k);

    std::function<void(std::string_view)> setter_;
    std::string text_;
    std::vector<std::size_t> cuts_;
    std::size_t shown_ = static_cast<std::size_t>(-1);
};

}  // namespace ot
