#include "platform/anim/TextTypingDriver.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/anim/AnimConstants.h"

namespace ot {

namespace {

constexpr std::size_t kMaxTagLength = 128;  // longer "<...>" runs are text, not markup

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// Length of a rich-text tag starting at `i` ("<b>", "</color>", "<size=30>"), or 0 for plain text.
std::size_t TagLength(std::string_view s, std::size_t i) {
    if (i >= s.size() || s[i] != '<') return 0;
    std::size_t j = i + 1;
    if (j < s.size() && s[j] == '/') ++j;
    const std::size_t nameStart = j;
    while (j < s.size() && IsNameChar(s[j])) ++j;
    if (j == nameStart) return 0;
    if (j < s.size() && s[j] == '=') {
        ++j;
        while (j < s.size() && s[j] != '>' && s[j] != '<' && j - i < kMaxTagLength) ++j;
    }
    if (j >= s.size() || s[j] != '>' || j - i >= kMaxTagLength) return 0;
    return j + 1 - i;
}

// Bytes of the UTF-8 character at `i`; a malformed sequence counts byte by byte.
std::size_t CharLength(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = 1;
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
    }
    if (i + n > s.size()) return 1;
    for (std::size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    }
    return n;
}

}  // namespace

std::vector<std::size_t> TextTypingDriver::Cuts(std::string_view text, bool richText) {
    std::vector<std::size_t> cuts{0};
    std::size_t i = 0;
    while (i < text.size()) {
        if (richText) {
            if (const std::size_t tag = TagLength(text, i)) {
                i += tag;
                continue;
            }
        }
        i += CharLength(text, i);
        // Closing tags right after a character belong to it, so a shown prefix stays well formed.
        while (richText && i + 1 < text.size() && text[i + 1] == '/') {
            const std::size_t tag = TagLength(text, i);
            if (tag == 0) break;
            i += tag;
        }
        cuts.push_back(i);
    }
    cuts.back() = text.size();  // a text of tags only, or trailing tags: the end shows everything
    return cuts;
}

TextTypingDriver::TextTypingDriver(std::function<void(std::string_view)> setter, std::string text, bool richText)
    : setter_(std::move(setter)), text_(std::move(text)), cuts_(Cuts(text_, richText)) {}

void TextTypingDriver::Show(std::size_t k) {
    if (k == shown_) return;
    shown_ = k;
    if (setter_) setter_(std::string_view(text_).substr(0, cuts_[k]));
}

void TextTypingDriver::Start() {
    shown_ = static_cast<std::size_t>(-1);
    Show(0);
}

void TextTypingDriver::Apply(float eased) {
    const std::size_t n = characterCount();
    const double exact = std::floor(static_cast<double>(eased) * static_cast<double>(n) + anim::kTypingEpsilon);
    const std::size_t k = exact <= 0.0 ? 0 : exact >= static_cast<double>(n) ? n : static_cast<std::size_t>(exact);
    Show(k);
}

}  // namespace ot
