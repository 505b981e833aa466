#include "engine/core/files/loaded_records.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Vek::LoadedRecords;
using Vek::Object;

// Distinct fake objects: only their addresses are kept.
Object* Fake(u32 i) { return reinterpret_cast<Object*>(uintptr_t(0x1000) + uintptr_t(i) * 16); }

std::vector<u32> Ascending(LoadedRecords& records) {
    std::vector<u32> ids;
    records.ForEachAscending([&](u32 id, Object*) { ids.push_back(id); });
    return ids;
}

// Counters as this program writes them, and the 32-bit addresses of older
// files: aligned, out of order and mixed with small values.
TEST(LoadedRecords, FindsEveryIdentityItWasGiven) {
    std::vector<u32> ids;
    for (u32 i = 1; i <= 5000; ++i) ids.push_back(i);
    for (u32 i = 0; i < 5000; ++i) ids.push_back(0x0A000000u - i * 48);
    ids.push_back(0xFFFFFFFFu);
    ids.push_back(0);
    LoadedRecords records;
    for (u32 i = 0; i < ids.size(); ++i) {
        ASSERT_FALSE(records.Contains(ids[i])) << ids[i];
        records[ids[i]] = Fake(i);
    }
    EXPECT_EQ(records.Size(), ids.size());
    for (u32 i = 0; i < ids.size(); ++i) {
        Object** slot = records.Find(ids[i]);
        ASSERT_NE(slot, nullptr) << ids[i];
        EXPECT_EQ(*slot, Fake(i)) << ids[i];
    }
    for (u32 missing : {5001u, 0x0A000010u, 0x09FFFFFFu, 0x7FFFFFFFu}) EXPECT_FALSE(records.Contains(missing));
    // A second lookup of a known identity gives the same slot, not a new record.
    records[ids[7]] = nullptr;
    EXPECT_EQ(records.Size(), ids.size());
    EXPECT_EQ(*records.Find(ids[7]), nullptr);
}

TEST(LoadedRecords, WalksInAscendingOrderOfIdentity) {
    struct Case {
        std::vector<u32> arrival, ascending;
    } cases[] = {
        {{1, 2, 3, 9}, {1, 2, 3, 9}},
        {{1, 4, 2, 3}, {1, 2, 3, 4}},
        {{0x0804A010u, 0x08049000u, 7, 0x0804A000u}, {7, 0x08049000u, 0x0804A000u, 0x0804A010u}},
    };
    for (const Case& c : cases) {
        LoadedRecords records;
        for (u32 id : c.arrival) records[id] = Fake(id);
        EXPECT_EQ(Ascending(records), c.ascending);
        // Records added after a walk are walked too.
        records[0x7FFFFFFFu] = nullptr;
        std::vector<u32> more = c.ascending;
        more.push_back(0x7FFFFFFFu);
        EXPECT_EQ(Ascending(records), more);
    }
}

}  // namespace
