/*
 * Builds the bestiary page for one monster type and animates the change from one type to the next.
 * The window that opens the page calls SetMonster first; the first UpdateAt then runs SetupLayout,
 * which fills the texts, fetches the figure and arms the buttons. A paging button sends 4000 plus
 * a type's LID, and OnEvent turns that into a new m_Monster, a slide and another SetupLayout.
 * Figures come from a cache built once per page for the whole family, and their rest points are
 * kept apart, so a slide can move them freely. Kill counts decide between the real texts and the
 * unknown ones.
 */
#include "game/npc/kry_gui_monster_view_controls.h"

#include "engine/core/resources/data_matrix.h"
#include "engine/core/resources/string_table.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_separator.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kryvane_game.h"
#include "game/gui/kry_gui_child.h"
#include "game/npc/kry_gossip_queries.h"
#include "game/npc/kry_gui_gossip_controls.h"
#include "game/npc/kry_npc_frame_kit.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr s32 kEventBack = KryGUIPadSupportingControls::kEventBack;
constexpr s32 kFamilyWobbling = 3;


// A row the codex shows: its "LSID" is its own LID (an empty cell is -1).
bool IsShown(s32 lid) {
    // Without the table the column becomes -1, so the check below returns before the table pointer
    // is used. An empty cell reads as -1 and so cannot match a real LID.
    Vek::DataMatrix* table = KryGameData::GetTable(KryGameData::kMonsters);
    const s32 row = KryGameData::FindMonsterRowByLID(lid);
    const s32 col = table ? table->GetCol("LSID") : -1;
    if (row < 0 || col < 0) return false;
    return (table->IsCellEmpty(row, col) ? -1 : table->GetInt(row, col)) == lid;
}

// No hero and a negative LID both count as zero kills, so the callers show the unknown texts and
// the silhouette. The sign test must come before the cast, since u32(-1) would be 4294967295.
u32 Kills(s32 lid) {
    KryCharacter* ch = KryNpcKit::Hero();
    return ch && lid >= 0 ? ch->GetMonsterCount(u32(lid)) : 0;
}

VekString Key(const char* format, s32 n) {
    char text[48];
    std::snprintf(text, sizeof text, format, n);
    return VekString(text);
}

// Replaces the alpha alone. The RGB part stays, so a blackened figure remains a silhouette while
// it fades.
void SetAlpha(Vek::HierHierachyWidget* figure, u8 alpha) {
    Vek::Color c = figure->GetColor();
    c.SetA(alpha);
    figure->SetColor(c);
}

// Ease in and out over 0..2; 0.5 at 1.
f32 EaseInOut(f32 v) { return v < 1 ? 0.5f * v * v : -0.5f * ((v - 1) * (v - 3) - 1); }

// Overshooting ease-out: 0 at 0, 1 at 1.
f32 EaseOutBack(f32 l) { return (l - 1) * (l - 1) * (2.70158f * (l - 1) + 1.70158f) + 1; }

// The figure's place on the page, between the title line and the kill count:
// its height, its width and the ground its feet stand on. The margin leaves
// room for the idle animation's reach beyond the pose measured.
constexpr f32 kPlaceHeight = 230, kPlaceWidth = 400, kGround = 385, kMaxScale = 6;

// Bodies differ in size: each is scaled to fill the place, centred on the
// figure's x with its feet on the ground. Without bounds the figure stays at
// scale 1 on the figure point.
void FitFigure(Vek::HierHierachyWidget* figure) {
    Vek::HierHierarchyInstance* instance = figure->GetInstance();
    const Vek::HierRect b = instance ? instance->GetBounds() : Vek::HierRect();
    const f32 w = b.m_Right - b.m_Left, h = b.m_Bottom - b.m_Top;
    // Written as a negated test so that NaN bounds are rejected too, as are boxes under one unit,
    // which would give a huge scale.
    if (!(w >= 1 && h >= 1)) return;
    // The tightest limit wins. A body 100 wide and 115 high allows 400 / 100 = 4 by width and 230
    // / 115 = 2 by height, so it is drawn at scale 2.
    const f32 scale = std::min({kPlaceHeight / h, kPlaceWidth / w, kMaxScale});
    figure->m_ScaleX = figure->m_ScaleY = scale;
    // Undoes the scaled offset of the body from its own origin. With left -20, right 60, bottom 10
    // and scale 2, x is 303 - 2 * 40 / 2 = 263, which puts the body's middle (20 * 2 further
    // right) back on 303; y is 385 - 20 = 365.
    figure->m_Position = {KryGUIMonsterViewControls::kFigureX - scale * (b.m_Left + b.m_Right) / 2,
                          kGround - scale * b.m_Bottom, 0};
}

}  // namespace

// The order matters: the hierarchy is loaded first, then the idle animation is advanced to its
// random phase, and FitFigure measures the pose reached that way. Measuring earlier would fit a
// pose the figure does not start in.
Vek::RefPtr<Vek::HierHierachyWidget> KryCreateMonsterPreviewWidget(s32 lid) {
    Vek::RefPtr<Vek::HierHierachyWidget> figure(new Vek::HierHierachyWidget(VekString("hier_monster")));
    figure->m_Position = {KryGUIMonsterViewControls::kFigureX, KryGUIMonsterViewControls::kFigureY, 0};
    figure->m_MouseRotateEnable = false;
    const VekString mover = KryGameData::MonsterText(lid, "hier_mover");
    figure->SetMoverName(mover.empty() ? VekString("HierMoverIdle") : mover);
    KryvaneGame* game = KryvaneGame::Get();
    figure->SetHierarchyPath(KryGameData::MonsterText(lid, "hier"));
    figure->m_IdleAnimSpeedMultiplier = Vek::RandFloat(0.8f, 1.0f);
    Vek::HierHierarchyInstance* instance = figure->GetInstance();
    if (instance && instance->GetFirstMover()) {
        // Figures of one family never move in step.
        f32 ahead = Vek::RandFloat(0.0f, 2.0f);
        // Covers the random lead in small steps, with the remainder applied after the loop. A lead
        // of 0.20 becomes 0.07, 0.07 and then 0.06.
        while (ahead > 0.07f) {
            figure->UpdateAt(0.07f, 0, 0, 0);
            ahead -= 0.07f;
        }
        figure->UpdateAt(ahead, 0, 0, 0);
    }
    if (instance && game && game->GetMonsterFamilyByLID(lid) == kFamilyWobbling) {
        instance->SetWobbleEnabled(true);
        instance->SetWobbleSpeed(1.0f);
        instance->SetWobblePower(7.0f);
    }
    FitFigure(figure.Get());
    // The mask keeps the alpha byte and clears red, green and blue. The tint is chosen once, when
    // the figure is made, and cached figures keep it for the life of the page.
    if (Kills(lid) == 0) figure->SetColor(Vek::Color(figure->GetColor().m_Value & 0xFF000000u));
    return figure;
}

// The name string is what the window's panel table and OpenPanel use to find this class, so the
// two must change together.
VEK_IMPLEMENT_CLASS(KryGUIMonsterViewControls, "KryGUIMonsterViewControls",
                    Vek::ClassSpec<KryGUIMonsterViewControls>().ByName().Stored().Base<KryGUIPadSupportingControls>())

KryGUIMonsterViewControls::KryGUIMonsterViewControls(const VekString& name) : KryGUIPadSupportingControls(name) {}

KryGUIMonsterViewControls::~KryGUIMonsterViewControls() = default;

// Must run before the first UpdateAt, because SetupLayout reads both m_Monster and m_GossipId. The
// loop has no break, which is what lets the highest matching gossip win. With no match m_GossipId
// keeps its earlier value.
void KryGUIMonsterViewControls::SetMonster(s32 lid) {
    m_Monster = lid;
    KryvaneGame* game = KryvaneGame::Get();
    const s32 family = game ? game->GetMonsterFamilyByLID(lid) : -1;
    for (s32 g = 0; g < KryGossip::Count(); ++g)
        if (KryGossip::CharId(g) == 2 && KryGossip::MonsterFamily(g) == family) m_GossipId = g;
}

// Goes through the gossip's family, not through m_Monster, so it depends on SetMonster having
// found the gossip. Without a game it returns -1, which the callers read as no family.
s32 KryGUIMonsterViewControls::FirstOfFamily() const {
    KryvaneGame* game = KryvaneGame::Get();
    return game ? game->GetMonsterLIDById(KryGossip::MonsterFamily(m_GossipId)) : -1;
}

s32 KryGUIMonsterViewControls::FindPreviousMonster() const {
    const s32 first = FirstOfFamily();
    // Walks down past hidden types. With first 20, the page on 23 and 22 hidden, it tests 22, then
    // 21, and returns 21. The test on first ends the loop at once when there is no family.
    for (s32 i = m_Monster - 1; i >= first && first >= 0; --i)
        if (IsShown(i)) return i;
    return -1;
}

s32 KryGUIMonsterViewControls::FindNextMonster() const {
    KryvaneGame* game = KryvaneGame::Get();
    const s32 first = FirstOfFamily();
    if (!game || first < 0) return -1;
    // One past the family's last LID: a family of 5 starting at 20 gives 25, and 24 is the last
    // one tested.
    const s32 end = first + game->CountFamilyMonsterTypes(game->GetMonsterFamilyByLID(m_Monster));
    for (s32 i = m_Monster + 1; i < end; ++i)
        if (IsShown(i)) return i;
    return -1;
}

Vek::HierHierachyWidget* KryGUIMonsterViewControls::GetMonsterWidget(s32 lid) {
    KryvaneGame* game = KryvaneGame::Get();
    // A negative base means the cache is not built yet. Hidden types get a figure as well, so that
    // a LID maps straight to its slot by subtracting the base: 23 with base 20 is slot 3.
    if (m_CacheBase < 0 && game) {
        m_CacheBase = FirstOfFamily();
        const s32 count = std::max(game->CountFamilyMonsterTypes(game->GetMonsterFamilyByLID(m_Monster)), 0);
        m_Cache.clear();
        for (s32 k = 0; k < count; ++k) m_Cache.push_back(Placed(KryCreateMonsterPreviewWidget(m_CacheBase + k)));
    }
    const s32 slot = lid - m_CacheBase;
    if (m_CacheBase >= 0 && slot >= 0 && slot < s32(m_Cache.size()) && m_Cache[size_t(slot)].Get())
        return m_Cache[size_t(slot)].Get();
    // Outside the family: a figure of its own, kept for the page's life.
    Vek::RefPtr<Vek::HierHierachyWidget> own = Placed(KryCreateMonsterPreviewWidget(lid));
    // The caller receives a raw pointer and m_Incoming is weak, so this list keeps a strong
    // reference once the local one goes out of scope.
    m_Uncached.push_back(own);
    return own.Get();
}

Vek::RefPtr<Vek::HierHierachyWidget> KryGUIMonsterViewControls::Placed(Vek::RefPtr<Vek::HierHierachyWidget> figure) {
    // Has to be called before any slide touches the figure, because the position recorded here is
    // the one FitFigure set. The raw pointers serve as keys; m_Cache and m_Uncached keep the
    // figures behind them alive.
    if (figure) m_Rest.emplace_back(figure.Get(), figure->m_Position);
    return figure;
}

Vek::Point3D_f32 KryGUIMonsterViewControls::GetRestPoint(const Vek::HierHierachyWidget* figure) const {
    for (const auto& [placed, point] : m_Rest)
        if (placed == figure) return point;
    return {kFigureX, kFigureY, 0};
}

// Runs on the first update and again for each paging event, so each step must also be right for
// widgets that were filled before.
void KryGUIMonsterViewControls::SetupLayout() {
    Vek::Root* root = Vek::Root::Get();
    const u32 kills = Kills(m_Monster);
    Vek::Log(Vek::kLogInfo, "KryGUIMonsterViewControls -> monster %d (%u kills), gossip %d", m_Monster, kills,
             m_GossipId);
    if (auto* count = KryGuiChild<Vek::GUITextWidget>(this, "kill_count")) {
        // m_Table is off where the label is finished text and on where it is a key of the string
        // table, as for the buttons below.
        count->m_Table = false;
        const std::string n = std::to_string(kills);
        count->SetLabel(Vek::FormatText(root->GetString(VekString("npc_sage_monster_kills_info")).c_str(), 1, n));
    }
    if (auto* title = KryGuiChild<Vek::GUISeparator>(this, "name_separator")) {
        title->m_Table = false;
        title->SetLabel(
            root->GetString(kills > 0 ? Key("monster_%d_title", m_Monster) : VekString("monster_unknown_title")));
    }
    Vek::HierHierachyWidget* figure = GetMonsterWidget(m_Monster);
    m_Incoming = figure;
    if (figure) {
        // The cache hands out the same figure on each visit, and it may still be a child from an
        // earlier slide. Taking it out first keeps it from being in the list twice.
        RemoveObject(figure);
        InsertObject(figure, Vek::kGuiWidgets, 1);
    }
    if (auto* text = KryGuiChild<Vek::GUITextWidget>(this, "gossip_content")) {
        text->m_Table = false;
        text->SetLabel(
            root->GetString(kills > 0 ? Key("monster_%u_txt", m_Monster) : VekString("monster_unknown_txt")));
    }
    if (auto* buttons = KryGuiChild<Vek::GUIWidget>(this, "buttons")) {
        const s32 first = FirstOfFamily();
        if (auto* back = KryGuiChild<Vek::GUIButton>(buttons, "back")) {
            back->m_Table = true;
            back->SetLabel(VekString("npc_btn_back"));
            back->SetEventID(kEventBack);
        }
        if (auto* prev = KryGuiChild<Vek::GUIButton>(buttons, "prev")) {
            prev->m_Table = true;
            prev->SetLabel(VekString("npc_btn_previous"));
            // Starts disabled and is enabled once a neighbour is found, so a button left enabled
            // by the previous type does not survive at the end of the family.
            prev->m_Enabled = false;
            const s32 p = FindPreviousMonster();
            if (p >= first && p >= 0) {
                // OnEvent subtracts the 4000 again. Type 21 sends 4021, and the accepted range
                // ends at 4999.
                prev->SetEventID(4000 + p);
                prev->m_Enabled = true;
            }
        }
        if (auto* next = KryGuiChild<Vek::GUIButton>(buttons, "next")) {
            next->m_Table = true;
            next->SetLabel(VekString("npc_btn_next"));
            next->m_Enabled = false;
            const s32 n = FindNextMonster();
            if (n > first) {
                next->SetEventID(4000 + n);
                next->m_Enabled = true;
            }
        }
    }
    if (KryCharacter* ch = KryNpcKit::Hero(); ch && m_GossipId >= 0) ch->SetGossipState(u32(m_GossipId), 2);
}

void KryGUIMonsterViewControls::SetGossipBackground(s32 gossip) { KrySetGossipBackground(this, gossip, 128); }

bool KryGUIMonsterViewControls::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    // The layout waits for the first update, since the window creates the page from its file and
    // sets the monster afterwards.
    if (!m_SetUp) {
        m_SetUp = true;
        SetupLayout();
    }
    if (!KryGUIPadSupportingControls::UpdateAt(dt, x, y, z)) return false;
    Vek::HierHierachyWidget* out = m_Outgoing.Get();
    if (out) {
        // At the default speed of 3 a slide lasts a third of a unit of dt.
        const f32 t = m_SlideProgress + m_SlideSpeed * f32(dt);
        m_SlideProgress = t;
        // The two alphas add up to 255: at t = 0.25 the old figure gets 191 and the new one 64.
        // The clamp matters on the last frame, where t can pass 1.
        const u8 a = u8(std::clamp(1 - t, 0.0f, 1.0f) * 255);
        SetAlpha(out, a);
        // Each frame starts again from the rest point, so the offsets do not add up. The old
        // figure has moved 62.5 at t = 0.5 and 250 at t = 1.
        out->m_Position = GetRestPoint(out);
        out->m_Position.m_X -= m_SlideDirection * 500 * EaseInOut(t);
        if (Vek::HierHierachyWidget* in = m_Incoming.Get()) {
            SetAlpha(in, u8(255 - a));
            in->m_Position = GetRestPoint(in);
            // The new figure starts 250 away on the side opposite to the old one's exit,
            // overshoots slightly and lands exactly on its rest point. Without the min a late
            // frame would place it beyond that point.
            in->m_Position.m_X += m_SlideDirection * 250 * (1 - EaseOutBack(std::min(t, 1.0f)));
        }
        if (t >= 1) {
            RemoveObject(out);
            m_Outgoing = nullptr;
            m_SlideProgress = -1;
        }
    }
    return true;
}

bool KryGUIMonsterViewControls::OnEvent(Vek::Event& event) {
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return KryGUIPadSupportingControls::OnEvent(event);
    const s32 id = event.m_Param;
    if (id == kEventBack) {
        SetGossipBackground(-1);
        RefreshParents();
        return false;
    }
    if (id >= 4000 && id <= 4999) {
        const s32 lid = id - 4000;
        m_SlideProgress = 0;
        // Compared before m_Monster is overwritten. A higher LID gives 1: the old figure leaves to
        // the left and the new one enters from the right.
        m_SlideDirection = lid > m_Monster ? 1.0f : -1.0f;
        m_Monster = lid;
        // A second click during a slide drops the figure that was still leaving, so at most two
        // figures take part in a slide. m_Outgoing has to take over m_Incoming before SetupLayout
        // replaces it.
        if (Vek::HierHierachyWidget* older = m_Outgoing.Get()) RemoveObject(older);
        m_Outgoing = m_Incoming.Get();
        SetupLayout();
        return false;
    }
    return KryGUIPadSupportingControls::OnEvent(event);
}
