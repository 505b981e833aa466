#pragma once
// The hall of fame: the store's leaderboards of runs, who reached the
// greatest depth with which class and level and whether the run ended in
// death. The screen lists up to 100 ranked rows (plus the player's own row
// below a separator when the player is not among them); a side frame holds
// the filters: classes, ranking mode, friends only. A download covers one
// mode, all time or one monthly season, and runs on a worker thread.
//
// Filter mask: bits 0-2 the classes shown, bits 3-4 the ranking mode (0
// daredevil, 1 roguelike, 2 roguelike final death), bit 5 friends only.

#include "engine/core/root/singleton.h"
#include "engine/core/root/thread.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_sprite_widget.h"
#include "engine/gui/gui_text_widget.h"
#include "engine/platform/online/leaderboard_download_command.h"

#include <atomic>
#include <memory>
#include <mutex>

class KryGUIListBox;
class KryGUIListBoxSection;
class KryGUITabs;
class KrySelScreenHallOfFameFilterFrame;

struct KryHallOfFameSeason {
    s32 m_Year = 2019;
    s32 m_Month = 1;

    // The current local year and month.
    static KryHallOfFameSeason Now();
    void Next();
    void Previous();
    bool operator<(const KryHallOfFameSeason& o) const {
        return m_Year < o.m_Year || (m_Year == o.m_Year && m_Month < o.m_Month);
    }
};

// One download: for each class the global top, the player's own entry and
// the player's friends, through nine store commands that run side by side.
class KryHallOfFameRemote : public Vek::Thread {
public:
    enum : s32 { kCompleted = 0, kTimedOut = 1, kCancelled = 2 };

    // All time.
    explicit KryHallOfFameRemote(s32 mode);
    // One monthly season; a month outside 1..12 downloads the all-time boards.
    KryHallOfFameRemote(s32 mode, s32 year, s32 month);
    // Cancels and joins.
    ~KryHallOfFameRemote() override;

    void Cancel() { m_Cancel = true; }
    bool IsRunning() const { return m_Running.load(); }
    // The board of a class for this download's mode and period.
    VekString BoardName(u8 heroClass) const;

    s32 m_Mode;
    s32 m_Year = -1;
    s32 m_Month = 0;
    // Classes 0, 1, 2 in turn; read only once the thread has finished.
    std::vector<Vek::LeaderboardEntry> m_Global, m_Own, m_Friends;
    std::atomic<s32> m_Result{kCompleted};
    std::atomic<bool> m_Cancel{false};
    // How long to wait for the store to finish a running upload first.
    s32 m_StoreIdleWaitMs = 3000;
    // Without an answer after this long the download gives up (result 1); 0 waits for ever.
    f32 m_TimeLimit = 30.0f;

protected:
    void Run() override;

private:
    s32 DownloadAll();
    void WaitForStoreIdle();

    std::mutex m_SlotsMutex;
};

class KryHallOfFameEntryWidget : public Vek::GUIWidget {
    VEK_DECLARE_CLASS(KryHallOfFameEntryWidget)
    explicit KryHallOfFameEntryWidget(const VekString& name = VekString("unnamed"));

    // A row whose object name is the player's; depth kind 1 a run that goes
    // on, 2 a final death, any other no depth icon.
    static Vek::RefPtr<KryHallOfFameEntryWidget> Create(const VekString& name, u8 heroClass, s32 level, s32 score,
                                                         s32 depthKind);
    static Vek::RefPtr<KryHallOfFameEntryWidget> CreateFromEntry(const Vek::LeaderboardEntry& entry);
    // "name (level N)" when it fits the width, "name (N)" otherwise, the name alone for level 0 or less.
    static VekString FormatName(const VekString& name, s32 level, Vek::Font* font, f32 width);

    // "N." or empty for rank 0.
    void SetRank(u32 rank);
    void SetColour(u32 colour);
    void SetDepthIcon(s32 kind);
    void SetSize(f32 width, f32 height) override;

    Vek::WeakPtr<Vek::GUITextWidget> m_No, m_Desc, m_Depth;
    Vek::WeakPtr<Vek::GUISpriteWidget> m_CharIcon, m_DepthIcon;
    VekString m_PlayerName;
    s32 m_Level = 0;
    s32 m_Score = 0;
    u8 m_Class = 0;
};

class KrySelScreenHallOfFame : public Vek::GUIFrame, public Vek::SingletonEx<KrySelScreenHallOfFame> {
    VEK_DECLARE_CLASS(KrySelScreenHallOfFame)
    explicit KrySelScreenHallOfFame(const VekString& name = VekString("Hall of Fame"));
    ~KrySelScreenHallOfFame() override;
    static KrySelScreenHallOfFame* Get() { return Vek::SingletonEx<KrySelScreenHallOfFame>::Get(); }

    enum : s32 {
        kClose = 1,
        kTabs = 100,
        kTabAllTime = 101,
        kTabSeason = 102,
        kSeasonPrev = 201,
        kSeasonNext = 202,
        kMaxRows = 100,
    };

    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    void Close(bool force) override;

    void SetFilterFrame(KrySelScreenHallOfFameFilterFrame* filter);
    void StartDownload();
    void TakeResults();
    void RebuildList();
    void OnSeasonChanged();
    VekString GetSeasonTabTitle() const;
    // The rows from the entries, highest score first, ranked 1, 2, ...
    void FillSourceList(KryGUIListBox* list, const std::vector<Vek::LeaderboardEntry>& entries);
    static void AppendRow(KryGUIListBoxSection* section, Vek::GUIWidget* row);
    static void AppendSeparator(KryGUIListBoxSection* section);
    static void ClearSection(KryGUIListBoxSection* section);
    // The digits of value with the separator before every third from the right.
    static VekString FormatThousands(const char* separator, s32 value);
    // Is there a season before this one? The first is July 2018.
    static bool HasSeasonBefore(const KryHallOfFameSeason& season);

    Vek::WeakPtr<KrySelScreenHallOfFameFilterFrame> m_FilterFrame;
    std::unique_ptr<KryHallOfFameRemote> m_Download;
    Vek::RefPtr<Vek::Texture> m_Texture;
    Vek::RefPtr<Vek::Font> m_Font;
    Vek::RefPtr<KryGUIListBox> m_Global, m_Friends, m_GlobalExt;
    Vek::WeakPtr<KryGUIListBox> m_Entries;
    Vek::WeakPtr<KryGUITabs> m_Tabs;
    Vek::WeakPtr<Vek::GUIButton> m_SeasonPrev, m_SeasonNext;
    Vek::WeakPtr<Vek::GUIButton> m_CloseButton;
    s32 m_FilterMask = 7;
    KryHallOfFameSeason m_Season;
    // Today's season, the last one that can be shown.
    KryHallOfFameSeason m_Today;
    f32 m_DownloadTime = 0;
    s32 m_DownloadResult = KryHallOfFameRemote::kCompleted;

private:
    void SetSeasonButton(Vek::GUIButton* button, bool enabled);
};

class KrySelScreenHallOfFameFilterFrame : public Vek::GUIFrame {
    VEK_DECLARE_CLASS(KrySelScreenHallOfFameFilterFrame)
    // Without a screen it links itself to the hall of fame that exists.
    explicit KrySelScreenHallOfFameFilterFrame(const VekString& name = VekString("HoF Filter"),
                                               KrySelScreenHallOfFame* screen = nullptr);

    enum : s32 { kClassBase = 100, kRankingBase = 200, kFriendsOnly = 300 };

    bool OnEvent(Vek::Event& event) override;
    s32 ComputeFilterMask() const;
    void RegisterPadTargets(Vek::GUIFrame* container);

    Vek::WeakPtr<KrySelScreenHallOfFame> m_Screen;
    Vek::WeakPtr<Vek::GUICheckbox> m_Class[3], m_Ranking[3], m_FriendsOnly;
};
