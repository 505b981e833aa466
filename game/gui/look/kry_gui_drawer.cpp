/*
 * Sends cards and the game-length slider down one of two paths: outside a frame they are drawn at
 * once, inside one the card or the slider's top is queued with Defer for the base's
 * DrawDeferredWidgets. That pass calls the queued callback itself, so DrawCardWidget and
 * DrawFlexiSliderTop are passed over there.
 */
#include "game/gui/look/kry_gui_drawer.h"

#include "game/gui/kry_icon_helper.h"

VEK_IMPLEMENT_CLASS(KryGUIDrawer, "KryGUIDrawer", Vek::ClassSpec<KryGUIDrawer>().Base<KryGUIDrawerBase>())

KryGUIDrawer::KryGUIDrawer() = default;

KryGUIDrawer::~KryGUIDrawer() = default;

bool KryGUIDrawer::DrawCardWidgetEntry(Vek::GUIWidget* card, KryWidgetHalf drawCard, VekTime dt, f32 x, f32 y, f32 z,
                                       const Vek::ClipRect* clip) {
    if (IsInsideFrame(card))
        Defer(card, x, y, z, drawCard);
    else
        DrawCardWidget(card, drawCard, dt, x, y, z, clip);
    return true;
}

bool KryGUIDrawer::DrawCardWidget(Vek::GUIWidget* card, KryWidgetHalf drawCard, VekTime dt, f32 x, f32 y, f32 z,
                                  const Vek::ClipRect* clip) {
    if (drawCard) drawCard(card, dt, x, y, z, clip);
    return true;
}

bool KryGUIDrawer::DrawFlexiSliderEntry(Vek::GUIWidget* slider, KryWidgetHalf base, KryWidgetHalf top, VekTime dt,
                                        f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    // The base is drawn now in both cases, so a deferred top still lands over it.
    DrawFlexiSliderBase(slider, base, dt, x, y, z, clip);
    if (IsInsideFrame(slider))
        Defer(slider, x, y, z, top);
    else
        DrawFlexiSliderTop(slider, top, dt, x, y, z, clip);
    return true;
}

bool KryGUIDrawer::DrawFlexiSliderBase(Vek::GUIWidget* slider, KryWidgetHalf base, VekTime dt, f32 x, f32 y, f32 z,
                                       const Vek::ClipRect* clip) {
    if (base) base(slider, dt, x, y, z, clip);
    return true;
}

bool KryGUIDrawer::DrawFlexiSliderTop(Vek::GUIWidget* slider, KryWidgetHalf top, VekTime dt, f32 x, f32 y, f32 z,
                                      const Vek::ClipRect* clip) {
    if (top) top(slider, dt, x, y, z, clip);
    return true;
}

void KryGUIDrawer::PrepareInlineIcons(s32 forcePad) {
    // Works on the table that the base's constructor has built, so that constructor must have run
    // first.
    KryIconHelper::Get().FillGlyphTable(m_InlineIcons.Get(), forcePad != 0);
}
