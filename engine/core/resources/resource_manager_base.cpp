/*
 * Counts the references that resource lists hold, so that shutdown can give back those no release
 * list returned. AddListReference only records a reference its caller has already taken. Both
 * release methods lower the count under m_ListMutex and call Release after unlocking, because a
 * deletion started there can come back into ForgetListReferences, which takes the same mutex.
 */
#include "engine/core/resources/resource_manager_base.h"

#include "engine/core/object/class.h"
#include "engine/core/root/root.h"

namespace Vek {

VEK_IMPLEMENT_CLASS(ResourceManagerBase, "ResourceManagerBase", ClassSpec<ResourceManagerBase>().Base<Object>())

void ResourceManagerBase::InsertIntoRoot() { Root::Get()->InsertObject(this, kRootResourceManagers, 0); }

bool ResourceManagerBase::RefuseRename(const Object* resource, const VekString& newName) {
    Root::Get()->Log(kLogError, "Resource <%s> cannot be renamed to <%s>: the name is already managed in %s",
                     resource->GetName().c_str(), newName.c_str(), GetName().c_str());
    return false;
}

void ResourceManagerBase::AddListReference(Object* resource) {
    std::lock_guard<std::mutex> lock(m_ListMutex);
    ++m_ListReferences[resource];
}

void ResourceManagerBase::ReleaseListReference(Object* resource) {
    {
        std::lock_guard<std::mutex> lock(m_ListMutex);
        auto it = m_ListReferences.find(resource);
        // The entry goes at zero, so each one left in the map stands for at least one reference
        // still to be released.
        if (it != m_ListReferences.end() && --it->second == 0) m_ListReferences.erase(it);
    }
    resource->Release();
}

// One reference at a time, outside the lock: a release that deletes the
// resource takes its remaining count out of the table on the way.
void ResourceManagerBase::ReleaseListReferences() {
    for (;;) {
        Object* resource = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_ListMutex);
            if (m_ListReferences.empty()) return;
            // Fetched anew each round, since the previous Release may have erased entries and left
            // a kept iterator dangling.
            auto it = m_ListReferences.begin();
            resource = it->first;
            if (--it->second == 0) m_ListReferences.erase(it);
        }
        resource->Release();
    }
}

void ResourceManagerBase::ForgetListReferences(Object* resource) {
    std::lock_guard<std::mutex> lock(m_ListMutex);
    // Erasing a key that is absent does nothing, so resources no list has loaded may be passed
    // too.
    m_ListReferences.erase(resource);
}

void ResourceManagerBase::LogStillReferenced(const std::vector<VekString>& names) {
    if (names.empty()) return;
    VekString list;
    // Ten names give the first eight and then ", ...", while the logged count stays 10.
    for (size_t i = 0; i < names.size() && i < 8; ++i) list += (i ? ", " : "") + names[i];
    if (names.size() > 8) list += ", ...";
    Root::Get()->Log(kLogWarning, " - %d resources still referenced: %s", s32(names.size()), list.c_str());
}

}  // namespace Vek
