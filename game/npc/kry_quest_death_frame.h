#pragma once
// The dialog after a death in a quest run: the golden keys left, a way back
// to town and a retry of the quest at once for the keys of its level. The
// frame carries out the choice when it goes.

#include "engine/gui/gui_frame.h"

class KryQuestDeathFrame : public Vek::GUIFrame {
    VEK_DECLARE_CLASS(KryQuestDeathFrame)
    explicit KryQuestDeathFrame(const VekString& name = VekString("Death Frame"));
    ~KryQuestDeathFrame() override;

    enum : s32 { kBack = 1, kRetry = 2 };

    bool OnEvent(Vek::Event& event) override;

    // The retry's price: the keys of the open game's quest level.
    static u32 RetryPrice();

    // Handed on to the transition: the lost daredevil's mark (-1 none) and
    // the mod reached.
    s32 m_DaredevilLost = -1;
    s32 m_ModReached = 0;
    s32 m_Choice = 0;

private:
    void Retry();
    void Back();
};
