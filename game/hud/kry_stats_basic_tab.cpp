// The stats window's basic tab: the hero's portrait, name, class and rank,
// the rows of the next rank, experience and next level, life and mana, the
// level-up button, the price of the next resurrection and the cauldron.

#include "engine/core/root/easing.h"
#include "engine/core/root/root.h"
#include "engine/graphics/textures/sprite_info.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kryvane_game.h"
#include "game/hud/kry_gui_stats_frame.h"
#include "game/hud/kry_hud_common.h"
#include "game/hud/kry_hud_windows.h"
#include "game/hud/kry_in_game_menu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace KryHud;

namespace {

// Places in the window's content references.
enum : u32 {
    kName,
    kClass,
    kRowLeft0,  // next rank, experience, next level: left then right
    // The left and right halves of row i sit at kRowLeft0 + i and kRowRight0 + i, so places 2 to 4
    // are left texts and 5 to 7 right ones.
    kRowRight0 = kRowLeft0 + 3,
    kHealth = kRowRight0 + 3,
    kMana,
    // Building and refreshing reach these three as kHearts + i, so they have to stay neighbours in
    // this order.
    kHearts,
    kMagic,
    kPrizes,
    kCost,
    kResurrection,
};

// The index is the row number used throughout the tab: 0 next rank, 1 experience, 2 next level.
// Both text columns hold widgets under these same names.
constexpr const char* kRowNames[3] = {"next_rank_lvl", "exp", "next_lvl_exp"};

// The compared values, kept for the program run.
struct CharacterSeen {
    // RankOf gives at most 3, so the 255 in rank cannot match a real hero and the first comparison
    // reports a change.
    u32 exp = ~0u;
    u16 life = 0, mana = 0, maxLife = 0, maxMana = 0;
    u8 cls = 255, rank = 255, points = 255;
};
// Shared by every stats window. A freshly built tab can lack its texts while the comparison finds
// nothing new; a forced RefreshBasicTab fills it regardless.
CharacterSeen g_Seen;
struct CauldronSeen {
    u16 life = 0xFFFF, mana = 0xFFFF;
    u32 prizes = ~0u;
};
CauldronSeen g_CauldronSeen;

// The format must consume exactly one 32-bit number and may carry colour or icon codes around it.
// Output is cut at 47 characters.
VekString Num(const char* format, u32 v) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, format, v);
    return VekString(buffer);
}

// Each entry is sprite number, spacing before, spacing after, vertical offset and scale. The
// result carries no reference yet, so it should go straight to GiveIcons.
Vek::SpriteInfoArray* IconSet(std::initializer_list<std::array<f32, 5>> entries) {
    Vek::RefPtr<Vek::Texture> sheet = LoadTexture("textures\\gui_kry.tex");
    auto* icons = new Vek::SpriteInfo[entries.size()];
    u32 i = 0;
    for (const std::array<f32, 5>& e : entries) {
        icons[i].m_Texture = sheet;
        icons[i].m_Sprite = u32(e[0]);
        icons[i].m_SpacingBefore = e[1];
        icons[i].m_SpacingAfter = e[2];
        icons[i].m_OffsetY = e[3];
        icons[i].m_Scale = e[4];
        ++i;
    }
    return new Vek::SpriteInfoArray(icons, u32(entries.size()));
}

void GiveIcons(Vek::GUIWidget* w, Vek::SpriteInfoArray* icons) {
    // The array starts without references: the widget's keeps it, this one frees it otherwise.
    Vek::RefPtr<Vek::SpriteInfoArray> held(icons);
    if (w) w->SetSpriteInfoArray(icons);
}

// Inserts the part file's widget into the zone; the part, or null.
Vek::GUIWidget* InsertPart(Vek::GUIWidget* zone, const char* path) {
    if (!zone) return nullptr;
    Vek::File* file = Vek::Root::Get()->OpenFile(VekString(path), true);
    if (!file) return nullptr;
    Vek::GUIWidget* part = Vek::LoadGUIWidget(file);
    // The file is released before the part is checked, so a failed load gives it back too.
    file->Release();
    if (!part) return nullptr;
    zone->InsertObject(part, Vek::kGuiWidgets, 1);
    // The zone's own reference keeps the part alive from here. The returned pointer is borrowed
    // and holds as long as the part stays in the zone.
    part->Release();
    return part;
}

// Ranks count from 0: level 9 is rank 0, 10 is 1, 20 is 2 and 35 is 3. RefreshBasicTab repeats
// these bounds for the next rank row, so they have to change together.
u8 RankOf(u8 level) { return level < 10 ? 0 : level < 20 ? 1 : level < 35 ? 2 : 3; }

void SetAlpha(Vek::GUISpriteWidget* w, u32 alpha) {
    // Only the top byte is replaced: 0x00FCDA92 with alpha 128 becomes 0x80FCDA92. Alpha has to
    // stay within 0 to 255, since higher bits fall out in the shift.
    if (w) w->m_Color = Vek::Color((w->m_Color.m_Value & 0x00FFFFFFu) | (alpha << 24));
}

}  // namespace

// Inserts the parts and remembers their widgets; apart from icons, the experience label and the
// resurrection price, the texts are left to RefreshBasicTab. A part that cannot be inserted is
// skipped and the others are still built.
void KryGUIStatsFrame::BuildBasicTab(Vek::GUIWidget* content) {
    const KryCharacter* ch = Character();
    if (!ch) return;
    auto* top = KryFindFrameWidget<Vek::GUIWidget>(content, "top_zone");
    auto* mid = KryFindFrameWidget<Vek::GUIWidget>(content, "mid_zone");
    auto* cauldron = KryFindFrameWidget<Vek::GUIWidget>(content, "cauldron_zone");
    if (Vek::GUIWidget* part = InsertPart(top, "frames\\stats_window_top_part.vek")) {
        m_Content[kName].Reset(KryFindFrameWidget<Vek::GUITextWidget>(part, "name"));
        m_Content[kClass].Reset(KryFindFrameWidget<Vek::GUITextWidget>(part, "class"));
        m_Portrait.Reset(KryFindFrameWidget<Vek::GUISpriteWidget>(part, "face"));
        auto* left = KryFindFrameWidget<Vek::GUIWidget>(part, "left_text");
        auto* right = KryFindFrameWidget<Vek::GUIWidget>(part, "right_text");
        for (u32 i = 0; i < 3; ++i) {
            m_Content[kRowLeft0 + i].Reset(KryFindFrameWidget<Vek::GUITextWidget>(left, kRowNames[i]));
            m_Content[kRowRight0 + i].Reset(KryFindFrameWidget<Vek::GUITextWidget>(right, kRowNames[i]));
        }
        // This label does not depend on the hero, so it is set once here; the refresh writes only
        // the right half of the row.
        SetContentText(kRowLeft0 + 1, Text("wnd_stats_curr_xp_lbl"));
    }
    if (Vek::GUIWidget* part = InsertPart(mid, "frames\\stats_window_mid_part.vek")) {
        auto* health = KryFindFrameWidget<Vek::GUITextWidget>(part, "health");
        auto* mana = KryFindFrameWidget<Vek::GUITextWidget>(part, "mana");
        m_Content[kHealth].Reset(health);
        m_Content[kMana].Reset(mana);
        for (Vek::GUIWidget* w : {static_cast<Vek::GUIWidget*>(health), static_cast<Vek::GUIWidget*>(mana)})
            GiveIcons(w, IconSet({{207, 5.0f, 0, 7.0f, 1.3f}, {518, 8.0f, 0, 7.0f, 1.1f}}));
        m_LevelUpButton.Reset(KryFindFrameWidget<Vek::GUIButton>(part, "lvlup_btn"));
        m_LevelUpIcon.Reset(KryFindFrameWidget<Vek::GUISpriteWidget>(m_LevelUpButton.Get(), "icon"));
        m_LevelUpIconGlow.Reset(KryFindFrameWidget<Vek::GUISpriteWidget>(m_LevelUpButton.Get(), "icon_glow"));
        m_LevelUpGlow.Reset(KryFindFrameWidget<Vek::GUISpriteWidget>(m_LevelUpButton.Get(), "lvlup_glow"));
        m_Content[kResurrection].Reset(KryFindFrameWidget<Vek::GUITextWidget>(part, "resurrection_cost"));
        VekString resurrection;
        if (ch->m_Difficulty == 2) {
            // The price doubles with each death: 1000 with none, 2000 after one, 8000 after three.
            const u32 cost = u32(std::pow(2.0, f64(ch->m_Deaths)) * 1000.0);
            // Pale red marks a price above the hero's gold; gold equal to the price counts as
            // enough. The text is written only while building, so it reflects the gold and deaths
            // of that moment.
            resurrection =
                Format("gold_count_ttip_resurrection", Num(ch->m_Gold < cost ? "\\^ffa0a0%u" : "\\^ffffff%u", cost));
        }
        SetContentText(kResurrection, resurrection);
        m_Background.Reset(KryFindFrameWidget<Vek::GUIWidget>(part, "background"));
    }
    // Remembers which of the two parts was chosen. UpdateBasicTab compares it with the hero's flag
    // to notice a switch.
    m_CauldronShown = ch->m_CauldronFlag;
    const char* partFile =
        m_CauldronShown ? "frames\\stats_window_cauldron_part.vek" : "frames\\stats_window_no_cauldron_part.vek";
    if (Vek::GUIWidget* part = InsertPart(cauldron, partFile); part && m_CauldronShown) {
        auto* pane = KryFindFrameWidget<Vek::GUIWidget>(part, "right_pane");
        auto* prizes = KryFindFrameWidget<Vek::GUIWidget>(pane, "prizes_pane");
        const char* names[3] = {"hearts", "magic", "prizes"};
        for (u32 i = 0; i < 3; ++i) {
            auto* w = KryFindFrameWidget<Vek::GUITextWidget>(prizes, names[i]);
            m_Content[kHearts + i].Reset(w);
            // All three texts get the same three icons; the digit in the code before each number,
            // 0 to 2, follows the order of this list.
            GiveIcons(w,
                      IconSet({{207, 0, 5.0f, 10.0f, 1.0f}, {518, 0, 5.0f, 12.0f, 1.0f}, {517, 0, 5.0f, 15.0f, 1.0f}}));
        }
        auto* cost = KryFindFrameWidget<Vek::GUITextWidget>(pane, "cost_text");
        m_Content[kCost].Reset(cost);
        GiveIcons(cost, IconSet({{359, 6.0f, 0, 5.0f, 0.75f}}));
    }
}

// Compares and stores in one call, so a second call with the same hero state returns false. A
// second caller would swallow changes meant for the refresh.
bool KryGUIStatsFrame::HasCharacterChanged() {
    const KryCharacter* ch = Character();
    if (!ch) return false;
    // The values follow the field order of CharacterSeen. Rank stands in for level, so going from
    // 11 to 12 counts as a change only if another value here moved too.
    const CharacterSeen now{
        ch->m_Exp,   ch->m_HitPoints,     ch->m_Mana,         ch->GetEffectiveMaxHitPoints(), ch->GetEffectiveMaxMana(),
        ch->m_Class, RankOf(ch->m_Level), ch->m_LevelUpPoints};
    const bool changed = now.exp != g_Seen.exp || now.life != g_Seen.life || now.mana != g_Seen.mana ||
                         now.maxLife != g_Seen.maxLife || now.maxMana != g_Seen.maxMana || now.cls != g_Seen.cls ||
                         now.rank != g_Seen.rank || now.points != g_Seen.points;
    g_Seen = now;
    return changed;
}

bool KryGUIStatsFrame::HasCauldronChanged() {
    const KryCharacter* ch = Character();
    if (!ch) return false;
    // The price is not watched itself; it is rewritten when one of these three moves.
    const CauldronSeen now{ch->m_CauldronLifePoints, ch->m_CauldronManaPoints, ch->m_CauldronPrizes};
    const bool changed =
        now.life != g_CauldronSeen.life || now.mana != g_CauldronSeen.mana || now.prizes != g_CauldronSeen.prizes;
    g_CauldronSeen = now;
    return changed;
}

void KryGUIStatsFrame::SetPortrait(Vek::GUISpriteWidget* face, u8 characterClass, u8 rank) {
    // A class above 2 would read past the three names, so the face keeps its earlier picture.
    if (!face || characterClass > 2) return;
    const char* names[3] = {"warrior", "archer", "mage"};
    char path[64];
    // File numbers count from 1 while ranks count from 0: an archer of rank 0 loads archer1.tex, a
    // mage of rank 3 mage4.tex.
    std::snprintf(path, sizeof path, "textures\\heroes\\%s%d.tex", names[characterClass], rank + 1);
    face->SetTexture(LoadTexture(path).Get());
    // Warrior and archer use one sprite for all ranks; the mage's is 146 for ranks 0 and 1, 148
    // for 2 and 165 for 3.
    face->m_SpriteID = characterClass == 0 ? 146 : characterClass == 1 ? 162 : rank == 3 ? 165 : rank == 2 ? 148 : 146;
}

void KryGUIStatsFrame::RefreshBasicTab(bool forced) {
    const KryCharacter* ch = Character();
    if (!ch) return;
    // Forced skips the comparison and so leaves the snapshot as it was; the next unforced call may
    // then see a change and fill the texts once more.
    if (forced || HasCharacterChanged()) {
        const u8 level = ch->m_Level, rank = RankOf(level);
        SetPortrait(m_Portrait.Get(), ch->m_Class, rank);
        SetContentText(kName, ch->GetName());
        char key[48];
        // An archer of level 12 has class 1 and rank 1, which gives the key class_1_lev_rank_1
        // with 12 as the text's argument.
        std::snprintf(key, sizeof key, "class_%d_lev_rank_%d", ch->m_Class, rank);
        VekString classLine = Format(key, Num("%d", level));
        if (ch->m_ModeFlag) classLine += VekString(" (\\^FF8080") + Text("wnd_stats_daredevil") + VekString("\\^^)");
        SetContentText(kClass, classLine);
        if (Vek::GUITextWidget* w = ContentText(kClass))
            w->SetTooltipText(ch->m_ModeFlag ? Text("wnd_stats_daredevil_tip") : VekString());
        // Next rank, experience, next level.
        if (level < 35) {
            SetContentText(kRowLeft0, Text("wnd_stats_next_rank_lbl"));
            // Level 9 shows 10, level 10 shows 20 and level 34 shows 35: standing on a bound
            // already aims at the next one.
            SetContentText(kRowRight0, Num("%d", level < 10 ? 10 : level < 20 ? 20 : 35));
        } else {
            SetContentText(kRowLeft0, level < 50 ? Format("wnd_stats_max_rank_reached", VekString("50"))
                                                 : Text("wnd_stats_max_rank_reached_max_level"));
            SetContentText(kRowRight0, VekString());
        }
        SetContentText(kRowRight0 + 1, Num("%u", ch->m_Exp));
        if (level < KryCharacter::kMaxLevel) {
            SetContentText(kRowLeft0 + 2, Text("wnd_stats_next_level_lbl"));
            // Level 12 asks for the experience of level 13; the cap keeps the query from going
            // past 50.
            SetContentText(kRowRight0 + 2, Num("%u", KryGameData::ExpForLevel(std::min(level + 1, 50))));
        } else {
            SetContentText(kRowLeft0 + 2, Text("wnd_stats_max_lvl_reached"));
            SetContentText(kRowRight0 + 2, VekString());
        }
        if (level >= 35) {
            // Places from the top: experience, next level, next rank; from 50 experience, rank, level.
            const u32 order[3] = {1, 2, 0};
            const u32 orderMax[3] = {1, 0, 2};
            const u32* rows = level >= 50 ? orderMax : order;
            f32 ys[3][2] = {};
            bool all = true;
            for (u32 i = 0; i < 3; ++i)
                for (u32 side = 0; side < 2; ++side) {
                    Vek::GUIWidget* w = m_Content[(side ? kRowRight0 : kRowLeft0) + i].Get();
                    all = all && w;
                    ys[i][side] = w ? w->m_Position.m_Y : 0;
                }
            // Rows move only if all six texts exist; moving some of them could put two texts on
            // one place.
            if (all) {
                std::array<u32, 3> byY = {0, 1, 2};
                // Sorting by the present left height finds the three places whichever row stands
                // in them, so repeated refreshes give the same layout. Rows at 0, 20 and 40 become
                // experience 0, next level 20, next rank 40; the next pass sorts to 0, 20, 40
                // again and assigns the same.
                std::sort(byY.begin(), byY.end(), [&](u32 a, u32 b) { return ys[a][0] < ys[b][0]; });
                f32 sorted[3][2];
                // Left and right texts may differ in height, so a place is a pair, taken over
                // whole from the row that stood there.
                for (u32 i = 0; i < 3; ++i) sorted[i][0] = ys[byY[i]][0], sorted[i][1] = ys[byY[i]][1];
                for (u32 place = 0; place < 3; ++place)
                    for (u32 side = 0; side < 2; ++side)
                        m_Content[(side ? kRowRight0 : kRowLeft0) + rows[place]]->m_Position.m_Y = sorted[place][side];
            }
        }
        SetContentText(
            kHealth, Format("wnd_stats_hearts", Num("%u", ch->m_HitPoints), Num("%u", ch->GetEffectiveMaxHitPoints())));
        SetContentText(kMana, Format("wnd_stats_mana", Num("%u", ch->m_Mana), Num("%u", ch->GetEffectiveMaxMana())));
        if (Vek::GUIButton* button = m_LevelUpButton.Get()) {
            button->m_TooltipPlacement = 1;
            button->m_TooltipOffset = {0, 8};
            button->m_Table = false;
            const u8 points = ch->m_LevelUpPoints;
            if (points > 0) {
                button->SetLabel(Format("wnd_stats_lvlup_lbl", Num("%d", points)));
                button->SetTooltipText(
                    Format(PadActive() ? "wnd_stats_lvlup_ttip_pad" : "wnd_stats_lvlup_ttip", Num("%d", points)));
                if (auto* icon = m_LevelUpIcon.Get()) icon->m_Color = Vek::Color(0xFFFCDA92u);
                // The glow gets the icon's colour with alpha 0; UpdateBasicTab raises the alpha
                // with the button's highlight.
                if (auto* glow = m_LevelUpIconGlow.Get()) glow->m_Color = Vek::Color(0x00FCDA92u);
            } else {
                button->SetLabel(Text("wnd_stats_nolvlup_lbl"));
                button->SetTooltipText(Text("wnd_stats_lvlup_ttip_nopoints"));
                if (auto* icon = m_LevelUpIcon.Get()) icon->m_Color = Vek::Color(0x96FFFFFFu);
                if (auto* glow = m_LevelUpIconGlow.Get()) glow->m_Color = Vek::Color(0x00FFFFFFu);
            }
            SetAlpha(m_LevelUpGlow.Get(), 0);
        }
        // The background may be a text or a sprite widget, each cast to reach its colour; another
        // type stays untinted.
        if (auto* background = Vek::VekCast<Vek::GUITextWidget>(m_Background.Get()))
            background->m_Color = Vek::Color(ch->m_LevelUpPoints ? 0x10FF0000u : 0x18BCBA67u);
        else if (auto* sprite = Vek::VekCast<Vek::GUISpriteWidget>(m_Background.Get()))
            sprite->m_Color = Vek::Color(ch->m_LevelUpPoints ? 0x10FF0000u : 0x18BCBA67u);
    }
    if (m_CauldronShown && (forced || HasCauldronChanged())) {
        SetContentText(kHearts, Num("\\s0%d", ch->m_CauldronLifePoints));
        SetContentText(kMagic, Num("\\s1%d", ch->m_CauldronManaPoints));
        const u32 s = ch->m_CauldronPrizes;
        // The shown count adds a ninth and a third, each rounded down on its own: 20 gives 20 + 2
        // + 6 = 28, 8 gives 8 + 0 + 2 = 10.
        SetContentText(kPrizes, Num("\\s2%u", s + s / 9 + s / 3));
        const char* tips[3] = {"wnd_stats_cauldron_tip_hp", "wnd_stats_cauldron_tip_mana",
                               "wnd_stats_cauldron_tip_prizes"};
        for (u32 i = 0; i < 3; ++i)
            if (Vek::GUIWidget* w = m_Content[kHearts + i].Get()) w->SetTooltipText(Text(tips[i]));
        SetContentText(kCost, Format("wnd_stats_cauldron_part_price", Num("%u", ch->GetCauldronPrice())));
    }
}

void KryGUIStatsFrame::UpdateBasicTab() {
    const KryCharacter* ch = Character();
    if (!ch) return;
    // The highlight is not part of the change check, so the glow is set on each update. A full
    // highlight gives alpha 128, no points give 0.
    if (Vek::GUIButton* button = m_LevelUpButton.Get())
        SetAlpha(m_LevelUpIconGlow.Get(),
                 ch->m_LevelUpPoints ? u32(Vek::EaseInOutQuad(button->GetHighlight()) * 128.0f) : 0u);
    if (ch->m_CauldronFlag != m_CauldronShown) {
        // Stored before SetTab so that the next update does not ask for the same switch again.
        // SetTab may replace the tab's widgets, so this call touches none of them afterwards.
        m_CauldronShown = ch->m_CauldronFlag;
        SetTab(m_CurrentTab);
        return;
    }
    RefreshBasicTab(false);
    if (Vek::GUIButton* button = m_LevelUpButton.Get()) {
        const Vek::GUIFrame* controls = KryHudWindows::Find("KryGUICauldronControls")
                                            ? Vek::VekCast<Vek::GUIFrame>(KryHudWindows::Find("KryGUICauldronControls"))
                                            : nullptr;
        // The controls window's state is outside the snapshot, so this is checked on each update.
        // The button needs a point to spend, and the cauldron controls either absent or in state
        // 0.
        button->m_Enabled = ch->m_LevelUpPoints > 0 && (!controls || controls->m_State == 0);
    }
}
