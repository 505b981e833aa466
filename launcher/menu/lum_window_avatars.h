#pragma once
// The launcher's avatar collection: the tree of the 253 avatars in rows that
// grow upwards (1, 1, 2, 3, 4, 5, then 6 and 5 in turn), the capacity bar
// above the last avatar the player can reach, the current and the
// researched avatar with its progress, and the share and exit buttons.
// Clicking an avatar researches it when it can be researched, else makes it
// current when it can be. The pictures are loaded by a worker thread, those
// near the current and researched avatars first, and fade in as they come.

#include "engine/core/root/singleton.h"
#include "engine/core/root/thread.h"
#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_scrollbar.h"

#include <atomic>
#include <vector>

class LumAvatarWidget;

class LumAvatarsTree : public Vek::GUIWidget, public Vek::SingletonEx<LumAvatarsTree> {
    VEK_DECLARE_CLASS(LumAvatarsTree)
    static constexpr s32 kAvatarEvent = 9;
    static constexpr s32 kRowCount = 49;
    static constexpr u8 kVersion = 1;

    explicit LumAvatarsTree(const VekString& name = VekString("unnamed"));
    ~LumAvatarsTree() override;

    // The avatar widgets, rows centred on cx.
    void BuildTree(f32 cx);
    void SetScrollOffset(s32 offset);
    // Every avatar widget set up again from the manager (no picture load).
    void RefreshAvatars();

    bool Serialize(Vek::ObjectSerializator* ser) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    // Avatar clicks and tooltip queries go to the avatars window.
    bool OnEvent(Vek::Event& event) override;

    // The tree's own rows: avatar 1 in row 1, 2 in row 2, then the manager's rows.
    static s32 RowOf(s32 avatar);
    // The number of avatars in a row, and the first avatar of a row (1 for rows below 2).
    static s32 RowSize(s32 row);
    static s32 FirstOfRow(s32 row);
    // Whether the avatar's game is the launcher (0) or this game (1).
    static bool IsOwnGame(s32 avatar);
    LumAvatarWidget* GetAvatar(s32 id);

    s32 m_ScrollOffset = 0;
    s32 m_TopMargin = 15;
    s32 m_RowPitch = 0;
    f32 m_fCapHoverTime = 0;
    Vek::RefPtr<Vek::GUIWidget> m_pCapBar;
};

class LumWindowAvatars : public Vek::GUIFrame, public Vek::Thread, public Vek::SingletonEx<LumWindowAvatars> {
    VEK_DECLARE_CLASS(LumWindowAvatars)
    static constexpr s32 kCloseEvent = 2;
    static constexpr s32 kShareEvent = 7;

    explicit LumWindowAvatars(const VekString& name = VekString("unnamed"));
    ~LumWindowAvatars() override;

    void RefreshCurrent();
    void RefreshResearched();
    virtual void CloseWindow();

    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;

    // The scroll range: 49 rows and a margin.
    s32 TotalHeight() const;
    s32 VisibleHeight() const;

    Vek::GUIWidget* m_pPadSelection = nullptr;
    Vek::GUIScrollbar* m_pScrollbar = nullptr;
    LumAvatarsTree* m_pTree = nullptr;
    // Written by the worker, read by the main thread.
    std::atomic<s32> m_LoadedCount{0};
    s32 m_RevealedCount = 0;
    std::vector<s32> m_PreloadList;
    std::atomic<bool> m_bStopLoading{false};
    // How much lower than its frame file the window is, to fit the screen.
    f32 m_FitCut = 0;

protected:
    void Run() override;

private:
    // On a screen lower than the frame with its title plate, the tree gives
    // up the height that is missing (keeping kLeastTreeHeight) and what lies
    // below it moves up as much.
    void FitToScreen();
    static constexpr f32 kLeastTreeHeight = 300;
    static constexpr f32 kScreenMargin = 24;
};
