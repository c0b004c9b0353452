#pragma once
// The menu's leaderboard panel: the best games of each mode.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ot {

class Button;
class Text;

/// Fields "storyText", "endlessText" (one line per game, best first) and "closeBtn". Hidden until
/// shown; each Show reads the score table afresh. Its one button answers keys and controllers too:
/// Esc / B or Return / A close it.
class UILeaderboard : public Behaviour {
public:
    Ref<Text> storyText;
    Ref<Text> endlessText;
    Ref<Button> closeBtn;

    void Show();
    void Close();
    /// Closed during this frame: the key that closed it is not also the menu's.
    bool closedThisFrame() const;
    /// The lines of a mode: "1.  02:05  击杀 34  第3关" (the endless mode: "第7波"; an hour or more
    /// "1:02:05"), or "暂无记录".
    static std::string Lines(std::string_view mode);

    static void Reflect(TypeBuilder<UILeaderboard>& t);

protected:
    void Start() override;
    void Update() override;

private:
    std::uint64_t shownFrame_ = ~std::uint64_t{0};
    std::uint64_t closedFrame_ = ~std::uint64_t{0};
};

}  // namespace ot
