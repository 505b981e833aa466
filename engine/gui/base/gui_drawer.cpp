#include "engine/gui/base/gui_drawer.h"

#include "engine/core/root/log.h"
#include "engine/gui/base/gui_proto_drawer.h"

namespace Vek {

VEK_IMPLEMENT_CLASS(IGUIDrawer, "IGUIDrawer", ClassSpec<IGUIDrawer>().Base<RefObj>())

namespace {
IGUIDrawer* g_Head = nullptr;
IGUIDrawer* g_Current = nullptr;
}  // namespace

IGUIDrawer::~IGUIDrawer() {
    if (g_Current == this) g_Current = nullptr;
}

IGUIDrawer* IGUIDrawer::GetCurrent() {
    if (g_Current) return g_Current;
    Log(kLogWarning,
        "GUIDrawer was requested when none was set as current. ProtoDrawer was created and set as default.");
    IGUIDrawer* drawer = new GUIProtoDrawer();
    Register(drawer);
    SetCurrent(drawer);
    return drawer;
}

void IGUIDrawer::SetCurrent(IGUIDrawer* drawer) {
    if (drawer) drawer->PrepareInlineIcons(0);
    g_Current = drawer;
}

IGUIDrawer* IGUIDrawer::FindDrawer(const VekString& className) {
    for (IGUIDrawer* d = g_Head; d; d = d->m_Next)
        if (d->GetClass()->GetName() == className) return d;
    Class* cls = Class::FindClass(className);
    if (!cls) return nullptr;
    RefObj* obj = cls->CreateObjectUnnamed();
    IGUIDrawer* drawer = VekCast<IGUIDrawer>(obj);
    if (!drawer) {
        if (obj) obj->Release();
        return nullptr;
    }
    Register(drawer);
    return drawer;
}

void IGUIDrawer::Register(IGUIDrawer* drawer) {
    if (!drawer || drawer->IsRegistered()) return;
    drawer->AddRef();
    drawer->m_Next = g_Head;
    drawer->m_Prev = nullptr;
    if (g_Head) g_Head->m_Prev = drawer;
    g_Head = drawer;
}

void IGUIDrawer::UnregisterAll() {
    while (g_Head) g_Head->Unregister();
}

IGUIDrawer* IGUIDrawer::GetHead() { return g_Head; }

bool IGUIDrawer::IsRegistered() const { return g_Head == this || m_Prev != nullptr; }

void IGUIDrawer::Unregister() {
    if (!IsRegistered()) return;
    if (m_Prev)
        m_Prev->m_Next = m_Next;
    else
        g_Head = m_Next;
    if (m_Next) m_Next->m_Prev = m_Prev;
    m_Next = m_Prev = nullptr;
    Release();
}

}  // namespace Vek
