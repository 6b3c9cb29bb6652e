#pragma once
// A list of live components of one kind that registered themselves while enabled. Entries are
// handles, so a component removed without unregistering simply drops out.
//
// Adding and removing take constant time (a scene with thousands of renderers toggles some
// every frame): each entry's place in the list is kept by address, and a place whose handle
// no longer resolves is taken over by a newcomer at the same address.

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"

namespace kestrel::detail {

template <class T>
class Registry {
public:
    void Add(T* c) {
        const auto [it, added] = places_.try_emplace(c, items_.size());
        if (added) {
            items_.push_back({Ref<T>(c), c});
            return;
        }
        // Registered before, or a component that went without unregistering left its place
        // at this address.
        if (items_[it->second].ref.get() != c)
            items_[it->second].ref = Ref<T>(c);
    }
    void Remove(T* c) {
        const auto it = places_.find(c);
        if (it == places_.end())
            return;
        const std::size_t place = it->second;
        places_.erase(it);
        if (place + 1 != items_.size()) {
            items_[place] = items_.back();
            places_[items_[place].address] = place;
        }
        items_.pop_back();
    }
    /// Live entries in creation order.
    std::vector<T*> Live() {
        Prune();
        std::vector<T*> out;
        out.reserve(items_.size());
        for (const Entry& e : items_)
            out.push_back(e.ref.get());
        std::sort(out.begin(), out.end(),
                  [](const T* a, const T* b) { return a->instanceId() < b->instanceId(); });
        return out;
    }

private:
    struct Entry {
        Ref<T> ref;
        /// Where the component was when it registered: its key in `places_`.
        const T* address;
    };
    /// Drops the entries whose components are gone.
    void Prune() {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (!items_[i].ref) {
                places_.erase(items_[i].address);
                continue;
            }
            if (kept != i) {
                items_[kept] = items_[i];
                places_[items_[kept].address] = kept;
            }
            ++kept;
        }
        items_.resize(kept);
    }
    std::vector<Entry> items_;
    std::unordered_map<const T*, std::size_t> places_;
};

}  // namespace kestrel::detail
