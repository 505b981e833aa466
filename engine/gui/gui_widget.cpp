/*
 * Implements the shared behaviour of all controls: the child walks, tooltips, focus, notifications
 * and the stored record. Update and Render start a tree at offset 0, and each level adds its own
 * position before passing the offset to its children. A child's step may remove widgets, even the
 * one doing the walk, so the update reports that through a flag and the default drawing works on a
 * counted snapshot. A false result from an update climbs to the top and ends the frame's walk,
 * while false from a drawn child is ignored by the default drawing. One focused widget is tracked
 * for the whole program.
 */
#include "engine/gui/gui_widget.h"

#include "engine/core/files/object_file.h"
#include "engine/core/object/property.h"
#include "engine/core/root/root.h"
#include "engine/graphics/textures/sprite_info.h"
#include "engine/gui/base/tooltip_system.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_fields.h"
#include "engine/gui/gui_frame.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Vek {

// The one definition of each event class's Kind, by which handlers such as OnEvent tell events
// apart.
const EventKind GUINotifyEvent::Kind{"GUINotify"};
const EventKind GUIAltNotifyEvent::Kind{"GUIAltNotify"};
const EventKind TooltipRequestEvent::Kind{"TooltipRequest"};
const EventKind GUISelectionEvent::Kind{"GUISelection"};
const EventKind GUITextChangedEvent::Kind{"GUITextChanged"};
const EventKind GUITextFullEvent::Kind{"GUITextFull"};
const EventKind FrameSwappedEvent::Kind{"FrameSwapped"};
const EventKind ScreenChangedEvent::Kind{"ScreenChanged"};
const EventKind CodeEvent::Kind{"Code"};

namespace {

void RegisterWidgetProps(CppClass* c) {
    using W = GUIWidget;
    c->AddGroupProperty(new GroupProperty("Children", 0, kGuiWidgets, c));
    c->AddValueProperty(MakeGetSetProp<&W::GetLabel, &W::SetLabel>("Label"));
    c->AddValueProperty(MakeMemberGetSetProp<&W::m_Table>("Table"));
    c->AddValueProperty(MakeGetSetProp<&W::GetEventID, &W::SetEventID>("Event ID"));
    // SetSize takes two numbers and is virtual, so the property wraps it by hand; an edit then
    // also reaches the overrides of derived widgets.
    c->AddValueProperty(new GetSetMemberProp<W, Point2D_f32>(
        "Size", [](W* w) { return w->GetSize(); },
        [](W* w, const Point2D_f32& size) {
            w->SetSize(size.m_X, size.m_Y);
            return true;
        },
        false, nullptr));
    c->AddValueProperty(MakeGetSetProp<&W::GetTooltipText, &W::SetTooltipText>("Tooltip\\Text"));
    c->AddValueProperty(MakeMemberGetSetProp<&W::m_TooltipPlacement>("Tooltip\\Position"));
    c->AddValueProperty(MakeMemberGetSetProp<&W::m_TooltipWidth>("Tooltip\\Width"));
    c->AddValueProperty(MakeMemberGetSetProp<&W::m_TooltipOffset>("Tooltip\\TooltipOffset"));
    c->AddValueProperty(MakeMemberGetSetProp<&W::m_TooltipDelay>("Tooltip\\Custom Delay"));
    c->AddFunctionProperty(new FunctionProperty<W>("Bounding Box", &W::FitToChildren));
    c->AddFunctionProperty(new FunctionProperty<W>("Ungroup Children", &W::UngroupChildren));
}

// Weak, so that having the focus does not keep a widget alive.
WeakPtr<GUIWidget> g_Focused;

// The snapshot of the child widgets that a drawing walk holds.
bool DrawChildrenDefault(IGUIDrawer*, GUIWidget* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) {
    // The counted copy lets a child remove itself or its siblings while drawing; those stay alive
    // until the loop ends, and children added meanwhile are not drawn by this walk.
    std::vector<RefPtr<GUIWidget>> children(w->m_Widgets.begin(), w->m_Widgets.end());
    // A widget at x 100 under an offset of 20 passes 120 on, so its child at x 5 appears at 125.
    const f32 cx = w->m_Position.m_X + x, cy = w->m_Position.m_Y + y, cz = w->m_Position.m_Z + z;
    for (const RefPtr<GUIWidget>& child : children) child->RenderAt(dt, cx, cy, cz, clip);
    return true;
}

const bool s_DrawChildrenFilled = (SetHookIfEmpty(GetGUIFrameworkHooks().m_DrawChildren, &DrawChildrenDefault), true);

}  // namespace

VEK_IMPLEMENT_CLASS(GUIWidget, "GUIWidget",
                    ClassSpec<GUIWidget>()
                        .ByName().Stored()
                        .Props(&RegisterWidgetProps)
                        .Base<AppObject>()
                        .Base<IPositionable>()
                        .Base<IDuplicatable>())

GUIWidget::GUIWidget(const VekString& name, f32 x, f32 y, f32 z, const VekString& label, s32 eventId, bool table)
    : AppObject(name), m_Position(x, y, z), m_Label(label), m_EventID(eventId), m_Table(table) {
    // The indices must match GUIWidgetGroup, and both groups are stored with the widget and hold
    // references to their members.
    SetGroupCount(2);
    SetGroup(kGuiWidgets, &m_Widgets);
    SetGroup(kGuiObjects, &m_Objects);
    m_Widgets.m_Flags = kGroupHoldsRefs | kGroupSerialized;
    m_Objects.m_Flags = kGroupHoldsRefs | kGroupSerialized;
}

GUIWidget::~GUIWidget() {
    // The groups are members of this class and are gone by the time the base destructor runs, so
    // they have to be emptied here.
    ReleaseGroups(true);
    m_SpriteInfo = nullptr;
}

bool GUIWidget::Update(VekTime dt) { return UpdateAt(dt, 0, 0, 0); }

bool GUIWidget::Render(VekTime dt) { return RenderAt(dt, 0, 0, 0, nullptr); }

bool GUIWidget::UpdateChildren(VekTime dt, f32 x, f32 y, f32 z, bool& gone) {
    gone = false;
    // Cleared first, so that a change seen during the walk was made by a step of this walk.
    m_Widgets.m_Flags &= ~kGroupModified;
    GroupWalk walk(&m_Widgets);
    auto& members = m_Widgets.Members();
    for (auto it = members.begin(); it != members.end();) {
        GUIWidget* child = *it;
        ++it;  // read before the child runs
        bool keepGoing = true;
        const bool ok = walk.StepWith(child, keepGoing, [&] { return child->UpdateAt(dt, x, y, z); });
        // Tested before anything else, because once the group is dead this widget is too, and
        // neither the iterator nor a member may be touched.
        if (!walk.GroupAlive()) {
            gone = true;
            return ok;
        }
        if (!ok) return false;
        // A changed group ends this walk, as the iterator read ahead may no longer be valid, yet
        // the result stays true so that the caller goes on with its own children.
        if (!keepGoing) break;
    }
    return true;
}

// Children come before the tooltip, so a child that stops the walk also keeps this widget from
// counting hover time in that frame.
bool GUIWidget::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    bool gone = false;
    if (!UpdateChildren(dt, m_Position.m_X + x, m_Position.m_Y + y, m_Position.m_Z + z, gone)) return false;
    if (gone) return true;
    UpdateTooltip(dt, x, y, z);
    return true;
}

void GUIWidget::UpdateTooltip(VekTime dt, f32 x, f32 y, f32 z) {
    Root* root = Root::Get();
    const TextRect r = GetRect(x, y, z);
    if (!root->IsCursorInRect(r.m_Left, r.m_Top, r.m_Right, r.m_Bottom)) {
        // Leaving the rectangle starts the wait afresh, so separate short visits do not add up.
        m_HoverTime = 0;
        return;
    }
    m_HoverTime += dt;
    IGUIDrawer* drawer = IGUIDrawer::GetCurrent();
    // The widget's own delay wins when it is 0 or more. Without a drawer a negative delay stays in
    // use, and the next test then passes at once.
    const f32 delay = m_TooltipDelay >= 0 || !drawer ? m_TooltipDelay : drawer->GetTooltipDelay();
    // With a delay of 50 and frames of 20 the time reads 20, 40, 60, so the third frame passes;
    // each later frame passes too while the cursor stays.
    if (m_HoverTime < delay) return;
    // The parents are asked even when there is no text, so they learn of the hover and can refuse
    // it before anything is shown.
    TooltipRequestEvent request(m_EventID, this);
    if (!NotifyParents(request)) return;
    TooltipSystem* tooltips = TooltipSystem::Get();
    if (m_TooltipText.empty() || !tooltips) return;

    const InputState& input = root->GetInput();
    s32 ax, ay;
    // Following the cursor overrides the other placements. On each axis the centre comes before
    // the left or upper side, and without a flag the tooltip goes right and below: a right edge of
    // 200 with a gap of 8 gives 208.
    if (m_TooltipPlacement & kTooltipFollowCursor) {
        ax = input.m_CursorX;
        ay = input.m_CursorY;
    } else {
        const s32 gapX = drawer ? drawer->GetTooltipOffsetX() : 0, gapY = drawer ? drawer->GetTooltipOffsetY() : 0;
        if (m_TooltipPlacement & kTooltipCenterX)
            ax = s32((r.m_Left + r.m_Right) / 2);
        else if (m_TooltipPlacement & kTooltipLeft)
            ax = s32(r.m_Left - f32(gapX));
        else
            ax = s32(r.m_Right + f32(gapX));
        if (m_TooltipPlacement & kTooltipCenterY)
            ay = s32((r.m_Top + r.m_Bottom) / 2);
        else if (m_TooltipPlacement & kTooltipAbove)
            ay = s32(r.m_Top - f32(gapY));
        else
            ay = s32(r.m_Bottom + f32(gapY));
    }
    // The offset is added in every placement, including at the cursor.
    ax += s32(m_TooltipOffset.m_X);
    ay += s32(m_TooltipOffset.m_Y);
    ToolTip* tip = tooltips->StartTooltip(ax, ay, m_TooltipWidth, 120, nullptr, m_TooltipPlacement);
    tooltips->KeepClear(r);
    // The table flag covers both the label and the tooltip, so the two are either both string ids
    // or both plain text.
    const VekString text = m_Table ? root->GetString(m_TooltipText) : m_TooltipText;
    tip->AddText(text.c_str(), 0, 22, Color(0xFFFFFFFFu), m_SpriteInfo.Get(), kToolTipDefaultMargin,
                 kToolTipDefaultMargin, kToolTipDefaultMargin, kToolTipDefaultMargin, 1.2f);
}

bool GUIWidget::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) {
    IGUIDrawer* drawer = IGUIDrawer::GetCurrent();
    return drawer ? drawer->DrawChildren(this, dt, x, y, z, clip) : true;
}

TextRect GUIWidget::GetRect(f32 x, f32 y, f32 z) const {
    const f32 left = m_Position.m_X + x, top = m_Position.m_Y + y;
    return TextRect{left, top, left + m_Size.m_X, top + m_Size.m_Y};
}

// At offset 0 the rectangle is in the parent's coordinates, which is what FitToChildren compares.
TextRect GUIWidget::GetFitExtent() const { return GetRect(0, 0, 0); }

void GUIWidget::RaiseGuiEvent(s32 code) {
    // The drawer gets the address of a parameter, valid only during this call.
    if (IGUIDrawer* drawer = IGUIDrawer::GetCurrent()) drawer->OnGuiEvent(this, &code, 0, 0, 0, 0);
}

void GUIWidget::OnFocusGained(GUIWidget* previous) { RaiseGuiEvent(kGuiEventFocusGained); }

void GUIWidget::OnFocusLost(GUIWidget* next) { RaiseGuiEvent(kGuiEventFocusLost); }

// For forwarded events the result is the parents' answer, so a refusal higher up returns to the
// sender.
bool GUIWidget::OnEvent(Event& event) {
    if (event.Is(CodeEvent::Kind)) return event.m_Param != 0;
    if (event.Is(GUINotifyEvent::Kind) || event.Is(TooltipRequestEvent::Kind)) return NotifyParents(event);
    return true;
}

Point3D_f32 GUIWidget::GetAbsolutePosition() {
    Point3D_f32 p = m_Position;
    // Bounded: a damaged tree that links back to itself ends the walk.
    u32 steps = 0;
    // Follows one parent per level and stops at the first that is not a widget. A child at (5, 5)
    // in a parent at (100, 50) gives (105, 55).
    for (ParentLink* link = m_Parents; link && steps < 10000; ++steps) {
        GUIWidget* parent = VekCast<GUIWidget>(link->m_Parent);
        if (!parent) break;
        p = p + parent->m_Position;
        link = parent->m_Parents;
    }
    return p;
}

bool GUIWidget::IsClickedOutside(f32 x, f32 y, f32 z) {
    Root* root = Root::Get();
    const InputState& input = root->GetInput();
    // Without a new press of the left or right button the answer is false, wherever the cursor is.
    if (!input.IsKeyPressed(VK_LBUTTON) && !input.IsKeyPressed(VK_RBUTTON)) return false;
    const TextRect r = GetRect(x, y, z);
    return !root->IsCursorInRect(r.m_Left, r.m_Top, r.m_Right, r.m_Bottom);
}

VekString GUIWidget::GetDisplayLabel() const { return m_Table ? Root::Get()->GetString(m_Label) : m_Label; }

// False covers both a refusal and a completed move from another widget; a caller that must know
// which one happened has to ask GetFocusedWidget.
bool GUIWidget::SetFocusedWidget(GUIWidget* widget) {
    if (GUIWidget* old = g_Focused.Get()) {
        if (!old->CanLoseFocus(widget)) return false;
        // OnFocusLost may drop the last other reference to the old widget, which is still passed
        // to the new one on the next line.
        RefPtr<GUIWidget> keep(old);
        old->OnFocusLost(widget);
        if (widget) widget->OnFocusGained(old);
        g_Focused.Reset(widget);
        return false;
    }
    g_Focused.Reset(widget);
    if (widget) widget->OnFocusGained(nullptr);
    return true;
}

GUIWidget* GUIWidget::GetFocusedWidget() { return g_Focused.Get(); }

s32 GUIWidget::FitToChildren() {
    if (m_Widgets.Size() == 0) return 0;
    // Starts with an inverted rectangle, so the first child's extent replaces all four sides.
    f32 minX = 10000000, minY = 10000000, maxX = -10000000, maxY = -10000000;
    for (GUIWidget* child : m_Widgets) {
        const TextRect e = child->GetFitExtent();
        minX = std::min(minX, e.m_Left);
        minY = std::min(minY, e.m_Top);
        maxX = std::max(maxX, e.m_Right);
        maxY = std::max(maxY, e.m_Bottom);
    }
    // Children spanning x 10 to 30 and 50 to 90 in a widget at 100 give a width of 80 and a
    // position of 110; they move to 0 and 40, so they stay at 110 and 150 on screen.
    SetSize(maxX - minX, maxY - minY);
    m_Position.m_X += minX;
    m_Position.m_Y += minY;
    // A second loop, since the minimum is known only after every child has been measured.
    for (GUIWidget* child : m_Widgets) {
        child->m_Position.m_X -= minX;
        child->m_Position.m_Y -= minY;
    }
    return 0;
}

s32 GUIWidget::UngroupChildren() {
    if (m_Widgets.Size() == 0) return 0;
    AppObject* parent = nullptr;
    // Takes the first parent that is an AppObject; without one the children have nowhere to go and
    // nothing is changed.
    for (ParentLink* link = m_Parents; link && !parent; link = link->m_Next)
        parent = VekCast<AppObject>(link->m_Parent);
    if (!parent) return 0;
    // Removing this widget from its parent below may drop its last reference, so one is held until
    // the return.
    RefPtr<GUIWidget> self(this);
    // A copy, because inserting a child elsewhere may alter the list being walked.
    std::vector<RefPtr<GUIWidget>> children(m_Widgets.begin(), m_Widgets.end());
    for (const RefPtr<GUIWidget>& child : children) {
        // The child's position was relative to this widget; adding this one's position keeps it in
        // place under the new parent.
        child->m_Position = child->m_Position + m_Position;
        parent->InsertObject(child.Get(), VEK_GROUP_DEFAULT, 0);
    }
    parent->RemoveObject(this, VEK_GROUP_MULTIPLE);
    return 0;
}

GUIWidget* LoadGUIWidget(File* file) { return file ? LoadObjectFile<GUIWidget>(file, true) : nullptr; }

bool GUIWidget::Serialize(ObjectSerializator* ser) {
    // The base part, children included, comes before this record, so the order of the two calls is
    // part of the format.
    AppObject::Serialize(ser);
    GUIFields f(ser);
    u8 version = 4;
    f.U8(version);
    if (!f.Ok() || version == 0 || version > 4) return false;
    f.Floats(&m_Position.m_X, 1).Floats(&m_Position.m_Y, 1).Floats(&m_Position.m_Z, 1);
    f.Floats(&m_Size.m_X, 1).Floats(&m_Size.m_Y, 1);
    // A place and size a frame can hold, as the frame's own are checked.
    if (f.IsLoading() && f.Ok())
        for (f32 v : {m_Position.m_X, m_Position.m_Y, m_Position.m_Z, m_Size.m_X, m_Size.m_Y})
            if (!std::isfinite(v) || std::fabs(v) > kLargestFrameCoordinate)
                return LogFailure(kLogError, "GUIWidget::Serialize(%s) -> a place or size out of range",
                                  GetName().c_str());
    f.S32(m_EventID).String(m_Label).Bool(m_Table).String(m_TooltipText);
    // Fields that an older record lacks are left untouched and keep the values the constructor
    // gave them.
    if (version >= 2) f.S32(m_TooltipWidth).U8(m_TooltipPlacement);
    if (version >= 3) f.F32(m_TooltipOffset.m_X).F32(m_TooltipOffset.m_Y);
    if (version >= 4) {
        // Four bytes that keep the record's length: written as 0, and dropped on loading.
        u32 reserved = 0;
        f.F32(m_TooltipDelay).U32(reserved);
    }
    return f.Ok();
}

}  // namespace Vek
