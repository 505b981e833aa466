#pragma once
// The crosscut screen ("CrossCut") between the levels: the character's games
// drawn as a cut through the earth below the town, one band ("page") per
// game with one chamber per level, the strata not yet reached below them and
// the burning bottom of hell. The player scrolls through it, enters the open
// game's next level, goes down into the next game once a game is finished,
// or goes back up.
//
// Picture y grows downwards from the surface (0); page i spans from the
// bottom of page i - 1 to its own bottom, page 0 is the surface. The scroll
// position is the picture y at the top of the view; the screen keeps it and
// hands it to the HUD's game progress bar.
//
// The quests have pages of their own, a quest is taken there (at once, or
// through the mastering frame for a tier paid with golden keys). The
// back-to-town button carries a reminder of what the town offers the hero.

#include "engine/animation/hier_hierachy_widget.h"
#include "engine/core/object/app_object.h"
#include "engine/core/root/color.h"
#include "engine/core/root/random.h"
#include "engine/core/root/singleton.h"
#include "engine/graphics/graphics_types.h"
#include "engine/graphics/textures/sprite_info.h"
#include "engine/graphics/textures/texture.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_sprite_widget.h"
#include "engine/particles/effect_inst_obj.h"
#include "game/gui/widgets/kry_portal_widget.h"

#include <map>
#include <utility>
#include <vector>

class KryCharacter;
struct KryCrosscutMarks;
class KryFlexiGame;
class KryFlexiLevel;
class LaughterObj;
namespace Vek {
class Sound;
class SoundStream;
class EffectInstObj;
class Font;
class GUIWidget;
}  // namespace Vek

class KryCrosscutScreen : public Vek::AppObject, public Vek::SingletonEx<KryCrosscutScreen> {
    VEK_DECLARE_CLASS(KryCrosscutScreen)
    explicit KryCrosscutScreen(const VekString& name = VekString("unnamed"));
    ~KryCrosscutScreen() override;
    static KryCrosscutScreen* Get() { return Vek::SingletonEx<KryCrosscutScreen>::Get(); }

    enum State : u8 { kHidden = 0, kShown = 1, kFadingIn = 2, kIntro = 3, kFadingOut = 4 };
    // The events of its buttons, chambers and frames.
    enum : s32 {
        kBeginGame = 1,
        kQuestTileset0 = 2,
        kGoDown = 5,
        kGoDownQuest = 6,
        kEnterLevel = 7,
        kCloseGame = 9,
        kBackToTown = 666,
    };
    // Level view states.
    enum : s32 { kViewIdle = 0, kViewNormal = 1, kViewEntering = 2, kViewClosing = 3, kViewFreeplayUnlock = 4 };
    // Hero flags of a chamber.
    enum : u32 { kHeroEntrance = 1, kHeroExit = 2, kHoverEntrance = 4, kHoverExit = 8 };

    // The lock-break widget's padlock and its glow in the interface sheet.
    static constexpr u32 kPadlock = 555;
    static constexpr u32 kPadlockGlow = 171;
    static constexpr f32 kChamberHeight = 161.0f;
    static constexpr f32 kChamberPitch = 191.0f;
    static constexpr f32 kLowerBarHeight = 145.0f;

    struct Page {
        Vek::WeakPtr<KryFlexiGame> m_Game;
        std::vector<Vek::WeakPtr<Vek::Object>> m_Fog;
        u32 m_Bottom = 0;
        u16 m_Offset = 0;
        u8 m_Kind = 0;
        u8 m_Flip = 0;
    };

    struct MonsterTooltip {
        f32 m_X = 0, m_Y = 0;
        f32 m_KeepAlive = 0;
        f32 m_Delay = 0;
        u32 m_Kills = 0;
        u16 m_Type = 0;
        u16 m_Count = 0;
    };

    struct PrizeTooltip {
        f32 m_Left = 0, m_Top = 0, m_Right = 0, m_Bottom = 0;
        f32 m_KeepAlive = 0;
        f32 m_Delay = 0;
        u8 m_State = 0;
    };

    // The scroll position and its smoothed copy (what the picture is drawn
    // with), over a picture of a total length of which a visible length
    // shows at once. A move over a time runs linearly to its target.
    struct Scroll {
        u32 m_Range = 0;
        u32 m_Visible = 0;
        u32 m_Position = 0;
        f32 m_Shown = 0;
        f32 m_Velocity = 0;
        s32 m_Target = -1;
        f32 m_Speed = 0;
        f32 m_Carry = 0;

        // range - visible length, as unsigned arithmetic does it.
        u32 Limit() const { return m_Range - m_Visible; }
        u32 Clamp(u32 p) const { return p < Limit() ? p : Limit(); }
        // Position and shown copy at once, no motion.
        void JumpTo(u32 p);
        // The position alone; the shown copy follows by the smoothing.
        void SetPosition(u32 p) { m_Position = Clamp(p); }
        // To the position over the seconds (at once for 0.0001 s or less).
        void MoveTo(f32 seconds, s32 p);
        bool Moving() const { return m_Target >= 0; }
        void Update(f32 dt);
    };

    bool Update(VekTime dt) override;
    bool OnEvent(Vek::Event& event) override;
    bool Render(VekTime dt) override;

    // ---- lifecycle
    void Show(bool visible);
    void SetState(u8 state);
    u8 GetState() const { return m_State; }
    // ---- the first visit's intro: down past the two quests to the
    // archdemon, who laughs, then back up to the open game.
    void StartIntro();
    void UpdateIntro(f32 dt);
    // Straight to the open game, the intro done.
    void SkipIntro();
    // One step of an intro scroll on the intro timer; true once it arrived.
    bool ScrollTowards(f32 dt, s32 from, s32 to);
    // The wait after the scroll reached quest k: its button fades in; true
    // when the wait is over.
    bool RevealQuestButton(f32 dt, s32 k);
    // How far quest k's preview is closed (0 bright, 1 dark and covered): in
    // the intro it closes in the step that reveals it.
    static f32 PreviewClosing(u8 state, u8 introStep, f32 introTimer, s32 k);
    // How covered a taken quest's chamber is while it is revealed (reveal
    // timer 0..1, below 0: none).
    static f32 QuestCovering(f32 revealTimer, bool hasLevel);
    s32 GetScrollTarget() const;

    // ---- layout
    void Rebuild();
    s32 RebuildProp() {
        Rebuild();
        return 0;
    }
    void SetBeginGameButton(f32 x, f32 y);
    void SetGoDownButton(s32 type, f32 x, f32 y);
    void SetGoDownEnabled(bool enabled);
    void SetFreeplayButton(f32 x, f32 y);
    void SetQuestButton(s32 tileset, s32 event, bool enabled, f32 x, f32 y);
    void UpdateSelectedLevel();
    void CheckHeroFigure();
    // After the player finished the open game's last level: the go-down
    // button is locked until its padlock breaks.
    void RefreshGoDownButton();
    bool IsQuestInProgress() const;
    s32 GetPageOfGame(const KryFlexiGame* game) const;
    // Seven dirt falls from the page's top edge, within an eighth of a second.
    void SpawnDirtOnPage(s32 page);

    // ---- events
    void StartGameNow(KryFlexiLevel* level);
    // The quest game is taken at the tier (1 to start it, 2 to 4 to master
    // it, 5 to replay it) for its golden keys; false when they do not suffice.
    bool AcceptQuest(KryFlexiGame* game, u8 tier);
    // After a quest was taken: its button goes, then the picture is laid out
    // anew. The hell quest's button and puff slide with its chamber first.
    void PlayQuestReveal(f32 dt);
    // Back from a finished quest: the picture rises to the top and the way
    // back to the town is taken; for hell the padlock breaks and the fires
    // die out first. True when it is over.
    bool PlayQuestCompleted(f32 dt);
    // The padlock on the way down starts to break (not behind a scene change).
    void LoadPadlock();
    // How strongly hell's fires burn (1 full, 0 out): they die out in the
    // second second of the hell quest's completion, and stay out once its
    // boss fell.
    static f32 HellFireFade(f32 completedTimer, u8 pendingTileset, const KryFlexiGame* lastGame);
    // Where the hell quest's boss stands, shifted by (dx, dy).
    Vek::Point2D_f32 GetQuestBossPosition(f32 dy, f32 dx) const;
    // The player chose the level: the start's warnings first, then the start.
    void TryStartLevel(KryFlexiLevel* level);
    void ReturnToTown();
    void SetHeroExitMover();
    void OnReturnFromDungeon();
    void CloseOpenGame();
    // The darkness behind the run summary, and the close question unless a
    // finished, clean-swept game closes at once.
    void AskToCloseGame(bool abandon, KryFlexiGame* open);
    // The finished game is closed (the run summary went): the next game's
    // plan opens.
    // The completed hell quest's outro, once per quest level and class; it
    // sends the way down again when it ends. False when none starts.
    bool PlayOutro(KryCharacter& hero);
    // toTown: the player leaves for the town, and the next game is planned
    // once he is back, not over the town.
    void OnSummaryClosed(bool toSelect, bool toTown = false);
    // The game-length frame over the screen, for the open game without levels.
    void OpenFlexiFrame();
    bool AreAllPrizesTaken(const KryFlexiGame* game) const;
    bool IsNewestGameHellQuest() const;
    // The open game closed as finished and the next one set up, as the run
    // summary and the game-length screen will do.
    static void CloseFinishedGame(KryCharacter* character);

    // ---- the view
    f32 GetPictureOffset() const;
    f32 GetBackdropOffset() const;
    Vek::ClipRect GetViewRect() const;
    f32 GetZoom() const;
    // Without the top sheet: only the open game, its chambers lit by the
    // overlay strength (the game-length frame's pass over its background).
    bool RenderCrosscut(VekTime param, f32 shift, bool withoutTop, f32 overlayStrength = 0);
    void RenderPages(const Vek::ClipRect& view, bool overlay, f32 overlayStrength, VekTime param, f32 offset);

    // ---- drawing the picture (kry_crosscut_render.cpp)
    void RenderPageBackground(f32 left, f32 top, f32 width, f32 height, u8 kind, f32 phase, u32 colourTop,
                              u32 colourStripTop, u32 colourStripBottom);
    void RenderBottomPage(VekTime param, f32 left, f32 top, f32 width, f32 height, u8 kind, f32 phase);
    void RenderChamber(KryFlexiLevel* level, f32 y, f32 w, u8 kind, s32 j, f32 brightness, f32 covering, bool textured,
                       Vek::RandomEngine& random, u32 heroFlags, f32 hover, Vek::Color coverColour, bool hideHero,
                       VekTime param, f32 x, s32 questTileset = -1);
    void RenderGamePage(s32 page, f32 top, const Vek::ClipRect& view, bool overlay, f32 overlayStrength, VekTime param,
                        f32 offset);
    void RenderMonsterFigures(KryFlexiLevel* level, f32 rowY, f32 available, Vek::Color tint, f32 fade, VekTime param,
                              f32 rowLeft);
    void RenderLevelPrizes(u32 index, KryFlexiLevel* level, f32 x, f32 y, f32 w);
    void RenderPrizeIcon(u8 state, f32 x, f32 y, f32 scale, Vek::Color colour);
    void RenderButtons(VekTime param, f32 offset);
    // The quest's estimated play time as minutes:seconds.
    static VekString QuestPlaytimeText(s32 tileset);
    // A quest's page: its title and chamber, the preview of a quest not
    // taken yet (its button is drawn with the others).
    void RenderQuestPage(s32 page, f32 top, VekTime param);
    // A crosscut-sheet sprite of a quest's title row; turned ones point left.
    struct TitlePiece {
        u32 m_Sprite;
        f32 m_X, m_Y;
        bool m_Turned;
        bool m_Medal;
    };
    struct TitleRow {
        f32 m_Left;
        std::vector<TitlePiece> m_Pieces;
    };
    // The title of that width centred over a chamber at (x, w) with its middle
    // at y, its ornaments and, from quest level 2, the tier plaque beside it.
    static TitleRow QuestTitleRow(f32 titleWidth, u32 questLevel, f32 x, f32 w, f32 middle);
    // The purple glow behind a quest chamber.
    void RenderQuestGlow(f32 x, f32 y, f32 w, f32 alpha);
    // The band under a quest chamber, opened around a button of that width.
    void RenderQuestBanner(f32 x, f32 y, f32 w, f32 buttonWidth);
    // The chamber's two side pieces and their shine.
    void RenderQuestFrame(f32 x, f32 y, f32 w, f32 shine);

    // ---- tooltips
    void UpdateMonsterTooltip(f32 dt);
    void UpdatePrizeTooltip(f32 dt);
    // The key of the count line for that many monsters of a type in a level.
    static const char* MonsterCountKey(u32 count);
    // Title and tip keys of a prize state byte.
    static std::pair<const char*, const char*> PrizeTooltipKeys(u8 state);

    // ---- fog, dirt and the effects over chambers (kry_crosscut_effects.cpp)
    // Drops the effects that are done, advances the others, lets dirt fall
    // every 7 to 16 s and tops the fog up every 4 s.
    void UpdateAmbientEffects(f32 dt);
    // About one fog cloud per 100 pixels of picture, at most one per 200
    // pixels of a page.
    void SpawnFog();
    // The fog topped up and each cloud run ahead by up to 4 s.
    void ResetFog();
    // Null when the effect cannot be loaded (logged).
    Vek::EffectInstObj* CreateFogEffect(f32 x, f32 y, f32 ahead);
    // Three falls from the tops of visible pages, up to 2 s apart.
    void SpawnDirtFalls(f32 offset);
    Vek::EffectInstObj* CreateDirtEffect(s32 page, f32 x, f32 y, f32 delay);
    // The first and last page the view shows at that picture offset (last <
    // first: none).
    std::pair<s32, s32> GetVisiblePageRange(f32 offset) const;
    void RenderFog(VekTime param, f32 offset);
    void RenderPageDirt(s32 page, VekTime param, f32 offset);
    // The chamber of level j (of that length) on a page whose chambers
    // begin at top, in picture coordinates; seeds the screen's generator as
    // the drawing does.
    Vek::ClipRect ChamberRect(const KryFlexiGame& game, u32 j, f32 modLength, f32 top);
    // Picture y where the game's chambers are laid out from; below 0 when no
    // page shows the game.
    f32 GamePageTop(const KryFlexiGame* game) const;
    // The effect over each chamber of the game (null: the open game).
    void PlayLevelEffect(KryFlexiGame* game, const char* effect);
    // Over the chamber of a closed quest game.
    void PlayGameClosedEffect(KryFlexiGame* game);
    void AddLevelEffect(const Vek::ClipRect& rect, const char* effect);
    // The clickable areas of the archdemon and of his duck, in picture
    // coordinates; none while he is hidden.
    void SetupArchdemonHitAreas();

    // ---- the archdemon and his duck (kry_crosscut_archdemon.cpp)
    // Made with the hell bottom unless free play has begun; hidden while the
    // hell quest is under way.
    void SetupHellBottom();
    void PlayArchdemon(const char* animation);
    // What he plays next once an animation has ended, his look changing
    // every 2 to 8 s (in the intro he only moves on), and his step; his
    // fires burn on.
    void UpdateArchdemon(f32 dt, bool intro);
    void StartLaugh();
    void UpdateLaugh(f32 dt);
    void SetupDuck();
    void UpdateDuck(f32 dt);
    void SqueezeDuck();
    // A click at the picture point: a laugh on his body, a squeeze on the
    // duck; false when it hit neither.
    bool ClickOnArchdemon(f32 x, f32 y);
    // Where his feet stand in the picture.
    Vek::Point2D_f32 ArchdemonPlace() const;
    // His figure and areas move left on narrower screens: 0 wider than
    // 1.7, -50 above 1.5, else -170 pixels.
    static f32 ArchdemonShift();
    void RenderArchdemon(VekTime param, f32 offset);
    // The flames over the bottom of hell, which lies at that screen y.
    void RenderFlames(VekTime param, f32 bottom);

    // ---- the quest bosses on their chambers
    // The boss of the tileset's quest (bosses table, "BID" -(tileset + 1)):
    // alive it glows, sparks and drops in with a bounce, else it lies
    // fallen. Null without its row or hierarchy; sets the effects' ids.
    Vek::RefPtr<Vek::HierHierachyWidget> CreateQuestBossFigure(s32 tileset, bool alive);
    void SetQuestBoss(s32 tileset, bool alive);
    void ReleaseQuestBoss();
    // The boss at the right part of a chamber at (x, y) of that width and
    // height, its feet shifted down by shift, with the landing's dust. A
    // quest's chamber (questTileset of RenderChamber) shows its boss while
    // the quest is under way, its preview while the intro lands it there.
    void RenderQuestBossFigure(f32 w, f32 h, f32 shift, VekTime param, f32 x, f32 y);

    // ---- the town reminder on the back-to-town button
    enum : u32 {
        kRemindCauldron = 0x02,
        kRemindDeathRage = 0x04,
        kRemindCardSlot = 0x08,
        kRemindIdentify = 0x10,
        kRemindRunes = 0x20,
    };
    struct TownReminder {
        u32 m_Flags = 0;
        s32 m_CardUpgrades = 0;
        s32 m_LevelUpgrades = 0;
        // One per service: healer, barmaid, sage, fortune teller.
        s32 Count() const;
        bool Any() const { return m_Flags != 0 || m_CardUpgrades != 0 || m_LevelUpgrades != 0; }
    };
    static TownReminder ComputeTownReminder(const KryCharacter& hero);
    // The flags, counts and the button's mark with its number.
    void UpdateTownReminder();
    // Under the hovered button (its screen rectangle), when there is something to do.
    void ShowTownReminderTooltip(f32 left, f32 top, f32 right, f32 bottom);
    // The mark's pulse: its alpha byte 254 shrinks it, 255 grows it.
    void PulseTownReminder(f32 dt);

    // ---- reflected values
    u32 GetPlayerPixelPos() const { return m_PlayerPixelPos; }
    void SetPlayerPixelPos(u32 v) { m_PlayerPixelPos = v; }
    u32 GetGameEndPixelPos() const { return m_GameEndPixelPos; }
    void SetGameEndPixelPos(u32 v) { m_GameEndPixelPos = v; }
    bool GetFlexiZoomOut() const { return m_FlexiZoomOut; }
    void SetFlexiZoomOut(bool on) { m_FlexiZoomOut = on; }
    u32 GetScreenHeightProp() const { return m_Pages.empty() ? 0 : m_Pages.back().m_Bottom; }
    // The picture's places the game progress bar mirrors; false without pages.
    bool GetProgressMarks(KryCrosscutMarks& marks) const;

    // ---- the scroll position ("setting" it: at once, smoothing stopped)
    void SetScrollPosition(s32 v);
    void ScrollOver(f32 seconds, s32 v);
    u32 GetScrollPosition() const { return m_Scroll.m_Position; }
    f32 GetShownScroll() const { return m_Scroll.m_Shown; }

    // The HUD's new-difficulty notice (a freeplay difficulty was unlocked).
    void RaiseNewDifficulty() { m_NewDifficulty = true; }

    MonsterTooltip m_MonsterTooltip;
    PrizeTooltip m_PrizeTooltip;
    Vek::RandomEngine m_Random;
    Vek::AppObjectGroup m_Children;

    Vek::RefPtr<Vek::Texture> m_CrosscutTexture;
    // The hourglass of the quests' play time, "\s0" in its text.
    Vek::RefPtr<Vek::SpriteInfoArray> m_PlaytimeIcon;
    Vek::RefPtr<Vek::Texture> m_Backgrounds[4];
    Vek::RefPtr<Vek::Texture> m_WizardTexture;
    Vek::RefPtr<Vek::Texture> m_PaperTexture;
    Vek::RefPtr<Vek::Texture> m_MazeBackTexture;
    Vek::RefPtr<Vek::Texture> m_GuiTexture;
    Vek::RefPtr<Vek::Texture> m_GossipTexture;
    Vek::RefPtr<Vek::Font> m_Fonts[2];
    Vek::RefPtr<Vek::SpriteInfoArray> m_Icons;

    Vek::RefPtr<Vek::HierHierachyWidget> m_Hero;
    VekString m_HeroFile;
    Vek::WeakPtr<Vek::HierMover> m_HeroMover;

    Vek::RefPtr<Vek::GUIButton> m_BeginGameButton;
    Vek::RefPtr<Vek::GUIButton> m_QuestButtons[3];
    Vek::RefPtr<Vek::GUIButton> m_GoDownButton;
    Vek::RefPtr<Vek::GUIButton> m_FreeplayButton;
    Vek::RefPtr<Vek::GUIFrame> m_BackToTown;
    f32 m_DropIn = 0;
    TownReminder m_Reminder;
    Vek::WeakPtr<Vek::GUISpriteWidget> m_ReminderIcon;

    f32 m_FadeTarget = 0, m_Fade = 0, m_FadeVelocity = 0;
    u8 m_State = kHidden;
    std::vector<Page> m_Pages;
    s32 m_LastGameNumber = 0;
    f32 m_PictureOffset = 0, m_PreviousPictureOffset = 0;
    // The padlock on the go-down button; the child group holds no
    // reference, this does.
    Vek::RefPtr<Vek::GUIWidget> m_BreakWidget;
    bool m_BreakLoaded = false;
    u32 m_PlayerPixelPos = 0;
    u32 m_GameEndPixelPos = 0;
    u32 m_BottomY = 0;
    u32 m_QuestY[3] = {};
    u32 m_ScrollAnchor = 0;
    u32 m_CurrentLevelY = 0;
    s32 m_LevelView = kViewNormal;
    f32 m_LevelViewProgress = 0;
    bool m_HeroShown = false;
    Vek::WeakPtr<KryFlexiLevel> m_RevealLevel;
    // The puff of the quest just taken.
    Vek::WeakPtr<Vek::EffectInstObj> m_QuestAccepted;
    f32 m_Reveal = 0;
    Vek::WeakPtr<KryFlexiLevel> m_HoveredLevel;
    Vek::WeakPtr<KryFlexiLevel> m_SelectedLevel;
    f32 m_Hover = 0;
    bool m_HoverRightQuarter = false;
    bool m_PrizeHovered = false;
    f32 m_DragOvershoot = 0;
    f32 m_ScrollUpPressure = 0;
    s32 m_DragAnchor = 0;
    bool m_Dragging = false;
    f32 m_ZoomOut = 0;
    f32 m_ZoomShift = 0;
    bool m_FlexiZoomOut = false;
    s32 m_QuestPage[3] = {-1, -1, -1};
    s32 m_FreeplaySeparator = -1;
    bool m_NewDifficulty = false;
    f32 m_IntroTimer = 0;
    u8 m_IntroStep = 0;
    // The quest buttons' opacity (faded in by the intro).
    f32 m_QuestButtonAlpha[3] = {1, 1, 1};
    Vek::RefPtr<Vek::EffectInstObj> m_DustEffect;
    f32 m_QuestRevealTimer = -1, m_DustTimer = -1, m_QuestCompletedTimer = -1;
    u8 m_PendingTileset = 255;
    // Per class the hell quest level whose outro was shown last.
    u8 m_OutroLevel[3] = {};
    // The summary led up to the town: the next game is planned once the screen shows again.
    bool m_PlanOnReturn = false;
    f32 m_ShakeTimer = 0;
    f32 m_Clock = 0;
    bool m_Visited = false;
    // A start warning is open for the level.
    Vek::WeakPtr<KryFlexiLevel> m_WarnedLevel;
    bool m_ProgressTold = false;
    // The screen rectangle of the selected level's chamber in the last drawn
    // frame (the developer's report tells it); right <= left when none.
    Vek::ClipRect m_SelectedRect;
    // The open freeplay game's first chamber on screen, set by the pass the
    // game-length frame draws (its dice stands there).
    Vek::ClipRect m_FirstChamberRect;
    bool m_FirstChamberValid = false;
    // The chambers a click enters, by level index, as last drawn.
    std::vector<std::pair<s32, Vek::ClipRect>> m_OpenChambers;
    // The first monster figure of the selected level's chamber (x below 0: none).
    Vek::Point2D_f32 m_SelectedMonster{-1, -1};
    f32 m_ReportTimer = 0;
    bool m_TooltipReported = false;

    // The monster figures of the open game's levels, by level and type.
    std::map<std::pair<const KryFlexiLevel*, u16>, Vek::RefPtr<Vek::HierHierachyWidget>> m_Figures;
    // The town portal standing after the portal level's monsters, made on
    // its first draw; where it was drawn and whether the last frame drew it
    // (a level entered then is entered through the portal).
    Vek::RefPtr<KryPortalWidget> m_Portal;
    f32 m_PortalX = 0, m_PortalY = 0;
    bool m_PortalShown = false;

    Scroll m_Scroll;

    std::vector<Vek::RefPtr<Vek::EffectInstObj>> m_FogEffects;
    std::vector<std::pair<Vek::RefPtr<Vek::EffectInstObj>, s32>> m_DirtEffects;
    f32 m_DirtTimer = 0, m_FogTimer = 0;
    std::vector<Vek::ClipRect> m_ArchdemonAreas, m_DuckAreas;

    // The archdemon in the flames of the hell bottom: his figure, whether it
    // shows, the animation he plays ("idle", "joke" or "laugh") and how long
    // it still plays, his look (0 or 1) and when it changes next.
    Vek::RefPtr<Vek::HierHierachyWidget> m_Archdemon;
    // The five flames he sits in, along the bottom (x = 100 + 400 i, 90
    // above it).
    Vek::RefPtr<Vek::EffectInstObj> m_Flames[5];
    bool m_ArchdemonShown = false;
    VekString m_ArchdemonAnim;
    f32 m_ArchdemonPlay = 0;
    u8 m_ArchdemonLayer = 0;
    f32 m_ArchdemonLayerTimer = 0;
    // His laugh: its sound and the object that lives while it plays; the
    // laugh's length and its timer (-1: not laughing).
    Vek::WeakPtr<Vek::SoundStream> m_LaughSound;
    Vek::WeakPtr<LaughterObj> m_Laughter;
    f32 m_LaughDuration = 4.0f;
    f32 m_LaughTimer = -1;
    // The duck's squeeze timer (-1: idle) and its scale.
    f32 m_DuckTimer = -1;
    f32 m_DuckScale = 1.0f;
    // The smoke over the fires: one simulation, and two tiled strips
    // drifting at their own speeds, their strength following their clocks.
    Vek::RefPtr<Vek::EffectInstObj> m_Smoke;
    f32 m_SmokeScroll[2] = {0, 300};
    f32 m_SmokeClock[2] = {0, 0};
    // A strip of the sheet's smoke (sprite 65) from left over the width,
    // scale times the sprite's size a repetition, shifted by the scroll.
    void RenderTiledStrip(Vek::Texture* texture, f32 top, f32 width, f32 depth, f32 scroll, f32 scale, u32 colourTop,
                          u32 colourBottom, f32 left);
    // The quest boss standing on its chamber, its tileset (-1: none), where
    // it was last drawn, its two attached effects' ids (255: none).
    Vek::RefPtr<Vek::HierHierachyWidget> m_QuestBoss;
    s32 m_QuestBossTileset = -1;
    Vek::Point2D_f32 m_QuestBossAt{-1000000.0f, 0};
    u8 m_QuestBossFx[2] = {255, 255};
    // The fires' crackle, looping while they burn: its sound, its playing
    // slot and its volume, which rises as the view nears the bottom.
    Vek::RefPtr<Vek::Sound> m_FireSound;
    u32 m_FireSlot = 0;
    f32 m_FireVolume = 0;
    // Starts the crackle while fires burn (silent until the view nears them)
    // and stops it without them.
    void SetupFireSound();
    // The crackle's volume towards the view's nearness to the bottom.
    void UpdateFireSound(f32 dt);

private:
    KryCharacter* Character() const;
    void UpdateState(f32 dt);
    bool UpdateLevelView(f32 dt);
    void UpdateInput(f32 dt);
    // The scroll position is told to the progress bar, when there is one.
    void TellProgressBar();
    // The progress bar as this screen's scroll bar: its layout, the picture's
    // places and the scroll target, slid in at once (speed 0) or at the speed.
    void ShowProgressBar(f32 slideSpeed);
    void SyncScrollRange();
    Vek::RefPtr<Vek::GUIButton> MakeActionButton(s32 eventId, f32 x, f32 y, f32 w, f32 h, const char* label,
                                                 Vek::Color text);
    void DropButton(Vek::RefPtr<Vek::GUIButton>& button);
    void PlaceBackToTown(bool visible);
    Vek::RefPtr<Vek::HierHierachyWidget> CreateMonsterFigure(u16 type);
};
