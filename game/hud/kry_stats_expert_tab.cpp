// The stats window's expert tab: nine sections of rows, each row a name and
// a value; the refreshed rows are formatted in four groups, one group every
// quarter of a second.

#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/gui/gui_scrollbar.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_variant.h"
#include "game/creatures/player/player_game.h"
#include "game/gui/widgets/kry_gui_list_box.h"
#include "game/hud/kry_gui_stats_frame.h"
#include "game/hud/kry_hud_common.h"
#include "game/hud/kry_in_game_menu.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>

using namespace KryHud;

namespace {

// Kept for the program run: the groups stay a quarter second apart across windows.
f32 g_RefreshTimer = 0;
// The group whose turn comes next; the modulo in RefreshExpertTab keeps it within 0 to 3.
u32 g_GroupCounter = 0;

constexpr f32 kRowHeight = 22;
constexpr f32 kSectionGap = 30;
constexpr f32 kIndent = 12;
// Marks rows whose value is worked out once, while the tab is built. It is no valid index into the
// due flags, so RefreshedRows has to leave these rows out.
constexpr s32 kFixed = -1;

// What the value functions read. It holds references only, so it must not outlive the build or
// refresh call that makes it.
struct Figures {
    const KryCharacter& c;
    const KryGUIStatsFrame& frame;
    // The frame's m_Flavours. GetEquipmentNetWorth reads entry 2 and GetGypsyReputation entry 5
    // directly, so the table below does not show every index in use.
    const std::array<f32, 13>& f;
};

using ValueFn = std::function<VekString(const Figures&)>;

struct RowSpec {
    // Names the row's widget and also serves as its label key. GetExpertValue searches by it, so
    // two rows with one key would leave the later one out of reach.
    const char* key;
    s32 group;  // 0..3, or kFixed
    ValueFn value;
    // The text a refreshed row starts with.
    const char* initial;
};

// The order counts: sections and rows are laid out in it, and the refreshed rows get their content
// places by it.
struct SectionSpec {
    const char* key;
    std::vector<RowSpec> rows;
};

VekString Fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));
VekString Fmt(const char* format, ...) {
    char buffer[128];
    va_list args;
    va_start(args, format);
    // Longer text is cut at 127 characters instead of running over the buffer.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return VekString(buffer);
}

// Takes 64-bit sums without a cast at each row; the text shows the low 32 bits.
VekString U(u64 v) { return Fmt("%u", u32(v)); }
// Only the slash is white, so the numbers keep the colour AddRow gives the value, red for life and
// blue for mana.
VekString Pair(u32 a, u32 b) { return Fmt("%u\\^FFFFFF/\\^^%u", a, b); }

// Null for an empty entry and for a card object that is not a KryCard; callers check for it and
// pass over such cards.
KryCard* CardOf(IKryCard* card) { return card ? Vek::VekCast<KryCard>(card->GetCardObject()) : nullptr; }

u32 HeartsSum(const KryCharacter& c) {
    // Added up in 64 bits and capped at 4294967295, so large counts cannot wrap round to a small
    // total.
    u64 sum = 0;
    for (u32 v : c.m_HeartsCrushed) sum += v;
    return u32(std::min<u64>(sum, 0xFFFFFFFFu));
}

u16 MaxLife(const KryCharacter& c) { return c.GetEffectiveMaxHitPoints(); }
u16 MaxMana(const KryCharacter& c) { return c.GetEffectiveMaxMana(); }

// Built on the first call and kept, which lets RefreshedRows hand out pointers into it. Building
// and refreshing walk this one table, so a new row needs only an entry here, as long as the
// refreshed rows still fit into kContentRefs.
const std::vector<SectionSpec>& Sections() {
    static const std::vector<SectionSpec> sections = {
        {"stats_ex_header_character",
         {{"stats_ex_level", 0, [](const Figures& x) { return U(x.c.m_Level); }, "%u"},
          {"stats_ex_xp", 0, [](const Figures& x) { return U(x.c.m_Exp); }, "%u"},
          {"stats_ex_next_level", 0,
           [](const Figures& x) {
               return x.c.m_Level >= KryCharacter::kMaxLevel ? Text("stats_ex_level_max") : U(x.c.m_Level + 1u);
           },
           "%u"},
          {"stats_ex_hp", 0, [](const Figures& x) { return Pair(x.c.m_HitPoints, MaxLife(x.c)); }, "pair"},
          {"stats_ex_mana", 0, [](const Figures& x) { return Pair(x.c.m_Mana, MaxMana(x.c)); }, "pair"},
          {"stats_ex_deaths", 0, [](const Figures& x) { return U(x.c.m_Deaths); }, "%u"}}},
        {"stats_ex_header_cards",
         {{"stats_ex_cards_found_common", 0, [](const Figures& x) { return U(x.frame.CountCardVariants()[0]); }, "%u"},
          {"stats_ex_cards_found_magic", 0, [](const Figures& x) { return U(x.frame.CountCardVariants()[1]); }, "%u"},
          {"stats_ex_cards_found_legend", 0, [](const Figures& x) { return U(x.frame.CountCardVariants()[2]); }, "%u"},
          {"stats_ex_cards_upgr_found", 0, [](const Figures& x) { return U(x.c.GetCollectedUpgradeCards()); }, "%u"},
          {"stats_ex_cards_upgraded", 0, [](const Figures& x) { return U(x.frame.CountCardVariants()[3]); }, "%u"},
          {"stats_ex_cards_unidentified", 0, [](const Figures& x) { return U(x.frame.CountCardVariants()[4]); }, "%u"},
          {"stats_ex_cards_identified", 0, [](const Figures& x) { return U(x.frame.CountCardVariants()[5]); }, "%u"},
          {"stats_ex_cards_spent", 0, [](const Figures& x) { return U(x.c.m_CardsSpent); }, "%u"},
          {"stats_ex_cards_slots", 0,
           [](const Figures& x) { return Pair(x.c.m_OpenCardSlots, KryCharacter::kCardSlots); }, "pair"},
          {"stats_ex_cards_corpse", 0, [](const Figures& x) { return U(x.frame.CountCardVariants()[6]); }, "%u"}}},
        {"stats_ex_header_collectibles",
         {{"stats_ex_total_gold_collected", 1, [](const Figures& x) { return U(x.c.m_CollectedTotalGold); }, "%u"},
          {"stats_ex_gold_spent_cauldr", 1, [](const Figures& x) { return U(x.c.m_CauldronGoldPaid); }, "%u"},
          {"stats_ex_gold", 1, [](const Figures& x) { return U(x.c.m_Gold); }, "%u"},
          {"stats_ex_golden_keys_found", 1, [](const Figures& x) { return U(x.c.m_CollectedGoldenKeys); }, "%u"},
          {"stats_ex_cauldr_prizes_found", 1, [](const Figures& x) { return U(x.c.m_CauldronPrizesFound); }, "%u"},
          {"stats_ex_cauldr_prizes_lost", 1, [](const Figures& x) { return U(x.c.m_CauldronPrizesLost); }, "%u"},
          {"stats_ex_crap_collected", 1, [](const Figures& x) { return U(x.c.m_CrapCollected); }, "%u"},
          {"stats_ex_diarrhoea_chance", 1,
           [](const Figures& x) {
               // Shown between 1 and 6 with two decimals. A factor of 0.2 and a mod total of 100
               // give 0.2 + 0.1 + 0.5 = 0.8, shown as 1.00%; 2 and 1000 give 3.50%.
               const f32 v = x.f[0] + 0.001f * x.c.GetTotalMod() + 0.5f;
               return Fmt("%.2f%%", v < 1.0f ? 1.0 : double(std::min(v, 6.0f)));
           },
           "%u%%"},
          {"stats_ex_counterfeit_money", 1,
           [](const Figures& x) { return U(u32(f32(x.c.m_CollectedTotalGold) * x.f[1])); }, "%u"},
          {"stats_ex_equip_net_worth", 1, [](const Figures& x) { return U(x.frame.GetEquipmentNetWorth()); }, "%u"}}},
        {"stats_ex_header_explor",
         {{"stats_ex_max_depth", 1, [](const Figures& x) { return U(u32(x.c.GetTotalMod() * 10.0f)); }, "%u"},
          {"stats_ex_secrets_found", 1, [](const Figures& x) { return U(u32(f32(x.c.m_Level) * x.f[3])); }, "%u"},
          {"stats_ex_towns_visited", kFixed, [](const Figures&) { return U(1); }, nullptr},
          {"stats_ex_lvls_visited", kFixed, [](const Figures& x) { return U(x.frame.CountVisitedLevels()); }, nullptr},
          {"stats_ex_fall_stairs_chance", kFixed, [](const Figures& x) { return Fmt("%u%%", u32(x.f[4] + 0.375f)); },
           nullptr},
          {"stats_ex_wrong_turns", kFixed, [](const Figures& x) { return U(x.frame.CountWrongTurns()); }, nullptr},
          {"stats_ex_bosses_encounter", 1,
           [](const Figures& x) { return U(x.c.m_Statistics[KryCharacter::kStatBossesMet]); }, "%u"},
          {"stats_ex_fountain", 1, [](const Figures& x) { return Fmt("%d", x.c.m_Fountains); }, "%u"}}},
        {"stats_ex_header_reputation",
         {{"stats_ex_rep_gypsy", 1, [](const Figures& x) { return U(x.frame.GetGypsyReputation()); }, "%u"},
          {"stats_ex_rep_sage", 1, [](const Figures& x) { return U(x.frame.GetSageReputation()); }, "%u"},
          {"stats_ex_rep_healer", 1,
           [](const Figures& x) {
               // Four points for each heal on top of the factor's whole part, at most 100: 30.7
               // with 10 heals gives 70, with 25 heals 100. The 64-bit 4ull keeps the product from
               // wrapping before the cap is applied.
               return U(std::min<u64>(100, u64(x.f[6]) + 4ull * x.c.m_Statistics[KryCharacter::kStatHeals]));
           },
           "%u"},
          {"stats_ex_rep_barmaid", kFixed, [](const Figures& x) { return U(u32(x.f[7])); }, nullptr},
          {"stats_ex_rep_northern_clan", kFixed, [](const Figures&) { return U(0); }, nullptr}}},
        {"stats_ex_header_adv_skills",
         {{"stats_ex_skill_lockpick", kFixed, [](const Figures&) { return U(100); }, nullptr},
          {"stats_ex_skill_haggling", 1,
           [](const Figures& x) {
               // The gold collected but no longer held, scaled per 500: 5000 collected, 1000 held
               // and a factor of 2 give 4000 * 2 / 500 = 16.
               const u32 d = x.c.m_CollectedTotalGold - x.c.m_Gold;
               return U(u32(f32(d) * x.f[8] / 500.0f));
           },
           "%u"},
          {"stats_ex_skill_sneak", kFixed, [](const Figures& x) { return U(u32(x.f[9])); }, nullptr}}},
        {"stats_ex_header_combat",
         {{"stats_ex_auto_att_range", kFixed, [](const Figures&) { return U(500); }, nullptr},
          {"stats_ex_auto_att_speed", kFixed,
           [](const Figures&) {
               // The reciprocal of both times together: a sum of 1.25 shows 0.80. The next row
               // leaves out the auto attack time. Both are fixed rows, so a changed global shows
               // only when the tab is built again.
               return Fmt("%.2f",
                          1.0 / double(KryHero::SlowTimeFactor() + KryGameData::GlobalFloat("Auto Attack Time")));
           },
           nullptr},
          {"stats_ex_att_max_speed", kFixed,
           [](const Figures&) { return Fmt("%.2f", 1.0 / double(KryHero::SlowTimeFactor())); }, nullptr},
          {"stats_ex_max_dmg_dlt_1hit", 2, [](const Figures& x) { return U(x.c.m_LargestHitDealt); }, "%u"},
          {"stats_ex_max_dmg_rcv_1hit", 2,
           [](const Figures& x) { return U(x.c.m_Statistics[KryCharacter::kStatLargestHit]); }, "%u"},
          {"stats_ex_block_against_left_handed_chance", kFixed,
           [](const Figures& x) { return Fmt("%.2f%%", double(x.f[10])); }, nullptr},
          {"stats_ex_hearts_crushed_reg", 2, [](const Figures& x) { return U(x.c.m_HeartsCrushed[0]); }, "%u"},
          {"stats_ex_hearts_crushed_burn", 2, [](const Figures& x) { return U(x.c.m_HeartsCrushed[1]); }, "%u"},
          {"stats_ex_hearts_crushed_frozen", 2, [](const Figures& x) { return U(x.c.m_HeartsCrushed[2]); }, "%u"},
          {"stats_ex_hearts_crushed_stone", 2, [](const Figures& x) { return U(x.c.m_HeartsCrushed[3]); }, "%u"},
          {"stats_ex_hearts_crushed_armored", 2, [](const Figures& x) { return U(x.c.m_HeartsCrushed[4]); }, "%u"},
          {"stats_ex_hearts_crushed_poison", 2, [](const Figures& x) { return U(x.c.m_HeartsCrushed[5]); }, "%u"},
          {"stats_ex_dreams_crushed", 2, [](const Figures& x) { return U(HeartsSum(x.c) / 1000); }, "%u"},
          {"stats_ex_total_dmg_rcv", 2,
           [](const Figures& x) { return U(x.c.m_Statistics[KryCharacter::kStatDamageTaken]); }, "%u"},
          {"stats_ex_hit_chance_eyes_closed", kFixed, [](const Figures& x) { return Fmt("%u%%", u32(x.f[11])); },
           nullptr},
          {"stats_ex_part_weapon_dmg_reduct", 2,
           [](const Figures& x) { return Fmt("%u%%", u32(f32(x.c.m_Level) * x.f[12])); }, "%u%%"}}},
        {"stats_ex_header_monsters",
         {{"stats_ex_monst_discovered", 3, [](const Figures& x) { return U(x.c.CountKilledTypes()); }, "%u"},
          {"stats_ex_monst_fam_discovered", 3, [](const Figures& x) { return U(x.c.CountKilledFamilies()); }, "%u"},
          {"stats_ex_killed_enemies", 3,
           [](const Figures& x) { return U(u64(x.c.CountKills()) + x.c.m_Statistics[KryCharacter::kStatBossKills]); },
           "%u"},
          {"stats_ex_bosses_defeated", 3,
           [](const Figures& x) { return U(x.c.m_Statistics[KryCharacter::kStatBossKills]); }, "%u"},
          {"stats_ex_killed_skeletons", 3, [](const Figures& x) { return U(x.c.CountFamilyKills(4)); }, "%u"},
          {"stats_ex_killed_demons", 3, [](const Figures& x) { return U(x.c.CountFamilyKills(1)); }, "%u"},
          {"stats_ex_killed_goats", 3, [](const Figures& x) { return U(x.c.CountFamilyKills(2)); }, "%u"},
          {"stats_ex_killed_spiders", 3, [](const Figures& x) { return U(x.c.CountFamilyKills(5)); }, "%u"},
          {"stats_ex_killed_ghosts", 3, [](const Figures& x) { return U(x.c.CountFamilyKills(3)); }, "%u"},
          {"stats_ex_killed_zombies", 3, [](const Figures& x) { return U(x.c.CountFamilyKills(6)); }, "%u"},
          {"stats_ex_killed_gargoyles", 3, [](const Figures& x) { return U(x.c.CountFamilyKills(7)); }, "%u"}}},
        {"stats_ex_header_esoteric",
         {{"stats_ex_fake_entries", kFixed, [](const Figures&) { return U(14); }, nullptr}}},
    };
    return sections;
}

// The refreshed rows in table order: their place in the content references.
std::vector<const RowSpec*> RefreshedRows() {
    std::vector<const RowSpec*> rows;
    // The position in this list is the row's place in m_Content, because BuildExpertTab counts the
    // same table in the same order and skips the same fixed rows. The bosses met row gets 28: 26
    // refreshed rows in the first three sections, then two more, while the four fixed rows before
    // it take no place. If the two walks differed, values would land in other rows.
    for (const SectionSpec& s : Sections())
        for (const RowSpec& r : s.rows)
            if (r.group != kFixed) rows.push_back(&r);
    return rows;
}

// The argument is compared as a tag and never used for formatting, so it has to be spelled exactly
// as in the table; anything unknown starts as 0. It must not be null, which is why fixed rows do
// not come here.
VekString InitialText(const char* format) {
    if (!std::strcmp(format, "pair")) return Pair(0, 0);
    if (!std::strcmp(format, "%u%%")) return VekString("0%");
    return VekString("0");
}

}  // namespace

KryGUIListBoxSection* KryGUIStatsFrame::AddSection(KryGUIListBox* list, const char* key, f32 width) {
    Vek::RefPtr<KryGUIListBoxSection> section(new KryGUIListBoxSection(VekString(key)));
    section->m_Position = {0, 0, 0};
    // The height starts at 0 because AddRow uses it as the running total of the rows.
    section->SetSize(width, 0);
    section->m_Table = true;
    section->SetLabel(VekString(key));
    list->InsertObject(section.Get(), Vek::kGuiWidgets, 1);
    // The list's reference keeps the section alive once the local one is gone, so the pointer is
    // borrowed from the list.
    return section.Get();
}

Vek::GUITextWidget* KryGUIStatsFrame::AddRow(KryGUIListBoxSection* section, const char* key, f32 indent,
                                             const VekString& value, u32 color, f32 width) {
    // The section's height so far is the new row's top: the first row lies at 0, the second at 22,
    // the third at 44.
    const f32 top = section->GetSize().m_Y;
    Vek::RefPtr<Vek::GUIWidget> row(new Vek::GUIWidget(VekString(key), 0, top, 0));
    row->SetSize(width, kRowHeight);
    Vek::Font* font = DrawerFont(8);
    Vek::RefPtr<Vek::GUITextWidget> name(new Vek::GUITextWidget(VekString("name"), VekString(key)));
    Vek::RefPtr<Vek::GUITextWidget> val(new Vek::GUITextWidget(VekString("val"), value));
    // Name and value fill the same box across the row; only their horizontal alignment, set below,
    // keeps them apart.
    for (Vek::GUITextWidget* w : {name.Get(), val.Get()}) {
        w->m_Position = {indent, 0, 0};
        w->SetSize(width - indent, kRowHeight);
        if (font) w->SetFont(font);
        w->SetVerticalAlign(1);
        row->InsertObject(w, Vek::kGuiWidgets, 1);
    }
    // The name's text is a string table key to be looked up, the value's is finished text and is
    // taken as it stands.
    name->m_Table = true;
    name->m_Color = DrawerColor(20);
    name->SetHorizontalAlign(0);
    val->m_Table = false;
    val->m_Color = Vek::Color(color);
    val->SetHorizontalAlign(3);
    section->InsertObject(row.Get(), Vek::kGuiWidgets, 1);
    // Grows the section only after the row has taken its top from the old height; the next AddRow
    // starts from the new one.
    section->SetSize(section->GetSize().m_X, top + kRowHeight);
    // Borrowed: the row holds the value, the section the row. BuildExpertTab keeps a reference of
    // its own for refreshed rows.
    return val.Get();
}

void KryGUIStatsFrame::BuildExpertTab(Vek::GUIWidget* content) {
    auto* list = KryFindFrameWidget<KryGUIListBox>(content, "listbox");
    const KryCharacter* ch = Character();
    if (!list || !ch) return;
    // Screens under 1100 high get the shorter list. This comes before the sections, whose width is
    // taken from the list.
    list->SetSize(list->GetSize().m_X, Vek::Root::Get()->GetScreenHeight() < 1100 ? 654.0f : 775.0f);
    const f32 width = list->GetSize().m_X - list->m_SectionHeaderRightMargin - 10.0f;
    const Figures figures{*ch, *this, m_Flavours};
    // Counts refreshed rows only, to stay in step with RefreshedRows. The basic tab uses the same
    // m_Content places for other texts, so a refresh has to match the tab that was built last.
    u32 ref = 0;
    for (const SectionSpec& spec : Sections()) {
        KryGUIListBoxSection* section = AddSection(list, spec.key, width);
        for (const RowSpec& row : spec.rows) {
            // The life and mana rows are recognised by their keys; renaming those in the table
            // would turn their values white.
            const u32 color = !std::strcmp(row.key, "stats_ex_hp")     ? 0xFFFF1117u
                              : !std::strcmp(row.key, "stats_ex_mana") ? 0xFF0080FFu
                                                                       : 0xFFFFFFFFu;
            // A fixed row gets its final value here. A refreshed row shows its start text until a
            // forced refresh or its group's turn.
            const VekString value = row.group == kFixed ? row.value(figures) : InitialText(row.initial);
            Vek::GUITextWidget* val = AddRow(section, row.key, kIndent, value, color, width);
            // Refreshed rows beyond kContentRefs would still be shown but keep their start text;
            // RefreshExpertTab stops at the same bound.
            if (row.group != kFixed && ref < kContentRefs) m_Content[ref++].Reset(val);
        }
        // Added after the last row, since a gap added earlier would push down the rows that follow
        // it.
        section->SetSize(width, section->GetSize().m_Y + kSectionGap);
    }
    // Comes last, when all sections have their full height.
    list->UpdateScrollbar();
}

void KryGUIStatsFrame::RefreshExpertTab(bool forced, VekTime dt) {
    bool due[4] = {forced, forced, forced, forced};
    if (forced) {
        // A forced call fills all four groups and restarts the wait, but leaves the turn where it
        // was.
        g_RefreshTimer = 0.25f;
    } else {
        g_RefreshTimer -= dt;
        if (g_RefreshTimer <= 0) {
            // Adding the quarter second instead of setting it keeps the overshoot: 0.01 left and a
            // dt of 0.03 give -0.02, then 0.23. After one long frame the timer can stay below
            // zero, and the following calls then refresh one group each until it has caught up.
            g_RefreshTimer += 0.25f;
            due[g_GroupCounter] = true;
            // With four groups, each row is renewed about once a second.
            g_GroupCounter = (g_GroupCounter + 1) % 4;
        }
    }
    // The pad's left stick scrolls the list while the pad drives the GUI.
    Vek::Root* root = Vek::Root::Get();
    const Vek::InputState& in = root->GetInput();
    auto* list = KryFindFrameWidget<KryGUIListBox>(KryFindFrameWidget<Vek::GUIWidget>(this, "content"), "listbox");
    const KryvaneGame* game = Game();
    // The cursor may also be up to 1000 above the window or 200 to its right. A stick held half or
    // more to the right does not scroll.
    if (list && list->m_Scrollbar && game && game->GetPadControlMode() == 2 && in.m_ActiveController &&
        root->IsCursorInRect(m_Position.m_X, m_Position.m_Y - 1000, m_Position.m_X + m_Size.m_X + 200,
                             m_Position.m_Y + m_Size.m_Y) &&
        in.m_ActiveController->m_LeftStickX < 0.5f) {
        const f32 s = in.m_ActiveController->m_LeftStickY;
        Vek::GUIScrollbar* bar = list->m_Scrollbar.Get();
        // Worked out in f32 so that a step past the top goes below zero and is clamped before the
        // cast to u32. A full push over 0.016 seconds moves the list by 16, and the bar's total is
        // the lower end.
        const f32 p = f32(bar->GetScrollPosition());
        if (s > 0)
            bar->SetScrollPosition(u32(std::max(0.0f, p - 1000.0f * s * dt)));
        else if (s < 0)
            bar->SetScrollPosition(u32(std::min(f32(bar->m_Total), p - 1000.0f * s * dt)));
    }
    // Checked only here, so the timer and the scrolling go on without a hero.
    const KryCharacter* ch = Character();
    if (!ch) return;
    const Figures figures{*ch, *this, m_Flavours};
    const std::vector<const RowSpec*> rows = RefreshedRows();
    // The value functions run only for due groups. That matters for the card rows, as seven of
    // them each walk all cards through CountCardVariants. The group is a valid index because the
    // list holds no fixed rows.
    for (size_t i = 0; i < rows.size() && i < kContentRefs; ++i)
        if (due[rows[i]->group]) SetContentText(u32(i), rows[i]->value(figures));
}

// Returns the text now on display, not a fresh value, so it is as old as the row's last turn. The
// first section that holds the key answers; without a list or a matching row the result is empty.
VekString KryGUIStatsFrame::GetExpertValue(const char* key) {
    auto* list = KryFindFrameWidget<KryGUIListBox>(KryFindFrameWidget<Vek::GUIWidget>(this, "content"), "listbox");
    std::vector<Vek::Object*> sections;
    if (list) list->EnumObjects(Vek::kGuiWidgets, sections);
    for (Vek::Object* section : sections)
        if (Vek::GUITextWidget* val =
                KryFindFrameWidget<Vek::GUITextWidget>(KryFindFrameWidget<Vek::GUIWidget>(section, key), "val"))
            return val->GetLabel();
    return VekString();
}

// Entries 0 to 2 count variants by rarity, 3 those with a state above 2, 4 those of rarity 1 or
// more, 5 the part of these with a state above 1, and 6 cards with a slot from before the death. A
// variant of rarity 1 and state 3 raises 1, 3, 4 and 5.
std::array<u32, 7> KryGUIStatsFrame::CountCardVariants() const {
    std::array<u32, 7> n = {};
    const KryCharacter* ch = Character();
    if (!ch) return n;
    for (u32 i = 0; i < ch->GetCardCount(); ++i) {
        const KryCard* card = CardOf(ch->GetCard(i));
        if (!card) continue;
        for (u32 v = 0; v < card->GetVariantCount(); ++v) {
            const KryCardVariant* variant = card->VariantAt(v);
            if (!variant) continue;
            const u8 rarity = variant->GetRarity(), state = variant->GetState();
            // The check keeps a higher rarity from raising entries that count something else; such
            // a variant still enters 3 to 5 below.
            if (rarity <= 2) ++n[rarity];
            n[3] += state > 2;
            n[4] += rarity >= 1;
            n[5] += rarity >= 1 && state > 1;
        }
        // Outside the variant loop, so a card counts once however many variants it has. A negative
        // slot means none.
        n[6] += card->m_PreDeathSlot >= 0;
    }
    return n;
}

u32 KryGUIStatsFrame::GetEquipmentNetWorth() const {
    const KryCharacter* ch = Character();
    if (!ch) return 0;
    // Each variant adds its state times its rarity plus one: state 3 and rarity 2 add 9, state 0
    // adds nothing.
    u64 sum = 0;
    for (u32 i = 0; i < ch->GetCardCount(); ++i)
        if (const KryCard* card = CardOf(ch->GetCard(i)))
            for (u32 v = 0; v < card->GetVariantCount(); ++v)
                if (const KryCardVariant* variant = card->VariantAt(v))
                    sum += u64(variant->GetState()) * (variant->GetRarity() + 1u);
    // The scaled sum is rounded down: 15 with a factor of 1.5 gives 22.
    return u32(m_Flavours[2] * f32(sum));
}

namespace {

// Calls back each visited level of the character's games with its place
// from the end of its game (the last level 1) and its game.
void ForVisitedLevels(const KryCharacter& ch, const std::function<void(u32, KryFlexiGame&, KryFlexiLevel&)>& fn) {
    for (KryFlexiGame* game : ch.GetGames()) {
        const std::vector<KryFlexiLevel*> levels = game->GetLevels();
        const u32 open = game->GetLevelsOpen();
        for (size_t i = 0; i < levels.size(); ++i) {
            // Of five levels the first in the list gets 5 and the last gets 1.
            const u32 p = u32(levels.size() - i);
            // With three levels open, places 1 and 2 count as visited, and 3 only once the game
            // says its last level was. With none open nothing matches, since places start at 1.
            if (p < open || (p == open && game->IsLastLevelVisited())) fn(p, *game, *levels[i]);
        }
    }
}

}  // namespace

u32 KryGUIStatsFrame::CountVisitedLevels() const {
    const KryCharacter* ch = Character();
    u32 n = 0;
    if (ch) ForVisitedLevels(*ch, [&](u32, KryFlexiGame&, KryFlexiLevel&) { ++n; });
    return n;
}

u32 KryGUIStatsFrame::CountWrongTurns() const {
    const KryCharacter* ch = Character();
    u32 sum = 0;
    if (!ch) return 0;
    Vek::RandomEngine rng;
    ForVisitedLevels(*ch, [&](u32 p, KryFlexiGame& game, KryFlexiLevel& level) {
        // Leaves only this callback, so the walk goes on with the next level; games with a quest
        // level add nothing.
        if (game.GetQuestLevel() != 0) return;
        // The seed depends only on the place and the game, so the figure stays the same each time
        // the tab is built. The place gives each level of one game its own seed.
        rng.Seed(p ^ game.m_RandomSeed);
        // At least 1, as the remainder below cannot be taken by zero. A length of 3.2 gives 4, so
        // that level adds between 1 and 4.
        const u32 k = std::max(1u, u32(std::ceil(level.m_ModLength)));
        sum += 1 + rng.Next() % k;
    });
    return sum;
}

u32 KryGUIStatsFrame::GetGypsyReputation() const {
    const KryCharacter* ch = Character();
    if (!ch) return 0;
    const u32 n = ch->CountCards(2, 4, 0);
    u32 i = 0, a = 0, C = 0, c = 0;
    // Visits the first n cards from the back: a count of 3 takes 2, 1 and 0, a count of 0 takes
    // none. The minimum keeps the index within the hero's cards.
    for (u32 k = std::min(n, ch->GetCardCount()); k-- > 0;) {
        KryCard* card = CardOf(ch->GetCard(k));
        if (!card) continue;
        // Two is the most a card can add to a below, so a / i stays between 0 and 1.
        i += 2;
        const KryCardVariant* variant = card->GetCurrentVariant();
        const u8 state = variant ? variant->GetState() : 0;
        a += state == 2 ? 2 : state == 3 ? 1 : 0;
        if (const auto* item = Vek::VekCast<KryItemCard>(card)) {
            const s32 extra = variant ? variant->GetExtraCharges() : 0;
            // The charges an item card could hold: 12 in state 4, 8 in state 3, otherwise 4, plus
            // the variant's extra. A negative extra can lower this to 0 but not beyond, which
            // would wrap in u32.
            C += u32(std::max(0, extra + (state == 4 ? 12 : state == 3 ? 8 : 4)));
            c += item->GetCharges();
        }
    }
    // A zero divisor becomes 1, so a hero without cards or item cards causes no division by zero.
    const f32 D = C ? f32(C) : 1.0f, I = i ? f32(i) : 1.0f;
    // The weights add up to 100 and the sum is rounded down once, at the end. Two item cards in
    // states 2 and 3 give a = 3 of i = 4, or 24.75; 6 of 12 charges give 16.5; a factor of 0.5
    // gives 17. Together 58.25, shown as 58.
    return u32(33.0f * f32(c) / D + 33.0f * f32(a) / I + 34.0f * m_Flavours[5]);
}

u32 KryGUIStatsFrame::GetSageReputation() const {
    const KryCharacter* ch = Character();
    // The same figure as for a hero whose current variants all have rarity 0.
    if (!ch) return 80;
    u32 m = 0, q = 0;
    for (u32 k = 0; k < ch->GetCardCount(); ++k) {
        const KryCard* card = CardOf(ch->GetCard(k));
        const KryCardVariant* variant = card ? card->GetCurrentVariant() : nullptr;
        // Looks at the current variant alone, unlike CountCardVariants, which goes through all of
        // a card's variants.
        if (!variant || variant->GetRarity() == 0) continue;
        ++m;
        q += variant->GetState() >= 2;
    }
    // The more of these variants have reached state 2, the lower the figure: 5 of 10 give 80 - 35
    // = 45, all of them give 10. At most 70 is taken off, so the unsigned subtraction cannot wrap.
    return 80 - u32(70.0f * f32(q) / f32(std::max(1u, m)));
}
