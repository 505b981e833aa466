#pragma once
// The run summary over the darkened crosscut once a finished game is closed:
// a pause, the game length's points counted up into the profile's avatar
// score, then the player's "ok". Its close closes the game for good, starts
// the character's next game and hands control back to the crosscut.

#include "engine/core/root/singleton.h"
#include "engine/gui/gui_frame.h"

namespace Vek {
class GUITextWidget;
}  // namespace Vek

class KrySummaryFrame : public Vek::GUIFrame, public Vek::SingletonEx<KrySummaryFrame> {
    VEK_DECLARE_CLASS(KrySummaryFrame)
    explicit KrySummaryFrame(const VekString& name = VekString("unnamed"));
    ~KrySummaryFrame() override;
    static KrySummaryFrame* Get() { return Vek::SingletonEx<KrySummaryFrame>::Get(); }

    // Commands of its buttons.
    enum : s32 { kOk = 2, kLeave = 3 };
    // The sequence: pause, counting, badges, achievements, waiting, to-do page.
    enum : s32 { kPause = 0, kCounting = 1, kBadges = 3, kAchievements = 4, kWaiting = 5, kToDo = 6 };

    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    void Close(bool force) override;

    // The avatar score after the run, from the opening score and what the
    // sequence has not yet shown.
    u32 FinalScore(u32 score) const;

    s32 m_Phase = kPause;
    f32 m_StepTimer = 1.0f;
    f32 m_Target = 0;
    f32 m_Shown = 0;
    f32 m_ShownVelocity = 0;
    // The score counted into the profile so far.
    s32 m_Counted = 0;
    f32 m_LengthMultiplier = 0;
    f32 m_GameLength = 0;
    u32 m_OpeningScore = 0;
    bool m_Leave = false;
    bool m_SaveWasOn = false;
    bool m_Finished = false;

private:
    void Skip();
    void StepScore(f32 dt);
    void ShowScore();
    // The close's effects, once: the game closed, the next one begun.
    void Finish();

    Vek::GUITextWidget* m_ScoreLabel = nullptr;
    Vek::GUITextWidget* m_RankLabel = nullptr;
};
