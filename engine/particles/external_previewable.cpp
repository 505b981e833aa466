/*
 * Keeps one counted reference on a preview object and fills the root's hook for deleting a
 * manager's preview.
 */
#include "engine/particles/external_previewable.h"

#include "engine/core/root/root_hooks.h"

namespace Vek {

namespace {

void DeleteManagerPreview(Object* manager) {
    if (CExternalPreviewable* p = VekCast<CExternalPreviewable>(manager)) p->DeletePreviewObject();
}

const bool s_HookFilled = (SetHookIfEmpty(GetRootHooks().m_DeleteManagerPreview, &DeleteManagerPreview), true);

}  // namespace

VEK_IMPLEMENT_CLASS(CExternalPreviewable, "CExternalPreviewable", ClassSpec<CExternalPreviewable>().Base<IPreviewable>())

void CExternalPreviewable::SetPreviewObject(Object* obj) {
    // Taking the new reference first keeps the object alive when it is set again.
    if (obj) obj->AddRef();
    Object* old = m_PreviewObject;
    m_PreviewObject = obj;
    if (old) old->Release();
}

void CExternalPreviewable::DeletePreviewObject() {
    Object* obj = m_PreviewObject;
    if (!obj) return;
    m_PreviewObject = nullptr;
    // The temporary reference outlasts the parents' references; the two releases drop it and the
    // held one.
    obj->AddRef();
    obj->RemoveFromParents();
    obj->Release();
    obj->Release();
}

}  // namespace Vek
