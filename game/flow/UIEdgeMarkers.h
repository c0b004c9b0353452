#pragma once
// Marks at the screen's edge for what lies out of view: an arrow to the current objective and
// small red marks for zombies closing in.

#include <array>
#include <optional>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace ot {

class Canvas;
class LevelData;
class Role;
class SaveRoleTrigger;
class Text;

/// The objective is, in this order: the survivor waiting to be rescued while the level asks for
/// one (in the endless mode, which has no levels, any survivor waiting), the barrier that the last passed level opened
/// (until the player reaches it or half a minute passes), the boss while the level lasts until death. The arrow shows
/// only while the objective is out of view. Threat marks show the nearest enemies within reach that are out of view.
/// Its own canvas is built when it wakes; what it looks for is refreshed a few times a second, the marks are placed
/// every frame without allocating.
class UIEdgeMarkers : public Behaviour {
public:
    static constexpr int kThreatMarks = 8;

    /// Survivors placed after the scene started (the endless mode's) join those found when the
    /// marker started: the rescue triggers in `placed`'s tree become objectives of the scene's
    /// marker, if it has one. Nothing is searched per frame.
    static void AddSurvivors(GameObject& placed);

    /// What the arrow points to now, if anything.
    std::optional<Vec3> objective() const { return objective_; }
    /// The arrow is on screen (the objective exists and is out of view).
    bool arrowShown() const;
    /// The arrow's centre in screen pixels (lower-left origin).
    Vec2 arrowPosition() const;
    int threatMarksShown() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Refresh();
    std::optional<Vec3> ChooseObjective();
    void FindThreats(const Vec3& playerPos);
    /// Puts a mark at the screen's edge toward the world point; false (and hidden) when the point is in view.
    bool PlaceAtEdge(Text& mark, const Vec3& world) const;

    void AddSurvivor(SaveRoleTrigger& trigger);

    static Ref<UIEdgeMarkers> instance_;
    Ref<Canvas> canvas_;
    Ref<Text> arrow_;
    std::array<Ref<Text>, kThreatMarks> marks_{};
    std::vector<Ref<SaveRoleTrigger>> survivors_;
    std::array<Ref<Role>, kThreatMarks> threats_{};
    std::vector<std::pair<float, Role*>> candidates_;
    Ref<LevelData> seenLevel_;
    Ref<Role> boss_;
    std::optional<Vec3> openedBarrier_;
    float barrierUntil_ = 0.0f;
    std::optional<Vec3> objective_;
    float sinceRefresh_ = 1e9f;
};

}  // namespace ot
