#pragma once
// Units of loading work: mounting a package, and loading, releasing or
// reloading one resource through its class's manager.

#include "engine/core/object/class.h"

namespace Vek {

enum ResourceAction : s32 {
    kResourceLoad = 1,
    kResourceRelease = 2,
    kResourceReload = 3,
};

class PackageTask : public ITask {
public:
    PackageTask(const VekString& packageName, bool inMemory)
        : m_PackageName(packageName), m_InMemory(inMemory ? 1 : 0) {}

    // Loads the package (its ".pac" file when there is one); false when
    // neither the package file nor the folder exists.
    bool Execute() override;

    VekString m_PackageName;
    // Set to 1 where the task is made; Execute does not read it.
    s32 m_Action = 1;
    u8 m_InMemory = 0;
};

class ResourceTask : public ITask {
public:
    ResourceTask(const VekString& path, Class* cls, s32 action) : m_Path(path), m_Class(cls), m_Action(action) {}

    // Always true: a resource that fails shows only as its manager's warnings,
    // so one bad entry never stops a loading layer. A load takes one
    // reference that stays until a release task for the path runs.
    bool Execute() override;

    VekString m_Path;
    Class* m_Class = nullptr;
    s32 m_Action = kResourceLoad;
};

}  // namespace Vek
