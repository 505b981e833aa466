#pragma once
// The language choice: one toggle button per installed language, in
// columns of six, marked green for a community translation and red for an
// outdated one (with a tooltip that says so), a link to the community page
// and OK. In launcher mode it chooses the launcher's language (and, opened
// on its own as at the first start, loads it at once); in game mode the
// language of one product. OK, Escape and (outside a game) a click outside
// apply the choice and close it; without a choice they just close it.

#include "engine/gui/gui_button.h"
#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_sprite_widget.h"
#include "engine/gui/gui_text_widget.h"

#include <vector>

class LumWindowLanguageSelect : public Vek::GUIFrame {
    VEK_DECLARE_CLASS(LumWindowLanguageSelect)

    static constexpr u32 kMarkStale = 0xFFFF4646u;
    static constexpr u32 kMarkCommunity = 0xFF46FF46u;
    static constexpr u32 kMarkNone = 0x00FFFFFFu;
    static constexpr s32 kFirstLanguageEvent = 1000;

    struct Entry {
        VekString m_Code;
        Vek::WeakPtr<Vek::GUIButton> m_Button;
        Vek::WeakPtr<Vek::GUISpriteWidget> m_Icon;
    };

    // Launcher mode, on its own (the start-up's window); set up at once
    // with the current language.
    explicit LumWindowLanguageSelect(const VekString& name = VekString("unnamed"));
    ~LumWindowLanguageSelect() override;
    // For the languages window: "launcher language" with the launcher's
    // pending code, or "game language" for the game id (an empty code: the
    // game's current language).
    static LumWindowLanguageSelect* CreateForLauncher(const VekString& code);
    static LumWindowLanguageSelect* CreateForGame(s32 gameId, const VekString& code);

    // Builds the buttons; an empty code preselects the current language.
    void Setup(const VekString& code);
    // Applies the chosen language (nothing without a choice) and closes.
    void Apply();
    void RefreshLanguageButtons();
    // Unloads the listed language packages and reads the launcher's texts
    // in its current language again.
    void RestoreLanguagePackages();

    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    // Keeps OK and the link centred, at their distance from the bottom.
    void SetSize(f32 width, f32 height) override;
    bool Import(u32 format, const VekString& path) override;

    Vek::WeakPtr<Vek::GUIButton> m_OkButton;
    Vek::WeakPtr<Vek::GUITextWidget> m_Link;
    std::vector<Entry> m_Entries;
    Vek::RefPtr<Vek::SpriteInfoArray> m_MarkIcons;
    s32 m_Selected = -1;
    s32 m_GameId = 0;
    bool m_LauncherMode = true;
    bool m_FromLanguagesWindow = false;
    bool m_SavedCursorHidden = false;

private:
    LumWindowLanguageSelect(const VekString& name, bool launcherMode, bool fromLanguages, s32 gameId);
    void Clear();
    void BuildPadTargets();
    void UpdateCommunityLink(f32 x, f32 y, f32 z);
    bool ShowMarkTooltip(Vek::Event& event);
    bool IsValidSelection() const { return m_Selected >= 0 && size_t(m_Selected) < m_Entries.size(); }
};

// The language packages a language window reads for a code: the archive
// "lang_<code>.pac" (or the folder) and then the folder; "launcher.utf8"
// and "config.utf8" read into the string table. False when neither exists.
bool LumLoadLanguageTexts(const VekString& code);
// The text of "lang_<code>", else the code.
VekString LumLanguageName(const VekString& code);
