/*
 * Supplies the shared parts of GUI drawers: hook-backed default operations, input-box text with
 * its caret, and the process-wide drawer list. Base operations that need widget fields forward to
 * GetGUIFrameworkHooks and answer a neutral value while a slot is empty. The list is doubly linked
 * through the drawers and holds a reference to each, whereas the current drawer is a plain
 * pointer. GetCurrent makes and registers a default drawer on demand, and ScopedGUIDrawer swaps
 * the current one for a while.
 */
#include "engine/gui/base/gui_drawer.h"

#include "engine/core/root/log.h"
#include "engine/core/root/string_utils.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"

#include <algorithm>

namespace Vek {

VEK_IMPLEMENT_CLASS(IGUIDrawer, "IGUIDrawer", ClassSpec<IGUIDrawer>().Base<RefObj>())

namespace {
IGUIDrawer* g_Head = nullptr;
IGUIDrawer* g_Current = nullptr;
}  // namespace

GUIFrameworkHooks& GetGUIFrameworkHooks() {
    // Built on the first call, so code running during static initialisation can fill the slots
    // whatever the order of source files.
    static GUIFrameworkHooks hooks;
    return hooks;
}

IGUIDrawer::IGUIDrawer() {
    for (auto& row : m_TooltipStyle.m_Margins)
        for (s32& v : row) v = 20;
}

IGUIDrawer::~IGUIDrawer() {
    // The current pointer holds no reference, so a dying drawer must clear it or it would dangle.
    if (g_Current == this) g_Current = nullptr;
}

// --- base operations ---------------------------------------------------------

bool IGUIDrawer::DrawChildren(GUIWidget* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) {
    auto hook = GetGUIFrameworkHooks().m_DrawChildren;
    return hook ? hook(this, w, dt, x, y, z, clip) : true;
}

bool IGUIDrawer::DrawSprite(GUISpriteWidget* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) {
    auto hook = GetGUIFrameworkHooks().m_DrawSprite;
    return hook ? hook(this, w, dt, x, y, z, clip) : true;
}

bool IGUIDrawer::DrawText(GUITextWidget* w, VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) {
    auto hook = GetGUIFrameworkHooks().m_DrawText;
    return hook ? hook(this, w, dt, x, y, z, clip) : true;
}

VekString IGUIDrawer::GetDisplayText(GUIInputbox* box) {
    auto hook = GetGUIFrameworkHooks().m_GetDisplayText;
    return hook ? hook(this, box) : VekString();
}

TextRect IGUIDrawer::GetScrollbarTrackRect(GUIScrollbar* bar, f32 x, f32 y, f32 z) {
    auto hook = GetGUIFrameworkHooks().m_GetScrollbarTrackRect;
    return hook ? hook(this, bar, x, y, z) : TextRect();
}

TextRect IGUIDrawer::GetScrollbarThumbRect(GUIScrollbar* bar, f32 x, f32 y, f32 z) {
    auto hook = GetGUIFrameworkHooks().m_GetScrollbarThumbRect;
    return hook ? hook(this, bar, x, y, z) : TextRect();
}

s32 IGUIDrawer::GetFontIndex(s32 kind) { return 0; }

const TooltipStyle* IGUIDrawer::GetTooltipStyle() { return &m_TooltipStyle; }

void IGUIDrawer::OnWidgetDrawn(GUIWidget* w, f32 x, f32 y, f32 z, s32 flag) {}

namespace {

// The extent of the text placed at x, with the given top and bottom.
TextRect ExtentAt(Font* font, f32 x, f32 top, f32 bottom, const VekString& text) {
    // Just the horizontal extent comes from the font; empty text gives zero width at x, which is
    // where the caret of an empty box goes.
    TextRect r{x, top, x, bottom};
    if (!text.empty()) {
        TextRect e = font->GetTextRect(x, top, text.c_str());
        r.m_Left = e.m_Left;
        r.m_Right = e.m_Right;
    }
    return r;
}

void ShiftX(TextRect& r, f32 dx) {
    r.m_Left += dx;
    r.m_Right += dx;
}

}  // namespace

TextRect IGUIDrawer::DrawInputText(f32 left, f32 top, f32 right, f32 bottom, Font* font, const VekString& text,
                                   s32 caretOffset, bool enabled, bool caretShown, f32 blinkTimer) {
    const f32 innerLeft = left + 5;
    // A box from 0 to 100 keeps 5 to 95 for text. One from 0 to 8 is too narrow for both insets
    // and keeps 5 to 8.
    const f32 innerRight = right - 4 > left + 5 ? right - 5 : right;
    if (!font) return TextRect{innerLeft, top, innerLeft, bottom};
    TextRect textRect = ExtentAt(font, innerLeft, top, bottom, text);
    TextRect caret = textRect;
    if (caretOffset != 0) {
        // The offset counts back from the end in characters, not bytes: 5 characters and -2
        // measure the first 3. An offset beyond the start is held at 0.
        const s64 shown = s64(Utf8CharCount(text)) + caretOffset;
        caret = ExtentAt(font, innerLeft, top, bottom, Utf8Prefix(text, u32(std::max<s64>(shown, 0))));
    }

    const f32 overflow = (textRect.m_Right - textRect.m_Left) - (innerRight - innerLeft);
    ClipRect savedClip;
    const bool hadClip = overflow > 0 && Graphics::GetClipRect(&savedClip);
    const bool savedScreenSpace = Graphics::IsClipInScreenSpace();
    if (overflow > 0) {
        const ClipRect box{innerLeft, top, innerRight, bottom};
        Graphics::SetClipRect(&box);
        Graphics::SetClipInScreenSpace(true);
        // Moves the text so that its end meets the box's right edge; the caret must move by the
        // same amount to stay at its character.
        ShiftX(textRect, -overflow);
        ShiftX(caret, -overflow);
        // A caret left of the box comes back with a third of the box's
        // width of text before it (what was just typed), the text's start
        // never right of the box's.
        const f32 margin = (innerRight - innerLeft) / 3;
        if (caret.m_Right < innerLeft + margin) {
            // With the box at 5 to 95 the margin is 30. Text 150 wide was shifted by 60 and starts
            // at -55; a caret at -5 moves back by min(40, 60) = 40 to 35. A caret at -35 would
            // need 70 but gets 60, which puts the text's start at 5.
            const f32 back = std::min(innerLeft + margin - caret.m_Right, innerLeft - textRect.m_Left);
            ShiftX(textRect, back);
            ShiftX(caret, back);
        }
    }

    font->RenderTextInRect(textRect, 0, kTextCenterVertically, text.c_str(), Color(enabled ? 0xFFFFFFFFu : 0xFF808080u),
                           1.2f);
    if (overflow > 0) {
        Graphics::SetClipRect(hadClip ? &savedClip : nullptr);
        Graphics::SetClipInScreenSpace(savedScreenSpace);
    }
    // Drawn after the clip is restored, because the caret at the end of scrolled text stands one
    // unit right of the clipped box.
    if (caretShown && blinkTimer > 0.7f && enabled) {
        Graphics::SetTexture(nullptr);
        Graphics::DrawLine(caret.m_Right + 1, top + 4, caret.m_Right + 1, bottom - 4, 1, 1, 0, 0xFFFFFFFFu);
    }
    return textRect;
}

s32 IGUIDrawer::FindCaretPosition(f32 left, f32 top, f32 right, f32 bottom, Font* font, const VekString& text, f32 x,
                                  f32 y) {
    // A click at or past the right edge, or with no font, puts the caret at the end of the text.
    if (x >= right || !font) return 0;
    const s32 beyond = font->CountCharsBeyondX(x - left, text.c_str(), 1.0f);
    if (beyond <= 0) return 0;
    const s64 before = s64(Utf8CharCount(text)) - beyond;
    const u32 kept = u32(std::max<s64>(before, 0));
    const f32 wA = ExtentAt(font, left, top, bottom, Utf8Prefix(text, kept)).m_Right;
    const f32 wB = ExtentAt(font, left, top, bottom, Utf8Prefix(text, kept + 1)).m_Right;
    // Picks the nearer side of the clicked character. With five characters 10 wide from 0, x = 27
    // and 3 counted beyond, the edges are 20 and 30; 7 > 3, so the result is -2, the caret after
    // the third.
    return x - wA > wB - x ? 1 - beyond : -beyond;
}

// The previous drawer is remembered without a reference, so it must outlive this scope.
ScopedGUIDrawer::ScopedGUIDrawer(IGUIDrawer* drawer) : m_Previous(IGUIDrawer::GetCurrentIfSet()) {
    IGUIDrawer::SetCurrent(drawer);
}

ScopedGUIDrawer::~ScopedGUIDrawer() { IGUIDrawer::SetCurrent(m_Previous); }

// --- registry ------------------------------------------------------------------

IGUIDrawer* IGUIDrawer::GetCurrent() {
    if (g_Current) return g_Current;
    auto create = GetGUIFrameworkHooks().m_CreateDefaultDrawer;
    if (!create)
        return LogFailure(kLogError,
                          "GUIDrawer was requested when none was set as current, and no default drawer "
                          "can be made without the GUI framework");
    Log(kLogWarning,
        "GUIDrawer was requested when none was set as current. ProtoDrawer was created and set as default.");
    IGUIDrawer* drawer = create();
    Register(drawer);
    SetCurrent(drawer);
    return drawer;
}

IGUIDrawer* IGUIDrawer::GetCurrentIfSet() { return g_Current; }

void IGUIDrawer::SetCurrent(IGUIDrawer* drawer) {
    // Preparation runs before the switch, so during it the old drawer is still the current one.
    if (drawer) drawer->PrepareInlineIcons(0);
    g_Current = drawer;
}

IGUIDrawer* IGUIDrawer::InstallDefaultDrawer() {
    const GUIFrameworkHooks& hooks = GetGUIFrameworkHooks();
    // An existing default drawer is preferred; a new one is made when there is no instance.
    IGUIDrawer* drawer = hooks.m_DefaultDrawerInstance ? hooks.m_DefaultDrawerInstance() : nullptr;
    if (!drawer && hooks.m_CreateDefaultDrawer) drawer = hooks.m_CreateDefaultDrawer();
    if (!drawer) return nullptr;
    Register(drawer);
    SetCurrent(drawer);
    return drawer;
}

IGUIDrawer* IGUIDrawer::FindDrawer(const VekString& className) {
    // Compares the exact class name, so a listed drawer of a derived class does not match.
    for (IGUIDrawer* d = g_Head; d; d = d->m_Next)
        if (d->GetClass()->GetName() == className) return d;
    // The name may come from a frame file: only drawer classes are made.
    Class* cls = Class::FindClass(className);
    if (!cls || !cls->IsKindOf(StaticGetClass())) return nullptr;
    RefObj* obj = cls->CreateObjectUnnamed();
    IGUIDrawer* drawer = VekCast<IGUIDrawer>(obj);
    if (!drawer) {
        // An object that is no drawer would be left without an owner, so its reference is dropped
        // here.
        if (obj) obj->Release();
        return nullptr;
    }
    Register(drawer);
    return drawer;
}

void IGUIDrawer::Register(IGUIDrawer* drawer) {
    // Linking a drawer twice would corrupt the list and add a second reference, so a repeated call
    // does nothing.
    if (!drawer || drawer->IsRegistered()) return;
    drawer->AddRef();
    drawer->m_Next = g_Head;
    drawer->m_Prev = nullptr;
    if (g_Head) g_Head->m_Prev = drawer;
    g_Head = drawer;
}

// Each Unregister moves the head to the next drawer, which ends the loop.
void IGUIDrawer::UnregisterAll() {
    while (g_Head) g_Head->Unregister();
}

IGUIDrawer* IGUIDrawer::GetHead() { return g_Head; }

// The head has no predecessor either, so it needs its own test.
bool IGUIDrawer::IsRegistered() const { return g_Head == this || m_Prev != nullptr; }

void IGUIDrawer::Unregister() {
    if (!IsRegistered()) return;
    if (m_Prev)
        m_Prev->m_Next = m_Next;
    else
        g_Head = m_Next;
    if (m_Next) m_Next->m_Prev = m_Prev;
    // The links are cleared before Release, which may destroy this drawer; no member may be
    // touched after it.
    m_Next = m_Prev = nullptr;
    Release();
}

}  // namespace Vek
