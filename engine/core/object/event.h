#pragma once
// Event records handed to Vek::Object::OnEvent.

#include "engine/core/types.h"

namespace Vek {

class Object;

// The identity of an event kind is the address of its tag.
struct EventKind {
    const char* m_Name;
};

// Every event record starts with its kind; kinds add their own fields.
struct Event {
    const EventKind* m_Kind;
    s32 m_Param = 0;
    Object* m_Sender = nullptr;

    explicit Event(const EventKind& kind, s32 param = 0, Object* sender = nullptr)
        : m_Kind(&kind), m_Param(param), m_Sender(sender) {}
    bool Is(const EventKind& kind) const { return m_Kind == &kind; }
};

// The generic object event; m_Param holds its code.
extern const EventKind kObjectEvent;
// Sent by the root to each resource manager while it shuts down (sender: the root).
extern const EventKind kShutdownEvent;
// Sent by the root after files were dropped on the window (param -1).
extern const EventKind kFilesDroppedEvent;

}  // namespace Vek
