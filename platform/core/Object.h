#pragma once
// Base of everything that lives in a scene (game objects and components): a process-wide
// identity that references (Ref<T>) can check, so a reference to a destroyed object reads as null.

#include <cstdint>

namespace ot {

/// A checked identity: the slot of an object in the registry and the generation it was born in.
struct ObjectHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    bool operator==(const ObjectHandle&) const = default;
};

/// Common base of GameObject and Component. Not copyable; identity is the address plus handle.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectHandle handle() const { return handle_; }
    /// Unique, never reused within the process.
    std::uint64_t instanceId() const { return instanceId_; }

    /// The live object of a handle, or null once that object is gone.
    static Object* Resolve(ObjectHandle h);
    static bool IsAlive(ObjectHandle h) { return Resolve(h) != nullptr; }
    /// Number of live objects (tests and benchmarks watch it for leaks).
    static std::size_t LiveCount();
    /// How many objects have been destroyed so far. An object alive when the count was n is
    /// still alive while the count is n, which lets a reference skip asking the registry.
    static std::uint64_t DestroyedCount() { return destroyed_; }

private:
    ObjectHandle handle_;
    std::uint64_t instanceId_;
    inline static std::uint64_t destroyed_ = 0;
};

}  // namespace ot
