// The townspeople's window under a game pad: the stops of each page, in the
// order the page gives them, where the pad's cursor lands on each, the
// selection kept across the rebuilds, and the pad's own buttons.

#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_scrollbar.h"
#include "engine/platform/input/pad_emulator.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_variant.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/gui/kry_gui_child.h"
#include "game/gui/widgets/kry_gui_list_box.h"
#include "game/npc/kry_gossip_queries.h"
#include "game/npc/kry_gui_gossip_controls.h"
#include "game/npc/kry_gui_npc_frame.h"
#include "tests/game/hud/hud_layer_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class NpcPad : public KryTest::HudLayerTest {
protected:
    NpcPad() : HudLayerTest({"common", "kry_demo", "kry_lang_en_demo"}) {
        m_Game->LoadTables();
        Vek::Root::Get()->LoadStringTable("kry_demo_main.utf8");
        Vek::Root::Get()->LoadStringTable("kry_demo_gossips.utf8");
        m_Hero->m_GossipStates.assign(size_t(KryGossip::Count()), 2);
        m_Hero->m_Level = 30;
        m_Hero->m_Gold = 100000;
        Vek::GetRandomEngine().Seed(126);
    }
    ~NpcPad() override {
        Vek::InputState& input = Vek::Root::Get()->GetInput();
        input.m_ActiveController = nullptr;
        if (m_Window) m_App->RemoveObject(m_Window.Get());
        m_Window = nullptr;
    }
    KryGUINPCFrame* Open(s32 npc) {
        m_Window = new KryGUINPCFrame(VekString("NPC"), false);
        m_Window->SelectNPC(npc, 0, false, false);
        m_App->InsertObject(m_Window.Get(), VEK_GROUP_DEFAULT, 0);
        return m_Window.Get();
    }
    void Send(s32 id) {
        Vek::GUINotifyEvent event(id, nullptr);
        m_Window->OnEvent(event);
        for (int i = 0; i < 10 && m_Window->IsPageTurning(); ++i) m_Window->UpdateAt(0.1f, 0, 0, 0);
    }
    // The names of the stops' widgets, in order.
    std::vector<std::string> Stops() const {
        std::vector<std::string> names;
        for (const Vek::PadEmuTarget& t : m_Window->GetPadLayer()->m_Targets)
            names.push_back(reinterpret_cast<Vek::Object*>(t.m_Id)->GetName().c_str());
        return names;
    }

    Vek::RefPtr<KryGUINPCFrame> m_Window;
};

// A table of pages: each page's stops are its enabled buttons and its list's
// entries, then the window's close button; a button's stop covers the
// button where it stands on screen.
TEST_F(NpcPad, EachPageGivesItsButtonsAndEntriesAsStopsAndTheCloseButtonLast) {
    KryvaneGame* game = KryvaneGame::Get();
    const s32 family = KryGossip::MonsterFamily(27);
    const s32 first = game->GetMonsterLIDById(family);
    ASSERT_GT(first, 0);
    m_Hero->AddKill(u32(first));
    struct Case {
        const char* what;
        s32 npc;
        std::vector<s32> events;
        const char* stops;
        u16 runes = 0;  // of the first kind
    } cases[] = {
        {"the healer's main page", 0, {}, "Gossip,close"},
        {"the healer's gossips",
         0,
         {1},
         "back,btn_gossip_2,btn_gossip_6,btn_gossip_9,btn_gossip_12,btn_gossip_15,"
         "btn_gossip_18,btn_gossip_21,btn_gossip_24,close"},
        {"a gossip of the healer", 0, {1, 2000 + 2}, "back,close"},
        {"the sage's codex", 2, {1, 3000 + 27}, "back,btn_mt_201,btn_mt_202,btn_mt_203,btn_mt_204,close"},
        {"the sage's preview", 2, {1, 3000 + 27, 4000 + first}, "back,next,close"},
        {"the sage's identify page", 2, {8}, "back,close"},
        {"the barmaid's cauldron", 1, {5}, "back,help,close"},
        {"the fortune teller's charging page", 3, {12}, "AllCards,back,close"},
        {"the fortune teller's rune sale", 3, {14}, "back,close"},
        {"the fortune teller's rune sale, two runes of a kind", 3, {14}, "back,rune_1,close", 2},
    };
    for (const Case& c : cases) {
        m_Hero->m_UpgradeCounters[0] = c.runes;
        Open(c.npc);
        for (s32 e : c.events) Send(e);
        m_Window->UpdateAt(0.01f, 0, 0, 0);
        ASSERT_TRUE(m_Window->GetPadLayer()) << c.what;
        std::string all;
        for (const auto& s : Stops()) all += (all.empty() ? "" : ",") + s;
        EXPECT_EQ(all, c.stops) << c.what;
        for (const Vek::PadEmuTarget& t : m_Window->GetPadLayer()->m_Targets) {
            auto* w = Vek::VekCast<Vek::GUIWidget>(reinterpret_cast<Vek::Object*>(t.m_Id));
            if (!Vek::VekCast<Vek::GUIButton>(w) || Vek::VekCast<KryGUIListBoxButton>(w)) continue;
            const Vek::Point3D_f32 at = w->GetAbsolutePosition();
            EXPECT_TRUE(at.m_X >= t.m_Left && at.m_X <= t.m_Right && at.m_Y >= t.m_Top && at.m_Y <= t.m_Bottom &&
                        t.m_CenterX >= at.m_X && t.m_CenterY >= at.m_Y)
                << c.what << ": " << w->GetName() << " at " << at.m_X << " " << at.m_Y << ", stop " << t.m_Left << " "
                << t.m_Top << " " << t.m_Right << " " << t.m_Bottom;
        }
        m_App->RemoveObject(m_Window.Get());
        m_Window = nullptr;
    }
}

// The cards to identify are stops at their centres, the first one selected
// while the page turns in; a stop the player moved to stays selected across
// the rebuilds; the shoulders turn to the next person and B closes.
TEST_F(NpcPad, TheSelectionStaysAcrossRebuildsAndThePadsButtonsTurnAndClose) {
    for (u32 id : {0u, 6u}) {
        auto* card = dynamic_cast<KryCard*>(m_Hero->CreateCard(id));
        ASSERT_TRUE(card);
        auto* v = new KryCardVariant("Variant");
        v->m_Rarity = 1;
        v->m_State = 1;
        card->InsertObject(v, VEK_GROUP_DEFAULT, 1);
    }
    Open(2);
    Vek::GUINotifyEvent identify(8, nullptr);
    m_Window->OnEvent(identify);
    for (int i = 0; i < 10 && m_Window->GetPageTurn() < 1; ++i) m_Window->UpdateAt(0.05f, 0, 0, 0);
    // The page's first update lays out its list; the next collects it.
    m_Window->UpdateAt(0.01f, 0, 0, 0);
    m_Window->UpdateAt(0.01f, 0, 0, 0);
    Vek::PadEmuLayer* layer = m_Window->GetPadLayer();
    ASSERT_TRUE(layer);
    ASSERT_EQ(layer->m_Targets.size(), 4u) << "back, two cards, close";
    auto widget = [&](size_t i) { return reinterpret_cast<Vek::Object*>(layer->m_Targets[i].m_Id); };
    EXPECT_TRUE(Vek::VekCast<KryCardWidget>(widget(1)) && Vek::VekCast<KryCardWidget>(widget(2)));
    EXPECT_EQ(layer->m_Selected, 1) << "the first card while the page turns";
    for (int i = 0; i < 10 && m_Window->IsPageTurning(); ++i) m_Window->UpdateAt(0.1f, 0, 0, 0);
    layer->m_Selected = 2;
    Vek::Object* chosen = widget(2);
    m_Window->UpdateAt(0.01f, 0, 0, 0);
    m_Window->UpdateAt(0.01f, 0, 0, 0);
    ASSERT_GE(layer->m_Selected, 0);
    EXPECT_EQ(widget(size_t(layer->m_Selected)), chosen);

    Vek::RefPtr<Vek::VekController> pad(new Vek::VekController());
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    auto press = [&](u32 button) {
        input.m_ActiveController = pad.Get();
        input.m_InputBlocked = 0;
        pad->PressButton(button);
        m_Window->UpdateAt(0.01f, 0, 0, 0);
        pad->m_Buttons[button] = 0;
        for (int i = 0; i < 10 && m_Window->IsPageTurning(); ++i) m_Window->UpdateAt(0.1f, 0, 0, 0);
    };
    for (int i = 0; i < 100 && m_Window->m_State != Vek::kFrameShown; ++i) m_Window->UpdateAt(0.05f, 0, 0, 0);
    press(Vek::kPadLeftShoulder);
    EXPECT_EQ(m_Window->GetCurrentPage(), 1) << "the barmaid, down from the sage";
    press(Vek::kPadRightShoulder);
    EXPECT_EQ(m_Window->GetCurrentPage(), 2);
    EXPECT_NE(m_Window->m_State, Vek::kFrameDisappearing);
    press(Vek::kPadB);
    EXPECT_EQ(m_Window->m_State, Vek::kFrameDisappearing);
    input.m_ActiveController = nullptr;
    m_Hero->ResetCardsAndSlots();
}

}  // namespace

// A table of the pages with lists: while the pad's cursor rests at a list's
// far edge the list scrolls on (the charging page's to its end), at the near
// edge it comes back to its start, and the stop the player is on stays
// selected while its entry moves.
TEST_F(NpcPad, AListScrollsWhileThePadsCursorRestsAtItsEdgeAndTheSelectionStaysOnItsEntry) {
    // The pad drives the cursor, inside the program's window.
    struct PadCursor {
        Vek::Root* root = Vek::Root::Get();
        u8 inWindow = root->m_CursorInWindow;
        PadCursor() {
            root->m_CursorInWindow = 1;
            root->GetInput().m_PadInput = 1;
            ++root->GetInput().m_PadCursorCounter;
        }
        ~PadCursor() {
            --root->GetInput().m_PadCursorCounter;
            root->GetInput().m_PadInput = 0;
            root->m_CursorInWindow = inWindow;
        }
    } padCursor;
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    struct Case {
        const char* what;
        s32 npc;
        std::vector<s32> events;
        u8 variantState;  // of the hero's cards (1: unidentified); 0 for none
        bool sideways;    // the codex's strip
        bool toTheEnd;    // the charging page's list
        s32 edges;        // whose edges: 0 the window's, 1 the list's, 2 the page's
    } cases[] = {
        {"the sage's gossips", 2, {1}, 0, false, false, 0},
        {"the sage's codex", 2, {1, 3000 + 31}, 0, true, false, 0},
        {"the sage's identify page", 2, {8}, 1, false, false, 1},
        {"the fortune teller's charging page", 3, {12}, 2, false, true, 2},
    };
    for (const Case& c : cases) {
        for (u32 id = 0; c.variantState && id < 64; ++id) {
            auto* card = dynamic_cast<KryCard*>(m_Hero->CreateCard(id));
            if (!card) continue;
            if (c.variantState == 1) {
                auto* v = new KryCardVariant("Variant");
                v->m_Rarity = 1;
                v->m_State = 1;
                card->InsertObject(v, VEK_GROUP_DEFAULT, 1);
            } else {
                card->SetVariantState(c.variantState, nullptr);
                card->SetCharges(0);
            }
        }
        Open(c.npc);
        for (s32 e : c.events) Send(e);
        for (int i = 0; i < 3; ++i) m_Window->UpdateAt(0.01f, 0, 0, 0);
        Vek::PadEmuLayer* layer = m_Window->GetPadLayer();
        ASSERT_TRUE(layer) << c.what;
        auto entry = [&](size_t i) { return reinterpret_cast<Vek::Object*>(layer->m_Targets[i].m_Id); };
        // The page's list, made shorter where its entries fit, and its scroll bar.
        KryGUIListBox* list = nullptr;
        const Vek::GUIScrollbar* bar = nullptr;
        std::function<void(Vek::GUIWidget*)> find = [&](Vek::GUIWidget* w) {
            if (auto* l = Vek::VekCast<KryGUIListBox>(w)) list = l;
            if (auto* b = Vek::VekCast<Vek::GUIScrollbar>(w); b && b->GetRange() > 0) bar = b;
            for (Vek::GUIWidget* child : w->m_Widgets) find(child);
        };
        find(m_Window.Get());
        if (auto* codex = KryGuiChild<KryGUIMonsterGossipControls>(m_Window.Get(), "npc_layout"); codex && c.sideways) {
            // A strip narrower than the family's types.
            auto* strip =
                KryGuiChild<Vek::GUIWidget>(KryGuiChild<Vek::GUIWidget>(codex, "monster_browser"), "monsters");
            ASSERT_TRUE(strip);
            strip->m_Size.m_X = 200;
            codex->BuildMonsterBrowser(31);
            bar = codex->GetScrollbar();
        }
        if (list && !c.sideways) {
            bar = list->m_Scrollbar.Get();
            if (bar && bar->GetRange() <= 0) {
                list->m_ContentHeight = list->ComputeContentHeight();
                list->SetSize(list->m_Size.m_X, 130);
            }
        }
        ASSERT_TRUE(bar && bar->GetRange() > 0) << c.what << ": a list longer than its page";
        // The edges the cursor rests at: the window's, the identify list's or
        // the charging page's.
        Vek::Point3D_f32 at = m_Window->m_Position;
        Vek::Point2D_f32 size = {m_Window->m_Size.m_X, m_Window->m_Size.m_Y};
        if (auto* own = c.edges == 1 ? list : KryGuiChild<Vek::GUIWidget>(m_Window.Get(), "npc_layout"); c.edges) {
            at = own->GetAbsolutePosition();
            size = {own->m_Size.m_X, own->m_Size.m_Y};
        }
        const f32 wx = at.m_X, wy = at.m_Y, w = size.m_X, h = size.m_Y;
        const f32 far = c.toTheEnd ? 0.85f : 0.75f;
        auto rest = [&](f32 where) {
            input.m_CursorX = s32(c.sideways ? wx + where * w : wx + 0.5f * w);
            input.m_CursorY = s32(c.sideways ? wy + 0.5f * h : wy + where * h);
            input.m_InputBlocked = 0;
            m_Window->UpdateAt(0.05f, 0, 0, 0);
        };
        rest(0.55f);
        EXPECT_EQ(bar->m_ScrollPos, 0u) << c.what << ": the middle scrolls nothing";
        rest(far);
        const u32 once = bar->m_ScrollPos;
        EXPECT_GT(once, 0u) << c.what;
        if (c.toTheEnd) EXPECT_EQ(s32(once), bar->GetRange()) << c.what;
        for (int i = 0; i < 200; ++i) rest(far);
        EXPECT_EQ(s32(bar->m_ScrollPos), bar->GetRange()) << c.what << ": no further than the end";
        for (int i = 0; i < 200; ++i) rest(0.15f);
        EXPECT_EQ(bar->m_ScrollPos, 0u) << c.what << ": back at the start";

        // The pad's cursor stands on the selected stop: on an entry beyond
        // the edge the list brings it in, and it stays selected.
        auto along = [&](const Vek::PadEmuTarget& t) { return c.sideways ? t.m_CenterX - wx : t.m_CenterY - wy; };
        const f32 extent = c.sideways ? w : h, edge = c.toTheEnd ? 0.8f : 0.7f;
        s32 last = -1;
        for (size_t i = 0; i < layer->m_Targets.size() && last < 0; ++i)
            if ((Vek::VekCast<KryGUIListBoxButton>(entry(i)) || Vek::VekCast<KryCardWidget>(entry(i))) &&
                along(layer->m_Targets[i]) > edge * extent && along(layer->m_Targets[i]) < extent)
                last = s32(i);
        ASSERT_GE(last, 0) << c.what << ": an entry beyond the edge";

        Vek::Object* widget = entry(size_t(last));
        layer->m_Selected = last;
        for (int i = 0; i < 100; ++i) {
            ASSERT_GE(layer->m_Selected, 0) << c.what;
            const Vek::PadEmuTarget& t = layer->m_Targets[size_t(layer->m_Selected)];
            input.m_CursorX = s32(t.m_CenterX);
            input.m_CursorY = s32(t.m_CenterY);
            input.m_InputBlocked = 0;
            m_Window->UpdateAt(1.0f / 60, 0, 0, 0);
            EXPECT_EQ(entry(size_t(layer->m_Selected)), widget) << c.what << ", frame " << i;
        }
        EXPECT_GT(bar->m_ScrollPos, 0u) << c.what;
        EXPECT_LT(along(layer->m_Targets[size_t(layer->m_Selected)]), c.toTheEnd ? extent : edge * extent + 1)
            << c.what << ": in the window";
        m_App->RemoveObject(m_Window.Get());
        m_Window = nullptr;
        m_Hero->ResetCardsAndSlots();
    }
}
