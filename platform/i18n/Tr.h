#pragma once
// The one lookup for texts a player sees: Tr("确定") and TrFormat("击杀敌人( {0} / {1} )", kills, total).
// Pass the Chinese original exactly as written; the current language's text comes back.

#include <array>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/i18n/Localization.h"

namespace ot {

namespace i18n {

/// One format argument as text: numbers in their shortest usual form, strings as they are.
template <class T>
std::string ArgText(const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        return v ? "true" : "false";
    } else if constexpr (std::is_integral_v<T>) {
        return std::to_string(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        std::ostringstream s;
        s << v;
        return s.str();
    } else {
        return std::string(std::string_view(v));
    }
}

}  // namespace i18n

/// `zh` (a Chinese original) in the current language.
inline std::string Tr(std::string_view zh) {
    return Localization::Get().Translate(zh);
}

/// The format `zh` in the current language with "{0}", "{1}", ... replaced by the arguments.
template <class... Args>
std::string TrFormat(std::string_view zh, const Args&... args) {
    const std::array<std::string, sizeof...(Args)> texts{i18n::ArgText(args)...};
    return Localization::Get().Format(zh, texts);
}

}  // namespace ot
