#include "engine/core/object.h"

#include <vector>

#include "engine/core/object_registry.h"

namespace kestrel {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

// Slot map of every registered object. Index 0 is never handed out so that {0, 0} stays the
// null handle. Freed slots are reused last-in first-out with their generation bumped, so a
// stale handle never resolves to the newcomer.
struct SlotMap {
    std::vector<Slot> slots{Slot{}};
    std::vector<std::uint32_t> free;
    std::uint64_t nextInstanceId = 1;

    Handle Allocate(Object* o) {
        std::uint32_t index;
        if (!free.empty()) {
            index = free.back();
            free.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots.size());
            slots.push_back(Slot{});
        }
        slots[index].object = o;
        return Handle{index, slots[index].generation};
    }

    void Release(Handle h) {
        if (h.index == 0 || h.index >= slots.size())
            return;
        Slot& s = slots[h.index];
        if (s.generation != h.generation)
            return;
        s.object = nullptr;
        ++s.generation;
        if (s.generation == 0)
            s.generation = 1;  // 0 is reserved for the null handle
        free.push_back(h.index);
    }

    Object* Resolve(Handle h) const {
        if (h.index == 0 || h.index >= slots.size())
            return nullptr;
        const Slot& s = slots[h.index];
        return s.generation == h.generation ? s.object : nullptr;
    }
};

SlotMap& Slots() {
    static SlotMap map;
    return map;
}

}  // namespace

namespace detail {
void TouchObjectRegistry() {
    (void)Slots();
}
std::size_t LiveObjectCount() {
    return Slots().slots.size() - 1 - Slots().free.size();
}
}  // namespace detail

Object::Object() : handle_(Slots().Allocate(this)), instanceId_(Slots().nextInstanceId++) {}

Object::~Object() {
    Slots().Release(handle_);
}

Object* Object::Resolve(Handle h) {
    return Slots().Resolve(h);
}

}  // namespace kestrel
