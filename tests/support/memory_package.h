#pragma once
// A package over files kept in memory, keyed by resource path, for tests.

#include "engine/core/files/package.h"

#include <map>
#include <string>

namespace VekTest {

class MemoryPackage : public Vek::Package {
public:
    MemoryPackage() : Vek::Package("memory") {}
    // A copy of the file's bytes, opened by exact name.
    Vek::File* OpenFile(const VekString& name) override;
    void EnumFiles(std::list<VekString>& out) override;
    void Add(const VekString& name, const std::string& bytes) { m_Files[name] = bytes; }

    std::map<std::string, std::string> m_Files;
};

}  // namespace VekTest
