/*
 * Counts up the score of a finished run, stamps its badges and achievements, offers the next
 * avatar and then turns into a to-do page. UpdateAt walks m_Phase forward from the pause through
 * counting, badges and achievements to waiting, while OnEvent handles the OK button and moves on
 * to the to-do page. Awards raise m_Target; m_Shown and m_Research glide after it, and m_Counted,
 * the whole part of m_Research, goes to the score label and the avatar manager. Closing early
 * loses no points, because Finish adds what has not been counted yet. Finish also closes the game,
 * releases the background layer and turns saving back on, in an order that matters.
 */
#include "game/screens/kry_summary_frame.h"

#include "engine/core/resources/data_matrix.h"
#include "engine/core/resources/string_table.h"
#include "engine/core/root/easing.h"
#include "engine/core/root/input_source.h"
#include "engine/core/root/root.h"
#include "engine/core/root/string_utils.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/text/font.h"
#include "engine/graphics/textures/sprite_info.h"
#include "engine/graphics/textures/texture.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/base/gui_drawer.h"
#include "engine/gui/base/tooltip.h"
#include "engine/gui/base/tooltip_system.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_drawer_setter_widget.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_progressbar.h"
#include "engine/gui/gui_slider.h"
#include "engine/gui/gui_sprite_widget.h"
#include "engine/gui/gui_text_widget.h"
#include "engine/gui/gui_widget.h"
#include "engine/particles/effect_inst_obj.h"
#include "engine/platform/media/sound.h"
#include "engine/platform/media/sound_manager.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/gui/dialogs/kry_select_screen_gui_base.h"
#include "game/gui/widgets/kry_chalice_tooltip.h"
#include "game/gui/widgets/kry_gui_game_progress_bar.h"
#include "game/screens/kry_crosscut_screen.h"
#include "game/screens/kry_summary_background.h"
#include "game/screens/kry_summary_res_dlg.h"
#include "launcher/core/lum_achiev_manager.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_avatar_manager.h"
#include "launcher/core/lum_front_end.h"
#include "launcher/core/lum_gui_drawer.h"
#include "launcher/core/lum_profile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

VEK_IMPLEMENT_CLASS(KrySummaryFrame, "KrySummaryFrame",
                    Vek::ClassSpec<KrySummaryFrame>().ByName().Base<Vek::GUIFrame>())

namespace {

KryCharacter* Hero() {
    KryvaneGame* game = KryvaneGame::Get();
    return game ? game->m_CurrentCharacter : nullptr;
}

u32 AvatarScore() {
    LumAvatarManager* avatars = LumAvatarManager::Get();
    return avatars ? avatars->m_ExperiencePoints : 0;
}

// A child widget by name; null for none (or no parent).
Vek::GUIWidget* Part(Vek::Object* in, const char* name) {
    // Accepting a null parent lets lookups be chained: when an outer group is missing, the parts
    // inside it come out null as well.
    return in ? Vek::VekCast<Vek::GUIWidget>(
                    in->FindObject(VekString(name), Vek::GUIWidget::StaticGetClass(), Vek::kGuiWidgets))
              : nullptr;
}

Vek::GUITextWidget* Label(Vek::GUIFrame* frame, const char* name) {
    return Vek::VekCast<Vek::GUITextWidget>(
        frame->FindObject(VekString(name), Vek::GUITextWidget::StaticGetClass(), Vek::kGuiWidgets));
}

void SetText(Vek::GUITextWidget* label, const VekString& text) {
    // Null labels are expected: the to-do page clears the bindings while the score goes on being
    // stepped and shown.
    if (!label) return;
    label->m_Table = false;
    label->SetLabel(text);
}

// Achievement levels only rise.
void RaiseAchievement(u32 number, u32 level) {
    // Level 0 means nothing was earned; QuestAchievements relies on this for its lowest stage.
    LumAchievManager* achievements = LumAchievManager::Get();
    if (!achievements || level == 0) return;
    const LumAchievManager::Record* record = achievements->GetRecord(number);
    if (record && record->m_Level < level) achievements->SetAchievementLevel(number, level);
}

void PlayPitched(const char* sound, f32 pitch) {
    if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists())
        sounds->PlaySound(VekString(sound), 1.0f, 0.0f, pitch);
}

// Where the rank of the profile's score begins and where the next begins
// (0 past the level table's end).
struct RankSpan {
    f32 m_Begin = 0;
    f32 m_Next = 0;
};

RankSpan SpanOfRank(LumAvatarManager* avatars, s32 rank) {
    Vek::DataMatrix* ranks = avatars ? avatars->m_RanksTable : nullptr;
    const s32 rows = ranks ? ranks->GetRowCount() : 0;
    // Rank r begins at row r + 1 and ends at row r + 2. In a table of 20 rows, rank 18 begins at
    // row 19, and row 20 does not exist, so m_Next is 0.
    auto begins = [&](s32 row) { return row >= 0 && row < rows ? f32(ranks->GetInt(row, 0)) : 0.0f; };
    return {begins(rank + 1), begins(rank + 2)};
}

// The holder's children are drawn with the launcher's drawer (the game's
// draws no bars).
void DrawnByLauncher(Vek::GUIWidget* holder) {
    auto* setter = Vek::VekCast<Vek::GUIDrawerSetterWidget>(holder);
    if (LumGUIDrawer* launcher = LumGUIDrawer::Get(); setter && launcher) {
        setter->m_CustomDrawer = launcher;
        setter->m_CustomDrawerName = launcher->GetClass()->GetName();
    }
}

// The icons of ranks 0..17 of "textures\ranks.tex", by '0' + rank: the
// sheet's icons begin at sprite 1 (sprite 0 is the whole sheet), as the
// ranks table's icon column numbers them.
Vek::SpriteInfoArray* RankIcons() {
    constexpr u32 kRanks = 18;
    Vek::RefPtr<Vek::Texture> sheet = KrySelectScreen::LoadGuiTexture("textures\\ranks.tex");
    auto* icons = new Vek::SpriteInfo[kRanks];
    for (u32 i = 0; i < kRanks; ++i) {
        icons[i].m_Texture = sheet;
        icons[i].m_Sprite = i + 1;
        icons[i].m_SpacingAfter = 6;
        icons[i].m_OffsetY = -4;
    }
    return new Vek::SpriteInfoArray(icons, kRanks);
}

// The twelfth root of two: multiplying a pitch by it raises the sound by one semitone.
constexpr f32 kSemitone = 1.0594631f;
// Two rows of three medals; further achievements are counted without a medal of their own.
constexpr s32 kMaxStamped = 6;

}  // namespace

// The order counts here: badges are decided before the achievements that depend on them, widgets
// are bound before ShowScore writes to them, and the score is read before anything changes it.
// Without a hero or an open game the length is 0 and no badges are decided.
KrySummaryFrame::KrySummaryFrame(const VekString& name) : Vek::GUIFrame(name, 300, 200, 0) {
    Vek::Root::Get()->Log(Vek::kLogInfo, "KrySummaryFrame -> the run's summary opens");
    Import(0, VekString("frames\\summary_frame.proto_frm"));
    SetName(name);
    CenterFrame();
    m_LengthMultiplier = KryGameData::GlobalFloat("mod_score_multiplier");
    // Points are only ever added.
    m_BadgeBase = std::max(0, KryGameData::GlobalInt("badge_score_base"));
    m_AchievementBase = std::max(0, KryGameData::GlobalInt("achiev_score_base"));
    KryCharacter* hero = Hero();
    const KryFlexiGame* game = hero ? hero->GetOpenGame() : nullptr;
    m_GameLength = game ? game->m_ModLength : 0;
    if (hero && game) DecideBadges(*hero, *game, m_Badges);
    m_BadgeNumber = s32(std::count(std::begin(m_Badges), std::end(m_Badges), true));
    m_GuiTexture = KrySelectScreen::LoadGuiTexture("textures\\gui_kry.tex");
    m_AchievementTexture = KrySelectScreen::LoadGuiTexture("achiev\\achiev_kry.tex");
    // One instance for each badge, since they are started at different moments and drawn at
    // different places.
    for (Vek::RefPtr<Vek::EffectInstObj>& glow : m_BadgeGlow)
        glow = KrySummaryEffect("effects\\badge_glow.vek", "glow");
    m_RipeFx = KrySummaryEffect("effects\\avatar_ripe_fx.vek", "burn_fx");
    m_BurstFx = KrySummaryEffect("effects\\avatar_blam_fx.vek", "burn_fx");
    m_NewAvatarFx = KrySummaryEffect("effects\\avatar_new_summary_fx.vek", "burn_fx");
    m_OpeningScore = AvatarScore();
    // All of these start at the profile's score, so nothing moves until the pause ends and the
    // first points are added to m_Target.
    m_Target = m_Shown = m_ResearchTarget = m_Research = f32(f64(m_OpeningScore));
    m_Counted = s32(m_OpeningScore);
    m_ScoreLabel = Label(this, "lbl_score_val");
    m_RankLabel = Label(this, "lbl_rank");
    m_RankNameLabel = Label(this, "lbl_rank_val");
    m_NextRankLabel = Label(this, "lbl_next_rank_val");
    m_RankIcons = RankIcons();
    if (m_RankNameLabel) m_RankNameLabel->SetSpriteInfoArray(m_RankIcons.Get());
    BindRankBar();
    // Runs after the badges are counted, because two of its awards depend on them, and before
    // CollectRunAchievements, which reads the levels raised here.
    Achievements(game);
    if (game && game->IsQuestGame()) QuestAchievements(*game);
    CollectRunAchievements();
    // 43 for each column and three columns at most: two achievements take 86, three or more take
    // 129.
    m_AchievementRowWidth = std::min(s32(m_RunAchievements.size()) * 43, 129);
    LayoutMedalRows();
    ShowScore();
    BindAvatarGroup();
    if (FindObject(VekString("ok"), Vek::GUIWidget::StaticGetClass(), Vek::kGuiWidgets))
        AddPadNavigationTarget(VekString("ok"), true, 0, 0, 0, 0, 0, 0);
    // No saving while the summary is open: its close writes the run's end.
    m_SaveWasOn = LumIsSaveSystemEnabled();
    // The earlier state is kept in m_SaveWasOn, so Finish turns saving back on only if it was on
    // before.
    LumSetSaveSystemEnabled(false);
    if (KryvaneGame* root = KryvaneGame::Get(); root && hero) root->UploadLeaderboardScores(hero, false);
}

// A looping sound plays until it is stopped, so a frame destroyed without Close must still end it.
KrySummaryFrame::~KrySummaryFrame() { StopPointsLoop(); }

// The given score plus whatever has not reached it yet. With a score and m_Counted of 1200,
// m_Target 1500 and two uncounted achievements of 50 each, the result is 1200 + 300 + 100 = 1600.
u32 KrySummaryFrame::FinalScore(u32 score) const {
    f32 s = f32(f64(score));
    // The points for the run's length join m_Target when the pause ends, so during the pause they
    // have to be added separately.
    if (m_Phase == kPause) s = std::trunc(m_GameLength * m_LengthMultiplier + s);
    u64 total = u64(std::max(0.0f, std::trunc(m_Target - f32(m_Counted) + s)));
    // The base was held at 0 or above in the constructor, so the product cannot be negative and
    // wrap in the unsigned total.
    total += u64(std::max<s64>(0, s64(m_RunAchievements.size()) - m_AchievementsCounted) * m_AchievementBase);
    for (s32 b = 0; b < kBadgeCount; ++b)
        if (m_Badges[b] && m_BadgeProgress[b] < 1.5f) total += u64(std::trunc(f32(m_BadgeBase) * m_GameLength));
    // Summed in 64 bits and capped, so a huge total stays at the largest u32 instead of wrapping
    // round.
    return u32(std::min<u64>(total, 0xFFFFFFFFu));
}

void KrySummaryFrame::DecideBadges(const KryCharacter& hero, const KryFlexiGame& game, bool earned[kBadgeCount]) {
    earned[kHeartOfIron] = !hero.m_DiedInThisGame;
    earned[kCleanSweep] = game.HasNoCleanSweepPending();
    earned[kBlade] = game.IsFullyCleared();
}

// Raises the awards that depend on the length of the run. Nothing is given below freeplay level 2
// or below the middle of the mod range; one award needs the middle, the rest need three quarters.
void KrySummaryFrame::Achievements(const KryFlexiGame* game) {
    if (!game) {
        Vek::Root::Get()->Log(Vek::kLogError, "SummaryFrame::Achievements(): no game");
        return;
    }
    const u32 freeplay = game->m_FreeplayLevel;
    if (freeplay < 2) return;
    // Freeplay 2 gives level 1, freeplay 3 level 2, and 4 or more level 3.
    const u32 level = std::min(freeplay - 1, 3u);
    const f32 lo = KryGameData::GlobalFloat("g_game_mod_min");
    const f32 hi = KryGameData::GlobalFloat("g_game_mod_max");
    // With a range of 1 to 5 the marks are 2.99 and 3.99. The 0.01 taken off lets a run exactly on
    // the mark pass in spite of rounding.
    const f32 half = (hi - lo) * 0.25f * 2 + lo - 0.01f;
    const f32 threeQuarters = (hi - lo) * 0.25f * 3 + lo - 0.01f;
    if (half > game->m_ModLength) return;
    if (!game->m_Flags[1]) RaiseAchievement(28, level);
    if (threeQuarters > game->m_ModLength) return;
    if (!game->IsHealed()) RaiseAchievement(46, level);
    if (m_BadgeNumber == kBadgeCount) RaiseAchievement(27, level);
    if (m_Badges[kHeartOfIron]) RaiseAchievement(65, level);
}

void KrySummaryFrame::QuestAchievements(const KryFlexiGame& game) {
    // Quest level 1 becomes stage 0 and level 4 or higher becomes stage 3.
    const s32 stage = std::clamp(s32(game.GetQuestLevel()) - 1, 0, 3);
    const KryCharacter* hero = Hero();
    if (stage == 0 && hero && hero->m_Deaths == 0)
        RaiseAchievement(64, u32(std::clamp(s32(game.GetTileset()) + 1, 1, 3)));
    // At stage 0 this passes level 0, which RaiseAchievement ignores.
    RaiseAchievement(66, u32(stage));
}

void KrySummaryFrame::CollectRunAchievements() {
    m_RunAchievements.clear();
    LumAchievManager* achievements = LumAchievManager::Get();
    KryvaneGame* root = KryvaneGame::Get();
    const KryCharacter* hero = Hero();
    if (!achievements || !root || !hero) return;
    // What the launcher stamped on the records reached in this game.
    const s32 game = root->GetAchievementValue();
    const u32 count = u32(achievements->m_Records[0].size());
    // Records are numbered from 1, so the count itself is a valid number and the loop includes it.
    for (u32 i = 1; i <= count; ++i) {
        const LumAchievManager::Record* record = achievements->GetRecord(i);
        if (!record || record->m_GameValue != game || record->m_Level == 0) continue;
        // The low 16 bits of a hero's entry carry the achievement's number: 0x0002001C matches
        // number 28. The higher bits play no part in the match.
        const bool reached = std::any_of(hero->m_UnlockedAchievements.begin(), hero->m_UnlockedAchievements.end(),
                                         [i](u32 entry) { return (entry & 0xFFFF) == i; });
        if (!reached) continue;
        char key[32];
        // Number 7 at level 2 gives "07_2" after the prefix; the description's key is the same
        // with "_desc" behind it.
        std::snprintf(key, sizeof key, "%02u_%u", i, record->m_Level);
        const VekString title = achievements->m_KeyPrefix + key;
        m_RunAchievements.push_back({s32(i), s32(record->m_Level), s32(i), Vek::Root::Get()->GetString(title),
                                     Vek::Root::Get()->GetString(title + "_desc")});
    }
}

// The two rows share the width when both have medals and otherwise sit around 390. Three badges
// beside achievements: 290 - 118 = 172 for the first badge's centre, with the next ones 79 further
// on. Three achievements: 515 - 21 - 64 = 430.
void KrySummaryFrame::LayoutMedalRows() {
    const s32 badges = m_BadgeNumber;
    const bool both = badges > 0 && !m_RunAchievements.empty();
    m_BadgeRowX = (both ? 290 : 390) + s32(std::trunc(f32(badges) * -79.0f * 0.5f));
    m_AchievementRowX = (both ? 515 : m_BadgeRowX) - 21 - m_AchievementRowWidth / 2;
}

// Ends a badge's stamping and adds its points to m_Target. Call it once for a badge: a second call
// would add the points again, which is why both callers test for progress below 1.5 first.
void KrySummaryFrame::CompleteBadge(s32 badge) {
    KryRunSummaryEffect(m_BadgeGlow[badge].Get());
    // Medals stand without gaps, so the slot is the number of earned badges before this one: with
    // badges 0 and 2 earned, badge 2 stands in slot 1.
    const s32 slot = s32(std::count(m_Badges, m_Badges + badge, true));
    Vek::Root::Get()->Log(Vek::kLogInfo, "KrySummaryFrame -> badge %d stamped at %d %d", badge,
                          s32(m_Position.m_X) + m_BadgeRowX + 79 * slot, s32(m_Position.m_Y + m_BadgeRowY));
    m_BadgeProgress[badge] = 1.5f;
    m_Target += f32(m_BadgeBase) * m_GameLength;
}

// Stamps one badge at a time, in index order. Progress climbs by 3 a second to 1.5, so a badge
// takes half a second. When no earned badge is unfinished the phase moves on, at once if there
// were none.
void KrySummaryFrame::UpdateBadgeStamps(f32 dt) {
    m_StepTimer -= dt;
    if (m_StepTimer > 0) return;
    s32 current = -1;
    for (s32 b = 0; b < kBadgeCount && current < 0; ++b)
        if (m_Badges[b] && m_BadgeProgress[b] < 1.5f) current = b;
    if (current < 0) {
        m_Phase = kAchievements;
        return;
    }
    // Progress 0 marks a badge not yet begun, so its effects and sound start on the first step
    // only. The pitch climbs a semitone with the index: 1, 1.059, 1.122.
    if (m_BadgeProgress[current] == 0) {
        m_BadgeStamp[current] = KrySummaryEffect("effects\\element_stamped_summary_fx.vek", "stamp");
        KryRunSummaryEffect(m_BadgeStamp[current].Get());
        KryRunSummaryEffect(m_BadgeGlow[current].Get());
        PlayPitched("sound_kry\\summary_badge.ogg", std::pow(kSemitone, f32(current)));
    }
    m_BadgeProgress[current] = std::min(1.5f, m_BadgeProgress[current] + 3 * dt);
    if (m_BadgeProgress[current] >= 1.5f) CompleteBadge(current);
}

// Stamps achievements one after another. The timer runs at double speed here, so its 0.5 lasts a
// quarter of a second; RenderMedals reads the same timer to shrink the newest medal.
void KrySummaryFrame::UpdateAchievementStamps(f32 dt) {
    m_StepTimer -= 2 * dt;
    const s32 count = s32(m_RunAchievements.size());
    if (count == 0) {
        m_Phase = kWaiting;
        return;
    }
    if (m_StepTimer > 0) return;
    // Tested after the timer has run out, so the last medal finishes shrinking before the phase
    // changes.
    if (m_AchievementsStamped >= count || m_AchievementsStamped >= kMaxStamped) {
        m_Phase = kWaiting;
        return;
    }
    ++m_AchievementsCounted;
    ++m_AchievementsStamped;
    m_StepTimer = 0.5f;
    m_Target += f32(m_AchievementBase);
    if (Vek::RefPtr<Vek::EffectInstObj> stamp = KrySummaryEffect("effects\\summary_achiev_stamp_fx.vek", "stamp")) {
        KryRunSummaryEffect(stamp.Get());
        m_StampEffects.push_back(stamp);
    }
    PlayPitched("sound_kry\\summary_achie.ogg", kSemitone);
    // Those beyond the sixth count at once.
    if (m_AchievementsStamped == kMaxStamped && count > kMaxStamped) {
        // With nine achievements the sixth stamp adds three more bases and sets the counted number
        // to nine. The points are added first, because they depend on the old count.
        m_Target += f32(count - m_AchievementsCounted) * f32(m_AchievementBase);
        m_AchievementsCounted = count;
    }
}

// Writes score, rank and distance to the next rank into the widgets. The number comes from
// m_Counted, while the rank bar follows the smoother m_Shown.
void KrySummaryFrame::ShowScore() {
    SetText(m_ScoreLabel, VekString(std::to_string(std::max(0, m_Counted)).c_str()));
    LumAvatarManager* avatars = LumAvatarManager::Get();
    const s32 rank = avatars ? avatars->GetLevelFromScore() : 0;
    Vek::Root* root = Vek::Root::Get();
    SetText(m_RankLabel, Vek::FormatText(root->GetString(VekString("wnd_summary_rank")), 1, Vek::IntToString(rank)));
    Vek::DataMatrix* ranks = avatars ? avatars->m_RanksTable : nullptr;
    const s32 rows = ranks ? ranks->GetRowCount() : 0;
    // With 20 rows, rank 18 is the last one that has a beginning in the table. Once set the flag
    // stays set for this frame's life.
    m_MaxRank = m_MaxRank || (rows > 0 && rank >= rows - 2);
    if (m_MaxRank || rows == 0) {
        SetText(m_RankNameLabel, VekString());
        SetText(m_NextRankLabel, VekString());
        ShowRankBar(m_MaxRank ? 100.0f : 0.0f, VekString());
        return;
    }
    // The rank's span of the level table, and how far the shown score is into it.
    const RankSpan ofRank = SpanOfRank(avatars, rank);
    // For a rank from 1000 to 3000 and a shown score of 1500: span 2000, into 500, 1500 points
    // left and the bar at 25 percent.
    const f32 b0 = ofRank.m_Begin, span = ofRank.m_Next - b0, into = m_Shown - b0;
    // Builds the inline code for the rank's icon, one character counted on from '0': rank 3 gives
    // "\s3", rank 12 gives "\s<" and rank 17 "\sA".
    char icon[4] = {'\\', 's', char('0' + rank), 0};
    SetText(m_RankNameLabel, VekString(icon) + " " + root->GetString(avatars->GetRankName()));
    const s32 left = std::max(0, s32(span - into));
    SetText(m_NextRankLabel,
            Vek::FormatText(root->GetString(VekString("wnd_summary_score_togo")), 1, Vek::IntToString(left)));
    // The tests avoid dividing by an empty span and keep the percentage from being negative, since
    // ShowRankBar converts it to an unsigned number.
    ShowRankBar(
        span > 0 && into >= 0 ? 100.0f * into / span : 0.0f,
        Vek::FormatText(root->GetString(VekString("wnd_summary_rank_prg_ttip")), 1, Vek::IntToString(s32(span))));
}

// At the last rank the bar is full in the drawer's first colour, without a
// tooltip and without glow.
void KrySummaryFrame::ShowRankBar(f32 percent, const VekString& tooltip) {
    Vek::GUIProgressbar* bar = m_RankBar;
    if (!bar) return;
    const u32 top = bar->GetMaxProgress();
    if (m_MaxRank) {
        bar->SetProgress(std::min(top, 100u));
        if (Vek::IGUIDrawer* drawer = Vek::IGUIDrawer::GetCurrentIfSet()) bar->m_FilterColor = drawer->GetColor(1);
    } else {
        // One short of the top, so below the last rank the bar does not look full: with a top of
        // 100, both 99.8 and 130 show as 99.
        bar->SetProgress(std::min(u32(percent), top - 1));
    }
    bar->SetTooltipText(tooltip);
    bar->m_GlowEnabled = !m_MaxRank && m_Target > m_Shown;
}

namespace {

// Critically damped towards the target, smooth time 0.3 s.
void Follow(f32& value, f32& velocity, f32 target, f32 dt) {
    const f32 before = value;
    Vek::DampedFollow(value, velocity, target, 6.6666665f, dt);
    // Close to the target a step can be too small to change an f32 at all. The value then jumps to
    // the target, as it would otherwise stay short of it and the counting would not end. A frame
    // of zero length is exempt.
    if (value == before && dt > 0 && value != target) value = target;
}

// The cost of the avatar under research; -1 without a table.
s32 NextCost(LumAvatarManager& avatars) {
    return avatars.GetRowScore(LumAvatarManager::GetAvatarRow(avatars.m_ResearchedAvatar));
}

}  // namespace

// Two values chase m_Target: m_Shown runs freely, while m_Research may be held at the next avatar.
// The labels are written last so that they show this step's result.
void KrySummaryFrame::StepScore(f32 dt) {
    m_ResearchTarget = m_Target;
    Follow(m_Shown, m_ShownVelocity, m_Target, dt);
    StepResearch(dt);
    ShowScore();
}

// Moves the research value and turns it into the counted score. With a total of 5000 and a next
// avatar costing 800 it stops at 5800, and the avatar becomes ripe there. With no avatar left to
// unlock there is no stop.
void KrySummaryFrame::StepResearch(f32 dt) {
    Follow(m_Research, m_ResearchVelocity, m_ResearchTarget, dt);
    LumAvatarManager* avatars = LumAvatarManager::Get();
    if (!avatars) {
        m_Counted = s32(m_Research);
        return;
    }
    const s32 cost = NextCost(*avatars);
    const f32 unlocked = f32(avatars->GetTotalScore());
    const bool left = avatars->CountUnlockable() != 0;
    // Counting waits at the next avatar until it is unlocked.
    if (left && cost >= 0 && m_Research - unlocked >= f32(cost)) m_Research = unlocked + f32(cost);
    m_Counted = s32(m_Research);
    // The manager's score follows the count while the frame is open; it is saved in Finish.
    avatars->m_ExperiencePoints = u32(std::max(0, m_Counted));
    // The stop above leaves the difference exactly at the cost, which is what this test waits for.
    // m_Ripe in the condition keeps the offer from being made again on the next step.
    if (!m_Ripe && left && cost >= 0 && m_Research - unlocked >= f32(cost)) {
        m_Ripe = m_UnlockOffered = true;
        KryRunSummaryEffect(m_RipeFx.Get());
    }
    if (m_RipeFx && (!m_Ripe || cost < 0 || m_Research - unlocked < f32(cost))) m_RipeFx->Kill(-1, 0, false);
}

// Silent before the counting, while the unlock window is open and while a ripe avatar waits for
// the player. Otherwise the sound runs as long as there are points to count.
bool KrySummaryFrame::PointsLoopWanted() const {
    if (m_Phase < kCounting || m_Unlocking || (m_UnlockOffered && m_Ripe)) return false;
    LumAvatarManager* avatars = LumAvatarManager::Get();
    const RankSpan span = SpanOfRank(avatars, avatars ? avatars->GetLevelFromScore() : 0);
    // At the last rank the next beginning is 0, the difference turns negative and the result is 0;
    // the comparison with m_Shown then decides alone.
    const s32 remaining = std::max(0, s32(span.m_Next - span.m_Begin - (m_Shown - span.m_Begin)));
    // Whole points only, so a fraction left in m_Target does not keep the sound going.
    const s32 target = s32(m_Target);
    return (m_Counted < target && remaining > 0) || f32(target) > m_Shown;
}

void KrySummaryFrame::StartPointsLoop() {
    // Set before the sound is looked up, so that a missing sound manager or file does not bring a
    // new attempt on each frame.
    m_PointsLoopOn = true;
    m_PointsLoopVolume = 1;
    Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists();
    if (!sounds) return;
    Vek::Object* resource = sounds->GetResource(VekString("sound_kry\\summary_points_loop.ogg"), true);
    m_PointsLoop = Vek::VekCast<Vek::Sound>(resource);
    // The lookup's reference is given back only after m_PointsLoop has been assigned.
    if (resource) resource->Release();
    // Slot -1 means nothing is playing; stopping and setting the volume both test for it.
    m_PointsLoopSlot = m_PointsLoop ? m_PointsLoop->Play(1.0f, 0.0f, true) : -1;
}

// May be called repeatedly, and is: by the update, by Close and by the destructor. After the first
// call there is no slot left to stop.
void KrySummaryFrame::StopPointsLoop() {
    if (m_PointsLoop && m_PointsLoopSlot >= 0) m_PointsLoop->Stop(u32(m_PointsLoopSlot));
    m_PointsLoop = nullptr;
    m_PointsLoopSlot = -1;
    m_PointsLoopOn = false;
}

void KrySummaryFrame::UpdatePointsLoop(f32 dt) {
    const bool wanted = PointsLoopWanted();
    // Acts only on a change between wanted and running, so the loop is not restarted on each
    // frame.
    if (wanted && !m_PointsLoopOn)
        StartPointsLoop();
    else if (!wanted && m_PointsLoopOn)
        StopPointsLoop();
    m_PointsLoopVolume = std::clamp(m_PointsLoopVolume + (m_PointsLoopOn ? 4 : -2) * dt, 0.0f, 1.0f);
    if (m_PointsLoop && m_PointsLoopSlot >= 0)
        m_PointsLoop->SetInstanceVolume(m_PointsLoopVolume, u32(m_PointsLoopSlot));
}

namespace {

struct BadgeText {
    const char* m_Title;
    const char* m_Text;
};
// Indexed by badge number, so the order has to match the badge constants used in DecideBadges.
constexpr BadgeText kBadgeTexts[] = {
    {"wnd_summary_heart_iron_title_ttip", "wnd_summary_heart_iron_ttip"},
    {"wnd_summary_clean_sweep_title_ttip", "wnd_summary_clean_sweep_ttip"},
    {"wnd_summary_blade_title_ttip", "wnd_summary_blade_ttip"},
};

VekString Text(const char* key) { return Vek::Root::Get()->GetString(VekString(key)); }

constexpr u32 kTitleColor = 0xfffcda92, kWhite = 0xffffffff, kGrey = 0xffa4a4a4;

Vek::ToolTip* StartTip(f32 x, f32 y, f32 width) {
    Vek::TooltipSystem* tips = Vek::TooltipSystem::Get();
    // Null without a tooltip system; AddLine accepts that, so callers can add their lines without
    // a test.
    return tips ? tips->StartTooltip(s32(x), s32(y), s32(width), 100, Vek::IGUIDrawer::GetCurrent(), 0) : nullptr;
}

void AddLine(Vek::ToolTip* tip, const VekString& text, u32 color, s32 left, s32 top, s32 right, s32 bottom) {
    if (tip) tip->AddText(text.c_str(), 8, 22, Vek::Color(color), nullptr, left, top, right, bottom, 1.2f);
}

}  // namespace

// Takes the frame's origin on the screen and shows the text of the badge under the cursor, once
// its stamping is finished.
void KrySummaryFrame::ShowBadgeTooltips(f32 x, f32 y) {
    Vek::Root* root = Vek::Root::Get();
    const f32 bx = x + f32(m_BadgeRowX), by = y + m_BadgeRowY;
    s32 slot = 0;
    for (s32 b = 0; b < kBadgeCount; ++b) {
        if (!m_Badges[b] || m_BadgeProgress[b] < 1.5f) continue;
        // The slot advances only for finished badges. That agrees with RenderMedals because badges
        // are finished in index order, so an unfinished one has no finished one behind it.
        const f32 cx = bx + 79.0f * f32(slot++);
        if (!root->IsCursorInRect(cx - 39.5f, by - 39.5f, cx + 39.5f, by + 39.5f)) continue;
        const Vek::InputState& input = root->GetInput();
        Vek::ToolTip* tip = StartTip(f32(input.m_CursorX), f32(input.m_CursorY), 300);
        AddLine(tip, Text(kBadgeTexts[b].m_Title), kWhite, 5, 5, 5, 5);
        AddLine(tip, Text(kBadgeTexts[b].m_Text), kGrey, 5, 0, 5, 5);
        return;
    }
}

// Gives the index of the stamped medal under the cursor, 6 for the plus sign, or -1. The plus
// sign's answer is a valid index too, that of the seventh achievement, as it is tested only when
// there are more than six.
s32 KrySummaryFrame::AchievementUnderCursor(f32 x, f32 y) const {
    Vek::Root* root = Vek::Root::Get();
    const f32 ax = x + f32(m_AchievementRowX);
    const s32 stamped = std::min(m_AchievementsStamped, s32(m_RunAchievements.size()));
    for (s32 i = 0; i < stamped; ++i) {
        // Index 4 is column 1 of row 1: left is the row's x + 18.5, top is y + 728.5. The areas
        // are larger than the spacing of 43 and overlap, so the earlier medal wins.
        const f32 left = ax - 24.5f + 43.0f * f32(i % 3), top = y + 685.5f + 43.0f * f32(i / 3);
        if (root->IsCursorInRect(left, top, left + 52, top + 50)) return i;
    }
    // The plus sign stands for those beyond the sixth.
    const f32 w = f32(m_AchievementRowWidth);
    if (m_RunAchievements.size() > size_t(kMaxStamped) && stamped >= kMaxStamped &&
        root->IsCursorInRect(ax + w - 15, y + 738, ax + w + 10, y + 763))
        return kMaxStamped;
    return -1;
}

void KrySummaryFrame::ShowAchievementTooltips(f32 x, f32 y) {
    const s32 entry = AchievementUnderCursor(x, y);
    if (entry >= 0)
        BuildAchievementTooltip(m_RunAchievements[size_t(entry)], x + f32(m_AchievementRowX) + 103, y + 698);
}

void KrySummaryFrame::BuildAchievementTooltip(const KrySummaryAchievement& entry, f32 x, f32 y) {
    Vek::ToolTip* tip = StartTip(x, y, 400);
    AddLine(tip, entry.m_Title, kTitleColor, 5, 5, 5, 0);
    static const char* const kLevelWords[] = {"achiev_lvl_bronze", "achiev_lvl_silver", "achiev_lvl_gold"};
    LumAchievManager* achievements = LumAchievManager::Get();
    // The range test also protects the index into the three words; an undefined level gets no
    // line.
    if (entry.m_Level >= 1 && entry.m_Level <= 3 && achievements &&
        achievements->IsLevelDefined(u32(entry.m_Number), u32(entry.m_Level)))
        AddLine(tip, Text(kLevelWords[entry.m_Level - 1]), kWhite, 5, 0, 5, 0);
    if (tip) tip->AddDelimiter(-10000, -10000, -10000, -10000);
    AddLine(tip, entry.m_Description, kGrey, 5, 0, 5, 5);
    if (tip) tip->AddContainer(new KryChaliceTooltipContainer(u32(entry.m_Number), entry.m_Level), 5, 0, 5, 5);
}

void KrySummaryFrame::ShowResearchTooltip(f32 x, f32 y) {
    LumAvatarManager* avatars = LumAvatarManager::Get();
    if (!avatars || m_NoAvatarLeft || avatars->CountUnlockable() == 0) return;
    // A square of 60 around the next avatar's picture, measured from the frame's origin.
    if (!Vek::Root::Get()->IsCursorInRect(x + 515, y + 313, x + 575, y + 373)) return;
    const s32 avatar = avatars->m_ResearchedAvatar;
    Vek::Root* root = Vek::Root::Get();
    auto numbered = [root](const char* format, s32 n) {
        char key[48];
        std::snprintf(key, sizeof key, format, n);
        return root->GetString(VekString(key));
    };
    const VekString product = root->GetString(VekString("product_") + avatars->GetAvatarGameCode(avatar));
    // The price of this avatar alone; the label in the frame shows the total score at which it
    // falls due.
    const VekString cost = Vek::IntToString(NextCost(*avatars));
    const Vek::InputState& input = root->GetInput();
    Vek::ToolTip* tip = StartTip(f32(input.m_CursorX), f32(input.m_CursorY), 350);
    AddLine(tip, numbered("avatar_%d", avatar), kTitleColor, 5, 5, 5, 0);
    AddLine(tip, Vek::FormatText(Text("avatar_origin"), 1, product), kGrey, 5, 0, 5, 0);
    AddLine(tip, Vek::FormatText(Text("avt_screen_cap_cost_ttip"), 1, cost), kWhite, 5, 0, 5, 0);
    AddLine(tip, Text("avatar_resrch_progress_ttip"), kWhite, 5, 0, 5, 0);
    AddLine(tip, Text("summary_avt_ttip_info"), kGrey, 5, 0, 5, 5);
}

// Opens the launcher's unlock window, or unlocks at once when there is none. Both ways end in the
// kAvatarUnlockDone branch of OnEvent, which clears m_Unlocking and brings in the next avatar.
void KrySummaryFrame::StartUnlock() {
    LumAvatarManager* avatars = LumAvatarManager::Get();
    if (!avatars) return;
    m_Unlocking = true;
    m_UnlockOffered = false;
    // Cleared here and set in UpdateAt when the avatar flies back, so the done branch knows
    // whether a flight took place for this unlock.
    m_FlyerSeen = false;
    if (m_RipeFx) m_RipeFx->Kill(-1, 0, false);
    // The old picture vanishes at once. UpdateAvatarGroup restores both sizes when the next avatar
    // pops in; if none is left they stay at zero.
    for (Vek::GUISpriteWidget* sprite : {m_NextAvatar, m_NextAvatarFrame})
        if (sprite) sprite->SetSize(0, 0);
    auto create = LumGetFrontEndHooks().m_CreateAvatarUnlock;
    Vek::AppObject* hud = KryGetGameHooks().m_HudLayer ? KryGetGameHooks().m_HudLayer() : nullptr;
    if (create && hud) {
        Vek::RefPtr<Vek::GUIFrame> window(create(this, avatars->m_ResearchedAvatar));
        if (window) {
            m_UnlockWindow = window.Get();
            hud->InsertObject(window.Get(), 0, 0);
            s32 closeX = 0, closeY = 0;
            if (auto* close = Vek::VekCast<Vek::GUIWidget>(
                    window->FindObject(VekString("btnClose"), Vek::GUIWidget::StaticGetClass(), Vek::kGuiWidgets))) {
                closeX = s32(window->m_Position.m_X + close->m_Position.m_X + close->m_Size.m_X / 2);
                closeY = s32(window->m_Position.m_Y + close->m_Position.m_Y + close->m_Size.m_Y / 2);
            }
            Vek::Root::Get()->Log(Vek::kLogInfo, "KrySummaryFrame -> avatar %d unlocks, its window closes at %d %d",
                                  avatars->m_ResearchedAvatar, closeX, closeY);
            return;
        }
    }
    // Without the launcher's window the avatar is unlocked at once.
    avatars->UnlockAvatar(avatars->m_ResearchedAvatar);
    // Sends the window's own closing event by hand. It is accepted because m_Unlocking was set
    // above.
    Vek::GUINotifyEvent done(LumFrontEndHooks::kAvatarUnlockDone, nullptr);
    OnEvent(done);
}

namespace {

// The ripe effect's place over the research square, from the frame's origin.
constexpr f32 kRipeX = 545, kRipeY = 340;
constexpr u32 kAvatarFrameSprite = 110;

// Widget positions are relative to the parent, so a place on the screen is summed along the chain;
// a missing widget adds nothing.
Vek::Point3D_f32 Plus(Vek::Point3D_f32 a, const Vek::GUIWidget* w) {
    if (w) a = Vek::Point3D_f32(a.m_X + w->m_Position.m_X, a.m_Y + w->m_Position.m_Y, a.m_Z + w->m_Position.m_Z);
    return a;
}

}  // namespace

// The bar sits three levels deep, and its position for the log is the sum of the frame's, the
// three holders' and its own.
void KrySummaryFrame::BindRankBar() {
    Vek::GUIWidget* group = Part(this, "gr_score");
    Vek::GUIWidget* lines = Part(group, "gr_score_lbls");
    Vek::GUIWidget* holder = Part(lines, "bar_setter");
    DrawnByLauncher(holder);
    m_RankBar = Vek::VekCast<Vek::GUIProgressbar>(Part(holder, "bar_rank"));
    if (!m_RankBar) return;
    m_RankBar->m_Enabled = false;
    const Vek::Point3D_f32 at =
        Plus(Plus(Plus(Plus(Vek::Point3D_f32(m_Position.m_X, m_Position.m_Y, 0), group), lines), holder), m_RankBar);
    Vek::Root::Get()->Log(Vek::kLogInfo, "KrySummaryFrame -> the rank bar at %d %d",
                          s32(at.m_X + m_RankBar->m_Size.m_X / 2), s32(at.m_Y + m_RankBar->m_Size.m_Y / 2));
}

// Binds the avatar part of the frame. If the group is missing the members stay unset, which their
// later users test for.
void KrySummaryFrame::BindAvatarGroup() {
    Vek::GUIWidget* group = Part(this, "gr_avt");
    if (!group) {
        Vek::Root::Get()->Log(Vek::kLogWarning, "KrySummaryFrame -> the frame has no \"gr_avt\" group");
        return;
    }
    m_AvatarGroup = group;
    m_AvatarHolder = Part(group, "avt_holder");
    m_ResearchGroup = Part(group, "progBar");
    m_NextAvatarPlace = Part(m_ResearchGroup, "next_avatar");
    m_NextAvatar = Vek::VekCast<Vek::GUISpriteWidget>(Part(m_NextAvatarPlace, "spr_next_av"));
    m_NextAvatarFrame = Vek::VekCast<Vek::GUISpriteWidget>(Part(m_NextAvatarPlace, "spr_frame"));
    // The launcher's avatar frame (its package is not at hand where the frame file is made).
    if (m_NextAvatarFrame && !m_NextAvatarFrame->GetTexture()) {
        m_NextAvatarFrame->SetTexture(KrySelectScreen::LoadGuiTexture("textures\\launcher_gui.tex").Get());
        m_NextAvatarFrame->m_SpriteID = kAvatarFrameSprite;
    }
    m_NextAvatarValue = Vek::VekCast<Vek::GUITextWidget>(Part(m_ResearchGroup, "lbl_next_avt_val"));
    m_ToNextLabel = Vek::VekCast<Vek::GUITextWidget>(Part(m_ResearchGroup, "lbl_to_next"));
    Vek::GUIWidget* setter = Part(m_ResearchGroup, "next_avt_look");
    DrawnByLauncher(setter);
    m_ResearchBar = Vek::VekCast<Vek::GUISlider>(Part(setter, "next_avt"));
    if (m_ResearchBar) {
        m_ResearchBar->m_Table = false;
        m_ResearchBar->m_Enabled = false;
    }
    if (LumProfile* profile = LumProfile::GetCurrent())
        SetText(Vek::VekCast<Vek::GUITextWidget>(Part(group, "prof_name")), profile->GetName());
    LumAvatarManager* avatars = LumAvatarManager::Get();
    // Decided before the labels, pictures and bar below are filled, because they choose their look
    // by it.
    m_NoAvatarLeft = !avatars || avatars->CountUnlockable() < 1;
    SetText(m_ToNextLabel, m_NoAvatarLeft ? VekString() : Text("wnd_summarynext_avatar_at"));
    // The score at which the next avatar falls due: a total of 5000 and a cost of 800 show 5800.
    if (avatars && !m_NoAvatarLeft)
        SetText(m_NextAvatarValue, Vek::IntToString(NextCost(*avatars) + s32(avatars->GetTotalScore())));
    else
        SetText(m_NextAvatarValue, VekString());
    ShowAvatars();
    ShowResearchBar();
    if (m_AvatarHolder) {
        const Vek::Point3D_f32 at = AvatarHolderPos();
        Vek::Root::Get()->Log(Vek::kLogInfo, "KrySummaryFrame -> the profile avatar at %d %d", s32(at.m_X),
                              s32(at.m_Y));
    }
}

// Shows the research as a share of the next avatar's cost. With nothing left to unlock the bar
// stands full, without tooltip or glow.
void KrySummaryFrame::ShowResearchBar() {
    Vek::GUISlider* bar = m_ResearchBar;
    if (!bar) return;
    const u32 top = bar->GetResolution() - 1;
    LumAvatarManager* avatars = LumAvatarManager::Get();
    if (m_NoAvatarLeft || !avatars) {
        bar->SetValue(std::min(top, 100u));
        if (Vek::IGUIDrawer* drawer = Vek::IGUIDrawer::GetCurrentIfSet()) bar->m_FilterColor = drawer->GetColor(1);
        bar->SetTooltipText(VekString());
        bar->m_GlowEnabled = false;
        return;
    }
    const s32 total = s32(avatars->GetTotalScore()), cost = NextCost(*avatars);
    const f32 done = m_Research - f32(total);
    // Total 5000, cost 800, research 5200: 200 of 800, so 25. The tests rule out a division by
    // zero, a cost of -1 and a negative number turned unsigned.
    const u32 percent = cost > 0 && done >= 0 ? u32(100.0f * done / f32(cost)) : 0;
    bar->SetValue(std::min(percent, top));
    bar->SetTooltipText(Vek::FormatText(Text("wnd_summary_avt_research_prg_ttip"), 1, Vek::IntToString(total + cost)));
    bar->m_GlowEnabled = m_Target > m_Shown || m_Ripe;
}

Vek::Point3D_f32 KrySummaryFrame::AvatarHolderPos() const {
    const Vek::Point3D_f32 p(m_Position.m_X, m_Position.m_Y, 0);
    return m_AvatarHolder ? Plus(Plus(p, m_AvatarGroup), m_AvatarHolder) : p;
}

Vek::Point3D_f32 KrySummaryFrame::NextAvatarPos() const {
    const Vek::Point3D_f32 p(m_Position.m_X, m_Position.m_Y, 0);
    // Without the picture widget the effect falls back to the fixed place used for the ripe
    // effect.
    if (!m_NextAvatar) return Vek::Point3D_f32(p.m_X + kRipeX, p.m_Y + kRipeY, 0);
    return Plus(Plus(Plus(Plus(p, m_AvatarGroup), m_ResearchGroup), m_NextAvatarPlace), m_NextAvatar);
}

void KrySummaryFrame::ShowAvatars() {
    LumAvatarManager* avatars = LumAvatarManager::Get();
    if (!avatars) return;
    const LumFrontEndHooks& hooks = LumGetFrontEndHooks();
    if (m_AvatarHolder && hooks.m_ShowAvatarIn) hooks.m_ShowAvatarIn(m_AvatarHolder, avatars->m_CurrentAvatar);
    // This runs on every frame outside an unlock, so the picture is loaded only when the
    // researched avatar differs from the one last loaded.
    if (m_NextAvatar && hooks.m_LoadAvatarPicture && !m_NoAvatarLeft && m_NextPicture != avatars->m_ResearchedAvatar) {
        m_NextPicture = avatars->m_ResearchedAvatar;
        Vek::Texture* picture = hooks.m_LoadAvatarPicture(m_NextPicture);
        m_NextAvatar->SetTexture(picture);
        m_NextAvatar->m_SpriteID = 0;
        // The hook's reference is given back after the sprite has received the picture; null is
        // possible and passed on.
        if (picture) picture->Release();
    }
    // Clears the alpha byte and keeps the colour, which makes picture and frame invisible.
    for (Vek::GUISpriteWidget* sprite : {m_NextAvatar, m_NextAvatarFrame})
        if (sprite && m_NoAvatarLeft) sprite->m_Color = Vek::Color(sprite->m_Color.m_Value & 0xFFFFFFu);
}

void KrySummaryFrame::UpdateAvatarGroup(f32 dt) {
    if (m_Ripe && m_RipeFx) m_RipeFx->Update(dt);
    if (m_NextAvatarTimer > 0) {
        // Comparing the time before and after the step fires each mark once, even if a long frame
        // jumps past it. Started at 0.7, the effect begins after 0.2 s and the avatar appears
        // after 0.5 s; started at 1.1, after 0.6 s and 0.9 s.
        const f32 before = m_NextAvatarTimer;
        m_NextAvatarTimer = std::max(0.0f, m_NextAvatarTimer - dt);
        if (before > 0.5f && m_NextAvatarTimer <= 0.5f && m_NewAvatarFx) m_NewAvatarFx->Reset(false);
        if (before > 0.2f && m_NextAvatarTimer <= 0.2f) {
            if (m_NextAvatarFrame) m_NextAvatarFrame->SetSize(0.75f, 0.75f);
            if (m_NextAvatar) m_NextAvatar->SetSize(0.34f, 0.34f);
        }
    }
    if (m_NoAvatarLeft) {
        SetText(m_ToNextLabel, VekString());
        SetText(m_NextAvatarValue, VekString());
    } else if (LumAvatarManager* avatars = LumAvatarManager::Get()) {
        // Written anew on each frame, so it follows a change of the researched avatar.
        SetText(m_NextAvatarValue, Vek::IntToString(NextCost(*avatars) + s32(avatars->GetTotalScore())));
    }
    // The profile avatar changes only once the new one has arrived.
    if (!m_Unlocking) ShowAvatars();
    ShowResearchBar();
    for (Vek::EffectInstObj* fx : {m_BurstFx.Get(), m_NewAvatarFx.Get()})
        if (fx) fx->Update(dt);
}

void KrySummaryFrame::ShowAvatarTooltip() {
    LumAvatarManager* avatars = LumAvatarManager::Get();
    if (!avatars) return;
    Vek::Root* root = Vek::Root::Get();
    const s32 avatar = avatars->m_CurrentAvatar;
    auto numbered = [root](const char* format, s32 n) {
        char key[48];
        std::snprintf(key, sizeof key, format, n);
        return root->GetString(VekString(key));
    };
    const VekString product = root->GetString(VekString("product_") + avatars->GetAvatarGameCode(avatar));
    const Vek::Point3D_f32 at = AvatarHolderPos();
    // In the launcher's look, as the avatar is shown in the launcher.
    LumGUIDrawer* launcher = LumGUIDrawer::Get();
    Vek::TooltipSystem* tips = Vek::TooltipSystem::Get();
    Vek::IGUIDrawer* drawer = launcher ? static_cast<Vek::IGUIDrawer*>(launcher) : Vek::IGUIDrawer::GetCurrent();
    Vek::ToolTip* tip = tips ? tips->StartTooltip(s32(at.m_X + 450), s32(at.m_Y - 70), 350, 100, drawer, 0) : nullptr;
    if (!tip) return;
    tip->m_Color.SetA(200);
    constexpr s32 kCentred = Vek::kTextCenter | Vek::kTextWrap;
    constexpr s32 kCentredBoth = kCentred | Vek::kTextCenterVertically;
    const Vek::Color white(kWhite);
    tip->AddText(numbered("avatar_%d", avatar).c_str(), 1, kCentred, Vek::Color(kTitleColor), nullptr, 0, 0, 0, 5,
                 1.2f);
    tip->AddText((VekString("\"") + numbered("avatar_quote_%d", avatar) + "\"").c_str(), 0, kCentred,
                 Vek::Color(0xFFB4B4B4u), nullptr, 0, 0, 0, 5, 1.2f);
    tip->AddText(Vek::FormatText(Text("avatar_origin"), 1, product).c_str(), 0, kCentredBoth, white, nullptr, 10, 5, 10,
                 10, 1.2f);
    tip->AddDelimiter(0, 3, 0, 2);
    // The hint's picture comes from the launcher drawer's icons.
    tip->AddText(Text("summary_avt_ttip_change_info").c_str(), 0, kCentred, white,
                 launcher ? launcher->GetInlineIcons() : nullptr, 0, 0, 0, 5, 1.2f);
}

void KrySummaryFrame::OfferResearchChoice() {
    LumAvatarManager* avatars = LumAvatarManager::Get();
    // With fewer than two avatars left there is nothing to choose between.
    if (!avatars || avatars->CountUnlockable() < 2) return;
    // The dialog is not inserted into a layer; UpdateAt and RenderAt of this frame move and draw
    // it.
    m_ResearchDialog = new KrySummaryResDlg(m_Position.m_X + m_Size.m_X + 70, m_Position.m_Y + 180, 0);
}

// Takes the count to its end in one go. OnEvent calls it from the counting phase on, when the
// points for the run's length are already in m_Target; skipping during the pause would leave them
// out.
void KrySummaryFrame::Skip() {
    for (s32 b = 0; b < kBadgeCount; ++b)
        if (m_Badges[b] && m_BadgeProgress[b] < 1.5f) CompleteBadge(b);
    const s32 count = s32(m_RunAchievements.size());
    m_AchievementsStamped = std::min(count, kMaxStamped);
    m_Target += f32(std::max(0, count - m_AchievementsCounted)) * f32(m_AchievementBase);
    m_AchievementsCounted = count;
    // Copied only now that badges and achievements have been added. m_Shown jumps to the end,
    // while m_Research gets one step of 0.1 s and still stops at the next avatar.
    m_Shown = m_ResearchTarget = m_Target;
    StepResearch(0.1f);
    m_ShownVelocity = 0;
    // A timer of 0 also puts the newest medal at its resting size.
    m_StepTimer = 0;
    m_Phase = kWaiting;
    ShowScore();
}

bool KrySummaryFrame::OnEvent(Vek::Event& event) {
    if (event.Is(Vek::TooltipRequestEvent::Kind) && event.m_Param == kAvatarTooltip) {
        ShowAvatarTooltip();
        return false;
    }
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return Vek::GUIFrame::OnEvent(event);
    // Close can release the last outside reference, so the frame holds itself until the event is
    // handled.
    Vek::RefPtr<KrySummaryFrame> self(this);
    switch (event.m_Param) {
        case kOk:
            // OK does the next thing due: it skips the count, else hides the research dialog, else
            // unlocks a ripe avatar, else turns to the to-do page, and from that page returns to
            // town. During the pause it does nothing.
            if (m_Phase >= kCounting && m_Phase <= kAchievements) {
                Skip();
            } else if (m_ResearchDialog && m_ResearchDialog->IsShown()) {
                m_ResearchDialog->Hide();
            } else if (m_Phase == kWaiting || m_Phase == kToDo) {
                m_Shown = m_Target;
                // Gives the research value a last push, which may make an avatar ripe just before
                // the test below.
                StepResearch(0.1f);
                if (m_Unlocking) return false;
                if (LumAvatarManager* avatars = LumAvatarManager::Get()) {
                    m_NoAvatarLeft = avatars->CountUnlockable() == 0;
                    if (m_NoAvatarLeft) m_Ripe = false;
                }
                if (m_Ripe) {
                    StartUnlock();
                    return false;
                }
                if (m_Phase == kWaiting) {
                    m_Phase = kToDo;
                    // Only noted here. The page is built by the next UpdateAt, since building it
                    // removes the old widgets, among them possibly the button that sent this
                    // event.
                    m_TodoPending = true;
                    return false;
                }
                // Set before Close, because Finish reads both flags to tell the crosscut screen
                // how the summary was left.
                m_Leave = m_ReturnToTown = true;
                Close(false);
                if (KryCrosscutScreen* screen = KryCrosscutScreen::Get()) screen->ReturnToTown();
            }
            return false;
        case kLevelUp:
            m_Leave = true;
            if (auto open = KryGetGameHooks().m_OpenLevelUpFromSummary) open();
            Close(false);
            return false;
        case LumFrontEndHooks::kAvatarUnlockDone:
            // Ignores an end that no unlock is waiting for, so a repeated event cannot start the
            // follow-up twice.
            if (!m_Unlocking) return false;
            m_Unlocking = false;
            m_Ripe = false;
            m_ResearchVelocity = 0;
            if (m_RipeFx) m_RipeFx->Kill(-1, 0, false);
            // The avatar carried back lands in a burst; the next one pops in.
            if (m_FlyerSeen && m_BurstFx) m_BurstFx->Reset(false);
            if (LumAvatarManager* avatars = LumAvatarManager::Get()) m_NoAvatarLeft = avatars->CountUnlockable() == 0;
            // A shorter wait when the flight was seen, a longer one when the avatar changed
            // without it.
            if (!m_NoAvatarLeft) m_NextAvatarTimer = m_FlyerSeen ? 0.7f : 1.1f;
            ShowAvatars();
            OfferResearchChoice();
            return false;
        case kLeave:
            m_Leave = true;
            Close(false);
            return false;
        default: return Vek::GUIFrame::OnEvent(event);
    }
}

bool KrySummaryFrame::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    // The OK sent below may close the frame, yet members are still used after it.
    Vek::RefPtr<KrySummaryFrame> self(this);
    const f32 step = f32(dt);
    // The avatar made the profile's flies back onto the summary; nothing below takes input meanwhile.
    if (auto fly = LumGetFrontEndHooks().m_StepAvatarFlyer; fly && fly(step)) {
        m_FlyerSeen = true;
        Vek::Root::Get()->GetInput().BlockForFrame();
    }
    if (m_Phase == kToDo) StopPointsLoop();
    if (m_Phase == kToDo && m_TodoPending) {
        m_TodoPending = false;
        BuildTodoPage();
    }
    switch (m_Phase) {
        case kPause:
            m_StepTimer -= step;
            if (m_StepTimer <= 0) {
                // A length of 2.5 with a multiplier of 100 adds 250 points.
                m_Target += m_GameLength * m_LengthMultiplier;
                m_Phase = kCounting;
            }
            break;
        case kCounting:
            // Either value may finish the phase. m_Counted can be held at the next avatar and so
            // stay short of the target; m_Shown is not held and still arrives.
            if (f32(m_Counted) >= m_Target || m_Shown >= m_Target) {
                m_Phase = kBadges;
                m_StepTimer = 0.5f;
            }
            break;
        case kBadges: UpdateBadgeStamps(step); break;
        case kAchievements: UpdateAchievementStamps(step); break;
        case kWaiting: m_StepTimer = std::max(0.0f, m_StepTimer - step); break;
        default: break;
    }
    for (auto it = m_StampEffects.rbegin(); it != m_StampEffects.rend(); ++it) (*it)->Update(dt);
    for (s32 b = 0; b < kBadgeCount; ++b)
        for (Vek::EffectInstObj* fx : {m_BadgeGlow[b].Get(), m_BadgeStamp[b].Get()})
            if (fx) fx->Update(dt);
    // The stepping goes on after the counting phase, because badges and achievements raise
    // m_Target later on.
    if (m_Phase >= kCounting) {
        StepScore(step);
        if (m_Phase != kToDo) UpdatePointsLoop(step);
    }
    UpdateAvatarGroup(step);
    if (m_Phase != kToDo) {
        const f32 fx = x + m_Position.m_X, fy = y + m_Position.m_Y;
        ShowBadgeTooltips(fx, fy);
        ShowAchievementTooltips(fx, fy);
        ShowResearchTooltip(fx, fy);
    }
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    // The pad's A button stands in for OK, and leaves once the to-do page is up. It is ignored
    // while the frame disappears or input is blocked, for instance by the avatar's flight above.
    if (m_State != Vek::kFrameDisappearing && !input.m_InputBlocked && input.m_ActiveController &&
        input.m_ActiveController->IsButtonPressed(Vek::kPadA)) {
        Vek::GUINotifyEvent ok(m_Phase == kToDo ? kLeave : kOk, this);
        OnEvent(ok);
    }
    // A reference of its own keeps the dialog alive through its update. It is dropped when the
    // update returns false, but only if the member still points to the same dialog.
    if (Vek::RefPtr<KrySummaryResDlg> dialog = m_ResearchDialog) {
        dialog->SetPosition({m_Position.m_X + m_Size.m_X + 70, m_Position.m_Y + 160, 0});
        if (!dialog->UpdateAt(dt, x, y, z) && m_ResearchDialog.Get() == dialog.Get()) m_ResearchDialog = nullptr;
    }
    return Vek::GUIFrame::UpdateAt(dt, x, y, z);
}

// Tells whether the hero can make use of an entry now, by need, gold or level. An unknown name
// gives false, so its entry disappears from the page.
bool KrySummaryFrame::KeepsTodoEntry(const KryCharacter& hero, const char* entry) {
    const std::string name(entry);
    const u32 gold = hero.m_Gold;
    if (name == "deathrage") return hero.CanChargeDeathRage();
    if (name == "heal")
        return hero.m_HitPoints < hero.GetEffectiveMaxHitPoints() || hero.m_Mana < hero.GetEffectiveMaxMana();
    if (name == "cauldron")
        return hero.m_CauldronFlag &&
               u64(hero.m_CauldronLifePoints) + hero.m_CauldronManaPoints + hero.m_CauldronPrizes != 0 &&
               gold >= hero.GetCauldronPrice();
    if (name == "gold_key") return hero.m_FreeplayLevel > 0;
    if (name == "identify") {
        const s32 cost = hero.GetIdentifyCost();
        // The sign is tested first: a negative cost would turn into a huge unsigned number.
        return cost > 0 && gold >= u32(cost);
    }
    if (name == "slot") return hero.CanBuyNextCardSlot();
    if (name == "upgrade") return hero.CountAffordableVariantUpgrades() > 0;
    if (name == "charge") {
        u32 upgradable = 0;
        return hero.CountAffordableLevelUpgrades(upgradable) > 0;
    }
    return false;
}

// The text for entries that carry numbers. For the others it is empty, and BuildTodoPage then
// leaves the layout's own text in place.
VekString KrySummaryFrame::TodoEntryText(const KryCharacter& hero, const char* name) {
    const std::string entry(name);
    Vek::Root* root = Vek::Root::Get();
    auto number = [](u64 n) { return VekString(std::to_string(n).c_str()); };
    if (entry == "cauldron") {
        // A third and a ninth are added in whole numbers: 10 prizes show as 10 + 3 + 1 = 14.
        const u64 n = hero.m_CauldronPrizes;
        return Vek::FormatText(root->GetString(VekString("sum_wnd_barmaid_cauldron")), 3,
                               number(hero.m_CauldronLifePoints), number(hero.m_CauldronManaPoints),
                               number(n + n / 3 + n / 9));
    }
    if (entry == "identify")
        return Vek::FormatText(root->GetString(VekString("sum_wnd_sage_ident")), 1,
                               number(u64(hero.m_UnidentifiedCounts[0]) + hero.m_UnidentifiedCounts[1]));
    if (entry == "upgrade")
        return Vek::FormatText(root->GetString(VekString("sum_wnd_fortune_upgrade")), 1,
                               number(hero.CountAffordableVariantUpgrades()));
    if (entry == "charge") {
        u32 upgradable = 0;
        return Vek::FormatText(root->GetString(VekString("sum_wnd_fortune_charge")), 1,
                               number(hero.CountAffordableLevelUpgrades(upgradable)));
    }
    return VekString();
}

// Replaces the contents of the frame with the to-do layout and removes entries the hero cannot
// use. The file is opened first as a test, so if it is missing the old page stays whole.
void KrySummaryFrame::BuildTodoPage() {
    const VekString path("frames\\summary_frame_todo.proto_frm");
    Vek::File* file = Vek::Root::Get()->OpenFile(path, true);
    if (!file) {
        Vek::Root::Get()->Log(Vek::kLogError, "KrySummaryFrame::BuildTodoPage -> %s is missing", path.c_str());
        return;
    }
    file->Release();
    const VekString name = GetName();
    // A copy, because removing children changes m_Widgets while the loop would still be walking
    // it.
    std::vector<Vek::RefPtr<Vek::GUIWidget>> old(m_Widgets.begin(), m_Widgets.end());
    for (const Vek::RefPtr<Vek::GUIWidget>& child : old) RemoveObject(child.Get(), Vek::kGuiWidgets);
    // These were bound to widgets just removed. The code that goes on running on this page tests
    // them for null.
    m_ScoreLabel = m_RankLabel = m_RankNameLabel = m_NextRankLabel = nullptr;
    m_AvatarGroup = m_AvatarHolder = m_ResearchGroup = m_NextAvatarPlace = nullptr;
    m_NextAvatar = m_NextAvatarFrame = nullptr;
    m_NextAvatarValue = m_ToNextLabel = nullptr;
    m_ResearchBar = nullptr;
    m_RankBar = nullptr;
    Import(0, path);
    SetName(name);
    CenterFrame();
    const KryCharacter* hero = Hero();
    static const char* const kSections[][3] = {{"healer", "deathrage", "heal"},
                                               {"barmaid", "cauldron", "gold_key"},
                                               {"sage", "identify", "slot"},
                                               {"gypsy", "upgrade", "charge"}};
    // The first name is the group, the other two are its entries.
    for (const auto& section : kSections) {
        Vek::GUIWidget* group = Part(this, section[0]);
        if (!group) continue;
        s32 kept = 0;
        Vek::GUIWidget* last = nullptr;
        for (s32 e = 1; e <= 2; ++e) {
            // Holds the entry, so that taking it out of its parent does not destroy it in the
            // middle of the call.
            Vek::RefPtr<Vek::GUIWidget> entry(Part(group, section[e]));
            if (!entry) continue;
            if (!hero || !KeepsTodoEntry(*hero, section[e])) {
                entry->RemoveFromParents();
                continue;
            }
            ++kept;
            last = entry.Get();
            if (const VekString text = TodoEntryText(*hero, section[e]); !text.empty())
                if (auto* label = Vek::VekCast<Vek::GUITextWidget>(
                        entry->FindObject(VekString("txt"), Vek::GUITextWidget::StaticGetClass(), Vek::kGuiWidgets)))
                    SetText(label, text);
        }
        // A lone entry is moved to half the group's height: 60 in a group 120 high.
        if (kept == 1) last->SetPosition(Vek::Point3D_f32(last->m_Position.m_X, group->m_Size.m_Y / 2, 0));
        if (kept > 0) continue;
        // An empty group gets a placeholder. File and widget are each released after their last
        // use here, the widget once the group has it.
        if (Vek::File* nothing = Vek::Root::Get()->OpenFile(VekString("frames\\nothing.vek"), true)) {
            Vek::GUIWidget* placeholder = Vek::LoadGUIWidget(nothing);
            nothing->Release();
            if (placeholder) {
                group->InsertObject(placeholder, Vek::kGuiWidgets, 1);
                placeholder->Release();
            }
        }
    }
    // Runs before the pad targets are set: with no points to spend it removes the section together
    // with its button, which then must not become a target.
    RefreshLevelUpEntry();
    if (Vek::GUIWidget* town = Part(this, "btn_town")) {
        const s32 left = s32(m_Position.m_X + town->m_Position.m_X), top = s32(m_Position.m_Y + town->m_Position.m_Y);
        Vek::Root::Get()->Log(Vek::kLogInfo, "KrySummaryFrame -> the to-do page, its way to the town at %d %d %d %d",
                              left, top, left + s32(town->m_Size.m_X), top + s32(town->m_Size.m_Y));
    }
    for (const char* button : {"btn_stay", "btn_town", "btn_lvl"})
        if (Part(this, button))
            AddPadNavigationTarget(VekString(button), std::string(button) == "btn_stay", 0, 0, 0, 0, 0, 0);
}

void KrySummaryFrame::RefreshLevelUpEntry() {
    Vek::GUIWidget* section = Part(this, "level_up");
    if (!section) return;
    const KryCharacter* hero = Hero();
    const u32 points = hero ? hero->m_LevelUpPoints : 0;
    if (points == 0) {
        // Keeps the section alive until its removal has finished.
        Vek::RefPtr<Vek::GUIWidget> hold(section);
        section->RemoveFromParents();
        return;
    }
    if (auto* button = Vek::VekCast<Vek::GUIButton>(Part(section, "btn_lvl"))) {
        Vek::Root* root = Vek::Root::Get();
        const VekString count(std::to_string(points).c_str());
        button->m_Table = false;
        button->SetLabel(Vek::FormatText(root->GetString(VekString("sum_wnd_lvl")), 1, count));
        button->SetTooltipText(Vek::FormatText(root->GetString(VekString("wnd_stats_lvlup_ttip")), 1, count));
    }
}

namespace {

// Position and strength are set right before drawing, so one effect can be drawn twice in a frame
// from different origins. Time 0 is passed because UpdateAt already advances it.
void RenderEffectAt(Vek::EffectInstObj* fx, f32 x, f32 y, f32 alpha) {
    if (!fx) return;
    fx->m_Position = Vek::Point3D_f32(x, y, 0);
    fx->m_Power = alpha;
    fx->Render(0);
}

}  // namespace

// Draws the frame first, then the dialog, medals and avatar effects over it. The to-do page has no
// medals, so it ends after the flying avatar.
bool KrySummaryFrame::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    const bool drawn = Vek::GUIFrame::RenderAt(dt, x, y, z, clip);
    if (m_ResearchDialog) m_ResearchDialog->RenderAt(dt, x, y, z, clip);
    const auto flyer = LumGetFrontEndHooks().m_DrawAvatarFlyer;
    if (m_Phase == kToDo) {
        if (flyer) flyer();
        return drawn;
    }
    const f32 p = m_Progress;
    // Appearing, the medals are solid at half progress. Otherwise they stay solid until progress
    // falls below 0.25 and then fade: 0.1 gives 0.4.
    const f32 alpha = (m_State == Vek::kFrameAppearing || m_State == Vek::kFrameSwappedIn) ? std::min(1.0f, 2 * p)
                      : m_State == Vek::kFrameShown                                        ? 1.0f
                      : p >= 0.25f                                                         ? 1.0f
                                                                                           : 4 * p;
    namespace G = Vek::Graphics;
    const f32 fx = x + m_Position.m_X, fy = y + m_Position.m_Y;
    const GfxMatrix saved = G::GetTransform();
    if (m_State == Vek::kFrameShown) {
        RenderMedals(fx, fy, alpha);
    } else {
        // The medals move with the frame's pages: the same scale about the
        // frame's centre and the same taper of each half.
        const f32 e = Vek::EaseOutBack(p);
        // At e = 0 the medals have half size and a taper of 1.2; at e = 1 both are 1, which
        // matches the direct drawing of the shown state.
        const f32 taper = 1.2f - 0.2f * e, k = 0.5f + 0.5f * e;
        const f32 half = m_Size.m_X / 2, height = m_Size.m_Y;
        const f32 pivotX = fx + half, pivotY = fy + height / 2;
        G::SavedClip savedClip;
        G::SetClipInScreenSpace(true);
        for (const bool right : {false, true}) {
            // Each half is clipped at the centre line, so medals drawn in both passes appear once.
            const Vek::ClipRect page = right ? Vek::ClipRect{pivotX, fy - 3000, fx + m_Size.m_X + 3000, fy + 30000}
                                             : Vek::ClipRect{fx - 3000, fy - 3000, pivotX, fy + 30000};
            G::SetClipRect(&page);
            // Starts each half from the saved transform; otherwise the right half would add to the
            // left one's.
            G::SetTransform(saved);
            G::TranslateTransform(pivotX, pivotY);
            G::ScaleTransform(k, k);
            G::TranslateTransform(-pivotX, -pivotY);
            G::TranslateTransform(fx + (right ? half : 0), fy);
            G::TaperTransform(taper, half, height, right);
            // The origin already lies at the right half's left edge, so the medals are shifted
            // back by half a width there.
            RenderMedals(right ? -half : 0, 0, alpha);
        }
    }
    // The flying avatar and the effects below use screen positions and must not inherit the pages'
    // transform.
    G::SetTransform(saved);
    if (flyer) flyer();
    const Vek::Point3D_f32 holder = AvatarHolderPos(), next = NextAvatarPos();
    RenderEffectAt(m_BurstFx.Get(), holder.m_X, holder.m_Y, 1);
    RenderEffectAt(m_NewAvatarFx.Get(), next.m_X, next.m_Y, 1);
    // The effects may leave another blend mode behind; what is drawn next expects the usual one.
    if (G::GetBlendMode() != G::kBlendAlpha) G::SetBlendMode(G::kBlendAlpha);
    return drawn;
}

// Draws the ripe effect, the badges and the stamped achievements from the given origin. The caller
// sets the transform, so the same code serves the shown frame and both moving halves.
void KrySummaryFrame::RenderMedals(f32 x, f32 y, f32 alpha) {
    auto white = [alpha](f32 t) { return Vek::Color(u32(std::clamp(t * alpha, 0.0f, 1.0f) * 255) << 24 | 0xFFFFFFu); };
    if (m_Ripe && m_RipeFx) {
        Vek::Graphics::SetBlendMode(Vek::Graphics::kBlendAdditiveAlpha);
        RenderEffectAt(m_RipeFx.Get(), x + kRipeX, y + kRipeY, alpha);
        Vek::Graphics::SetBlendMode(Vek::Graphics::kBlendAlpha);
    }
    if (m_Phase >= kBadges && m_GuiTexture) {
        s32 slot = 0;
        for (s32 b = 0; b < kBadgeCount; ++b) {
            if (!m_Badges[b]) continue;
            const f32 t = m_BadgeProgress[b] / 1.5f;
            // Fast at first, slow at the end: t = 0.5 gives 0.75. The glow thus shrinks from 3 to
            // 2 and the medal from 2 to 1, at that moment 2.25 and 1.25.
            const f32 e = t * (2 - t);
            // The slot is taken before the progress test, so a badge still to come keeps its place
            // free.
            const f32 bx = x + f32(m_BadgeRowX + 79 * slot++), by = y + m_BadgeRowY;
            if (t <= 0) continue;
            Vek::Graphics::SetBlendMode(Vek::Graphics::kBlendAdditiveAlpha);
            m_GuiTexture->DrawSprite(bx, by, 704, 0, 3 - e, 3 - e, 0, white(t));
            Vek::Graphics::SetBlendMode(Vek::Graphics::kBlendAlpha);
            m_GuiTexture->DrawSprite(bx, by, u32(701 + b), 0, 2 - e, 2 - e, 0, white(t));
            RenderEffectAt(m_BadgeGlow[b].Get(), bx, by + 15, alpha);
            RenderEffectAt(m_BadgeStamp[b].Get(), bx, by, alpha);
        }
    }
    if (m_Phase < kAchievements || !m_AchievementTexture) return;
    for (s32 i = 0; i < m_AchievementsStamped && i < s32(m_RunAchievements.size()); ++i) {
        const bool newest = i == m_AchievementsStamped - 1;
        // The newest medal shrinks from 1 to 0.5 as the timer runs out: 0.5 gives scale 1, 0.25
        // gives 0.875, 0 gives 0.5. Older ones rest at 0.5.
        const f32 f = std::max(0.0f, 2 * m_StepTimer);
        const f32 scale = newest ? 0.5f + f * (2 - f) / 2 : 0.5f;
        const f32 ax = x + f32(m_AchievementRowX + 43 * (i % 3));
        const f32 ay = y + 708 + f32((newest ? 42 : 43) * (i / 3));
        // An effect that failed to load was not stored, and Skip stores none, so there can be
        // fewer effects than medals.
        if (size_t(i) < m_StampEffects.size()) RenderEffectAt(m_StampEffects[size_t(i)].Get(), ax, ay, alpha);
        m_AchievementTexture->DrawSprite(ax, ay, u32(m_RunAchievements[size_t(i)].m_Number), 0, scale, scale, 0,
                                         white(1));
        if (m_GuiTexture)
            m_GuiTexture->DrawSprite(ax, ay, u32(717 + m_RunAchievements[size_t(i)].m_Level), 0, scale, scale, 0,
                                     white(1));
    }
}

// Settles the run through Finish before the base class closes the frame. The embers' end starts
// first, while the background layer is certainly not yet released by Finish.
void KrySummaryFrame::Close(bool force) {
    if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists())
        sounds->PlaySound(VekString("sound_kry\\summary_frame_close.ogg"), 1.0f);
    if (KrySummaryBackgroundLayer* back = KrySummaryBackgroundLayer::Get()) back->StartEndEffect();
    StopPointsLoop();
    Finish();
    Vek::GUIFrame::Close(force);
}

// Writes the results of the run and hands control back. It must take effect once only: the badge
// counters would rise again on a second pass, hence the flag at the top.
void KrySummaryFrame::Finish() {
    if (m_Finished) return;
    m_Finished = true;
    if (LumAvatarManager* avatars = LumAvatarManager::Get()) {
        // Adds the points still outstanding, so a close in the middle of the count gives the full
        // score.
        avatars->m_ExperiencePoints = FinalScore(avatars->m_ExperiencePoints);
        avatars->Save();
    }
    // The profile's counters: the score at this game's end and a mark for each badge earned.
    if (LumAchievManager* achievements = LumAchievManager::Get()) {
        // An index past the table is held at its last row.
        s32* counters =
            achievements->m_Counters[std::min<u32>(achievements->m_GameIndex, LumAchievManager::kGameCount - 1)];
        // Read after the final score has been stored above, so the counter gets the finished sum.
        counters[LumAchievManager::kCounterScore] = s32(AvatarScore());
        for (s32 b = 0; b < kBadgeCount; ++b)
            if (s32& counter = counters[LumAchievManager::kCounterBadge1 + b]; m_Badges[b] && counter < INT32_MAX)
                ++counter;
        achievements->Save();
    }
    KryCharacter* hero = Hero();
    KryCrosscutScreen* screen = KryCrosscutScreen::Get();
    // The closed game's chambers (or its quest chamber) crumble.
    if (KryFlexiGame* closed = hero ? hero->GetOpenGame() : nullptr; closed && screen) {
        // The effects need the game while it is still the hero's open one, so they start before
        // CloseFinishedGame.
        if (closed->IsQuestGame())
            screen->PlayGameClosedEffect(closed);
        else
            screen->PlayLevelEffect(closed, "effects\\cc_game_closed.vek");
    }
    if (hero) KryCrosscutScreen::CloseFinishedGame(hero);
    // Told only when the player left by one of the summary's own ways, which set m_Leave; the
    // second value says whether the way led to town.
    if (screen && m_Leave) screen->OnSummaryClosed(false, m_ReturnToTown);
    if (KryGUIGameProgressBar* bar = KryGUIGameProgressBar::Get()) bar->SyncWithCrosscut(0.5f);
    if (KrySummaryBackgroundLayer* back = KrySummaryBackgroundLayer::Get()) {
        // Clearing the two flags makes the layer fade out and remove itself; the embers' end
        // effect keeps playing meanwhile.
        back->m_Active = false;
        back->m_SummaryRequested = false;
        back->StopEffects();
    }
    if (m_SaveWasOn && !LumIsSaveSystemEnabled()) {
        LumSetSaveSystemEnabled(true);
        Vek::Root::Get()->Log(Vek::kLogInfo, "Save system enabled");
    }
    // Comes last, when the game is closed and saving is possible again, so the save contains the
    // run's end.
    if (KryvaneGame* game = KryvaneGame::Get(); game && hero) game->SaveGame(false, false);
}
