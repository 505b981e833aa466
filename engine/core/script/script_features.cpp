/*
 * Keeps registration functions in one process-wide list, sorted by rank and guarded by a mutex,
 * and runs those that both masks select.
 */
#include "engine/core/script/script_features.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace Vek {

namespace {

struct FeatureEntry {
    u8 m_Bit;
    s32 m_Rank;
    ScriptFeatureFn m_Fn;
};

struct FeatureList {
    std::mutex m_Mutex;
    std::vector<FeatureEntry> m_Entries;
};

// Built on first use, so registrars in other translation units may run in any order.
FeatureList& Features() {
    static FeatureList list;
    return list;
}

}  // namespace

void AddScriptFeature(u8 bit, s32 rank, ScriptFeatureFn fn) {
    if (!fn) return;
    FeatureList& list = Features();
    std::lock_guard<std::mutex> lock(list.m_Mutex);
    // Adding rank 200 to 100, 200, 300 inserts at index 2.
    auto at = std::upper_bound(list.m_Entries.begin(), list.m_Entries.end(), rank,
                               [](s32 r, const FeatureEntry& e) { return r < e.m_Rank; });
    list.m_Entries.insert(at, FeatureEntry{bit, rank, fn});
}

void RegisterScriptFeatures(asIScriptEngine* engine, u8 features, u8 stage) {
    if (!engine) return;
    // Copying first lets a function add features without locking the mutex twice; such additions
    // wait for the next call.
    std::vector<FeatureEntry> run;
    {
        FeatureList& list = Features();
        std::lock_guard<std::mutex> lock(list.m_Mutex);
        for (const FeatureEntry& e : list.m_Entries)
            if (e.m_Bit & features & stage) run.push_back(e);
    }
    for (const FeatureEntry& e : run) e.m_Fn(engine);
}

}  // namespace Vek
