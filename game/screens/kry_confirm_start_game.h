#pragma once
// The warnings between a run's start and the run ("confirm_start"): low
// health (at half the hero's hearts or less) and, for an insane hero, that
// the gold would not pay for a resurrection. Yes hands the start back to
// the screen that asked (a GUI action 7 with the origin); no, Escape or a
// pad's B only close. "Do not show again" switches the warning off, on yes
// only.

#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_frame.h"

class KryCharacter;
class KryvaneGame;

enum class KryStartWarning { kNone, kLowHealth, kCannotResurrect };

// Which warning the hero's start needs, after the game's switches.
KryStartWarning KryChooseStartWarning(const KryvaneGame& game, const KryCharacter& hero);
// The gold the next resurrection costs: 1000 x 2^deaths.
u32 KryResurrectionPrice(u32 deaths);

class KryConfirmStartGame : public Vek::GUIFrame {
    VEK_DECLARE_CLASS(KryConfirmStartGame)
    explicit KryConfirmStartGame(const VekString& name = VekString("unnamed"), Vek::Object* origin = nullptr,
                                 const char* frameFile = nullptr);
    ~KryConfirmStartGame() override;

    enum : s32 { kYes = 7, kNo = 8 };

    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;

    Vek::WeakPtr<Vek::GUICheckbox> m_DontShowAgain;
    Vek::WeakPtr<Vek::Object> m_Origin;

protected:
    // The game's switch of this dialog's warning.
    virtual void SwitchOff(KryvaneGame& game) = 0;
};

class KryConfirmStartGameLowHP : public KryConfirmStartGame {
    VEK_DECLARE_CLASS(KryConfirmStartGameLowHP)
    explicit KryConfirmStartGameLowHP(const VekString& name = VekString("unnamed"), Vek::Object* origin = nullptr,
                                      bool modeFlag = false);

protected:
    void SwitchOff(KryvaneGame& game) override;
};

class KryConfirmStartGameCannotResurrect : public KryConfirmStartGame {
    VEK_DECLARE_CLASS(KryConfirmStartGameCannotResurrect)
    explicit KryConfirmStartGameCannotResurrect(const VekString& name = VekString("unnamed"),
                                                Vek::Object* origin = nullptr);

protected:
    void SwitchOff(KryvaneGame& game) override;
};
