/*
 * Declares the widgets for the three lanes and the singleton queue that owns them. Each lane has
 * its own pending list, its own group for what has been started and its own pause flag, so the
 * lanes share no state here beyond the queue object. An add call names the achievement, level or
 * event, and one private update method per lane works on that lane's list. The widgets carry their
 * own timers and progress, and hold the effects they spawn only weakly. The easing functions at
 * the end serve the banners' motion.
 */
#pragma once
// The notification queue ("Game Notifications") and its pop-ups: game code
// asks for a notification of a kind; the queue creates the widget, keeps
// it waiting, starts it when its lane is free, places it and removes it
// once it reports that it has finished. Three independent lanes: up to
// eight achievement pop-ups stacked in the lower left, one game
// notification on the line 400 pixels above the bottom, one level-up
// notification on the line 300 above it.

#include "engine/core/object/app_object.h"
#include "engine/core/object/ref_obj.h"
#include "engine/core/root/singleton.h"
#include "engine/graphics/text/font.h"
#include "engine/graphics/textures/texture.h"
#include "engine/gui/gui_widget.h"

#include <list>
#include <memory>
#include <vector>

namespace Vek {
class EffectInstObj;
}

// ---- achievement pop-ups -----------------------------------------------------------------

class KryGUIAchievNotificationWidget : public Vek::GUIWidget {
    VEK_DECLARE_CLASS(KryGUIAchievNotificationWidget)
    KryGUIAchievNotificationWidget(const VekString& name = VekString("unnamed"), f32 x = 0, f32 y = 0,
                                   u32 achievement = 0, s32 level = 0);
    ~KryGUIAchievNotificationWidget() override;

    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    void PlayShowSound();
    void ShowTooltip();
    void DrawPanel(const Vek::TextRect& r, f32 squeeze);
    void DrawChalice(const Vek::TextRect& r, f32 angle);
    // Strictly greater than zero, so both the idle value -1 and a timer that has run down to
    // exactly 0 count as not holding.
    bool IsHolding() const { return m_HoldTimer > 0; }

    Vek::RefPtr<Vek::Texture> m_IconTexture, m_LauncherTexture, m_PaperTexture;
    Vek::RefPtr<Vek::Font> m_TitleFont, m_CaptionFont;
    f32 m_PaperX = 0, m_PaperY = 0;
    u32 m_Achievement = 0;
    s32 m_Level = 0;
    u32 m_PanelColor = 0xFF000000, m_NameColor = 0xFFC8C8C8;
    u32 m_Chalice = 128;
    VekString m_Name, m_Description, m_LevelName;
    f32 m_SlideX = -1000, m_SlideY = 0;
    // Timer and duration start equal, so the slide begins at a ratio of 1; changing one default
    // without the other would start it part of the way through.
    f32 m_SlideDelay = 0, m_SlideTimer = 0.66f, m_SlideDuration = 0.66f;
    f32 m_HoldTimer = -1, m_FadeTimer = -1, m_FadeDuration = -1;
    bool m_Active = true;
    bool m_PuffSpawned = false, m_CloseSoundPlayed = false;
};

// Derives from Vek::Object and not from Vek::AppObject, so the only group of the queue that can
// take it is m_Achievements, the one declared for plain objects.
class KryGUIAchievNotificationObserver : public Vek::Object {
    VEK_DECLARE_CLASS(KryGUIAchievNotificationObserver)
    explicit KryGUIAchievNotificationObserver(KryGUIAchievNotificationWidget* widget = nullptr);
    ~KryGUIAchievNotificationObserver() override;

    // The strong reference keeps the widget alive for as long as it is set; the weak one below
    // does not, so it can still tell whether the widget exists once this one is cleared.
    Vek::RefPtr<KryGUIAchievNotificationWidget> m_Held;
    Vek::WeakPtr<KryGUIAchievNotificationWidget> m_Widget;
};

// ---- the banner of a game event -------------------------------------------------------------

class KryGUIGameNotificationWidget : public Vek::GUIWidget {
    VEK_DECLARE_CLASS(KryGUIGameNotificationWidget)
    enum Kind : s32 { kLevelClear = 0, kGossip = 1, kMonster = 2, kDeathRage = 3, kController = 4 };
    KryGUIGameNotificationWidget(const VekString& name = VekString("unnamed"), f32 x = 0, f32 y = 0, s32 kind = 0);
    ~KryGUIGameNotificationWidget() override;

    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    void SetPosition(const Vek::Point3D_f32& position) override;
    void SetSubject(s32 value);
    void PlayJingle();
    void StopEffect();
    void Setup();
    void SpawnSparkles(f32 scale);
    void DrawBanner(f32 left, f32 cy, f32 middle, f32 fraction, f32 width, f32 cx);

    Vek::RefPtr<Vek::Font> m_Font;
    Vek::RefPtr<Vek::Texture> m_Texture, m_Picture;
    // Weak, because the effect may end and be destroyed before the banner does. It has to be
    // checked on each use, and holding it here does not keep the effect alive.
    Vek::WeakPtr<Vek::EffectInstObj> m_Sparkles;
    f32 m_Progress = 0;
    f32 m_HoldTime = -1;
    s32 m_State = 0;
    // Holds one of the Kind values as a plain s32, the type the constructor takes, so nothing at
    // compile time stops a number outside 0..4.
    s32 m_Kind = 0;
    u32 m_Portrait = 0;
    s32 m_Subject = 0;
    f32 m_Middle = 0;
    bool m_SetUp = false;
};

// ---- the level-up banner --------------------------------------------------------------------

class KryGUILvlUpNotificationWidget : public Vek::GUIWidget {
    VEK_DECLARE_CLASS(KryGUILvlUpNotificationWidget)
    KryGUILvlUpNotificationWidget(const VekString& name = VekString("unnamed"), f32 x = 0, f32 y = 0, u8 level = 0);
    ~KryGUILvlUpNotificationWidget() override;

    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    void SetPosition(const Vek::Point3D_f32& position) override;
    void Setup();
    void SpawnSparks(f32 scale);
    void CollectNewCards();
    void UpdatePages(VekTime dt);
    // The card icons advance; true when all finished (or all gone while closing).
    bool AdvanceIcons(VekTime dt, bool closing);
    void DrawBannerPieces(const Vek::TextRect& r, f32 alpha);
    void DrawPage(const Vek::TextRect& r, f32 cx, f32 cy);

    // Each icon has its own delay and clock, which lets the icons of one banner run staggered
    // instead of all in step.
    struct CardIcon {
        u32 m_Frame = 771;
        u16 m_Sprite = 0;
        u32 m_CardId = 0;
        f32 m_Delay = 0;
        f32 m_Clock = 0;
    };

    Vek::RefPtr<Vek::Font> m_Font;
    Vek::RefPtr<Vek::Texture> m_Texture;
    Vek::WeakPtr<Vek::EffectInstObj> m_Sparks;
    VekString m_RankText;
    f32 m_PartsWidth = 0;
    // This array and m_TextWidths have three elements each, so an index into them must stay within
    // 0..2, and a fourth page would need both enlarged.
    f32 m_PageWidths[3] = {};
    f32 m_Resize = 0;
    f32 m_TextWidths[3] = {};
    s32 m_State = 0;
    s32 m_Page = 0;
    f32 m_PageClock = 0;
    f32 m_PageAlpha = 0;
    f32 m_HoldTime = -1;
    f32 m_Clock = 0;
    std::vector<CardIcon> m_NewCards;
    bool m_NewRank = false;
    // A u8, like the argument of AddLevelUpNotification, so a level above 255 would wrap: 256
    // arrives as 0.
    u8 m_Level = 0;
    bool m_SetUp = false;
    f32 m_ResizeFrom = 0;
};

// ---- the queue -----------------------------------------------------------------------------------

class KryGUINotifications : public Vek::AppObject, public Vek::SingletonEx<KryGUINotifications> {
    VEK_DECLARE_CLASS(KryGUINotifications)
    enum : VekGroup { kGroupEffects = 0, kGroupAchievements = 1, kGroupGame = 2, kGroupLevelUp = 3 };

    explicit KryGUINotifications(const VekString& name = VekString("unnamed"));
    ~KryGUINotifications() override;
    static KryGUINotifications* Get() { return Vek::SingletonEx<KryGUINotifications>::Get(); }

    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;

    void AddAchievementNotification(u32 achievement, s32 level);
    void AddLevelClearNotification();
    void AddGossipNotification(s32 gossip);
    // Gossip, monster and controller notifications carry an s32, the type SetSubject takes, while
    // level clear and death rage are added without a value.
    void AddNewMonsterNotification(s32 lid);
    void AddDeathRageNotification();
    void AddControllerChangedNotification(s32 device);
    void AddLevelUpNotification(u8 level);
    void ClearGameNotifications();
    void UpdateLayout();
    static bool HasActiveNotifications();
    // Adds an effect object to the effect group.
    void AddEffect(Vek::AppObject* effect);

    bool GetPauseAchievements() const { return m_PauseAchievements; }
    // Pausing is per lane: holding back achievements leaves the flags of the game and level-up
    // lanes as they are.
    void SetPauseAchievements(const bool& v) { m_PauseAchievements = v; }
    bool GetPauseGame() const { return m_PauseGame; }
    void SetPauseGame(const bool& v) { m_PauseGame = v; }
    bool GetPauseLevelUp() const { return m_PauseLevelUp; }
    void SetPauseLevelUp(const bool& v) { m_PauseLevelUp = v; }

    // The four groups stand in the order of the kGroup ids, 0 to 3; keep the two in step when
    // adding one.
    Vek::StdListDynGroup<Vek::AppObject> m_Effects;
    Vek::StdListDynGroup<Vek::Object> m_Achievements;
    Vek::StdListDynGroup<Vek::AppObject> m_Game;
    Vek::StdListDynGroup<Vek::AppObject> m_LevelUps;
    // The strong references keep waiting widgets alive while nothing else may hold them yet, and
    // the list order preserves the order in which they were queued.
    std::list<Vek::RefPtr<KryGUIAchievNotificationWidget>> m_PendingAchievements;
    u32 m_AchievementLimit = 8;
    f32 m_AchievementInterval = 0.75f;
    f32 m_AchievementTimer = 0;
    f32 m_AchievementX = 33;
    f32 m_AchievementBaseY = 0;
    // A u32 can tell at most 32 slots apart. The limit of 8 fits easily, but m_AchievementLimit
    // must not be raised beyond 32 while this mask is in use.
    u32 m_SlotMask = 0;
    std::list<Vek::RefPtr<KryGUIGameNotificationWidget>> m_PendingGame;
    std::list<Vek::RefPtr<KryGUILvlUpNotificationWidget>> m_PendingLevelUps;
    f32 m_TargetX = 0, m_StartX = 0, m_CurrentX = 0, m_MoveProgress = 0;
    bool m_PauseAchievements = false, m_PauseGame = false, m_PauseLevelUp = false;

private:
    // Closes the stats window while the cards window is open beside it.
    void MakeRoom();
    void UpdateAchievements(VekTime dt);
    void UpdateGameNotifications(VekTime dt);
    void UpdateLevelUpNotifications(VekTime dt);
};

// The easing of the banners over u in 0..2 and t in 0..1.
f32 KryNotifyEIQ(f32 u);
f32 KryNotifyBack(f32 t);
