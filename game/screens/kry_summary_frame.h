#pragma once
// The run summary over the darkened crosscut once a finished game is closed:
// a pause, the game length's points counted up into the profile's avatar
// score, the run's badges and achievements stamped with their points, then
// the player's "ok". Its close closes the game for good, starts the
// character's next game and hands control back to the crosscut.

#include "engine/core/root/singleton.h"
#include "engine/gui/gui_frame.h"

#include <vector>

namespace Vek {
class EffectInstObj;
class GUIProgressbar;
class GUISlider;
class GUISpriteWidget;
class GUITextWidget;
class GUIWidget;
class Sound;
class SpriteInfoArray;
class Texture;
}  // namespace Vek
class KryCharacter;
class KryFlexiGame;
class KrySummaryResDlg;

// An achievement level reached during the run.
struct KrySummaryAchievement {
    s32 m_Number = 0;
    s32 m_Level = 0;
    s32 m_Filled = 0;
    VekString m_Title;
    VekString m_Description;
};

class KrySummaryFrame : public Vek::GUIFrame, public Vek::SingletonEx<KrySummaryFrame> {
    VEK_DECLARE_CLASS(KrySummaryFrame)
    explicit KrySummaryFrame(const VekString& name = VekString("unnamed"));
    ~KrySummaryFrame() override;
    static KrySummaryFrame* Get() { return Vek::SingletonEx<KrySummaryFrame>::Get(); }

    // Commands of its buttons: ok (on the to-do page: to the town), leave
    // and stay on the crosscut, leave into the level-up window.
    enum : s32 { kOk = 2, kLeave = 3, kLevelUp = 7 };
    // The tooltip request of the profile avatar.
    enum : s32 { kAvatarTooltip = 50 };
    // The sequence: pause, counting, badges, achievements, waiting, to-do page.
    enum : s32 { kPause = 0, kCounting = 1, kBadges = 3, kAchievements = 4, kWaiting = 5, kToDo = 6 };

    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    void Close(bool force) override;

    // The avatar score after the run, from the opening score and what the
    // sequence has not yet shown.
    u32 FinalScore(u32 score) const;

    enum : s32 { kHeartOfIron, kCleanSweep, kBlade, kBadgeCount };
    // The badges the run earned, in their order.
    static void DecideBadges(const KryCharacter& hero, const KryFlexiGame& game, bool earned[kBadgeCount]);
    // The summary's own achievements for a freeplay game and for a quest game.
    void Achievements(const KryFlexiGame* game);
    void QuestAchievements(const KryFlexiGame& game);
    // The achievement levels of the profile reached during the run.
    void CollectRunAchievements();
    // Badge row and achievement row, from what is earned.
    void LayoutMedalRows();
    // The second page: what the town offers the hero now.
    void BuildTodoPage();
    // The level-up section, again after the level-up window closed.
    void RefreshLevelUpEntry();
    // Whether the to-do page keeps the entry (by its name) for the hero.
    static bool KeepsTodoEntry(const KryCharacter& hero, const char* entry);
    // The entry's text with the hero's numbers; empty for entries without one.
    static VekString TodoEntryText(const KryCharacter& hero, const char* entry);

    s32 m_Phase = kPause;
    f32 m_StepTimer = 1.0f;
    f32 m_Target = 0;
    f32 m_Shown = 0;
    f32 m_ShownVelocity = 0;
    // The research score as an integer: what the profile's avatar score
    // holds while the summary counts.
    s32 m_Counted = 0;
    f32 m_LengthMultiplier = 0;
    f32 m_GameLength = 0;
    u32 m_OpeningScore = 0;
    bool m_Leave = false;
    bool m_SaveWasOn = false;
    bool m_Finished = false;

    s32 m_BadgeBase = 0;
    s32 m_AchievementBase = 0;
    bool m_Badges[kBadgeCount] = {};
    // 0 to 1.5; a badge's points count once it reaches 1.5.
    f32 m_BadgeProgress[kBadgeCount] = {};
    s32 m_BadgeNumber = 0;
    s32 m_BadgeRowX = 0;
    f32 m_BadgeRowY = 728;
    s32 m_AchievementRowX = 0;
    s32 m_AchievementRowWidth = 0;
    std::vector<KrySummaryAchievement> m_RunAchievements;
    s32 m_AchievementsStamped = 0;
    s32 m_AchievementsCounted = 0;

    // The research towards the profile's next avatar: it follows the target
    // and stops at the avatar's cost until that avatar is unlocked.
    f32 m_ResearchTarget = 0;
    f32 m_Research = 0;
    f32 m_ResearchVelocity = 0;
    // The next avatar's cost is reached; ok unlocks it.
    bool m_Ripe = false;
    bool m_NoAvatarLeft = false;
    // At the level table's last rank there is no next one; it stays set.
    bool m_MaxRank = false;
    // The unlock is being presented; it ends with kAvatarUnlockDone.
    bool m_Unlocking = false;
    bool m_TodoPending = false;
    bool m_ReturnToTown = false;
    // Set with ripe; cleared once the unlock window is made.
    bool m_UnlockOffered = false;
    Vek::WeakPtr<Vek::GUIFrame> m_UnlockWindow;
    // After an avatar arrived with two or more still to come: the word that
    // the research goes on, placed, updated and drawn beside the frame; let
    // go once it has faded out.
    Vek::RefPtr<KrySummaryResDlg> m_ResearchDialog;

    // The coins' loop while points flow into the score; the flag is set while
    // it is meant to sound (also where no audio plays it).
    bool m_PointsLoopOn = false;
    f32 m_PointsLoopVolume = 0;
    bool PointsLoopWanted() const;

    // The tooltips of the stamped badges, of the stamped achievements and of
    // the research square, for the cursor where it is; the frame's origin.
    void ShowBadgeTooltips(f32 x, f32 y);
    void ShowAchievementTooltips(f32 x, f32 y);
    void ShowResearchTooltip(f32 x, f32 y);
    // The achievement entry under the cursor, -1 for none.
    s32 AchievementUnderCursor(f32 x, f32 y) const;
    void ShowAvatarTooltip();

    // "gr_avt": the profile's avatar in its holder and the avatar under
    // research; their places on the screen, from the frame's place.
    Vek::GUIWidget* m_AvatarGroup = nullptr;
    Vek::GUIWidget* m_AvatarHolder = nullptr;
    // "progBar" and its "next_avatar" in the group.
    Vek::GUIWidget* m_ResearchGroup = nullptr;
    Vek::GUIWidget* m_NextAvatarPlace = nullptr;
    Vek::GUISpriteWidget* m_NextAvatar = nullptr;
    Vek::GUISpriteWidget* m_NextAvatarFrame = nullptr;
    Vek::GUITextWidget* m_NextAvatarValue = nullptr;
    Vek::GUITextWidget* m_ToNextLabel = nullptr;
    // "next_avt": how far the research is towards the next avatar, drawn in
    // the launcher's look; full when every avatar is unlocked.
    Vek::GUISlider* m_ResearchBar = nullptr;
    // "bar_rank" in its holder "bar_setter": how far the shown score is into
    // its rank, drawn in the launcher's look; full at the last rank.
    Vek::GUIProgressbar* m_RankBar = nullptr;
    Vek::Point3D_f32 AvatarHolderPos() const;
    Vek::Point3D_f32 NextAvatarPos() const;
    // The avatar the next-avatar sprite shows, -1 before any.
    s32 m_NextPicture = -1;
    // After an unlock the next avatar pops in: the new-avatar effect at 0.5 s
    // left, the sprites back to size at 0.2 s; 0 when idle.
    f32 m_NextAvatarTimer = 0;
    // A flyer carried the new avatar back during this unlock.
    bool m_FlyerSeen = false;
    // While ripe, over the research square; the burst where the avatar
    // lands; the new avatar's arrival on the next-avatar sprite.
    Vek::RefPtr<Vek::EffectInstObj> m_RipeFx;
    Vek::RefPtr<Vek::EffectInstObj> m_BurstFx;
    Vek::RefPtr<Vek::EffectInstObj> m_NewAvatarFx;

private:
    void StartPointsLoop();
    void StopPointsLoop();
    void UpdatePointsLoop(f32 dt);
    void BuildAchievementTooltip(const KrySummaryAchievement& entry, f32 x, f32 y);
    void StepResearch(f32 dt);
    void BindAvatarGroup();
    // "bar_rank" in "gr_score" -> "gr_score_lbls" -> "bar_setter".
    void BindRankBar();
    // The profile avatar shows the current avatar; the next-avatar sprite the
    // one under research.
    void ShowAvatars();
    void UpdateAvatarGroup(f32 dt);
    void ShowResearchBar();
    void StartUnlock();
    // A new research dialog in place of the old one, when avatars remain.
    void OfferResearchChoice();
    void UpdateBadgeStamps(f32 dt);
    void UpdateAchievementStamps(f32 dt);
    void CompleteBadge(s32 badge);
    // The stamped badges and achievements at the frame's origin.
    void RenderMedals(f32 x, f32 y, f32 alpha);
    void Skip();
    void StepScore(f32 dt);
    void ShowScore();
    void ShowRankBar(f32 percent, const VekString& tooltip);
    // The close's effects, once: the game closed, the next one begun.
    void Finish();

    Vek::GUITextWidget* m_ScoreLabel = nullptr;
    Vek::GUITextWidget* m_RankLabel = nullptr;
    Vek::GUITextWidget* m_RankNameLabel = nullptr;
    Vek::GUITextWidget* m_NextRankLabel = nullptr;
    // The rank icons of the rank's name, one per rank below the last.
    Vek::RefPtr<Vek::SpriteInfoArray> m_RankIcons;
    Vek::RefPtr<Vek::Texture> m_GuiTexture;
    Vek::RefPtr<Vek::Texture> m_AchievementTexture;
    Vek::RefPtr<Vek::Sound> m_PointsLoop;
    // Per badge: its glow (made at the start) and its stamp (made when it is
    // stamped); one stamp per stamped achievement.
    Vek::RefPtr<Vek::EffectInstObj> m_BadgeGlow[kBadgeCount];
    Vek::RefPtr<Vek::EffectInstObj> m_BadgeStamp[kBadgeCount];
    std::vector<Vek::RefPtr<Vek::EffectInstObj>> m_StampEffects;
    s32 m_PointsLoopSlot = -1;
};
