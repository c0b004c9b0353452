#pragma once
// Ref<T>: the only way to hold another object or component across frames. It reads as null once
// its target has been destroyed (at the end of the frame of the Destroy call).

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/core/Object.h"

namespace ot {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    Ref(T& p) { Reset(&p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
    Ref(const Ref<U>& other) {
        Reset(other.get());
    }

    Ref& operator=(std::nullptr_t) {
        Reset(nullptr);
        return *this;
    }
    Ref& operator=(T* p) {
        Reset(p);
        return *this;
    }

    /// The target, or null when it was never set or has been destroyed. The registry is asked
    /// only when some object was destroyed since the target was last seen alive.
    T* get() const {
        if (ptr_ == nullptr) return nullptr;
        const std::uint64_t destroyed = Object::DestroyedCount();
        if (seenAt_ == destroyed) return ptr_;
        if (Object::Resolve(handle_) == nullptr) return nullptr;
        seenAt_ = destroyed;
        return ptr_;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    /// Same target (two null references are equal, whether reset or destroyed).
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return static_cast<const void*>(ObjectOf(get())) == static_cast<const void*>(Ref<U>::ObjectOf(o.get()));
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

    void Reset(T* p) {
        ptr_ = p;
        const Object* o = ObjectOf(p);
        handle_ = o != nullptr ? o->handle() : ObjectHandle{};
        if (o == nullptr) ptr_ = nullptr;
        seenAt_ = kNeverSeen;
    }

    static const Object* ObjectOf(const T* p) {
        if (p == nullptr) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            return p;
        } else {
            return dynamic_cast<const Object*>(p);
        }
    }

private:
    static constexpr std::uint64_t kNeverSeen = ~std::uint64_t{0};
    T* ptr_ = nullptr;
    ObjectHandle handle_{};
    mutable std::uint64_t seenAt_ = kNeverSeen;  // the destroyed count when the target was last seen alive
};

}  // namespace ot
