#pragma once
// The game-length frame over the crosscut screen: before the next game
// begins the player chooses on its slider how far down the mod scale the
// game reaches, sees what the planned game holds (rewards, gold, progress),
// and, once freeplay is open, its tileset and freeplay difficulty. Every
// change lays the open game out anew; start keeps it, cancel clears its
// levels (the crosscut's new-game button opens the frame again).
//
// Layouts: 0 the first game's length, 1 the length of a chosen freeplay
// difficulty, 2 the freeplay choices.

#include "engine/core/root/singleton.h"
#include "engine/graphics/text/font.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_frame.h"
#include "game/gui/look/kry_break_widget.h"

class KryCharacter;
class KryFlexiGame;
class KryFlexiSlider;
namespace Vek {
class EffectInstObj;
}

// The frame's rules, apart from its widgets.
namespace KryFlexiPlan {

// Length preset d (0..4, at track share d / 4): built from the active or
// the inactive template, disabled by the quest entrance, reachable at all,
// and unlocked by this opening.
struct Preset {
    bool m_Active = false, m_QuestLocked = false, m_Available = false, m_NewlyUnlocked = false;
};
Preset GetPreset(u32 d, u32 scopeSeen, f32 bossFraction, f32 maxProgress);

// How far the freeplay difficulty after the highest unlocked one is: before
// the last game, now, and after the planned one (shares of its requirement).
struct Progress {
    f32 m_Previous = 1, m_Current = 1, m_Planned = 1;
};
// n unlocked difficulties, the required mods, those played at difficulty n,
// the previous game's and the open game's length when played at n (else 0).
Progress UnlockProgress(u8 n, f32 required, f32 done, f32 previousAtN, f32 openAtN);
Progress UnlockProgress(const KryCharacter& hero);

// Difficulty button i (0 normal .. 3 massacre) for n unlocked difficulties.
struct DifficultyButton {
    f32 m_Fill = 0;
    bool m_Locked = false, m_Enabled = false;
};
DifficultyButton GetDifficultyButton(u32 i, u8 n, f32 previous, bool insane);

// The game's length for the slider's chosen end; -1 below the shortest game.
f32 LengthFor(f32 sliderValue, f32 played, f32 shortest);

// The first opening's intro runs its clock from 0 to 1: the sections are
// stamped in at the reveal marks, each with a puff of dust a little before.
constexpr f32 kRevealMarks[4] = {0.3f, 0.5f, 0.7f, 0.9f};
constexpr f32 kDustMarks[4] = {0.25f, 0.45f, 0.65f, 0.85f};
constexpr const char* kRevealedSections[4] = {"head_section", "mid_section", "rewards_section", "btn_start"};
// The bar of the next locked difficulty at the clock of the freeplay
// layout: the share before the last game for a second, then eased to the
// share now over the next second.
f32 DifficultyBarFill(f32 clock, f32 previous, f32 current);

// The dice's price for a hero who has rolled it that often this time, and
// whether the hero pays it (daredevil or insane heroes do).
u32 DiceCost(u8 rolls);
bool DiceIsCharged(bool daredevil, u8 heroDifficulty);

// Bit n set: marks[n] lies in (before, after].
u8 MarksPassed(const f32 (&marks)[4], f32 before, f32 after);
// Whether the intro at that clock draws the frame's child of that name.
bool ShownInIntro(const VekString& child, f32 clock);
// The achievement of the lengths seen: its level for the scope size seen.
u32 ScopeAchievementLevel(u32 scopeSeen);

// The progress tooltip's heading for n unlocked freeplay difficulties, and
// whether it shows the share of the story beside the depth.
struct ProgressTip {
    const char* m_Heading;
    bool m_TwoColumns;
};
ProgressTip GetProgressTip(u8 n, bool progressUnchanged);

// The freeplay difficulty level (1 normal .. 4 massacre) as the hero's
// difficulty (0 casual, 1 normal, 2 insane) describes it; casual normal has
// no description.
VekString GetDifficultyUnlockedTitle(u32 level, u8 heroDifficulty);
VekString GetDifficultyDescription(u32 level, u8 heroDifficulty);

}  // namespace KryFlexiPlan

// The dice's price under the dice button: the shown price counts down to a
// new one after a roll, the warning shows while the gold does not reach it.
class KryFlexiDiceTooltip : public Vek::GUIFrame {
    VEK_DECLARE_CLASS(KryFlexiDiceTooltip)
    explicit KryFlexiDiceTooltip(s32 cost = 0);
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    void SetWarningVisible(bool show);
    bool IsCounting() const { return m_TargetCost >= 0; }

    Vek::WeakPtr<Vek::GUIWidget> m_Cost, m_Warn;
    s32 m_ShownCost = 0;
    f32 m_DisplayedCost = 0, m_TargetCost = -1, m_CountVelocity = 0;

private:
    void ShowCost();
};

class KryFlexiFrame : public Vek::GUIFrame, public Vek::SingletonEx<KryFlexiFrame> {
    VEK_DECLARE_CLASS(KryFlexiFrame)
    explicit KryFlexiFrame(const VekString& name = VekString("unnamed"), bool intro = false);
    ~KryFlexiFrame() override;
    void Close(bool force) override;
    static KryFlexiFrame* Get() { return Vek::SingletonEx<KryFlexiFrame>::Get(); }

    enum : s32 {
        kStart = 1,
        kCancel = 2,
        kBack = 3,
        kAboutClosed = 4,
        kTileset0 = 100,
        kDifficulty0 = 201,
        kPreset0 = 300,
        kDice = 400,
        kWarnOk = 99008,
        kWarnCancel = 99009,
    };

    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    bool RenderContents(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    bool RenderBackground(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;

    void OnCrosscutShown();
    void BuildLayout(u8 layout);
    void ApplySelection(s32 tileset, u8 difficulty, bool randomize);
    void UpdateRewards();
    void SelectTileset(s32 tileset);
    bool IsBelowHighestDifficulty(s32 i) const;
    void ShowDaredevilLossWarning();
    // The difficulties from index a to the highest unlocked break their
    // locks one after another, each told when its lock has broken.
    void StartDifficultyUnlocks(s32 a);
    void PlayDifficultyUnlock(s32 i);
    void UpdateFreeplayChoices(VekTime dt);
    // The pad's targets, each while enabled: start, close, back, the
    // presets, the tilesets not chosen, the difficulties and the dice. The
    // current target stays current, else the first enabled preset.
    void RebuildPadNavigation(bool deep) override;

    u8 GetLayout() const { return m_Layout; }
    KryFlexiSlider* GetSlider() const { return m_Slider.Get(); }
    bool IsStarted() const { return m_Started; }

    // The rewards section's progress widget; the frame shows its tooltip.
    Vek::WeakPtr<Vek::GUIWidget> m_ProgressTip;
    s32 m_ProgressBefore = 0, m_ProgressAfter = 0, m_DepthBefore = 0, m_DepthAfter = 0;
    Vek::WeakPtr<Vek::GUIButton> m_StartButton;
    Vek::RefPtr<KryFlexiSlider> m_Slider;
    Vek::WeakPtr<Vek::GUIButton> m_Presets[5];
    Vek::WeakPtr<Vek::GUIWidget> m_Tilesets[3];
    Vek::WeakPtr<Vek::GUIButton> m_DifficultyButtons[4];
    // The lock breaking now (one at a time) and the difficulty after it.
    Vek::WeakPtr<KryBreakWidget> m_RunningUnlock;
    Vek::RefPtr<Vek::GUIButton> m_ActiveTemplate;
    // The slider's walkthrough after the second length opened.
    Vek::WeakPtr<Vek::AppObject> m_Walkthrough;
    bool m_Highlighting = false;
    s8 m_NextDifficulty = -1;
    // The next locked difficulty's bar runs from 0 to 2 s once per build (-1 idle).
    f32 m_DifficultyBarClock = -1;
    s8 m_TilesetAtBuild = 0;
    s32 m_PendingDifficulty = -1, m_PendingTileset = -1;
    // The dice over the open freeplay game's first chamber, drawn and
    // updated by the frame once its cooldown has run out.
    Vek::RefPtr<Vek::GUIButton> m_DiceButton;
    Vek::RefPtr<KryFlexiDiceTooltip> m_DiceTooltip;
    f32 m_DiceCooldown = 1;
    f32 m_Fade = 0;
    u8 m_Layout = 0;
    bool m_Started = false, m_CrosscutReady = false;
    // The first opening reveals the frame section by section once the
    // crosscut has zoomed out (clock 0 to 1 over three seconds, -1 when no
    // intro runs) and then explains it; cancel waits until the explanation
    // is closed.
    f32 m_IntroClock = -1;
    u8 m_DustFlags = 0;
    Vek::RefPtr<Vek::EffectInstObj> m_Glow;
    Vek::WeakPtr<Vek::GUIFrame> m_About;
    // The word of the difficulty whose lock broke last, while it is open.
    Vek::WeakPtr<Vek::GUIFrame> m_UnlockedWord;

private:
    KryCharacter* Hero() const;
    KryFlexiGame* OpenGame() const;
    void BuildLengthSection();
    void BuildFreeplayLayout();
    void ApplySliderLength(bool& changed);
    void Start();
    void Cancel();
    void ReportStart();
    void UpdateIntro(VekTime dt, f32 x, f32 y, f32 z);
    void ShowProgressTooltip();
    void ShowDifficultyTooltip(Vek::GUIWidget* button, u32 level);
    void UpdateLengthPresets();
    bool IntroRuns() const { return m_IntroClock >= 0 || m_About.Get(); }
    bool UnlockRuns() const;
    void FinishPresetUnlock(KryBreakWidget* running);
    void CreateDiceButton();
    void DropDice();
    void UpdateDiceButton(VekTime dt);
    void RollDice();
    void StartSliderWalkthrough();
    // As RebuildPadNavigation; a given widget becomes the current target.
    void RegisterPadTargets(Vek::GUIWidget* current);
    // A widget's rectangle on the screen, through its parents up to the frame.
    Vek::TextRect ScreenRect(const Vek::GUIWidget* widget) const;
    f32 m_ReportTimer = 0;
};
