/*
 * Routes the game's widget drawing, updating and tooltip calls to the launcher's drawer and gives
 * a neutral answer when there is none. A call arrives at KryGUIDrawerBase, asks Look for the
 * target at that moment and passes its arguments on unchanged, so the class keeps no widget or
 * style state of its own. The one piece of shared state is the s_GameDrawer pointer, which the
 * constructor sets and the destructor clears. KryGUIDrawer adds nothing to the forwarding and
 * differs by being a singleton.
 */
#include "game/gui/kry_gui_drawer.h"

#include "engine/graphics/text/font.h"
#include "engine/gui/base/tooltip_system.h"
#include "launcher/core/lum_gui_drawer.h"

// The ClassSpec of each line names a base, which spells out the chain from KryGUIDrawer over
// KryGUIDrawerBase to IGUIDrawer. When a drawer base changes in the header, it has to change here
// as well.
VEK_IMPLEMENT_CLASS(KryGUIDrawerBase, "KryGUIDrawerBase", Vek::ClassSpec<KryGUIDrawerBase>().Base<Vek::IGUIDrawer>())
VEK_IMPLEMENT_CLASS(KryGUIDrawer, "KryGUIDrawer", Vek::ClassSpec<KryGUIDrawer>().Base<KryGUIDrawerBase>())

KryGUIDrawerBase::KryGUIDrawerBase() { s_GameDrawer = this; }

KryGUIDrawerBase::~KryGUIDrawerBase() {
    // Two drawers can overlap, since the constructor overwrites the pointer without a test. With A
    // made first and B second, s_GameDrawer is B, so destroying A must leave it alone; otherwise
    // GetGameDrawer would lose the live B. Destroying B leaves null and does not bring A back.
    if (s_GameDrawer == this) s_GameDrawer = nullptr;
}

// Asked anew on each call and not cached, so the launcher drawer may appear or go away between two
// calls. The forwarding methods all take their target from here, so returning another drawer would
// redirect them together. It must not be one that forwards back to this object, or the call would
// recurse without end.
Vek::IGUIDrawer* KryGUIDrawerBase::Look() const { return LumGUIDrawer::Get(); }

// Both outputs are written, so a caller's uninitialised variables end up as an empty list. The
// launcher's icons are not reported here, even though PrepareInlineIcons goes to the launcher
// drawer.
void KryGUIDrawerBase::GetInlineIcons(u32& count, const Vek::SpriteInfo*& icons) const {
    count = 0;
    icons = nullptr;
}

// Without a launcher drawer nothing is drawn and the result is still true, so true does not prove
// that something was drawn. The other Draw and Update methods that return a bool answer the same
// way.
bool KryGUIDrawerBase::DrawChildren(Vek::GUIWidget* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    Vek::IGUIDrawer* look = Look();
    return look ? look->DrawChildren(w, dt, x, y, z, clip) : true;
}

// The clip pointer is handed on without being read, here and in the other widget Draw methods, so
// a null one reaches the launcher drawer as null.
bool KryGUIDrawerBase::DrawButton(Vek::GUIButton* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    Vek::IGUIDrawer* look = Look();
    return look ? look->DrawButton(w, dt, x, y, z, clip) : true;
}

bool KryGUIDrawerBase::DrawSprite(Vek::GUISpriteWidget* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    Vek::IGUIDrawer* look = Look();
    return look ? look->DrawSprite(w, dt, x, y, z, clip) : true;
}

bool KryGUIDrawerBase::DrawText(Vek::GUITextWidget* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    Vek::IGUIDrawer* look = Look();
    return look ? look->DrawText(w, dt, x, y, z, clip) : true;
}

bool KryGUIDrawerBase::DrawFrame(Vek::GUIFrame* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    Vek::IGUIDrawer* look = Look();
    return look ? look->DrawFrame(w, dt, x, y, z, clip) : true;
}

bool KryGUIDrawerBase::DrawFrameBackground(Vek::GUIFrame* w, VekTime dt, f32 x, f32 y, f32 z,
                                           const Vek::ClipRect* clip) {
    Vek::IGUIDrawer* look = Look();
    return look ? look->DrawFrameBackground(w, dt, x, y, z, clip) : true;
}

bool KryGUIDrawerBase::DrawInputbox(Vek::GUIInputbox* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    Vek::IGUIDrawer* look = Look();
    return look ? look->DrawInputbox(w, dt, x, y, z, clip) : true;
}

bool KryGUIDrawerBase::DrawKeySelectBox(Vek::GUIKeySelectBox* w, VekTime dt, f32 x, f32 y, f32 z,
                                        const Vek::ClipRect* clip) {
    Vek::IGUIDrawer* look = Look();
    return look ? look->DrawKeySelectBox(w, dt, x, y, z, clip) : true;
}

bool KryGUIDrawerBase::DrawCheckbox(Vek::GUICheckbox* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    Vek::IGUIDrawer* look = Look();
    return look ? look->DrawCheckbox(w, dt, x, y, z, clip) : true;
}

bool KryGUIDrawerBase::DrawScrollbar(Vek::GUIScrollbar* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    Vek::IGUIDrawer* look = Look();
    return look ? look->DrawScrollbar(w, dt, x, y, z, clip) : true;
}

bool KryGUIDrawerBase::DrawListbox(Vek::GUIListbox* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    Vek::IGUIDrawer* look = Look();
    return look ? look->DrawListbox(w, dt, x, y, z, clip) : true;
}

bool KryGUIDrawerBase::DrawSlider(Vek::GUISlider* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    Vek::IGUIDrawer* look = Look();
    return look ? look->DrawSlider(w, dt, x, y, z, clip) : true;
}

bool KryGUIDrawerBase::DrawProgressbar(Vek::GUIProgressbar* w, VekTime dt, f32 x, f32 y, f32 z,
                                       const Vek::ClipRect* clip) {
    Vek::IGUIDrawer* look = Look();
    return look ? look->DrawProgressbar(w, dt, x, y, z, clip) : true;
}

bool KryGUIDrawerBase::DrawSeparator(Vek::GUISeparator* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    Vek::IGUIDrawer* look = Look();
    return look ? look->DrawSeparator(w, dt, x, y, z, clip) : true;
}

bool KryGUIDrawerBase::DrawInnerFrame(Vek::GUIInnerFrame* w, VekTime dt, f32 x, f32 y, f32 z,
                                      const Vek::ClipRect* clip) {
    Vek::IGUIDrawer* look = Look();
    return look ? look->DrawInnerFrame(w, dt, x, y, z, clip) : true;
}

bool KryGUIDrawerBase::UpdateButton(Vek::GUIButton* w, VekTime dt, f32 x, f32 y, f32 z) {
    Vek::IGUIDrawer* look = Look();
    return look ? look->UpdateButton(w, dt, x, y, z) : true;
}

bool KryGUIDrawerBase::UpdateTextWidget(Vek::GUITextWidget* w, VekTime dt, f32 x, f32 y, f32 z) {
    Vek::IGUIDrawer* look = Look();
    return look ? look->UpdateTextWidget(w, dt, x, y, z) : true;
}

bool KryGUIDrawerBase::UpdateSpriteWidget(Vek::GUISpriteWidget* w, VekTime dt, f32 x, f32 y, f32 z) {
    Vek::IGUIDrawer* look = Look();
    return look ? look->UpdateSpriteWidget(w, dt, x, y, z) : true;
}

bool KryGUIDrawerBase::UpdateInputbox(Vek::GUIInputbox* w, VekTime dt, f32 x, f32 y, f32 z) {
    Vek::IGUIDrawer* look = Look();
    return look ? look->UpdateInputbox(w, dt, x, y, z) : true;
}

bool KryGUIDrawerBase::UpdateKeySelectBox(Vek::GUIKeySelectBox* w, VekTime dt, f32 x, f32 y, f32 z) {
    Vek::IGUIDrawer* look = Look();
    return look ? look->UpdateKeySelectBox(w, dt, x, y, z) : true;
}

bool KryGUIDrawerBase::UpdateFrame(Vek::GUIFrame* w, VekTime dt, f32 x, f32 y, f32 z) {
    Vek::IGUIDrawer* look = Look();
    return look ? look->UpdateFrame(w, dt, x, y, z) : true;
}

bool KryGUIDrawerBase::UpdateCheckbox(Vek::GUICheckbox* w, VekTime dt, f32 x, f32 y, f32 z) {
    Vek::IGUIDrawer* look = Look();
    return look ? look->UpdateCheckbox(w, dt, x, y, z) : true;
}

bool KryGUIDrawerBase::UpdateListbox(Vek::GUIListbox* w, VekTime dt, f32 x, f32 y, f32 z) {
    Vek::IGUIDrawer* look = Look();
    return look ? look->UpdateListbox(w, dt, x, y, z) : true;
}

bool KryGUIDrawerBase::UpdateScrollbar(Vek::GUIScrollbar* w, VekTime dt, f32 x, f32 y, f32 z) {
    Vek::IGUIDrawer* look = Look();
    return look ? look->UpdateScrollbar(w, dt, x, y, z) : true;
}

// Takes a plain GUIWidget and no particular widget class, so a drawer that wants to treat it as
// something more specific has to cast it.
bool KryGUIDrawerBase::UpdateReserved(Vek::GUIWidget* w, VekTime dt, f32 x, f32 y, f32 z) {
    Vek::IGUIDrawer* look = Look();
    return look ? look->UpdateReserved(w, dt, x, y, z) : true;
}

bool KryGUIDrawerBase::UpdateSlider(Vek::GUISlider* w, VekTime dt, f32 x, f32 y, f32 z) {
    Vek::IGUIDrawer* look = Look();
    return look ? look->UpdateSlider(w, dt, x, y, z) : true;
}

bool KryGUIDrawerBase::UpdateSeparator(Vek::GUISeparator* w, VekTime dt, f32 x, f32 y, f32 z) {
    Vek::IGUIDrawer* look = Look();
    return look ? look->UpdateSeparator(w, dt, x, y, z) : true;
}

bool KryGUIDrawerBase::UpdateInnerFrame(Vek::GUIInnerFrame* w, VekTime dt, f32 x, f32 y, f32 z) {
    Vek::IGUIDrawer* look = Look();
    return look ? look->UpdateInnerFrame(w, dt, x, y, z) : true;
}

bool KryGUIDrawerBase::UpdateProgressbar(Vek::GUIProgressbar* w, VekTime dt, f32 x, f32 y, f32 z) {
    Vek::IGUIDrawer* look = Look();
    return look ? look->UpdateProgressbar(w, dt, x, y, z) : true;
}

// The event pointer is not read here, so any test of it is up to the launcher drawer. Without that
// drawer the event is dropped; nothing keeps it for later.
void KryGUIDrawerBase::OnGuiEvent(Vek::GUIWidget* w, const s32* event, f32 x, f32 y, f32 z, s32 value) {
    if (Vek::IGUIDrawer* look = Look()) look->OnGuiEvent(w, event, x, y, z, value);
}

// Null when there is no launcher drawer, so a caller has to test the font before using it.
Vek::Font* KryGUIDrawerBase::GetFont(s32 index) {
    Vek::IGUIDrawer* look = Look();
    return look ? look->GetFont(index) : nullptr;
}

// The fallback 0 cannot be told from a real index 0. Passed on to GetFont while there is still no
// launcher drawer, it leads to a null font.
s32 KryGUIDrawerBase::GetFontIndex(s32 kind) {
    Vek::IGUIDrawer* look = Look();
    return look ? look->GetFontIndex(kind) : 0;
}

void KryGUIDrawerBase::DrawTooltipBackground(f32 width, f32 height, Vek::Color color, f32 alpha) {
    if (Vek::IGUIDrawer* look = Look()) look->DrawTooltipBackground(width, height, color, alpha);
}

void KryGUIDrawerBase::DrawTooltipFrame(f32 width, f32 height, Vek::Color color, f32 alpha) {
    if (Vek::IGUIDrawer* look = Look()) look->DrawTooltipFrame(width, height, color, alpha);
}

// Belongs together with GetDelimiterHeight: both ask the launcher drawer, so the height reported
// for a line comes from the same look that draws it. Overriding one alone would break that match.
void KryGUIDrawerBase::DrawTooltipDelimiter(const VekString& label, s32 labelFontIndex, f32 labelPosition, f32 left,
                                            f32 top, f32 right, f32 bottom, Vek::Color color, f32 alpha,
                                            bool vertical) {
    if (Vek::IGUIDrawer* look = Look())
        look->DrawTooltipDelimiter(label, labelFontIndex, labelPosition, left, top, right, bottom, color, alpha,
                                   vertical);
}

f32 KryGUIDrawerBase::GetDelimiterHeight(const Vek::ToolTipDelimiter* line) {
    Vek::IGUIDrawer* look = Look();
    return look ? look->GetDelimiterHeight(line) : 0;
}

f32 KryGUIDrawerBase::GetTooltipDelay() {
    Vek::IGUIDrawer* look = Look();
    return look ? look->GetTooltipDelay() : 0;
}

// Nothing is stored here. A delay of 0.5 set while no launcher drawer exists is lost, and
// GetTooltipDelay answers 0 in that time; it has to be set again once the drawer is there.
void KryGUIDrawerBase::SetTooltipDelay(f32 seconds) {
    if (Vek::IGUIDrawer* look = Look()) look->SetTooltipDelay(seconds);
}

s32 KryGUIDrawerBase::GetTooltipOffsetX() {
    Vek::IGUIDrawer* look = Look();
    return look ? look->GetTooltipOffsetX() : 0;
}

s32 KryGUIDrawerBase::GetTooltipOffsetY() {
    Vek::IGUIDrawer* look = Look();
    return look ? look->GetTooltipOffsetY() : 0;
}

Vek::Color KryGUIDrawerBase::GetColor(s32 kind) {
    Vek::IGUIDrawer* look = Look();
    return look ? look->GetColor(kind) : Vek::Color();
}

// The fallback is 0 and not 1, so a size multiplied by it collapses: 24 * 0 = 0.
f32 KryGUIDrawerBase::GetScale(s32 kind) {
    Vek::IGUIDrawer* look = Look();
    return look ? look->GetScale(kind) : 0;
}

// The fallback names the base class on purpose. The qualified call skips virtual dispatch and runs
// IGUIDrawer's own version, whereas a plain GetTooltipStyle() would come back into this override
// and never end.
const Vek::TooltipStyle* KryGUIDrawerBase::GetTooltipStyle() {
    Vek::IGUIDrawer* look = Look();
    return look ? look->GetTooltipStyle() : Vek::IGUIDrawer::GetTooltipStyle();
}

void KryGUIDrawerBase::PrepareInlineIcons(s32 kind) {
    if (Vek::IGUIDrawer* look = Look()) look->PrepareInlineIcons(kind);
}

Vek::TextRect KryGUIDrawerBase::DrawInputText(f32 left, f32 top, f32 right, f32 bottom, Vek::Font* font,
                                              const VekString& text, s32 caretOffset, bool enabled, bool caretShown,
                                              f32 blinkTimer) {
    Vek::IGUIDrawer* look = Look();
    return look
               ? look->DrawInputText(left, top, right, bottom, font, text, caretOffset, enabled, caretShown, blinkTimer)
               : Vek::TextRect();
}

VekString KryGUIDrawerBase::GetDisplayText(Vek::GUIInputbox* box) {
    Vek::IGUIDrawer* look = Look();
    return look ? look->GetDisplayText(box) : VekString();
}

// Goes to the same drawer as DrawInputText, so a point is matched against the text layout that was
// drawn. The fallback 0 depends on neither the text nor the point.
s32 KryGUIDrawerBase::FindCaretPosition(f32 left, f32 top, f32 right, f32 bottom, Vek::Font* font,
                                        const VekString& text, f32 x, f32 y) {
    Vek::IGUIDrawer* look = Look();
    return look ? look->FindCaretPosition(left, top, right, bottom, font, text, x, y) : 0;
}

Vek::TextRect KryGUIDrawerBase::GetScrollbarTrackRect(Vek::GUIScrollbar* bar, f32 x, f32 y, f32 z) {
    Vek::IGUIDrawer* look = Look();
    return look ? look->GetScrollbarTrackRect(bar, x, y, z) : Vek::TextRect();
}

Vek::TextRect KryGUIDrawerBase::GetScrollbarThumbRect(Vek::GUIScrollbar* bar, f32 x, f32 y, f32 z) {
    Vek::IGUIDrawer* look = Look();
    return look ? look->GetScrollbarThumbRect(bar, x, y, z) : Vek::TextRect();
}

// No record is kept here of which widgets were drawn, and flag passes through without being
// interpreted.
void KryGUIDrawerBase::OnWidgetDrawn(Vek::GUIWidget* w, f32 x, f32 y, f32 z, s32 flag) {
    if (Vek::IGUIDrawer* look = Look()) look->OnWidgetDrawn(w, x, y, z, flag);
}

// Bases are built in the order of the class declaration, so KryGUIDrawerBase has already put this
// object into s_GameDrawer before the singleton part is constructed.
KryGUIDrawer::KryGUIDrawer() = default;

// Destruction runs the other way round: the singleton part goes first, and KryGUIDrawerBase clears
// s_GameDrawer after it.
KryGUIDrawer::~KryGUIDrawer() = default;
