#pragma once
// A list of live components of one kind that registered themselves while enabled. Entries are
// handles, so a component removed without unregistering simply drops out.
//
// Adding and removing cost the same however many components are registered (a scene blinks
// lamps on and off every step among thousands of renderers): entries are found by handle, and
// a removed entry's place is taken by the last one, as the order is restored by `Live()`.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"

namespace kestrel::detail {

template <class T>
class Registry {
public:
    void Add(T* c) {
        // Entries of components removed without unregistering are dropped once they could
        // make up half the list.
        if (items_.size() >= 2 * liveAfterPrune_ + kSlack)
            Prune();
        const std::uint64_t key = Key(c->handle());
        if (where_.contains(key))
            return;
        where_.emplace(key, items_.size());
        items_.emplace_back(c);
    }
    void Remove(T* c) {
        const auto it = where_.find(Key(c->handle()));
        if (it == where_.end())
            return;
        const std::size_t at = it->second;
        where_.erase(it);
        if (at + 1 != items_.size()) {
            items_[at] = items_.back();
            where_[Key(items_[at].handle())] = at;
        }
        items_.pop_back();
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
    static constexpr std::size_t kSlack = 64;

    static std::uint64_t Key(Handle h) {
        return (static_cast<std::uint64_t>(h.generation) << 32) | h.index;
    }
    void Prune() {
        if (std::erase_if(items_, [](const Ref<T>& r) { return !r; }) > 0) {
            where_.clear();
            for (std::size_t i = 0; i < items_.size(); ++i)
                where_.emplace(Key(items_[i].handle()), i);
        }
        liveAfterPrune_ = items_.size();
    }

    std::vector<Ref<T>> items_;
    std::unordered_map<std::uint64_t, std::size_t> where_;
    std::size_t liveAfterPrune_ = 0;
};

}  // namespace kestrel::detail
