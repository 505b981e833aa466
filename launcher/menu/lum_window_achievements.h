#pragma once
// The achievements of this game: the profile's name, its current avatar (a
// button to the avatars window), the avatar score with the rank and the way
// to the next one, three chalices with how many achievements reached each,
// and the list: a score bar, then one row per achievement, those of three
// levels first and the single-level ones after them (ids 1..70 with a level
// of their own). It runs
// in the launcher (as "Awards", in the GUI layer) and inside the game.

#include "engine/gui/gui_button.h"
#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_progressbar.h"
#include "engine/gui/gui_text_widget.h"
#include "launcher/core/lum_achiev_manager.h"

class LumAchieveListboxItem;
class LumAvatarButton;
class LumWidgetListbox;

class LumWindowAchievements : public Vek::GUIFrame {
    VEK_DECLARE_CLASS(LumWindowAchievements)
    static constexpr s32 kExitEvent = 1;
    static constexpr s32 kAvatarEvent = 2;
    static constexpr s32 kLastListed = 70;
    // The counter block of a game in the achievement manager.
    static constexpr s32 kCounterScore = LumAchievManager::kCounterScore;
    static constexpr s32 kCounterStars = LumAchievManager::kCounterStars;
    static constexpr s32 kCounterBadge1 = LumAchievManager::kCounterBadge1;

    enum ColorIndex : s32 {
        kInactiveTitle,
        kCompleteTitle,
        kProgressTitle,
        kInactiveDescription,
        kCompleteDescription,
        kProgressDescription,
        kProgressBar,
        kCompleteBar,
        kColorCount
    };

    // Imports "frames\achievement.proto_frm"; the title is "wnd_achiev_title".
    explicit LumWindowAchievements(const VekString& name = VekString("unnamed"));
    ~LumWindowAchievements() override;

    // The launcher's opening: the window "Awards", found and filled.
    static LumWindowAchievements* Open();
    void FindWidgets(Vek::GUIWidget* parent);
    void Refresh();
    // One row; counts its reached and shown levels.
    LumAchieveListboxItem* CreateAchievementItem(s32 id, s32& completed, s32& shown);

    bool OnEvent(Vek::Event& event) override;
    // True unless a hosted game runs.
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;

    template <s32 I>
    Vek::Color GetColorAt() const {
        return m_Colors[I];
    }
    template <s32 I>
    void SetColorAt(const Vek::Color& color) {
        m_Colors[I] = color;
        Refresh();
    }

    Vek::RefPtr<Vek::Font> m_ScoreBarFont;
    Vek::GUIButton* m_ExitButton = nullptr;
    LumAvatarButton* m_AvatarButton = nullptr;
    Vek::GUITextWidget* m_PlayerName = nullptr;
    Vek::GUITextWidget* m_TotalScore = nullptr;
    Vek::GUIProgressbar* m_TotalProgress = nullptr;
    Vek::GUITextWidget* m_CurrentRank = nullptr;
    Vek::GUITextWidget* m_NextRank = nullptr;
    Vek::GUITextWidget* m_ChaliceLabels[3] = {};
    Vek::GUIWidget* m_ChaliceTips[3] = {};
    LumWidgetListbox* m_List = nullptr;
    Vek::Color m_Colors[kColorCount];
    f32 m_ScrollHintTimer = -1;
    // FindWidgets ran; a window made by class name alone binds and fills itself when first updated.
    bool m_Bound = false;
    // What the last Refresh counted: bronze, silver, gold, three-level, all.
    s32 m_Counts[5] = {};
};
