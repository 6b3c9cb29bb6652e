#pragma once
// A list of live components of one kind that registered themselves while enabled. Entries are
// handles, so a component removed without unregistering simply drops out.

#include <algorithm>
#include <vector>

#include "engine/core/object.h"

namespace kestrel::detail {

template <class T>
class Registry {
public:
    void Add(T* c) {
        Prune();
        for (const Ref<T>& r : items_) {
            if (r.get() == c)
                return;
        }
        items_.emplace_back(c);
    }
    void Remove(T* c) {
        std::erase_if(items_, [c](const Ref<T>& r) { return r.get() == c || !r; });
    }
    /// Live entries in creation order.
    std::vector<T*> Live() {
        Prune();
        std::vector<T*> out;
        out.reserve(items_.size());
        for (const Ref<T>& r : items_)
            out.push_back(r.get());
        std::sort(out.begin(), out.end(),
                  [](const T* a, const T* b) { return a->instanceId() < b->instanceId(); });
        return out;
    }

private:
    void Prune() {
        std::erase_if(items_, [](const Ref<T>& r) { return !r; });
    }
    std::vector<Ref<T>> items_;
};

}  // namespace kestrel::detail
