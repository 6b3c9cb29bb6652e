/*
 * Maps byte-string keys to dense ids through a linear-probing bucket table whose key bytes lie in
 * one shared pool. Insert and Erase both find their bucket with BucketOf. A key's place in the
 * pool is held twice, in its bucket and in keys_, so code that moves pool bytes has to update
 * both. Erased ids wait in freeIds_ for reuse.
 */
#include "engine/store/key_index.h"

#include <cassert>

namespace kestrel {
namespace {

constexpr std::size_t kFirstCapacity = 64;

}  // namespace

std::uint32_t KeyIndex::Insert(std::string_view key, bool& added) {
    assert(key.size() < kNone && "store keys are short texts");
    const auto tag = static_cast<std::uint32_t>(Hash(key));
    std::size_t i = BucketOf(key, tag);
    if (i < buckets_.size() && buckets_[i].id != kNone) {
        added = false;
        return buckets_[i].id;
    }
    added = true;
    // Checked before the key is placed: 64 buckets take 48 keys, and the 49th (49 * 4 = 196 > 192)
    // doubles the table. Grow moves the buckets, so the position found above has to be looked up
    // again.
    if ((live_ + 1) * 4 > buckets_.size() * 3) {
        Grow();
        i = BucketOf(key, tag);
    }
    std::uint32_t id;
    if (!freeIds_.empty()) {
        id = freeIds_.back();
        freeIds_.pop_back();
    } else {
        id = static_cast<std::uint32_t>(keys_.size());
        keys_.emplace_back();
    }
    const auto offset = static_cast<std::uint32_t>(pool_.size());
    const auto length = static_cast<std::uint32_t>(key.size());
    pool_.append(key);
    keys_[id] = KeyRef{offset, length, true};
    buckets_[i] = Bucket{tag, offset, length, id};
    ++live_;
    return id;
}

void KeyIndex::Erase(std::uint32_t id) {
    if (!IsLive(id)) {
        return;
    }
    const std::string_view key = Key(id);
    std::size_t hole = BucketOf(key, static_cast<std::uint32_t>(Hash(key)));
    assert(hole < buckets_.size() && buckets_[hole].id == id);
    // Backward shift: move up every following entry whose home is not between the hole and it.
    for (std::size_t j = (hole + 1) & mask_; buckets_[j].id != kNone; j = (j + 1) & mask_) {
        const std::size_t home = buckets_[j].tag & mask_;
        // With the hole at 5, an entry at 7 whose home is 6 stays, as a probe from 6 does not
        // cross the hole; with home 4 it moves to 5. The second form serves a run that wraps past
        // the table's end.
        const bool homeAfterHole =
            hole <= j ? (home > hole && home <= j) : (home > hole || home <= j);
        if (!homeAfterHole) {
            buckets_[hole] = buckets_[j];
            hole = j;
        }
    }
    buckets_[hole] = Bucket{};
    garbage_ += keys_[id].length;
    keys_[id] = KeyRef{};
    freeIds_.push_back(id);
    --live_;
    // Comes last because `key` above points into the pool that CompactPool replaces.
    if (garbage_ > 4096 && garbage_ * 2 > pool_.size()) {
        CompactPool();
    }
}

void KeyIndex::Clear() {
    buckets_.clear();
    mask_ = 0;
    pool_.clear();
    keys_.clear();
    freeIds_.clear();
    live_ = 0;
    garbage_ = 0;
}

std::string_view KeyIndex::Key(std::uint32_t id) const {
    assert(IsLive(id));
    const KeyRef& k = keys_[id];
    return std::string_view(pool_.data() + k.offset, k.length);
}

void KeyIndex::Place(const Bucket& bucket) {
    // No keys are compared: Grow passes keys that are already distinct, so the first empty bucket
    // will do.
    std::size_t i = bucket.tag & mask_;
    while (buckets_[i].id != kNone) {
        i = (i + 1) & mask_;
    }
    buckets_[i] = bucket;
}

void KeyIndex::Grow() {
    std::vector<Bucket> old = std::move(buckets_);
    const std::size_t capacity = old.empty() ? kFirstCapacity : old.size() * 2;
    buckets_.assign(capacity, Bucket{});
    mask_ = capacity - 1;
    for (const Bucket& b : old) {
        if (b.id != kNone) {
            Place(b);
        }
    }
}

void KeyIndex::CompactPool() {
    std::string pool;
    pool.reserve(pool_.size() - garbage_);
    for (KeyRef& k : keys_) {
        if (k.live) {
            const auto offset = static_cast<std::uint32_t>(pool.size());
            pool.append(pool_, k.offset, k.length);
            k.offset = offset;
        }
    }
    // BucketOf compares through the bucket's own offset, so the buckets are repointed along with
    // keys_.
    for (Bucket& b : buckets_) {
        if (b.id != kNone) {
            b.offset = keys_[b.id].offset;
        }
    }
    pool_ = std::move(pool);
    garbage_ = 0;
}

}  // namespace kestrel
