#pragma once
// The window that presents a card the hero has just found: the card drawn
// large, its name, description and a centred row of tags (kind, needs a
// target, rarity) with their tooltips, particle effects behind and in front
// of the card by its kind and rarity, and the buttons "resume" (the card
// stays in the collection) and "resume&equip" (the card goes into a free
// slot of the lower bar at once; while it cannot, the button offers the
// cards window). The card identify sequence makes it, hands it the card
// widget and shakes it. At most one exists (its singleton).

#include "engine/core/object/ref_obj.h"
#include "engine/core/root/singleton.h"
#include "engine/gui/gui_frame.h"
#include "engine/particles/effect_inst_obj.h"

#include <vector>

class KryCardWidget;
namespace Vek {
class GUIButton;
}

// A tag label of the frame: its text, its tooltip text and the widget that shows it.
struct KryDiscoTag {
    VekString m_Text;
    VekString m_Tooltip;
    Vek::WeakPtr<Vek::GUIWidget> m_Widget;
};

class KryGUICardDiscoFrame : public Vek::GUIFrame, public Vek::SingletonEx<KryGUICardDiscoFrame> {
    VEK_DECLARE_CLASS(KryGUICardDiscoFrame)
    // Event ids of the buttons: resume, equip, resume and open the cards window.
    enum : s32 { kResume = 1, kEquip = 2, kManage = 3 };

    explicit KryGUICardDiscoFrame(const VekString& name = VekString("unnamed"));
    ~KryGUICardDiscoFrame() override;
    static KryGUICardDiscoFrame* Get() { return Vek::SingletonEx<KryGUICardDiscoFrame>::Get(); }

    // Texts, tags and effects for the card (or rune) of the widget; called
    // once before SetCardWidget.
    void RefreshLabels(KryCardWidget* widget, bool unidentified);
    // The frame shows the widget (it updates and draws it itself).
    void SetCardWidget(KryCardWidget* widget);
    // A shake of the given length and strength starts.
    void StartShake(f32 seconds, f32 strength);

    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    bool RenderBackground(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    void Close(bool force) override;

    // The card stays in the collection; the frame closes.
    void Resume();
    // The card goes into a free slot of the lower bar (or, already slotted,
    // takes the shown variant); the frame closes.
    void Equip();
    void EquipChangedVariant();

    std::vector<KryDiscoTag> m_Tags;
    Vek::WeakPtr<Vek::GUIWidget> m_HoveredTag;
    Vek::RefPtr<Vek::EffectInstObj> m_BackEffect;
    Vek::RefPtr<Vek::EffectInstObj> m_KindBgEffect;
    Vek::RefPtr<Vek::EffectInstObj> m_RarityBgEffect;
    Vek::RefPtr<Vek::EffectInstObj> m_FrontEffect;
    Vek::RefPtr<Vek::EffectInstObj> m_SparkBackEffect;
    Vek::RefPtr<Vek::EffectInstObj> m_SparkFrontEffect;
    Vek::RefPtr<KryCardWidget> m_CardWidget;
    Vek::WeakPtr<Vek::GUIButton> m_EquipButton;
    Vek::WeakPtr<Vek::GUIButton> m_ResumeButton;
    Vek::Point3D_f32 m_ShakeOffset;
    f32 m_ShakeDuration = 0;
    f32 m_ShakeTimer = -1.0f;
    f32 m_ShakeStrength = 0;
    bool m_CardHandedOver = false;
    bool m_Unidentified = false;
    bool m_CloseHandled = false;
    bool m_EquipBlocked = false;

private:
    // The card effects in drawing order behind the card and in front of it.
    Vek::EffectInstObj* const* CardEffects() const;
    void UpdateEquipButton();
    // A tooltip over the widget; false when the frame leaves the widget its own.
    bool ShowTooltipFor(Vek::GUIWidget* widget);
};
