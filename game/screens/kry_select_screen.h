#pragma once
// The character select screen ("SelectScreen", in the HUD layer): the
// picture behind it, the decorated bands, the bottom panel with one button
// per class (the chosen one wide, with its hero's name, level and
// difficulty), "enter" (create a hero, set out or continue) and "Back" to
// the launcher, and the hero of the chosen class standing in the picture,
// sliding in when the class changes. The picture is the town's, seen from
// its "Hero" frame, when the town draws under the screen. Clicking the
// chosen class again opens its slot window; "enter" on a hero not yet named
// opens the new-character window; a named hero sets out into the town (or,
// without a town, into its level), an interrupted run goes on in its level.

#include "engine/animation/hier_hierachy_widget.h"
#include "engine/core/object/app_object.h"
#include "engine/core/root/color.h"
#include "engine/core/root/singleton.h"
#include "engine/graphics/textures/texture.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_sprite_widget.h"
#include "game/gui/dialogs/kry_select_screen_gui_base.h"

class KryCharacter;
namespace Vek {
class EffectInstObj;
class NetworkConnection;
struct PadEmuLayer;
}  // namespace Vek

namespace KrySelectScreen {

// The chat button's two service icons while no connection is up: the
// first service lit for 3 s, a 1 s fade to the second, 3 s of it and a 1 s
// fade back (the clock runs over 8 s).
struct ChatIcons {
    Vek::Color m_Twitch;
    Vek::Color m_Mixer;
};
ChatIcons ChatIconsWhileDisconnected(f32 clock);

}  // namespace KrySelectScreen

class KrySelectScreenGUI : public Vek::AppObject, public Vek::SingletonEx<KrySelectScreenGUI> {
    VEK_DECLARE_CLASS(KrySelectScreenGUI)
    explicit KrySelectScreenGUI(const VekString& name = VekString("unnamed"));
    ~KrySelectScreenGUI() override;
    static KrySelectScreenGUI* Get() { return Vek::SingletonEx<KrySelectScreenGUI>::Get(); }

    enum : VekGroup { kGroupTop = 0, kGroupBottom = 1, kGroupUnder = 2, kGroupHeroes = 3, kGroupOver = 4 };
    // The GUI action ids the screen answers.
    enum : s32 { kBack = 1, kWarrior = 2, kRogue = 3, kMage = 4, kEnter = 5, kHallOfFame = 6, kChat = 7, kStart = 8 };
    // Bits of the game's unlock flags word.
    enum : u8 { kUnlockWindowShown = 1, kLockBreakShown = 2, kClassesEarned = 4 };

    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;
    bool OnEvent(Vek::Event& event) override;

    // The heroes in the picture: with store, (x, y, scale) become the view;
    // without it the stored view is used (the new-character window draws
    // them over itself).
    void RenderCharacters(bool store, f32 x, f32 y, VekTime t, f32 scale);
    // The current character again: after the slot window changed it, or a
    // hero was created or deleted.
    void RefreshCharacter();
    // The chosen hero's run: on in its level when it was interrupted, else
    // out into the town (without a town, into its level).
    void StartRun();
    void ChooseClass(s32 heroClass);
    void UpdateCharacterStatus(KryCharacter* character);
    void UpdateLayout(f32 screenHeight, f32 aspect);
    // The hero of the class in the picture, made again from the class's
    // character (none without one).
    void LoadCharacterAnim(s32 heroClass);
    // The heroes' lids ("eyes") close or open in a 0.05 s blend.
    void SwitchEyes(bool closed);
    // The bottom panel's chat button: event 7, its glow hidden, its icons held.
    void SetupChatButton(Vek::GUIButton* button);
    // The icons follow the bot's connection (none: never connected).
    void UpdateChatStatus(VekTime dt, const Vek::NetworkConnection* connection);
    // The chat game bot's options, with the streamers' disclaimer over them
    // while no login is stored.
    void OpenChatOptions();
    // Once per hero: the golden keys of its progress; keys to spend open the
    // word that quest mastering is open.
    void CheckGoldenKeys();

    // Whether the character's run goes on in the level it was left in.
    static bool CanContinue(const KryCharacter* character);
    static bool IsClassUnlocked(s32 heroClass);
    // The developer's class setting, when given.
    static void ApplyDevClass();
    // Level 50, freeplay past stage 3, a freeplay game of code 0x50 or more
    // in each of the three tilesets, and every card's variant upgraded twice.
    static bool HasMasteredGame(const KryCharacter* character);
    // The rogue and the mage are unlocked; their padlocks break one after
    // the other (the rogue's at once, the mage's after a second).
    void PrepareLockBreak();
    bool LockBreakRuns() const { return m_LockBreakTimer >= 0; }
    // "class_%d_lev" with the name, level and difficulty; "class_%d" for a
    // hero not yet named.
    static VekString ClassLabel(const KryCharacter* character);
    // The label id of "enter" for the character.
    static const char* EnterLabel(const KryCharacter* character);

    Vek::AppObjectGroup m_Top;
    Vek::AppObjectGroup m_Bottom;
    Vek::AppObjectGroup m_Under;
    Vek::AppObjectGroup m_Heroes;
    Vek::AppObjectGroup m_Over;
    Vek::RefPtr<Vek::Texture> m_GuiTexture;
    Vek::RefPtr<Vek::Texture> m_Picture;
    Vek::WeakPtr<Vek::GUIWidget> m_BottomPanel;
    Vek::WeakPtr<Vek::GUIButton> m_ClassButtons[3];
    Vek::WeakPtr<Vek::GUIButton> m_EnterButton;
    Vek::WeakPtr<Vek::GUISpriteWidget> m_Glow;
    Vek::WeakPtr<Vek::GUISpriteWidget> m_LoadingIcon;
    Vek::WeakPtr<Vek::GUIWidget> m_HallOfFame;
    Vek::WeakPtr<Vek::GUIButton> m_ChatButton;
    Vek::WeakPtr<Vek::GUISpriteWidget> m_ChatGlow;
    Vek::WeakPtr<Vek::GUISpriteWidget> m_ChatTwitchIcon;
    Vek::WeakPtr<Vek::GUISpriteWidget> m_ChatMixerIcon;
    f32 m_ChatBlinkClock = 0;
    bool m_ChatConnected = false;
    Vek::RefPtr<Vek::EffectInstObj> m_LockedEffect;
    // The padlocks of the rogue's and the mage's buttons while they break.
    Vek::WeakPtr<Vek::GUIWidget> m_LockBreak[2];
    bool m_LockLoaded[2] = {};
    f32 m_LockBreakTimer = -1.0f;
    bool m_UnlockWindowPending = false;
    bool m_LockNoticeOn = false;
    f32 m_LockNoticeAlpha = 0;
    Vek::PadEmuLayer* m_PadLayer = nullptr;
    s32 m_ClassButtonX[3] = {};
    Vek::RefPtr<Vek::HierHierachyWidget> m_HeroWidgets[3];
    VekString m_HeroFiles[3];
    f32 m_NoiseTime = -10000.0f;
    KrySelectScreen::BlinkClock m_Blink;
    s32 m_TargetClass = 0;
    s32 m_ShownClass = 0;
    f32 m_SlideProgress = 0;
    Vek::Point3D_f32 m_HeroBase{-510, 0, 0};
    f32 m_LoadingFade = 0;
    bool m_BlockingLatch = true;
    bool m_StartRequested = false;
    bool m_RunStarted = false;
    f32 m_ViewX = 0, m_ViewY = 0, m_ViewScale = 1;
    // The town handed the heroes' place since the last render.
    bool m_TownView = false;
    // The last render was over the town.
    bool m_OverTown = false;
    // The camera has left the heroes: the screen goes at its next update.
    bool m_CameraLeft = false;
    // 1 when the screen starts leaving for the town, down to 0; -3 once left.
    f32 m_LeaveCountdown = -1.0f;
    s32 m_Refreshes = 0;

private:
    void LoadPanel();
    void UpdateLockBreak(VekTime dt);
    void OpenUnlockWindow();
    void RebuildPadStops(f32 screenHeight);
    void DrawLockNotice();
    // The town has taken the view: the HUD comes back and the screen goes.
    void LeaveForTheTown();
    KryCharacter* Current() const;
};
