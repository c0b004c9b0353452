/*
 * Picks, by a field's type, how its value is read from a data node and how it is copied when an
 * object is cloned. Each specialisation has a Read, which checks the node, reports problems
 * through the load context and returns success, and a Copy, which receives the clone map. Vectors
 * and records call the traits of their elements and members, so the types nest freely. References
 * by path are finished later through a callback, so the fields they belong to must stay where they
 * are in memory until then.
 */
#pragma once
// How each kind of field is read from a data file and copied by Instantiate. Supported: bool,
// integers, float, double, string, Vec2/3/4, Quat (Euler degrees), Color, enums, Ref<T> (in-file
// path or {"prefab": "Prefabs/..."}), assets (std::shared_ptr<T>, a resource path), std::vector
// of any of these, and plain records that declare `static void Reflect(RecordBuilder<T>&)`.

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Resources.h"
#include "platform/serialize/DataNode.h"
#include "platform/serialize/LoadContext.h"

namespace ot {

// Declared but not defined, so a field of an unsupported type fails to compile. Enable gives the
// partial specialisations below a place for their conditions.
template <class T, class Enable = void>
struct FieldTraits;

/// Optional names for an enum's values in data files: specialise with
/// `static constexpr std::pair<const char*, E> kNames[] = {...}`.
template <class E>
struct EnumNames {};

// Numbers are not taken as truth values: 0 and 1 are refused.
template <>
struct FieldTraits<bool> {
    static bool Read(const DataNode& n, bool& v, LoadContext& ctx) {
        if (!n.isBool()) return ctx.Fail(n, "expected true or false, found " + std::string(n.KindName()));
        v = n.AsBool();
        return true;
    }
    static void Copy(const bool& s, bool& d, const CloneMap&) { d = s; }
};

// Whole numbers written as 2.0 are accepted too, because isInteger allows them.
template <class I>
struct FieldTraits<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static bool Read(const DataNode& n, I& v, LoadContext& ctx) {
        if (!n.isInteger()) return ctx.Fail(n, "expected a whole number, found " + std::string(n.KindName()));
        const std::int64_t x = n.AsInt64();
        // The lower bound is compared signed and the upper one unsigned, since the largest value
        // of an unsigned 64-bit type would turn into -1 as int64. The x > 0 test keeps negatives
        // out of the unsigned comparison. For an 8-bit unsigned field, -1 fails the first test and
        // 300 the second, being above 255.
        if (x < static_cast<std::int64_t>(std::numeric_limits<I>::min()) ||
            (x > 0 && static_cast<std::uint64_t>(x) > static_cast<std::uint64_t>(std::numeric_limits<I>::max()))) {
            return ctx.Fail(n, "number " + std::to_string(x) + " is out of range");
        }
        v = static_cast<I>(x);
        return true;
    }
    static void Copy(const I& s, I& d, const CloneMap&) { d = s; }
};

template <class F>
struct FieldTraits<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static bool Read(const DataNode& n, F& v, LoadContext& ctx) {
        if (!n.isNumber()) return ctx.Fail(n, "expected a number, found " + std::string(n.KindName()));
        const double x = n.AsDouble();
        // Checked before the cast, because converting a double outside float's range is undefined:
        // 1e39 is refused for a float field but fits a double.
        if (!std::isfinite(x) || std::abs(x) > static_cast<double>(std::numeric_limits<F>::max())) {
            return ctx.Fail(n, "number is out of range");
        }
        v = static_cast<F>(x);
        return true;
    }
    static void Copy(const F& s, F& d, const CloneMap&) { d = s; }
};

template <>
struct FieldTraits<std::string> {
    static bool Read(const DataNode& n, std::string& v, LoadContext& ctx) {
        // Null counts as empty text and replaces whatever default the field had.
        if (n.isNull()) {
            v.clear();
            return true;
        }
        if (!n.isString()) return ctx.Fail(n, "expected a string, found " + std::string(n.KindName()));
        v.assign(n.AsString());
        return true;
    }
    static void Copy(const std::string& s, std::string& d, const CloneMap&) { d = s; }
};

/// Reads an array of N finite numbers.
bool ReadFloats(const DataNode& n, float* out, std::size_t count, LoadContext& ctx);

template <glm::length_t L>
struct FieldTraits<glm::vec<L, float, glm::defaultp>> {
    using V = glm::vec<L, float, glm::defaultp>;
    static bool Read(const DataNode& n, V& v, LoadContext& ctx) {
        // Read into a scratch array large enough for the longest vector, so that v keeps its old
        // value when the read fails.
        float f[4] = {};
        if (!ReadFloats(n, f, L, ctx)) return false;
        for (glm::length_t i = 0; i < L; ++i) v[i] = f[i];
        return true;
    }
    static void Copy(const V& s, V& d, const CloneMap&) { d = s; }
};

template <>
struct FieldTraits<Quat> {
    /// Euler angles in degrees, [x, y, z].
    static bool Read(const DataNode& n, Quat& v, LoadContext& ctx) {
        // Exactly three angles are expected; an array of four quaternion components is refused.
        float f[3] = {};
        if (!ReadFloats(n, f, 3, ctx)) return false;
        v = math::FromEuler({f[0], f[1], f[2]});
        return true;
    }
    static void Copy(const Quat& s, Quat& d, const CloneMap&) { d = s; }
};

template <>
struct FieldTraits<Color> {
    /// [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
    static bool Read(const DataNode& n, Color& v, LoadContext& ctx);
    static void Copy(const Color& s, Color& d, const CloneMap&) { d = s; }
};

// Holds only for enums whose EnumNames was specialised with kNames, as the primary template is
// empty.
template <class E>
concept NamedEnum = requires {
    EnumNames<E>::kNames;
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool Read(const DataNode& n, E& v, LoadContext& ctx) {
        // Resolved at compile time, because the loop below would not compile for an enum without
        // kNames. For such an enum a string goes on to the numeric reader, which refuses it.
        if constexpr (NamedEnum<E>) {
            if (n.isString()) {
                for (const auto& [name, value] : EnumNames<E>::kNames) {
                    if (n.AsString() == name) {
                        v = value;
                        return true;
                    }
                }
                // A string that matches no name ends here and is never tried as a number. Names
                // must match exactly, including case.
                return ctx.Fail(n, "unknown value '" + std::string(n.AsString()) + "'");
            }
        }
        using U = std::underlying_type_t<E>;
        U raw{};
        // The underlying type's reader brings its own kind and range checks.
        if (!FieldTraits<U>::Read(n, raw, ctx)) return false;
        v = static_cast<E>(raw);
        return true;
    }
    static void Copy(const E& s, E& d, const CloneMap&) { d = s; }
};

/// Points a reference at `target` (the object itself, its Transform, or its component of type T).
template <class T>
bool AssignRef(Ref<T>& ref, GameObject& target, std::string& why) {
    // The first two cases cannot fail, since the object itself and its transform are at hand. A
    // component may be absent; then the reference is left as it was and `why` tells the caller
    // what to report.
    if constexpr (std::is_same_v<T, GameObject>) {
        ref = &target;
    } else if constexpr (std::is_same_v<T, Transform>) {
        ref = &target.transform();
    } else {
        T* c = target.GetComponent<T>();
        if (c == nullptr) {
            why = "object '" + target.name() + "' has no component of the expected type";
            return false;
        }
        ref = c;
    }
    return true;
}

// Accepts null, a path to an object in the file, or an object whose one member "prefab" names a
// template.
template <class T>
struct FieldTraits<Ref<T>> {
    static bool Read(const DataNode& n, Ref<T>& v, LoadContext& ctx) {
        if (n.isNull()) {
            v = nullptr;
            return true;
        }
        if (n.isString()) {
            // The callback keeps the address of v and writes through it when it runs, so the field
            // must not be moved or destroyed before then.
            Ref<T>* slot = &v;
            ctx.DeferRef(n, std::string(n.AsString()),
                         [slot](GameObject& target, std::string& why) { return AssignRef(*slot, target, why); });
            return true;
        }
        // The size test makes extra members an error: {"prefab": "...", "x": 1} falls through to
        // the message at the end.
        if (n.isObject() && n.Has("prefab") && n.size() == 1 && n["prefab"].isString()) {
            GameObject* tpl = Resources::Load(n["prefab"].AsString());
            if (tpl == nullptr)
                return ctx.Fail(n["prefab"],
                                "template '" + std::string(n["prefab"].AsString()) + "' could not be loaded");
            std::string why;
            // The reference points at the loaded template itself; nothing is cloned here.
            if (!AssignRef(v, *tpl, why)) return ctx.Fail(n, why);
            return true;
        }
        return ctx.Fail(n,
                        "expected an object path, {\"prefab\": \"...\"} or null, found " + std::string(n.KindName()));
    }
    // Goes through the clone map instead of plain assignment, so the map decides which object the
    // copy refers to.
    static void Copy(const Ref<T>& s, Ref<T>& d, const CloneMap& map) { d = map.Remap(s.get()); }
};

template <class T>
struct FieldTraits<std::shared_ptr<T>> {
    /// An asset by resource path ("Sounds/bgm"); null for null.
    static bool Read(const DataNode& n, std::shared_ptr<T>& v, LoadContext& ctx) {
        if (n.isNull()) {
            v = nullptr;
            return true;
        }
        if (!n.isString()) return ctx.Fail(n, "expected a resource path, found " + std::string(n.KindName()));
        // A field may hold a pointer to const T; the asset is requested as plain T and becomes
        // const on assignment.
        auto asset = Resources::LoadAsset<std::remove_const_t<T>>(n.AsString());
        if (!asset) return ctx.Fail(n, "asset '" + std::string(n.AsString()) + "' could not be loaded");
        v = asset;
        return true;
    }
    // Original and copy share one asset, as only the pointer is copied.
    static void Copy(const std::shared_ptr<T>& s, std::shared_ptr<T>& d, const CloneMap&) { d = s; }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static bool Read(const DataNode& n, std::vector<T>& v, LoadContext& ctx) {
        if (n.isNull()) {
            v.clear();
            return true;
        }
        if (!n.isArray()) return ctx.Fail(n, "expected an array, found " + std::string(n.KindName()));
        // Emptied first so that every element starts from its default instead of keeping part of
        // an old one: a field preset to three entries and read from a one-element array ends up
        // with one fresh entry.
        v.clear();
        v.resize(n.size());  // sized once: deferred references keep pointing at the elements
        for (std::size_t i = 0; i < n.size(); ++i) {
            // Stops at the first bad element, leaving the ones before it filled and the rest at
            // their defaults.
            if (!FieldTraits<T>::Read(n[i], v[i], ctx)) return false;
        }
        return true;
    }
    static void Copy(const std::vector<T>& s, std::vector<T>& d, const CloneMap& map) {
        d.resize(s.size());
        // Copied one by one rather than as a whole vector, so that references inside the elements
        // also pass through the clone map.
        for (std::size_t i = 0; i < s.size(); ++i) FieldTraits<T>::Copy(s[i], d[i], map);
    }
};

/// Declares the members of a plain record inside its `static void Reflect(RecordBuilder<R>&)`.
template <class R>
class RecordBuilder {
public:
    // Reading mode: map_ stays null, which is how Field tells the two modes apart.
    RecordBuilder(const DataNode* node, R* target, LoadContext* ctx) : node_(node), target_(target), ctx_(ctx) {}
    // Copying mode: node_ and ctx_ stay null, so Field must return before it reaches them.
    RecordBuilder(const R* src, R* dst, const CloneMap* map) : src_(src), target_(dst), map_(map) {}

    template <class F>
    RecordBuilder& Field(const char* name, F R::*member) {
        if (map_ != nullptr) {
            FieldTraits<F>::Copy(src_->*member, target_->*member, *map_);
            return *this;
        }
        // Noted even when the file lacks the member, so that Declares knows every name the record
        // accepts.
        names_.push_back(name);
        const DataNode v = (*node_)[name];
        // An absent member is no error; the target keeps its default.
        if (v.exists()) {
            ++seen_;
            // After the first failure later members are still counted but no longer read, so one
            // bad record does not report a string of problems.
            if (ok_) ok_ = FieldTraits<F>::Read(v, target_->*member, *ctx_);
        }
        return *this;
    }
    bool ok() const { return ok_; }
    std::size_t seen() const { return seen_; }
    bool Declares(std::string_view key) const {
        for (const char* n : names_) {
            if (key == n) return true;
        }
        return false;
    }

private:
    const DataNode* node_ = nullptr;
    const R* src_ = nullptr;
    R* target_;
    LoadContext* ctx_ = nullptr;
    const CloneMap* map_ = nullptr;
    bool ok_ = true;
    std::size_t seen_ = 0;
    // Stores the pointers without copying the text, so names passed to Field must outlive the
    // builder; string literals do.
    std::vector<const char*> names_;
};

// Any type whose static Reflect can be called with a builder qualifies, without registration or a
// base class.
template <class R>
concept ReflectableRecord = requires(RecordBuilder<R>& b) {
    R::Reflect(b);
};

template <ReflectableRecord R>
struct FieldTraits<R> {
    static bool Read(const DataNode& n, R& v, LoadContext& ctx) {
        if (!n.isObject()) return ctx.Fail(n, "expected an object, found " + std::string(n.KindName()));
        RecordBuilder<R> b(&n, &v, &ctx);
        R::Reflect(b);
        // The failing field has already reported itself, so nothing is added here.
        if (!b.ok()) return false;
        // Fewer declared members found than the object holds means some are unknown. With three
        // members in the file of which Reflect found two, the counts 2 and 3 differ and the loop
        // looks for the stray one.
        if (b.seen() != n.size()) {
            bool reported = false;
            n.ForEachMember([&](std::string_view key, const DataNode& m) {
                // ForEachMember cannot be stopped early, so the flag limits the report to the
                // first unknown member in file order.
                if (!reported && !b.Declares(key)) {
                    reported = true;
                    ctx.Fail(m, "unknown member '" + std::string(key) + "'");
                }
            });
            return false;
        }
        return true;
    }
    static void Copy(const R& s, R& d, const CloneMap& map) {
        RecordBuilder<R> b(&s, &d, &map);
        // The same Reflect drives both reading and copying, so a member it does not declare is not
        // copied either and keeps the value it has in d.
        R::Reflect(b);
    }
};

}  // namespace ot
