/*
 * Gives each object a slot in one process-wide table, paired with a generation that changes when
 * the slot is freed. A handle stores both, which lets Resolve tell a stale handle from one for the
 * slot's next occupant. Freed slots are reused, most recent first, so the table grows only when
 * none is free.
 */
#include "platform/core/Object.h"

#include <vector>

namespace ot {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct Registry {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used, so a default handle is always null
    std::vector<std::uint32_t> freeSlots;
    std::uint64_t nextInstanceId = 1;
    std::size_t live = 0;
};

Registry& Reg() {
    static Registry r;
    return r;
}

}  // namespace

Object::Object() {
    Registry& r = Reg();
    std::uint32_t slot;
    if (!r.freeSlots.empty()) {
        slot = r.freeSlots.back();
        r.freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(r.slots.size());
        r.slots.push_back(Slot{});
    }
    r.slots[slot].object = this;
    handle_ = {slot, r.slots[slot].generation};
    instanceId_ = r.nextInstanceId++;
    r.live++;
}

Object::~Object() {
    Registry& r = Reg();
    Slot& s = r.slots[handle_.slot];
    s.object = nullptr;
    // A handle holding generation 1 stops matching once this reaches 2, even after the slot is
    // taken again.
    s.generation++;
    // Skips 0 on wrap-around, as that is the generation of a default handle.
    if (s.generation == 0) s.generation = 1;
    r.freeSlots.push_back(handle_.slot);
    r.live--;
    destroyed_++;
}

Object* Object::Resolve(ObjectHandle h) {
    const Registry& r = Reg();
    if (h.slot == 0 || h.slot >= r.slots.size()) return nullptr;
    const Slot& s = r.slots[h.slot];
    return s.generation == h.generation ? s.object : nullptr;
}

std::size_t Object::LiveCount() {
    return Reg().live;
}

}  // namespace ot
