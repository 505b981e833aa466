#pragma once
// String settings under hierarchical keys: a key is a backslash path below
// the section ("global\AllowBigRes"). Typed conversion is the caller's.

#include "engine/core/types.h"

#include <utility>
#include <vector>

class Registry {
public:
    virtual ~Registry() = default;

    virtual VekString GetValue(const VekString& key, const VekString& section, const VekString& defaultValue) = 0;
    // One value per key, in order.
    virtual std::vector<VekString> GetValues(const std::vector<VekString>& keys, const VekString& section,
                                             const VekString& defaultValue) = 0;
    virtual bool SetValue(const VekString& key, const VekString& value, const VekString& section) = 0;
    // Pairs the i-th key with the i-th value; answers how many stores failed.
    virtual s32 SetValues(const std::vector<VekString>& keys, const std::vector<VekString>& values,
                          const VekString& section) = 0;
    // Removes the key with everything below it.
    virtual bool RemoveValue(const VekString& key, const VekString& section) = 0;
    // Answers how many removals failed.
    virtual s32 RemoveValues(const std::vector<VekString>& keys, const VekString& section) = 0;
    // (name, value) of every child key that holds a value, in order.
    virtual std::vector<std::pair<VekString, VekString>> ListValues(const VekString& key,
                                                                    const VekString& section) = 0;
    // Names of every child key, in order.
    virtual std::vector<VekString> ListKeys(const VekString& key, const VekString& section) = 0;
};
