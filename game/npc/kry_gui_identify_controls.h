#pragma once
// The sage's identify page of the town NPC window: every unidentified
// variant of the hero's cards as a card widget in a list; the player picks
// one and pays to see it revealed (one reveal sequence), or pays for all
// of them at once. The gold is taken when a card is identified, never for a
// reveal that did not identify it, and the hero is saved at once. At most
// one is open.

#include "engine/core/root/singleton.h"
#include "game/gui/npc/kry_gui_pad_supporting_controls.h"
#include "game/gui/widgets/kry_gui_list_box.h"

#include <vector>

namespace Vek {
class GUIButton;
class GUITextWidget;
class ToolTip;
}  // namespace Vek
class KryCard;
class KryCardWidget;
class KryCardVariant;

// A list-box section holding card widgets.
class KryGUIListBoxCardSection : public KryGUIListBoxSection {
    VEK_DECLARE_CLASS(KryGUIListBoxCardSection)
    explicit KryGUIListBoxCardSection(const VekString& name = VekString("unnamed"), f32 x = 0, f32 y = 0,
                                      f32 width = 250, f32 height = 250);
};

class KryGUIIdentifyControls : public KryGUIPadSupportingControls, public Vek::SingletonEx<KryGUIIdentifyControls> {
    VEK_DECLARE_CLASS(KryGUIIdentifyControls)
    enum : s32 { kEventIdentify = 1001, kEventIdentifyAll = 1002, kEventVote = 1010, kEventConfirmAll = 99008 };
    static constexpr const char* kLayoutFile = "frames\\npc_layout_identify_cards.vek";

    explicit KryGUIIdentifyControls(const VekString& name = VekString("unnamed"));
    ~KryGUIIdentifyControls() override;
    static KryGUIIdentifyControls* Get() { return Vek::SingletonEx<KryGUIIdentifyControls>::Get(); }

    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    void AddPadTargets(f32 x, f32 y, Vek::PadEmuLayer* layer, KryGUINPCFrame* window, f32 dt) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    bool OnEvent(Vek::Event& event) override;

    // Loads the layout file into the panel again (with the pad variant) and fills the list.
    void Rebuild();
    void FillCardList();
    void RefreshIdentifyButton();
    // Starts the reveal of the widget (or of the selection); nothing when the gold is short.
    void IdentifyCard(KryCardWidget* widget);
    // Reveals every card of the list, 0.2 s apart; nothing when the gold is short.
    void IdentifyAll();
    // A legendary card is selected, the chat bot's vote is on and the hero
    // has a legend to grant as the other candidate.
    bool CanHoldLegendaryVote() const;
    // Opens the viewers' vote between the selected card and a granted
    // legend; the winner is identified once the vote ends. False when no
    // vote can be held.
    bool StartLegendaryVote();
    KryCardWidget* FindCardWidget(const KryCard* card) const;

    // The gold to identify the widget's card: the legendary price for a legendary variant.
    static s32 PriceOf(const KryCardWidget* widget);
    // The price lines of a listed card's tooltip: its price (met or not by
    // the gold), and in the pad layout after the archdemon the total of all.
    void AddCostTooltipLines(Vek::ToolTip* tooltip, const KryCardWidget* widget) const;
    // Identifies the widget's variant and takes its price; false (nothing
    // changed) when the gold is short or there is nothing to identify.
    // The hero is saved at once; a failed save is told to the player.
    static bool PayAndIdentify(KryCardWidget* widget, bool save);
    // The same for an unidentified rune's widget: its type is drawn, the
    // hero holds one more rune of it and one fewer unidentified.
    static bool IdentifyRune(KryCardWidget* widget, bool save);

    struct AllStep {
        f32 m_Timer = 0;
        Vek::WeakPtr<KryCardWidget> m_Widget;
    };

    Vek::WeakPtr<KryGUIListBoxCardSection> m_Cards;
    Vek::WeakPtr<Vek::GUIButton> m_AllButton, m_IdentifyButton;
    Vek::WeakPtr<Vek::GUITextWidget> m_IdentifyLabel, m_IdentifyPrice;
    std::vector<AllStep> m_AllSteps;
    Vek::WeakPtr<KryCardWidget> m_Selected;
    Vek::WeakPtr<KryCardWidget> m_VoteWidget;
    f32 m_ListScroll = 0;
    u32 m_AllTotal = 0;
    bool m_AllRunning = false;
    bool m_Built = false;
    bool m_PadLayout = false;
    bool m_VoteIdentifyPending = false;

private:
    Vek::GUIWidget* ListBox() const;
    // Reveals what identify-all entries have not reached yet (a paid identification is never lost).
    void FlushAllSteps();
    void StepAll(VekTime dt);
};
