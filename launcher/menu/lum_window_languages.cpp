/*
 * Runs a dialog whose pending language codes sit in LumSettings while the texts on screen stay in
 * the languages noted by the constructor. Create builds the rows, sizes the frame for them and
 * centres it, in that order. A row's index travels through its button as an event id and comes
 * back in OnEvent, which opens the language choice for it. When other texts are loaded for a
 * moment, ShowLauncherIn or ShowStartingLanguages brings the starting ones back and leaves the
 * pending codes in place. OK goes through Commit, which either saves and closes or leaves the
 * decision to a message box answered in OnEvent.
 */
#include "launcher/menu/lum_window_languages.h"

#include "engine/core/root/root.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_text_widget.h"
#include "engine/platform/input/pad_emulator.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_game_base.h"
#include "launcher/core/lum_globals.h"
#include "launcher/core/lum_gui_layer.h"
#include "launcher/core/lum_message_box.h"
#include "launcher/core/lum_settings.h"
#include "launcher/menu/lum_window_language_select.h"
#include "launcher/menu/lum_window_options.h"
#include "launcher/menu/lum_window_util.h"

#include <cmath>

using Vek::Root;

namespace {

constexpr const char* kFrameFile = "frames\\window_languages_steam.proto_frm";
constexpr s32 kOkEvent = 1;
constexpr s32 kMoreEvent = 2;
// Row events are 1000 plus the row index, so the range up to 1010 has room for eleven rows.
constexpr s32 kFirstRowEvent = 1000;
constexpr s32 kLastRowEvent = 1010;

f32 WindowAspect() {
    Root* root = Root::Get();
    const s32 h = root->GetScreenHeight();
    // A height of 0 gives an aspect of 0 instead of a division by zero.
    return h > 0 ? f32(root->GetScreenWidth()) / f32(h) : 0.0f;
}

// The launcher's texts in that language (the settings keep theirs).
void ShowLauncherIn(const VekString& code) {
    LumSettings* settings = LumSettings::Get();
    // Has to be a copy: the reload works from the language set in the settings, so the code is
    // swapped in, read, and the old value put back from here.
    const VekString saved = settings->m_LauncherLanguage;
    settings->SetMainLanguage(code, false);
    settings->ReloadLanguagePackages(true);
    settings->SetMainLanguage(saved, false);
}

}  // namespace

VEK_IMPLEMENT_CLASS(LumWindowLanguages, "LumWindowLanguages",
                    Vek::ClassSpec<LumWindowLanguages>().ByName().Base<Vek::GUIFrame>())

LumWindowLanguages::LumWindowLanguages(const VekString& name) : Vek::GUIFrame(name, 300, 200) {
    // Comes before the lookups below, because Import clears the widget pointers and rows and
    // brings in the widgets they search for.
    Import(0, kFrameFile);
    LumSettings* settings = LumSettings::Get();
    // Key 0 stands for the launcher; games are noted under their product ids. This snapshot is
    // what the dialog goes on showing while the settings change.
    m_StartingLanguages[0] = settings->m_LauncherLanguage;
    for (const auto& [id, code] : LumGetProductTable()) m_StartingLanguages[id] = settings->GetGameLanguage(id);
    m_Buttons = Vek::VekCast<Vek::GUIWidget>(FindObject("grp_buttons", nullptr, Vek::kGuiWidgets));
    m_LanguageRows = Vek::VekCast<Vek::GUIWidget>(FindObject("grp_langs", nullptr, Vek::kGuiWidgets));
    // Height and button position are noted while the frame holds just the launcher's row.
    // LayoutRows adds to these values, so laying out again does not add the extra height twice.
    m_BaseHeight = m_Size.m_Y;
    m_BaseButtonsY = m_Buttons ? m_Buttons->m_Position.m_Y : 0;
    auto* first = m_LanguageRows
                      ? Vek::VekCast<Vek::GUIWidget>(m_LanguageRows->FindObject("product_0", nullptr, Vek::kGuiWidgets))
                      : nullptr;
    m_RowHeight = first ? first->m_Size.m_Y : 80;
    if (m_LanguageRows) {
        m_Rows.reserve(8);
        // Row 0 is the launcher's from here on. SetupRow reads the launcher's language for it, and
        // RebuildProductRows uses its widget as the template for the others.
        m_Rows.push_back({"launcher", first});
        SetupRow(0);
    }
    m_OkButton = LumFindWidget<Vek::GUIButton>(m_Buttons, "btn_ok");
    m_MoreButton = LumFindWidget<Vek::GUIButton>(m_Buttons, "btn_more");
    if (m_OkButton) m_OkButton->SetEventID(kOkEvent);
    if (m_MoreButton) m_MoreButton->SetEventID(kMoreEvent);
    m_Aspect = WindowAspect();
    CenterFrame();
}

LumWindowLanguages::~LumWindowLanguages() = default;

LumWindowLanguages* LumWindowLanguages::Create() {
    auto* window = new LumWindowLanguages("Languages");
    // LayoutRows counts the rows, so they must exist first, and centring needs the final size.
    window->RebuildProductRows();
    window->LayoutRows();
    window->CenterFrame();
    return window;
}

bool LumWindowLanguages::Import(u32 format, const VekString& path) {
    // These are plain pointers into the contents about to be replaced, so they are dropped first.
    // They stay null until someone looks the widgets up again, as the constructor does.
    m_OkButton = m_MoreButton = nullptr;
    m_LanguageRows = m_Buttons = nullptr;
    m_Rows.clear();
    return LumReplaceFrameContents(this, format, path);
}

const VekString& LumWindowLanguages::GetStartingLanguage(s32 product) const {
    // Static because the method returns a reference; a product missing from the snapshot counts as
    // English.
    static const VekString kEnglish = "en";
    auto it = m_StartingLanguages.find(product);
    return it == m_StartingLanguages.end() ? kEnglish : it->second;
}

void LumWindowLanguages::RebuildProductRows() {
    // Takes rows off from the back until just the launcher's is left, so a second call does not
    // double them. The widget leaves the group before its entry goes, since the entry is the way
    // to find it.
    while (m_Rows.size() > 1) {
        if (m_LanguageRows && m_Rows.back().m_Widget)
            m_LanguageRows->RemoveObject(m_Rows.back().m_Widget, VEK_GROUP_MULTIPLE);
        m_Rows.pop_back();
    }
    if (!m_Rows.empty()) SetupRow(0);
    LumGamePlatformManager::EnsureInstance();
    for (const auto& [id, code] : LumGetProductTable()) {
        // The table may list further products, but a single one gets a row here.
        if (id != kLumKryvaneId) continue;
        if (!m_LanguageRows || m_Rows.empty() || !m_Rows[0].m_Widget) {
            Root::Get()->Log(Vek::kLogError, "WindowLanguages: loading product failed.");
            continue;
        }
        Vek::GUIWidget* first = m_Rows[0].m_Widget;
        // The reference holds the copy until the group has taken it. m_Rows keeps a plain pointer,
        // so the row must stay in the group as long as its entry exists.
        Vek::RefPtr<Vek::GUIWidget> row(Vek::VekCast<Vek::GUIWidget>(first->Duplicate("product_" + LumIntToString(id))));
        if (!row) {
            Root::Get()->Log(Vek::kLogError, "WindowLanguages: loading product failed.");
            continue;
        }
        const Vek::Point3D_f32 p = first->m_Position;
        // One row height below the launcher's row: with the template at 10 and rows 80 high, the
        // copy sits at 90.
        row->SetPosition(Vek::Point3D_f32(p.m_X, p.m_Y + m_RowHeight, p.m_Z));
        m_LanguageRows->InsertObject(row.Get(), Vek::kGuiWidgets, 1);
        m_Rows.push_back({LumGetGameCode(id), row.Get()});
        SetupRow(u32(m_Rows.size() - 1));
    }
    // SetupRow may have loaded another language's texts for its caption, so the starting ones are
    // loaded once more at the end.
    ShowStartingLanguages();
}

void LumWindowLanguages::LayoutRows() {
    // The launcher's row is already part of the base height. Two rows of 80 add 80, one row adds
    // 0, and the max keeps an empty list from wrapping the unsigned subtraction.
    const f32 extra = f32(std::max<size_t>(m_Rows.size(), 1) - 1) * m_RowHeight;
    SetSize(m_Size.m_X, m_BaseHeight + extra);
    if (m_Buttons) {
        const Vek::Point3D_f32 p = m_Buttons->m_Position;
        m_Buttons->SetPosition(Vek::Point3D_f32(p.m_X, m_BaseButtonsY + extra, p.m_Z));
    }
}

void LumWindowLanguages::SetupRow(u32 index) {
    if (index >= m_Rows.size()) return;
    const Row& row = m_Rows[index];
    if (!row.m_Widget) {
        Root::Get()->Log(Vek::kLogError, "WindowLanguages: setup product (%u - %s) failed", index,
                         row.m_Product.c_str());
        return;
    }
    auto* title = LumFindWidget<Vek::GUITextWidget>(row.m_Widget, "lbl_title");
    auto* button = LumFindWidget<Vek::GUIButton>(row.m_Widget, "btn_lang");
    LumSettings* settings = LumSettings::Get();
    const VekString titleText = Root::Get()->GetString("product_" + row.m_Product);
    // Past row 0 the index itself is used as the game id, here and in OnEvent, so the order of the
    // rows has to agree with the ids.
    const VekString stored = index == 0 ? settings->m_LauncherLanguage : settings->GetGameLanguage(s32(index));
    const VekString& start = GetStartingLanguage(0);
    VekString caption;
    if (stored == start) {
        caption = LumLanguageName(stored);
    } else {
        VekString own;
        // Loads the stored language's texts to get its name in that language, then returns to the
        // starting texts to get the name the user can read. With start "en" and stored "de" the
        // caption could be "Deutsch (German)". If the texts cannot be loaded, the second name
        // stands alone.
        if (LumLoadLanguageTexts(stored)) {
            own = LumLanguageName(stored);
            ShowLauncherIn(start);
        }
        const VekString local = LumLanguageName(stored);
        caption = own.empty() ? local : own + " (" + local + ")";
    }
    if (title) {
        title->m_Table = false;
        title->SetLabel(titleText);
    }
    if (button) {
        button->m_Table = false;
        button->SetLabel(caption);
        button->SetEventID(kFirstRowEvent + s32(index));
    }
}

void LumWindowLanguages::ShowStartingLanguages() {
    ShowLauncherIn(GetStartingLanguage(0));
    if (LumGameBase* game = LumGameBase::Get()) {
        LumSettings* settings = LumSettings::Get();
        const s32 g = game->m_GameId;
        const VekString saved = settings->GetGameLanguage(g);
        // Same exchange as in ShowLauncherIn: the starting code is set just for the reload, then
        // the pending one returns.
        settings->SetGameLanguage(g, GetStartingLanguage(g), false);
        game->ReloadLanguage();
        settings->SetGameLanguage(g, saved, false);
    }
}

void LumWindowLanguages::ShowRestartConfirmation() {
    // The box reports to this window, where OnEvent recognises it by its type. The local reference
    // ends with this method, so the app or the layer must take the box; with neither, it is gone
    // at return and no question appears.
    Vek::RefPtr<LumMessageBox> box(new LumMessageBox("wnd_langs_confirm_title"));
    box->Setup(this, "wnd_langs_confirm_msg", kLumMessageBoxOkButton | kLumMessageBoxCancelButton, 0, true);
    box->SetCustomDrawer(VekString());
    box->SetCancelText("wnd_btn_reject");
    box->SetOkText("wnd_btn_accept");
    if (LumApp* app = LumApp::Get())
        app->InsertObject(box.Get(), VEK_GROUP_DEFAULT, 0);
    else if (LumGUILayer* layer = LumGUILayer::Get())
        layer->InsertObject(box.Get(), LumGUILayer::kWindows, 0);
}

void LumWindowLanguages::Commit() {
    LumSettings* settings = LumSettings::Get();
    // Loads the pending languages first, so the state asked for below is taken after them.
    settings->ReloadLanguagePackages(false);
    bool restart = false;
    if (LumGameBase* game = LumGameBase::Get()) {
        const s32 g = game->m_GameId;
        const u8 mode = settings->GetLanguageDataState(g);
        // State 0 asks for no restart. Otherwise a game with the extended font expects 2 and any
        // other game 1; state 1 in an extended font game therefore leads to the question.
        restart = mode != 0 && mode != (LumGameNeedsExtendedFont(g) ? 2 : 1);
    }
    // Returns to the starting texts before the question is shown. Leaving here with a restart due
    // means nothing has been saved yet.
    ShowStartingLanguages();
    if (restart) {
        ShowRestartConfirmation();
        return;
    }
    settings->Save();
    // Needed again because ShowStartingLanguages has just put the old texts back.
    settings->ReloadLanguagePackages(false);
    if (LumWindowOptions* options = LumWindowOptions::Get()) options->RefreshLanguageCaption();
    Close(false);
}

bool LumWindowLanguages::OnEvent(Vek::Event& event) {
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return true;
    // Checked before the ids below, so that an answer from a box is not taken for a button of this
    // window. Any answer but OK counts as a refusal.
    if (Vek::VekCast<LumMessageBox>(event.m_Sender)) {
        LumSettings* settings = LumSettings::Get();
        if (event.m_Param == kLumMessageBoxOk) {
            // The settings are written and the save event sent before the restart, which then
            // starts with the new languages.
            settings->Save();
            Vek::Event save(kLumSaveGameEvent);
            Root::Get()->OnEvent(save);
            LumRestartApp();
        } else {
            // Reads the saved settings back over the pending codes, then loads the texts to match.
            settings->Load();
            settings->ReloadLanguagePackages(false);
            Close(true);
        }
        return false;
    }
    const s32 id = event.m_Param;
    if (id == kOkEvent) {
        Commit();
    } else if (id >= kFirstRowEvent && id <= kLastRowEvent) {
        const s32 row = id - kFirstRowEvent;
        LumSettings* settings = LumSettings::Get();
        const VekString saved = settings->m_LauncherLanguage;
        // The choice window is created with the starting language set as the launcher's, and gets
        // the pending code as an argument instead. The pending code goes back into the settings
        // right after the swap.
        settings->SetMainLanguage(GetStartingLanguage(0), false);
        Vek::RefPtr<LumWindowLanguageSelect> select(row == 0 ? LumWindowLanguageSelect::CreateForLauncher(saved)
                                                             : LumWindowLanguageSelect::CreateForGame(row, VekString()));
        LumSwapTo(this, select.Get());
        settings->SetMainLanguage(saved, false);
        ShowStartingLanguages();
    }
    return true;
}

bool LumWindowLanguages::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    // Closing may release the last outside reference during this call; this one keeps the window
    // alive until the return.
    Vek::RefPtr<LumWindowLanguages> self(this);
    const f32 aspect = WindowAspect();
    // Going from 16:9 (1.78) to 16:10 (1.6) centres the frame again; a resize that keeps the
    // aspect does not.
    if (std::fabs(aspect - m_Aspect) > 0.01f) {
        m_Aspect = aspect;
        CenterFrame();
    }
    BuildPadTargets();
    const bool escape = LumEscapePressed();
    const bool outside = LumClickedOutsideInLauncher(this, x, y, z);
    // Escape and an outside click count as OK, so they commit the pending choices instead of
    // dropping them. The state check keeps a window that is not fully shown from reacting.
    if (m_State == Vek::kFrameShown && (escape || outside)) {
        LumNotifySelf(this, kOkEvent);
        if (outside) Close(true);
    }
    LumAnswerDialogKeys(this, kOkEvent, kLumDialogKeyIgnored);
    Vek::GUIFrame::UpdateAt(dt, x, y, z);
    if (m_BlockInput) LumBlockInput();
    return !LumIsLevelLoaded();
}

void LumWindowLanguages::BuildPadTargets() {
    if (!m_PadLayer) return;
    // Read before Clear, which removes the targets; passing it along lets the rebuilt target with
    // the same key be selected again.
    const std::uintptr_t remembered = LumSelectedPadTarget(this);
    m_PadLayer->Clear();
    const f32 fx = m_Position.m_X, fy = m_Position.m_Y;
    for (Vek::GUIButton* button : {m_OkButton, m_MoreButton}) {
        if (!button || !m_Buttons || !button->m_Enabled) continue;
        // Widget positions are relative to their parent, so frame, group and button offsets are
        // added up.
        const f32 x = fx + m_Buttons->m_Position.m_X + button->m_Position.m_X;
        const f32 y = fy + m_Buttons->m_Position.m_Y + button->m_Position.m_Y;
        const Vek::Point2D_f32 s = button->m_Size;
        LumAddPadTarget(this, reinterpret_cast<std::uintptr_t>(button), remembered, x, y, x + s.m_X, y + s.m_Y,
                        x + s.m_X / 2, y + s.m_Y / 2);
    }
    if (!m_LanguageRows) return;
    std::vector<Vek::Object*> rows;
    m_LanguageRows->EnumObjects(Vek::kGuiWidgets, rows);
    for (Vek::Object* object : rows) {
        auto* row = Vek::VekCast<Vek::GUIWidget>(object);
        if (!row) continue;
        const f32 x = fx + m_LanguageRows->m_Position.m_X + row->m_Position.m_X;
        const f32 y = fy + m_LanguageRows->m_Position.m_Y + row->m_Position.m_Y;
        const Vek::Point2D_f32 s = row->m_Size;
        // The point lies at three quarters of the row's width, not in its middle: a row at 100
        // that is 400 wide gives 400.
        LumAddPadTarget(this, reinterpret_cast<std::uintptr_t>(row), remembered, x, y, x + s.m_X, y + s.m_Y,
                        x + 0.75f * s.m_X, y + s.m_Y / 2);
    }
}
