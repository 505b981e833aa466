#pragma once
// The game's drawer, the one the game makes current once it has loaded: the
// game look of KryGUIDrawerBase plus the game widgets that draw through it
// (cards and the game-length slider), whose upper parts the deferred pass
// draws, and the input glyphs of its inline icons, refreshed whenever it
// becomes current.

#include "engine/core/root/singleton.h"
#include "game/gui/look/kry_gui_drawer_base.h"

class KryGUIDrawer : public KryGUIDrawerBase, public Vek::SingletonEx<KryGUIDrawer> {
    VEK_DECLARE_CLASS(KryGUIDrawer)
    KryGUIDrawer();
    ~KryGUIDrawer() override;
    static KryGUIDrawer* Get() { return Vek::SingletonEx<KryGUIDrawer>::Get(); }

    // A card: its lower half is empty; the card (drawCard) now, or deferred
    // inside a frame.
    virtual bool DrawCardWidgetEntry(Vek::GUIWidget* card, KryWidgetHalf drawCard, VekTime dt, f32 x, f32 y, f32 z,
                                     const Vek::ClipRect* clip);
    virtual bool DrawCardWidget(Vek::GUIWidget* card, KryWidgetHalf drawCard, VekTime dt, f32 x, f32 y, f32 z,
                                const Vek::ClipRect* clip);
    // The game-length slider: its base now, its top now or deferred inside a frame.
    virtual bool DrawFlexiSliderEntry(Vek::GUIWidget* slider, KryWidgetHalf base, KryWidgetHalf top, VekTime dt, f32 x,
                                      f32 y, f32 z, const Vek::ClipRect* clip);
    virtual bool DrawFlexiSliderBase(Vek::GUIWidget* slider, KryWidgetHalf base, VekTime dt, f32 x, f32 y, f32 z,
                                     const Vek::ClipRect* clip);
    virtual bool DrawFlexiSliderTop(Vek::GUIWidget* slider, KryWidgetHalf top, VekTime dt, f32 x, f32 y, f32 z,
                                    const Vek::ClipRect* clip);
    // Sets the glyph entries of the inline icons for the input in use (a pad
    // look when forcePad is not 0).
    void PrepareInlineIcons(s32 forcePad) override;
};
