/*
 * Downloads leaderboards on a worker thread, turns the entries into row widgets and lists them
 * under the tab, season and filters chosen. A change of tab, season or ranking mode cancels the
 * running download, empties the hidden source lists and starts a new download. UpdateAt polls that
 * thread and, once it has completed, fills the source lists and rebuilds the shown list from them.
 * Class and friends filters only rebuild the shown list. The side frame packs its checkboxes into
 * a bit mask and sends it to the screen as a notify event with itself as sender.
 */
#include "game/screens/kry_hall_of_fame.h"

#include "engine/core/resources/string_table.h"
#include "engine/core/root/root.h"
#include "engine/graphics/render_state.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_separator.h"
#include "engine/platform/online/steam_api.h"
#include "game/app/kryvane_game.h"
#include "game/gui/dialogs/kry_select_screen_gui_base.h"
#include "game/gui/look/kry_gui_drawer_base.h"
#include "game/gui/look/kry_gui_params.h"
#include "game/gui/widgets/kry_gui_list_box.h"
#include "game/gui/widgets/kry_gui_tabs.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>

VEK_IMPLEMENT_CLASS(KryHallOfFameEntryWidget, "KryHallOfFameEntryWidget",
                    Vek::ClassSpec<KryHallOfFameEntryWidget>().ByName().Base<Vek::GUIWidget>())
VEK_IMPLEMENT_CLASS(KrySelScreenHallOfFame, "KrySelScreenHallOfFame",
                    Vek::ClassSpec<KrySelScreenHallOfFame>().ByName().Base<Vek::GUIFrame>())
VEK_IMPLEMENT_CLASS(KrySelScreenHallOfFameFilterFrame, "KrySelScreenHallOfFameFilterFrame",
                    Vek::ClassSpec<KrySelScreenHallOfFameFilterFrame>().ByName().Base<Vek::GUIFrame>())

namespace {

// Tints for a whole row, picked in CreateFromEntry: the first when the entry's flag is set, the
// second otherwise.
constexpr u32 kFinalDeathColour = 0xffffa096u;
constexpr u32 kRunColour = 0xffa0ffa0u;

// Gives null while no GUI drawer exists, so callers have to test the font before using it.
Vek::Font* DrawerFont(s32 index) {
    KryGUIDrawerBase* drawer = KryGUIDrawerBase::s_Instance;
    return drawer ? drawer->GetFont(index) : nullptr;
}

// Without a GUI drawer the fallback is plain white, so a row can still be built.
Vek::Color DrawerColour(s32 index) {
    KryGUIDrawerBase* drawer = KryGUIDrawerBase::s_Instance;
    return drawer ? drawer->GetColor(index) : Vek::Color(0xFFFFFFFFu);
}

// A widget of the tree by name and class, the nearest first.
template <class T>
T* Find(Vek::GUIWidget* root, const char* name) {
    // A match found from root itself wins. Otherwise the children are searched in order, each
    // child's whole subtree before its next sibling. Root must not be null, as it is dereferenced
    // at once.
    if (auto* found = Vek::VekCast<T>(root->FindObject(VekString(name), T::StaticGetClass(), Vek::kGuiWidgets)))
        return found;
    for (Vek::GUIWidget* child : root->m_Widgets)
        if (T* found = Find<T>(child, name)) return found;
    return nullptr;
}

// Needs an existing root: the result of Root::Get() is used without a test, unlike in the download
// code.
VekString Text(const char* key) { return Vek::Root::Get()->GetString(VekString(key)); }

}  // namespace

// ---- season

KryHallOfFameSeason KryHallOfFameSeason::Now() {
    // The C calendar counts years from 1900 and months from 0, so tm_year 118 with tm_mon 6
    // becomes 2018 and 7. Months here run from 1 to 12.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1};
}

// December rolls over into the next year: 12/2019 becomes 1/2020. Previous() is the exact reverse.
// Neither checks the range of seasons that exist; the screen does that by disabling its buttons.
void KryHallOfFameSeason::Next() {
    if (++m_Month > 12) m_Month = 1, ++m_Year;
}

void KryHallOfFameSeason::Previous() {
    if (--m_Month < 1) m_Month = 12, --m_Year;
}

// ---- download

KryHallOfFameRemote::KryHallOfFameRemote(s32 mode) : m_Mode(mode) {}

KryHallOfFameRemote::KryHallOfFameRemote(s32 mode, s32 year, s32 month) : m_Mode(mode), m_Year(year), m_Month(month) {}

// The join has to happen here, while the members still exist: the worker writes the result lists
// and locks m_SlotsMutex. Cancelling first lets its wait loops end early instead of running to
// their limits.
KryHallOfFameRemote::~KryHallOfFameRemote() {
    m_Cancel = true;
    Join();
}

// Mode 0 asks for difficulty 0, modes 1 and 2 for difficulty 2, and only mode 2 for the final
// death board. The default year of -1 and month of 0 both lead to the all-time name, which is how
// the constructor without a season selects it.
VekString KryHallOfFameRemote::BoardName(u8 heroClass) const {
    const bool roguelike = m_Mode == 1 || m_Mode == 2, final = m_Mode == 2;
    const u8 difficulty = roguelike ? 2 : 0;
    if (m_Year < 0 || m_Month < 1 || m_Month > 12) return KryvaneGame::GetAllTimeRankingName(heroClass, difficulty, final);
    return KryvaneGame::GetSeasonRankingName(heroClass, difficulty, final, m_Year, m_Month);
}

// Runs on the worker thread. The lists are emptied first, so after a timeout or a cancel they stay
// empty rather than partly filled.
void KryHallOfFameRemote::Run() {
    m_Global.clear();
    m_Own.clear();
    m_Friends.clear();
    Vek::Root* root = Vek::Root::Get();
    if (root) root->Log(Vek::kLogInfo, "remote leaderboards: started downloading");
    m_Result = DownloadAll();
    if (root) root->Log(Vek::kLogInfo, "remote leaderboards: finished downloading");
}

// Polls every 20 ms, so the default of 3000 ms gives at most 150 rounds. It ends early on a
// cancel, when there is no store, or when no upload is running or queued. When the time is used up
// the download goes ahead anyway.
void KryHallOfFameRemote::WaitForStoreIdle() {
    Vek::VekSteamAPI* store = Vek::VekSteamAPI::Get();
    for (s32 i = 0; store && i < m_StoreIdleWaitMs / 20 && !m_Cancel; ++i) {
        if (!store->IsUploadInProgress() && store->GetUploadQueueSize() == 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

s32 KryHallOfFameRemote::DownloadAll() {
    WaitForStoreIdle();
    // Slots: class c's global, own and friends lists at 3c, 3c + 1, 3c + 2.
    std::vector<Vek::LeaderboardEntry> slots[9];
    // Declared after the slots on purpose: the callbacks write through pointers into slots, so the
    // commands must be destroyed first on every way out. The slots are a fixed array, which keeps
    // those pointers valid while commands are added.
    std::vector<std::unique_ptr<Vek::SteamAPIDownloadLeaderboardCommand>> commands;
    Vek::Root* root = Vek::Root::Get();
    for (u8 c = 0; c < 3; ++c) {
        const VekString name = BoardName(c);
        if (root) root->Log(Vek::kLogInfo, "downloading leaderboards (%s)", name.c_str());
        const struct {
            u32 m_Kind;
            s32 m_First, m_Last;
        } views[3] = {{Vek::kLeaderboardGlobal, 0, 100}, {Vek::kLeaderboardAroundUser, 0, 0}, {Vek::kLeaderboardFriends, 0, 100}};
        for (s32 v = 0; v < 3; ++v) {
            // For class 2 and the friends view (v = 2) this is slot 3 * 2 + 2 = 8, the last of the
            // nine.
            std::vector<Vek::LeaderboardEntry>* slot = &slots[3 * c + v];
            commands.emplace_back(new Vek::SteamAPIDownloadLeaderboardCommand(
                name, views[v].m_Kind, views[v].m_First, views[v].m_Last,
                [this, slot](const std::vector<Vek::LeaderboardEntry>& entries) {
                    // Up to nine commands can deliver their entries side by side, so each write to
                    // the slots takes the lock.
                    std::lock_guard<std::mutex> lock(m_SlotsMutex);
                    *slot = entries;
                }));
        }
    }
    for (auto& command : commands)
        if (!command->m_Running) command->Start();
    // The time limit counts from here and leaves out the wait for the store. With the defaults a
    // download can therefore take about 3 + 30 seconds before it reports a timeout.
    const auto start = std::chrono::steady_clock::now();
    bool timedOut = false;
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(17));
        // Finished means only that a command no longer runs. A slot that received no entries
        // simply adds no rows.
        const size_t finished = size_t(
            std::count_if(commands.begin(), commands.end(), [](const auto& command) { return !command->m_Running; }));
        // Completion is tested before the time limit, so answers that are all in by the last poll
        // still count. A cancel is looked at again after the loop and wins over both a timeout and
        // a completed download.
        if (finished == commands.size() || m_Cancel) break;
        const f32 waited = std::chrono::duration<f32>(std::chrono::steady_clock::now() - start).count();
        if (m_TimeLimit > 0 && waited > m_TimeLimit) {
            timedOut = true;
            break;
        }
    }
    if (m_Cancel || timedOut) {
        // Each command stops and is joined as it goes.
        commands.clear();
        return m_Cancel ? kCancelled : kTimedOut;
    }
    // Destroying the commands before the slots are read makes sure that no callback is left to
    // change them during the copy.
    commands.clear();
    std::lock_guard<std::mutex> lock(m_SlotsMutex);
    // Appends class by class, so each list is ordered only within a class. FillSourceList later
    // merges the classes by score.
    for (s32 c = 0; c < 3; ++c) {
        m_Global.insert(m_Global.end(), slots[3 * c].begin(), slots[3 * c].end());
        m_Own.insert(m_Own.end(), slots[3 * c + 1].begin(), slots[3 * c + 1].end());
        m_Friends.insert(m_Friends.end(), slots[3 * c + 2].begin(), slots[3 * c + 2].end());
    }
    return kCompleted;
}

// ---- rows

KryHallOfFameEntryWidget::KryHallOfFameEntryWidget(const VekString& name) : Vek::GUIWidget(name) {
    m_Size = {750, 40};
    auto text = [this](const char* child, s32 font, s32 horizontal, f32 scale) {
        Vek::RefPtr<Vek::GUITextWidget> w(new Vek::GUITextWidget(VekString(child), VekString()));
        if (Vek::Font* f = DrawerFont(font)) w->SetFont(f);
        w->SetHorizontalAlign(horizontal);
        w->SetVerticalAlign(1);
        w->SetAutoWrap(false);
        w->m_FontScale = scale;
        InsertObject(w.Get(), Vek::kGuiWidgets, 1);
        return w.Get();
    };
    Vek::GUITextWidget* no = text("txtNo", 7, 3, 1.0f);
    no->m_Color = DrawerColour(20);
    m_No.Reset(no);
    Vek::RefPtr<Vek::GUISpriteWidget> icon(new Vek::GUISpriteWidget(VekString("icoChar"), "textures\\gui_kry.tex", 246));
    InsertObject(icon.Get(), Vek::kGuiWidgets, 1);
    m_CharIcon.Reset(icon.Get());
    m_Desc.Reset(text("txtDesc", 7, 0, 1.0f));
    m_Depth.Reset(text("txtDepth", 10, 3, 0.66f));
    Vek::RefPtr<Vek::GUISpriteWidget> depth(new Vek::GUISpriteWidget(VekString("icoDepth"), "textures\\gui_kry.tex", 102));
    InsertObject(depth.Get(), Vek::kGuiWidgets, 1);
    m_DepthIcon.Reset(depth.Get());
    // Lays the children out once with an empty name and level 0, for which FormatName returns the
    // name unchanged. Create calls SetSize again after it has set the real values.
    SetSize(m_Size.m_X, m_Size.m_Y);
}

Vek::RefPtr<KryHallOfFameEntryWidget> KryHallOfFameEntryWidget::Create(const VekString& name, u8 heroClass, s32 level,
                                                                        s32 score, s32 depthKind) {
    Vek::RefPtr<KryHallOfFameEntryWidget> row(new KryHallOfFameEntryWidget(name));
    row->m_PlayerName = name;
    row->m_Level = level;
    row->m_Class = heroClass;
    row->m_Score = score;
    // The three class icons are neighbouring sprites, 246 to 248. A class above 2 is shown with
    // the last one, the same clamp that RebuildList uses for its class filter.
    if (Vek::GUISpriteWidget* icon = row->m_CharIcon.Get()) icon->m_SpriteID = 246 + std::min<u32>(heroClass, 2);
    if (Vek::GUITextWidget* depth = row->m_Depth.Get()) depth->SetLabel(KrySelScreenHallOfFame::FormatThousands(" ", score));
    row->SetDepthIcon(depthKind);
    // The description label is written only inside SetSize, so this call has to follow the
    // assignment of name and level, or the row would show no name.
    row->SetSize(row->m_Size.m_X, row->m_Size.m_Y);
    return row;
}

Vek::RefPtr<KryHallOfFameEntryWidget> KryHallOfFameEntryWidget::CreateFromEntry(const Vek::LeaderboardEntry& entry) {
    // The text markup reads a backslash as its escape.
    std::string name;
    // Doubles each backslash so that it is drawn as a character. The doubled form is also what
    // becomes the row's object name and m_PlayerName.
    for (char ch : std::string(entry.m_Name.c_str())) {
        name += ch;
        if (ch == '\\') name += ch;
    }
    const bool final = entry.m_Flag != 0;
    Vek::RefPtr<KryHallOfFameEntryWidget> row =
        Create(VekString(name.c_str()), entry.m_FirstDetail, entry.m_SecondDetail, entry.m_Score, final ? 2 : 1);
    row->SetColour(final ? kFinalDeathColour : kRunColour);
    return row;
}

VekString KryHallOfFameEntryWidget::FormatName(const VekString& name, s32 level, Vek::Font* font, f32 width) {
    char buffer[512];
    if (level <= 0) return name;
    f32 textWidth = 0;
    // Only the bare name is measured, and 100 units are kept free for the level text. At a width
    // of 400 a name of 299 gets the long form and one of 300 the short form. Without a font the
    // width counts as 0.
    if (font) {
        const Vek::TextRect r = font->GetTextRect(0, 0, name.c_str());
        textWidth = r.m_Right - r.m_Left;
    }
    if (textWidth < width - 100) {
        char lv[32];
        std::snprintf(lv, sizeof lv, "%d", level);
        const VekString pattern = Text("daredevil_entry_level");
        const VekString filled = Vek::FormatText(pattern.c_str(), 1, lv);
        std::snprintf(buffer, sizeof buffer, "%s (%s)", name.c_str(), filled.c_str());
    } else {
        std::snprintf(buffer, sizeof buffer, "%s (%d)", name.c_str(), level);
    }
    return VekString(buffer);
}

// Rank 0 clears the label, which RebuildList uses for the player's own rows below the separator.
// The largest u32 with its dot and terminator takes 12 of the 16 bytes.
void KryHallOfFameEntryWidget::SetRank(u32 rank) {
    Vek::GUITextWidget* no = m_No.Get();
    if (!no) return;
    char buffer[16] = "";
    if (rank) std::snprintf(buffer, sizeof buffer, "%u.", rank);
    no->SetLabel(VekString(buffer));
}

void KryHallOfFameEntryWidget::SetColour(u32 colour) {
    const Vek::Color c(colour);
    if (Vek::GUISpriteWidget* w = m_CharIcon.Get()) w->m_Color = c;
    if (Vek::GUITextWidget* w = m_Desc.Get()) w->m_Color = c;
    if (Vek::GUITextWidget* w = m_Depth.Get()) w->m_Color = c;
    if (Vek::GUISpriteWidget* w = m_DepthIcon.Get()) w->m_Color = c;
}

// A kind other than 1 or 2 removes the icon widget for good: later calls find no icon and return,
// so the kind cannot be switched back on the same row.
void KryHallOfFameEntryWidget::SetDepthIcon(s32 kind) {
    Vek::GUISpriteWidget* icon = m_DepthIcon.Get();
    if (!icon) return;
    if (kind == 1) {
        icon->m_SpriteID = 102;
        icon->m_Rotation = 1.5707964f;
    } else if (kind == 2) {
        icon->m_SpriteID = 235;
        icon->m_Rotation = 0;
    } else {
        RemoveObject(icon, Vek::kGuiWidgets);
        m_DepthIcon.Reset(nullptr);
    }
}

// The columns are fixed at both edges and the description takes what is left. For a width of 750
// the depth text starts at 570, its icon sits at 720, and the description runs from 170 for 400
// units. The label is rebuilt here because the new width decides between the long and the short
// level text.
void KryHallOfFameEntryWidget::SetSize(f32 w, f32 h) {
    m_Size = {w, h};
    const f32 mid = std::ceil(h / 2);
    if (Vek::GUITextWidget* no = m_No.Get()) {
        no->m_Position = {0, 0, 0};
        no->m_Size = {50, h};
    }
    if (Vek::GUISpriteWidget* icon = m_CharIcon.Get()) icon->m_Position = {50 + 60, mid, 0};
    if (Vek::GUISpriteWidget* icon = m_DepthIcon.Get()) icon->m_Position = {w - 30, mid + 3, 0};
    f32 depthX = w - 180;
    if (Vek::GUITextWidget* depth = m_Depth.Get()) {
        depth->m_Size = {120, h - 10};
        depth->m_Position = {depthX, 10, 0};
    }
    if (Vek::GUITextWidget* desc = m_Desc.Get()) {
        desc->m_Position = {50 + 120, 0, 0};
        desc->m_Size = {depthX - desc->m_Position.m_X, h};
        desc->SetLabel(FormatName(m_PlayerName, m_Level, desc->GetFont(), desc->m_Size.m_X));
    }
}

// ---- screen

KrySelScreenHallOfFame::KrySelScreenHallOfFame(const VekString& name) : Vek::GUIFrame(name, 300, 200, 0) {
    m_Season = m_Today = KryHallOfFameSeason::Now();
    Import(0, VekString("frames\\selscreen_hof.proto_frm"));
    // Set after the import so that the name passed in is the one that stays.
    SetName(name);
    m_Texture = KrySelectScreen::LoadGuiTexture("textures\\launcher_gui.tex");
    m_Font = DrawerFont(7);
    if (auto* close = Find<Vek::GUIButton>(this, "btnClose")) {
        close->SetEventID(kClose);
        m_CloseButton.Reset(close);
    }
    if (auto* tabs = Find<KryGUITabs>(this, "tabs")) {
        // From here on the tabs report under kTabs. Which tab is selected is not read from the
        // event but asked of the widget, in OnSeasonChanged and StartDownload.
        tabs->SetEventID(kTabs);
        // The layout may carry the two tabs; a missing one is added.
        if (!tabs->FindTab(kTabAllTime)) tabs->AddTab(VekString("all_time"), kTabAllTime, VekString());
        if (!tabs->FindTab(kTabSeason)) tabs->AddTab(VekString("season"), kTabSeason, VekString());
        tabs->FindTab(kTabAllTime)->m_Label = Text("daredevil_hall_of_fame_tab_all_time");
        tabs->FindTab(kTabSeason)->m_Label = GetSeasonTabTitle();
        tabs->SelectTab(kTabAllTime);
        m_Tabs.Reset(tabs);
    }
    if (auto* prev = Find<Vek::GUIButton>(this, "season_prev")) {
        prev->SetEventID(kSeasonPrev);
        m_SeasonPrev.Reset(prev);
    }
    if (auto* next = Find<Vek::GUIButton>(this, "season_next")) {
        next->SetEventID(kSeasonNext);
        m_SeasonNext.Reset(next);
    }
    KryGUIListBox* shown = Find<KryGUIListBox>(this, "lstEntries");
    if (shown) {
        m_Entries.Reset(shown);
        if (!shown->FirstSection()) {
            Vek::RefPtr<KryGUIListBoxSection> section(new KryGUIListBoxSection(VekString("entries")));
            shown->InsertObject(section.Get(), Vek::kGuiWidgets, 1);
        }
        if (KryGUIListBoxSection* section = shown->FirstSection()) {
            section->m_Size.m_X = shown->m_Size.m_X;
            section->m_ClipToSelf = false;
        }
    }
    // The source lists are never shown: each holds the rows of one view.
    auto source = [shown](const char* listName) {
        Vek::RefPtr<KryGUIListBox> list(new KryGUIListBox(VekString(listName)));
        if (shown) list->m_Size = shown->m_Size;
        Vek::RefPtr<KryGUIListBoxSection> section(new KryGUIListBoxSection(VekString("rows")));
        // AppendRow stretches each row to the width of its section, so the section needs its width
        // before any row is added.
        section->m_Size.m_X = list->m_Size.m_X;
        list->InsertObject(section.Get(), Vek::kGuiWidgets, 1);
        return list;
    };
    m_Global = source("lstGlobal");
    m_Friends = source("lstFriends");
    m_GlobalExt = source("lstGlobalExt");
    CenterFrame();
    m_FilterMask = 7;
    m_DownloadTime = 0;
    // Has to come last: it reads the selected tab and m_FilterMask, clears the source lists and
    // starts the first download.
    OnSeasonChanged();
}

KrySelScreenHallOfFame::~KrySelScreenHallOfFame() {
    // Cancelling first gives the worker time to wind down while the filter frame is closed. The
    // reset at the end then waits for the thread.
    if (m_Download) m_Download->Cancel();
    if (KrySelScreenHallOfFameFilterFrame* filter = m_FilterFrame.Get()) filter->Close(true);
    m_FilterFrame.Reset(nullptr);
    m_Download.reset();
}

// The filter's checkboxes are added after the navigation has been rebuilt, the same order as in
// RebuildList. A null filter just drops the link.
void KrySelScreenHallOfFame::SetFilterFrame(KrySelScreenHallOfFameFilterFrame* filter) {
    m_FilterFrame.Reset(filter);
    RebuildPadNavigation(false);
    if (filter) filter->RegisterPadTargets(this);
}

void KrySelScreenHallOfFame::SetSeasonButton(Vek::GUIButton* button, bool enabled) {
    if (!button) return;
    button->m_Enabled = enabled;
    if (auto* look = Vek::VekCast<KryGUIButtonParam>(button->FindObject(VekString(), KryGUIButtonParam::StaticGetClass())))
        look->m_FilterColor = Vek::Color(enabled ? 0xffffffffu : 0x60ffffffu);
}

// Decides whether the previous button is enabled: 7/2018 gives false, 8/2018 gives true through
// the month test, and 1/2019 gives true through the year test alone.
bool KrySelScreenHallOfFame::HasSeasonBefore(const KryHallOfFameSeason& season) {
    // The first season is July 2018.
    return season.m_Year > 2018 || (season.m_Year == 2018 && season.m_Month > 7);
}

// Season 7 of 2018 gives the date "7/2018", which is then put into the translated pattern.
VekString KrySelScreenHallOfFame::GetSeasonTabTitle() const {
    char date[32];
    std::snprintf(date, sizeof date, "%d/%d", m_Season.m_Month, m_Season.m_Year);
    const VekString pattern = Text("daredevil_hall_of_fame_tab_season");
    return Vek::FormatText(pattern.c_str(), 1, date);
}

// Serves both a switch of tab and a step of season. On the all-time tab both season buttons are
// off, yet m_Season is kept, so going back to the season tab shows the same month. Without tabs it
// returns before any download starts.
void KrySelScreenHallOfFame::OnSeasonChanged() {
    KryGUITabs* tabs = m_Tabs.Get();
    if (!tabs) {
        Log(Vek::kLogError, "HoF: missing tabs");
        return;
    }
    if (tabs->GetSelectedTabId() == kTabSeason) {
        SetSeasonButton(m_SeasonPrev.Get(), HasSeasonBefore(m_Season));
        SetSeasonButton(m_SeasonNext.Get(), m_Season < m_Today);
    } else {
        SetSeasonButton(m_SeasonPrev.Get(), false);
        SetSeasonButton(m_SeasonNext.Get(), false);
    }
    if (KryGUITabsTab* season = tabs->FindTab(kTabSeason)) season->m_Label = GetSeasonTabTitle();
    StartDownload();
    // StartDownload has just emptied the source lists, so this clears the old rows from the screen
    // while the new ones are on their way.
    RebuildList();
}

void KrySelScreenHallOfFame::StartDownload() {
    // Cancelled before anything else, so the old worker has already been told to stop when
    // replacing it has to wait for its thread.
    if (m_Download) m_Download->Cancel();
    for (KryGUIListBox* list : {m_Global.Get(), m_Friends.Get(), m_GlobalExt.Get()})
        if (list) ClearSection(list->FirstSection());
    // Bits 3 and 4 of the mask: 23 is 7 + (2 << 3), so 23 >> 3 is 2 and the mode is 2.
    const s32 mode = (m_FilterMask >> 3) & 3;
    KryGUITabs* tabs = m_Tabs.Get();
    std::unique_ptr<KryHallOfFameRemote> next;
    if (tabs && tabs->GetSelectedTabId() == kTabSeason)
        next.reset(new KryHallOfFameRemote(mode, m_Season.m_Year, m_Season.m_Month));
    else
        next.reset(new KryHallOfFameRemote(mode));
    // The old download is joined as it goes.
    m_Download = std::move(next);
    // Started only after the old download is gone, so the screen never has two running. Each
    // download fills its own lists, so results of different periods cannot mix.
    m_Download->Start();
}

// Reads the download's lists without a lock, so it may be called only after the thread has
// finished. UpdateAt checks that first.
void KrySelScreenHallOfFame::TakeResults() {
    if (!m_Download) {
        Log(Vek::kLogError, "HoF: ranking downloader does not exist");
        return;
    }
    FillSourceList(m_Global.Get(), m_Download->m_Global);
    FillSourceList(m_Friends.Get(), m_Download->m_Friends);
    FillSourceList(m_GlobalExt.Get(), m_Download->m_Own);
}

void KrySelScreenHallOfFame::FillSourceList(KryGUIListBox* list, const std::vector<Vek::LeaderboardEntry>& entries) {
    KryGUIListBoxSection* section = list ? list->FirstSection() : nullptr;
    ClearSection(section);
    if (!section) return;
    std::vector<Vek::RefPtr<KryHallOfFameEntryWidget>> rows;
    for (const Vek::LeaderboardEntry& e : entries) rows.push_back(KryHallOfFameEntryWidget::CreateFromEntry(e));
    // Entries arrive grouped by class and have to be merged into one order. The stable sort keeps
    // equal scores in their incoming order, lower class first.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a->m_Score > b->m_Score; });
    u32 rank = 0;
    for (const auto& row : rows) {
        // This rank counts over all classes. RebuildList numbers the rows it shows afresh, so
        // hidden classes leave no gaps.
        row->SetRank(++rank);
        AppendRow(section, row.Get());
    }
}

void KrySelScreenHallOfFame::RebuildList() {
    KryGUIListBox* shownList = m_Entries.Get();
    KryGUIListBoxSection* shown = shownList ? shownList->FirstSection() : nullptr;
    ClearSection(shown);
    if (!shown) return;
    const bool friendsOnly = (m_FilterMask & 0x20) != 0;
    KryGUIListBox* source = friendsOnly ? m_Friends.Get() : m_Global.Get();
    // Collects the rows with counted references, in the order of the section's children. That
    // order carries the ranking, so the source sections have to stay sorted as FillSourceList left
    // them.
    auto rowsOf = [](KryGUIListBox* list) {
        std::vector<Vek::RefPtr<KryHallOfFameEntryWidget>> rows;
        if (KryGUIListBoxSection* s = list ? list->FirstSection() : nullptr)
            for (Vek::GUIWidget* w : s->m_Widgets)
                if (auto* row = Vek::VekCast<KryHallOfFameEntryWidget>(w)) rows.emplace_back(row);
        return rows;
    };
    s32 taken = 0;
    s32 lastScore = 0;
    for (const auto& row : rowsOf(source)) {
        if (taken >= kMaxRows) break;
        // Each class has its own bit: mask 5 lets classes 0 and 2 through and skips class 1.
        // Skipped rows do not count towards kMaxRows.
        if (!(m_FilterMask & (1 << std::min<u32>(row->m_Class, 2)))) continue;
        // The row is the same widget that sits in the source list, not a copy. Its rank, position
        // and size are overwritten each time the shown list is rebuilt.
        row->SetRank(u32(++taken));
        lastScore = row->m_Score;
        AppendRow(shown, row.Get());
    }
    if (!friendsOnly) {
        bool separated = false;
        for (const auto& row : rowsOf(m_GlobalExt.Get())) {
            if (!(m_FilterMask & (1 << std::min<u32>(row->m_Class, 2)))) continue;
            // An own entry is added only if it scores below the last row shown. With 1200 as the
            // last score, 900 is added, while 1200 or more is taken to be listed already. There
            // can be one such row for each class, and none when the list above is empty.
            if (taken == 0 || row->m_Score >= lastScore) continue;
            if (!separated) {
                AppendSeparator(shown);
                separated = true;
            }
            row->SetRank(0);
            AppendRow(shown, row.Get());
        }
    }
    RebuildPadNavigation(false);
    if (KrySelScreenHallOfFameFilterFrame* filter = m_FilterFrame.Get()) filter->RegisterPadTargets(this);
}

// The section's height doubles as the write position: the row goes at the current bottom, then the
// height grows by the row's height. A row of 40 in a cleared section is placed at 1 and leaves the
// height at 41.
void KrySelScreenHallOfFame::AppendRow(KryGUIListBoxSection* section, Vek::GUIWidget* row) {
    if (!section || !row) return;
    row->m_Position = {0, section->m_Size.m_Y, 0};
    row->SetSize(section->m_Size.m_X, row->m_Size.m_Y);
    section->m_Size.m_Y += row->m_Size.m_Y;
    section->InsertObject(row, Vek::kGuiWidgets, 1);
}

void KrySelScreenHallOfFame::AppendSeparator(KryGUIListBoxSection* section) {
    if (!section) return;
    Vek::RefPtr<Vek::GUISeparator> sep(
        new Vek::GUISeparator(VekString("sep"), 20, section->m_Size.m_Y + 10, 0, false, section->m_Size.m_X - 40, 4));
    Vek::Color c = DrawerColour(20);
    c.SetA(u8(c.A() / 2));
    sep->m_FilterColor = c;
    // The line is placed 10 below the last row, and 25 are reserved in all so that the next row
    // starts clear of it.
    section->m_Size.m_Y += 25;
    section->InsertObject(sep.Get(), Vek::kGuiWidgets, 1);
}

void KrySelScreenHallOfFame::ClearSection(KryGUIListBoxSection* section) {
    if (!section) {
        Vek::Root::Get()->Log(Vek::kLogError, "HoF: clear content - no section widget");
        return;
    }
    // Removing a child changes m_Widgets, so the loop runs over a copy. The counted references
    // keep each child alive until its removal is done.
    std::vector<Vek::RefPtr<Vek::GUIWidget>> children(section->m_Widgets.begin(), section->m_Widgets.end());
    for (const auto& child : children) section->RemoveObject(child.Get(), Vek::kGuiWidgets);
    section->m_Size.m_Y = 1;
}

VekString KrySelScreenHallOfFame::FormatThousands(const char* separator, s32 value) {
    const std::string digits = std::to_string(value);
    // The minus sign is set aside so that it is not counted as a digit. For -1234567 there are n =
    // 7 digits, separators go in before i = 1 and i = 4, and a space gives "-1 234 567".
    const size_t sign = !digits.empty() && digits[0] == '-' ? 1 : 0;
    std::string out = digits.substr(0, sign);
    const size_t n = digits.size() - sign;
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += separator;
        out += digits[sign + i];
    }
    return VekString(out.c_str());
}

bool KrySelScreenHallOfFame::OnEvent(Vek::Event& event) {
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return Vek::GUIFrame::OnEvent(event);
    // Holds a reference because Close, called below, may release the last one held elsewhere while
    // this method is still running.
    Vek::RefPtr<KrySelScreenHallOfFame> self(this);
    KrySelScreenHallOfFameFilterFrame* filter = m_FilterFrame.Get();
    // The sender has to be checked before the event ids, because the parameter is then a filter
    // mask and can equal an id: only class 0 ticked gives mask 1, the value of kClose.
    if (filter && event.m_Sender == filter) {
        const s32 before = m_FilterMask;
        m_FilterMask = event.m_Param;
        // Only the ranking mode selects other boards. Classes and friends are picked out of the
        // lists already loaded, so they need no new download.
        if (((before >> 3) & 3) != ((m_FilterMask >> 3) & 3)) StartDownload();
        RebuildList();
        return false;
    }
    switch (event.m_Param) {
        case kClose: Close(false); return false;
        case kTabs: OnSeasonChanged(); return false;
        case kSeasonPrev:
            // The step itself is not limited. The range is kept by OnSeasonChanged, which disables
            // the button at the first season and at today's.
            m_Season.Previous();
            OnSeasonChanged();
            return false;
        case kSeasonNext:
            m_Season.Next();
            OnSeasonChanged();
            return false;
        default: return true;
    }
}

bool KrySelScreenHallOfFame::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    Vek::RefPtr<KrySelScreenHallOfFame> self(this);
    if (m_Download) {
        if (m_Download->IsRunning()) {
            m_DownloadTime += f32(dt);
        } else {
            // The result is copied out before the download is destroyed, since RenderAt needs it
            // afterwards for the timeout message. TakeResults still needs the download's lists, so
            // the reset comes last.
            m_DownloadResult = m_Download->m_Result;
            if (m_DownloadResult == KryHallOfFameRemote::kCompleted) {
                TakeResults();
                RebuildList();
            }
            m_Download.reset();
        }
    }
    CenterFrame();
    return Vek::GUIFrame::UpdateAt(dt, x, y, z);
}

bool KrySelScreenHallOfFame::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    // The frame is drawn first, so that the spinner or the timeout message comes on top of it.
    const bool ok = Vek::GUIFrame::RenderAt(dt, x, y, z, clip);
    const f32 cx = m_Position.m_X + x + m_Size.m_X / 2, cy = m_Position.m_Y + y + m_Size.m_Y / 2;
    if (m_Download) {
        // The factor is two pi, so the sprite makes one full turn for each 1.0 added to
        // m_DownloadTime.
        if (Vek::Texture* t = m_Texture.Get())
            t->DrawSprite(cx, cy, 10, m_DownloadTime * 6.2831855f, 1, 1, z, Vek::Color(0xFFFFFFFFu));
    } else if (m_DownloadResult == KryHallOfFameRemote::kTimedOut) {
        if (Vek::Font* font = m_Font.Get())
            font->RenderTextInRectScale({cx - 200, cy - 100, cx + 200, cy + 100}, z, 6,
                                        Text("daredevil_hall_of_fame_conn_timeout").c_str(), 1.2f,
                                        Vek::Color(0xffff6464u));
    }
    return ok;
}

void KrySelScreenHallOfFame::Close(bool force) {
    // Only asks the worker to stop and does not wait for it. The thread is joined later, when
    // m_Download is reset or the screen is destroyed.
    if (m_Download) m_Download->Cancel();
    Vek::GUIFrame::Close(force);
    // Members are still used after the base class has closed the frame, so the caller has to keep
    // the screen alive, as OnEvent does with its own reference.
    if (KrySelScreenHallOfFameFilterFrame* filter = m_FilterFrame.Get()) filter->Close(true);
    m_FilterFrame.Reset(nullptr);
}

// ---- filter frame

KrySelScreenHallOfFameFilterFrame::KrySelScreenHallOfFameFilterFrame(const VekString& name,
                                                                     KrySelScreenHallOfFame* screen)
    : Vek::GUIFrame(name, 300, 200, 0) {
    Import(0, VekString("frames\\selscreen_hof_filter.proto_frm"));
    SetName(name);
    // It stands in front of the hall of fame, which must still take its clicks.
    m_BlockInput = false;
    char child[32];
    for (s32 i = 0; i < 3; ++i) {
        std::snprintf(child, sizeof child, "chkClass%d", i);
        if (auto* box = Find<Vek::GUICheckbox>(this, child)) {
            // The starting state has to agree with the screen's initial mask of 7: all classes
            // ticked, ranking 0 chosen, friends only off. No event is sent from here to bring the
            // two into line.
            box->m_Checked = true;
            box->SetEventID(kClassBase + i);
            m_Class[i].Reset(box);
        }
        std::snprintf(child, sizeof child, "rbRanking%d", i);
        if (auto* box = Find<Vek::GUICheckbox>(this, child)) {
            box->m_Checked = i == 0;
            box->SetEventID(kRankingBase + i);
            m_Ranking[i].Reset(box);
        }
    }
    if (auto* box = Find<Vek::GUICheckbox>(this, "chkFriendsOnly")) {
        box->m_Checked = false;
        box->SetEventID(kFriendsOnly);
        m_FriendsOnly.Reset(box);
    }
    Vek::Root* root = Vek::Root::Get();
    const f32 w = root ? f32(root->GetScreenWidth()) : 1920.0f;
    const f32 h = root ? f32(root->GetScreenHeight()) : 1080.0f;
    // Computed after the import, from the size the frame has by then. A frame 300 wide on a 1920
    // screen gets x = 1640 and so reaches 20 past the right edge. Vertically it is centred.
    m_Position = Vek::Point3D_f32(w - m_Size.m_X + 20, (h - m_Size.m_Y) / 2, 0);
    if (!screen) screen = KrySelScreenHallOfFame::Get();
    m_Screen.Reset(screen);
    // Done last because SetFilterFrame calls back into RegisterPadTargets, which reads the
    // checkbox pointers set above.
    if (screen) screen->SetFilterFrame(this);
}

// Classes 0 and 2, ranking 2 and friends only give 1 + 4 + 16 + 32 = 53. A missing checkbox counts
// as not ticked, and with no ranking ticked the mode bits stay 0.
s32 KrySelScreenHallOfFameFilterFrame::ComputeFilterMask() const {
    s32 mask = 0;
    for (s32 c = 0; c < 3; ++c)
        if (const Vek::GUICheckbox* box = m_Class[c].Get(); box && box->m_Checked) mask |= 1 << c;
    for (s32 r = 0; r < 3; ++r)
        if (const Vek::GUICheckbox* box = m_Ranking[r].Get(); box && box->m_Checked) {
            // Stops at the first ticked ranking, since or-ing 1 and 2 together would give 3, which
            // is not a mode.
            mask |= r << 3;
            break;
        }
    if (const Vek::GUICheckbox* box = m_FriendsOnly.Get(); box && box->m_Checked) mask |= 0x20;
    return mask;
}

// The container is the hall of fame's frame, not this one, so that pad navigation there can also
// reach these checkboxes. They are registered by name, classes first, then rankings, then friends
// only.
void KrySelScreenHallOfFameFilterFrame::RegisterPadTargets(Vek::GUIFrame* container) {
    if (!container) return;
    std::vector<Vek::GUICheckbox*> boxes;
    for (const auto& b : m_Class) boxes.push_back(b.Get());
    for (const auto& b : m_Ranking) boxes.push_back(b.Get());
    boxes.push_back(m_FriendsOnly.Get());
    for (Vek::GUICheckbox* box : boxes)
        if (box) container->AddPadNavigationTarget(box->GetName(), false, 0, 0, 0, 0, 0, 0);
}

bool KrySelScreenHallOfFameFilterFrame::OnEvent(Vek::Event& event) {
    // The frame's own notify events and ids that are not its checkboxes go to the base class. Only
    // checkbox events lead to a new mask.
    if (!event.Is(Vek::GUINotifyEvent::Kind) || event.m_Sender == this) return Vek::GUIFrame::OnEvent(event);
    const s32 id = event.m_Param;
    const bool ours = (id >= kClassBase && id < kClassBase + 3) || (id >= kRankingBase && id < kRankingBase + 3) ||
                      id == kFriendsOnly;
    if (!ours) return Vek::GUIFrame::OnEvent(event);
    Vek::RefPtr<KrySelScreenHallOfFameFilterFrame> self(this);
    // Makes the three checkboxes act as one choice: the one clicked is ticked and the others are
    // cleared. Clicking the current one again leaves it ticked. This must happen before the mask
    // is computed.
    if (id >= kRankingBase && id < kRankingBase + 3)
        for (s32 r = 0; r < 3; ++r)
            if (Vek::GUICheckbox* box = m_Ranking[r].Get()) box->m_Checked = kRankingBase + r == id;
    if (KrySelScreenHallOfFame* screen = m_Screen.Get()) {
        // Passes this frame as the sender, which is how the screen tells a mask from a button id.
        // The call is direct, so the list has been rebuilt by the time it returns.
        Vek::GUINotifyEvent mask(ComputeFilterMask(), this);
        screen->OnEvent(mask);
    }
    return false;
}
