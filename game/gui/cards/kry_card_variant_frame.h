#pragma once
// The variant picker: one card widget per usable variant of a card (normal
// ones first, then legendary, then magic), the current one held; a click
// makes the clicked variant the card's current one. An item card that still
// holds charges asks first (KryVariantChangeWarning). At most one is open.

#include "engine/core/root/singleton.h"
#include "engine/gui/gui_frame.h"

class KryCard;
class KryCardWidget;
class KryGUIListBox;
class KryGUIListBoxSection;

class KryCardVariantFrame : public Vek::GUIFrame, public Vek::SingletonEx<KryCardVariantFrame> {
    VEK_DECLARE_CLASS(KryCardVariantFrame)
    enum : s32 { kEventClose = 1001, kEventConfirmed = 99008 };
    static constexpr u8 kColumns = 5;

    explicit KryCardVariantFrame(const VekString& name = VekString("unnamed"));
    ~KryCardVariantFrame() override;
    static KryCardVariantFrame* Get() { return Vek::SingletonEx<KryCardVariantFrame>::Get(); }

    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;

    // Lists the card's variants at a card level (State 2 to 4).
    void ShowVariants(KryCard* card);
    // The clicked variant's widget (or none); asks first when the change ends charges.
    void SelectVariant(KryCardWidget* widget);
    // Makes the chosen variant the card's current one, saves the collection and closes.
    void ApplyChosenVariant();

    Vek::WeakPtr<KryGUIListBox> m_List;
    Vek::WeakPtr<KryGUIListBoxSection> m_Section;
    Vek::WeakPtr<KryCardWidget> m_Chosen;
};
