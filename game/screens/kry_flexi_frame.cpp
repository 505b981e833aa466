/*
 * Runs the dialog in which the player sets the length, tileset and difficulty of the hero's open
 * game before entering it. Widget events and per-frame updates end in ApplySelection, which writes
 * the choice into that game, regenerates its levels and refreshes the crosscut and the rewards.
 * KryFlexiPlan keeps the rules as functions over plain values, and KryFlexiFrame turns their
 * results into widgets. Layouts 0 and 1 show the length slider, layout 2 the tilesets and
 * difficulties. Start is refused until OnCrosscutShown has run; Start keeps the planned levels,
 * while Cancel, or destruction without either, clears them.
 */
#include "game/screens/kry_flexi_frame.h"

#include "engine/core/root/input_source.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/text/font.h"
#include "engine/gui/base/tooltip_system.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_sprite_widget.h"
#include "engine/gui/gui_text_widget.h"
#include "engine/particles/effect_inst_obj.h"
#include "engine/particles/effect_manager.h"
#include "engine/platform/input/pad_emulator.h"
#include "engine/platform/media/sound_manager.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_balans_tileset.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/app/levels/kry_flexi_level.h"
#include "game/gui/dialogs/kry_select_screen_gui_base.h"
#include "game/gui/look/kry_break_widget.h"
#include "game/gui/look/kry_gui_drawer.h"
#include "game/gui/look/kry_gui_params.h"
#include "game/screens/kry_crosscut_screen.h"
#include "game/screens/kry_flexi_slider.h"
#include "game/screens/kry_notice_frames.h"
#include "game/screens/kry_select_screen.h"
#include "game/screens/kry_small_dialogs.h"
#include "launcher/core/lum_achiev_manager.h"
#include "launcher/core/lum_message_box.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

VEK_IMPLEMENT_CLASS(KryFlexiFrame, "KryFlexiFrame", Vek::ClassSpec<KryFlexiFrame>().ByName().Base<Vek::GUIFrame>())
VEK_IMPLEMENT_CLASS(KryFlexiDiceTooltip, "KryFlexiDiceTooltip",
                    Vek::ClassSpec<KryFlexiDiceTooltip>().Base<Vek::GUIFrame>())

namespace {

// The tileset names' inline icon: the sheet's sprite 148, a little faded.
Vek::SpriteInfoArray* TilesetIcon() {
    Vek::RefPtr<Vek::Texture> sheet = KrySelectScreen::LoadGuiTexture("textures\\gui_kry.tex");
    Vek::SpriteInfoArray* icon = Vek::SpriteInfoArray::CreateSingle(sheet.Get(), 148, 0, 0, 0, 1.0f);
    // Read as alpha, 0xbe is 190 of 255, so the icon is drawn at roughly 75 % over its own white
    // tint.
    icon->m_Entries[0].m_Color = Vek::Color(0xbeffffffu);
    return icon;
}

template <class T>
T* FindChild(Vek::GUIWidget* parent, const char* name) {
    // A null parent gives null, so lookups can be chained without a check between them. The result
    // is a plain pointer that keeps nothing alive; hold a RefPtr before taking the widget out of
    // its parent.
    if (!parent) return nullptr;
    return Vek::VekCast<T>(parent->FindObject(VekString(name), T::StaticGetClass(), VEK_GROUP_MULTIPLE));
}

Vek::Root* Root() { return Vek::Root::Get(); }

VekString Text(const char* key) { return Root()->GetString(VekString(key)); }

void SetText(Vek::GUIWidget* widget, const VekString& text) {
    if (!widget) return;
    // The text passed in is already looked up, so the label must not be taken for a string table
    // key. ShowDaredevilLossWarning does the opposite: it turns m_Table on and gives a key.
    widget->m_Table = false;
    widget->SetLabel(text);
}

f32 Global(const char* name) { return KryGameData::GlobalFloat(name); }

// Moves the mark to the right of the number's drawn text, which the number's
// widget centres; the mark keeps its own height, on the number's line.
void PlaceAfterNumber(Vek::GUIWidget* mark, Vek::GUIWidget* number, f32 gap) {
    auto* text = Vek::VekCast<Vek::GUITextWidget>(number);
    if (!mark || !text) return;
    Vek::Font* font = text->GetFont();
    // A text widget without its own font is measured with the current drawer's default font. With
    // neither, the width stays 0 and the mark lands just right of the widget's centre.
    if (!font)
        if (Vek::IGUIDrawer* drawer = Vek::IGUIDrawer::GetCurrent()) font = drawer->GetDefaultFont();
    f32 width = 0;
    if (font) {
        const VekString shown = text->GetDisplayLabel();
        const Vek::TextRect r = text->m_FontScale != 1.0f
                                    ? font->GetTextRectScale(0, 0, shown.c_str(), text->m_FontScale)
                                    : font->GetTextRect(0, 0, shown.c_str());
        width = r.m_Right - r.m_Left;
    }
    // The right edge of centred text is the widget's middle plus half the text's width. For a
    // number at x 100 in a box 80 wide, with text 30 wide and a gap of 5, the text ends at 155 and
    // the mark goes to (30 + 80) / 2 + 100 + 5 = 160.
    mark->m_Position.m_X = (width + text->m_Size.m_X) / 2 + text->m_Position.m_X + gap;
}

// Leaves a widget out of the frame: removed from its parent's widgets.
void Drop(Vek::GUIWidget* widget) {
    // The parent's reference may be the last one, so a caller that still needs the widget must
    // hold it first, as FinishPresetUnlock does with the broken lock.
    if (widget) widget->RemoveFromParents();
}

// The look of a difficulty button, made with the drawer's button colours
// where the frame file gives none: its progress draws the unlock bar.
KryGUIButtonParam* DifficultyLook(Vek::GUIButton* button) {
    if (!button) return nullptr;
    // A look found under the name "style" is reused. That makes repeated calls cheap and lets the
    // per-frame progress updates reach the same object that the first call inserted.
    if (auto* look = FindChild<KryGUIButtonParam>(button, "style")) return look;
    Vek::RefPtr<KryGUIButtonParam> look(new KryGUIButtonParam(VekString("style")));
    if (KryGUIDrawer* drawer = KryGUIDrawer::Get()) {
        look->m_ActiveBackground = drawer->GetColor(12);
        look->m_ActiveDecoration = look->m_ActiveCaption = drawer->GetColor(13);
        look->m_DisabledBackground = drawer->GetColor(16);
        look->m_DisabledDecoration = look->m_DisabledCaption = drawer->GetColor(17);
    }
    // From here the button holds the look, which is why the plain pointer returned below outlives
    // the local RefPtr.
    button->InsertObject(look.Get(), Vek::kGuiWidgets, 1);
    return look.Get();
}

// The index is the tileset number that goes into the kTileset0 event ids and on to SetTileset, so
// the order matters as much as the names.
constexpr const char* kTilesetNames[3] = {"maze", "catacombs", "hell"};
// Index i stands for freeplay level i + 1: OnEvent turns a press on entry 0 into level 1. Level 0
// has no button.
constexpr const char* kDifficultyNames[4] = {"normal", "hard", "nightmare", "massacre"};

}  // namespace

// ---- rules ----------------------------------------------------------------------------------------

KryFlexiPlan::Preset KryFlexiPlan::GetPreset(u32 d, u32 scopeSeen, f32 bossFraction, f32 maxProgress) {
    // Five presets cover the scale in quarters, d = 0 to 4 giving 0 to 1. With scopeSeen 2 and
    // maxProgress 0.8, preset 3 (0.75) is inactive but available and so newly unlocked, while
    // preset 4 (1.0) stays out of reach.
    const f32 f = f32(d) * 0.25f;
    Preset p;
    p.m_Active = d <= scopeSeen;
    // A preset locks when even the quarter below it lies past the boss fraction. At 0.4, preset 2
    // (0.25) stays open and an active preset 3 (0.5) is locked. A negative fraction switches the
    // check off.
    p.m_QuestLocked = p.m_Active && bossFraction >= 0 && f - 0.25f > bossFraction;
    p.m_Available = f >= 0 && f <= maxProgress;
    p.m_NewlyUnlocked = d > scopeSeen && p.m_Available;
    return p;
}

KryFlexiPlan::Progress KryFlexiPlan::UnlockProgress(u8 n, f32 required, f32 done, f32 previousAtN, f32 openAtN) {
    Progress p;
    // Level 4 is the last one, so there is no next difficulty to measure and the default Progress
    // is returned.
    if (n >= 4) return p;
    // Nothing required (no table row): the difficulty waits for nothing more.
    if (required <= 0) return p;
    // The shares are taken against the mods required for the next difficulty. With 10 required, 6
    // done, 2 of them from the previous game and 5 planned, current is 0.6, previous 0.4, and
    // planned is 1.1 capped to 1. Only the planned share is capped here.
    p.m_Current = done / required;
    p.m_Previous = (done - previousAtN) / required;
    p.m_Planned = std::min((done + openAtN) / required, 1.0f);
    return p;
}

KryFlexiPlan::Progress KryFlexiPlan::UnlockProgress(const KryCharacter& hero) {
    const u8 n = hero.m_FreeplayLevel;
    KryvaneGame* root = KryvaneGame::Get();
    // The table is asked for levels below 4 only; for other levels the 0 makes the overload above
    // return its default.
    const f32 required = root && n < 4 ? root->GetFreeplayMods(n) : 0.0f;
    const std::vector<KryFlexiGame*> games = hero.GetGames();
    // The game at index 1 counts as the last gain only if it was played at the hero's present
    // level. The open game's planned length below is held to the same condition, because mods at
    // another level do not fill this bar.
    const f32 previous = games.size() > 1 && games[1]->m_FreeplayLevel == n ? games[1]->m_ModLength : 0.0f;
    const KryFlexiGame* open = hero.GetOpenGame();
    const f32 planned = open && open->m_FreeplayLevel == n ? open->m_ModLength : 0.0f;
    return UnlockProgress(n, required, hero.SumFreeplayMods(n), previous, planned);
}

KryFlexiPlan::DifficultyButton KryFlexiPlan::GetDifficultyButton(u32 i, u8 n, f32 previous, bool insane) {
    DifficultyButton b;
    // Buttons below the hero's level n are full, button n shows the partial share, and those above
    // are empty. For n = 2 and previous 0.4 the four fills are 1, 1, 0.4 and 0.
    b.m_Fill = i < n ? 1.0f : i == n ? std::clamp(previous, 0.0f, 1.0f) : 0.0f;
    // On insane, the difficulties below the highest one reached are closed: with n = 3, buttons 0
    // and 1 lock and 2 stays open. The signed casts matter, since n = 0 must give -1 and not wrap
    // to a huge number.
    b.m_Locked = insane && i < 3 && s32(i) < s32(n) - 1;
    b.m_Enabled = !b.m_Locked && b.m_Fill >= 1.0f;
    return b;
}

f32 KryFlexiPlan::LengthFor(f32 sliderValue, f32 played, f32 shortest) {
    // The slider's value counts from the start of the hero's play, so the mods already played are
    // taken off. With 12 played and a shortest game of 1, a value of 13.5 gives 1.5, while 12.5
    // gives 0.5 and therefore -1, which tells ApplySliderLength to move the slider to its lower
    // limit.
    const f32 length = sliderValue - played;
    return length < shortest ? -1.0f : length;
}

f32 KryFlexiPlan::DifficultyBarFill(f32 clock, f32 previous, f32 current) {
    // The bar rests on the old share for the first second, so the player sees where it stood, then
    // eases to the new one during the next second.
    if (clock < 1) return previous;
    if (clock >= 2) return current;
    // u runs from 0 to 2 over that second, with one quadratic half speeding up and the other
    // slowing down. At clock 1.25 a share of 0.125 of the way is done, at 1.5 half, at 1.75 0.875;
    // the halves meet without a jump.
    const f32 u = (clock - 1) * 2;
    const f32 e = u < 1 ? 0.5f * u * u : -0.5f * ((u - 1) * (u - 3) - 1);
    return previous + (current - previous) * e;
}

// The price grows by 10000 with each paid roll: 10000 for the first, 40000 after three. RollDice
// stops counting at 100, so the price ends at 1010000. Widening before the addition keeps the sum
// out of u8.
u32 KryFlexiPlan::DiceCost(u8 rolls) { return (u32(rolls) + 1) * 10000; }

bool KryFlexiPlan::DiceIsCharged(bool daredevil, u8 heroDifficulty) { return daredevil || heroDifficulty == 2; }

// Returns a bit for each mark inside the interval that excludes before and includes after. With
// marks at 0.2 and 0.4, a step from 0.1 to 0.4 sets bits 0 and 1, and the next step from 0.4 does
// not report the second again. A long frame can thus pass several marks without losing one.
u8 KryFlexiPlan::MarksPassed(const f32 (&marks)[4], f32 before, f32 after) {
    u8 passed = 0;
    for (u32 n = 0; n < 4; ++n)
        if (before < marks[n] && marks[n] <= after) passed |= u8(1u << n);
    return passed;
}

bool KryFlexiPlan::ShownInIntro(const VekString& child, f32 clock) {
    for (u32 n = 0; n < 4; ++n)
        if (child == kRevealedSections[n]) return clock >= kRevealMarks[n];
    // A child that is not one of the revealed sections has no mark to wait for and is drawn from
    // the intro's first frame.
    return true;
}

KryFlexiPlan::ProgressTip KryFlexiPlan::GetProgressTip(u8 n, bool progressUnchanged) {
    // The order of the tests decides: the completed state at level 4 wins over unchanged progress.
    // The flag says whether ShowProgressTooltip adds a second column with the percentages.
    if (n == 0) return {"cc_flexi_rew_prog_tip", true};
    if (n >= 4) return {"cc_flexi_rew_prog_fp_complete_tip", false};
    if (progressUnchanged) return {"cc_flexi_rew_prog_fp_noprog_tip", false};
    return {"cc_flexi_rew_prog_fp_tip", true};
}

VekString KryFlexiPlan::GetDifficultyUnlockedTitle(u32 level, u8 heroDifficulty) {
    char diff[48], title[160];
    // Level counts from 1 and the string keys from 0, so level 3 reads
    // "cc_flexi_fp_unlocked_diff_2".
    std::snprintf(diff, sizeof diff, "cc_flexi_fp_unlocked_diff_%d", s32(level) - 1);
    const char* key = heroDifficulty == 0 && level == 1 ? "cc_flexi_fp_unlocked_h_casual" : "cc_flexi_fp_unlocked_h";
    // The looked-up title serves as the format, so its text must take exactly one string. Both
    // temporaries live until snprintf returns, and a longer result is cut at 159 characters.
    std::snprintf(title, sizeof title, Text(key).c_str(), Text(diff).c_str());
    return VekString(title);
}

VekString KryFlexiPlan::GetDifficultyDescription(u32 level, u8 heroDifficulty) {
    // The empty result is a signal: ShowDifficultyTooltip opens no tooltip for it.
    if (heroDifficulty == 0 && level == 1) return VekString();
    char key[48];
    const s32 i = s32(level) - 1;
    // The hero's difficulty picks the wording. Level 3 reads "cc_flexi_fp_tool_casual_2" for 0,
    // "cc_flexi_fp_tool_2_insane" for 2 and "cc_flexi_fp_tool_2" otherwise.
    if (heroDifficulty == 0)
        std::snprintf(key, sizeof key, "cc_flexi_fp_tool_casual_%d", i);
    else if (heroDifficulty == 2)
        std::snprintf(key, sizeof key, "cc_flexi_fp_tool_%d_insane", i);
    else
        std::snprintf(key, sizeof key, "cc_flexi_fp_tool_%d", i);
    return Text(key);
}

// Scopes 0 and 1 earn nothing, 2 gives level 1 and 4 gives level 3, the cap. Testing for 1 first
// keeps the unsigned subtraction from wrapping.
u32 KryFlexiPlan::ScopeAchievementLevel(u32 scopeSeen) { return scopeSeen >= 1 ? std::min(scopeSeen - 1, 3u) : 0; }

// ---- the dice's price ------------------------------------------------------------------------------

KryFlexiDiceTooltip::KryFlexiDiceTooltip(s32 cost)
    : Vek::GUIFrame(VekString("dice tooltip"), 300, 200, 0), m_ShownCost(cost), m_DisplayedCost(f32(cost)) {
    Import(0, VekString("frames\\flexiframe_dice_tooltip.proto_frm"));
    // Set after the import, so the frame goes by this name whatever the frame file brings with it.
    SetName(VekString("dice tooltip"));
    // A box under the dice in the tooltips' look: no title over its price,
    // nothing behind it dimmed, no input taken from the frame's widgets.
    SetLabel(VekString());
    SetFadeBackground(false);
    m_BlockInput = false;
    if (!FindChild<KryGUIFrameParam>(this, "style")) {
        Vek::RefPtr<KryGUIFrameParam> look(new KryGUIFrameParam(VekString("style")));
        look->m_FrameStyle = KryGUIFrameParam::kTooltipStyle;
        InsertObject(look.Get(), Vek::kGuiWidgets, 1);
    }
    m_Cost.Reset(FindChild<Vek::GUIWidget>(this, "cost"));
    if (auto* cost = Vek::VekCast<Vek::GUITextWidget>(m_Cost.Get()); cost && KryGUIDrawerBase::s_Instance)
        cost->SetFont(KryGUIDrawerBase::s_Instance->GetFont(0));
    m_Warn.Reset(FindChild<Vek::GUIWidget>(this, "warn"));
    // The price's trailing code is the game drawer's gold icon.
    if (m_Cost.Get() && KryGUIDrawerBase::s_Instance)
        m_Cost.Get()->SetSpriteInfoArray(KryGUIDrawerBase::s_Instance->GetInlineIcons());
    ShowCost();
}

void KryFlexiDiceTooltip::ShowCost() {
    // Shows the whole number in m_ShownCost; the fractional m_DisplayedCost is kept apart, so the
    // count can move by less than one gold in an update.
    char text[32];
    // The trailing code draws the gold icon.
    std::snprintf(text, sizeof text, "%d\\s=", m_ShownCost);
    SetText(m_Cost.Get(), VekString(text));
}

bool KryFlexiDiceTooltip::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    // A negative target means that no count is running. RollDice sets a target and the count
    // clears it on arrival.
    if (m_TargetCost >= 0) {
        // Moves the shown price like a critically damped spring: decay approximates exp(-k), and
        // m_CountVelocity carries the speed between updates. A first step of 0.016 from 10000
        // towards 20000 has k = 0.32, decay near 0.726 and shows about 10413.
        const f32 step = f32(dt), k = 20.0f * step;
        const f32 decay = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
        const f32 move = ((m_DisplayedCost - m_TargetCost) * 20.0f + m_CountVelocity) * step;
        m_CountVelocity = (m_CountVelocity - move * 20.0f) * decay;
        // The second operand forces at least 0.05 of progress per update. Without it the spring
        // would creep ever closer to the target, and the dice, disabled while the price counts,
        // would be slow to come back.
        m_DisplayedCost =
            std::max(m_TargetCost + (m_DisplayedCost - m_TargetCost + move) * decay, m_DisplayedCost + 0.05f);
        // Arrival snaps to the exact price. A target at or below the shown value also ends here
        // within one update, so the price rolls upwards and does not roll down.
        if (m_DisplayedCost >= m_TargetCost) {
            m_DisplayedCost = m_TargetCost;
            m_TargetCost = -1;
        }
        // The label is rewritten only when the whole number changes.
        if (s32(m_DisplayedCost) != m_ShownCost) {
            m_ShownCost = s32(m_DisplayedCost);
            ShowCost();
        }
    }
    return Vek::GUIFrame::UpdateAt(dt, x, y, z);
}

void KryFlexiDiceTooltip::SetWarningVisible(bool show) {
    auto* warn = Vek::VekCast<Vek::GUITextWidget>(m_Warn.Get());
    // The text's alpha is the state. Leaving early when it already matches is essential, since
    // UpdateDiceButton calls this on each update and the box would otherwise change its height by
    // 20 every time.
    if (!warn || (warn->m_Color.A() > 0) == show) return;
    m_Size.m_Y += show ? 20.0f : -20.0f;
    warn->m_Color.SetA(show ? 255 : 0);
}

// ---- the frame --------------------------------------------------------------------------------------

KryFlexiFrame::KryFlexiFrame(const VekString& name, bool intro)
    : Vek::GUIFrame(name, 300, 200, 0), m_IntroClock(intro ? 0.0f : -1.0f) {
    // The open game has to be laid out before BuildLayout, which reads its length, tileset, level
    // and rewards. m_IntroClock starts at 0 for an intro and at -1 for none.
    KryCharacter* hero = Hero();
    // The plan starts from the shortest game.
    if (KryFlexiGame* game = OpenGame()) game->LayOut(Global("g_game_mod_min"));
    if (hero) hero->ClearAllLevelPrizes();
    if (KryCrosscutScreen* crosscut = KryCrosscutScreen::Get()) crosscut->SetFlexiZoomOut(true);
    // A hero who has reached freeplay starts with tilesets and difficulties; the others go
    // straight to the length, in layout 0, which has no back button.
    BuildLayout(hero && hero->m_FreeplayLevel > 0 ? 2 : 0);
    Root()->Log(Vek::kLogInfo, "KryFlexiFrame -> opened in layout %u", unsigned(m_Layout));
}

KryFlexiFrame::~KryFlexiFrame() {
    // Both Start and Cancel set m_Started. A frame destroyed without passing through either still
    // clears the levels it planned, so they do not stay behind in the open game.
    if (!m_Started)
        if (KryFlexiGame* game = OpenGame()) game->ClearLevels();
    if (KryCharacter* hero = Hero()) hero->m_NoticeFlags[2] = true;
    m_Glow = nullptr;
    // The dice button and its price box are linked to this frame as owner and are not among its
    // widgets, so they are unlinked by hand.
    DropDice();
}

KryCharacter* KryFlexiFrame::Hero() const {
    KryvaneGame* game = KryvaneGame::Get();
    // Null without a running game or a chosen character; callers check before using it.
    return game ? game->m_CurrentCharacter : nullptr;
}

KryFlexiGame* KryFlexiFrame::OpenGame() const {
    KryCharacter* hero = Hero();
    return hero ? hero->GetOpenGame() : nullptr;
}

bool KryFlexiFrame::IsBelowHighestDifficulty(s32 i) const {
    KryCharacter* hero = Hero();
    // i is a button index, one less than the freeplay level. For a hero at level 3, indices 0 and
    // 1 are below the highest and 2 is not. An index of -1, which Start passes for a game at level
    // 0, counts as below once the hero's level is at least 1.
    return hero && i < 3 && i < s32(hero->m_FreeplayLevel) - 1;
}

void KryFlexiFrame::BuildLayout(u8 layout) {
    // Stored first, because the builders and UpdateRewards branch on it. Layout 1 is the length
    // section reached from a difficulty button, with a way back; layout 0 is the same section on
    // its own.
    m_Layout = layout;
    if (layout == 2)
        BuildFreeplayLayout();
    else
        BuildLengthSection();
    const f32 w = f32(Root()->GetScreenWidth()), h = f32(Root()->GetScreenHeight());
    // Centres the frame on three quarters of the screen's width: on a screen 1920 wide, a frame
    // 600 wide starts at 1140.
    m_Position.m_X = w * 0.75f - m_Size.m_X * 0.5f;
    // Screens of 16:9 and wider put the frame at 48, narrower ones at 75. The test of h comes
    // first, so a zero height causes no division.
    m_Position.m_Y = h > 0 && w / h >= 1.7777778f ? 48.0f : 75.0f;
    if (auto* close = FindChild<Vek::GUIButton>(this, "btn_close")) close->SetEventID(kCancel);
    // The dice belongs to freeplay games. Rebuilding a layout makes it anew, since
    // CreateDiceButton drops the old one first.
    if (KryFlexiGame* game = OpenGame(); game && game->m_FreeplayLevel != 0)
        CreateDiceButton();
    else
        DropDice();
    // The rewards and the pad targets look up widgets in the tree, so both wait until the section
    // is built.
    UpdateRewards();
    RebuildPadNavigation(true);
}

void KryFlexiFrame::BuildLengthSection() {
    // The name is read before the import and put back after it, so lookups by the frame's name
    // still find it.
    const VekString name = GetName();
    m_Widgets.Clear(this, Vek::kGuiWidgets);
    Import(0, VekString("frames\\flexiframe.proto_frm"));
    SetName(name);
    KryCharacter* hero = Hero();
    KryvaneGame* root = KryvaneGame::Get();
    Vek::GUIWidget* mid = FindChild<Vek::GUIWidget>(this, "mid_section");
    // The frame file holds the slider's place; the slider stands there.
    if (Vek::GUIWidget* place = FindChild<Vek::GUIWidget>(mid, "flexi_slider")) {
        // If the frame file already holds a real slider it is used as it is; otherwise a new one
        // takes over the placeholder's position and size before the placeholder goes.
        m_Slider = Vek::VekCast<KryFlexiSlider>(place);
        if (!m_Slider) {
            m_Slider = new KryFlexiSlider(VekString("flexi_slider"));
            m_Slider->m_Position = place->m_Position;
            m_Slider->SetSize(place->m_Size.m_X, place->m_Size.m_Y);
            Drop(place);
            mid->InsertObject(m_Slider.Get(), VEK_GROUP_DEFAULT, 1);
        }
    }
    // Even without a place in the file a slider exists. It is then outside the widget tree and not
    // drawn, but the code below can read and set its limits without checks.
    if (!m_Slider) m_Slider = new KryFlexiSlider(VekString("flexi_slider"));
    m_Slider->m_TopMargin = 32;
    m_Slider->m_TrackEnd = m_Slider->m_Size.m_Y - 46;
    m_Slider->m_KnobSnapping = 8;

    const u32 seen = root ? root->m_LastSeenScopeSize : 0;
    // seen is the longest scope the player has already been shown and scope grows past it with new
    // unlocks. Keeping them apart lets the presets below compare against the old state throughout
    // the loop.
    u32 scope = seen;
    const f32 boss = m_Slider->GetBossFraction();
    const f32 reach = root ? root->GetMaxCharacterProgress() : 0.0f;
    Vek::GUIButton* active = FindChild<Vek::GUIButton>(mid, "button_active");
    Vek::GUIButton* inactive = FindChild<Vek::GUIButton>(mid, "button_inactive");
    // The presets are copies of two template buttons in the frame file; if either template or the
    // section is absent, none are made.
    for (u32 d = 0; d < 5 && active && inactive && mid; ++d) {
        const KryFlexiPlan::Preset p = KryFlexiPlan::GetPreset(d, seen, boss, reach);
        char presetName[16];
        std::snprintf(presetName, sizeof presetName, "preset_%u", unsigned(d));
        Vek::RefPtr<Vek::Object> copy((p.m_Active ? active : inactive)->Duplicate(VekString(presetName)));
        auto* button = Vek::VekCast<Vek::GUIButton>(copy.Get());
        if (!button) continue;
        button->SetLabel(VekString());
        if (p.m_QuestLocked) {
            button->m_Enabled = false;
            button->SetTooltipText(Text("cc_flexi_locked_by_quest_tip"));
        }
        // A locked preset shows its padlock; the first newly reached one breaks it.
        if (!p.m_Active) {
            KryBreakWidget* lock = FindChild<KryBreakWidget>(button, "break");
            if (!lock) {
                Vek::RefPtr<KryBreakWidget> made(new KryBreakWidget(VekString("break"), "textures\\gui_kry.tex",
                                                                    "textures\\gui_kry.tex", 231, 171, 1.0f,
                                                                    button->m_Size.m_X - 34, button->m_Size.m_Y / 2));
                button->InsertObject(made.Get(), Vek::kGuiWidgets, 1);
                lock = made.Get();
            }
            // One lock breaks at a time, so the first newly unlocked preset within the slider's
            // reach takes m_RunningUnlock and FinishPresetUnlock starts the following ones. The
            // 0.001 absorbs rounding in the fractions.
            if (p.m_NewlyUnlocked && f32(d) * 0.25f <= m_Slider->GetUpperFraction() + 0.001f &&
                !m_RunningUnlock.Get()) {
                m_RunningUnlock.Reset(lock);
                // During the intro the lock is only noted; the kAboutClosed event starts it once
                // the explanation has been closed.
                if (m_IntroClock < 0) lock->PlayLockLoad();
            }
        }
        if (p.m_NewlyUnlocked) scope = std::max(scope, d);
        // Comes after the quest check, so a preset that is both quest locked and out of reach ends
        // with this tooltip.
        if (!p.m_Available) {
            button->m_Enabled = false;
            char key[40];
            std::snprintf(key, sizeof key, "cc_flexi_locked_ttip_%u", unsigned(d));
            button->SetTooltipText(Text(key));
            button->m_TooltipWidth = 360;
        }
        // The distance between the two templates sets the spacing. With the active one at x 20 and
        // the inactive one at 90, preset 3 goes to 20 + 3 * 70 = 230. Neither template may move
        // before the loop is done.
        button->m_Position.m_X = active->m_Position.m_X + f32(d) * (inactive->m_Position.m_X - active->m_Position.m_X);
        button->m_Position.m_Y = active->m_Position.m_Y + f32(d) * (inactive->m_Position.m_Y - active->m_Position.m_Y);
        button->SetEventID(kPreset0 + s32(d));
        char label[24];
        std::snprintf(label, sizeof label, "%s%u", Text("cc_flexi_b").c_str(), unsigned(d + 1));
        SetText(FindChild<Vek::GUIWidget>(button, "label"), VekString(label));
        if (hero) {
            const KryFlexiGame* game = OpenGame();
            // Estimates the play time of this preset for the hero's present depth and the open
            // game's level. Adding 0.5 before the cast rounds to whole minutes: 580 seconds are
            // 9.67, which becomes 10.
            const f32 seconds = hero->GetPlayerGameTime(f32(d), hero->GetTotalMod(), game ? game->m_FreeplayLevel : 0);
            char minutes[64];
            std::snprintf(minutes, sizeof minutes, Text("cc_flexi_min").c_str(), s32(seconds / 60 + 0.5f));
            SetText(FindChild<Vek::GUIWidget>(button, "time"), VekString(minutes));
        }
        mid->InsertObject(button, VEK_GROUP_DEFAULT, 1);
        m_Presets[d].Reset(button);
    }
    // The active template stays for the presets whose locks break later.
    if (active) m_ActiveTemplate = active;
    // The templates leave the section only now, as each pass of the loop copies them and reads
    // their positions.
    Drop(active);
    Drop(inactive);
    if (root && scope != seen) root->m_LastSeenScopeSize = u8(scope);
    // The slider reaches a newly unlocked length once its lock has broken.
    m_Slider->m_UnlockedShare = std::clamp(f32(m_RunningUnlock.Get() ? seen : scope) * 0.25f, 0.0f, 1.0f);
    // Limits are computed from the share just set and the value is clamped to them afterwards.
    // FinishPresetUnlock repeats the same order when it raises the share, for example from 0.25 to
    // 0.5 as preset 2 opens.
    m_Slider->ComputeLimits();
    m_Slider->ClampValue();

    m_StartButton.Reset(FindChild<Vek::GUIButton>(this, "btn_start"));
    if (Vek::GUIButton* start = m_StartButton.Get()) {
        start->SetEventID(kStart);
        if (KryGUIDrawerBase* drawer = KryGUIDrawerBase::s_Instance) start->SetFont(drawer->GetFont(0));
        // Alone in layout 0, the start button is centred; ceil keeps it on a whole pixel.
        if (m_Layout == 0) start->m_Position.m_X = std::ceil((m_Size.m_X - start->m_Size.m_X) * 0.5f);
    }
    if (Vek::GUIButton* back = FindChild<Vek::GUIButton>(this, "btn_back")) {
        if (m_Layout == 0)
            Drop(back);
        else
            back->SetEventID(kBack);
    }
    if (m_Layout == 1 && hero)
        if (KryFlexiGame* game = OpenGame()) m_Slider->SetValueImmediate(hero->GetTotalMod() + game->m_ModLength);
}

void KryFlexiFrame::BuildFreeplayLayout() {
    const VekString name = GetName();
    m_Widgets.Clear(this, Vek::kGuiWidgets);
    // Has to be cleared before SelectTileset below: without a slider, ApplySliderLength leaves the
    // game's length as it is, and OnEvent ignores preset ids.
    m_Slider = nullptr;
    Import(0, VekString("frames\\flexiframe_freeplay.proto_frm"));
    SetName(name);
    KryCharacter* hero = Hero();
    KryFlexiGame* game = OpenGame();
    Vek::GUIWidget* tilesets = FindChild<Vek::GUIWidget>(this, "tilesets");
    for (s32 t = 0; t < 3; ++t) {
        Vek::GUIWidget* entry = FindChild<Vek::GUIWidget>(tilesets, kTilesetNames[t]);
        m_Tilesets[t].Reset(entry);
        // The entry's name is its label's; its button carries no caption.
        if (auto* button = FindChild<Vek::GUIButton>(entry, "btn")) {
            button->SetEventID(kTileset0 + t);
            button->SetLabel(VekString());
        }
        if (Vek::GUIWidget* label = FindChild<Vek::GUIWidget>(entry, "label")) label->SetSpriteInfoArray(TilesetIcon());
    }
    // A negative tileset counts as the first one. The value is kept as the basis for comparison:
    // leaving this tileset brings the daredevil warning, and Start clears the hero's mode flag
    // when the game ends up in another.
    m_TilesetAtBuild = game ? std::max<s8>(game->GetTileset(), 0) : 0;
    SelectTileset(m_TilesetAtBuild);
    const u8 n = hero ? hero->m_FreeplayLevel : 0;
    const KryFlexiPlan::Progress progress = hero ? KryFlexiPlan::UnlockProgress(*hero) : KryFlexiPlan::Progress{};
    Vek::GUIWidget* buttons = FindChild<Vek::GUIWidget>(this, "diff_buttons");
    for (u32 i = 0; i < 4; ++i) {
        Vek::GUIButton* button = FindChild<Vek::GUIButton>(buttons, kDifficultyNames[i]);
        m_DifficultyButtons[i].Reset(button);
        if (!button) continue;
        // The bar is built with the share before the last game, not the current one, so
        // UpdateFreeplayChoices can let it grow to the current share.
        const KryFlexiPlan::DifficultyButton b =
            KryFlexiPlan::GetDifficultyButton(i, n, progress.m_Previous, hero && hero->m_Difficulty == 2);
        button->m_Enabled = b.m_Enabled;
        button->SetEventID(kDifficulty0 + s32(i));
        if (!b.m_Enabled) {
            char key[48];
            if (b.m_Locked)
                std::snprintf(key, sizeof key, "cc_flexi_diff_locked_daredevil");
            else
                std::snprintf(key, sizeof key, "cc_flexi_diff_locked_%u", unsigned(i + 1));
            button->SetTooltipText(Text(key));
            button->m_TooltipWidth = 360;
        }
        if (auto* lock = FindChild<Vek::GUISpriteWidget>(button, "lock"))
            lock->m_Color = Vek::Color(255, 255, 255, b.m_Enabled ? 0 : 255);
        // Empty and full buttons both get progress 0 and so show no bar; only a share strictly
        // between the two is drawn.
        if (KryGUIButtonParam* look = DifficultyLook(button))
            look->SetProgress(b.m_Fill > 0 && b.m_Fill < 1 ? b.m_Fill : 0.0f);
    }
    // Starts the bar's clock; -1 stands for a clock that is not running.
    m_DifficultyBarClock = 0;
}

void KryFlexiFrame::SelectTileset(s32 tileset) {
    KryFlexiGame* game = OpenGame();
    // The choice goes into the game before the crosscut is rebuilt. ApplySelection rebuilds it
    // only on a change, whereas here it is rebuilt either way.
    if (game) ApplySelection(tileset, game->m_FreeplayLevel, false);
    // The crosscut's rebuild takes the progress bar along.
    if (KryCrosscutScreen* crosscut = KryCrosscutScreen::Get()) crosscut->Rebuild();
    const bool insane = Hero() && Hero()->m_Difficulty == 2;
    for (s32 t = 0; t < 3; ++t) {
        Vek::GUIWidget* entry = m_Tilesets[t].Get();
        if (!entry) continue;
        char key[24];
        std::snprintf(key, sizeof key, "cc_flexi_ts_%d", t);
        Vek::GUIWidget* label = FindChild<Vek::GUIWidget>(entry, "label");
        SetText(label, Text(key));
        auto* text = Vek::VekCast<Vek::GUITextWidget>(label);
        auto* button = FindChild<Vek::GUIButton>(entry, "btn");
        // The pressed state marks the chosen tileset. RegisterPadTargets skips pressed entries,
        // which is why the pad targets are rebuilt at the end.
        if (button) button->m_Pressed = t == tileset;
        if (text) text->m_Color = Vek::Color(t == tileset ? 0xffffffffu : 0x80cdba92u);
        // On insane the tilesets other than the given one are closed. Nothing here opens them
        // again; they come back with new widgets when the layout is rebuilt.
        if (button && insane && t != tileset) {
            button->m_Enabled = false;
            button->SetTooltipText(Text("cc_flexi_ts_tip_daredevil_disabled"));
        }
    }
    RebuildPadNavigation(true);
}

void KryFlexiFrame::ApplySliderLength(bool& changed) {
    KryCharacter* hero = Hero();
    KryFlexiGame* game = OpenGame();
    if (!m_Slider || !hero || !game) return;
    const f32 played = hero->GetTotalMod(), shortest = Global("g_game_mod_min");
    // The slider is the source of the length, and a value too close to the mods already played is
    // answered with -1. The slider then jumps to its lower limit and the length is read anew.
    f32 length = KryFlexiPlan::LengthFor(m_Slider->m_Value, played, shortest);
    if (length < 0) {
        m_Slider->SetValueImmediate(m_Slider->m_Lower);
        length = m_Slider->m_Value - played;
    }
    // changed is set but not reset here, so a change that the caller has already found is kept.
    // The comparison matters because this runs on each update in the length layouts.
    if (length > 0 && length != game->m_ModLength) {
        game->m_ModLength = length;
        changed = true;
    }
}

void KryFlexiFrame::ApplySelection(s32 tileset, u8 difficulty, bool randomize) {
    KryFlexiGame* game = OpenGame();
    KryCharacter* hero = Hero();
    if (!game || !hero) return;
    // Gathers what differs so that the costly regeneration below runs at most once, however many
    // values changed.
    bool changed = false;
    if (game->GetTileset() != tileset) {
        game->SetTileset(tileset);
        changed = true;
    }
    if (game->m_FreeplayLevel != difficulty) {
        game->m_FreeplayLevel = difficulty;
        changed = true;
    }
    ApplySliderLength(changed);
    if (randomize) {
        // Another path through the tileset, and another start in freeplay.
        KryvaneGame* root = KryvaneGame::Get();
        const std::vector<KryBalansTileset*> tilesets =
            root ? root->GetBalanceTilesets() : std::vector<KryBalansTileset*>();
        const s32 t = game->GetTileset();
        // The tileset number may be negative or past the list, and a tileset may have no paths.
        // The checks come in this order so that neither the indexing nor the modulo by the number
        // of paths can go wrong.
        if (t >= 0 && t < s32(tilesets.size()) && tilesets[size_t(t)] && tilesets[size_t(t)]->m_Paths.Size() > 0)
            hero->m_RandomPath = u8(Vek::GetRandomEngine().Next() % tilesets[size_t(t)]->m_Paths.Size());
        if (difficulty != 0) game->SetRandomFRModRef();
        // A roll counts as a change even when it lands on the same path, so the levels are
        // generated again.
        changed = true;
    }
    // UpdateLengthPresets calls this method on each update; with nothing new it must end here, or
    // the levels would be regenerated every frame.
    if (!changed) return;
    // The order below is fixed by what each step reads: regeneration replaces the levels, the
    // crosscut is rebuilt from them, the hero is set to the first of the new ones, and the
    // allocations must exist before UpdateRewards adds them up.
    game->RegenerateGameStructure(Global("g_level_mod_min"), Global("g_level_mod_max"));
    if (KryCrosscutScreen* crosscut = KryCrosscutScreen::Get()) crosscut->Rebuild();
    const std::vector<KryFlexiLevel*> levels = game->GetLevels();
    if (!levels.empty()) hero->SetCurrentLevel(levels.front());
    game->ComputeLevelAllocations();
    UpdateRewards();
}

void KryFlexiFrame::ShowProgressTooltip() {
    Vek::GUIWidget* widget = m_ProgressTip.Get();
    Vek::TooltipSystem* tips = Vek::TooltipSystem::Get();
    KryCharacter* hero = Hero();
    if (!widget || !tips || !hero) return;
    const Vek::Point3D_f32 at = widget->GetAbsolutePosition();
    Vek::ToolTip* tip = tips->StartTooltip(s32(at.m_X + widget->m_Size.m_X / 2), s32(at.m_Y), widget->m_TooltipWidth,
                                           100, Vek::IGUIDrawer::GetCurrent(), 9);
    if (!tip) return;
    // Uses the numbers that UpdateRewards stored last, so the tooltip agrees with the section it
    // explains.
    const KryFlexiPlan::ProgressTip kind =
        KryFlexiPlan::GetProgressTip(hero->m_FreeplayLevel, m_ProgressBefore == m_ProgressAfter);
    const Vek::Color white(0xFFFFFFFFu);
    tip->AddText(Text(kind.m_Heading).c_str(), 0, 0x10, white, nullptr, 10, 5, 10, 5, 1.2f);
    char depth[160], share[160];
    std::snprintf(depth, sizeof depth, Text("cc_flexi_rew_prog_tip_depth").c_str(), m_DepthBefore, m_DepthAfter);
    // One full-width column for the depth, or two halves when the percentages are shown beside it.
    // The looked-up texts are formats and must take two integers each.
    Vek::ToolTipColumns* columns =
        kind.m_TwoColumns ? tip->AddColumnsRelative({0.5, 0.5}) : tip->AddColumnsRelative({1.0});
    if (!columns) return;
    columns->m_Columns[0].AddText(depth, 0, 0x12, white, nullptr, 5, 5, 5, 5, 1.2f);
    if (!kind.m_TwoColumns) return;
    std::snprintf(share, sizeof share, Text("cc_flexi_rew_prog_tip_perc").c_str(), m_ProgressBefore, m_ProgressAfter);
    columns->m_Columns[1].AddText(share, 0, 0x12, white, nullptr, 5, 5, 5, 5, 1.2f);
}

void KryFlexiFrame::ShowDifficultyTooltip(Vek::GUIWidget* button, u32 level) {
    KryCharacter* hero = Hero();
    Vek::TooltipSystem* tips = Vek::TooltipSystem::Get();
    if (!hero || !tips || !button) return;
    const VekString description = KryFlexiPlan::GetDifficultyDescription(level, hero->m_Difficulty);
    // An empty description means there is nothing to explain, so no tooltip is started.
    if (description.empty()) return;
    char key[40];
    std::snprintf(key, sizeof key, "cc_flexi_fp_tool_h_%d", s32(level) - 1);
    const VekString title = Text(key);
    Vek::IGUIDrawer* drawer = Vek::IGUIDrawer::GetCurrent();
    // The box is as wide as the wider of title and description, at most 600, plus 40 for the
    // margins: a text of 450 gives 490, one of 800 gives 640. The fonts 8 and 0 and the scale 1.2
    // must match the AddText calls below, or the measure is wrong.
    f32 wide = 0;
    for (auto [text, font] : {std::pair{&title, 8}, std::pair{&description, 0}})
        if (Vek::Font* f = drawer ? drawer->GetFont(font) : nullptr) {
            const Vek::TextRect r = f->GetTextRectScale(0, 0, text->c_str(), 1.2f);
            wide = std::max(wide, r.m_Right - r.m_Left);
        }
    const Vek::Point3D_f32 at = button->GetAbsolutePosition();
    Vek::ToolTip* tip = tips->StartTooltip(s32(at.m_X + button->m_Size.m_X / 2), s32(at.m_Y - 10),
                                           s32(std::min(wide, 600.0f)) + 40, 100, drawer, 9);
    if (!tip) return;
    tip->AddText(title.c_str(), 8, 0x16, Vek::Color(0xFFFFFFFFu), nullptr, 10, 5, 10, 5, 1.2f);
    tip->AddDelimiter(10, Vek::kToolTipDefaultMargin, 10, Vek::kToolTipDefaultMargin);
    tip->AddText(description.c_str(), 0, 0x14, Vek::Color(0xFFFFFFFFu), nullptr, 10, 5, 10, 5, 1.2f);
}

void KryFlexiFrame::UpdateRewards() {
    // The freeplay layout has no rewards section, so its absence there is no error.
    if (m_Layout == 2) return;
    Vek::GUIWidget* section = FindChild<Vek::GUIWidget>(this, "rewards_section");
    if (!section) {
        Root()->Log(Vek::kLogError, "Rewards section not found");
        return;
    }
    KryCharacter* hero = Hero();
    KryFlexiGame* game = OpenGame();
    if (!hero || !game) return;
    u32 rewards = 0, gold = 0;
    for (KryFlexiLevel* level : game->GetLevels()) {
        const KryLevelAlloc* a = level->m_Alloc.get();
        // A level without an allocation adds nothing. Gold is summed apart from the other prizes,
        // as it has its own number on the frame.
        if (!a) continue;
        rewards += u32(a->m_Cards) + a->m_UpgradeCards + a->m_Components + a->m_GoldenKeys + a->m_HPScrolls +
                   a->m_ManaScrolls + a->m_ExpScrolls;
        gold += a->m_Gold;
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d+", s32(rewards));
    SetText(FindChild<Vek::GUIWidget>(section, "rewards_num"), VekString(buffer));
    if (auto* tip = FindChild<Vek::GUIWidget>(section, "tip_rewards"))
        tip->SetTooltipText(Text("cc_flexi_rew_rew_tip"));
    const f32 t = hero->GetTotalMod(), l = game->m_ModLength;
    // Depth is shown in tenths of a mod, cut to whole numbers: 3.25 played and 1.5 planned give 32
    // before and 47 after.
    m_DepthBefore = s32(t * 10);
    m_DepthAfter = s32((t + l) * 10);
    // Within the campaign the percentage runs over the campaign's length; past it, it is the share
    // of the next difficulty's requirement.
    if (t < KryFlexiGame::kCampaignMods) {
        m_ProgressBefore = s32(t * 100 / KryFlexiGame::kCampaignMods);
        m_ProgressAfter = s32((t + l) * 100 / KryFlexiGame::kCampaignMods);
    } else {
        const KryFlexiPlan::Progress p = KryFlexiPlan::UnlockProgress(*hero);
        m_ProgressBefore = s32(p.m_Current * 100);
        // A game below the hero's level does not count towards the next difficulty, so before and
        // after are equal, and the freeplay hero sees dashes where the gain would be.
        m_ProgressAfter = game->m_FreeplayLevel >= hero->m_FreeplayLevel ? s32(p.m_Planned * 100) : m_ProgressBefore;
    }
    Vek::GUIWidget* progress = FindChild<Vek::GUIWidget>(section, "progress_num");
    if (m_ProgressBefore == m_ProgressAfter && hero->m_FreeplayLevel > 0) {
        SetText(progress, VekString("---"));
        Drop(FindChild<Vek::GUIWidget>(section, "progress_num_percent"));
    } else {
        std::snprintf(buffer, sizeof buffer, "%d", m_ProgressAfter - m_ProgressBefore);
        SetText(progress, VekString(buffer));
        Vek::GUIWidget* percent = FindChild<Vek::GUIWidget>(section, "progress_num_percent");
        SetText(percent, VekString("%"));
        PlaceAfterNumber(percent, progress, 5);
    }
    // The frame draws the progress tooltip itself.
    m_ProgressTip.Reset(FindChild<Vek::GUIWidget>(section, "tip_progress"));
    // With its text emptied, the request reaches OnEvent, which recognises this widget and calls
    // ShowProgressTooltip.
    if (Vek::GUIWidget* tip = m_ProgressTip.Get()) tip->SetTooltipText(VekString());
    std::snprintf(buffer, sizeof buffer, "%d", s32(gold));
    Vek::GUIWidget* goldNum = FindChild<Vek::GUIWidget>(section, "gold_num");
    SetText(goldNum, VekString(buffer));
    PlaceAfterNumber(FindChild<Vek::GUIWidget>(section, "gold_icon"), goldNum, 24);
    if (auto* tip = FindChild<Vek::GUIWidget>(section, "tip_gold")) tip->SetTooltipText(Text("cc_flexi_rew_gold_tip"));
}

void KryFlexiFrame::OnCrosscutShown() {
    if (KryCrosscutScreen* crosscut = KryCrosscutScreen::Get()) {
        // The crosscut is brought up to date first; setting m_CrosscutReady then lets the intro
        // run, the planned game fade in and the start button work.
        crosscut->Rebuild();
        crosscut->m_ZoomShift = 0;
    }
    m_CrosscutReady = true;
}

void KryFlexiFrame::StartDifficultyUnlocks(s32 a) {
    KryCharacter* hero = Hero();
    if (!hero || m_Layout != 2 || a < 0 || a >= s32(hero->m_FreeplayLevel)) return;
    const s32 n = std::min<s32>(hero->m_FreeplayLevel, 4);
    // Begins a chain of breaking locks at button a. m_NextDifficulty holds the button to follow,
    // and UpdateFreeplayChoices takes it up when the running lock has finished.
    m_NextDifficulty = s8(a);
    for (s32 i = a; i <= n - 2; ++i)
        if (Vek::GUIButton* button = m_DifficultyButtons[i].Get()) {
            button->m_Enabled = false;
            if (KryGUIButtonParam* look = DifficultyLook(button)) look->SetProgress(0);
        }
    if (m_NextDifficulty < 4) {
        m_NextDifficulty = s8(a + 1);
        PlayDifficultyUnlock(a);
    }
}

// Length presets and difficulties share this one slot, so at most one lock breaks at a time. While
// it is filled, input is blocked, the dice is disabled and kCancel is refused.
bool KryFlexiFrame::UnlockRuns() const { return m_RunningUnlock.Get() != nullptr; }

void KryFlexiFrame::PlayDifficultyUnlock(s32 i) {
    if (UnlockRuns() || i < 0 || i > 3) return;
    Vek::GUIButton* button = m_DifficultyButtons[i].Get();
    if (!button) return;
    // Stays disabled while the lock breaks; UpdateFreeplayChoices enables the button when the
    // animation has finished.
    button->m_Enabled = false;
    Vek::GUISpriteWidget* lock = FindChild<Vek::GUISpriteWidget>(button, "lock");
    // The still padlock is made transparent and the breaking one is put in its position, so the
    // two are not seen together.
    if (lock) lock->m_Color = Vek::Color(255, 255, 255, 0);
    const Vek::Point3D_f32 at = lock ? lock->m_Position : Vek::Point3D_f32();
    Vek::RefPtr<KryBreakWidget> lockBreak(new KryBreakWidget(VekString("break"), "textures\\gui_kry.tex",
                                                             "textures\\gui_kry.tex", 231, 171, 2.0f, at.m_X, at.m_Y));
    button->InsertObject(lockBreak.Get(), Vek::kGuiWidgets, 1);
    m_RunningUnlock.Reset(lockBreak.Get());
    lockBreak->PlayLockLoad();
    Root()->Log(Vek::kLogInfo, "KryFlexiFrame -> the lock of difficulty %d breaks", i);
}

void KryFlexiFrame::UpdateFreeplayChoices(VekTime dt) {
    KryBreakWidget* running = m_RunningUnlock.Get();
    KryCharacter* hero = Hero();
    // First half: moves the bar of the next difficulty. The clock ends after two seconds, or at
    // once when the last game added nothing, and the bar is then set to the current share.
    if (m_DifficultyBarClock >= 0 && hero) {
        m_DifficultyBarClock += f32(dt);
        const u8 n = hero->m_FreeplayLevel;
        const KryFlexiPlan::Progress p = KryFlexiPlan::UnlockProgress(*hero);
        if (m_DifficultyBarClock >= 2 || p.m_Previous == p.m_Current) m_DifficultyBarClock = -1;
        // Nothing is drawn anew during the first second, because the bar was built with the old
        // share. The check of n also keeps the index inside the four buttons.
        if (n < 4 && (m_DifficultyBarClock < 0 || m_DifficultyBarClock >= 1))
            if (KryGUIButtonParam* look = DifficultyLook(m_DifficultyButtons[n].Get())) {
                const f32 fill = m_DifficultyBarClock < 0
                                     ? p.m_Current
                                     : KryFlexiPlan::DifficultyBarFill(m_DifficultyBarClock, p.m_Previous, p.m_Current);
                look->SetProgress(fill > 0 && fill < 1 ? fill : 0.0f);
            }
    }
    if (!running || !running->IsFinished() || !hero) return;
    const s32 n = std::min<s32>(hero->m_FreeplayLevel, 4);
    // Second half: the broken lock's parent tells which button it belonged to. Button i enables
    // level i + 1; if no button is found, the hero's own level is announced.
    s32 level = n;
    for (s32 i = 0; i < 4; ++i)
        for (Vek::ParentLink* link = running->GetParentLinks(); link; link = link->m_Next)
            if (Vek::GUIButton* button = m_DifficultyButtons[i].Get(); button && link->m_Parent == button) {
                button->m_Enabled = true;
                level = i + 1;
            }
    // Has to be emptied before the next lock starts, because PlayDifficultyUnlock returns at once
    // while the slot is taken.
    m_RunningUnlock.Reset(nullptr);
    KryGameHooks& hooks = KryGetGameHooks();
    if (Vek::AppObject* hud = hooks.m_HudLayer ? hooks.m_HudLayer() : nullptr) {
        Root()->Log(Vek::kLogInfo, "KryFlexiFrame -> difficulty %d unlocked: %s", level - 1,
                    KryFlexiPlan::GetDifficultyUnlockedTitle(level, hero->m_Difficulty).c_str());
        Vek::RefPtr<KryDifficultyUnlockedFrame> word(
            new KryDifficultyUnlockedFrame(KryFlexiPlan::GetDifficultyUnlockedTitle(level, hero->m_Difficulty),
                                           KryFlexiPlan::GetDifficultyDescription(level, hero->m_Difficulty)));
        hud->InsertObject(word.Get(), VEK_GROUP_DEFAULT, 0);
        m_UnlockedWord.Reset(word.Get());
    }
    // Follows the chain. For a hero at level 3 starting at button 1, button 2 comes next; then 3
    // exceeds n - 1 = 2 and the chain ends with -1.
    const s32 d = m_NextDifficulty;
    if (d <= 0) return;
    if (d > n - 1) {
        m_NextDifficulty = -1;
        return;
    }
    m_NextDifficulty = s8(d + 1);
    PlayDifficultyUnlock(d);
    // The button whose lock now breaks has been disabled, and the one before it enabled, so the
    // pad targets have changed.
    RebuildPadNavigation(true);
}

void KryFlexiFrame::ShowDaredevilLossWarning() {
    auto* box = new LumMessageBox2(VekString("loosing_daredevil"));
    // The box reports to this frame. OnEvent turns its button numbers into kWarnOk and
    // kWarnCancel, and the choice in question waits in m_PendingTileset or m_PendingDifficulty.
    box->Setup(this, VekString("cc_flexi_fp_loosing_daredevil_content"), 3, 0, true, true);
    box->m_Table = true;
    box->SetLabel(VekString("cc_flexi_fp_loosing_daredevil_title"));
    box->SetOkText(Text("kry_btn_ok"));
    box->SetCancelText(Text("kry_btn_cancel"));
    KryGameHooks& hooks = KryGetGameHooks();
    // With a HUD layer the box is handed over to it; without one nobody would hold the box, so it
    // is deleted here.
    if (Vek::AppObject* hud = hooks.m_HudLayer ? hooks.m_HudLayer() : nullptr)
        hud->InsertObject(box, VEK_GROUP_DEFAULT, 0);
    else
        delete box;
}

void KryFlexiFrame::Start() {
    KryCharacter* hero = Hero();
    KryFlexiGame* game = OpenGame();
    if (game && hero) {
        // The slider is settled on its value before ApplySelection reads it, so the game starts
        // with the length chosen last.
        if (m_Slider) m_Slider->SetValueImmediate(m_Slider->m_Value);
        ApplySelection(game->GetTileset(), game->m_FreeplayLevel, false);
        // The mode flag is lost by playing below the highest difficulty reached or outside the
        // tileset found at build. These are the cases for which OnEvent asks first. A level 3 hero
        // starting a level 2 game loses it, one starting at level 3 in the same tileset keeps it.
        if (hero->m_FreeplayLevel > 0 &&
            (IsBelowHighestDifficulty(s32(game->m_FreeplayLevel) - 1) || game->GetTileset() != m_TilesetAtBuild))
            hero->SetModeFlag(false);
        // Earth trickles down over the game about to be entered.
        if (KryCrosscutScreen* crosscut = KryCrosscutScreen::Get())
            if (const s32 page = crosscut->GetPageOfGame(game); page >= 0) crosscut->SpawnDirtOnPage(page);
        Root()->Log(Vek::kLogInfo, "KryFlexiFrame -> the game %s starts with %.2f mod in %u levels",
                    game->GetName().c_str(), double(game->m_ModLength), unsigned(game->GetLevelCount()));
    }
    if (hero) {
        hero->ClearAllLevelPrizes();
        // The count of paid rolls starts over, so the first roll for the next game costs 10000
        // again.
        hero->m_DiceLevel = 0;
    }
    // Set before closing, as the destructor would otherwise clear the levels the hero is about to
    // enter.
    m_Started = true;
    if (KryCrosscutScreen* crosscut = KryCrosscutScreen::Get()) {
        crosscut->SetFlexiZoomOut(false);
        crosscut->PlayLevelEffect(nullptr, "effects\\cc_new_level.vek");
    }
    Close(false);
    KryvaneGame* root = KryvaneGame::Get();
    KryGameHooks& hooks = KryGetGameHooks();
    // Above normal the game deals the hero's hand.
    if (game && root && game->m_FreeplayLevel > 1 && !root->IsCardImposingOff() && hooks.m_StartCardImposing)
        hooks.m_StartCardImposing();
    // Past the story or in another tileset, the player is asked once whether
    // they like the game.
    Vek::AppObject* hud = hooks.m_HudLayer ? hooks.m_HudLayer() : nullptr;
    if (hero && game && root && hud && (hero->GetModAtCurrentLevel() > 115 || game->GetTileset() >= 1) &&
        root->CanShowReview() && root->m_ReviewWindowStatus == 0)
        hud->InsertObject(Vek::RefPtr<KryGUIReviewFrame>(new KryGUIReviewFrame(VekString("review frame"))).Get(),
                          VEK_GROUP_DEFAULT, 0);
}

void KryFlexiFrame::Cancel() {
    // The levels go before the crosscut is rebuilt below, so the rebuilt picture no longer
    // contains them.
    if (KryFlexiGame* game = OpenGame()) game->ClearLevels();
    // Stops RenderBackground from drawing the planned game while the frame closes.
    m_CrosscutReady = false;
    m_Started = true;
    if (KryCrosscutScreen* crosscut = KryCrosscutScreen::Get()) {
        crosscut->Rebuild();
        crosscut->SetFlexiZoomOut(false);
    }
    Root()->Log(Vek::kLogInfo, "KryFlexiFrame -> cancelled");
    Close(false);
}

bool KryFlexiFrame::OnEvent(Vek::Event& event) {
    if (event.Is(Vek::TooltipRequestEvent::Kind)) {
        // The progress tip is drawn by this frame, so its request ends here. Other requests also
        // go on to the base class, which handles the ordinary tooltip texts.
        if (event.m_Sender && event.m_Sender == m_ProgressTip.Get()) {
            ShowProgressTooltip();
            return false;
        }
        auto* button = Vek::VekCast<Vek::GUIButton>(event.m_Sender);
        // The parameters 201 to 209 give levels 1 to 9. A disabled button gets no difficulty
        // tooltip, since its own text says why it is locked.
        const s32 level = event.m_Param - 200;
        if (button && button->m_Enabled && level >= 1 && level <= 9) ShowDifficultyTooltip(button, u32(level));
        return Vek::GUIFrame::OnEvent(event);
    }
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return Vek::GUIFrame::OnEvent(event);
    KryFlexiGame* game = OpenGame();
    KryCharacter* hero = Hero();
    s32 id = event.m_Param;
    // The daredevil warning answers with its own button numbers.
    if (Vek::VekCast<LumMessageBox2>(event.m_Sender)) id = id == 1 ? kWarnOk : kWarnCancel;
    switch (id) {
        case kStart: {
            KryCrosscutScreen* crosscut = KryCrosscutScreen::Get();
            // Starting is refused until the crosscut has been shown, even though the button can
            // already be pressed.
            if (!crosscut || !m_CrosscutReady) return false;
            Start();
            return false;
        }
        case kCancel:
            if (IntroRuns() || UnlockRuns()) return false;
            Cancel();
            return false;
        case kAboutClosed:
            m_About.Reset(nullptr);
            // A lock that was held back by the intro begins to break now; one that is already
            // breaking is left alone.
            if (KryBreakWidget* running = m_RunningUnlock.Get(); running && !running->IsBreaking())
                running->PlayLockLoad();
            if (m_Glow) m_Glow->Kill(0, 0, false);
            Root()->Log(Vek::kLogInfo, "KryFlexiFrame -> the explanation closed");
            return false;
        case kBack:
            // The tileset from the build is restored before the layout changes, because
            // BuildLayout(2) takes m_TilesetAtBuild from the game. The comparison behind the
            // daredevil warning thus keeps its starting point.
            if (game) ApplySelection(m_TilesetAtBuild, game->m_FreeplayLevel, false);
            BuildLayout(2);
            return false;
        case kWarnOk:
            // Repeats the held choice as a fresh event. The pending id is still set at this point,
            // so the branch below does not ask a second time; it clears the id and carries out the
            // choice.
            if (m_PendingDifficulty >= 0 || m_PendingTileset >= 0) {
                Vek::GUINotifyEvent again(m_PendingDifficulty >= 0 ? m_PendingDifficulty : m_PendingTileset, this);
                OnEvent(again);
            }
            return false;
        // Forgetting both ids lets the next press on such a choice ask again.
        case kWarnCancel: m_PendingDifficulty = m_PendingTileset = -1; return false;
        case kDice: RollDice(); return false;
        default: break;
    }
    if (id >= kPreset0 && id < kPreset0 + 5 && m_Slider && hero) {
        const f32 shortest = Global("g_game_mod_min"), longest = Global("g_game_mod_max");
        // Preset ids step through the span from shortest to longest in quarters. With 12 mods
        // played and limits of 1 and 5, preset 2 sets the slider to 12 + 1 + 4 * 0.5 = 15, a game
        // of length 3. The next update passes it on to the game.
        m_Slider->m_Value = hero->GetTotalMod() + shortest + (longest - shortest) * f32(id - kPreset0) * 0.25f;
        m_Slider->ClampValue();
        return false;
    }
    if (id >= kTileset0 && id < kTileset0 + 3) {
        const s32 t = id - kTileset0;
        if (hero && hero->m_ModeFlag && m_PendingTileset < 0 && t != m_TilesetAtBuild) {
            m_PendingTileset = id;
            ShowDaredevilLossWarning();
            return false;
        }
        m_PendingTileset = -1;
        SelectTileset(t);
        return false;
    }
    if (id >= kDifficulty0 && id < kDifficulty0 + 4) {
        const s32 i = id - kDifficulty0;
        // Warns about a step down before it is made; the pending id is tested so that the repeated
        // event from kWarnOk passes.
        if (hero && hero->m_ModeFlag && IsBelowHighestDifficulty(i) && m_PendingDifficulty < 0) {
            m_PendingDifficulty = id;
            ShowDaredevilLossWarning();
            return false;
        }
        m_PendingDifficulty = -1;
        if (game) {
            // The length layout is built first, so that ApplySelection finds the slider and the
            // rewards section in place. Button i stands for level i + 1.
            BuildLayout(1);
            ApplySelection(game->GetTileset(), u8(i + 1), false);
        }
        return false;
    }
    return true;
}

bool KryFlexiFrame::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    // An event handled during the update can close this frame, so it holds itself until the method
    // has returned.
    Vek::RefPtr<KryFlexiFrame> self(this);
    // The crosscut's planned game fades in over a fifth of a second once it is ready.
    if (m_CrosscutReady) m_Fade = std::min(1.0f, m_Fade + 5.0f * f32(dt));
    if (Vek::EffectInstObj* glow = m_Glow.Get()) {
        glow->SetPosition({m_Position.m_X + x + m_Size.m_X / 2, m_Position.m_Y + y + m_Size.m_Y / 2, 0});
        glow->Update(dt);
    }
    if (m_DiceButton) UpdateDiceButton(dt);
    if (m_IntroClock >= 0) {
        UpdateIntro(dt, x, y, z);
        return true;
    }
    Vek::InputState& input = Root()->GetInput();
    // While a lock breaks, neither the shortcuts nor the widgets react.
    if (UnlockRuns() && !IntroRuns()) input.BlockForFrame();
    // Escape or the pad's back button cancel; its confirm button starts.
    const Vek::VekController* pad = input.m_InputBlocked ? nullptr : input.m_ActiveController;
    if (input.IsKeyPressed(0x1B) || (pad && pad->IsButtonPressed(Vek::kPadB))) {
        Vek::GUINotifyEvent cancel(kCancel, this);
        OnEvent(cancel);
        return false;
    }
    // The freeplay layout has no start button, so the confirm button starts a game only from the
    // length layouts.
    if (pad && m_Layout != 2 && pad->IsButtonPressed(Vek::kPadA)) {
        Vek::GUINotifyEvent start(kStart, this);
        OnEvent(start);
        return false;
    }
    if (!Vek::GUIFrame::UpdateAt(dt, x, y, z)) return false;
    if (m_Layout != 2)
        UpdateLengthPresets();
    else
        UpdateFreeplayChoices(dt);
    ReportStart();
    return true;
}

void KryFlexiFrame::UpdateLengthPresets() {
    KryvaneGame* root = KryvaneGame::Get();
    // Dealt with first, so the achievement check and ApplySelection below already see the new
    // scope and limits.
    if (KryBreakWidget* running = m_RunningUnlock.Get(); running && running->IsFinished()) FinishPresetUnlock(running);
    // The walkthrough reference reads null once the walkthrough is gone; the slider's highlight
    // then ends with it.
    if (m_Highlighting && !m_Walkthrough.Get()) {
        m_Highlighting = false;
        if (m_Slider) m_Slider->m_Highlighted = false;
    }
    // Raises the record from what has been unlocked so far and does not lower it. It waits while a
    // lock breaks, since FinishPresetUnlock then does it for that length.
    if (root && root->m_LastSeenScopeSize >= 1 && !m_RunningUnlock.Get())
        if (LumAchievManager* achievements = LumAchievManager::Get()) {
            const u32 level = KryFlexiPlan::ScopeAchievementLevel(root->m_LastSeenScopeSize);
            const LumAchievManager::Record* record = achievements->GetRecord(1);
            if (record && record->m_Level < level) achievements->SetAchievementLevel(1, level);
        }
    // The slider sends no event here; its value is polled through ApplySelection, which does
    // nothing when the length is the same.
    if (KryFlexiGame* game = OpenGame()) ApplySelection(game->GetTileset(), game->m_FreeplayLevel, false);
}

void KryFlexiFrame::FinishPresetUnlock(KryBreakWidget* running) {
    // The lock's parent shows which preset it belongs to; -1 means that it hangs on none of them.
    s32 k = -1;
    for (s32 d = 0; d < 5; ++d)
        for (Vek::ParentLink* link = running->GetParentLinks(); link; link = link->m_Next)
            if (m_Presets[d].Get() && link->m_Parent == m_Presets[d].Get()) k = d;
    // Emptied ahead of the checks below, so that an early return does not leave the input blocked
    // by a finished lock.
    m_RunningUnlock.Reset(nullptr);
    Vek::GUIButton* old = k >= 0 ? m_Presets[k].Get() : nullptr;
    Vek::GUIWidget* mid = old ? FindChild<Vek::GUIWidget>(this, "mid_section") : nullptr;
    if (!old || !mid || !m_ActiveTemplate || !m_Slider) return;
    // The preset is made anew from the active template, in the old one's place.
    Vek::RefPtr<Vek::Object> copy(m_ActiveTemplate->Duplicate(old->GetName()));
    auto* button = Vek::VekCast<Vek::GUIButton>(copy.Get());
    if (!button) return;
    button->SetLabel(VekString());
    // The template carries its own captions, so the number and the minutes are taken over from the
    // old button.
    for (const char* part : {"label", "time"})
        if (Vek::GUIWidget* was = FindChild<Vek::GUIWidget>(old, part))
            SetText(FindChild<Vek::GUIWidget>(button, part), was->GetLabel());
    button->m_Position = old->m_Position;
    button->SetEventID(old->GetEventID());
    // The broken lock goes along into the new button.
    Vek::RefPtr<KryBreakWidget> broken(running);
    Drop(running);
    button->InsertObject(running, Vek::kGuiWidgets, 1);
    mid->InsertObject(button, VEK_GROUP_DEFAULT, 1);
    Drop(old);
    m_Presets[k].Reset(button);
    KryvaneGame* root = KryvaneGame::Get();
    if (root) root->m_LastSeenScopeSize = u8(k);
    // Now the slider may reach the new length: k = 2 gives a share of 0.5.
    m_Slider->m_UnlockedShare = std::clamp(f32(k) * 0.25f, 0.0f, 1.0f);
    m_Slider->ComputeLimits();
    m_Slider->ClampValue();
    Root()->Log(Vek::kLogInfo, "KryFlexiFrame -> length %d unlocked", k + 1);
    // The first extension is taught with a walkthrough; later ones raise the achievement, k = 2 to
    // level 1 and k = 4 to level 3.
    if (k == 1) {
        StartSliderWalkthrough();
    } else if (k > 1) {
        if (LumAchievManager* achievements = LumAchievManager::Get()) {
            const u32 level = KryFlexiPlan::ScopeAchievementLevel(u32(k));
            const LumAchievManager::Record* record = achievements->GetRecord(1);
            if (record && record->m_Level < level) achievements->SetAchievementLevel(1, level);
        }
    }
    // The next newly reached length breaks its lock in turn.
    const f32 reach = root ? root->GetMaxCharacterProgress() : 0.0f;
    // Continues the chain with the next preset, provided the hero's progress covers its quarter.
    // Its lock was inserted by BuildLengthSection, and m_RunningUnlock is free again by now.
    if (k + 1 < 5 && f32(k + 1) * 0.25f <= reach)
        if (Vek::GUIButton* next = m_Presets[k + 1].Get())
            if (KryBreakWidget* lock = FindChild<KryBreakWidget>(next, "break")) {
                m_RunningUnlock.Reset(lock);
                lock->PlayLockLoad();
            }
    // Pad targets are known by widget address. The old button is gone, so its replacement is named
    // as the one to select.
    RegisterPadTargets(button);
}

void KryFlexiFrame::RebuildPadNavigation(bool) { RegisterPadTargets(nullptr); }

void KryFlexiFrame::RegisterPadTargets(Vek::GUIWidget* current) {
    Vek::PadEmuLayer* layer = m_PadLayer;
    if (!layer) return;
    // Without a given widget the present selection is kept. Its id must be read before Clear
    // empties the targets.
    std::uintptr_t keep = std::uintptr_t(current);
    if (!keep && layer->m_Selected >= 0 && size_t(layer->m_Selected) < layer->m_Targets.size())
        keep = layer->m_Targets[size_t(layer->m_Selected)].m_Id;
    layer->Clear();
    // A target is the widget's rectangle on the screen, around its centre;
    // the area widget stands in for the button it holds.
    auto add = [&](Vek::GUIWidget* area, const Vek::GUIButton* button, bool onScreen) {
        // Disabled buttons are no targets, so whoever enables or disables a button has to rebuild
        // the targets afterwards.
        if (!area || !button || !button->m_Enabled) return;
        const Vek::TextRect r =
            onScreen ? Vek::TextRect{area->m_Position.m_X, area->m_Position.m_Y,
                                     area->m_Position.m_X + area->m_Size.m_X, area->m_Position.m_Y + area->m_Size.m_Y}
                     : ScreenRect(area);
        layer->AddTarget(std::uintptr_t(area) == keep, std::uintptr_t(area), true, -1, (r.m_Left + r.m_Right) / 2,
                         (r.m_Top + r.m_Bottom) / 2, r.m_Left, r.m_Top, r.m_Right, r.m_Bottom, 0, 1.0f);
    };
    auto addButton = [&](Vek::GUIButton* button) { add(button, button, false); };
    addButton(m_StartButton.Get());
    addButton(FindChild<Vek::GUIButton>(this, "btn_close"));
    addButton(FindChild<Vek::GUIButton>(this, "btn_back"));
    for (const auto& preset : m_Presets) addButton(preset.Get());
    for (const auto& entry : m_Tilesets) {
        const Vek::GUIButton* button = FindChild<Vek::GUIButton>(entry.Get(), "btn");
        if (button && !button->m_Pressed) add(entry.Get(), button, false);
    }
    for (const auto& button : m_DifficultyButtons) addButton(button.Get());
    // The dice stands in screen coordinates over the crosscut.
    add(m_DiceButton.Get(), m_DiceButton.Get(), true);
    // If the earlier selection is gone, the first preset among the targets is selected; a layout
    // without presets is left with no selection.
    if (layer->m_Selected >= 0) return;
    for (size_t i = 0; i < layer->m_Targets.size() && layer->m_Selected < 0; ++i)
        for (const auto& preset : m_Presets)
            if (preset.Get() && layer->m_Targets[i].m_Id == std::uintptr_t(preset.Get())) layer->m_Selected = s32(i);
}

Vek::TextRect KryFlexiFrame::ScreenRect(const Vek::GUIWidget* widget) const {
    // Adds up the positions from the widget through its parents to this frame, whose own position
    // is included at the start. With the frame at 1140, a section at 20 and a button at 10, the
    // left edge is 1170.
    f32 x = widget->m_Position.m_X + m_Position.m_X, y = widget->m_Position.m_Y + m_Position.m_Y;
    for (Vek::ParentLink* link = widget->GetParentLinks(); link;) {
        auto* parent = Vek::VekCast<Vek::GUIWidget>(link->m_Parent);
        if (!parent || parent == this) break;
        x += parent->m_Position.m_X;
        y += parent->m_Position.m_Y;
        link = parent->GetParentLinks();
    }
    return {x, y, x + widget->m_Size.m_X, y + widget->m_Size.m_Y};
}

void KryFlexiFrame::DropDice() {
    // Unlinks each part while the pointer is still valid and then clears it. This makes repeated
    // calls harmless, as happens when Close is followed by the destructor.
    if (m_DiceButton) UnlinkChild(m_DiceButton.Get(), Vek::kGuiOwnerLink);
    if (m_DiceTooltip) UnlinkChild(m_DiceTooltip.Get(), Vek::kGuiOwnerLink);
    m_DiceButton = nullptr;
    m_DiceTooltip = nullptr;
}

void KryFlexiFrame::CreateDiceButton() {
    DropDice();
    KryCharacter* hero = Hero();
    if (!hero) return;
    m_DiceButton = new Vek::GUIButton(VekString("btn_randomize"));
    m_DiceButton->SetSize(40, 40);
    m_DiceButton->m_Position = {-1000, -1000, 0};
    m_DiceButton->SetEventID(kDice);
    // Off the screen until its update places it over the first chamber.
    m_DiceButton->m_Enabled = false;
    Vek::RefPtr<KryGUIButtonParam> style(new KryGUIButtonParam(VekString("style")));
    style->m_ButtonType = 4;
    // Drawn at once: the frame's later pass clips to the frame, and the dice stands beside it.
    style->m_ForceDrawBelow = true;
    if (Vek::RefPtr<Vek::Texture> sheet = KrySelectScreen::LoadGuiTexture("textures\\gui_kry.tex")) {
        style->SetTexture(sheet.Get());
        // Sprite 230 needs a sheet of at least 231 sprites; a smaller one leaves the style without
        // a chosen sprite.
        if (sheet->GetSpriteCount() > 230) style->SetSpriteId(230);
    }
    m_DiceButton->InsertObject(style.Get(), Vek::kGuiWidgets, 1);
    // The frame hears the button (and the price) without holding it as a widget.
    LinkChild(m_DiceButton.Get(), Vek::kGuiOwnerLink, false);
    if (KryFlexiPlan::DiceIsCharged(hero->m_ModeFlag != 0, hero->m_Difficulty)) {
        m_DiceTooltip = new KryFlexiDiceTooltip(s32(KryFlexiPlan::DiceCost(hero->m_DiceLevel)));
        m_DiceTooltip->m_Position = {-1000, -1000, 0};
        // Runs a full second of updates in advance, ten steps of 0.1, so the price box has its
        // appearance behind it when it is first drawn.
        for (int i = 0; i < 10; ++i) m_DiceTooltip->UpdateAt(0.1f, 0, 0, 0);
        LinkChild(m_DiceTooltip.Get(), Vek::kGuiOwnerLink, false);
    } else {
        // A roll without a price has no box, so the button explains itself with an ordinary
        // tooltip.
        m_DiceButton->SetTooltipText(Text("cc_flexi_randomize_tip"));
    }
}

void KryFlexiFrame::UpdateDiceButton(VekTime dt) {
    Vek::GUIButton* button = m_DiceButton.Get();
    KryCharacter* hero = Hero();
    KryCrosscutScreen* crosscut = KryCrosscutScreen::Get();
    if (!button || !hero) return;
    // Counts down and stops at -1; RenderBackground draws the dice once the value is below 0.
    m_DiceCooldown = std::max(m_DiceCooldown - f32(dt), -1.0f);
    const bool charged = KryFlexiPlan::DiceIsCharged(hero->m_ModeFlag != 0, hero->m_Difficulty);
    const bool affordable = !charged || hero->m_Gold >= KryFlexiPlan::DiceCost(hero->m_DiceLevel);
    const bool valid = crosscut && crosscut->m_FirstChamberValid;
    if (valid) {
        // Places the dice left of the first chamber with 5 units of overlap: a chamber starting at
        // 300 puts a button 40 wide at 265.
        button->m_Position.m_X = crosscut->m_FirstChamberRect.m_Left + 5 - button->m_Size.m_X;
        button->m_Position.m_Y = crosscut->m_FirstChamberRect.m_Top + 10;
    }
    const bool was = button->m_Enabled;
    // Disabled without a chamber to stand at, without enough gold, while the price is still
    // counting up, or while a lock breaks.
    button->m_Enabled = valid && affordable && !(m_DiceTooltip && m_DiceTooltip->IsCounting()) && !UnlockRuns();
    // The button lies outside the frame: it takes the input the frame's own
    // widgets would, and uses it up.
    Vek::InputState& input = Root()->GetInput();
    // The block is lifted for this one button and then put back as it was, so the rest of the
    // update sees the earlier state.
    const u8 blocked = input.m_InputBlocked;
    input.m_InputBlocked = 0;
    // Pressing the dice sends an event to the frame from inside this call; the reference keeps the
    // button valid to the end of the method.
    Vek::RefPtr<Vek::GUIButton> hold(button);
    button->UpdateAt(dt, 0, 0, 0);
    input.m_InputBlocked = blocked;
    if (KryFlexiDiceTooltip* tip = m_DiceTooltip.Get()) {
        tip->SetWarningVisible(!affordable);
        // Centres the box under the button: 120 wide under a button 40 wide at 265, it starts at
        // 225.
        tip->m_Position.m_X = button->m_Position.m_X + (button->m_Size.m_X - tip->m_Size.m_X) / 2;
        tip->m_Position.m_Y = button->m_Position.m_Y + button->m_Size.m_Y + 10;
        tip->UpdateAt(dt, 0, 0, 0);
    }
    if (was != button->m_Enabled) RebuildPadNavigation(true);
}

void KryFlexiFrame::RollDice() {
    KryCharacter* hero = Hero();
    KryFlexiGame* game = OpenGame();
    if (!hero || !game) return;
    if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists())
        sounds->PlaySound(VekString("sound_kry\\rolldice.ogg"), 1.0f);
    if (!KryFlexiPlan::DiceIsCharged(hero->m_ModeFlag != 0, hero->m_Difficulty)) {
        ApplySelection(game->GetTileset(), game->m_FreeplayLevel, true);
        return;
    }
    // The price is taken before the roll count goes up, so the sum checked is the sum paid. Too
    // little gold ends the roll before the levels are touched.
    const u32 cost = KryFlexiPlan::DiceCost(hero->m_DiceLevel);
    if (hero->m_Gold < cost) return;
    ApplySelection(game->GetTileset(), game->m_FreeplayLevel, true);
    hero->m_Gold -= cost;
    hero->UpdateSlotPurchaseHint();
    if (hero->m_DiceLevel < 100) ++hero->m_DiceLevel;
    // Gives the box its next price to count up to: after the first paid roll, from 10000 to 20000.
    // The dice stays disabled until the count arrives.
    if (m_DiceTooltip) m_DiceTooltip->m_TargetCost = f32(KryFlexiPlan::DiceCost(hero->m_DiceLevel));
    Root()->Log(Vek::kLogInfo, "KryFlexiFrame -> the dice cost %u gold", unsigned(cost));
}

void KryFlexiFrame::Close(bool force) {
    // The dice leaves as closing begins and does not wait for the destructor.
    DropDice();
    Vek::GUIFrame::Close(force);
}

void KryFlexiFrame::StartSliderWalkthrough() {
    KryGameHooks& hooks = KryGetGameHooks();
    Vek::AppObject* hud = hooks.m_HudLayer ? hooks.m_HudLayer() : nullptr;
    if (!hud || !m_Slider) return;
    Vek::RefPtr<KryFlexiFrameController> walk(new KryFlexiFrameController(VekString("KryFlexiFrameController")));
    // The walkthrough finds the slider among the widgets of its section.
    Vek::GUIWidget* mid = FindChild<Vek::GUIWidget>(this, "mid_section");
    walk->m_Frame = mid ? mid : static_cast<Vek::GUIWidget*>(this);
    // Runs between the slider's present limits, so FinishPresetUnlock has to compute them before
    // it starts the walkthrough.
    walk->m_From = m_Slider->m_Lower;
    walk->m_To = m_Slider->m_Upper;
    walk->m_Speed = 3;
    m_Slider->m_Highlighted = true;
    m_Slider->m_Driven = 1;
    // Remembers that the highlight belongs to the walkthrough; UpdateLengthPresets switches it off
    // when the walkthrough is gone.
    m_Highlighting = true;
    m_Walkthrough.Reset(walk.Get());
    hud->InsertObject(walk.Get(), VEK_GROUP_DEFAULT, 0);
}

void KryFlexiFrame::UpdateIntro(VekTime dt, f32 x, f32 y, f32 z) {
    Root()->GetInput().BlockForFrame();
    // The frame itself appears as any other; its sections wait.
    if (m_State == Vek::kFrameAppearing) Vek::GUIFrame::UpdateAt(dt, x, y, z);
    // The sections wait for the crosscut behind the frame.
    if (!m_CrosscutReady) return;
    const f32 before = m_IntroClock;
    // The clock goes from 0 to 1 in three seconds, and the marks in KryFlexiPlan are given on that
    // scale.
    m_IntroClock = std::min(1.0f, m_IntroClock + f32(dt) / 3.0f);
    if (!m_Glow)
        if (Vek::EffectManager* effects = Vek::EffectManager::Get())
            m_Glow = effects->CreateObjInstance(VekString("effects\\flexiframe_glow.vek"), VekString("flexiframe_glow"),
                                                m_Position.m_X + m_Size.m_X / 2, m_Position.m_Y + m_Size.m_Y / 2, 0,
                                                false, false);
    const u8 stamps = KryFlexiPlan::MarksPassed(KryFlexiPlan::kRevealMarks, before, m_IntroClock);
    // Each section's stamp sounds a semitone above the one before, since the pitch is 2 to the
    // power n / 12: 1 for the first, about 1.19 for the fourth.
    for (u32 n = 0; n < 4; ++n)
        if (stamps & (1u << n)) {
            Root()->Log(Vek::kLogInfo, "KryFlexiFrame -> the intro stamps %s", KryFlexiPlan::kRevealedSections[n]);
            if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists())
                sounds->PlaySound(VekString("sound_kry\\flexi_unlock_stamp.ogg"), 1.0f, 0.0f,
                                  std::pow(2.0f, f32(n) / 12.0f));
        }
    const u8 dust = KryFlexiPlan::MarksPassed(KryFlexiPlan::kDustMarks, before, m_IntroClock) & ~m_DustFlags;
    KryGameHooks& hooks = KryGetGameHooks();
    Vek::AppObject* hud = hooks.m_HudLayer ? hooks.m_HudLayer() : nullptr;
    for (u32 n = 0; n < 4; ++n) {
        if (!(dust & (1u << n))) continue;
        // Marked before the checks below, so a puff that cannot be made now is not tried again.
        m_DustFlags |= u8(1u << n);
        Vek::GUIWidget* section = FindChild<Vek::GUIWidget>(this, KryFlexiPlan::kRevealedSections[n]);
        Vek::EffectManager* effects = Vek::EffectManager::Get();
        if (!section || !effects || !hud) continue;
        const Vek::Point3D_f32 at = section->GetAbsolutePosition();
        char file[48], name[24];
        std::snprintf(file, sizeof file, "effects\\flexiframe_dust_%u.vek", unsigned(n + 1));
        std::snprintf(name, sizeof name, "flexiframe_fx%u", unsigned(n + 1));
        Vek::RefPtr<Vek::EffectInstObj> puff(
            effects->CreateObjInstance(VekString(file), VekString(name), at.m_X + section->m_Size.m_X / 2,
                                       at.m_Y - (n == 3 ? 15.0f : 10.0f), 0, true, false));
        if (puff) hud->InsertObject(puff.Get(), VEK_GROUP_DEFAULT, 0);
    }
    if (m_IntroClock < 1) return;
    // Ends the intro: from here RenderContents draws the widgets the ordinary way. The
    // explanation's closing event then lets a waiting lock break and ends the glow.
    m_IntroClock = -1;
    if (hud) {
        Vek::RefPtr<KryAboutFlexiFrame> about(new KryAboutFlexiFrame());
        m_About.Reset(about.Get());
        hud->InsertObject(about.Get(), VEK_GROUP_DEFAULT, 0);
        Root()->Log(Vek::kLogInfo, "KryFlexiFrame -> the frame is explained");
    }
}

bool KryFlexiFrame::RenderContents(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    if (m_IntroClock < 0) return Vek::GUIFrame::RenderContents(dt, x, y, z, clip);
    // Draws from a copy that holds references, so the loop stays valid if the widget list changes
    // while a child is drawn.
    std::vector<Vek::RefPtr<Vek::GUIWidget>> children(m_Widgets.begin(), m_Widgets.end());
    const f32 cx = m_Position.m_X + x, cy = m_Position.m_Y + y, cz = m_Position.m_Z + z;
    for (const Vek::RefPtr<Vek::GUIWidget>& child : children)
        if (KryFlexiPlan::ShownInIntro(child->GetName(), m_IntroClock)) child->RenderAt(dt, cx, cy, cz, clip);
    return true;
}

bool KryFlexiFrame::RenderBackground(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    const bool drawn = Vek::GUIFrame::RenderBackground(dt, x, y, z, clip);
    // The planned game lights up in the crosscut behind the frame as it fades in.
    if (KryCrosscutScreen* crosscut = KryCrosscutScreen::Get(); crosscut && m_CrosscutReady) {
        // Drawn after the frame's background and before its contents; the blend mode is set back
        // for what follows.
        crosscut->RenderCrosscut(dt, 0, true, m_Fade);
        Vek::Graphics::SetBlendMode(1);
        if (m_DiceCooldown < 0 && m_DiceButton) {
            // The dice needs the game's drawer for its look. The previous one is put back
            // afterwards, so the frame's own widgets are drawn with the drawer they had.
            Vek::IGUIDrawer* before = Vek::IGUIDrawer::GetCurrent();
            if (KryGUIDrawer* drawer = KryGUIDrawer::Get()) Vek::IGUIDrawer::SetCurrent(drawer);
            m_DiceButton->RenderAt(dt, 0, 0, 0, nullptr);
            if (m_DiceTooltip) m_DiceTooltip->RenderAt(dt, 0, 0, 0, nullptr);
            Vek::IGUIDrawer::SetCurrent(before);
        }
    }
    return drawn;
}

bool KryFlexiFrame::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    const bool drawn = Vek::GUIFrame::RenderAt(dt, x, y, z, clip);
    if (Vek::EffectInstObj* glow = m_Glow.Get()) {
        // Follows the position passed to this call and is drawn after the frame, so the glow lies
        // over it.
        glow->SetPosition({m_Position.m_X + x + m_Size.m_X / 2, m_Position.m_Y + y + m_Size.m_Y / 2, 0});
        glow->Render(0);
        Vek::Graphics::SetBlendMode(1);
    }
    return drawn;
}

void KryFlexiFrame::ReportStart() {
    // The developer's report ("KRY_DEV_REPORT=1"): where the start button lies.
    static const bool report = std::getenv("KRY_DEV_REPORT") != nullptr;
    // The timer takes off a fixed 0.016 per call, whatever the real frame time, so with 0.5 on it
    // a report comes about every 32 calls.
    if (!report || (m_ReportTimer -= 0.016f) > 0) return;
    m_ReportTimer = 0.5f;
    // The explanation's or an unlocked difficulty's word: its ok.
    for (const auto& [word, what] : {std::pair{m_About.Get(), "about"}, std::pair{m_UnlockedWord.Get(), "unlocked"}}) {
        if (!word) continue;
        if (auto* ok = Vek::VekCast<Vek::GUIWidget>(
                word->FindObject(VekString("btn_close"), Vek::GUIButton::StaticGetClass(), VEK_GROUP_MULTIPLE))) {
            const f32 left = word->m_Position.m_X + ok->m_Position.m_X, top = word->m_Position.m_Y + ok->m_Position.m_Y;
            Root()->Log(Vek::kLogInfo, "KryDev -> flexi %s ok at %d %d %d %d", what, s32(left), s32(top),
                        s32(left + ok->m_Size.m_X), s32(top + ok->m_Size.m_Y));
        }
        // While one of the two words is open nothing behind it is reported, since its ok has to be
        // pressed first.
        return;
    }
    if (!m_CrosscutReady) return;
    if (m_Layout == 2) {
        // The buttons do not react while a lock breaks, so their places are held back until it has
        // finished.
        if (UnlockRuns()) return;
        // The dice once drawn over the first chamber, and the open
        // difficulties, to be chosen.
        if (const Vek::GUIButton* dice = m_DiceButton.Get(); dice && m_DiceCooldown < 0 && dice->m_Position.m_X > -1000)
            Root()->Log(Vek::kLogInfo, "KryDev -> flexi dice at %d %d %d %d, %s", s32(dice->m_Position.m_X),
                        s32(dice->m_Position.m_Y), s32(dice->m_Position.m_X + dice->m_Size.m_X),
                        s32(dice->m_Position.m_Y + dice->m_Size.m_Y), dice->m_Enabled ? "enabled" : "disabled");
        for (s32 i = 0; i < 4; ++i)
            if (const Vek::GUIButton* button = m_DifficultyButtons[i].Get(); button && button->m_Enabled) {
                const Vek::TextRect r = ScreenRect(button);
                Root()->Log(Vek::kLogInfo, "KryDev -> flexi difficulty %d at %d %d %d %d", i, s32(r.m_Left),
                            s32(r.m_Top), s32(r.m_Right), s32(r.m_Bottom));
            }
        return;
    }
    Vek::GUIButton* start = m_StartButton.Get();
    if (!start) return;
    const f32 left = m_Position.m_X + start->m_Position.m_X, top = m_Position.m_Y + start->m_Position.m_Y;
    Root()->Log(Vek::kLogInfo, "KryDev -> flexi start at %d %d %d %d", s32(left), s32(top),
                s32(left + start->m_Size.m_X), s32(top + start->m_Size.m_Y));
}
