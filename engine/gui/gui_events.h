#pragma once
// The event records of the GUI, handed up to the parents' OnEvent. Each
// record's kind is its class's Kind; the payload is the event id (or code)
// and the widget that raised it.

#include "engine/core/object/event.h"

namespace Vek {

#define VEK_GUI_EVENT(Name)                                                                        \
    struct Name : Event {                                                                          \
        static const EventKind Kind;                                                               \
        explicit Name(s32 eventId = 0, Object* sender = nullptr) : Event(Kind, eventId, sender) {} \
    };

// A button, checkbox or other control was activated.
VEK_GUI_EVENT(GUINotifyEvent)
// A button released by another than the left mouse button; list boxes.
VEK_GUI_EVENT(GUIAltNotifyEvent)
// A widget is about to show its tooltip; a parent that refuses suppresses it.
VEK_GUI_EVENT(TooltipRequestEvent)
VEK_GUI_EVENT(GUISelectionEvent)
VEK_GUI_EVENT(GUITextChangedEvent)
VEK_GUI_EVENT(GUITextFullEvent)
// Delivered to a frame that has just been swapped in: the old frame's event
// id and the old frame.
VEK_GUI_EVENT(FrameSwappedEvent)
// The display mode or the resolution changed.
VEK_GUI_EVENT(ScreenChangedEvent)

#undef VEK_GUI_EVENT

// A code with a pointer, for other subsystems; code 0 is refused by widgets.
struct CodeEvent : Event {
    static const EventKind Kind;
    explicit CodeEvent(s32 code = 0, void* pointer = nullptr) : Event(Kind, code), m_Pointer(pointer) {}
    void* m_Pointer;
};

}  // namespace Vek
