/*
 * Reads an animator controller from a data document and answers lookups on it by name, hash or
 * index. Parse goes through parameters, clips, states and transitions in that order, because later
 * sections name things from earlier ones and those names are turned into indices on the spot;
 * Animator then works with the indices. The checks are strict: the first unknown member, wrong
 * type or unresolved name ends the parse. LoadText and LoadFile then log the error and return
 * null, so a partly filled controller does not get out.
 */
#include "platform/anim/AnimatorController.h"

#include <cmath>
#include <initializer_list>
#include <limits>

#include "platform/anim/AnimConstants.h"
#include "platform/anim/Animator.h"
#include "platform/anim/StateBehaviourRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/serialize/DataNode.h"
#include "platform/serialize/LoadContext.h"

namespace ot {

namespace {

constexpr std::string_view kAnyState = "*";

// Refuses members outside the allowed list, so a misspelt optional member is reported and does not
// silently leave the default in place. The walk over members cannot be stopped early; once ok is
// false the remaining calls return at once, and the first error is the one kept.
bool CheckKeys(const DataNode& n, std::initializer_list<std::string_view> allowed, LoadContext& ctx) {
    if (!n.isObject()) return ctx.Fail(n, "expected an object, found " + std::string(n.KindName()));
    bool ok = true;
    n.ForEachMember([&](std::string_view key, const DataNode& value) {
        if (!ok) return;
        for (std::string_view a : allowed) {
            if (key == a) return;
        }
        ok = ctx.Fail(value, "unknown member '" + std::string(key) + "'");
    });
    return ok;
}

bool ReadName(const DataNode& n, std::string& out, LoadContext& ctx) {
    if (!n.exists()) return ctx.Fail(n, "a name is required");
    if (!n.isString() || n.AsString().empty()) return ctx.Fail(n, "expected a non-empty name");
    out.assign(n.AsString());
    return true;
}

// Writes out only on success, so a default already in it survives a failure. The minimum itself is
// allowed; callers without a lower bound pass the lowest float.
bool ReadNumber(const DataNode& n, float& out, float minimum, LoadContext& ctx) {
    if (!n.isNumber()) return ctx.Fail(n, "expected a number, found " + std::string(n.KindName()));
    const double v = n.AsDouble();
    // Checked as a double, before narrowing: 1e39 is finite here but does not fit a float.
    if (!std::isfinite(v) || std::abs(v) > std::numeric_limits<float>::max()) {
        return ctx.Fail(n, "number is out of range");
    }
    if (v < minimum) return ctx.Fail(n, "must not be below " + std::to_string(minimum));
    out = static_cast<float>(v);
    return true;
}

bool ReadBool(const DataNode& n, bool& out, LoadContext& ctx) {
    if (!n.isBool()) return ctx.Fail(n, "expected true or false, found " + std::string(n.KindName()));
    out = n.AsBool();
    return true;
}

bool ReadKey(const DataNode& n, float length, float previous, float* out, LoadContext& ctx) {
    if (!n.isArray() || n.size() != 4) return ctx.Fail(n, "a key is [time, x, y, z]");
    for (std::size_t i = 0; i < 4; ++i) {
        if (!ReadNumber(n[i], out[i], -std::numeric_limits<float>::max(), ctx)) return false;
    }
    // Both ends are allowed, so a key may sit exactly at time 0 or at the clip's length.
    if (out[0] < 0.0f || out[0] > length) return ctx.Fail(n[0], "key time lies outside the clip's length");
    // Strictly rising, so no two keys of a channel share a time. The comparison uses the narrowed
    // floats: two times that differ only beyond float precision count as equal and are refused.
    if (out[0] <= previous) return ctx.Fail(n[0], "key times must rise");
    return true;
}

// Shared by vector and rotation channels; make turns the four numbers of a key into the channel's
// own key type. An empty array is an error: to leave a channel at its rest pose, the file leaves
// the member out.
template <class Key, class Make>
bool ReadKeys(const DataNode& n, float length, std::vector<Key>& keys, Make make, LoadContext& ctx) {
    if (!n.isArray() || n.size() == 0) return ctx.Fail(n, "expected a non-empty array of keys");
    // Below any permitted key time, so a first key at 0 passes the rising test.
    float previous = -1.0f;
    keys.reserve(n.size());
    for (std::size_t i = 0; i < n.size(); ++i) {
        float k[4];
        if (!ReadKey(n[i], length, previous, k, ctx)) return false;
        previous = k[0];
        keys.push_back(make(k));
    }
    return true;
}

}  // namespace

// The position found is also the parameter's place in Animator's values_, which is sized from this
// list in the same order. -1 means not found.
int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindParameter(std::int32_t hash) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        // The first match is the only one, since Parse refuses two parameters with equal hashes.
        if (parameters[i].hash == hash) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

float AnimatorController::StateLength(int state) const {
    // The index is not checked; callers pass one that came from FindState, a transition or
    // defaultState.
    const int clip = states[static_cast<std::size_t>(state)].clip;
    return clip >= 0 ? clips[static_cast<std::size_t>(clip)].length : anim::kEmptyStateLength;
}

bool AnimatorController::Parse(const DataNode& root, LoadContext& ctx) {
    // Parse appends to the lists of this object and does not clear them, so it expects a fresh
    // controller, and after a failure the object is to be thrown away.
    if (!CheckKeys(root, {"parameters", "clips", "states", "defaultState", "transitions"}, ctx)) return false;

    if (const DataNode list = root["parameters"]; list.exists()) {
        if (!list.isArray()) return ctx.Fail(list, "expected an array of parameters");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const DataNode p = list[i];
            if (!CheckKeys(p, {"name", "type", "default"}, ctx)) return false;
            AnimatorParameter param;
            if (!ReadName(p["name"], param.name, ctx)) return false;
            param.hash = Animator::StringToHash(param.name);
            // Tested before the hash, because a repeated name also has an equal hash and would get
            // the less helpful message. Both tests run before the parameter is added, so it cannot
            // match itself.
            if (FindParameter(param.name) >= 0)
                return ctx.Fail(p["name"], "parameter '" + param.name + "' is declared twice");
            // Ids carry nothing but the hash, so two names sharing one could not be told apart in
            // calls that take an id.
            if (FindParameter(param.hash) >= 0)
                return ctx.Fail(p["name"], "parameter '" + param.name + "' hashes like another; rename it");
            const DataNode type = p["type"];
            // A missing type, or one that is not a string, matches none of the names below and
            // ends in the error of the last branch.
            const std::string_view t = type.isString() ? type.AsString() : std::string_view();
            const DataNode def = p["default"];
            if (t == "bool") {
                param.type = AnimatorParameterType::Bool;
                bool v = false;
                if (def.exists() && !ReadBool(def, v, ctx)) return false;
                // All types are stored as a float; Animator reads anything other than 0 as true.
                param.defaultValue = v ? 1.0f : 0.0f;
            } else if (t == "trigger") {
                param.type = AnimatorParameterType::Trigger;
                if (def.exists()) return ctx.Fail(def, "a trigger has no default");
            } else if (t == "float") {
                param.type = AnimatorParameterType::Float;
                if (def.exists() && !ReadNumber(def, param.defaultValue, -std::numeric_limits<float>::max(), ctx)) {
                    return false;
                }
            } else {
                return ctx.Fail(type, "type must be \"bool\", \"trigger\" or \"float\"");
            }
            parameters.push_back(std::move(param));
        }
    }

    if (const DataNode map = root["clips"]; map.exists()) {
        if (!map.isObject()) return ctx.Fail(map, "expected an object of clips by name");
        bool ok = true;
        map.ForEachMember([&](std::string_view name, const DataNode& c) {
            if (!ok) return;
            // Counts as failed until the last line of the callback, so each early return below
            // rejects the clip without having to say so. The parts callback uses partsOk in the
            // same way.
            ok = false;
            if (!CheckKeys(c, {"length", "loop", "parts"}, ctx)) return;
            AnimationClip clip;
            clip.name.assign(name);
            if (!c["length"].exists()) {
                ctx.Fail(c["length"], "a clip needs a length");
                return;
            }
            if (!ReadNumber(c["length"], clip.length, 0.0f, ctx)) return;
            // Animator divides state time by this length and wraps looping time with it, so a
            // length of zero must not get in.
            if (clip.length < anim::kMinClipLength) {
                ctx.Fail(c["length"], "a clip must last at least " + std::to_string(anim::kMinClipLength) + " s");
                return;
            }
            if (c["loop"].exists() && !ReadBool(c["loop"], clip.loop, ctx)) return;
            const DataNode partsNode = c["parts"];
            if (partsNode.exists() && !partsNode.isObject()) {
                ctx.Fail(partsNode, "expected an object of parts by path");
                return;
            }
            bool partsOk = true;
            if (partsNode.exists()) {
                partsNode.ForEachMember([&](std::string_view partPath, const DataNode& keys) {
                    if (!partsOk) return;
                    partsOk = false;
                    if (!CheckKeys(keys, {"position", "rotation", "scale"}, ctx)) return;
                    int index = -1;
                    // The part list is shared by all clips: if two clips key the same path, their
                    // curves hold the same index, and Animator looks that part up once. New paths
                    // are added in the order they appear.
                    for (std::size_t i = 0; i < parts.size(); ++i) {
                        if (parts[i].path == partPath) index = static_cast<int>(i);
                    }
                    if (index < 0) {
                        index = static_cast<int>(parts.size());
                        // Happens even when the part's object holds no channels, so naming a part
                        // here is enough to require it on the model.
                        parts.push_back(AnimatedPart{std::string(partPath)});
                    }
                    ClipCurve curve;
                    curve.part = index;
                    auto vec = [](const float* k) { return Vec3Key{k[0], Vec3(k[1], k[2], k[3])}; };
                    auto rot = [](const float* k) {
                        // The arc fields stay 0 for now, since they depend on the following key,
                        // which has not been read yet.
                        return QuatKey{k[0], math::FromEuler({k[1], k[2], k[3]}), 0.0f, 0.0f};
                    };
                    // Taken after the push_back above, which may move the list's elements and
                    // would leave an earlier reference dangling.
                    AnimatedPart& part = parts[static_cast<std::size_t>(index)];
                    if (keys["position"].exists()) {
                        if (!ReadKeys(keys["position"], clip.length, curve.position, vec, ctx)) return;
                        // Set and not reset by clips that leave the channel out, so the flag ends
                        // up true if any clip keys it. Animator writes a channel to the transform
                        // only when its flag is set.
                        part.position = true;
                    }
                    if (keys["rotation"].exists()) {
                        if (!ReadKeys(keys["rotation"], clip.length, curve.rotation, rot, ctx)) return;
                        // Needs the complete channel: it may flip keys and it stores the arcs
                        // between neighbours. Keys added or changed afterwards would need it
                        // again.
                        AnimationClip::PrepareRotations(curve.rotation);
                        part.rotation = true;
                    }
                    if (keys["scale"].exists()) {
                        if (!ReadKeys(keys["scale"], clip.length, curve.scale, vec, ctx)) return;
                        part.scale = true;
                    }
                    clip.curves.push_back(std::move(curve));
                    partsOk = true;
                });
            }
            if (!partsOk) return;
            clips.push_back(std::move(clip));
            ok = true;
        });
        if (!ok) return false;
    }

    // The one section that is required; a controller without states would give Animator nothing to
    // enter.
    const DataNode stateList = root["states"];
    if (!stateList.isArray() || stateList.size() == 0)
        return ctx.Fail(stateList, "expected a non-empty array of states");
    for (std::size_t i = 0; i < stateList.size(); ++i) {
        const DataNode s = stateList[i];
        if (!CheckKeys(s, {"name", "clip", "speed", "loop", "behaviours"}, ctx)) return false;
        AnimatorState state;
        if (!ReadName(s["name"], state.name, ctx)) return false;
        // A state of this name could not be the source of a transition, as "from" would read it as
        // any state.
        if (state.name == kAnyState) return ctx.Fail(s["name"], "\"*\" stands for any state and cannot name one");
        if (FindState(state.name) >= 0) return ctx.Fail(s["name"], "state '" + state.name + "' is declared twice");
        state.hash = Animator::StringToHash(state.name);
        if (const DataNode clip = s["clip"]; clip.exists()) {
            if (!clip.isString()) return ctx.Fail(clip, "expected a clip name");
            for (std::size_t c = 0; c < clips.size(); ++c) {
                if (clips[c].name == clip.AsString()) state.clip = static_cast<int>(c);
            }
            if (state.clip < 0) return ctx.Fail(clip, "no clip named '" + std::string(clip.AsString()) + "'");
            // The clip's setting is the default, and the state's own "loop" is read after it so
            // that it can override: two states may share a clip, one looping and one not.
            state.loop = clips[static_cast<std::size_t>(state.clip)].loop;
        }
        // 0 is allowed and freezes the state's time, while blends and parameters go on working.
        if (s["speed"].exists() && !ReadNumber(s["speed"], state.speed, 0.0f, ctx)) return false;
        if (s["loop"].exists() && !ReadBool(s["loop"], state.loop, ctx)) return false;
        if (const DataNode b = s["behaviours"]; b.exists()) {
            if (!b.isArray()) return ctx.Fail(b, "expected an array of behaviour type names");
            for (std::size_t k = 0; k < b.size(); ++k) {
                if (!b[k].isString()) return ctx.Fail(b[k], "expected a behaviour type name");
                // Caught at load time, so a misspelt type name rejects the file and does not first
                // show up when a model is bound.
                if (!StateBehaviourRegistry::Has(b[k].AsString())) {
                    return ctx.Fail(b[k], "unknown state behaviour '" + std::string(b[k].AsString()) + "'");
                }
                state.behaviours.emplace_back(b[k].AsString());
            }
        }
        states.push_back(std::move(state));
    }

    if (const DataNode d = root["defaultState"]; d.exists()) {
        if (!d.isString()) return ctx.Fail(d, "expected a state name");
        // Overwrites the field even when the search gives -1, but the next line then rejects the
        // whole controller.
        defaultState = FindState(d.AsString());
        if (defaultState < 0) return ctx.Fail(d, "no state named '" + std::string(d.AsString()) + "'");
    }

    if (const DataNode list = root["transitions"]; list.exists()) {
        if (!list.isArray()) return ctx.Fail(list, "expected an array of transitions");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const DataNode t = list[i];
            if (!CheckKeys(t,
                           {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "canTransitionToSelf"},
                           ctx)) {
                return false;
            }
            AnimatorTransition tr;
            // Set before the members are read, so an explicit "duration", 0 included, replaces it.
            tr.duration = anim::kDefaultTransitionDuration;
            const DataNode from = t["from"];
            if (!from.isString()) return ctx.Fail(from, "expected a state name or \"*\"");
            // For "*", tr.from keeps its initial value; a negative one files the transition under
            // any state further down.
            if (from.AsString() != kAnyState) {
                tr.from = FindState(from.AsString());
                if (tr.from < 0) return ctx.Fail(from, "no state named '" + std::string(from.AsString()) + "'");
            }
            const DataNode to = t["to"];
            if (!to.isString()) return ctx.Fail(to, "expected a state name");
            tr.to = FindState(to.AsString());
            if (tr.to < 0) return ctx.Fail(to, "no state named '" + std::string(to.AsString()) + "'");
            if (const DataNode conds = t["conditions"]; conds.exists()) {
                if (!conds.isArray()) return ctx.Fail(conds, "expected an array of conditions");
                for (std::size_t k = 0; k < conds.size(); ++k) {
                    const DataNode c = conds[k];
                    if (!CheckKeys(c, {"param", "equals", "greater", "less"}, ctx)) return false;
                    AnimatorCondition cond;
                    const DataNode param = c["param"];
                    if (!param.isString()) return ctx.Fail(param, "expected a parameter name");
                    cond.parameter = FindParameter(param.AsString());
                    if (cond.parameter < 0)
                        return ctx.Fail(param, "no parameter named '" + std::string(param.AsString()) + "'");
                    const AnimatorParameterType type = parameters[static_cast<std::size_t>(cond.parameter)].type;
                    // Counts the tests so that a condition has exactly one. A range is written as
                    // two conditions on the same parameter, say greater 1 and less 5, which works
                    // because all conditions of a transition must hold.
                    const std::size_t tests =
                        (c.Has("equals") ? 1 : 0) + (c.Has("greater") ? 1 : 0) + (c.Has("less") ? 1 : 0);
                    if (type == AnimatorParameterType::Trigger) {
                        // A trigger is either set or not, so naming it is the whole condition;
                        // Animator resets it when the transition is taken.
                        if (tests != 0) return ctx.Fail(c, "a trigger condition takes no test");
                        cond.mode = AnimatorConditionMode::Trigger;
                    } else if (type == AnimatorParameterType::Bool) {
                        bool v = false;
                        if (tests != 1 || !c.Has("equals"))
                            return ctx.Fail(c, "a bool condition needs \"equals\": true or false");
                        if (!ReadBool(c["equals"], v, ctx)) return false;
                        cond.mode = v ? AnimatorConditionMode::IsTrue : AnimatorConditionMode::IsFalse;
                    } else {
                        // With one test that is not "equals", either "greater" or "less" must be
                        // present, and the choice below needs to look at just one of them.
                        if (tests != 1 || c.Has("equals"))
                            return ctx.Fail(c, "a float condition needs \"greater\" or \"less\"");
                        const bool greater = c.Has("greater");
                        cond.mode = greater ? AnimatorConditionMode::Greater : AnimatorConditionMode::Less;
                        if (!ReadNumber(c[greater ? "greater" : "less"], cond.threshold,
                                        -std::numeric_limits<float>::max(), ctx)) {
                            return false;
                        }
                    }
                    tr.conditions.push_back(cond);
                }
            }
            if (t["hasExitTime"].exists() && !ReadBool(t["hasExitTime"], tr.hasExitTime, ctx)) return false;
            // Measured in state lengths, not seconds: 1.5 on a clip of 2 s means 3 s of state
            // time. Without looping, values above 1 wait past the end of the clip; in a looping
            // state they skip earlier passes.
            if (t["exitTime"].exists() && !ReadNumber(t["exitTime"], tr.exitTime, 0.0f, ctx)) return false;
            // In seconds, unlike the exit time, and run down at the animator's speed; 0 switches
            // without a blend.
            if (t["duration"].exists() && !ReadNumber(t["duration"], tr.duration, 0.0f, ctx)) return false;
            if (t["canTransitionToSelf"].exists() && !ReadBool(t["canTransitionToSelf"], tr.canTransitionToSelf, ctx)) {
                return false;
            }
            // With neither, ConditionsHold and the exit test would both pass at once, and the
            // transition would be taken at the first look.
            if (tr.conditions.empty() && !tr.hasExitTime) {
                return ctx.Fail(t, "a transition needs a condition or an exit time");
            }
            // Taken before the push_back, so it is the place this transition is about to get. Both
            // index lists grow in file order, and PickTransition relies on that for priority.
            const int index = static_cast<int>(transitions.size());
            if (tr.from < 0) {
                anyStateTransitions.push_back(index);
            } else {
                states[static_cast<std::size_t>(tr.from)].transitions.push_back(index);
            }
            transitions.push_back(std::move(tr));
        }
    }
    return true;
}

// Returns null after logging when the text cannot be read or Parse refuses it. origin also becomes
// the controller's path, which Animator quotes in its messages.
std::shared_ptr<AnimatorController> AnimatorController::LoadText(std::string_view text, const std::string& origin) {
    std::string error;
    auto doc = DataDocument::ParseText(text, origin, error);
    if (!doc) {
        Log::Error("animator controller rejected: ", error);
        return nullptr;
    }
    auto controller = std::make_shared<AnimatorController>();
    controller->path = origin;
    LoadContext ctx;
    // The document must live until Parse returns, as the nodes belong to it. The controller keeps
    // its own copies of the names, so the document can go afterwards.
    if (!controller->Parse(doc->root(), ctx)) {
        Log::Error("animator controller rejected: ", ctx.error());
        return nullptr;
    }
    return controller;
}

// Reads from file, but stores and logs path, the name the resource was asked for by. The failure
// rules are those of LoadText.
std::shared_ptr<AnimatorController> AnimatorController::LoadFile(const std::filesystem::path& file,
                                                                 const std::string& path) {
    std::string error;
    auto doc = DataDocument::ParseFile(file, error);
    if (!doc) {
        Log::Error("animator controller '", path, "' rejected: ", error);
        return nullptr;
    }
    auto controller = std::make_shared<AnimatorController>();
    controller->path = path;
    LoadContext ctx;
    if (!controller->Parse(doc->root(), ctx)) {
        Log::Error("animator controller '", path, "' rejected: ", ctx.error());
        return nullptr;
    }
    return controller;
}

// Connects controllers with the extension .json to LoadFile, whose parameters and result must stay
// in the form Resources calls loaders with. It has to run before the first controller is requested
// through Resources.
void AnimatorController::RegisterLoader() {
    Resources::RegisterLoader<AnimatorController>({".json"}, &AnimatorController::LoadFile);
}

}  // namespace ot
