#pragma once
// The game progress bar: the narrow bar at the left edge of the screen that
// shows how deep the character has come, the town at its top, the
// character, the end of the current game, the archdemon and up to three
// quests as markers along it. It mirrors the crosscut screen's picture
// (SyncWithCrosscut copies the picture's places, at once or eased over a
// time) and on the crosscut screen it is that picture's scroll bar (scroll
// mode): dragging it or clicking a marker scrolls the view, clicking the
// town at its top sends the screen the event kTownEvent. Hovering it shows
// tooltips of the section, the character, a quest, the town or the
// archdemon; only a bar that has slid in fully takes the mouse.
//
// The HUD layer owns it ("Progress Bar"); it is the singleton while it
// lives. H is the screen height: the bar is 53 wide, at (18, 115) and
// H - 229 high normally, at (15, 15) and H - 208 high in scroll mode. A
// place p along the picture is drawn 50 + p / range x (height - 60) below
// the bar's top: the town fills its top 50 pixels, its bottom 10 stay free.

#include "engine/core/root/singleton.h"
#include "engine/graphics/textures/texture.h"
#include "engine/gui/gui_widget.h"
#include "game/app/kry_game_hooks.h"

class KryGUIGameProgressBar : public Vek::GUIWidget, public Vek::SingletonEx<KryGUIGameProgressBar> {
    VEK_DECLARE_CLASS(KryGUIGameProgressBar)
    // The event the crosscut screen gets when the town is clicked.
    static constexpr s32 kTownEvent = 666;

    // The values the bar shows and a synchronisation eases between: the
    // picture's places (its end as the range) and the crosscut's view.
    struct Values {
        KryCrosscutMarks m_Marks;
        u32 m_VisibleRange = 0;
    };

    // The second argument is not used.
    explicit KryGUIGameProgressBar(const VekString& name = VekString("unnamed"), s32 unused = 0, bool shown = true);
    ~KryGUIGameProgressBar() override;
    static KryGUIGameProgressBar* Get() { return Vek::SingletonEx<KryGUIGameProgressBar>::Get(); }

    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;

    // Scroll mode (the crosscut screen's layout) or the normal layout.
    void SetLayout(bool scrollMode);
    // The height for a new screen size, then a synchronisation over 0.5 s.
    void Relayout();
    // Takes the crosscut screen's places (and H - 145 as the visible range):
    // at once for 0.001 s or less, else eased over the seconds. Nothing
    // without the crosscut screen or its picture.
    void SyncWithCrosscut(f32 seconds);
    // Scrolls the view to the position (clamped) over the seconds; at once,
    // ending a running scroll, for 0.0001 s or less.
    void ScrollTo(f32 seconds, u32 position);
    // The scroll position and the shown scroll jump to the position (clamped).
    void JumpScrollTo(u32 position);
    // Slid fully in when shown, fully out otherwise.
    void SnapSlide();
    // "Scrollbar Pos": the setter clamps to range - visible range.
    u32 GetScrollbarPos() const { return m_ScrollPos; }
    void SetScrollbarPos(const u32& position) { m_ScrollPos = ClampScroll(position); }

    // The names the crosscut screen's code gives these operations.
    void SetCrosscutLayout(bool on) { SetLayout(on); }
    void SetPlayerPos(f32 seconds, u32 position) { ScrollTo(seconds, position); }
    void JumpToScrollPos(u32 position) { JumpScrollTo(position); }
    void ApplyShown() { SnapSlide(); }

    // range - visible range (in unsigned arithmetic) when the position lies
    // beyond it, else the position.
    u32 ClampScroll(u32 position) const;
    // A place along the picture as the bar's y below its top.
    u32 MarkerY(u32 position) const;
    // Whether quest i lies ahead of the character.
    static bool IsQuestAhead(u32 quest);
    // The section tooltip's figure of the way to the archdemon: the total
    // mod as a share of the campaign's 115, "0" below a thousandth of a
    // percent, else with one decimal.
    static VekString FormatProgress(f32 totalMod);
    // The current values.
    Values GetValues() const;
    void SetValues(const Values& values);

    Vek::RefPtr<Vek::Texture> m_GuiTexture;
    Vek::RefPtr<Vek::Texture> m_PaperTexture;
    u32 m_Range = 0;
    u32 m_Player = 0;
    u32 m_GameEnd = 0;
    u32 m_Demon = 0;
    u32 m_Quests[3] = {};
    // 0 hidden to 1 fully in; moved by the slide speed (per second) towards the shown flag.
    f32 m_Slide = 0;
    f32 m_SlideSpeed = 0;
    bool m_Shown = false;
    u32 m_VisibleRange = 0;
    u32 m_ScrollPos = 0;
    f32 m_SmoothingTime = 0.1f;
    // The smoothed scroll position the crosscut screen draws with, and its velocity.
    f32 m_ShownScroll = 0;
    f32 m_ScrollVelocity = 0;
    bool m_ScrollMode = false;
    bool m_Dragging = false;
    // -1 while no scroll motion runs.
    s32 m_ScrollTarget = -1;
    f32 m_ScrollSpeed = 0;
    // -1 while no synchronisation runs.
    f32 m_SyncDuration = -1;
    f32 m_SyncElapsed = 0;
    Values m_From, m_To;
    f32 m_QuestAlpha[3] = {1, 1, 1};
    // The fraction of a pixel that scroll motions carry from frame to frame.
    static inline f32 s_CarriedFraction = 0;

private:
    struct Rect {
        f32 m_Left, m_Top, m_Right, m_Bottom;
    };
    Rect GetRect(f32 x, f32 y) const;
    void StepSync(f32 dt);
    void StepScrollInput(const Rect& r);
    void StepScrollMotion(f32 dt);
    // The scroll position a cursor at y in the scroll area asks for.
    u32 ScrollFromCursor(const Rect& r, f32 y) const;
    void UpdateHover(const Rect& r);
    bool HoverMarker(const Rect& r, u32 sprite, u32 position) const;
    void ShowSectionTooltip(const Rect& r, f32 y);
    void ShowQuestTooltip(const Rect& r, u32 quest, f32 y);
    void ShowArchdemonTooltip(const Rect& r);
    void ShowNameTooltip(const Rect& r, const VekString& text, f32 y);
    // The eased progress of the running synchronisation, 1 without one.
    f32 SyncProgress() const;
    void DrawLowerPart(const Rect& r, f32 split, bool beyond, f32 alpha) const;
    // A way down the centre line: the cap at its top, then the tile repeated.
    void DrawStrip(f32 x, f32 top, f32 bottom, u32 cap, u32 tile, f32 alpha) const;
    void DrawFrame(const Rect& r) const;
};
