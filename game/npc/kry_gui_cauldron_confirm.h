#pragma once
// The barmaid cauldron's two small dialogs: the question before a purchase
// (with its price) and the notice that closing the NPC window now skips the
// collecting of the prizes. Each has a do-not-show-again box whose choice
// the character keeps.

#include "engine/gui/gui_frame.h"

namespace Vek {
class GUICheckbox;
}

class KryGUICauldronConfirmBuyFrame : public Vek::GUIFrame {
    VEK_DECLARE_CLASS(KryGUICauldronConfirmBuyFrame)
    enum : s32 { kEventYes = 901, kEventNo = 902, kEventHelp = 903 };

    explicit KryGUICauldronConfirmBuyFrame(const VekString& name = VekString("unnamed"));
    ~KryGUICauldronConfirmBuyFrame() override;

    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;

    Vek::WeakPtr<Vek::GUICheckbox> m_Checkbox;
};

class KryGUICauldronConfirmSkipCollecting : public Vek::GUIFrame {
    VEK_DECLARE_CLASS(KryGUICauldronConfirmSkipCollecting)
    enum : s32 { kEventClose = 1001 };

    explicit KryGUICauldronConfirmSkipCollecting(const VekString& name = VekString("unnamed"));
    ~KryGUICauldronConfirmSkipCollecting() override;

    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    // Keeps the box's choice: the notice shows again only while it is clear.
    void Close(bool force) override;

    Vek::WeakPtr<Vek::GUICheckbox> m_Checkbox;
};
