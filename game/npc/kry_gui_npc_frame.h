#pragma once
// The window of the town's four persons (0 healer, 1 barmaid, 2 sage, 3
// fortune teller). It shows one person's page at a time: mode 0 the main
// page with its service buttons, every other mode a panel loaded from a
// "frames\npc_layout_..." file as the child "npc_layout". Four bookmarks on
// its right edge switch between the persons; pages turn under a paper
// overlay; the window slides aside while the cards window is open.

#include "engine/core/root/point.h"
#include "engine/core/root/singleton.h"
#include "engine/graphics/textures/texture.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_text_widget.h"

#include <string>
#include <vector>

class KryGUINPCFrame : public Vek::GUIFrame, public Vek::SingletonEx<KryGUINPCFrame> {
    VEK_DECLARE_CLASS(KryGUINPCFrame)
    static constexpr VekGroup kNotUpdating = 1, kUnderFrame = 2;
    static constexpr s32 kSlots = 5;
    enum Mode : s32 {
        kMain = 0,
        kGossipsOverview = 1,
        kGossip = 2,
        kMode3 = 3,
        kMode4 = 4,
        kMode5 = 5,
        kMode6 = 6,
    };

    explicit KryGUINPCFrame(const VekString& name = VekString("unnamed"), bool startLeft = false);
    ~KryGUINPCFrame() override;
    static KryGUINPCFrame* Get() { return Vek::SingletonEx<KryGUINPCFrame>::Get(); }

    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    void Close(bool force) override;
    void SetState(s32 state) override;

    // ---- pages
    void SelectNPC(s32 npc, s32 mode, bool moveCamera, bool animated);
    bool TrySelectNPC(s32 npc);
    void SetTitle(s32 npc, s32 mode, s32 gossip);
    void ApplyPage();
    void CloseNow(bool force);
    void OpenGossipOf();
    void SetRightSide(const bool& right);
    bool GetRightSide() const { return m_RightSide; }
    // The cards window closed: the fortune teller's rune panels, which work
    // on its cards, close the window with it (mouse and keyboard only).
    void OnCardsFrameClosed();
    void SetBookmarksEnabled(f32 limit, bool enabled);
    void SetBookmarksOut(const bool& out) { SetBookmarksEnabled(0.75f, out); }
    bool GetBookmarksOut() const { return m_BookmarksOut; }
    void Shake(f32 duration, f32 amplitude);

    // ---- the main page and its services
    void BuildMainPage();
    void RefreshPage(s32 npc);
    void LockButton(s32 slot);
    void BuyHeal();
    void BuyMana();
    void ChargeDeathRage();
    void BuyGoldenKey();
    void UnlockNextCardSlot();
    // Green background and glow on, or the look's colour and no glow; the
    // glow widget or null.
    static Vek::GUIWidget* SetButtonHighlight(Vek::GUIWidget* button, bool on);
    // The coin of gold texts: sprite 330 of "textures\gui_kry.tex".
    static Vek::SpriteInfoArray* CreateSpriteList();
    void SetGoldLabelCost(Vek::GUIWidget* button, u32 price);
    // The service's tooltip over the button.
    void ShowWidgetTooltip(Vek::GUIWidget* widget, const VekString& text);

    s32 GetCurrentPage() const { return m_CurrentPage; }
    s32 GetMode() const { return m_Mode; }
    s32 GetGossipId() const { return m_GossipId; }
    Vek::GUIButton* GetServiceButton(s32 slot) const { return m_ServiceButtons[slot].Get(); }
    Vek::GUIButton* GetBookmark(s32 npc) const { return m_Bookmarks[npc].Get(); }
    const VekString& GetTooltipTextOf(s32 slot) const { return m_TooltipTexts[slot]; }
    bool IsPageTurning() const { return m_PageTurn >= 0; }

    s32 m_MonsterId = 0;

    // ---- game pad: the window's own layer holds the stops of its page
    // while neither the cards nor the stats window is open (they bring
    // theirs). A stop is selected when asked, when its widget was selected
    // before the rebuild, or, with none remembered, when preferred.
    void AddPadTarget(bool select, Vek::Object* widget, bool preferWhenNone, f32 x, f32 y, f32 left, f32 top, f32 right,
                      f32 bottom);
    // Positive while a page turn covers the page.
    f32 GetPageTurn() const { return m_PageTurn; }
    Vek::PadEmuLayer* GetPadLayer() const { return m_PadLayer; }

private:
    void RebuildPadNavigation(f32 dt);
    // The shoulders turn to the next person up or down; B closes the window.
    void UpdatePadButtons();
    Vek::WeakPtr<Vek::Object> m_PadSelection;
    // The stops' objects, held weakly: a page change takes them out.
    std::vector<Vek::WeakPtr<Vek::Object>> m_PadTargetObjects;
    void CreateBookmark(s32 npc, s32 state);
    void ReplaceBookmark(s32 npc, s32 state);
    // A panel of another mode from its layout file; false (logged) when the
    // file or its class is not there.
    bool OpenPanel(const char* file, const char* className);
    void RemovePage();
    // What a panel is to show: the person, the gossip.
    void HandOver(s32 page);
    void PlayVoice(s32 npc, const std::string& key);
    void MoveCamera(s32 npc);
    bool IsInsane() const;

    Vek::RefPtr<Vek::GUIWidget> m_ButtonTemplates[3];
    Vek::RefPtr<Vek::GUIButton> m_Bookmarks[4];
    Vek::RefPtr<Vek::GUIButton> m_ReleaseLater[2];
    Vek::RefPtr<Vek::Object> m_Propagator;
    Vek::WeakPtr<Vek::GUIButton> m_ServiceButtons[kSlots];
    VekString m_TooltipTexts[kSlots];
    Vek::WeakPtr<Vek::GUIWidget> m_LockSprites[kSlots];
    Vek::WeakPtr<Vek::GUITextWidget> m_QuoteText;
    Vek::RefPtr<Vek::Texture> m_PaperTexture;
    s32 m_CurrentPage = -1;
    s32 m_Mode = kMain;
    s32 m_PreviousMode = -1;
    s32 m_PendingPage = -1;
    s32 m_GossipId = -1;
    f32 m_Aspect = 1;
    f32 m_PageTurn = -1;
    f32 m_PaperPhase = 0;
    u32 m_IdentifyTotal = 0, m_IdentifyAffordable = 0;
    f32 m_SlideTimer = -1;
    Vek::Point3D_f32 m_RightPosition, m_LeftPosition;
    f32 m_ShakeDuration = 0, m_ShakeTimer = -1, m_ShakeAmplitude = 0;
    Vek::Point2D_f32 m_ShakeOffset;
    f32 m_BookmarkClock = 1, m_BookmarkClockLimit = 1;
    bool m_BookmarksOut = false;
    bool m_RightSide = true;
    bool m_PageTurnBand = true;
    bool m_CloseAfterBack = false;
    bool m_CloseRequested = false;
    // The notice that closing skips the cauldron's collecting was shown.
    bool m_SkipNoticeShown = false;
};

// The town opens the window at a person's page (KryOpenNPCWindow's work);
// an open window turns to that page instead.
void KryOpenNpcWindow(s32 npc, s32 mode, bool moveCamera);
