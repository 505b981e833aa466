/*
 * Picks a question layout from the state of the hero's open game, shows it in the HUD layer and
 * carries out the answer. Buttons arrive through OnEvent, Escape and the pad through UpdateAt, and
 * both end in Answer, which closes the frame. The constructor fixes the layout and m_PadConfirms
 * once, so later changes to the game do not alter a question already on screen.
 */
#include "game/screens/kry_game_close_confirm.h"

#include "engine/core/root/input_source.h"
#include "engine/core/root/root.h"
#include "engine/gui/gui_events.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/screens/kry_crosscut_screen.h"
#include "game/screens/kry_summary_background.h"

VEK_IMPLEMENT_CLASS(KryGameCloseConfirmFrame, "KryGameCloseConfirmFrame",
                    Vek::ClassSpec<KryGameCloseConfirmFrame>().Base<Vek::GUIFrame>())

namespace {

constexpr u32 kVkEscape = 27;

KryCharacter* Hero() {
    KryvaneGame* game = KryvaneGame::Get();
    return game ? game->m_CurrentCharacter : nullptr;
}

}  // namespace

// Completion is tested first, so a completed quest gets the close layouts. A corpse outranks the
// warning flag, and an unfinished game that is no quest ignores both.
const char* KryGameCloseConfirmFrame::LayoutFile(bool quest, bool completed, bool corpse, bool warning) {
    if (completed) {
        if (corpse) return "frames\\close_game_corpse_frame.proto_frm";
        return warning ? "frames\\close_game_frame.proto_frm" : "frames\\close_game_frame_nowarn.proto_frm";
    }
    if (quest) return corpse ? "frames\\abandon_quest_corpse.proto_frm" : "frames\\abandon_quest.proto_frm";
    return "frames\\abandon_game.proto_frm";
}

KryGameCloseConfirmFrame::KryGameCloseConfirmFrame(bool quest, bool warning)
    : Vek::GUIFrame(VekString("name"), 300, 200, 0) {
    m_Quest = quest ? 1 : 0;
    KryCharacter* hero = Hero();
    KryFlexiGame* open = hero ? hero->GetOpenGame() : nullptr;
    const bool completed = open && open->IsCompleted();
    const bool corpse = hero && hero->GetCorpseLevel();
    m_PadConfirms = completed && !corpse;
    const char* layout = LayoutFile(quest, completed, corpse, warning);
    Vek::Root::Get()->Log(Vek::kLogInfo, "KryGameCloseConfirmFrame -> asking with %s", layout);
    Import(0, VekString(layout));
    CenterFrame();
    // Only buttons the imported layout really has become pad targets; "yes" is the one registered
    // with true.
    for (const char* button : {"yes", "no"})
        if (FindObject(VekString(button), Vek::GUIWidget::StaticGetClass(), Vek::kGuiWidgets))
            AddPadNavigationTarget(VekString(button), button[0] == 'y', 0, 0, 0, 0, 0, 0);
}

KryGameCloseConfirmFrame* KryGameCloseConfirmFrame::Open(bool quest, bool warning) {
    const KryGameHooks& hooks = KryGetGameHooks();
    Vek::AppObject* hud = hooks.m_HudLayer ? hooks.m_HudLayer() : nullptr;
    if (!hud) {
        Vek::Root::Get()->Log(Vek::kLogError, "KryGameCloseConfirmFrame::Open -> no HUD layer");
        return nullptr;
    }
    // The local reference holds the frame while it is being inserted. The raw pointer returned
    // carries no reference, so a caller must not rely on it to keep the frame alive.
    Vek::RefPtr<KryGameCloseConfirmFrame> frame(new KryGameCloseConfirmFrame(quest, warning));
    hud->InsertObject(frame.Get(), 0, 0);
    return frame.Get();
}

KryGameCloseConfirmFrame::~KryGameCloseConfirmFrame() = default;

void KryGameCloseConfirmFrame::Answer(s32 command) {
    KrySummaryBackgroundLayer* back = KrySummaryBackgroundLayer::Get();
    const bool close = command == kCloseCompleted;
    if (command == kAbandon || command == kAbandonQuest)
        if (KryCrosscutScreen* screen = KryCrosscutScreen::Get()) screen->CloseOpenGame();
    // Only kCloseCompleted turns both flags on; cancelling and abandoning turn them off. Without a
    // background layer the answer still closes the frame.
    if (back) {
        back->m_Active = close;
        back->m_SummaryRequested = close;
    }
    Close(false);
}

bool KryGameCloseConfirmFrame::OnEvent(Vek::Event& event) {
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return Vek::GUIFrame::OnEvent(event);
    switch (event.m_Param) {
        case kCancel:
        case kCloseCompleted:
        case kAbandon:
        case kAbandonQuest: {
            // Answer closes the frame, which may drop its last reference; this one keeps it alive
            // until the return.
            Vek::RefPtr<KryGameCloseConfirmFrame> self(this);
            Answer(event.m_Param);
            return false;
        }
        default: return Vek::GUIFrame::OnEvent(event);
    }
}

bool KryGameCloseConfirmFrame::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    Vek::RefPtr<KryGameCloseConfirmFrame> self(this);
    // A frame on its way out takes no more input, so it cannot be answered twice.
    if (m_State != Vek::kFrameDisappearing) {
        Vek::InputState& input = Vek::Root::Get()->GetInput();
        // Blocked input silences the pad only; Escape is still read below.
        const Vek::VekController* pad = input.m_InputBlocked ? nullptr : input.m_ActiveController;
        if (input.IsKeyPressed(kVkEscape)) {
            Answer(kCancel);
            // Returning here keeps a pad button pressed in the same frame from giving a second
            // answer.
            return Vek::GUIFrame::UpdateAt(dt, 0, 0, 0);
        }
        // When m_PadConfirms is false, A does nothing, while B still cancels.
        if (pad && m_PadConfirms && pad->IsButtonPressed(Vek::kPadA))
            Answer(kCloseCompleted);
        else if (pad && pad->IsButtonPressed(Vek::kPadB))
            Answer(kCancel);
    }
    return Vek::GUIFrame::UpdateAt(dt, 0, 0, 0);
}
