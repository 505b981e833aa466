#pragma once
// The NPC window's gossip pages: the panel that tells one gossip, paragraph
// by paragraph with its voice clips ("frames\npc_layout_gossip.vek"), and the
// overview of a person's gossips with, for the sage, the bestiary's
// ("frames\npc_layout_gossips_overview.vek"). The window finds both by
// class name.

#include "engine/gui/gui_button.h"
#include "engine/gui/gui_scrollbar.h"
#include "engine/gui/gui_text_widget.h"
#include "game/gui/npc/kry_gui_pad_supporting_controls.h"

#include <vector>

class KryGUIGossipControls : public KryGUIPadSupportingControls {
    VEK_DECLARE_CLASS(KryGUIGossipControls)
    // The back button's events: back, the next gossip, the rest at once.
    static constexpr s32 kEventNext = 1001, kEventRevealAll = 1002;

    explicit KryGUIGossipControls(const VekString& name = VekString("unnamed"));
    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    void AddPadTargets(f32 x, f32 y, Vek::PadEmuLayer* layer, KryGUINPCFrame* window, f32 dt) override;

    void SetupLayout();
    void SetupText(s32 gossip);
    void UpdateButtons(s32 gossip);
    void ClearParagraphs();
    s32 GetParagraphCount() const { return s32(m_Paragraphs.size()); }
    Vek::GUITextWidget* GetParagraph(s32 i) const { return m_Paragraphs[size_t(i)].Get(); }
    Vek::GUIButton* GetBackButton() const { return m_Back.Get(); }

    s32 m_GossipId = -1;
    s32 m_Pending = -1;
    s32 m_Shown = 0;
    s32 m_Teller = -1;
    f32 m_RevealRate = 1.0f, m_Reveal = 0;
    // 0 none, 1 fading out, 2 fading in.
    s32 m_FadeState = 0;
    f32 m_FadeTime = 0;
    bool m_SetUp = false;

private:
    void PlayClip();
    void SetAlpha(u32 alpha);

    std::vector<Vek::WeakPtr<Vek::GUITextWidget>> m_Paragraphs;
    Vek::WeakPtr<Vek::GUIButton> m_Back;
    s32 m_Clip = 0;
    f32 m_Pause = 0;
};

class KryGUIGossipsOverviewControls : public KryGUIPadSupportingControls {
    VEK_DECLARE_CLASS(KryGUIGossipsOverviewControls)
    explicit KryGUIGossipsOverviewControls(const VekString& name = VekString("unnamed"));
    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    void AddPadTargets(f32 x, f32 y, Vek::PadEmuLayer* layer, KryGUINPCFrame* window, f32 dt) override;
    void BuildList();

    s32 m_Npc = -1;
    bool m_Built = false;
};

// The sage's bestiary page ("frames\npc_layout_monster_gossip.vek"): a
// monster family's gossip above a strip with a button per monster type of
// the family, the types the hero has killed with their picture.
class KryGUIMonsterGossipControls : public KryGUIPadSupportingControls {
    VEK_DECLARE_CLASS(KryGUIMonsterGossipControls)
    explicit KryGUIMonsterGossipControls(const VekString& name = VekString("unnamed"));
    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    void AddPadTargets(f32 x, f32 y, Vek::PadEmuLayer* layer, KryGUINPCFrame* window, f32 dt) override;
    void SetupLayout();
    void BuildMonsterBrowser(s32 gossip);

    s32 m_GossipId = 0;
    // Back from the preview: the sage does not speak again.
    bool m_Voice = true;
    bool m_SetUp = false;
    f32 m_RevealRate = 1.0f, m_Reveal = 0;
    // The types shown and those the hero met, after the strip's build.
    u32 m_Shown = 0, m_Met = 0;
    // The scroll position the strip was last laid out for.
    u32 m_AppliedScroll = 0;
    // A type was clicked: the tooltips stop while the page changes.
    bool m_MonsterChosen = false;
    Vek::GUIScrollbar* GetScrollbar() const { return m_Scrollbar.Get(); }
    // A met type's tooltip (ids 5000 + LID of its "ttip" child): its name,
    // kills and the click hint at the pointer, while no type was chosen and
    // the pointer is in the window. True when it showed.
    bool ShowMonsterTooltip(const Vek::Event& event);

private:
    // The scroll bar's keys and wheel, then the strip's buttons at its position.
    void ScrollStrip(VekTime dt);

    Vek::RefPtr<Vek::GUIScrollbar> m_Scrollbar;
    std::vector<Vek::WeakPtr<Vek::GUIWidget>> m_Strip;
};

// The strip's keyboard scroll for the frame: Left and Right arrows, faster with Shift.
f32 KryGetMonsterBrowserKeyScroll(VekTime dt);

// Shows the gossip's picture as the window's custom background (none for a
// negative id) at the opacity scaled by the gossip's image alpha.
void KrySetGossipBackground(Vek::GUIWidget* panel, s32 gossip, s32 opacity = 255);
