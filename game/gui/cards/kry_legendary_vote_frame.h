#pragma once
// The viewers of a stream choose, by chat votes, which of two legendary
// variants a card identified at the sage becomes: the identified one or one
// granted on a random eligible card. The running chat game bot passes the
// votes; after the voting time the winner goes to the winner callback and
// the loser leaves its card. Closed early, nothing changes for the player.

#include "engine/core/object/ref_obj.h"
#include "engine/core/root/singleton.h"
#include "engine/gui/gui_frame.h"

#include <functional>

namespace Vek {
class GUITextWidget;
}
class KryCard;
class KryCardVariant;
class KryCardWidget;

// Sent by a vote command to the vote frame: m_Param is the option (0 or 1).
extern const Vek::EventKind kKryChatVoteEvent;

class KryLegendaryVoteFrame : public Vek::GUIFrame, public Vek::SingletonEx<KryLegendaryVoteFrame> {
    VEK_DECLARE_CLASS(KryLegendaryVoteFrame)
    enum : s32 { kCloseEvent = 9990 };

    struct Candidate {
        Vek::WeakPtr<KryCardWidget> m_Widget;
        Vek::WeakPtr<Vek::GUITextWidget> m_Votes;
        Vek::WeakPtr<KryCard> m_Card;
        Vek::WeakPtr<KryCardVariant> m_Variant;
        s32 m_Count = 0;
    };

    explicit KryLegendaryVoteFrame(const VekString& name = VekString("unnamed"));
    ~KryLegendaryVoteFrame() override;

    // Candidate 0 the widget's card and variant, candidate 1 a legend
    // granted to the character; the vote is announced.
    void StartVote(KryCardWidget* widget);
    // The two candidates as given; the vote is announced.
    void StartVote(KryCard* card0, KryCardVariant* variant0, KryCard* card1, KryCardVariant* variant1);
    void SetWinnerCallback(std::function<void(KryCardVariant*)> callback) { m_OnWinner = std::move(callback); }
    void SetClosedCallback(std::function<void()> callback) { m_OnClosed = std::move(callback); }
    void AddVote(s32 index);
    // The result: the winner to the callback, the loser off its card.
    void ApplyResult();
    VekString Describe(s32 index) const;

    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;

    Candidate m_Candidates[2];
    f32 m_Remaining = -1.0f;
    std::function<void(KryCardVariant*)> m_OnWinner;
    std::function<void()> m_OnClosed;
    u8 m_Finished = 0;

private:
    void SetupCandidate(s32 index);
    // The variant back to "State" 1 (or 2 to be shown) with the refreshes it needs.
    void SetVariantState(s32 index, u8 state);
};
