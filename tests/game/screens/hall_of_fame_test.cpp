// The hall of fame: the download of the boards, the ranked rows with their
// filters and the player's own row, the seasons and the way in from the
// select screen.

#include "game/screens/kry_hall_of_fame.h"

#include "engine/core/files/vector_file.h"
#include "engine/gui/gui_events.h"
#include "game/gui/widgets/kry_gui_list_box.h"
#include "game/gui/widgets/kry_gui_tabs.h"
#include "game/hud/kry_gui_layer.h"
#include "tests/game/app/game_fixture.h"

#include <gtest/gtest.h>

namespace {

// Writes the frame into an in-memory file and hands back its bytes, so the constructor below can
// register them as a frame file. A failed export is reported by EXPECT_TRUE but does not stop the
// helper, which then returns whatever was written.
std::string ExportedFrame(Vek::GUIFrame* frame) {
    Vek::RefPtr<Vek::VectorFile> file(Vek::VectorFile::Create());
    EXPECT_TRUE(frame->ExportToFile(0, file.Get()));
    return std::string(file->m_Data.begin(), file->m_Data.end());
}

// The local reference ends with the function, so the returned raw pointer lives on through the
// parent that took the widget in. Use it no longer than the parent.
template <class T>
T* Child(Vek::GUIWidget* parent, const char* name) {
    Vek::RefPtr<T> made(new T(name));
    parent->InsertObject(made.Get(), Vek::kGuiWidgets, 0);
    return made.Get();
}

// Builds a row as the screen's source lists hold it: the class goes into the first detail, the
// level into the second, the final death into the flag. Tests that don't care about the level get
// 3.
Vek::LeaderboardEntry Entry(const char* name, s32 score, u8 heroClass, u8 level = 3, bool final = false) {
    Vek::LeaderboardEntry e;
    e.m_Name = name;
    e.m_Score = score;
    e.m_FirstDetail = heroClass;
    e.m_SecondDetail = level;
    e.m_Flag = final ? 1 : 0;
    return e;
}

// Each test gets its own fixture, so the store data, the strings and both frame files are set up
// afresh, and a filter or season changed in one test does not reach the next.
class HallOfFameTest : public KryTest::GameTest {
protected:
    HallOfFameTest() {
        AddStrings("daredevil_hall_of_fame_tab_all_time = \"All time\"\n"
                   "daredevil_hall_of_fame_tab_season = \"Season \\1\"\n"
                   "daredevil_entry_level = \"level \\1\"\n");
        // The store: the all-time daredevil boards of the three classes; the player is user 10.
        WriteStoreFile("store_settings.txt", "user_id=10\npersona=Me\n");
        // User 10 has an entry on the first board alone, and the mage's board exists but is empty.
        // The download tests below count on both: three global rows in all, and a single own row.
        WriteStoreFile("store_data.txt",
                       "store data\t1\n"
                       "board\tdaredevil\t2\t1\n"
                       "entry\tdaredevil\t11\tAnn\t50\t0,7,1,9\n"
                       "entry\tdaredevil\t10\tMe\t30\t0,4,0,9\n"
                       "board\tdaredevil_rogue\t2\t1\n"
                       "entry\tdaredevil_rogue\t12\tBob\t70\t1,9,1,9\n"
                       "board\tdaredevil_mage\t2\t1\n");
        Start();
        // The frame holds the widgets the tests later reach through the screen's fields: the close
        // button, the two season arrows, the tabs and the list.
        Vek::RefPtr<Vek::GUIFrame> screen(new Vek::GUIFrame("selscreen_hof", 820, 640, 0));
        for (const char* name : {"btnClose", "season_prev", "season_next"}) Child<Vek::GUIButton>(screen.Get(), name);
        Child<KryGUITabs>(screen.Get(), "tabs");
        KryGUIListBox* list = Child<KryGUIListBox>(screen.Get(), "lstEntries");
        list->SetSize(750, 440);
        // Shown() reads the rows from the list's first section, so the list needs this one. Its
        // width matches the list's 750.
        Child<KryGUIListBoxSection>(list, "entries")->m_Size = {750, 1};
        AddFile("frames\\selscreen_hof.proto_frm", ExportedFrame(screen.Get()));
        Vek::RefPtr<Vek::GUIFrame> filter(new Vek::GUIFrame("selscreen_hof_filter", 300, 420, 0));
        // The boxes sit in two groups, and the digit ending each name runs from 0 to 2 like the
        // indices of m_Class and m_Ranking in the filter frame.
        Vek::GUIWidget* classes = Child<Vek::GUIWidget>(filter.Get(), "class");
        Vek::GUIWidget* ranking = Child<Vek::GUIWidget>(filter.Get(), "ranking");
        for (const char* name : {"chkClass0", "chkClass1", "chkClass2"}) Child<Vek::GUICheckbox>(classes, name);
        for (const char* name : {"rbRanking0", "rbRanking1", "rbRanking2"}) Child<Vek::GUICheckbox>(ranking, name);
        Child<Vek::GUICheckbox>(filter.Get(), "chkFriendsOnly");
        AddFile("frames\\selscreen_hof_filter.proto_frm", ExportedFrame(filter.Get()));
    }

    // Runs the screen's download to its end while the store answers.
    void FinishDownload(KrySelScreenHallOfFame* screen) {
        // A screen without a download counts as finished. On a timeout the ASSERT leaves this
        // helper alone; the calling test goes on and fails at its own checks.
        ASSERT_TRUE(PumpUntil([screen] { return !screen->m_Download || !screen->m_Download->IsRunning(); }));
        // The end of the download does not yet put rows into the list; this update lets the screen
        // take the result over.
        screen->UpdateAt(0.016f, 0, 0, 0);
    }

    // The shown rows as "rank name score" (rank empty for the own row, "--" for the separator).
    static std::vector<std::string> Shown(KrySelScreenHallOfFame* screen) {
        // Stays empty when the screen has no list or the list no section, so a test can't tell
        // these from a list without rows.
        std::vector<std::string> rows;
        KryGUIListBox* list = screen->m_Entries.Get();
        if (KryGUIListBoxSection* s = list ? list->FirstSection() : nullptr)
            for (Vek::GUIWidget* w : s->m_Widgets) {
                auto* row = Vek::VekCast<KryHallOfFameEntryWidget>(w);
                if (!row) {
                    rows.push_back("--");
                    continue;
                }
                // The rank label brings its own dot, giving "2. Ann 50". The own row's label is
                // empty, so its text starts with the blank: " Me 20".
                rows.push_back(std::string(row->m_No.Get()->GetLabel().c_str()) + " " + row->m_PlayerName.c_str() + " " +
                               std::to_string(row->m_Score));
            }
        return rows;
    }

    // Source rows as a download would have left them.
    static void Fill(KrySelScreenHallOfFame* screen, const std::vector<Vek::LeaderboardEntry>& global,
                     const std::vector<Vek::LeaderboardEntry>& own, const std::vector<Vek::LeaderboardEntry>& friends) {
        // Dropping the screen's own download first keeps its result from replacing the rows given
        // here. RebuildList comes last because the shown rows are made from the three source
        // lists.
        screen->m_Download.reset();
        screen->FillSourceList(screen->m_Global.Get(), global);
        screen->FillSourceList(screen->m_GlobalExt.Get(), own);
        screen->FillSourceList(screen->m_Friends.Get(), friends);
        screen->RebuildList();
    }
};

// The class stands at the end of an all-time name but before the season in a seasonal one, and the
// month has two digits: mode 0, class 1, March 2019 gives
// "first_death_normal_rogue_season_03_2019". Year -1 asks for the all-time boards.
TEST_F(HallOfFameTest, TheBoardsOfTheModeAndSeasonAreNamedForEachClass) {
    struct Case {
        s32 m_Mode, m_Year, m_Month;
        const char* m_Names[3];
    } cases[] = {
        {0, -1, 0, {"daredevil", "daredevil_rogue", "daredevil_mage"}},
        {1, -1, 0, {"daredevil_roguelike", "daredevil_roguelike_rogue", "daredevil_roguelike_mage"}},
        {2, -1, 0, {"final_death_roguelike_alltime", "final_death_roguelike_alltime_rogue", "final_death_roguelike_alltime_mage"}},
        {0, 2019, 3, {"first_death_normal_season_03_2019", "first_death_normal_rogue_season_03_2019",
                      "first_death_normal_mage_season_03_2019"}},
        {2, 2020, 11, {"final_death_roguelike_season_11_2020", "final_death_roguelike_rogue_season_11_2020",
                       "final_death_roguelike_mage_season_11_2020"}},
        // A month outside 1..12 reads the all-time boards.
        {0, 2019, 0, {"daredevil", "daredevil_rogue", "daredevil_mage"}},
        {0, 2019, 13, {"daredevil", "daredevil_rogue", "daredevil_mage"}},
    };
    for (const Case& c : cases) {
        // The remote is never started here: the names follow from the constructor's three
        // arguments and the class alone.
        KryHallOfFameRemote remote(c.m_Mode, c.m_Year, c.m_Month);
        for (u8 k = 0; k < 3; ++k) EXPECT_STREQ(remote.BoardName(k).c_str(), c.m_Names[k]) << c.m_Mode << " " << c.m_Month;
    }
}

TEST_F(HallOfFameTest, ADownloadGathersTheGlobalOwnAndFriendsEntriesOfEveryClass) {
    KryHallOfFameRemote remote(0);
    remote.m_StoreIdleWaitMs = 0;
    remote.Start();
    // Pumping lets the store's commands finish; the two tests after this one leave it out on
    // purpose.
    ASSERT_TRUE(PumpUntil([&remote] { return !remote.IsRunning(); }));
    EXPECT_EQ(remote.m_Result.load(), KryHallOfFameRemote::kCompleted);
    auto names = [](const std::vector<Vek::LeaderboardEntry>& list) {
        std::vector<std::string> out;
        for (const auto& e : list) out.push_back(std::string(e.m_Name.c_str()) + ":" + std::to_string(e.m_FirstDetail));
        return out;
    };
    // The entries come board by board, class 0 first, and are not merged by score: Bob's 70 stands
    // last. Ranking them is the screen's work.
    EXPECT_EQ(names(remote.m_Global), (std::vector<std::string>{"Ann:0", "Me:0", "Bob:1"}));
    // The player has an entry on the warrior's board only.
    EXPECT_EQ(names(remote.m_Own), (std::vector<std::string>{"Me:0"}));
    // The final death of the player's own run is marked.
    ASSERT_EQ(remote.m_Own.size(), 1u);
    EXPECT_EQ(remote.m_Own[0].m_Flag, 1);
}

TEST_F(HallOfFameTest, ACancelledDownloadEndsWithNothing) {
    // The store is not pumped: no command can finish.
    KryHallOfFameRemote remote(0);
    remote.m_StoreIdleWaitMs = 0;
    remote.Start();
    remote.Cancel();
    // The lists are plain vectors filled by the download, so they are read after Join has seen it
    // end.
    remote.Join();
    EXPECT_EQ(remote.m_Result.load(), KryHallOfFameRemote::kCancelled);
    // A cancelled download leaves no partial lists behind, so a caller need not clear them.
    EXPECT_TRUE(remote.m_Global.empty() && remote.m_Own.empty() && remote.m_Friends.empty());
}

TEST_F(HallOfFameTest, ADownloadWithoutAnswerGivesUpAfterItsTimeLimit) {
    KryHallOfFameRemote remote(0);
    remote.m_StoreIdleWaitMs = 0;
    // Set before Start, and short so that the test ends quickly: with nobody pumping the store,
    // this limit is what ends the download.
    remote.m_TimeLimit = 0.05f;
    remote.Start();
    remote.Join();
    EXPECT_EQ(remote.m_Result.load(), KryHallOfFameRemote::kTimedOut);
    EXPECT_TRUE(remote.m_Global.empty());
}

TEST_F(HallOfFameTest, TheScreenShowsTheDownloadedRowsHighestFirst) {
    Vek::RefPtr<KrySelScreenHallOfFame> screen(new KrySelScreenHallOfFame());
    // The screen's constructor has already made its download, so the wait is changed through the
    // screen.
    screen->m_Download->m_StoreIdleWaitMs = 0;
    FinishDownload(screen.Get());
    // The rows of all class boards are ranked together. Me is already listed with 30, the last
    // score shown, so neither a separator nor a second own row follows.
    EXPECT_EQ(Shown(screen.Get()), (std::vector<std::string>{"1. Bob 70", "2. Ann 50", "3. Me 30"}));
    EXPECT_EQ(screen->m_DownloadResult, KryHallOfFameRemote::kCompleted);
}

TEST_F(HallOfFameTest, TheFiltersPickRowsWithoutANewDownloadAndTheOwnRowFollowsBelowASeparator) {
    Vek::RefPtr<KrySelScreenHallOfFame> screen(new KrySelScreenHallOfFame());
    const std::vector<Vek::LeaderboardEntry> global = {Entry("Ann", 50, 0), Entry("Bob", 70, 1), Entry("Cid", 40, 2)};
    Fill(screen.Get(), global, {Entry("Me", 20, 0)}, {Entry("Ann", 50, 0)});
    // The own 20 lies below the last listed 40, so it follows the separator without a rank.
    EXPECT_EQ(Shown(screen.Get()),
              (std::vector<std::string>{"1. Bob 70", "2. Ann 50", "3. Cid 40", "--", " Me 20"}));

    // Without the rogue the rest is numbered anew, and nothing is downloaded.
    screen->m_FilterMask = 0x5;
    // 0x5 is binary 101: bit 0 keeps Ann and bit 2 keeps Cid, while the missing bit 1 takes out
    // Bob, so Ann moves up from 2 to 1.
    screen->RebuildList();
    EXPECT_FALSE(screen->m_Download);
    EXPECT_EQ(Shown(screen.Get()), (std::vector<std::string>{"1. Ann 50", "2. Cid 40", "--", " Me 20"}));

    // Friends only: never the own row.
    screen->m_FilterMask = 0x7 | 0x20;
    // Bit 0x20 switches the source from the global list to the friends list, which holds just Ann;
    // the class bits still apply.
    screen->RebuildList();
    EXPECT_EQ(Shown(screen.Get()), (std::vector<std::string>{"1. Ann 50"}));

    // The own score equal to the last listed one adds neither separator nor row.
    Fill(screen.Get(), global, {Entry("Me", 40, 0)}, {});
    // Fill has already rebuilt the list, but with the friends bit left over from the step before.
    // The mask is therefore put back and the list built once more.
    screen->m_FilterMask = 0x7;
    screen->RebuildList();
    EXPECT_EQ(Shown(screen.Get()), (std::vector<std::string>{"1. Bob 70", "2. Ann 50", "3. Cid 40"}));

    // No listed row: no own row either.
    Fill(screen.Get(), {}, {Entry("Me", 40, 0)}, {});
    // The own entry has a score and passes the class filter, but with no ranked row above it there
    // is nothing for it to follow.
    EXPECT_TRUE(Shown(screen.Get()).empty());
}

TEST_F(HallOfFameTest, TheFilterFrameSendsItsMaskAndAChangedModeDownloadsAgain) {
    Vek::RefPtr<KrySelScreenHallOfFame> screen(new KrySelScreenHallOfFame());
    Vek::RefPtr<KrySelScreenHallOfFameFilterFrame> filter(new KrySelScreenHallOfFameFilterFrame());
    ASSERT_EQ(screen->m_FilterFrame.Get(), filter.Get());
    // Bits 0 to 2 are the classes, bits 3 and 4 the ranking, bit 5 friends only. At the start all
    // classes are on, the ranking is 0 and friends only is off: 7.
    EXPECT_EQ(filter->ComputeFilterMask(), 7);
    // With the first download gone, a download found further down must come from a filter event.
    screen->m_Download.reset();

    // The rogue's box: the classes change, the mode does not.
    filter->m_Class[1].Get()->m_Checked = false;
    // The event carries the box's id, not its state, so the box is unchecked by hand before the
    // event is sent.
    Vek::GUINotifyEvent rogue(KrySelScreenHallOfFameFilterFrame::kClassBase + 1, filter->m_Class[1].Get());
    filter->OnEvent(rogue);
    EXPECT_EQ(screen->m_FilterMask, 5);
    EXPECT_FALSE(screen->m_Download);

    // The third ranking: only its box stays checked, and the new mode downloads.
    Vek::GUINotifyEvent ranking(KrySelScreenHallOfFameFilterFrame::kRankingBase + 2, nullptr);
    filter->OnEvent(ranking);
    EXPECT_FALSE(filter->m_Ranking[0].Get()->m_Checked);
    EXPECT_TRUE(filter->m_Ranking[2].Get()->m_Checked);
    // 5 | 16 = 21: the class choice made before survives the change of ranking.
    EXPECT_EQ(screen->m_FilterMask, 5 | (2 << 3));
    ASSERT_TRUE(screen->m_Download);
    EXPECT_EQ(screen->m_Download->m_Mode, 2);

    filter->m_FriendsOnly.Get()->m_Checked = true;
    // The mask is now 5 | 16 | 32 = 53. It is computed straight from the boxes; no event is sent,
    // so the screen's own mask is not what this checks.
    EXPECT_EQ(filter->ComputeFilterMask(), 5 | (2 << 3) | 0x20);
}

TEST_F(HallOfFameTest, TheSeasonArrowsStopAtTheFirstSeasonAndAtToday) {
    Vek::RefPtr<KrySelScreenHallOfFame> screen(new KrySelScreenHallOfFame());
    KryGUITabs* tabs = screen->m_Tabs.Get();
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->GetSelectedTabId(), KrySelScreenHallOfFame::kTabAllTime);
    // All time: both arrows are off.
    EXPECT_FALSE(screen->m_SeasonPrev.Get()->m_Enabled);
    EXPECT_FALSE(screen->m_SeasonNext.Get()->m_Enabled);

    tabs->SelectTab(KrySelScreenHallOfFame::kTabSeason);
    // July 2018 is the first season, so there the previous arrow is off; a month later both are
    // on.
    struct Case {
        s32 m_Year, m_Month;
        bool m_Prev, m_Next;
    } cases[] = {{2018, 7, false, true}, {2018, 8, true, true}, {2020, 1, true, true}};
    for (const Case& c : cases) {
        screen->m_Season = {c.m_Year, c.m_Month};
        // The season is written directly into the field, so this call is needed to bring the
        // arrows, the title and the download in line with it.
        screen->OnSeasonChanged();
        EXPECT_EQ(screen->m_SeasonPrev.Get()->m_Enabled, c.m_Prev) << c.m_Year << "/" << c.m_Month;
        EXPECT_EQ(screen->m_SeasonNext.Get()->m_Enabled, c.m_Next) << c.m_Year << "/" << c.m_Month;
        ASSERT_TRUE(screen->m_Download);
        EXPECT_EQ(screen->m_Download->m_Year, c.m_Year);
    }
    // From January 2020 the previous season is December 2019, and its title says so.
    Vek::GUINotifyEvent prev(KrySelScreenHallOfFame::kSeasonPrev, screen->m_SeasonPrev.Get());
    // This steps back from the season the loop ended on, so January 2020 has to stay the last
    // case: month 1 wraps to 12 and the year drops by one.
    screen->OnEvent(prev);
    EXPECT_EQ(screen->m_Season.m_Year, 2019);
    EXPECT_EQ(screen->m_Season.m_Month, 12);
    EXPECT_STREQ(tabs->FindTab(KrySelScreenHallOfFame::kTabSeason)->m_Label.c_str(), "Season 12/2019");
    // Today's season has no next one.
    screen->m_Season = screen->m_Today;
    // Today's season is taken from the screen rather than written as a date, so the check holds
    // whenever the test runs.
    screen->OnSeasonChanged();
    EXPECT_FALSE(screen->m_SeasonNext.Get()->m_Enabled);
}

TEST_F(HallOfFameTest, RowsShowTheirNumbersAndNamesAsWritten) {
    struct Case {
        s32 m_Value;
        const char* m_Text;
    } numbers[] = {{0, "0"}, {999, "999"}, {1000, "1 000"}, {1234567, "1 234 567"}, {-4500, "-4 500"}};
    // Digits are grouped by three from the right with the given separator, and a minus sign stays
    // in front of the first group: -4500 gives "-4 500", while 999 needs no separator.
    for (const Case& c : numbers)
        EXPECT_STREQ(KrySelScreenHallOfFame::FormatThousands(" ", c.m_Value).c_str(), c.m_Text);

    // A backslash in a name is shown, not read as markup.
    auto row = KryHallOfFameEntryWidget::CreateFromEntry(Entry("a\\b", 5, 1, 0, true));
    // In the source text "a\\b" is one backslash; the row keeps it doubled, so that the label
    // shows a single one.
    EXPECT_STREQ(row->m_PlayerName.c_str(), "a\\\\b");
    // Level 0: the name alone; a final death in its own colour and icon.
    EXPECT_STREQ(row->m_Desc.Get()->GetLabel().c_str(), "a\\\\b");
    EXPECT_EQ(row->m_Desc.Get()->m_Color.m_Value, 0xffffa096u);
    EXPECT_EQ(row->m_DepthIcon.Get()->m_SpriteID, 235u);
    EXPECT_EQ(row->m_CharIcon.Get()->m_SpriteID, 247u);
    EXPECT_STREQ(KryHallOfFameEntryWidget::FormatName("Ann", 7, nullptr, 400).c_str(), "Ann (level 7)");
    row->SetRank(3);
    EXPECT_STREQ(row->m_No.Get()->GetLabel().c_str(), "3.");
    // Rank 0 clears the label instead of writing "0."; this is the empty rank that Shown() finds
    // on the own row.
    row->SetRank(0);
    EXPECT_STREQ(row->m_No.Get()->GetLabel().c_str(), "");
}

TEST_F(HallOfFameTest, TheHudOpensTheScreenWithItsFilterFrameLinked) {
    Vek::RefPtr<KryGUILayer> hud(new KryGUILayer("KryGUI"));
    m_App->InsertObject(hud.Get(), VEK_GROUP_DEFAULT, 0);
    // The call is static and returns no screen, so the screen is fetched afterwards through its
    // own Get().
    KryGUILayer::OpenHallOfFame(1);
    KrySelScreenHallOfFame* screen = KrySelScreenHallOfFame::Get();
    ASSERT_TRUE(screen);
    KrySelScreenHallOfFameFilterFrame* filter = screen->m_FilterFrame.Get();
    ASSERT_TRUE(filter);
    // In front of the screen, the filters leave the other clicks to it.
    EXPECT_FALSE(filter->m_BlockInput);
    // The wanted ranking is chosen, and its mode downloaded.
    EXPECT_TRUE(filter->m_Ranking[1].Get()->m_Checked);
    // The ranking sits in bits 3 and 4. With all three classes on, the mask is 7 | (1 << 3) = 15,
    // and 15 >> 3 gives 1.
    EXPECT_EQ((screen->m_FilterMask >> 3) & 3, 1);
    ASSERT_TRUE(screen->m_Download);
    EXPECT_EQ(screen->m_Download->m_Mode, 1);
    // Closing the screen closes its filters too.
    Vek::GUINotifyEvent close(KrySelScreenHallOfFame::kClose, screen->m_CloseButton.Get());
    screen->OnEvent(close);
    // Closing starts the filter frame's disappearing rather than removing it at once, so the state
    // can still be read through the pointer.
    EXPECT_EQ(filter->m_State, Vek::kFrameDisappearing);
    // The app belongs to the fixture and outlives this test's body, so the layer inserted above is
    // taken out again here.
    m_App->RemoveObject(hud.Get());
}

}  // namespace
