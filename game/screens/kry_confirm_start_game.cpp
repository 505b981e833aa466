/*
 * Decides whether a run's start needs a warning and runs the dialog that shows it.
 * KryChooseStartWarning picks one warning or none from the hero's state and the game's switches.
 * In the dialog, the two buttons, Escape and the pad's B all end in OnEvent, which passes the
 * answer to the origin as a new notify event and closes the frame. The two derived dialogs supply
 * the frame file and the switch to clear.
 */
#include "game/screens/kry_confirm_start_game.h"

#include "engine/core/root/input_source.h"
#include "engine/core/root/root.h"
#include "engine/gui/gui_events.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"

#include <cmath>

VEK_IMPLEMENT_CLASS(KryConfirmStartGame, "KryConfirmStartGame",
                    Vek::ClassSpec<KryConfirmStartGame>().Base<Vek::GUIFrame>())
VEK_IMPLEMENT_CLASS(KryConfirmStartGameLowHP, "KryConfirmStartGameLowHP",
                    Vek::ClassSpec<KryConfirmStartGameLowHP>().ByName().Base<KryConfirmStartGame>())
VEK_IMPLEMENT_CLASS(KryConfirmStartGameCannotResurrect, "KryConfirmStartGameCannotResurrect",
                    Vek::ClassSpec<KryConfirmStartGameCannotResurrect>().ByName().Base<KryConfirmStartGame>())

namespace {

constexpr u32 kVkEscape = 27;

}  // namespace

// The power is taken in f64 and capped before the cast, because converting a value beyond the u32
// range is undefined. 22 deaths give 4194304000, which still fits; 23 would give 8388608000 and
// return 0xFFFFFFFF.
u32 KryResurrectionPrice(u32 deaths) {
    const f64 price = 1000.0 * std::pow(2.0, f64(deaths));
    return price >= 4294967295.0 ? 0xFFFFFFFFu : u32(price);
}

KryStartWarning KryChooseStartWarning(const KryvaneGame& game, const KryCharacter& hero) {
    // This difficulty is judged on gold alone and returns here, so a hero on it never gets the
    // low-health warning.
    if (hero.m_Difficulty == 2) {
        // Summed as u64 so two large amounts cannot wrap. After one death the price is 2000, and
        // 1500 + 500 just covers it: no warning.
        const u64 gold = u64(hero.m_Gold) + hero.m_CorpseGold;
        if (game.m_NoResurrectionStartWarning && gold < KryResurrectionPrice(hero.m_Deaths))
            return KryStartWarning::kCannotResurrect;
        return KryStartWarning::kNone;
    }
    // The maximum counts the game's health bonus, as the health ball shows it.
    const u16 maximum = hero.GetEffectiveMaxHitPoints();
    // The zero test guards the division. Exactly half still warns: 50 of 100 does, 51 of 100 does
    // not.
    if (game.m_LowHealthStartWarning && maximum > 0 && f32(hero.m_HitPoints) / f32(maximum) <= 0.5f)
        return KryStartWarning::kLowHealth;
    return KryStartWarning::kNone;
}

KryConfirmStartGame::KryConfirmStartGame(const VekString& name, Vek::Object* origin, const char* frameFile)
    : Vek::GUIFrame(name, 300, 200, 0) {
    m_Origin.Reset(origin);
    if (frameFile) Import(0, VekString(frameFile));
    SetName(name);
    CenterFrame();
    auto find = [this](const char* child, const Vek::Class* cls) {
        return FindObject(VekString(child), cls, Vek::kGuiWidgets);
    };
    if (auto* yes = Vek::VekCast<Vek::GUIWidget>(find("btn_yes", Vek::GUIWidget::StaticGetClass()))) yes->SetEventID(kYes);
    if (auto* no = Vek::VekCast<Vek::GUIWidget>(find("btn_no", Vek::GUIWidget::StaticGetClass()))) no->SetEventID(kNo);
    AddPadNavigationTarget(VekString("btn_yes"), true, 30, 20, 0, 0, 0, 0);
    AddPadNavigationTarget(VekString("btn_no"), false, 30, 20, 0, 0, 0, 0);
    if (auto* box = Vek::VekCast<Vek::GUICheckbox>(find("chk_dont_show_again", Vek::GUICheckbox::StaticGetClass()))) {
        box->m_Checked = false;
        m_DontShowAgain.Reset(box);
        AddPadNavigationTarget(VekString("chk_dont_show_again"), false, 15, box->m_Size.m_Y / 2, 0, 0, 0, 0);
    }
}

KryConfirmStartGame::~KryConfirmStartGame() = default;

bool KryConfirmStartGame::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    // Holds the dialog through this call: the no sent below closes it, and the base update still
    // runs on it afterwards.
    Vek::RefPtr<KryConfirmStartGame> self(this);
    CenterFrame();
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    const bool padB = input.m_ActiveController && !input.m_InputBlocked && input.m_ActiveController->IsButtonPressed(Vek::kPadB);
    // A frame that is already disappearing has had its answer, so a second press must not send
    // another.
    if (m_State != Vek::kFrameDisappearing && (input.IsKeyPressed(kVkEscape) || padB)) {
        Vek::GUINotifyEvent no(kNo, this);
        OnEvent(no);
        if (padB) input.BlockForFrame();
    }
    return Vek::GUIFrame::UpdateAt(dt, x, y, z);
}

bool KryConfirmStartGame::OnEvent(Vek::Event& event) {
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return Vek::GUIFrame::OnEvent(event);
    if (event.m_Param == kYes) {
        if (Vek::Object* origin = m_Origin.Get()) {
            Vek::GUINotifyEvent start(kYes, origin);
            origin->OnEvent(start);
        }
        // Read after the origin has handled the yes, through the weak pointer, as the box may be
        // gone by then.
        Vek::GUICheckbox* box = m_DontShowAgain.Get();
        if (KryvaneGame* game = KryvaneGame::Get(); game && box && box->m_Checked) SwitchOff(*game);
        Close(false);
        return false;
    }
    if (event.m_Param == kNo) {
        if (Vek::Object* origin = m_Origin.Get()) {
            Vek::GUINotifyEvent no(kNo, origin);
            origin->OnEvent(no);
        }
        Close(false);
        return false;
    }
    return true;
}

KryConfirmStartGameLowHP::KryConfirmStartGameLowHP(const VekString& name, Vek::Object* origin, bool modeFlag)
    : KryConfirmStartGame(name, origin,
                          modeFlag ? "frames\\low_hp_warning_daredevil.proto_frm" : "frames\\low_hp_warning.proto_frm") {}

// With 0 here KryChooseStartWarning passes over the low-health case at later starts.
void KryConfirmStartGameLowHP::SwitchOff(KryvaneGame& game) { game.m_LowHealthStartWarning = 0; }

KryConfirmStartGameCannotResurrect::KryConfirmStartGameCannotResurrect(const VekString& name, Vek::Object* origin)
    : KryConfirmStartGame(name, origin, "frames\\cannot_resurrect_warning.proto_frm") {}

void KryConfirmStartGameCannotResurrect::SwitchOff(KryvaneGame& game) { game.m_NoResurrectionStartWarning = 0; }
