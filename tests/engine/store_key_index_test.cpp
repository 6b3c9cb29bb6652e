#include "engine/store/key_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace kestrel {
namespace {

// Keys that differ in one byte at every place the hash and the compare read separately: the
// first, middle and last bytes, across the short (<4, <8, <=16) and long (>16) paths, with
// embedded zero bytes and a shared prefix.
std::vector<std::string> NearMisses() {
    std::vector<std::string> keys = {"", std::string(1, '\0'), std::string(2, '\0')};
    for (std::size_t length = 1; length <= 40; ++length) {
        const std::string base(length, 'k');
        keys.push_back(base);
        for (const std::size_t at : {std::size_t{0}, length / 2, length - 1}) {
            std::string changed = base;
            changed[at] = 'K';
            keys.push_back(changed);
            changed[at] = '\0';
            keys.push_back(changed);
        }
    }
    for (int level = 2; level <= 31; ++level) {
        keys.push_back("UnlockedLevel" + std::to_string(level));
    }
    // Distinct texts only (the short ones repeat).
    const std::set<std::string> unique(keys.begin(), keys.end());
    return std::vector<std::string>(unique.begin(), unique.end());
}

TEST(KeyIndex, EveryNearMissIsItsOwnKey) {
    const std::vector<std::string> keys = NearMisses();
    KeyIndex index;
    std::map<std::string, std::uint32_t> ids;
    for (const std::string& key : keys) {
        bool added = false;
        ids[key] = index.Insert(key, added);
        EXPECT_TRUE(added) << testing::PrintToString(key);
    }
    EXPECT_EQ(index.size(), keys.size());
    for (const std::string& key : keys) {
        SCOPED_TRACE(testing::PrintToString(key));
        EXPECT_EQ(index.Find(key), ids[key]);
        EXPECT_EQ(index.Key(ids[key]), key);
        bool added = true;
        EXPECT_EQ(index.Insert(key, added), ids[key]);
        EXPECT_FALSE(added);
    }
    EXPECT_EQ(index.Find("kk kk"), KeyIndex::kNone);
    EXPECT_EQ(index.Find(std::string(41, 'k')), KeyIndex::kNone);
}

// Keys that differ in one place only (a number at the end, in the middle, past the first 16
// bytes) must spread over the buckets: a hash that skipped some of the bytes would pile them
// into a few.
TEST(KeyIndex, KeysThatDifferInOnePlaceSpreadOverTheBuckets) {
    const struct {
        const char* what;
        std::string (*key)(int);
    } families[] = {
        {"number at the end", [](int i) { return "UnlockedLevel" + std::to_string(i); }},
        {"number in the middle",
         [](int i) { return "EngineDbCar" + std::to_string(i) + "EngineNo"; }},
        {"number after 16 bytes",
         [](int i) { return "Truck0ColorDB_Paint_Slot_" + std::to_string(i) + "_end"; }},
        {"short", [](int i) { return std::to_string(i); }},
    };
    for (const auto& f : families) {
        SCOPED_TRACE(f.what);
        std::set<std::uint32_t> tags;
        std::vector<int> perBucket(1024, 0);
        for (int i = 0; i < 1000; ++i) {
            const std::uint64_t h = KeyIndex::Hash(f.key(i));
            tags.insert(static_cast<std::uint32_t>(h));
            ++perBucket[h & 1023];
        }
        EXPECT_EQ(tags.size(), 1000u) << "32-bit tags collide";
        EXPECT_LE(*std::max_element(perBucket.begin(), perBucket.end()), 8);
    }
}

// Random inserts and erases over a small set of keys (so that probe runs wrap and erasing
// shifts entries back) against std::map; every key is looked up after every step.
TEST(KeyIndex, AgreesWithAMapUnderRandomInsertsAndErases) {
    std::vector<std::string> universe;
    for (int i = 0; i < 300; ++i) {
        universe.push_back((i % 3 == 0 ? "k" : "EngineDbCar0EngineNo") + std::to_string(i));
    }
    std::mt19937 rng(7);
    KeyIndex index;
    std::map<std::string, std::uint32_t> model;
    std::size_t mostLive = 0;
    for (int step = 0; step < 6000; ++step) {
        const std::string& key = universe[rng() % universe.size()];
        if (rng() % 3 == 0) {
            const auto it = model.find(key);
            if (it != model.end()) {
                index.Erase(it->second);
                model.erase(it);
            }
        } else {
            bool added = false;
            const std::uint32_t id = index.Insert(key, added);
            const auto [it, fresh] = model.emplace(key, id);
            ASSERT_EQ(added, fresh) << key;
            ASSERT_EQ(it->second, id) << key;
        }
        if (rng() % 997 == 0) {
            index.Clear();
            model.clear();
        }
        mostLive = std::max(mostLive, model.size());
        ASSERT_EQ(index.size(), model.size());
        if (step % 7 == 0) {
            for (const std::string& k : universe) {
                const auto it = model.find(k);
                ASSERT_EQ(index.Find(k), it != model.end() ? it->second : KeyIndex::kNone)
                    << "step " << step << ", key " << k;
            }
        }
    }
    // Erased ids are handed out again: ids stay as dense as the most keys ever held at once.
    EXPECT_LE(index.IdLimit(), mostLive);
}

TEST(KeyIndex, KeysSurviveThePoolBeingCompacted) {
    KeyIndex index;
    std::vector<std::uint32_t> ids;
    auto name = [](int i) {
        return "a rather long key to fill the pool quickly, number " + std::to_string(i);
    };
    for (int i = 0; i < 400; ++i) {
        bool added = false;
        ids.push_back(index.Insert(name(i), added));
    }
    for (int i = 0; i < 400; ++i) {
        if (i % 10 != 0) {
            index.Erase(ids[static_cast<std::size_t>(i)]);
        }
    }
    ASSERT_EQ(index.size(), 40u);
    for (int i = 0; i < 400; ++i) {
        const std::uint32_t id = index.Find(name(i));
        if (i % 10 == 0) {
            ASSERT_EQ(id, ids[static_cast<std::size_t>(i)]) << i;
            EXPECT_EQ(index.Key(id), name(i));
        } else {
            EXPECT_EQ(id, KeyIndex::kNone) << i;
        }
    }
}

}  // namespace
}  // namespace kestrel
