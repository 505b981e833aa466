#pragma once
// The NPC window's page for one monster type of the sage's bestiary
// ("frames\npc_layout_monster_preview.vek"): the type's animated figure with
// its kill count, title and description, and buttons to the previous and
// the next shown type of the family. Paging slides the old figure out and
// the new one in; a type never killed shows as a black silhouette.

#include "engine/animation/hier_hierachy_widget.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_text_widget.h"
#include "game/gui/npc/kry_gui_pad_supporting_controls.h"

#include <utility>
#include <vector>

class KryGUIMonsterViewControls : public KryGUIPadSupportingControls {
    VEK_DECLARE_CLASS(KryGUIMonsterViewControls)
    static constexpr f32 kFigureX = 303, kFigureY = 220;

    explicit KryGUIMonsterViewControls(const VekString& name = VekString("unnamed"));
    ~KryGUIMonsterViewControls() override;
    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    void AddPadTargets(f32 x, f32 y, Vek::PadEmuLayer* layer, KryGUINPCFrame* window, f32 dt) override;

    // The type shown and its family's bestiary gossip (the highest id wins).
    void SetMonster(s32 lid);
    void SetupLayout();
    void SetGossipBackground(s32 gossip);
    // The family's cached figure of the type; an uncached new one outside the family.
    Vek::HierHierachyWidget* GetMonsterWidget(s32 lid);
    // The neighbouring shown types of the family; -1 at its ends.
    s32 FindPreviousMonster() const;
    s32 FindNextMonster() const;
    // Where the figure stands while no slide moves it.
    Vek::Point3D_f32 GetRestPoint(const Vek::HierHierachyWidget* figure) const;
    Vek::HierHierachyWidget* GetIncoming() const { return m_Incoming.Get(); }
    Vek::HierHierachyWidget* GetOutgoing() const { return m_Outgoing.Get(); }

    s32 m_GossipId = 0;
    s32 m_Monster = 0;
    f32 m_SlideProgress = 1.0f;
    f32 m_SlideSpeed = 3.0f;
    f32 m_SlideDirection = 1.0f;

private:
    s32 FirstOfFamily() const;
    // Keeps the new figure's rest point.
    Vek::RefPtr<Vek::HierHierachyWidget> Placed(Vek::RefPtr<Vek::HierHierachyWidget> figure);

    Vek::WeakPtr<Vek::HierHierachyWidget> m_Incoming, m_Outgoing;
    s32 m_CacheBase = -1;
    std::vector<Vek::RefPtr<Vek::HierHierachyWidget>> m_Cache, m_Uncached;
    std::vector<std::pair<const Vek::HierHierachyWidget*, Vek::Point3D_f32>> m_Rest;
    bool m_SetUp = false;
};

// A new figure of the type, scaled to fill the page's place for figures with
// its feet on the place's ground: its hierarchy and mover from the monster
// table, a random pace and phase, black when unmet.
Vek::RefPtr<Vek::HierHierachyWidget> KryCreateMonsterPreviewWidget(s32 lid);
