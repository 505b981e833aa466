/*
 * Carries out single steps of loading work: a PackageTask has the root load a package, and a
 * ResourceTask reaches the manager through its class and acts on one path. Load and release are
 * counterparts: the reference a load records with AddListReference is the one a later release
 * gives back.
 */
#include "engine/core/resources/resource_task.h"

#include "engine/core/resources/resource.h"
#include "engine/core/resources/resource_manager_base.h"
#include "engine/core/root/root.h"

namespace Vek {

bool PackageTask::Execute() { return Root::Get()->LoadPackage(m_PackageName, m_InMemory != 0, true) != nullptr; }

bool ResourceTask::Execute() {
    ResourceManagerBase* manager = m_Class ? m_Class->GetResourceManager() : nullptr;
    // A null class ends here as well, since it leaves the manager null.
    if (m_Path.empty() || !manager) {
        Root::Get()->Log(kLogError, "Res load error: %s", m_Path.c_str());
        return true;
    }
    switch (m_Action) {
    case kResourceLoad:
        // A default given for what could not be loaded is not the manager's
        // to keep, and its reference is not counted.
        if (Object* loaded = manager->GetResource(m_Path, true, m_Class))
            if (manager->FindObject(m_Path, m_Class, VEK_GROUP_MULTIPLE) == loaded) manager->AddListReference(loaded);
        break;
    case kResourceRelease:
        // The path is looked up, not loaded, so releasing one the manager does not find changes
        // nothing.
        if (Object* found = manager->FindObject(m_Path, m_Class, VEK_GROUP_MULTIPLE))
            manager->ReleaseListReference(found);
        break;
    case kResourceReload:
        // Only an object that casts to Resource is reloaded; a path that is not found is not
        // loaded instead.
        if (Resource* found = VekCast<Resource>(manager->FindObject(m_Path, m_Class, VEK_GROUP_MULTIPLE)))
            manager->ReloadResource(found);
        break;
    default:
        Root::Get()->Log(kLogError, "Bad action type in ResourceTask::Execute(%s)", m_Path.c_str());
        break;
    }
    return true;
}

}  // namespace Vek
