#pragma once
// The character window of a run ("Stats", frames\stats_window.proto_frm):
// a basic tab with the hero's portrait, rank, experience, life and mana,
// the level-up button and the cauldron's stock, and an expert tab with a
// long scrolling list of statistics, some counted, some drawn once per
// character or per program run. The lower bar's character button and key
// open and close it through the HUD layer.

#include "engine/core/root/singleton.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_sprite_widget.h"
#include "engine/gui/gui_text_widget.h"

#include <array>
#include <vector>

class KryGUITabs;
class KryGUIListBox;
class KryGUIListBoxSection;

class KryGUIStatsFrame : public Vek::GUIFrame, public Vek::SingletonEx<KryGUIStatsFrame> {
    VEK_DECLARE_CLASS(KryGUIStatsFrame)
    enum : s32 { kTabBasic = 0, kTabExpert = 1 };
    enum : s32 { kEventClose = 1, kEventLevelUp = 2, kEventTabs = 3 };
    static constexpr u32 kContentRefs = 57;
    static constexpr u32 kFlavours = 13;

    explicit KryGUIStatsFrame(const VekString& name = VekString("unnamed"));
    ~KryGUIStatsFrame() override;
    static KryGUIStatsFrame* Get() { return Vek::SingletonEx<KryGUIStatsFrame>::Get(); }

    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;

    void LoadLayout();
    // Height 950, or 830 below a screen height of 1100; the tab anew.
    void Relayout();
    // Replaces the content by the tab's (the caller keeps the current tab).
    void SetTab(s32 tab);

    // ---- expert tab
    void BuildExpertTab(Vek::GUIWidget* content);
    void RefreshExpertTab(bool forced, VekTime dt);
    KryGUIListBoxSection* AddSection(KryGUIListBox* list, const char* key, f32 width);
    Vek::GUITextWidget* AddRow(KryGUIListBoxSection* section, const char* key, f32 indent, const VekString& value,
                               u32 color, f32 width);
    // Common, magic, legendary variants; above level 1; magic and
    // legendary; those identified; cards with the corpse.
    std::array<u32, 7> CountCardVariants() const;
    u32 GetEquipmentNetWorth() const;
    u32 CountVisitedLevels() const;
    u32 CountWrongTurns() const;
    u32 GetGypsyReputation() const;
    u32 GetSageReputation() const;

    // ---- basic tab
    void BuildBasicTab(Vek::GUIWidget* content);
    void RefreshBasicTab(bool forced);
    void UpdateBasicTab();
    bool HasCharacterChanged();
    bool HasCauldronChanged();
    void SetPortrait(Vek::GUISpriteWidget* face, u8 characterClass, u8 rank);

    // The value text of a row of the expert tab by its key; empty without one.
    VekString GetExpertValue(const char* key);

    KryGUITabs* m_Tabs = nullptr;
    std::array<Vek::WeakPtr<Vek::GUIWidget>, kContentRefs> m_Content;
    Vek::WeakPtr<Vek::GUISpriteWidget> m_Portrait;
    Vek::WeakPtr<Vek::GUIWidget> m_Background;
    Vek::WeakPtr<Vek::GUIButton> m_LevelUpButton;
    Vek::WeakPtr<Vek::GUISpriteWidget> m_LevelUpGlow, m_LevelUpIcon, m_LevelUpIconGlow;
    s32 m_CurrentTab = kTabBasic;
    f32 m_Aspect = 0;
    bool m_CauldronShown = false;
    std::array<f32, kFlavours> m_Flavours = {};

    // ---- game pad: the window's stops go onto the cards window's layer
    // while it is open (selected when it is that window's current stop),
    // else onto the window's own (selected when it was selected before).
    // A weight above -1 lets a move leave the stop only downwards.
    void AddPadTarget(Vek::Object* widget, f32 x, f32 y, f32 left, f32 top, f32 right, f32 bottom, f32 weight);
    Vek::PadEmuLayer* GetPadLayer() const { return m_PadLayer; }

private:
    // The layer's turn at the start of an update, and the stops of the tab.
    void BeginPadNavigation();
    void AddTabPadTargets();
    Vek::WeakPtr<Vek::Object> m_PadSelection;
    std::vector<Vek::WeakPtr<Vek::Object>> m_PadTargetObjects;
    // The content reference i as a text widget, or null.
    Vek::GUITextWidget* ContentText(u32 i) const;
    void SetContentText(u32 i, const VekString& text);
};
