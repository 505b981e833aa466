/*
 * Fills an imported frame with the player's score, rank and achievement rows, and scrolls the list
 * by keys or stick. FindWidgets caches plain pointers to the frame's children, Refresh reads the
 * two managers and rewrites those widgets, and CreateAchievementItem builds one row for it.
 * Binding has to come before filling, which Open does at once and UpdateAt does on its first call
 * otherwise. Widgets the frame lacks stay null and are skipped. Closing, by button, key or outside
 * click, goes through OnEvent.
 */
#include "launcher/menu/lum_window_achievements.h"

#include "engine/core/files/save_manager.h"
#include "engine/core/object/property.h"
#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/log.h"
#include "engine/graphics/text/font_manager.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_scrollbar.h"
#include "launcher/core/lum_achiev_manager.h"
#include "launcher/core/lum_avatar_manager.h"
#include "launcher/core/lum_game_base.h"
#include "launcher/core/lum_gui_layer.h"
#include "launcher/core/lum_widget_listbox.h"
#include "launcher/menu/lum_achievement_list.h"
#include "launcher/menu/lum_avatar_button.h"
#include "launcher/menu/lum_window_avatars.h"
#include "launcher/menu/lum_window_helpers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr const char* kFrameFile = "frames\\achievement.proto_frm";
constexpr u32 kInactiveBar = 0xFF000000u;
// Both this table and the names below follow the order of ColorIndex. The bars run in progress,
// then complete, the reverse of the titles and descriptions, so a swapped pair is easy to miss.
constexpr u32 kDefaultColors[LumWindowAchievements::kColorCount] = {
    0xFFAAAAAAu, 0xFFFFD700u, 0xFFFFFFFFu, 0xFF5C5C5Cu, 0xFFAA8200u, 0xFFAAAAAAu, 0xFF00FD26u, 0xFFFFD700u};
constexpr const char* kColorNames[LumWindowAchievements::kColorCount] = {
    "Controls\\Achievements\\Inactive Title Color",
    "Controls\\Achievements\\Complete Title Color",
    "Controls\\Achievements\\In Progress Title Color",
    "Controls\\Achievements\\ColorDescription Color",
    "Controls\\Achievements\\Complete Description Color",
    "Controls\\Achievements\\In Progress Description Color",
    "Controls\\Achievements\\In Progress Progressbar Color",
    "Controls\\Achievements\\Complete Progressbar Color"};
// Achievements whose progress shows even below the previous level's threshold.
constexpr s32 kAlwaysInProgress[] = {15, 16, 17, 29, 48};

using W = LumWindowAchievements;

// The index is a template argument because each property needs its own getter and setter, fixed
// when compiling.
template <s32 I>
void AddColor(Vek::CppClass* c) {
    c->AddValueProperty(Vek::MakeGetSetProp<&W::GetColorAt<I>, &W::SetColorAt<I>>(kColorNames[I]));
}

void RegisterProps(Vek::CppClass* c) {
    // Expands to AddColor<0> up to AddColor<kColorCount - 1>, in that order. A new ColorIndex
    // entry is registered by itself, but needs its default and its name in the tables above.
    [c]<s32... I>(std::integer_sequence<s32, I...>) { (AddColor<I>(c), ...); }(
        std::make_integer_sequence<s32, W::kColorCount>());
}

// The format must take exactly one int. Longer results are cut to 23 characters.
VekString Number(const char* format, s32 value) {
    char text[24];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The rank threshold of a rank table row; 0 without one.
s32 Threshold(Vek::DataMatrix* ranks, s32 row) {
    return ranks && row >= 0 && row < ranks->GetRowCount() ? ranks->GetInt(row, 0) : 0;
}

}  // namespace

VEK_IMPLEMENT_CLASS(LumWindowAchievements, "LumWindowAchievements",
                    Vek::ClassSpec<LumWindowAchievements>().ByName().Stored().Props(&RegisterProps).Base<Vek::GUIFrame>())

LumWindowAchievements::LumWindowAchievements(const VekString& name) : Vek::GUIFrame(name) {
    // Written straight into the array, since SetColorAt would run Refresh for each colour.
    for (s32 i = 0; i < kColorCount; ++i) m_Colors[i] = Vek::Color(kDefaultColors[i]);
    LumImportFrameFile(this, kFrameFile);
    SetLabel("wnd_achiev_title");
    m_Table = true;
    m_ScoreBarFont = Vek::FontManager::Get()->GetFont("fonts\\tiresias18pt.vek_fnt", true);
    // The RefPtr holds a reference of its own, so the one that came with GetFont is given back
    // here.
    if (m_ScoreBarFont) m_ScoreBarFont->Release();
    if (m_PadLayer && LumFind<Vek::GUIButton>(this, "btnExit")) AddPadNavigationTarget("btnExit", true, 0, 0, 0, 0, 0, 0);
}

LumWindowAchievements::~LumWindowAchievements() = default;

// Binds before filling. FindWidgets also sets m_Bound, so the first UpdateAt does not do the work
// a second time. The window is only returned, not shown or inserted anywhere here.
LumWindowAchievements* LumWindowAchievements::Open() {
    auto* window = new LumWindowAchievements("Awards");
    window->FindWidgets(window);
    window->Refresh();
    return window;
}

// Searches group by group, so a label is found only inside its own group. Each cached pointer is
// either found anew or set to null, so calling this again leaves none from an earlier binding.
void LumWindowAchievements::FindWidgets(Vek::GUIWidget* parent) {
    m_Bound = true;
    CenterFrame();
    m_ExitButton = LumFind<Vek::GUIButton>(parent, "btnExit");
    // This id and the avatar button's are what OnEvent compares with m_Param.
    if (m_ExitButton) m_ExitButton->SetEventID(kExitEvent);
    m_AvatarButton = nullptr;
    m_PlayerName = m_TotalScore = m_CurrentRank = m_NextRank = nullptr;
    m_TotalProgress = nullptr;
    if (Vek::GUIWidget* current = LumFind<Vek::GUIWidget>(parent, "grpCurrentAvatar")) {
        m_AvatarButton = LumFind<LumAvatarButton>(current, "btnAvatar");
        if (m_AvatarButton) m_AvatarButton->SetEventID(kAvatarEvent);
        m_PlayerName = LumFind<Vek::GUITextWidget>(current, "lblPlayerName");
        if (Vek::GUIWidget* score = LumFind<Vek::GUIWidget>(current, "grpTotalScore"))
            m_TotalScore = LumFind<Vek::GUITextWidget>(score, "lblTotalScore");
        if (Vek::GUIWidget* progress = LumFind<Vek::GUIWidget>(current, "grpTotalProgress")) {
            m_TotalProgress = LumFind<Vek::GUIProgressbar>(progress, "prgTotalProgress");
            m_CurrentRank = LumFind<Vek::GUITextWidget>(progress, "lblCurrentRank");
            m_NextRank = LumFind<Vek::GUITextWidget>(progress, "lblNextRank");
        }
    }
    Vek::GUIWidget* achievements = LumFind<Vek::GUIWidget>(parent, "grpAchievements");
    m_List = achievements ? LumFind<LumWidgetListbox>(achievements, "lstAchievList") : nullptr;
    Vek::GUIWidget* podium = LumFind<Vek::GUIWidget>(parent, "grpPodium");
    for (s32 i = 0; i < 3; ++i) {
        // Widget names count from 1 while the arrays count from 0: index 0 is "lblChalice1Perc",
        // the bronze one.
        m_ChaliceLabels[i] = podium ? LumFind<Vek::GUITextWidget>(podium, Number("lblChalice%dPerc", i + 1)) : nullptr;
        m_ChaliceTips[i] = podium ? LumFind<Vek::GUIWidget>(podium, Number("grpChalice%dTip", i + 1)) : nullptr;
    }
}

// Can be repeated at any time, as the colour setters do. Before the widgets are bound it changes
// nothing but m_Counts, which become zeros because counting happens while the rows are built.
void LumWindowAchievements::Refresh() {
    LumAchievManager* achievements = LumAchievManager::Get();
    if (!achievements) {
        Vek::Log(Vek::kLogError, "AchievementScreen: unable to get achiev manager");
        return;
    }
    LumAvatarManager* avatars = LumAvatarManager::Get();
    if (!avatars) {
        Vek::Log(Vek::kLogError, "AchievementScreen: unable to get avatar manager");
        return;
    }
    // Rank numbers: the table's row r + 1 holds rank r's threshold.
    Vek::DataMatrix* ranks = avatars->m_RanksTable;
    const s32 rows = ranks ? ranks->GetRowCount() : 0;
    const s32 score = s32(avatars->m_ExperiencePoints), rank = avatars->GetLevelFromScore();
    // With 12 rows and rank 3, the current threshold is in row 4 and the next in row 5. The
    // highest rank with a threshold is 10, in row 11; there next falls to 0, range turns negative
    // and hasNext is false.
    const s32 current = rank < rows - 1 ? Threshold(ranks, rank + 1) : 0;
    const s32 next = rank + 1 < rows - 1 ? Threshold(ranks, rank + 2) : 0;
    const s32 progress = score - current, range = next - current;
    const bool hasNext = rank < rows - 2;

    if (m_PlayerName) {
        Vek::SaveManager* saves = Vek::SaveManager::GetIfExists();
        Vek::Object* profile = saves ? saves->GetCurrentProfile() : nullptr;
        m_PlayerName->SetLabel(profile ? profile->GetName() : VekString());
    }
    if (m_TotalScore) m_TotalScore->SetLabel(Number("%d", score));
    if (m_TotalProgress) {
        // At thresholds 1000 and 1500 a score of 1300 gives progress 300 of 500, and the tooltip
        // names the 200 left. At the last rank the range is negative, so the maximum becomes the
        // progress itself and the bar is full. The 1 keeps the maximum above zero.
        const s32 maximum = std::max({range, progress, 1});
        m_TotalProgress->SetMaxProgress(u32(maximum));
        m_TotalProgress->SetProgress(u32(std::max(0, std::min(progress, maximum))));
        m_TotalProgress->SetTooltipText(
            hasNext ? VekString(Vek::FormatText(LumText("wnd_achiev_rank_progress_tooltip"), 1,
                                                Number("%d", range - progress)))
                    : VekString());
    }
    if (m_CurrentRank) {
        Vek::SpriteInfoArray* icon = Vek::SpriteInfoArray::CreateSingle(
            Vek::TextureManager::Get()->GetResource("textures\\ranks.tex", false), u32(avatars->GetRank()), 4, 4, -2,
            1);
        m_CurrentRank->SetSpriteInfoArray(icon);
        const VekString rankNumber = Number("%2d", rank), rankName = LumText(avatars->GetRankName());
        m_CurrentRank->SetLabel(Vek::FormatText(LumText("wnd_achiev_rank_text"), 2, rankNumber, rankName));
    }
    if (m_NextRank) {
        const VekString p = Number("%4d", progress), r = Number("%4d", range);
        m_NextRank->SetLabel(hasNext ? VekString(Vek::FormatText(LumText("wnd_achiev_rank_next"), 2, p, r))
                                     : VekString());
    }

    s32 bronze = 0, silver = 0, gold = 0, threeLevel = 0, total = 0;
    if (m_List) {
        // Old rows go first, otherwise every Refresh would append the whole list again.
        m_List->Clear();
        auto* bar = new LumAchieveListboxScoreBarItem("score bar");
        bar->SetSize(m_List->GetSize().m_X, 50);
        bar->SetFont(m_ScoreBarFont.Get());
        // A game index past the end takes the last game's block instead of reading beyond the
        // array.
        const s32* counters = achievements->m_Counters[std::min<u32>(achievements->m_GameIndex,
                                                                     LumAchievManager::kGameCount - 1)];
        bar->SetValues(counters[kCounterBadge1], counters[kCounterBadge1 + 1], counters[kCounterBadge1 + 2],
                       counters[kCounterStars], counters[kCounterScore], LumText("wnd_achieve_badge_1_tip"),
                       LumText("wnd_achieve_badge_2_tip"), LumText("wnd_achieve_badge_3_tip"),
                       LumText("wnd_achieve_badge_stars_tip"), LumText("wnd_achieve_badge_score_tip"));
        bar->AddRef();
        m_List->AddItem(bar, 0, 0);
        const s32 records = s32(achievements->m_Records[0].size());
        // Two walks over the same ids: the first takes those with a level 1, the second the rest.
        // Within each group the ids stay in ascending order, so with only 2 and 3 three-levelled,
        // ids 1 to 3 are listed as 2, 3, 1.
        for (s32 pass = 0; pass < 2; ++pass) {
            for (s32 id = 1; id <= records && id <= kLastListed; ++id) {
                const bool threeLevels = achievements->IsLevelDefined(u32(id), 1);
                if (threeLevels != (pass == 0)) continue;
                // An achievement without any level has nothing to show.
                if (!threeLevels && !achievements->IsLevelDefined(u32(id), 3)) continue;
                s32 completed = 0, shown = 0;
                LumAchieveListboxItem* item = CreateAchievementItem(id, completed, shown);
                item->AddRef();
                m_List->AddItem(item, 0, 0);
                ++total;
                if (pass == 0) {
                    ++threeLevel;
                    // Reached levels add up: an achievement with two completed levels counts for
                    // bronze and for silver.
                    bronze += completed >= 1;
                    silver += completed >= 2;
                    gold += completed >= 3;
                } else {
                    // The one level of these is level 3, so it counts as gold. That is why gold is
                    // shown out of all achievements below, but bronze and silver only out of the
                    // three-level ones.
                    gold += completed >= 1;
                }
            }
        }
        if (Vek::GUIScrollbar* scroll = m_List->GetScrollbar()) {
            const bool launcher = LumGUILayer::Get() != nullptr;
            // Opens the list slightly scrolled down; UpdateAt returns it to the top when this
            // timer runs out, which shows that there is more below. In the launcher a resolution
            // of 3200 starts at 100.
            m_ScrollHintTimer = launcher ? 0.5f : 0.25f;
            const u32 divisor = launcher ? 32 : 16;
            const u32 resolution = scroll->GetResolution();
            // The values are unsigned, so a list shorter than its view must not be subtracted. It
            // gets range 0 and starts at the top.
            const u32 range = resolution > scroll->m_Displayed ? resolution - scroll->m_Displayed : 0;
            // Smoothing is off for the jump and on again for the way back. The smooth position is
            // then set to the real one, so that the glide starts from where the list stands.
            scroll->SetSmooth(false);
            scroll->SetScrollPosition(std::min(resolution / divisor, range));
            scroll->SetSmooth(true);
            scroll->m_SmoothPosition = f32(scroll->m_ScrollPos);
        }
    }
    m_Counts[0] = bronze;
    m_Counts[1] = silver;
    m_Counts[2] = gold;
    m_Counts[3] = threeLevel;
    m_Counts[4] = total;
    const s32 of[3] = {threeLevel, threeLevel, total};
    const s32 count[3] = {bronze, silver, gold};
    const char* names[3] = {"achiev_bronze_locase", "achiev_silver_locase", "achiev_golden_locase"};
    for (s32 i = 0; i < 3; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "%d/%d", count[i], of[i]);
        if (m_ChaliceLabels[i]) m_ChaliceLabels[i]->SetLabel(text);
        if (m_ChaliceTips[i])
            m_ChaliceTips[i]->SetTooltipText(Vek::FormatText(LumText("wnd_achieve_chalice_tooltip"), 3,
                                                             Number("%d", count[i]), Number("%d", of[i]),
                                                             LumText(names[i])));
    }
}

// Builds the row for one id and overwrites both counts. The achievement manager must exist, which
// Refresh has checked. An id without a record is treated as level 0 with no progress.
LumAchieveListboxItem* LumWindowAchievements::CreateAchievementItem(s32 id, s32& completed, s32& shown) {
    LumAchievManager* manager = LumAchievManager::Get();
    auto* item = new LumAchieveListboxItem(Number("achiev_%2d", id));
    item->SetSize(m_List ? m_List->GetSize().m_X : m_Size.m_X, 100);
    item->m_IconTexture = manager->GetIcon();
    item->m_IconFrame = id;
    item->m_Font = m_Font;
    const LumAchievManager::Record* record = manager->GetRecord(u32(id));
    const s32 level = record ? s32(record->m_Level) : 0;
    const s32 value = record ? record->m_Progress : 0;
    item->m_Level = level;
    completed = shown = 0;
    const bool always = std::find(std::begin(kAlwaysInProgress), std::end(kAlwaysInProgress), id) !=
                        std::end(kAlwaysInProgress);
    s32 previous = 0;
    // A three-level achievement runs through levels 1 to 3, a single-level one only through 3. The
    // slot is the level less one, so a single level lands in the last slot.
    for (s32 f = manager->IsLevelDefined(u32(id), 1) ? 1 : 3; f <= 3; ++f) {
        const s32 slot = f - 1;
        ++shown;
        const s32 threshold = manager->GetLevelThreshold(u32(id), u32(f));
        Vek::Color title = m_Colors[kInactiveTitle], description = m_Colors[kInactiveDescription];
        Vek::Color bar(kInactiveBar);
        // A level that has no threshold and is not reached gets -1 in place of an amount.
        s32 progress = threshold != 0 ? 0 : -1;
        // With thresholds 10, 50 and 100, a record at level 1 and a value of 30, the first level
        // is complete at 10, the second in progress at 30 of 50, and the third inactive at 0. A
        // value of 5 would leave the second inactive too, being below the previous threshold,
        // unless the id is in kAlwaysInProgress.
        if (level >= f) {
            title = m_Colors[kCompleteTitle];
            description = m_Colors[kCompleteDescription];
            bar = m_Colors[kCompleteBar];
            progress = threshold;
            ++completed;
        } else if (level == slot && (u32(value) >= u32(previous) || always)) {
            title = m_Colors[kProgressTitle];
            description = m_Colors[kProgressDescription];
            bar = m_Colors[kProgressBar];
            progress = threshold != 0 ? value : -1;
        }
        char key[16];
        // Id 7 at level 2 gives "07_2". Behind the manager's prefix that is the key of the title,
        // and with "_desc" added that of the description.
        std::snprintf(key, sizeof key, "%02u_%u", u32(id), u32(f));
        const VekString base = manager->m_KeyPrefix + key;
        item->SetLevel(slot, LumText(base), LumText(base + "_desc"), progress, threshold, title, description, bar);
        previous = threshold;
    }
    item->Layout();
    return item;
}

bool LumWindowAchievements::OnEvent(Vek::Event& event) {
    if (event.Is(Vek::ScreenChangedEvent::Kind)) {
        CenterFrame();
        return false;
    }
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return true;
    if (event.m_Param == kExitEvent) {
        Close(false);
        return false;
    }
    // The sender is checked as well as the code, so only this window's own avatar button opens the
    // avatars window.
    if (event.m_Param == kAvatarEvent && m_AvatarButton && event.m_Sender == m_AvatarButton) {
        auto* avatars = new LumWindowAvatars("Avatars");
        avatars->CenterFrame();
        SwapFrame(avatars, true, 0, false);
        return true;
    }
    return true;
}

bool LumWindowAchievements::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    if (!m_Bound) {
        FindWidgets(this);
        Refresh();
    }
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    const bool hosted = LumGameBase::Get() != nullptr;
    // Escape closes everywhere, a click outside only when no game hosts the window. Both send the
    // exit code through OnEvent, the same path as the button.
    if (input.IsKeyPressed(27) || (!hosted && IsClickedOutside(x, y, z))) {
        Vek::GUINotifyEvent close(kExitEvent, this);
        OnEvent(close);
    }
    Vek::GUIScrollbar* scroll = m_List ? m_List->GetScrollbar() : nullptr;
    if (scroll && m_ScrollHintTimer > 0) {
        m_ScrollHintTimer -= dt;
        if (m_ScrollHintTimer <= 0) {
            // Below zero the timer is spent, so the list returns to the top once and later
            // scrolling is left alone.
            m_ScrollHintTimer = -1;
            scroll->SetScrollPosition(0);
        }
    }
    if (scroll) {
        // Opposite keys held together cancel out. The speed is 600 units a second, or 2400 with
        // the third key held.
        const f32 direction = (input.IsKeyDown(0x26) ? -1.0f : 0.0f) + (input.IsKeyDown(0x28) ? 1.0f : 0.0f);
        const f32 step = direction * (input.IsKeyDown(0x10) ? 2400.0f : 600.0f) * dt;
        if (step != 0) {
            // During a glide the step starts from the position on screen, not from the glide's
            // goal. The lower clamp also has to come before the conversion to u32, which cannot
            // hold a negative value.
            const f32 at = scroll->m_Animating ? f32(s32(scroll->m_SmoothPosition + 0.375f)) : f32(scroll->m_ScrollPos);
            const f32 to = std::clamp(at + step, 0.0f, f32(scroll->GetResolution()));
            scroll->SetScrollPosition(std::min(u32(to), u32(std::max(0, scroll->GetRange()))));
        }
        // The stick scrolls only while pad navigation is off, and tilts up to 0.2 are ignored.
        // Pushing it to positive values moves towards the top; half tilt covers 2600 units a
        // second.
        if (input.m_ActiveController && input.IsPadMode() && !input.m_PadNavigation) {
            const f32 stick = input.m_ActiveController->m_LeftStickY;
            const f32 amount = 5200 * dt * std::fabs(stick);
            const f32 at = f32(scroll->GetScrollPosition());
            if (stick > 0.2f) scroll->SetScrollPosition(u32(std::max(0.0f, at - amount)));
            if (stick < -0.2f) scroll->SetScrollPosition(u32(std::min(at + amount, f32(scroll->GetResolution()))));
        }
    }
    Vek::GUIFrame::UpdateAt(dt, x, y, z);
    // Comes after the base update, so the window's own widgets have been updated before input is
    // blocked for the frame.
    if (m_BlockInput) input.BlockForFrame();
    return !hosted;
}
