#pragma once
// The animation of a card taken down by one level (or a level-1 magic
// variant disenchanted): the card grows and bursts, the variant changes,
// and the runes it gives back fan out below it and turn over one by one,
// each credited to the character as it shows. At the end the owner gets a
// notification with the widget's event id and the widget as sender; the
// owner then takes the rune widgets over. Destroyed early, the widget still
// makes the change once and credits the runes that exist and are not yet
// turned.

#include "engine/core/object/app_object.h"
#include "engine/gui/gui_widget.h"

#include <vector>

class KryCardWidget;

class KryCardDowngradeCtrlWidget : public Vek::GUIWidget {
    VEK_DECLARE_CLASS(KryCardDowngradeCtrlWidget)
    enum : VekGroup { kGroupForeground = 0, kGroupBackground = 1 };
    enum Stage : u32 { kGrow = 0, kBurst, kFanOut, kReveal, kNotify, kDone };

    explicit KryCardDowngradeCtrlWidget(const VekString& name = VekString("unnamed"), f32 x = 0, f32 y = 0, f32 z = 0,
                                        KryCardWidget* card = nullptr, u32 runeCount = 0, f32 spacing = 180.0f,
                                        f32 drop = 240.0f);
    ~KryCardDowngradeCtrlWidget() override;

    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;

    // Takes the card widget's variant down one level; a level-1 magic one is
    // dropped from its card. Runs once.
    void CardDowngrade();
    // The whole run for n runes, without the frame of the notice.
    static f32 Duration(u32 runes) {
        return 0.5f + 1.0f / 3.0f + (0.1f * f32(runes) + 0.33f) + (0.2f * f32(runes) + 0.5f);
    }

    Vek::WeakPtr<KryCardWidget> m_CardWidget;
    std::vector<Vek::RefPtr<KryCardWidget>> m_Runes;
    Vek::WeakPtr<Vek::Object> m_Owner;
    u32 m_RuneCount = 0;
    f32 m_RuneSpacing = 180.0f;
    f32 m_RuneDrop = 240.0f;
    bool m_Downgraded = false;
    u32 m_Stage = kGrow;
    f32 m_StageTimer = 0;
    Vek::StdListDynGroup<Vek::AppObject> m_Foreground;
    Vek::StdListDynGroup<Vek::AppObject> m_Background;

private:
    void CreateRunes();
    void RevealRune(u32 index);
    void SpawnBurst(f32 x, f32 y, f32 z);
    // The card widget's own variant is a level-1 magic one.
    bool IsDisenchant() const;
};
