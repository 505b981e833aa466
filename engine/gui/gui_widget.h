#pragma once
// The base of every on-screen control. A widget owns a tree of child widgets
// (group 0) and other child objects (group 1); every frame it walks the tree
// to take input (UpdateAt) and to draw (RenderAt), shows its tooltip after
// the cursor has rested on it, raises notifications to its parents and takes
// part in keyboard focus. It draws nothing itself: every widget kind asks
// the current drawer (IGUIDrawer::GetCurrent) to draw it.
//
// Children are updated and drawn in list order, front first; an insert with
// flag bit 0 appends, any other puts the child at the front. A child that
// leaves during the walk (a frame that closes) follows the core's rule for
// objects that end themselves: the walk holds it across its step and ends
// the walk for this frame when the group changed.
//
// Record (after the children): u8 version 4; f32 x, y, z, width, height;
// s32 event id; label; u8 table flag; tooltip text; v2: s32 tooltip width,
// u8 placement; v3: f32 tooltip offset x, y; v4: f32 tooltip delay, 4
// reserved bytes. Older versions keep the defaults of the missing fields.

#include "engine/core/object/app_object.h"
#include "engine/graphics/graphics_types.h"
#include "engine/graphics/text/font.h"
#include "engine/graphics/textures/sprite_info.h"
#include "engine/gui/base/gui_drawer.h"

namespace Vek {

class File;

enum GUIWidgetGroup : VekGroup {
    kGuiWidgets = 0,
    kGuiObjects = 1,
    // An owner links itself as the parent of a child it keeps by pointer in
    // this group, without a reference, so that the child's notifications
    // reach it (UnlinkChild removes the link before the owner lets go).
    kGuiOwnerLink = 666,
};

class GUIWidget : public AppObject, public IPositionable, public IDuplicatable {
    VEK_DECLARE_CLASS(GUIWidget)
    explicit GUIWidget(const VekString& name = VekString("unnamed"), f32 x = 0, f32 y = 0, f32 z = 0,
                       const VekString& label = VekString(), s32 eventId = 0, bool table = false);
    ~GUIWidget() override;

    // UpdateAt and RenderAt at offset 0.
    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;
    // A CodeEvent with code 0 is refused; notifications and tooltip
    // requests go on to the parents; everything else is accepted.
    bool OnEvent(Event& event) override;
    bool Serialize(ObjectSerializator* ser) override;

    virtual s32 GetEventID() const { return m_EventID; }
    virtual void SetEventID(s32 id) { m_EventID = id; }
    virtual void SetSize(f32 width, f32 height) { m_Size = Point2D_f32(width, height); }
    virtual Point2D_f32 GetSize() const { return m_Size; }
    virtual const VekString& GetLabel() const { return m_Label; }
    virtual void SetLabel(const VekString& label) { m_Label = label; }
    // Input for this widget and its children; (x, y, z) is the accumulated
    // position of the ancestors. False stops the caller's walk this frame.
    virtual bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z);
    // Draws through the current drawer; clip is the enclosing clip rectangle.
    virtual bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip);
    virtual TextRect GetRect(f32 x, f32 y, f32 z) const;
    // The hover glow of widgets that animate one; 0 in the base.
    virtual f32 GetHighlight() { return 0; }
    virtual void OnFocusGained(GUIWidget* previous);
    virtual void OnFocusLost(GUIWidget* next);
    virtual bool CanLoseFocus(GUIWidget* next) { return true; }
    // The rectangle Bounding Box fits around this widget as a child: its
    // position and size (sprite widgets answer their sprite's frame).
    virtual TextRect GetFitExtent() const;

    Point3D_f32 GetPosition() override { return m_Position; }
    void SetPosition(const Point3D_f32& position) override { m_Position = position; }

    void SetTooltipText(const VekString& text) { m_TooltipText = text; }
    const VekString& GetTooltipText() const { return m_TooltipText; }
    // Reference counted: the new array gains a reference before the old one loses its.
    void SetSpriteInfoArray(SpriteInfoArray* icons) { m_SpriteInfo = icons; }
    SpriteInfoArray* GetSpriteInfoArray() const { return m_SpriteInfo.Get(); }
    // The position plus those of the widget ancestors along the first parent links.
    Point3D_f32 GetAbsolutePosition();
    // A mouse button was pressed this frame outside the widget's rectangle.
    bool IsClickedOutside(f32 x, f32 y, f32 z);
    // The label, looked up in the string table when the table flag is set.
    VekString GetDisplayLabel() const;
    // Tells the current drawer about a GUI event of this widget.
    void RaiseGuiEvent(s32 code);

    // Moves the keyboard focus. True only when no widget held it before.
    static bool SetFocusedWidget(GUIWidget* widget);
    static GUIWidget* GetFocusedWidget();

    // Editor functions: fits the size around the children (keeping them in
    // place on screen), and hands the children to the parent.
    s32 FitToChildren();
    s32 UngroupChildren();

    Point3D_f32 m_Position;
    Point2D_f32 m_Size = Point2D_f32(100, 100);
    VekString m_Label;
    Point2D_f32 m_TooltipOffset;
    StdListDynGroup<GUIWidget> m_Widgets;
    StdListDynGroup<Object> m_Objects;
    RefPtr<SpriteInfoArray> m_SpriteInfo;
    s32 m_EventID;
    VekString m_TooltipText;
    f32 m_HoverTime = 0;
    s32 m_TooltipWidth = 300;
    // Negative: the drawer's delay.
    f32 m_TooltipDelay = -1;
    u32 m_Reserved = 0;
    u8 m_TooltipPlacement = 0x80;
    bool m_Table;

protected:
    // The walk over the child widgets; false when a child stopped it.
    // Sets gone when this widget was destroyed during a child's step.
    bool UpdateChildren(VekTime dt, f32 x, f32 y, f32 z, bool& gone);
    // The hover time and the tooltip, over the rectangle at the offset.
    void UpdateTooltip(VekTime dt, f32 x, f32 y, f32 z);
};

// The widget tree of an object file whose root class is, or derives from,
// GUIWidget, with one reference for the caller; null for any other file.
GUIWidget* LoadGUIWidget(File* file);

}  // namespace Vek
