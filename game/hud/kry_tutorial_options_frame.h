#pragma once
// The list of full-screen tutorials, one check box each: a checked box
// counts the tutorial as seen, so the game does not show it again. A
// button checks or unchecks all. The seen bits change when it closes.

#include "engine/core/root/singleton.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_frame.h"

#include <vector>

class KryTutorialOptionsFrame : public Vek::GUIFrame, public Vek::SingletonEx<KryTutorialOptionsFrame> {
    VEK_DECLARE_CLASS(KryTutorialOptionsFrame)
    explicit KryTutorialOptionsFrame(const VekString& name = VekString("unnamed"));
    ~KryTutorialOptionsFrame() override;
    static KryTutorialOptionsFrame* Get() { return Vek::SingletonEx<KryTutorialOptionsFrame>::Get(); }

    // The buttons' GUI events.
    enum : s32 { kClose = 1, kToggleAll = 2 };
    // Box i stands for tutorial kFirst + i.
    enum : s32 { kFirst = 100, kLastId = 229 };

    bool Update(VekTime dt) override;
    bool OnEvent(Vek::Event& event) override;
    void Close(bool force) override;
    // Checks every box when one is unchecked, else unchecks all; relabels the sender.
    void ToggleAll(Vek::GUIWidget* sender);

    std::vector<Vek::RefPtr<Vek::GUICheckbox>> m_Boxes;
    bool m_FromMenu = false;
};
