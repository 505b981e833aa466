/*
 * Runs a dialog frame as a state machine: UpdateAt moves m_Progress up while the frame appears and
 * down while it disappears or gives way to another; Close and SwapFrame start the latter two.
 * During a swap the outgoing frame holds, updates and paces the target, and FinishSwap puts the
 * target among its parents. A frame also counts in two shared totals, the post-processing requests
 * and the pad cursor counter, and must take back exactly what it added.
 */
#include "engine/gui/gui_frame.h"

#include "engine/core/object/property.h"
#include "engine/core/root/root.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/render_state.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_fields.h"
#include "engine/platform/input/pad_emulator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace Vek {

namespace {

constexpr u32 kVkEscape = 27;

// Blur, Desaturate, Fade Background and Fake Pad as mouse go through setters because these adjust
// the shared totals; the colours are written straight to their members.
void RegisterFrameProps(CppClass* c) {
    using F = GUIFrame;
    c->AddGroupProperty(new GroupProperty("Controls", 0, kGuiWidgets, GUIWidget::StaticGetClass()));
    c->AddValueProperty(MakeGetSetProp<&F::GetFont, &F::SetFont>("Font"));
    c->AddValueProperty(MakeMemberGetSetProp<&F::m_FilterColor>("Filter Color"));
    c->AddValueProperty(MakeMemberGetSetProp<&F::m_PostProcessColor>("PostProcessColor"));
    c->AddValueProperty(MakeMemberGetSetProp<&F::m_NoShaderFadeColor>("NoShaderFadeColor"));
    c->AddValueProperty(MakeMemberGetSetProp<&F::m_AppearDisappearStyle>("AppearDisappearStyle"));
    c->AddValueProperty(MakeGetSetProp<&F::GetBlur, &F::SetBlur>("Blur"));
    c->AddValueProperty(MakeGetSetProp<&F::GetDesaturate, &F::SetDesaturate>("Desaturate"));
    c->AddValueProperty(MakeGetSetProp<&F::GetFadeBackground, &F::SetFadeBackground>("Fade Background"));
    c->AddValueProperty(MakeMemberGetSetProp<&F::m_BlockInput>("Block input"));
    c->AddValueProperty(MakeMemberGetSetProp<&F::m_CloseOnEscape>("Close on ESC"));
    c->AddValueProperty(MakeGetSetProp<&F::GetFakePadAsMouse, &F::SetFakePadAsMouse>("Fake Pad as mouse"));
    c->AddFunctionProperty(new FunctionProperty<F>("Center frame", &F::CenterFrame));
}

bool IsPadNavigable(GUIWidget* w) {
    if (GUIButton* button = VekCast<GUIButton>(w)) return button->m_Enabled;
    if (GUICheckbox* box = VekCast<GUICheckbox>(w)) return box->m_Enabled;
    return false;
}

void AddPadTarget(PadEmuLayer* layer, GUIWidget* w, bool select, const TextRect& r, f32 cx, f32 cy) {
    layer->AddTarget(select, std::uintptr_t(w), true, -1, cx, cy, r.m_Left, r.m_Top, r.m_Right, r.m_Bottom, 0, 1.0f);
}

// x, y and z are the origin of the widget's parent: the children of a frame at (100, 50) are
// visited with x = 100 and y = 50. A navigable widget ends the descent, so controls inside a
// button are not collected. At depth 0 a container adds nothing.
void CollectPadTargets(PadEmuLayer* layer, GUIWidget* w, f32 x, f32 y, f32 z, s32 depth, std::uintptr_t selected) {
    if (IsPadNavigable(w)) {
        const TextRect r = w->GetRect(x, y, z);
        AddPadTarget(layer, w, std::uintptr_t(w) == selected, r, (r.m_Left + r.m_Right) / 2,
                     (r.m_Top + r.m_Bottom) / 2);
        return;
    }
    if (depth < 1) return;
    for (GUIWidget* child : w->m_Widgets)
        CollectPadTargets(layer, child, x + w->m_Position.m_X, y + w->m_Position.m_Y, z + w->m_Position.m_Z, depth - 1,
                          selected);
}

}  // namespace

VEK_IMPLEMENT_CLASS(GUIFrame, "GUIFrame",
                    ClassSpec<GUIFrame>()
                        .ByName().Stored()
                        .Props(&RegisterFrameProps)
                        .Base<GUIDrawerSetterWidget>()
                        .Base<IExportable>()
                        .Base<IImportable>())

GUIFrame::GUIFrame(const VekString& name, f32 x, f32 y, f32 z, bool openingAnnounced)
    : GUIDrawerSetterWidget(name, x, y, z, 0), m_OpeningAnnounced(openingAnnounced) {
    m_Size = Point2D_f32(424, 368);
    if (IGUIDrawer* drawer = IGUIDrawer::GetCurrent()) {
        m_Font = drawer->GetFont(drawer->GetFontIndex(kGuiFontFrameTitle));
        m_FilterColor = drawer->GetColor(kGuiColorFilter);
        m_PostProcessColor = drawer->GetColor(kGuiColorPostProcess);
        m_NoShaderFadeColor = drawer->GetColor(kGuiColorNoShaderFade);
        m_Blur = drawer->GetScale(kGuiScaleBlur);
        m_Desaturate = drawer->GetScale(kGuiScaleDesaturate);
    }
    RefreshAnimationSpeeds();
    UpdatePostProcessRequest();
    SetFakePadAsMouse(true);
    m_PadLayer = VekPadEmulator::Get()->PushLayer(0);
}

GUIFrame::~GUIFrame() {
    if (m_PadLayer)
        if (VekPadEmulator* pads = VekPadEmulator::GetIfExists()) pads->PopLayer(m_PadLayer);
    // Only a registered frame that is not suspended is in the total, so only that one takes its 1
    // back.
    if (m_PostProcessRegistered && !m_PostProcessSuspended) --Graphics::PostProcessRequests;
    SetFakePadAsMouse(false);
}

// --- animation ------------------------------------------------------------------

bool GUIFrame::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    InstallDrawer();
    InputState& input = Root::Get()->GetInput();
    switch (m_State) {
        case kFrameAppearing:
            if (!m_OpeningAnnounced) {
                RaiseGuiEvent(kGuiEventFrameAppearing);
                m_OpeningAnnounced = true;
            }
            input.BlockForFrame();
            // With a speed of 4 and a dt of 0.1 a progress of 0.8 becomes 1.2, is cut to 1 and
            // ends the appearance.
            m_Progress += m_AppearSpeed * dt;
            if (m_Progress > 1) {
                m_Progress = 1;
                RaiseGuiEvent(kGuiEventFrameAppeared);
                SetState(kFrameShown);
            }
            break;
        case kFrameShown:
            if (!m_CloseOnEscape) break;
            if (input.IsKeyDown(kVkEscape)) Close(false);
            // Escape may have closed it already: one close a frame.
            if (m_State == kFrameShown && input.m_ActiveController && input.m_ActiveController->IsButtonPressed(kPadB))
                Close(false);
            break;
        case kFrameDisappearing:
            input.BlockForFrame();
            m_Progress -= m_DisappearSpeed * dt;
            if (m_Progress < 0) {
                RaiseGuiEvent(kGuiEventFrameDisappeared);
                // Removal may drop the last reference to this frame, so the drawer is restored
                // first and no member is touched afterwards.
                RestoreDrawer();
                RemoveFromParents();
                return true;
            }
            break;
        case kFrameSwappedIn: break;
        case kFrameSwappingOut:
            input.BlockForFrame();
            m_Progress -= m_SwapSpeed * dt;
            // Updated from here because the target joins this frame's parents only in FinishSwap.
            if (m_SwapTarget) m_SwapTarget->UpdateAt(dt, x, y, z);
            if (m_Progress < 0) {
                FinishSwap();
                return true;
            }
            // The two run in opposite directions: at 0.3 here the target stands at 0.7.
            if (m_SwapTarget) m_SwapTarget->m_Progress = 1 - m_Progress;
            break;
        default: break;
    }
    if (IGUIDrawer* drawer = IGUIDrawer::GetCurrent()) drawer->UpdateFrame(this, dt, x, y, z);
    UpdateContents(dt, x, y, z);
    // After the contents, so that the frame's own controls still get the input and only what
    // updates later is cut off.
    if (m_BlockInput) input.BlockForFrame();
    RestoreDrawer();
    return true;
}

// Unless m_NoReturn is set, the target keeps this frame as its return frame, and that reference
// keeps it alive after the removal. Otherwise the removal may destroy it, which is why it comes
// last.
void GUIFrame::FinishSwap() {
    RefPtr<GUIFrame> target = std::move(m_SwapTarget);
    if (target) {
        target->m_Progress = 1;
        target->SetState(kFrameShown);
        target->ResumePostProcessRequest();
        if (m_NoReturn)
            m_NoReturn = false;
        else
            target->SetReturnFrame(this);
    }
    RestoreDrawer();
    RaiseGuiEvent(kGuiEventFrameSwapFinished);
    if (target) {
        // Collected before any insertion, with a reference to each parent, so that the walk over
        // the links cannot be upset by what InsertObject sets off. Links that hold no reference
        // are left out.
        std::vector<std::pair<RefPtr<Object>, VekGroup>> parents;
        for (ParentLink* link = m_Parents; link; link = link->m_Next)
            if (link->m_HoldsRef) parents.emplace_back(link->m_Parent, VekGroup(link->m_Group));
        for (auto& [parent, group] : parents) parent->InsertObject(target.Get(), group, 0);
        FrameSwappedEvent swapped(m_EventID, this);
        target->OnEvent(swapped);
    }
    RemoveFromParents();
}

bool GUIFrame::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) {
    InstallDrawer();
    RenderBackground(dt, x, y, z, clip);
    IGUIDrawer* drawer = IGUIDrawer::GetCurrent();
    const bool ok = drawer ? drawer->DrawFrame(this, dt, x, y, z, clip) : true;
    RestoreDrawer();
    return ok;
}

// Calls the plain widget's update, not that of GUIDrawerSetterWidget: UpdateAt has installed the
// drawer already, and a second install would overwrite the saved one with the custom one.
bool GUIFrame::UpdateContents(VekTime dt, f32 x, f32 y, f32 z) { return GUIWidget::UpdateAt(dt, x, y, z); }

bool GUIFrame::RenderContents(VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) {
    IGUIDrawer* drawer = IGUIDrawer::GetCurrent();
    return drawer ? drawer->DrawChildren(this, dt, x, y, z, clip) : true;
}

bool GUIFrame::RenderBackground(VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) {
    IGUIDrawer* drawer = IGUIDrawer::GetCurrent();
    return drawer ? drawer->DrawFrameBackground(this, dt, x, y, z, clip) : true;
}

// The position is half the free space on each axis: a 424 by 368 frame on a 1280 by 768 screen
// goes to (428, 200). A frame larger than the screen gets a negative position.
s32 GUIFrame::CenterFrame() {
    Root* root = Root::Get();
    // Whole pixels, converted only within range (a size may come from a file).
    auto half = [](s32 screen, f32 size) {
        // NaN would pass through the clamp unchanged, and converting it to an integer is
        // undefined, so a size that is not finite counts as no gap.
        const f32 gap = std::isfinite(size) ? f32(screen) - size : 0.0f;
        return s32(std::clamp(gap, -2 * kLargestFrameCoordinate, 2 * kLargestFrameCoordinate)) / 2;
    };
    SetPosition(
        Point3D_f32(f32(half(root->GetScreenWidth(), m_Size.m_X)), f32(half(root->GetScreenHeight(), m_Size.m_Y)), 0));
    return 0;
}

// Without force, a frame that has a return frame swaps back to it instead of disappearing. Say A
// swapped to B: closing B brings A back, and the noReturn argument keeps B from becoming A's
// return frame in turn.
void GUIFrame::Close(bool force) {
    if (!force && m_ReturnFrame) {
        // Only a shown frame can swap back; until then it keeps its return frame.
        if (m_State != kFrameShown) {
            Log(kLogWarning, "GUIFrame::SwapFrame -> Illegal Call...");
            return;
        }
        GUIFrame* back = TakeReturnFrame();
        SwapFrame(back, true, 0, true);
        // TakeReturnFrame handed over its reference; SwapFrame has stored one of its own in
        // m_SwapTarget, so this one can go.
        back->Release();
        return;
    }
    // A second close must not set the progress back to 1 and start the fade over.
    if (m_State == kFrameDisappearing) return;
    if (!m_ClosingAnnounced) {
        RaiseGuiEvent(kGuiEventFrameClosing);
        m_ClosingAnnounced = true;
    }
    m_State = kFrameDisappearing;
    m_Progress = 1;
}

// Only starts the swap; later updates carry it on to FinishSwap. The progress is not set here,
// since both ways into kFrameShown leave it at 1, where the countdown begins.
bool GUIFrame::SwapFrame(GUIFrame* target, bool copyLook, s32 style, bool noReturn) {
    if (!target) return false;
    target->m_OpeningAnnounced = true;
    if (m_State != kFrameShown) return LogFailure(kLogWarning, "GUIFrame::SwapFrame -> Illegal Call...");
    m_AppearDisappearStyle = style;
    m_SwapTarget = target;
    target->m_State = kFrameSwappedIn;
    target->m_Progress = 0;
    m_NoReturn = noReturn;
    m_State = kFrameSwappingOut;
    RaiseGuiEvent(kGuiEventFrameSwapStarted);
    if (copyLook) {
        target->SetFadeBackground(m_FadeBackground);
        target->m_PostProcessColor = m_PostProcessColor;
        target->m_NoShaderFadeColor = m_NoShaderFadeColor;
        target->SetBlur(m_Blur);
        target->SetDesaturate(m_Desaturate);
    }
    // After the setters above, which may register the target: of the two frames only this one
    // counts until FinishSwap resumes the other.
    target->SuspendPostProcessRequest();
    return true;
}

// --- post-processing and the pad cursor -------------------------------------------

// A suspended frame (one waiting as a return frame) counts nothing, whether
// it wants post-processing or not, until it is resumed.
void GUIFrame::UpdatePostProcessRequest() {
    // m_PostProcessRegistered is kept up to date even while suspended, and the frame adds 1 to the
    // total exactly while it is registered and not suspended. With the background fade on and no
    // desaturation, blur going from 0 to 0.5 adds 1, from 0.5 to 0.8 nothing, and back to 0 takes
    // it away.
    const bool wanted = m_FadeBackground && (m_Blur > 0 || m_Desaturate > 0);
    if (wanted && !m_PostProcessRegistered && Graphics::AreShadersSupported()) {
        m_PostProcessRegistered = true;
        if (!m_PostProcessSuspended) ++Graphics::PostProcessRequests;
    } else if (!wanted && m_PostProcessRegistered) {
        m_PostProcessRegistered = false;
        if (!m_PostProcessSuspended) --Graphics::PostProcessRequests;
    }
}

void GUIFrame::SuspendPostProcessRequest() {
    if (m_PostProcessSuspended) return;
    m_PostProcessSuspended = true;
    if (m_PostProcessRegistered) --Graphics::PostProcessRequests;
}

void GUIFrame::ResumePostProcessRequest() {
    if (!m_PostProcessSuspended) return;
    m_PostProcessSuspended = false;
    if (m_PostProcessRegistered) ++Graphics::PostProcessRequests;
}

void GUIFrame::SetReturnFrame(GUIFrame* frame) {
    if (!frame) return;
    m_ReturnFrame = frame;
    frame->SuspendPostProcessRequest();
}

// Detach passes the reference to the caller, who must release it; m_ReturnFrame is null
// afterwards.
GUIFrame* GUIFrame::TakeReturnFrame() {
    GUIFrame* frame = m_ReturnFrame.Detach();
    if (frame) frame->ResumePostProcessRequest();
    return frame;
}

void GUIFrame::SetFadeBackground(const bool& on) {
    m_FadeBackground = on;
    UpdatePostProcessRequest();
}

void GUIFrame::SetBlur(const f32& blur) {
    m_Blur = blur;
    UpdatePostProcessRequest();
}

void GUIFrame::SetDesaturate(const f32& desaturate) {
    m_Desaturate = desaturate;
    UpdatePostProcessRequest();
}

void GUIFrame::SetFakePadAsMouse(const bool& on) {
    m_FakePadAsMouse = on;
    // Compared with what the frame holds, so calls with on, on, off change the counter by 1, 0 and
    // -1.
    if (on == m_HoldsPadCursor) return;
    Root::Get()->GetInput().m_PadCursorCounter += on ? 1 : -1;
    m_HoldsPadCursor = on;
}

void GUIFrame::RefreshAnimationSpeeds() {
    InstallDrawer();
    if (IGUIDrawer* drawer = IGUIDrawer::GetCurrent()) {
        m_AppearSpeed = drawer->GetScale(kGuiScaleAppearSpeed);
        m_DisappearSpeed = drawer->GetScale(kGuiScaleDisappearSpeed);
        m_SwapSpeed = drawer->GetScale(kGuiScaleSwapSpeed);
    }
    RestoreDrawer();
}

// --- pad navigation ----------------------------------------------------------------

void GUIFrame::RebuildPadNavigation(bool deep) {
    if (!m_PadLayer) return;
    const s32 selected = m_PadLayer->m_Selected;
    // Read before Clear empties the list. The index may be negative or past the end; 0 then stands
    // for no selection, as no widget has that address.
    const std::uintptr_t remembered = selected >= 0 && size_t(selected) < m_PadLayer->m_Targets.size()
                                          ? m_PadLayer->m_Targets[size_t(selected)].m_Id
                                          : 0;
    m_PadLayer->Clear();
    CollectPadTargets(m_PadLayer, this, 0, 0, 0, deep ? 99 : 1, remembered);
}

// Adds one child by name to the targets already there; RebuildPadNavigation clears them, so it has
// to come first. The extend values are added to the edges: a left edge at 100 with extendLeft -10
// becomes 90.
void GUIFrame::AddPadNavigationTarget(const VekString& name, bool selected, f32 centerOffsetX, f32 centerOffsetY,
                                      f32 extendLeft, f32 extendTop, f32 extendRight, f32 extendBottom) {
    GUIWidget* child = VekCast<GUIWidget>(FindObject(name, nullptr, VEK_GROUP_MULTIPLE));
    if (!child || !m_PadLayer) return;
    const f32 absX = m_Position.m_X + child->m_Position.m_X, absY = m_Position.m_Y + child->m_Position.m_Y;
    const TextRect r{absX + extendLeft, absY + extendTop, absX + child->m_Size.m_X + extendRight,
                     absY + child->m_Size.m_Y + extendBottom};
    AddPadTarget(m_PadLayer, child, selected, r, absX + (r.m_Right - r.m_Left) / 2 + centerOffsetX,
                 absY + (r.m_Bottom - r.m_Top) / 2 + centerOffsetY);
}

// --- object record ---------------------------------------------------------------

bool GUIFrame::Serialize(ObjectSerializator* ser) {
    if (!GUIDrawerSetterWidget::Serialize(ser)) return false;
    GUIFields f(ser);
    // Saving writes version 7, so the older branches run only on loading. A version 5 record has
    // the input flag, two flags in place of the blur and desaturation amounts, both fade colours
    // and no pad flag.
    u8 version = 7;
    f.U8(version);
    if (!f.Ok() || version > 7) return false;
    f.FontRef(m_Font).U32(m_FilterColor.m_Value).Bool(m_FadeBackground).Bool(m_CloseOnEscape);
    if (version >= 3) f.Bool(m_BlockInput);
    if (version == 4 || version == 5) {
        bool blur = m_Blur > 0, desaturate = m_Desaturate > 0;
        f.Bool(blur).Bool(desaturate);
        m_Blur = blur ? 1.0f : 0.0f;
        m_Desaturate = desaturate ? 1.0f : 0.0f;
    } else if (version >= 6) {
        f.F32(m_Blur).F32(m_Desaturate);
    }
    f.U32(m_PostProcessColor.m_Value);
    if (version >= 5) f.U32(m_NoShaderFadeColor.m_Value);
    // A local copy, because the setting must reach the pad cursor counter through
    // SetFakePadAsMouse; a record before version 7 leaves the present value.
    bool fakePad = m_FakePadAsMouse;
    if (version >= 7) f.Bool(fakePad);
    if (!f.Ok()) return false;
    if (f.IsLoading()) ApplyLoadedSettings(fakePad);
    return true;
}

// The record was read straight into the members and may have brought another custom drawer, so the
// speeds, the request and the pad cursor are brought in line here.
void GUIFrame::ApplyLoadedSettings(bool fakePadAsMouse) {
    RefreshAnimationSpeeds();
    UpdatePostProcessRequest();
    SetFakePadAsMouse(fakePadAsMouse);
}

}  // namespace Vek
