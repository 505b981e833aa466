/*
 * Builds and runs the window where the player switches between or empties the three save slots of
 * one hero class. The constructor loads the layout and texture; Setup must follow with the class,
 * since it looks up the row widgets, fills the rows, ticks the slot in use and places the pad
 * stops. Button ids then arrive in OnEvent, which turns them into a row and, through SlotOfRow,
 * into a slot number for the game. Changes to a slot end with a refresh of the select screen
 * behind the window. Deleting takes two events, joined by m_PendingDelete.
 */
#include "game/gui/dialogs/kry_character_slot_select_frame.h"

#include "engine/core/resources/string_table.h"
#include "engine/core/root/root.h"
#include "engine/graphics/text/font_manager.h"
#include "engine/gui/gui_events.h"
#include "engine/platform/input/pad_emulator.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/gui/dialogs/kry_select_screen_gui_base.h"
#include "launcher/core/lum_message_box.h"

#include <algorithm>
#include <string>

VEK_IMPLEMENT_CLASS(KryCharacterSlotSelectFrame, "KryCharacterSlotSelectFrame",
                    Vek::ClassSpec<KryCharacterSlotSelectFrame>().ByName().Base<Vek::GUIFrame>())

namespace {

// Base sprite ids; FillRow adds the hero class, so class 2 shows 892, or 1188 for a daredevil
// hero.
constexpr u32 kPortraitSprite = 890;
constexpr u32 kDaredevilPortraitSprite = 1186;
// The row in use reads in green (light: our buttons are dark).
constexpr u32 kChosenColor = 0xFF9CE07Au;
constexpr u32 kPlainColor = 0xFFEBE1CDu;

VekString Text(const std::string& key) { return Vek::Root::Get()->GetString(VekString(key)); }

// A null parent gives null, so callers can pass the result of an earlier lookup without testing it
// first.
template <class T>
T* FindChild(Vek::GUIWidget* parent, const std::string& name) {
    if (!parent) return nullptr;
    return Vek::VekCast<T>(parent->FindObject(VekString(name), T::StaticGetClass(), VEK_GROUP_MULTIPLE));
}

Vek::Color PlainColor() { return Vek::Color(kPlainColor); }

// Does nothing unless both hooks are set and a HUD layer exists. The screen is looked up by its
// class on every call, so no pointer to it is kept here.
void RefreshSelectScreen() {
    const KryGameHooks& hooks = KryGetGameHooks();
    if (!hooks.m_SelectScreenRefreshCharacter || !hooks.m_HudLayer) return;
    Vek::AppObject* hud = hooks.m_HudLayer();
    Vek::Class* cls = hud ? LumFindClass(KryClassNames::kSelectScreen) : nullptr;
    if (Vek::Object* screen = cls ? hud->FindObject(VekString(), cls, VEK_GROUP_MULTIPLE) : nullptr)
        hooks.m_SelectScreenRefreshCharacter(screen);
}

}  // namespace

KryCharacterSlotSelectFrame::KryCharacterSlotSelectFrame(const VekString& name) : Vek::GUIFrame(name, 300, 200, 0) {
    // The name is set after the import, so the caller's name stands whatever the layout file
    // brings along.
    Import(0, "frames\\character_select.proto_frm");
    SetName(name);
    // The member keeps a reference to the texture for as long as the window exists.
    m_GuiTexture = KrySelectScreen::LoadGuiTexture("textures\\gui_kry.tex");
    KrySelectScreen::GiveTexture(this, m_GuiTexture.Get());
    CenterFrame();
}

KryCharacterSlotSelectFrame::~KryCharacterSlotSelectFrame() = default;

// Both output flags are cleared first, so an early return for a missing game or an index outside
// 0..2 reports an unused row. A hero without a name counts as unused too.
VekString KryCharacterSlotSelectFrame::SlotLabel(KryvaneGame* game, s32 heroClass, s32 row, bool& used,
                                                 bool& daredevil) {
    used = daredevil = false;
    if (!game || heroClass < 0 || heroClass > 2 || row < 0 || row > 2) return Text("char_slot_unused");
    // The loaded hero of the slot is newer than its summary.
    const u8 slot = SlotOfRow(heroClass, row);
    VekString name;
    u32 level = 0, difficulty = 1;
    f32 progress = 0;
    // A loaded hero hides the summary even when it is unnamed: the name then stays empty and the
    // row reads as unused.
    if (KryCharacter* held = game->FindCharacterBySlot(slot)) {
        if (held->IsNamed()) {
            name = held->GetName();
            level = held->m_Level, difficulty = held->m_Difficulty, daredevil = held->m_ModeFlag != 0;
            progress = held->GetTotalMod();
        }
    } else {
        const KrySlotSummary& cell = game->m_SlotSummary[heroClass][row];
        name = cell.m_Name;
        level = cell.m_Level, difficulty = cell.m_Difficulty, daredevil = cell.m_ModeFlag != 0;
        progress = cell.m_TotalMod;
    }
    if (name.empty()) return Text("char_slot_unused");
    used = true;
    static const char* const kDifficulty[3] = {"wnd_diff_casual_lower", "wnd_diff_normal_lower", "wnd_diff_insane_lower"};
    // The text key depends on the class, "class_1_lev" for class 1. Level is raised to at least 1
    // and difficulty capped at 2, which keeps the index inside kDifficulty.
    const VekString label = Vek::FormatText(Text("class_" + std::to_string(heroClass) + "_lev"), 3, name,
                                            std::to_string(std::max<u32>(level, 1)),
                                            Text(kDifficulty[std::min<u32>(difficulty, 2)]));
    // Progress is a fraction, clamped and then rounded to the nearest percent: 0.374 gives 37.4 +
    // 0.5, cut to 37, and 1.2 gives 100.
    const s32 percent = s32(std::clamp(progress, 0.0f, 1.0f) * 100.0f + 0.5f);
    return label + "\n" + Vek::FormatText(Text("char_slot_progress"), 1, std::to_string(percent));
}

void KryCharacterSlotSelectFrame::Setup(s32 heroClass) {
    m_HeroClass = std::clamp(heroClass, 0, 2);
    const VekString title = Vek::FormatText(Text("char_slot_title"), 1, Text("class_" + std::to_string(m_HeroClass)));
    // The window's own title bar shows it.
    m_Table = false;
    SetLabel(title);
    if (Vek::GUITextWidget* text = FindChild<Vek::GUITextWidget>(this, "txt_title")) {
        // Holds the widget while it is taken out of the window, as the window's reference may be
        // the last one.
        Vek::RefPtr<Vek::GUITextWidget> hold(text);
        RemoveObject(text, VEK_GROUP_MULTIPLE);
    }
    m_Tick.Reset(FindChild<Vek::GUISpriteWidget>(this, "spr_tick"));
    for (s32 row = 0; row < 3; ++row) {
        m_SlotButtons[row].Reset(FindChild<Vek::GUIButton>(this, "slot" + std::to_string(row + 1) + "_btn"));
        m_DeleteButtons[row] = FindChild<Vek::GUIButton>(this, "slot" + std::to_string(row + 1) + "_del_btn");
        // A delete button that was found is still in the window, so it starts as shown. This must
        // be set before FillRow, whose ShowDelete acts on the difference from this flag.
        m_DeleteShown[row] = m_DeleteButtons[row].Get() != nullptr;
        FillRow(row);
    }
    KryvaneGame* game = KryvaneGame::Get();
    const u8 inUse = game ? game->m_CurrentSlot[m_HeroClass] : u8(m_HeroClass + 1);
    // Reverses SlotOfRow: slot 8 (class 1, row 2) gives 7 / 3 = 2. Without a game the first slot
    // of the class stands in, which gives row 0.
    MarkRow((inUse - 1) / 3);
    BuildPadTargets();
}

// Clears the layer before adding, so it can run again whenever a delete button comes or goes.
// Setup calls it once the rows are filled, because m_DeleteShown decides which stops exist.
void KryCharacterSlotSelectFrame::BuildPadTargets() {
    if (!m_PadLayer) return;
    m_PadLayer->Clear();
    auto add = [this](Vek::GUIWidget* w, bool select, f32 l, f32 t, f32 r, f32 b, f32 px, f32 py) {
        // Offsets count from the window's position plus the widget's own: with the window at 100
        // and a button at 20, px = 30 gives 150. The sums are taken now, so they don't follow a
        // later move.
        const f32 x = m_Position.m_X + w->m_Position.m_X, y = m_Position.m_Y + w->m_Position.m_Y;
        m_PadLayer->AddTarget(select, std::uintptr_t(w), true, -1, x + px, y + py, x + l, y + t, x + r, y + b, 0, 1.0f);
    };
    // Each row: its slot button and, for a used slot, its delete button.
    for (s32 row = 0; row < 3; ++row) {
        if (Vek::GUIButton* slot = m_SlotButtons[row].Get())
            add(slot, false, 170, 10, 200, slot->m_Size.m_Y + 20, 175, 30);
        if (Vek::GUIButton* del = m_DeleteButtons[row].Get(); del && m_DeleteShown[row])
            add(del, false, 0, 0, del->m_Size.m_X, del->m_Size.m_Y, 30, 30);
    }
    if (Vek::GUIButton* close = FindChild<Vek::GUIButton>(this, "close"))
        add(close, true, -150, 0, close->m_Size.m_X + 150, close->m_Size.m_Y, 30, 30);
}

// Rereads the slot from the game, so it serves both the first fill and the update after a delete.
// The colour of the text is left to MarkRow.
void KryCharacterSlotSelectFrame::FillRow(s32 row) {
    Vek::GUIButton* button = m_SlotButtons[row].Get();
    if (!button) return;
    bool used = false, daredevil = false;
    const VekString label = SlotLabel(KryvaneGame::Get(), m_HeroClass, row, used, daredevil);
    button->m_Table = false;
    if (Vek::GUITextWidget* params = FindChild<Vek::GUITextWidget>(button, "params")) {
        params->m_Table = false;
        // Two lines within the button.
        if (Vek::Font* small = Vek::FontManager::Get()->GetFont("fonts\\fontin11pt.vek_fnt", false)) params->SetFont(small);
        params->SetLabel(label);
        // The text sits in the child widget, so the button's own label is emptied to avoid drawing
        // it twice.
        button->SetLabel(VekString());
    } else {
        button->SetLabel(label);
    }
    if (Vek::GUISpriteWidget* icon = FindChild<Vek::GUISpriteWidget>(button, "icon"))
        icon->m_SpriteID = (daredevil ? kDaredevilPortraitSprite : kPortraitSprite) + u32(m_HeroClass);
    ShowDelete(row, used);
}

// Acts only when the state changes, so a button is neither inserted twice nor removed when already
// out. The flag is updated last because both tests need the old value.
void KryCharacterSlotSelectFrame::ShowDelete(s32 row, bool shown) {
    Vek::GUIButton* del = m_DeleteButtons[row].Get();
    if (!del) return;
    if (shown && !m_DeleteShown[row]) InsertObject(del, Vek::kGuiWidgets, 0);
    if (!shown && m_DeleteShown[row]) RemoveObject(del, VEK_GROUP_MULTIPLE);
    m_DeleteShown[row] = shown;
}

// Goes through all three rows, so the row marked before returns to the plain colour. The tick
// moves to the middle of the chosen button: top 80 and height 60 put it at 110.
void KryCharacterSlotSelectFrame::MarkRow(s32 row) {
    for (s32 r = 0; r < 3; ++r) {
        Vek::GUIButton* button = m_SlotButtons[r].Get();
        Vek::GUITextWidget* params = FindChild<Vek::GUITextWidget>(button, "params");
        if (params) params->m_Color = r == row ? Vek::Color(kChosenColor) : PlainColor();
        if (r == row && button)
            if (Vek::GUISpriteWidget* tick = m_Tick.Get())
                tick->m_Position.m_Y = button->m_Position.m_Y + button->m_Size.m_Y / 2;
    }
}

bool KryCharacterSlotSelectFrame::OnEvent(Vek::Event& event) {
    // Events other than notifications, and those this window sent itself, go to the base class.
    // Below, a handled id returns false and an unknown one true.
    if (!event.Is(Vek::GUINotifyEvent::Kind) || event.m_Sender == this) return Vek::GUIFrame::OnEvent(event);
    KryvaneGame* game = KryvaneGame::Get();
    const s32 id = event.m_Param;
    if (id == kClose) {
        Close(false);
    } else if (id >= kSlotFirst && id <= kSlotLast) {
        const s32 row = id - kSlotFirst;
        MarkRow(row);
        // The game switches slot before the refresh, so the select screen reads the new one.
        if (game) game->SelectSlot(SlotOfRow(m_HeroClass, row));
        RefreshSelectScreen();
    } else if (id >= kDeleteFirst && id <= kDeleteLast) {
        // The answer from the message box carries just its own button id, so the row to empty has
        // to be remembered here. Id 6 means row 1, which for class 0 is slot 4.
        m_PendingDelete = id;
        Vek::RefPtr<LumMessageBox2> box(new LumMessageBox2(VekString("char_slot_rem_title")));
        box->Setup(this, VekString("char_slot_rem_kry"), kLumMessageBoxOkButton | kLumMessageBoxCancelButton, 0, true,
                   false);
        // A weak pointer: UpdateAt takes it as the sign that the question is still open.
        m_Confirmation.Reset(box.Get());
        const KryGameHooks& hooks = KryGetGameHooks();
        if (Vek::AppObject* hud = hooks.m_HudLayer ? hooks.m_HudLayer() : nullptr)
            hud->InsertObject(box.Get(), VEK_GROUP_DEFAULT, 0);
    } else if (id == kLumMessageBoxOk && m_PendingDelete >= kDeleteFirst && m_PendingDelete <= kDeleteLast) {
        const s32 row = m_PendingDelete - kDeleteFirst;
        if (game) game->ClearCharacterSlot(SlotOfRow(m_HeroClass, row));
        FillRow(row);
        // The emptied row's delete button is gone, and its stop with it.
        BuildPadTargets();
        RefreshSelectScreen();
    } else {
        return true;
    }
    return false;
}

bool KryCharacterSlotSelectFrame::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    // Keeps the window alive to the end of this call, as closing may release the last other
    // reference.
    Vek::RefPtr<KryCharacterSlotSelectFrame> self(this);
    // Not while the confirmation is asked: its buttons lie outside.
    if (!m_Confirmation.Get() && m_State != Vek::kFrameDisappearing && IsClickedOutside(x, y, z)) Close(false);
    return Vek::GUIFrame::UpdateAt(dt, x, y, z);
}
