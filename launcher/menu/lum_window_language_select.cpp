/*
 * Lets the player pick the launcher's language or one game's language from a column layout of
 * toggle buttons. Setup imports the frame, copies its template button once per language code and
 * sizes the window to fit; m_Entries keeps the code, button and mark icon of each, and m_Selected
 * indexes it. Labelling the buttons loads each language's texts into the shared string table, so
 * RestoreLanguagePackages has to follow. OK, Escape and a click outside lead to Apply, which
 * stores the choice, restores the cursor and closes.
 */
#include "launcher/menu/lum_window_language_select.h"

#include "engine/core/root/root.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/gui/base/tooltip_system.h"
#include "engine/gui/gui_events.h"
#include "engine/platform/input/pad_emulator.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_game_base.h"
#include "launcher/core/lum_globals.h"
#include "launcher/core/lum_gui_drawer.h"
#include "launcher/core/lum_settings.h"
#include "launcher/core/lum_utils.h"
#include "launcher/menu/lum_window_languages.h"
#include "launcher/menu/lum_window_util.h"

#include <algorithm>

using Vek::Root;

namespace {

constexpr const char* kFrameFile = "frames\\select_language.proto_frm";
constexpr s32 kOkEvent = 1;
constexpr s32 kColumnRows = 6;

// A package may be registered with or without the ".pac" ending, so both names are tried; one that
// is not found is skipped.
void RemovePackage(const VekString& name) {
    Root* root = Root::Get();
    for (const VekString& packageName : {name + ".pac", name})
        if (Vek::Object* package = root->FindObject(packageName, nullptr, Vek::kRootPackages))
            root->RemoveObject(package, Vek::kRootPackages);
}

}  // namespace

bool LumLoadLanguageTexts(const VekString& code) {
    // The package has to be loaded before its tables can be read. When it does not load, the
    // string table is left alone.
    if (!LumLoadLanguagePackage("lang_" + code)) return false;
    Root::Get()->LoadStringTable("launcher.utf8");
    Root::Get()->LoadStringTable("config.utf8");
    return true;
}

VekString LumLanguageName(const VekString& code) {
    Root* root = Root::Get();
    // The answer depends on the texts loaded at the moment, so the same code can give different
    // names before and after LumLoadLanguageTexts. Without an entry for "lang_de" the result is
    // "de".
    return root->HasString("lang_" + code) ? root->GetString("lang_" + code) : code;
}

VEK_IMPLEMENT_CLASS(LumWindowLanguageSelect, "LumWindowLanguageSelect",
                    Vek::ClassSpec<LumWindowLanguageSelect>().ByName().Base<Vek::GUIFrame>())

LumWindowLanguageSelect::LumWindowLanguageSelect(const VekString& name)
    : LumWindowLanguageSelect(name, true, false, 0) {
    Setup(VekString());
}

// Only stores the mode. The caller must run Setup afterwards, as both Create functions and the
// default constructor do.
LumWindowLanguageSelect::LumWindowLanguageSelect(const VekString& name, bool launcherMode, bool fromLanguages,
                                                 s32 gameId)
    : Vek::GUIFrame(name, 300, 200), m_GameId(gameId), m_LauncherMode(launcherMode),
      m_FromLanguagesWindow(fromLanguages) {}

LumWindowLanguageSelect* LumWindowLanguageSelect::CreateForLauncher(const VekString& code) {
    auto* window = new LumWindowLanguageSelect("launcher language", true, true, 0);
    window->Setup(code);
    return window;
}

LumWindowLanguageSelect* LumWindowLanguageSelect::CreateForGame(s32 gameId, const VekString& code) {
    auto* window = new LumWindowLanguageSelect("game language", false, true, gameId);
    window->Setup(code);
    return window;
}

LumWindowLanguageSelect::~LumWindowLanguageSelect() {
    m_MarkIcons = nullptr;
    Clear();
}

void LumWindowLanguageSelect::Clear() {
    m_OkButton.Reset();
    m_Link.Reset();
    m_Entries.clear();
    m_Selected = -1;
}

bool LumWindowLanguageSelect::Import(u32 format, const VekString& path) {
    // The handles and entries refer to widgets that the import replaces, so they are dropped
    // first.
    Clear();
    return LumReplaceFrameContents(this, format, path);
}

void LumWindowLanguageSelect::Setup(const VekString& code) {
    Import(0, kFrameFile);
    m_Selected = -1;
    LumApp* app = LumApp::Get();
    m_SavedCursorHidden = app && app->IsCursorHidden();
    auto* ok = LumFindWidget<Vek::GUIButton>(this, "btnOk");
    if (ok) ok->SetEventID(kOkEvent);
    m_OkButton.Reset(ok);
    m_Link.Reset(LumFindWidget<Vek::GUITextWidget>(this, "txtUrl"));
    LumSettings* settings = LumSettings::Get();

    // The reference keeps the template usable for its position and for duplication until it is
    // taken out of the frame below.
    if (Vek::RefPtr<Vek::GUIButton> templ = LumFindWidget<Vek::GUIButton>(this, "btnLangTemplate")) {
        const f32 w = templ->m_Size.m_X, h = templ->m_Size.m_Y;
        const Vek::Point3D_f32 origin = templ->m_Position;
        std::vector<VekString> codes;
        VekString current;
        if (m_LauncherMode) {
            codes = settings->m_SupportedLanguages;
            // An empty code means that no choice was passed in, so the stored language is
            // preselected.
            current = code.empty() ? settings->m_LauncherLanguage : code;
        } else {
            LumGamePlatformManager::EnsureInstance();
            codes = LumListGameLanguages(m_GameId);
            // A game that lists no languages still gets one button, English.
            if (codes.empty()) codes.push_back("en");
            current = code.empty() ? settings->GetGameLanguage(m_GameId) : code;
        }
        // English goes first and the rest are sorted by code: "de", "fr", "en", "cs" becomes "en",
        // "fr", "de", "cs" after the swap and "en", "cs", "de", "fr" after the sort.
        auto en = std::find(codes.begin(), codes.end(), VekString("en"));
        if (en != codes.end() && en != codes.begin()) std::iter_swap(en, codes.begin());
        if (codes.size() > 1) std::sort(codes.begin() + 1, codes.end());

        f32 x = origin.m_X, y = origin.m_Y;
        const s32 n = s32(codes.size());
        for (s32 i = 0; i < n; ++i) {
            // Columns fill from top to bottom. Index 7 lands in the second column, one row below
            // the template's height.
            if (i > 0 && i % kColumnRows == 0) {
                x += w + 40;
                y = origin.m_Y;
            }
            const VekString name = "lang_" + codes[size_t(i)];
            Vek::RefPtr<Vek::GUIButton> button(Vek::VekCast<Vek::GUIButton>(templ->Duplicate(name)));
            if (!button) {
                Root::Get()->Log(Vek::kLogError, "LanguageSelect Window: failed to duplicate template button");
                button = new Vek::GUIButton(name, 10, 10, 0, 0, 1, true, false, 200, 40);
            }
            button->SetPosition(Vek::Point3D_f32(x, y, origin.m_Z));
            // The event number carries the index into m_Entries, which OnEvent and ShowMarkTooltip
            // get back by subtracting the same base. Entries must therefore stay in button order.
            button->SetEventID(kFirstLanguageEvent + i);
            button->m_Toggle = true;
            if (codes[size_t(i)] == current) m_Selected = i;
            Entry entry;
            entry.m_Code = codes[size_t(i)];
            entry.m_Button.Reset(button.Get());
            entry.m_Icon.Reset(LumFindWidget<Vek::GUISpriteWidget>(button.Get(), "icoComunity"));
            m_Entries.push_back(entry);
            InsertObject(button.Get(), Vek::kGuiWidgets, 1);
            y += h + 25;
        }
        Vek::Point2D_f32 size = m_Size;
        // The imported frame already has room for one button, so only further rows and columns add
        // to it. Eight languages give (8 + 5) / 6 = 2 columns, thus five more rows and one more
        // column.
        if (n > 0) {
            const s32 columns = (n + kColumnRows - 1) / kColumnRows;
            size.m_Y += f32(std::min(n, kColumnRows) - 1) * (h + 25);
            size.m_X += f32(columns - 1) * (w + 40);
        }
        // The template was only a pattern; left in the frame, it would lie under the first
        // language button.
        RemoveObject(templ.Get(), VEK_GROUP_MULTIPLE);
        SetSize(size.m_X, size.m_Y);
        CenterFrame();
    }

    Vek::Texture* gui = Vek::VekCast<Vek::Texture>(
        Vek::TextureManager::Get()->GetResource("textures\\launcher_gui.tex", false));
    // A single sprite for the tooltip, which ShowMarkTooltip tints to match the mark on the
    // button.
    m_MarkIcons = Vek::SpriteInfoArray::CreateSingle(gui, 177, 4.0f, 0, 4.0f, 0.75f);
    RefreshLanguageButtons();
    // With a pad in use the cursor stays as it was.
    if (app && !LumIsPadInUse()) app->SetCursorHidden(false);
}

void LumWindowLanguageSelect::SetSize(f32 width, f32 height) {
    for (Vek::GUIWidget* widget : {static_cast<Vek::GUIWidget*>(m_OkButton.Get()), static_cast<Vek::GUIWidget*>(m_Link.Get())}) {
        if (!widget) continue;
        const Vek::Point3D_f32 p = widget->m_Position;
        // The widgets keep their distance from the bottom edge: growing from 200 to 500 moves them
        // down by 300. This needs the old m_Size, so the base call that changes it comes last.
        widget->SetPosition(
            Vek::Point3D_f32((width - widget->m_Size.m_X) / 2, p.m_Y + (height - m_Size.m_Y), p.m_Z));
    }
    Vek::GUIFrame::SetSize(width, height);
}

void LumWindowLanguageSelect::RefreshLanguageButtons() {
    if (!IsValidSelection()) return;
    // The names in the current language are collected in a pass of their own, because the second
    // pass replaces the loaded texts as it goes.
    std::vector<VekString> labels;
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        labels.push_back(LumLanguageName(m_Entries[i].m_Code));
        if (Vek::GUIButton* button = m_Entries[i].m_Button.Get()) {
            button->m_Table = false;
            button->SetLabel(labels.back());
            button->m_Pressed = s32(i) == m_Selected;
        }
    }
    LumSettings* settings = LumSettings::Get();
    const s32 product = m_LauncherMode ? 0 : m_GameId;
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        const Entry& entry = m_Entries[i];
        // A language whose package does not load keeps the plain label from the first pass, and
        // its icon colour is not touched.
        if (!LumLoadLanguageTexts(entry.m_Code)) continue;
        const bool community = LumGetConfigText(product, "is_comunity") == "true";
        const bool stale = LumGetConfigText(product, "is_stale") == "true";
        // Stale wins when both flags are set. The colour also serves as the stored state that
        // ShowMarkTooltip reads.
        if (Vek::GUISpriteWidget* icon = entry.m_Icon.Get())
            icon->m_Color = Vek::Color(stale ? kMarkStale : community ? kMarkCommunity : kMarkNone);
        // At this point the entry's own texts are loaded, so the name comes out in that language,
        // followed by the collected one, as in "Deutsch (German)". The launcher's own language
        // needs no second name.
        if (entry.m_Code != settings->m_LauncherLanguage)
            if (Vek::GUIButton* button = entry.m_Button.Get())
                button->SetLabel(LumLanguageName(entry.m_Code) + " (" + labels[i] + ")");
    }
    RestoreLanguagePackages();
}

void LumWindowLanguageSelect::RestoreLanguagePackages() {
    // Every listed package goes, even those of English and the main language, which are loaded
    // again below. Clearing the table then drops the texts left over from labelling.
    for (const Entry& entry : m_Entries) RemovePackage("lang_" + entry.m_Code);
    Root* root = Root::Get();
    root->m_StringTable.Clear();
    if (LumLoadLanguagePackage("lang_en")) {
        root->LoadStringTable("international.utf8");
        root->LoadStringTable("launcher.utf8");
    }
    // Follows English so that the main language is the last one loaded. The package name is asked
    // for now, which lets Apply call this right after changing the setting.
    if (LumLoadLanguagePackage(LumSettings::Get()->GetMainLanguagePackage())) {
        root->LoadStringTable("launcher.utf8");
        root->LoadStringTable("credits.utf8");
        root->LoadStringTable("config.utf8");
    }
}

void LumWindowLanguageSelect::Apply() {
    // Without a choice the window still closes, with the languages unchanged.
    LumSettings* settings = LumSettings::Get();
    if (IsValidSelection()) {
        const VekString& code = m_Entries[size_t(m_Selected)].m_Code;
        if (m_LauncherMode) {
            settings->SetMainLanguage(code, false);
            // When opened from the languages window, the new language is stored but the texts and
            // fonts are not reloaded here; that window's rows are rebuilt further down instead.
            if (!m_FromLanguagesWindow) {
                RestoreLanguagePackages();
                settings->LoadLanguageData2();
                if (LumGUIDrawer* drawer = LumGUIDrawer::Get()) drawer->ReloadFonts();
            }
        } else {
            settings->SetGameLanguage(m_GameId, code, false);
        }
    }
    if (LumApp* app = LumApp::Get()) app->SetCursorHidden(m_SavedCursorHidden);
    if (m_FromLanguagesWindow)
        if (auto* languages = Vek::VekCast<LumWindowLanguages>(GetReturnFrame())) {
            languages->RebuildProductRows();
            languages->LayoutRows();
            languages->CenterFrame();
        }
    Close(false);
}

bool LumWindowLanguageSelect::OnEvent(Vek::Event& event) {
    // The size stays the same when the screen changes, so centring again is enough.
    if (event.Is(Vek::ScreenChangedEvent::Kind)) {
        CenterFrame();
        return false;
    }
    if (event.Is(Vek::TooltipRequestEvent::Kind)) return ShowMarkTooltip(event);
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return true;
    if (event.m_Param == kOkEvent) {
        Apply();
    } else if (event.m_Param >= kFirstLanguageEvent) {
        const s32 index = event.m_Param - kFirstLanguageEvent;
        // Clicking the chosen toggle again would release it. Pressing it back keeps one language
        // selected, like a radio group.
        if (index == m_Selected) {
            if (auto* sender = Vek::VekCast<Vek::GUIButton>(event.m_Sender)) sender->m_Pressed = true;
        } else if (size_t(index) < m_Entries.size()) {
            m_Selected = index;
            // Pressed states are set by comparing with the sender, so the previous choice is
            // released in the same pass.
            for (const Entry& entry : m_Entries)
                if (Vek::GUIButton* button = entry.m_Button.Get()) button->m_Pressed = button == event.m_Sender;
        }
    }
    return true;
}

bool LumWindowLanguageSelect::ShowMarkTooltip(Vek::Event& event) {
    const s32 index = event.m_Param - kFirstLanguageEvent;
    // Tooltip requests from other widgets, such as the OK button, fall outside the range and are
    // passed on.
    if (index < 0 || size_t(index) >= m_Entries.size()) return true;
    const Entry& entry = m_Entries[size_t(index)];
    Vek::GUISpriteWidget* icon = entry.m_Icon.Get();
    Vek::GUIButton* button = entry.m_Button.Get();
    if (!icon || !button) return true;
    // The icon's colour tells which text applies; a button without a mark gets no tooltip.
    const char* key = icon->m_Color.m_Value == kMarkStale       ? "wnd_lang_comunity_transl_stale_tip"
                      : icon->m_Color.m_Value == kMarkCommunity ? "wnd_lang_comunity_transl_tip"
                                                                : nullptr;
    if (!key) return true;
    if (m_MarkIcons && m_MarkIcons->m_Count > 0) m_MarkIcons->m_Entries[0].m_Color = icon->m_Color;
    Vek::TooltipSystem* tooltips = Vek::TooltipSystem::Get();
    if (!tooltips) return true;
    // Centred on the button and 22 above its top: with the window at 100, the button at 20 and a
    // width of 200, x is 220.
    const f32 x = m_Position.m_X + button->m_Position.m_X + button->m_Size.m_X / 2;
    const f32 y = m_Position.m_Y + button->m_Position.m_Y - 22;
    if (Vek::ToolTip* tip = tooltips->StartTooltip(s32(x), s32(y), 300, 90, LumGUIDrawer::Get(), 9))
        tip->AddText(Root::Get()->GetString(key).c_str(), 0, 18, Vek::Color(0xFFFFFFFFu), m_MarkIcons.Get(), -10000,
                     -10000, -10000, -10000, 1.2f);
    return true;
}

bool LumWindowLanguageSelect::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    // Apply and the dialog keys can close the window, and the code below still uses its members.
    Vek::RefPtr<LumWindowLanguageSelect> self(this);
    BuildPadTargets();
    // Checked only while fully shown, so a frame already closing does not apply a second time.
    // Leaving this way keeps the current selection rather than cancelling it.
    if (m_State == Vek::kFrameShown && (LumClickedOutsideInLauncher(this, x, y, z) || LumEscapePressed())) Apply();
    LumAnswerDialogKeys(this, kOkEvent, kLumDialogKeyIgnored);
    if (m_Link) UpdateCommunityLink(x, y, z);
    Vek::GUIFrame::UpdateAt(dt, x, y, z);
    // Follows the base update so that the window's own widgets have seen the input before it is
    // blocked for others.
    if (m_BlockInput) LumBlockInput();
    return !LumIsLevelLoaded();
}

void LumWindowLanguageSelect::UpdateCommunityLink(f32 x, f32 y, f32 z) {
    Vek::GUITextWidget* link = m_Link.Get();
    // The link's position is relative to the frame, so the frame's own position is added to the
    // offset passed in.
    const Vek::TextRect r = LumLinkTextRect(link, x + m_Position.m_X, y + m_Position.m_Y, z + m_Position.m_Z);
    Root* root = Root::Get();
    if (root->IsCursorInRect(r.m_Left, r.m_Top, r.m_Right, r.m_Bottom)) {
        link->m_Color = Vek::Color(0xFFFFFFFFu);
        if (root->GetInput().IsKeyReleased(Vek::VK_LBUTTON)) {
            // Blocking the input keeps this release from also acting on widgets updated later in
            // the frame.
            LumBlockInput();
            LumOpenUrl(LumGetServices().m_CommunityPage);
        }
    } else {
        link->m_Color = Vek::Color(0xFF8070FFu);
    }
}

void LumWindowLanguageSelect::BuildPadTargets() {
    if (!m_PadLayer) return;
    // The targets are rebuilt on every update, so the selected one is read before clearing and
    // passed along to be selected again. The button's address serves as its id.
    const std::uintptr_t remembered = LumSelectedPadTarget(this);
    m_PadLayer->Clear();
    std::vector<Vek::Object*> children;
    EnumObjects(Vek::kGuiWidgets, children);
    for (Vek::Object* child : children) {
        auto* button = Vek::VekCast<Vek::GUIButton>(child);
        if (!button) continue;
        const f32 bx = m_Position.m_X + button->m_Position.m_X, by = m_Position.m_Y + button->m_Position.m_Y;
        const f32 w = button->m_Size.m_X, cy = by + button->m_Size.m_Y / 2;
        // The target covers the middle fifth of the width and 5 units above and below the centre:
        // a button at 100 that is 200 wide gives 180 to 220, with the pointer at 200.
        LumAddPadTarget(this, reinterpret_cast<std::uintptr_t>(button), remembered, bx + 0.4f * w, cy - 5,
                        bx + 0.6f * w, cy + 5, bx + w / 2, cy);
    }
}
