#pragma once
// The languages dialog: one row per product (the launcher, this game), each
// with a button naming the language chosen for it, which opens the language
// choice for that row. Choices stay pending, and every text stays in the
// languages the dialog started with, until OK writes and loads them; when a
// hosted game would need another font set, OK asks to restart first.

#include "engine/gui/gui_button.h"
#include "engine/gui/gui_frame.h"

#include <map>
#include <vector>

class LumWindowLanguages : public Vek::GUIFrame {
    VEK_DECLARE_CLASS(LumWindowLanguages)

    struct Row {
        VekString m_Product;
        Vek::GUIWidget* m_Widget = nullptr;
    };

    // Imports "frames\window_languages_steam.proto_frm", notes the starting
    // languages and sets up the launcher's row.
    explicit LumWindowLanguages(const VekString& name = VekString("unnamed"));
    ~LumWindowLanguages() override;
    // "Languages" with its rows, laid out and centred (the options window's opening).
    static LumWindowLanguages* Create();

    void RebuildProductRows();
    void LayoutRows();
    void SetupRow(u32 index);
    // The launcher's and the hosted game's texts in the starting languages;
    // the settings keep the pending ones.
    void ShowStartingLanguages();
    void ShowRestartConfirmation();
    // The starting language of a product (0 the launcher).
    const VekString& GetStartingLanguage(s32 product) const;

    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool Import(u32 format, const VekString& path) override;

    Vek::GUIButton* m_OkButton = nullptr;
    Vek::GUIButton* m_MoreButton = nullptr;
    Vek::GUIWidget* m_LanguageRows = nullptr;
    Vek::GUIWidget* m_Buttons = nullptr;
    std::vector<Row> m_Rows;
    std::map<s32, VekString> m_StartingLanguages;
    f32 m_BaseHeight = 0;
    f32 m_BaseButtonsY = 0;
    f32 m_RowHeight = 80;
    f32 m_Aspect = 0;

private:
    void Commit();
    void BuildPadTargets();
};
