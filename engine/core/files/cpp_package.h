#pragma once
// The package of files built into the program.

#include "engine/core/files/package.h"

namespace Vek {

class CppPackage : public Package {
    VEK_DECLARE_CLASS(CppPackage)
    explicit CppPackage(const VekString& name) : Package(name) {}

    // Adds a built-in file; meant for static initialisers. The bytes must
    // stay valid for the whole program.
    static void RegisterBuiltInFile(const char* name, const void* data, u32 size);

    // A read-only memory file over the built-in bytes (exact name), or null.
    File* OpenFile(const VekString& fileName) override;
    // The built-in names in registration order.
    void EnumFiles(std::list<VekString>& out) override;
};

}  // namespace Vek
