#pragma once
// An animator controller asset: parameters, clips, states and the transitions between them.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace ot {

class DataNode;
class LoadContext;

/// Kinds of animator parameters.
enum class AnimatorParameterType { Bool, Trigger, Float };

/// A parameter with its default value (bools and triggers as 0 or 1).
struct AnimatorParameter {
    std::string name;
    std::int32_t hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0.0f;
};

/// What a condition asks of its parameter.
enum class AnimatorConditionMode { IsTrue, IsFalse, Trigger, Greater, Less };

/// One test of a transition; every condition of a transition must hold.
struct AnimatorCondition {
    int parameter = 0;
    AnimatorConditionMode mode = AnimatorConditionMode::Trigger;
    float threshold = 0.0f;
};

/// A way from one state (or from any state) to another.
struct AnimatorTransition {
    int from = -1;  // -1: from any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;            // normalized time of the source state
    float duration = 0.1f;            // cross-fade, seconds
    bool canTransitionToSelf = true;  // any-state transitions only
};

/// A state: a clip played at a speed, with the behaviours made for it on each animator.
struct AnimatorState {
    std::string name;
    std::int32_t hash = 0;
    int clip = -1;  // -1: no clip (the state holds the rest pose)
    float speed = 1.0f;
    bool loop = false;
    std::vector<std::string> behaviours;  // StateBehaviourRegistry names
    std::vector<int> transitions;         // indices into the controller's transitions, file order
};

/// A part of the model that some clip animates, and which channels are keyed anywhere.
struct AnimatedPart {
    std::string path;  // relative to the animator's object ("arm_l", "body/head"; "" is the object itself)
    bool position = false;
    bool rotation = false;
    bool scale = false;
};

/// Loaded once and shared by every animator that plays it (Resources::LoadAsset<AnimatorController>
/// ("Animators/role") reads assets/Animators/role.json). The file:
///
///   {
///     "parameters": [ {"name": "IsMove", "type": "bool", "default": false},
///                     {"name": "BeHit", "type": "trigger"},
///                     {"name": "Speed", "type": "float", "default": 0} ],
///     "clips": {
///       "walk": { "length": 1.0, "loop": true,
///                 "parts": { "arm_l":     { "rotation": [[0, 30, 0, 0], [0.5, -30, 0, 0], [1, 30, 0, 0]] },
///                            "body/head": { "position": [[0, 0, 1.6, 0]], "scale": [[0, 1, 1, 1]] } } }
///     },
///     "states": [ {"name": "Idle", "clip": "idle"},
///                 {"name": "Hit", "clip": "hit", "speed": 1.5, "loop": false,
///                  "behaviours": ["ActionDoneBehaviour"]} ],
///     "defaultState": "Idle",
///     "transitions": [
///       {"from": "Idle", "to": "Walk", "conditions": [{"param": "IsMove", "equals": true}]},
///       {"from": "*", "to": "Hit", "conditions": [{"param": "BeHit"}], "duration": 0.05},
///       {"from": "Hit", "to": "Idle", "hasExitTime": true, "exitTime": 1.0},
///       {"from": "Walk", "to": "Run", "conditions": [{"param": "Speed", "greater": 0.5}]} ]
///   }
///
/// - Keys are [time, x, y, z] (rotation: Euler degrees), times ascending within [0, length].
///   Rotations between keys take the shortest arc, so keys more than 180 degrees apart need a key
///   in between. A part path names a child of the animator's object; the paths are checked when
///   the controller is bound to a model.
/// - A state's "loop" (default: its clip's) and "speed" (default 1, not negative); "clip" is optional.
///   "behaviours" lists state behaviour types registered with StateBehaviourRegistry.
/// - "defaultState" defaults to the first state.
/// - "from": a state name, or "*" for any state. Conditions: a bool parameter with "equals" true or
///   false, a trigger with nothing else, a float with "greater" or "less". "hasExitTime" (default
///   false) waits for the source state's normalized time to reach "exitTime" (default 1); a looping
///   source offers its exit once per loop. "duration" is the cross-fade in seconds (default
///   anim::kDefaultTransitionDuration). Any-state transitions may enter the current state again
///   unless "canTransitionToSelf" is false. A transition needs a condition or an exit time.
/// Unknown members, names that are not declared, duplicate names and out-of-range numbers reject
/// the file with its path, the place in it and the problem.
class AnimatorController {
public:
    std::string path;  // resource path, for messages
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::vector<int> anyStateTransitions;  // indices into transitions, file order
    std::vector<AnimatedPart> parts;
    int defaultState = 0;

    /// Index of a parameter, or -1.
    int FindParameter(std::string_view name) const;
    int FindParameter(std::int32_t hash) const;
    /// Index of a state, or -1.
    int FindState(std::string_view name) const;
    /// Seconds of one play of a state (its clip's length, or anim::kEmptyStateLength).
    float StateLength(int state) const;

    /// Reads a controller file; null (and an error with the file, place and problem) when it is wrong.
    static std::shared_ptr<AnimatorController> LoadFile(const std::filesystem::path& file, const std::string& path);
    static std::shared_ptr<AnimatorController> LoadText(std::string_view text, const std::string& origin);
    /// Lets Resources::LoadAsset<AnimatorController>("Animators/x") find "Animators/x.json".
    static void RegisterLoader();

private:
    bool Parse(const DataNode& root, LoadContext& ctx);
};

}  // namespace ot
