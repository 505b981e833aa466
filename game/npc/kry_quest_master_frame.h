#pragma once
// The dialog in which a quest of the crosscut screen is mastered: its title,
// description and picture, three tier buttons with their price in golden
// keys and their marks (locked, done, current, above the hero's level), and
// the stars of the tiers done. The chosen tier is paid and started when the
// frame goes.

#include "engine/core/root/singleton.h"
#include "engine/graphics/textures/texture.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_frame.h"

class KryQuestMasterFrame : public Vek::GUIFrame, public Vek::SingletonEx<KryQuestMasterFrame> {
    VEK_DECLARE_CLASS(KryQuestMasterFrame)
    explicit KryQuestMasterFrame(const VekString& name = VekString("master_frame"), s32 questIndex = -1);
    ~KryQuestMasterFrame() override;
    static KryQuestMasterFrame* Get() { return Vek::SingletonEx<KryQuestMasterFrame>::Get(); }

    enum : s32 { kClose = 99 };

    bool OnEvent(Vek::Event& event) override;

    // The quest (0, 1 or 2): setting it fills the frame.
    s32 GetQuestIndex() const { return m_QuestIndex; }
    void SetQuestIndex(const s32& index);
    void SetupContents();
    // The button of tier m (2 to 4) for the quest level L.
    void SetupTierButton(Vek::GUIButton* button, u8 tier, u8 questLevel);

    s32 m_QuestIndex = -1;
    // The tier chosen, 0 when the frame closes without one.
    u8 m_Choice = 0;
    // By tier 2, 3 and 4: the level the quest table recommends (0 none).
    u8 m_RecommendedLevel[3] = {};
    // Over a tier's "tip_low_level" mark: the level its tier recommends, with
    // the warning sign while the hero is below it; false when it has none.
    bool ShowLowLevelTip(Vek::GUIWidget& tip);
    Vek::RefPtr<Vek::Texture> m_GuiTexture;
};

// The star sprites "star1" to "star<count>" of the group shown or hidden.
void KrySetQuestStars(Vek::GUIWidget* group, u32 count, bool shown);
