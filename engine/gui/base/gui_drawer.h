#pragma once
// GUI drawers: the process-wide list of drawers and the current one.

#include "engine/core/object/class.h"

namespace Vek {

class IGUIDrawer : public RefObj {
    VEK_DECLARE_CLASS(IGUIDrawer)
    ~IGUIDrawer() override;

    // Refreshes the drawer's inline button glyphs; called whenever it becomes current.
    virtual void PrepareInlineIcons(s32 kind) = 0;

    // The current drawer; a prototype drawer is created when none is set.
    static IGUIDrawer* GetCurrent();
    // Prepares the drawer (when not null) and makes it current.
    static void SetCurrent(IGUIDrawer* drawer);
    // The listed drawer of that class, else a new one of it linked into the
    // list; null when no drawer class has that name.
    static IGUIDrawer* FindDrawer(const VekString& className);
    // Links the drawer at the head of the list, which holds one reference.
    static void Register(IGUIDrawer* drawer);
    // Unlinks and releases every listed drawer.
    static void UnregisterAll();
    static IGUIDrawer* GetHead();
    bool IsRegistered() const;
    // Unlinks it from the list and drops the list's reference.
    void Unregister();

    IGUIDrawer* m_Next = nullptr;
    IGUIDrawer* m_Prev = nullptr;
};

}  // namespace Vek
