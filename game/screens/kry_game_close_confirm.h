#pragma once
// The question before the crosscut closes the open game or abandons a game
// or quest still running. Its answer steers the summary background layer:
// cancel fades the darkness away, "close" lets the run summary follow,
// "abandon" closes the game through the crosscut without a summary.

#include "engine/core/root/singleton.h"
#include "engine/gui/gui_frame.h"

class KryFlexiGame;

class KryGameCloseConfirmFrame : public Vek::GUIFrame, public Vek::SingletonEx<KryGameCloseConfirmFrame> {
    VEK_DECLARE_CLASS(KryGameCloseConfirmFrame)
    explicit KryGameCloseConfirmFrame(bool quest = false, bool warning = false);
    ~KryGameCloseConfirmFrame() override;
    // Made and put into the HUD layer; null without one.
    static KryGameCloseConfirmFrame* Open(bool quest, bool warning);
    static KryGameCloseConfirmFrame* Get() { return Vek::SingletonEx<KryGameCloseConfirmFrame>::Get(); }

    // The commands of its layouts' buttons.
    enum : s32 { kCancel = 1, kCloseCompleted = 2, kAbandon = 3, kAbandonQuest = 4 };

    // The layout for a game: completed or not, a corpse lying in a level.
    static const char* LayoutFile(bool quest, bool completed, bool corpse, bool warning);

    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;

    u8 m_Quest = 0;
    // The pad's confirm closes the game: a completed game without a corpse.
    bool m_PadConfirms = false;

private:
    void Answer(s32 command);
};
