#pragma once
// The two small questions of the town NPC window: buying the next card slot
// of the lower bar, and a card upgrade that makes the card dearer to use.
// Both centre themselves, answer Ok (9990) or Cancel (9991) and close.

#include "engine/core/root/singleton.h"
#include "engine/gui/gui_frame.h"

class KryCardWidget;
class KryGUIUpgradeControls;

class KryGUIConfirmUnlockFrame : public Vek::GUIFrame {
    VEK_DECLARE_CLASS(KryGUIConfirmUnlockFrame)
    enum : s32 { kEventOk = 9990, kEventCancel = 9991 };
    static constexpr const char* kFrameFile = "frames\\confirm_slot_unlock.proto_frm";

    explicit KryGUIConfirmUnlockFrame(const VekString& name = VekString("unnamed"));
    void SetText(const VekString& text);
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool OnEvent(Vek::Event& event) override;

    // Opens the question on the GUI layer for the next slot; null when all
    // slots are open, the gold is short or there is no GUI layer.
    static KryGUIConfirmUnlockFrame* Open();
    // Pays for the next slot and opens it; false (nothing changed) when all
    // slots are open or the gold is short. The hero is saved at once.
    static bool UnlockNextCardSlot();
};

class KryGUIConfirmUpgradeFrame : public Vek::GUIFrame, public Vek::SingletonEx<KryGUIConfirmUpgradeFrame> {
    VEK_DECLARE_CLASS(KryGUIConfirmUpgradeFrame)
    enum : s32 { kEventOk = 9990, kEventCancel = 9991 };
    static constexpr const char* kFrameFile = "frames\\confirm_slot_upgrade.proto_frm";

    explicit KryGUIConfirmUpgradeFrame(const VekString& name = VekString("unnamed"));
    ~KryGUIConfirmUpgradeFrame() override;
    static KryGUIConfirmUpgradeFrame* Get() { return Vek::SingletonEx<KryGUIConfirmUpgradeFrame>::Get(); }

    void Setup(KryCardWidget* cardSlot, KryGUIUpgradeControls* panel, const VekString& text);
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool OnEvent(Vek::Event& event) override;

    Vek::RefPtr<KryCardWidget> m_CardSlot;
    Vek::RefPtr<KryGUIUpgradeControls> m_Panel;
};
