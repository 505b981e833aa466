#pragma once
// Named sources of files, asked by the root front first.

#include "engine/core/files/file.h"

#include <list>

namespace Vek {

class Package : public Object {
    VEK_DECLARE_CLASS(Package)
    explicit Package(const VekString& name = VekString()) : Object(name) {}

    // A new file the caller owns (one release), or null when the package lacks it.
    virtual File* OpenFile(const VekString& fileName) = 0;
    // Appends the names of all files of the package.
    virtual void EnumFiles(std::list<VekString>& out) = 0;
};

}  // namespace Vek
