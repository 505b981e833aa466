#pragma once
// The actions for one product of the family ("Options"), opened by a
// secondary click on its selected pedestal: for this game one large button
// that replays the intro and starts the game, and a close button. A click
// outside closes it.

#include "engine/gui/gui_frame.h"

class LumPedestal;

class LumWindowGameManagement : public Vek::GUIFrame {
    VEK_DECLARE_CLASS(LumWindowGameManagement)
    explicit LumWindowGameManagement(const VekString& name = VekString("unnamed"));
    ~LumWindowGameManagement() override;

    void Setup(s32 clickButton, s32 gameId, LumPedestal* pedestal, f32 pedestalX, f32 pedestalY);
    void BuildButtons();
    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;

    s32 m_ClickButton = 2;
    LumPedestal* m_pPedestal = nullptr;
    s32 m_GameId = 0;
};
