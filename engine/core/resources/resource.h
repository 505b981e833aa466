#pragma once
// Content read from a file once and shared afterwards; its name is its key in
// its manager.

#include "engine/core/object/object.h"

namespace Vek {

class File;

class Resource : public Object {
    VEK_DECLARE_CLASS(Resource)
    explicit Resource(const VekString& name = VekString()) : Object(name) {}

    // Fills the resource from an open file whose name is the resource path.
    virtual bool Load(File* file) = 0;
    // Releases what Load built.
    virtual void Unload();

    // "Name" is read-only besides what the object answers.
    bool IsPropertyReadOnly(bool readOnly, ValueProperty* prop) override;
};

}  // namespace Vek
