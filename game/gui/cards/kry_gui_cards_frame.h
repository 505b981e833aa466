#pragma once
// The in-game cards window: every card of the character in seven card
// panes, two tabs (all cards, upgrades), a close button, a scroll bar and
// pad navigation. At most one exists; the HUD layer opens it as "Cards".
// Card widgets, the lower bar, the town's fuse and upgrade panels and the
// card sequences find the widget of a card or a rune here and have the
// window rebuilt after the collection changed.

#include "engine/core/root/singleton.h"
#include "engine/graphics/textures/sprite_info.h"
#include "engine/gui/gui_frame.h"

#include <array>

namespace Vek {
class GUIButton;
class GUIScrollbar;
}  // namespace Vek
class KryCard;
class KryCardWidget;
class KryGUICardPane;
class KryGUITabs;

class KryGUICardsFrame : public Vek::GUIFrame, public Vek::SingletonEx<KryGUICardsFrame> {
    VEK_DECLARE_CLASS(KryGUICardsFrame)
    enum : s32 { kEventClose = 1, kEventTabs = 2 };
    enum : s32 { kTabAll = 0, kTabUpgrades = 1 };
    static constexpr f32 kX = 820, kY = 70;
    // The colours of the upgrades tab: all cards at their last level, some
    // ready to upgrade, none.
    static constexpr u32 kTabAllUpgraded = 0xFFFFB446u, kTabUpgradeReady = 0xFF00C800u, kTabNoUpgrade = 0xFF808080u;

    explicit KryGUICardsFrame(const VekString& name = VekString("unnamed"));
    ~KryGUICardsFrame() override;
    static KryGUICardsFrame* Get() { return Vek::SingletonEx<KryGUICardsFrame>::Get(); }

    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    void Close(bool force) override;

    // Lays the window out for the screen and applies the tab again.
    void UpdateLayout();
    // Shows, hides and stacks the panes of the selected tab; the scroll starts at 0.
    void ApplyTab();
    // Rebuilds panes 4 to 6 and lays the window out keeping the scroll
    // position; nothing while the refresh hold is set.
    void Refresh();
    // The specials pane's rune slot of a rune type 0 to 4 (5: rune 0 or 1),
    // or null; without force null when that type has no rune left unassigned.
    KryCardWidget* FindFreeSlotWidget(u8 runeType, bool force);
    // The widget that shows the card: in the upgrades tab first the
    // upgrade-ready pane's, else the pane of the card's kind; or null.
    KryCardWidget* FindCardWidget(KryCard* card);
    void RefreshTabLabels();
    void RebuildPadTargets();

    // The selected tab (kTabAll without the tab control).
    s32 GetSelectedTab() const;
    KryGUICardPane* GetPane(s32 index) const { return index >= 0 && index < 7 ? m_Panes[size_t(index)] : nullptr; }
    // The scroll bar's range less what it shows (at least 0), and its position.
    s32 GetScrollRange() const;
    s32 GetScrollPos() const;
    void SetScrollPos(s32 position);
    // The upgrades tab's colour as the character's cards give it.
    u32 UpgradeTabColour() const;

    f32 m_Aspect = 0;
    Vek::WeakPtr<Vek::GUIScrollbar> m_Scrollbar;
    Vek::WeakPtr<Vek::GUIButton> m_CloseButton;
    s32 m_ContentHeight = 0;
    Vek::WeakPtr<KryGUITabs> m_Tabs;
    std::array<KryGUICardPane*, 7> m_Panes{};
    Vek::RefPtr<Vek::Texture> m_Paper;
    Vek::RefPtr<Vek::SpriteInfoArray> m_TabIcons;
    f32 m_PaperPhase = 0;
    s32 m_CardTotal = 0;
    s32 m_IdentifiedTotal = 0;
    Vek::Object* m_PadSelected = nullptr;
    f32 m_ShakeDuration = 0;
    f32 m_ShakeAmplitude = 0;
    f32 m_ShakeProgress = -1.0f;
    u8 m_Narrow = 0;
    u8 m_RefreshHold = 0;
    // The upgrades tab's colour last applied.
    u32 m_UpgradeTabColour = kTabNoUpgrade;

private:
    Vek::Object* LoadChild(const char* path, Vek::Class* expected);
    void StackPanes(f32 y0, std::initializer_list<s32> shown, std::initializer_list<s32> hidden);
    void ApplyScrollRange(bool keepPosition, s32 position);
    void UpdateTotals();
    void ChooseStartScroll();
    void UpdateHighlights();
    void DrawEdgeBands(f32 x, f32 y, f32 alpha);
    // The bar's cards as the window last saw them: a card moved is saved at once.
    bool SlotsChanged() const;
    void RememberSlots();
    std::array<const Vek::Object*, 10> m_SlotCards{};
    // The developer's report (KRY_DEV_REPORT) of the cards' and the bar's places, twice a second.
    void ReportPlaces();
    f32 m_ReportTimer = 0;
};
