#pragma once
/// KeyIndex: the progress store's keys (exact byte strings) mapped to small dense ids.
///
/// The store is read thousands of times a frame by string key, so a lookup has to cost a few
/// nanoseconds. std::unordered_map (and abseil's flat_hash_map, measured side by side) spend
/// most of a lookup hashing with a general-purpose hash and chasing a pointer to the key's own
/// heap buffer. Here the key bytes live together in one pool, each bucket carries the key's
/// place in the pool and a 32-bit hash tag, and the hash reads the key eight bytes at a time:
/// a hit touches one bucket and the pool.
///
/// - Open addressing with linear probing, at most three quarters full; erasing shifts the
///   following entries back, so there are no tombstones.
/// - Ids are dense: an erased key's id is given to the next new key. A caller keeps its own
///   per-id data in a vector indexed by id (`IdLimit()` long).
/// - The pool is compacted when erased keys make up more than half of it.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

class KeyIndex {
public:
    static constexpr std::uint32_t kNone = 0xffffffffu;

    /// The id of `key`, or kNone when absent. Inline: this is the per-read path.
    std::uint32_t Find(std::string_view key) const {
        const std::size_t i = BucketOf(key, static_cast<std::uint32_t>(Hash(key)));
        return i < buckets_.size() ? buckets_[i].id : kNone;
    }
    /// The id of `key`, adding it when absent (then `added` is true).
    std::uint32_t Insert(std::string_view key, bool& added);
    /// Removes `id`'s key; the id is free for the next new key.
    void Erase(std::uint32_t id);
    void Clear();

    /// The key of a live id (valid until the next Insert, Erase or Clear).
    std::string_view Key(std::uint32_t id) const;
    bool IsLive(std::uint32_t id) const { return id < keys_.size() && keys_[id].live; }
    /// Every id ever handed out is below this.
    std::uint32_t IdLimit() const { return static_cast<std::uint32_t>(keys_.size()); }
    std::size_t size() const { return live_; }

    /// The hash used for bucket positions (exposed for tests of its spread).
    static std::uint64_t Hash(std::string_view key) {
        constexpr std::uint64_t k0 = 0xa0761d6478bd642full;
        constexpr std::uint64_t k1 = 0xe7037ed1a0b428dbull;
        const char* p = key.data();
        std::size_t n = key.size();
        std::uint64_t seed = 0x9e3779b97f4a7c15ull ^ n;
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        if (n <= 16) {
            if (n >= 8) {
                a = Load8(p);
                b = Load8(p + n - 8);
            } else if (n >= 4) {
                a = Load4(p);
                b = Load4(p + n - 4);
            } else if (n > 0) {
                const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(p[i]); };
                a = (std::uint64_t{byte(0)} << 16) | (std::uint64_t{byte(n >> 1)} << 8) |
                    byte(n - 1);
            }
        } else {
            while (n > 16) {
                seed = Mix(Load8(p) ^ k0, Load8(p + 8) ^ seed);
                p += 16;
                n -= 16;
            }
            // The last 16 bytes, overlapping what the loop read.
            a = Load8(p + n - 16);
            b = Load8(p + n - 8);
        }
        return Mix(a ^ k1, b ^ seed);
    }

private:
    struct Bucket {
        std::uint32_t tag = 0;  // the low 32 bits of the key's hash; also the home position
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
        std::uint32_t id = kNone;  // kNone: empty
    };
    struct KeyRef {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
        bool live = false;
    };

    // The bucket holding `key`, else the empty bucket where it would go (past the end when
    // nothing is stored).
    std::size_t BucketOf(std::string_view key, std::uint32_t tag) const {
        if (buckets_.empty()) {
            return 1;
        }
        for (std::size_t i = tag & mask_;; i = (i + 1) & mask_) {
            const Bucket& b = buckets_[i];
            if (b.id == kNone || (b.tag == tag && b.length == key.size() &&
                                  SameBytes(pool_.data() + b.offset, key.data(), key.size()))) {
                return i;
            }
        }
    }
    static std::uint64_t Load8(const char* p) {
        std::uint64_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    static std::uint64_t Load4(const char* p) {
        std::uint32_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    // The 128-bit product folded to 64 bits: one multiply mixes every input bit into the result.
    static std::uint64_t Mix(std::uint64_t a, std::uint64_t b) {
        const unsigned __int128 r = static_cast<unsigned __int128>(a) * b;
        return static_cast<std::uint64_t>(r) ^ static_cast<std::uint64_t>(r >> 64);
    }
    // Equal-length byte strings compared eight bytes at a time (keys are short; a call to
    // memcmp costs more than the compare).
    static bool SameBytes(const char* a, const char* b, std::size_t n) {
        if (n >= 8) {
            for (std::size_t i = 0; i + 8 < n; i += 8) {
                if (Load8(a + i) != Load8(b + i)) {
                    return false;
                }
            }
            return Load8(a + n - 8) == Load8(b + n - 8);
        }
        if (n >= 4) {
            return Load4(a) == Load4(b) && Load4(a + n - 4) == Load4(b + n - 4);
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (a[i] != b[i]) {
                return false;
            }
        }
        return true;
    }
    void Grow();
    void Place(const Bucket& bucket);
    void CompactPool();

    std::vector<Bucket> buckets_;
    std::size_t mask_ = 0;
    std::string pool_;
    std::vector<KeyRef> keys_;
    std::vector<std::uint32_t> freeIds_;
    std::size_t live_ = 0;
    std::size_t garbage_ = 0;  // bytes of erased keys still in the pool
};

}  // namespace kestrel
