/*
 * Fills the dialog of one quest from the hero's quest level and keys, then hands the chosen tier
 * on. Setting the quest index drives it all: SetupContents finds the quest's game through the
 * hero, and SetupTierButton gives each of the tiers 2 to 4 its look by comparing it with the quest
 * level. The tier number doubles as the button's event ID, so OnEvent and ShowLowLevelTip read the
 * tier back from it. OnEvent merely stores the choice and closes the frame; the destructor passes
 * it to the accept hook.
 */
#include "game/npc/kry_quest_master_frame.h"

#include "engine/core/object/property.h"
#include "engine/core/resources/data_matrix.h"
#include "engine/core/resources/string_table.h"
#include "engine/core/root/root.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/gui/base/tooltip_system.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_sprite_widget.h"
#include "engine/gui/gui_text_widget.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/gui/look/kry_gui_params.h"
#include "game/npc/kry_npc_frame_kit.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using KryNpcKit::Find;
using KryNpcKit::Hero;

namespace {

void RegisterMasterFrameProps(Vek::CppClass* c) {
    using F = KryQuestMasterFrame;
    // Assigning this property runs SetQuestIndex, so it refills the whole frame and not just the
    // number.
    c->AddValueProperty(Vek::MakeGetSetProp<&F::GetQuestIndex, &F::SetQuestIndex>("Quest Index"));
}

// The format must take exactly one int, and snprintf cuts the result to 47 characters.
VekString Printed(const char* format, s32 n) {
    char text[48];
    std::snprintf(text, sizeof text, format, n);
    return VekString(text);
}

const VekString& Text(const char* key) { return Vek::Root::Get()->GetString(VekString(key)); }

// Replaces just the top byte of the colour: 0x80FCDA92 at alpha 255 becomes 0xFFFCDA92, so the
// tint stays. A name that is neither a sprite nor a text under the parent is passed over silently.
void SetAlpha(Vek::GUIWidget* parent, const char* name, u32 alpha) {
    if (auto* sprite = Find<Vek::GUISpriteWidget>(parent, name))
        sprite->m_Color = Vek::Color((sprite->m_Color.m_Value & 0x00FFFFFFu) | (alpha << 24));
    else if (auto* text = Find<Vek::GUITextWidget>(parent, name))
        text->m_Color = Vek::Color((text->m_Color.m_Value & 0x00FFFFFFu) | (alpha << 24));
}

// The tooltips of a tier button: over its key mark, and over the button.
void SetKeyTip(Vek::GUIButton* button, bool on) {
    Vek::GUIWidget* area = Find<Vek::GUIWidget>(button, "tip_key");
    if (!area) return;
    if (!on) {
        // A button can be set up again for another quest, so the old tip has to be cleared.
        area->SetTooltipText(VekString());
        return;
    }
    area->m_Table = false;
    area->SetTooltipText(Text("cc_qm_tip_key"));
    area->m_TooltipPlacement = 8;
    // Takes the area's own place in the button off the margins 16 and -12 that SetButtonTip uses
    // too: an area at x 200, y 10 and 30 wide gets -214 and -22.
    area->m_TooltipOffset = {16 - (area->m_Position.m_X + area->m_Size.m_X), -12 - area->m_Position.m_Y};
    area->m_TooltipWidth = s32(button->m_Size.m_X) - 64;
}

void SetButtonTip(Vek::GUIButton* button, const char* key) {
    // A button in table mode gets the key itself, any other the text looked up. SetupTierButton
    // turns the mode on first, so its tips are keys.
    button->SetTooltipText(button->m_Table ? VekString(key) : Text(key));
    button->m_TooltipPlacement = 8;
    button->m_TooltipOffset = {16 - button->m_Size.m_X, -12};
    button->m_TooltipWidth = s32(button->m_Size.m_X) - 64;
}

}  // namespace

VEK_IMPLEMENT_CLASS(
    KryQuestMasterFrame, "KryQuestMasterFrame",
    Vek::ClassSpec<KryQuestMasterFrame>().ByName().Props(&RegisterMasterFrameProps).Base<Vek::GUIFrame>())

void KrySetQuestStars(Vek::GUIWidget* group, u32 count, bool shown) {
    // Counting down to 1 lets the unsigned k stop at 0 without wrapping; a count of 0 touches
    // nothing.
    for (u32 k = count; k >= 1; --k) {
        char name[16];
        std::snprintf(name, sizeof name, "star%u", k);
        SetAlpha(group, name, shown ? 255u : 0u);
    }
}

KryQuestMasterFrame::KryQuestMasterFrame(const VekString& name, s32 questIndex) : Vek::GUIFrame(name, 300, 200, 0) {
    Import(0, VekString("frames\\master_quest.proto_frm"));
    SetName(name);
    m_CloseOnEscape = true;
    if (Vek::TextureManager* textures = Vek::TextureManager::GetIfExists())
        if (Vek::Texture* t = textures->GetResource(VekString("textures\\gui_kry.tex"), true)) {
            // The member takes its own reference before the one from GetResource is released.
            m_GuiTexture = t;
            t->Release();
        }
    // The default of -1 leaves the frame unfilled until the property is set.
    if (questIndex >= 0) SetQuestIndex(questIndex);
}

// Closing without a choice leaves m_Choice at 0 and takes nothing. The game is looked up afresh by
// its index, and if the hero or the game can't be found the choice is dropped without a log. No
// keys are deducted here; a hook that is absent or returns false is logged.
KryQuestMasterFrame::~KryQuestMasterFrame() {
    KryCharacter* ch = Hero();
    KryFlexiGame* game = ch && m_QuestIndex >= 0 ? ch->FindFreeplayGame(m_QuestIndex) : nullptr;
    if (m_Choice >= 2 && m_Choice <= 4 && game) {
        const auto accept = KryGetGameHooks().m_CrosscutAcceptQuest;
        if (!accept || !accept(game, m_Choice))
            Vek::Root::Get()->Log(Vek::kLogError, "KryQuestMasterFrame -> quest %d at tier %u was not taken",
                                  m_QuestIndex, unsigned(m_Choice));
    }
}

void KryQuestMasterFrame::SetQuestIndex(const s32& index) {
    // Refused before anything changes, so the quest shown earlier stays.
    if (index < 0 || index > 2) {
        Vek::Root::Get()->Log(Vek::kLogError, "KryQuestMasterFrame -> no quest %d", index);
        return;
    }
    m_QuestIndex = index;
    SetupContents();
    CenterFrame();
    // Set after CenterFrame, so this fixed height wins over the one chosen there.
    m_Position.m_Y = 100;
    RebuildPadNavigation(false);
    // The developer's report ("KRY_DEV_REPORT=1"): where the tiers to take lie.
    static const bool report = std::getenv("KRY_DEV_REPORT") != nullptr;
    static const char* const kButtons[3] = {"cc_qm_btn_1", "cc_qm_btn_2", "cc_qm_btn_3"};
    for (u32 m = 2; report && m <= 4; ++m)
        if (Vek::GUIButton* button = Find<Vek::GUIButton>(this, kButtons[m - 2]); button && button->m_Enabled) {
            const Vek::Point3D_f32 p = button->GetAbsolutePosition();
            Vek::Root::Get()->Log(Vek::kLogInfo, "KryDev -> quest master tier %u at %d %d %d %d", m, s32(p.m_X),
                                  s32(p.m_Y), s32(p.m_X + button->GetSize().m_X), s32(p.m_Y + button->GetSize().m_Y));
        }
}

void KryQuestMasterFrame::SetupContents() {
    if (Vek::GUIButton* close = Find<Vek::GUIButton>(this, "btn_close")) close->SetEventID(kClose);
    if (auto* title = Find<Vek::GUITextWidget>(this, "quest_title")) {
        title->m_Table = true;
        // The text keys count quests from 1: index 0 asks for cc_qm_title_1.
        title->SetLabel(Printed("cc_qm_title_%d", m_QuestIndex + 1));
    }
    if (auto* text = Find<Vek::GUITextWidget>(this, "quest_description")) {
        text->m_Table = true;
        text->SetLabel(Printed("cc_qm_desc_%d", m_QuestIndex + 1));
    }
    if (auto* icon = Find<Vek::GUISpriteWidget>(this, "quest_icon")) icon->m_SpriteID = u32(84 + m_QuestIndex);
    KryCharacter* ch = Hero();
    KryFlexiGame* game = ch ? ch->FindFreeplayGame(m_QuestIndex) : nullptr;
    // Title, text and icon are filled by now, but without the quest's game the tier buttons and
    // stars stay as they were.
    if (!game) return;
    const u8 level = game->GetQuestLevel();
    static const char* const kButtons[3] = {"cc_qm_btn_1", "cc_qm_btn_2", "cc_qm_btn_3"};
    for (u8 m = 2; m <= 4; ++m)
        if (Vek::GUIButton* button = Find<Vek::GUIButton>(this, kButtons[m - 2])) SetupTierButton(button, m, level);
    static const char* const kStars[3] = {"stars_1", "stars_2", "stars_3"};
    // Group k stands for tier k + 1 and lights once the quest level has passed it: at level 3
    // group 1 shows (3 > 2), group 2 does not (3 > 3 fails).
    for (u32 k = 1; k <= 3; ++k)
        if (Vek::GUIWidget* group = Find<Vek::GUIWidget>(this, kStars[k - 1]))
            KrySetQuestStars(group, k, level > k + 1);
}

// Resets the tips, the recommended level and the active look an earlier call may have left, then
// takes the locked, the done or the payable branch.
void KryQuestMasterFrame::SetupTierButton(Vek::GUIButton* button, u8 m, u8 L) {
    button->m_Table = true;
    button->SetEventID(m);
    KryGUIButtonParam* params = Find<KryGUIButtonParam>(button, "params");
    if (params) params->m_Active = true;
    const u32 price = KryFlexiGame::GetQuestKeyPrice(m);
    if (auto* text = Find<Vek::GUITextWidget>(button, "txt_price")) {
        text->m_Table = false;
        text->SetLabel(Printed("%d", s32(price)));
    }
    SetKeyTip(button, false);
    m_RecommendedLevel[m - 2] = 0;
    button->SetTooltipText(VekString());
    KryCharacter* ch = Hero();
    const u32 keys = ch ? ch->m_GoldenKeys : 0;
    // At level 3 tier 2 is done, tier 3 current and tier 4 locked. At level 5 tier 4 is a replay
    // that can be paid for again, while tiers 2 and 3 stay closed as done.
    const bool locked = L<m, current = L == m, replay = L> m && m == 4;
    // The price text shares the key's alpha, so the two show and hide together.
    auto marks = [&](u32 lock, u32 checked, u32 key, u32 warning) {
        SetAlpha(button, "spr_lock", lock);
        SetAlpha(button, "spr_checked", checked);
        SetAlpha(button, "spr_key", key);
        SetAlpha(button, "txt_price", key);
        SetAlpha(button, "spr_warning", warning);
    };
    auto glow = [&](u32 colour) {
        if (auto* g = Find<Vek::GUISpriteWidget>(button, "spr_glow")) g->m_Color = Vek::Color(colour);
    };
    if (locked) {
        button->m_Enabled = false;
        marks(255, 0, 0, 0);
        SetButtonTip(button, "cc_qm_tip_locked");
        // Labels are numbered from 1: tier 2 uses cc_qm_btn_diff_1, and its done label ends in
        // "b".
        button->SetLabel(Printed("cc_qm_btn_diff_%d", m - 1));
        return;
    }
    if (!current && !replay) {
        button->m_Enabled = false;
        if (params) params->m_Active = false;
        marks(0, 255, 0, 0);
        glow(0x80fcda92u);
        button->SetLabel(Printed("cc_qm_btn_diff_%db", m - 1));
        return;
    }
    // Current or replay: paid with keys.
    button->m_Enabled = keys >= price;
    u32 warning = 0;
    if (current) {
        KryvaneGame* root = KryvaneGame::Get();
        Vek::DataMatrix* quests = root ? root->m_QuestsTable.Get() : nullptr;
        // The row is named after the quest and the column is the tier itself. Without the table or
        // the row the level stays 0, which means no warning mark here and no tip from
        // ShowLowLevelTip.
        const s32 row = quests ? quests->GetRow(Printed("%u_min_recomend_lvl", m_QuestIndex).c_str()) : -1;
        // The clamp comes before the cast, as a table value of 300 would otherwise wrap to 44 in
        // the u8.
        if (row >= 0) m_RecommendedLevel[m - 2] = u8(std::clamp<s32>(quests->GetInt(row, m), 0, 255));
        if (ch && ch->m_Level < m_RecommendedLevel[m - 2]) warning = 255;
    }
    marks(0, replay ? 255 : 0, 255, warning);
    glow(0x806cff6cu);
    SetKeyTip(button, true);
    // The button is disabled already; this changes its colours and gives the reason as its tip.
    if (keys < price) {
        if (params) {
            params->m_Active = false;
            params->m_InactiveBackground = Vek::Color(0xff47272au);
            params->m_InactiveDecoration = Vek::Color(0xffc7a29au);
            params->m_InactiveCaption = Vek::Color(0xffc7a29au);
        }
        SetButtonTip(button, "cc_qm_tip_no_key");
    }
    button->SetLabel(replay ? VekString("cc_qm_btn_diff_3b") : Printed("cc_qm_btn_diff_%d", m - 1));
}

bool KryQuestMasterFrame::ShowLowLevelTip(Vek::GUIWidget& tip) {
    if (tip.GetName() != "tip_low_level") return false;
    // The tier button the mark sits on.
    Vek::GUIButton* button = nullptr;
    Vek::Object* at = &tip;
    // Climbs by the first parent link of each object, at most eight levels up, and ends early
    // where there is no parent.
    for (int depth = 0; depth < 8 && at && !button; ++depth) {
        const Vek::ParentLink* link = at->GetParentLinks();
        at = link ? link->m_Parent : nullptr;
        button = Vek::VekCast<Vek::GUIButton>(at);
    }
    const s32 tier = button ? button->GetEventID() : 0;
    if (tier < 2 || tier > 4 || m_RecommendedLevel[tier - 2] == 0) return false;
    const u32 r = m_RecommendedLevel[tier - 2];
    Vek::TooltipSystem* tooltips = Vek::TooltipSystem::Get();
    if (!tooltips) return false;
    const Vek::Point3D_f32 p = button->GetAbsolutePosition();
    // At least 40, which keeps the first column's share 20 / w at half or less: a button 264 wide
    // gives 200 and shares of 0.1 and 0.9.
    const f32 w = std::max(button->GetSize().m_X - 64.0f, 40.0f);
    Vek::ToolTip* box = tooltips->StartTooltip(s32(p.m_X + button->GetSize().m_X / 2), s32(p.m_Y - 12), s32(w), 100,
                                               Vek::IGUIDrawer::GetCurrent(), 9);
    // Still true without a box: the tip was this frame's to show, and only the drawing of it is
    // given up.
    if (!box) return true;
    Vek::ToolTipColumns* columns = box->AddColumnsRelative({20.0 / w, 1.0 - 20.0 / w});
    if (!columns) return true;
    const KryCharacter* ch = KryvaneGame::Get() ? KryvaneGame::Get()->m_CurrentCharacter : nullptr;
    if (ch && ch->m_Level < r && m_GuiTexture) columns->m_Columns[0].AddImage(m_GuiTexture.Get(), 809, 0);
    char level[16];
    std::snprintf(level, sizeof level, "%u", r);
    const VekString text =
        Vek::FormatText(Vek::Root::Get()->GetString(VekString("cc_qm_tip_low_level")), 1, VekString(level));
    columns->m_Columns[1].AddText(text.c_str(), 0, 22, Vek::Color(0xFFFFFFFFu), nullptr, 10, 0, 0, 5, 1.2f);
    return true;
}

bool KryQuestMasterFrame::OnEvent(Vek::Event& event) {
    if (event.Is(Vek::TooltipRequestEvent::Kind)) {
        auto* tip = Vek::VekCast<Vek::GUIWidget>(event.m_Sender);
        return !(tip && ShowLowLevelTip(*tip));
    }
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return false;
    if (event.m_Param >= 2 && event.m_Param <= 4) {
        // Only noted here; the destructor acts on it when the frame goes.
        m_Choice = u8(event.m_Param);
        Vek::Root::Get()->Log(Vek::kLogInfo, "KryQuestMasterFrame -> tier %u of quest %d chosen", unsigned(m_Choice),
                              m_QuestIndex);
        Close(false);
        return true;
    }
    // m_Choice is left at 0, so the destructor takes no tier.
    if (event.m_Param == kClose) {
        Close(false);
        return true;
    }
    return false;
}
