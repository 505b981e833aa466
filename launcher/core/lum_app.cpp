/*
 * Runs the launcher's application object and the operations that concern the whole program. Each
 * frame, Update picks the active pad source, handles the global shortcuts, chooses the cursor
 * sprite and then lets the base class update the layers. The object also owns the current music
 * stream and the texture the cursor is drawn from, and it keeps the feedback button behind every
 * later insertion. The free functions switch saving on and off, rebuild the string tables, open
 * share pages and restart the hosted game, which relies on saving being off while profiles are
 * cleared and read again.
 */
#include "launcher/core/lum_app.h"

#include "compat/window/app_window.h"
#include "engine/core/files/save_manager.h"
#include "engine/core/resources/resource_manager_base.h"
#include "engine/core/resources/translation_importer.h"
#include "engine/core/root/root.h"
#include "engine/core/script/script_manager.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/gui/base/tooltip_system.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_frame.h"
#include "engine/platform/app/window_system.h"
#include "engine/platform/input/pad_emulator.h"
#include "engine/platform/input/steam_input_source.h"
#include "engine/platform/input/xinput_source.h"
#include "engine/platform/media/sound_manager.h"
#include "engine/platform/media/sound_stream.h"
#include "engine/platform/online/steam_api.h"
#include "launcher/core/lum_achiev_manager.h"
#include "launcher/core/lum_avatar_manager.h"
#include "launcher/core/lum_front_end.h"
#include "launcher/core/lum_game_base.h"
#include "launcher/core/lum_globals.h"
#include "launcher/core/lum_mod_config.h"
#include "launcher/core/lum_settings.h"
#include "launcher/core/lum_utils.h"

using Vek::Root;

namespace {

// Windows virtual-key codes; a letter key has the code of its capital letter.
constexpr u32 kVkReturn = 0x0D, kVkShift = 0x10, kVkControl = 0x11, kVkAlt = 0x12, kVkF4 = 0x73, kVkR = 'R';
constexpr const char* kGuiTexture = "textures\\launcher_gui.tex";

// Kept apart from the save manager, so the state can be set and asked for even when no manager
// exists.
bool g_SaveSystemEnabled = true;

// The tooltip margins of a cursor sprite: its hot spot's distance to either side, plus 5.
void SetTooltipMargins(Vek::Texture* texture, s32 sprite) {
    Vek::TooltipSystem* tooltips = Vek::TooltipSystem::Get();
    // A missing texture or sprite leaves the previous margins in place. A sprite 32 wide with its
    // hot spot at 4 gives 9 on the left and 33 on the right.
    const Vek::SpriteEntry* entry = texture ? texture->GetSprite(u32(sprite)) : nullptr;
    if (!tooltips || !entry) return;
    tooltips->m_CursorOffsetLeft = entry->m_HotX + 5;
    tooltips->m_CursorOffsetRight = s32(entry->Width()) - entry->m_HotX + 5;
}

bool AskToImport(const VekString& path) {
    const VekString text =
        "Import the translation table \"" + path + "\"? Its texts replace those of the language files it names.";
    // Any answer other than Yes declines the import.
    return LumShowMessageBox("Import translation", text, Vek::kSystemBoxYesNo, Vek::kSystemBoxIconQuestion) ==
           Vek::kSystemBoxAnswerYes;
}

}  // namespace

// The layer groups are the base's properties.
VEK_IMPLEMENT_CLASS(LumApp, "LumApp", Vek::ClassSpec<LumApp>().ByName().Base<Vek::App>())

LumApp::LumApp(const VekString& name) : Vek::App(name), m_Monitor(GetWindowDisplay()) {
    m_GuiTexture = Vek::TextureManager::Get()->GetResource(kGuiTexture, true);
}

LumApp::~LumApp() {
    if (m_Music) m_Music->Release();
    m_Music = nullptr;
    if (m_GuiTexture) m_GuiTexture->Release();
    m_GuiTexture = nullptr;
    m_FeedbackButton = nullptr;
}

bool LumApp::Update(VekTime dt) {
    Root* root = Root::Get();
    Vek::InputState& input = root->GetInput();

    Vek::SteamInputSource* storePads = Vek::SteamInputSource::Get();
    Vek::XInputSource* pads = Vek::XInputSource::Get();
    // The store's pads win when both sources are active. With neither active the last choice
    // stays, so the value does not flip while no pad is in use.
    if (storePads && storePads->IsActive())
        m_StorePad = 1;
    else if (pads && pads->IsActive())
        m_StorePad = 0;

    const s32 monitor = GetWindowDisplay();
    if (monitor != m_Monitor) {
        m_Monitor = monitor;
        root->Log(Vek::kLogError, "Window moved to another monitor");
    }

    // Scaled before anything below uses it, so tooltips, layers and the pad emulator all run at
    // the same speed.
    if (Vek::VekSteamAPI* store = Vek::VekSteamAPI::Get()) dt *= store->GetTimeScale();
    LumTellUnopenedUrls();

    if (input.WasKeyDown(kVkAlt) && input.IsKeyPressed(kVkReturn)) {
        if (LumSettings* settings = LumSettings::GetIfExists()) {
            // Read once, before either switch, so a change to full screen is not turned back in
            // the same frame. A mode that is neither of the two stays as it is, though the
            // settings are still applied.
            const u8 mode = root->GetSettings().m_DisplayMode;
            if (mode == Vek::kDisplayWindowed)
                settings->SetFullscreen(Vek::kDisplayFullScreen, true);
            else if (mode == Vek::kDisplayFullScreen)
                settings->SetFullscreen(Vek::kDisplayWindowed, true);
            settings->ApplyDisplaySettings();
        }
    }
    if (input.WasKeyDown(kVkAlt) && input.IsKeyPressed(kVkF4)) root->Close();
    if (input.WasKeyDown(kVkShift) && input.WasKeyDown(kVkControl) && input.IsKeyPressed(kVkR)) {
        root->Log(Vek::kLogInfo, "Rebuilding string tables");
        LumRebuildStringTables();
        input.BlockForFrame();
    }

    LumGameBase* game = LumGameBase::Get();
    // Chosen before the tooltips are updated, because the sprite also sets the margins they use.
    SetCursor(game ? game->GetCursorSprite() : kDefaultCursorSprite);
    if (m_Tooltips) m_Tooltips->Update(dt);

    const bool result = Vek::App::Update(dt);
    // Tested after the base update, and the second flag limits the message to one per run of the
    // application object.
    if (m_FrameBegun && !m_FirstFrameLogged) {
        m_FirstFrameLogged = true;
        root->Log(Vek::kLogInfo, "LumApp -> first frame drawn");
    }
    Vek::VekPadEmulator::Get()->Update(dt);
    return result;
}

void LumApp::SetCursor(s32 sprite) {
    m_CursorSprite = sprite;
    SetTooltipMargins(m_GuiTexture, sprite);
}

// Each insertion moves the feedback button back to the end by removing and inserting it again. The
// group returned is that of the object the caller passed, not the button's.
VekGroup LumApp::InsertObject(Vek::Object* obj, VekGroup group, u32 flags, Vek::RefObj* param) {
    const VekGroup result = Vek::App::InsertObject(obj, group, flags, param);
    Vek::Object* button = m_FeedbackButton.Get();
    // Inserting the button itself needs no move, and this test also keeps it from being taken out
    // straight after it went in.
    if (button && button != obj) {
        // Removal may drop the last other reference, so this one keeps the button alive until it
        // is back in.
        Vek::RefPtr<Vek::Object> held(button);
        RemoveObject(button, VEK_GROUP_MULTIPLE);
        Vek::App::InsertObject(button, VEK_GROUP_DEFAULT, 0);
    }
    return result;
}

bool LumApp::OnEvent(Vek::Event& event) {
    if (event.Is(Vek::kFilesDroppedEvent)) {
        Root* root = Root::Get();
        if (root->m_DroppedFiles.empty()) return false;
        // Only the last of several dropped files is considered; the others are ignored.
        const VekString path = root->m_DroppedFiles.back();
        if (Vek::IsCsvPath(path) && AskToImport(path)) {
            Vek::ImportTranslationCsv(path, false);
            // Follows the import, so that the reloaded language packages can pick up the new
            // texts.
            if (LumSettings* settings = LumSettings::GetIfExists()) settings->ReloadLanguagePackages(false);
        }
        return false;
    }
    if (event.Is(Vek::ScreenChangedEvent::Kind)) {
        ForwardDisplayChange(event);
        return true;
    }
    return true;
}

// Delivers the event to every child and, for a frame, also along its chain of return frames, so
// screens the user can go back to learn of the new size too. Returns the number of deliveries: one
// plain object and one frame with two return frames give 4.
s32 LumApp::ForwardDisplayChange(Vek::Event& event) {
    std::vector<Vek::Object*> children;
    EnumObjects(VEK_GROUP_MULTIPLE, children);
    // A handler may remove or destroy children, so references to all of them are taken before the
    // first call.
    std::vector<Vek::RefPtr<Vek::Object>> held(children.begin(), children.end());
    s32 count = 0;
    for (const Vek::RefPtr<Vek::Object>& child : held) {
        Vek::GUIFrame* frame = Vek::VekCast<Vek::GUIFrame>(child.Get());
        if (!frame) {
            child->OnEvent(event);
            ++count;
            continue;
        }
        // The chain has to end in null; a frame that led back to itself would keep this loop
        // running forever.
        for (Vek::RefPtr<Vek::GUIFrame> f(frame); f; f = f->GetReturnFrame()) {
            Root::Get()->Log(Vek::kLogTemporary, "  resolution: %s", f->GetName().c_str());
            f->OnEvent(event);
            ++count;
        }
    }
    return count;
}

bool LumApp::Render(VekTime dt) {
    const Vek::InputState& input = Root::Get()->GetInput();
    // While a pad is in use and its cursor counter has run out, the base Render is skipped and the
    // call still reports success.
    if (input.m_PadInput && input.m_PadCursorCounter <= 0) return true;
    return Vek::App::Render(dt);
}

void LumApp::DrawCursor() {
    if (m_HideCursor) {
        Vek::UpdateCursorFromSystem();
        return;
    }
    Root* root = Root::Get();
    if (!root->m_CursorInWindow) return;
    // Without the launcher's texture (or its sprite) the built-in arrow stands in.
    if (!m_GuiTexture || !m_GuiTexture->GetSprite(u32(m_CursorSprite))) {
        Vek::App::DrawCursor();
        return;
    }
    Vek::Graphics::SetBlendMode(Vek::Graphics::kBlendAlpha);
    // Comes before the coordinates are read, so the sprite is drawn at the refreshed position.
    Vek::UpdateCursorFromSystem();
    const Vek::InputState& input = root->GetInput();
    const f32 x = f32(input.m_CursorX), y = f32(input.m_CursorY);
    const f32 scale = LumModConfig::Get()->m_CursorScale;
    const Vek::Color white(0xFFFFFFFFu);
    // At scale 1 the sprite is copied unscaled; any other scale takes the drawing call that
    // accepts factors.
    if (scale == 1.0f)
        m_GuiTexture->BlitSprite(x, y, u32(m_CursorSprite), 0, white);
    else
        m_GuiTexture->DrawSprite(x, y, u32(m_CursorSprite), 0, scale, scale, 0, white);
}

void LumApp::PlayMusic(const char* name, f32 startOffset, void* owner, bool effectsGroup, f32 fadeIn, f32 fadeOut) {
    Vek::SoundManager* sound = Vek::SoundManager::Get();
    if (m_Music) {
        // Asking for the track that is already held changes nothing: the offset, owner and fades
        // of the new call are ignored. A null name passes this test and so fades out the current
        // track without starting another.
        if (name && m_MusicFile == name) return;
        sound->FadeStream(m_Music, -1.0f, 0.0f, fadeOut);
        m_Music->Release();
        m_Music = nullptr;
        m_MusicFile.clear();
    }
    if (!name) return;
    m_Music = sound->GetStream(name, owner, true, true);
    if (m_Music) {
        // A start offset always brings a fade-in, with 2.0 as its length when none is given.
        // Offset 30 with fadeIn 0 fades over 2.0, while offset 0 with fadeIn 0 starts without a
        // fade.
        if (startOffset > 0) m_Music->Seek(startOffset);
        m_Music->Play(true, effectsGroup ? 0 : 1);
        // Silences the stream until the fade below raises the volume from 0 to 1.
        if (fadeIn > 0) m_Music->SetVolume(0);
        if (m_Music->IsPlaying()) {
            if (startOffset > 0)
                sound->FadeStream(m_Music, 0.0f, 1.0f, fadeIn > 0 ? fadeIn : 2.0f);
            else if (fadeIn > 0)
                sound->FadeStream(m_Music, 0.0f, 1.0f, fadeIn);
        }
    }
    // Stored even when no stream was obtained. The comparison above runs only while a stream is
    // held, so the next request for the same name tries again.
    m_MusicFile = name;
}

void LumApp::StopMusic() {
    if (!m_Music) return;
    // A fade length of 0 ends the track at once, unlike PlayMusic, where the caller chooses the
    // length.
    Vek::SoundManager::Get()->FadeStream(m_Music, -1.0f, 0.0f, 0.0f);
    m_Music->Release();
    m_Music = nullptr;
    m_MusicFile.clear();
}

void LumApp::CreateFeedbackButton() {
    if (m_FeedbackButton.Get()) {
        Root::Get()->Log(Vek::kLogError, "Lum: Feedback button already created");
        return;
    }
    if (!LumModConfig::Get()->m_FeedbackWidget) return;
    // Created by class name, which can yield null. The local reference keeps the button alive
    // until the insertion, and m_FeedbackButton is set only afterwards.
    Vek::RefPtr<Vek::Object> button(LumCreateByClassName("LumFeedbackButton", "feedback_button"));
    if (!button) return;
    Vek::App::InsertObject(button.Get(), VEK_GROUP_DEFAULT, 0);
    m_FeedbackButton = button.Get();
}

// --- Program-wide operations ---------------------------------------------------------------

void LumSetSaveSystemEnabled(bool enable) {
    // A repeated request neither reaches the save manager nor writes to the log.
    if (enable == g_SaveSystemEnabled) return;
    g_SaveSystemEnabled = enable;
    if (Vek::SaveManager* saves = Vek::SaveManager::GetIfExists()) saves->SetSaveEnabled(enable);
    Root::Get()->Log(Vek::kLogInfo, enable ? "Save system enabled" : "Save system disabled");
}

bool LumIsSaveSystemEnabled() { return g_SaveSystemEnabled; }

// Replaces the running game object with a new one of the same class and name. False means there
// was no game object and nothing was touched; once the old object has been taken down the result
// is true.
bool LumRestartApp() {
    LumGameBase* game = LumGameBase::Get();
    Vek::Object* gameObject = game ? game->GetGameObject() : nullptr;
    if (!gameObject) return false;
    Vek::LogScope scope(Vek::kLogInfo, "Restart App TRIGGERED");
    Root* root = Root::Get();
    // Name and class are read now, because the old object may be gone after RemoveFromParents.
    const VekString name = gameObject->GetName();
    Vek::Class* cls = gameObject->GetClass();
    const bool saving = g_SaveSystemEnabled;
    // Saving is off before profiles are emptied, so that a half-cleared state is not written over
    // the stored one.
    if (saving) LumSetSaveSystemEnabled(false);

    // Every loaded resource stays loaded across the restart.
    std::vector<Vek::RefPtr<Vek::Object>> kept;
    std::vector<Vek::Object*> managers;
    root->EnumObjects(Vek::kRootResourceManagers, managers);
    for (Vek::Object* manager : managers) {
        // Scripts are not held, so the old game's scripts do not stay loaded because of this list.
        if (Vek::VekCast<Vek::ScriptManager>(manager)) continue;
        std::vector<Vek::Object*> resources;
        manager->EnumObjects(VEK_GROUP_MULTIPLE, resources);
        kept.insert(kept.end(), resources.begin(), resources.end());
    }

    if (LumApp* app = LumApp::Get()) {
        app->m_ActiveLayers.Clear(app, Vek::kAppActiveLayers);
        app->m_IdleLayers.Clear(app, Vek::kAppIdleLayers);
    }
    // The layer lists were cleared first; this detaches the object from whatever still holds it as
    // a child.
    gameObject->RemoveFromParents();

    if (Vek::SaveManager* saves = Vek::SaveManager::GetIfExists()) {
        saves->m_Profiles.Clear(saves, Vek::kSaveProfiles);
        // The list that held the profile has just been emptied, so the pointer must not outlive
        // it.
        saves->m_CurrentProfile = nullptr;
        saves->Load(nullptr, nullptr, 0, true, nullptr);
    }
    if (LumAvatarManager* avatars = LumAvatarManager::Get()) avatars->Load();
    // Achievements are kept per profile, so they are read only after the save manager has loaded
    // its profiles.
    if (LumAchievManager* achievements = LumAchievManager::Get()) achievements->Load();

    Vek::RefPtr<Vek::RefObj> created(cls ? cls->CreateObject(name) : nullptr);
    LumGameBase* restarted =
        created ? static_cast<LumGameBase*>(created->CastTo(LumGameBase::StaticGetClass())) : nullptr;
    if (restarted) {
        // Restores the state found at the start: if saving was already off before the restart, it
        // stays off. This happens before loading begins, so the new game starts with the right
        // setting.
        LumSetSaveSystemEnabled(saving);
        restarted->StartLoading(nullptr);
    }
    return true;
}

// Loads the launcher's own tables first, then those of the running game, if there is one. A
// negative result is logged as a missing file and does not stop the remaining ones.
void LumRebuildStringTables() {
    Root* root = Root::Get();
    for (const char* file : {"launcher.utf8", "config.utf8"})
        if (root->LoadStringTable(file) < 0) root->Log(Vek::kLogWarning, "LumRebuildStringTables -> missing %s", file);
    if (LumGameBase* game = LumGameBase::Get())
        for (const VekString& file : LumGetGameStringFiles(game->m_GameId))
            if (root->LoadStringTable(file) < 0)
                root->Log(Vek::kLogWarning, "LumRebuildStringTables -> missing %s", file.c_str());
}

// The first argument of the URL builders selects the service: 1 for Facebook and 2 for Twitter,
// here and in the functions below.
void LumShareAvatarOnFacebook(s32 avatar) { LumOpenUrl(LumBuildAvatarShareUrl(1, avatar)); }

void LumShareAvatarOnTwitter(s32 avatar) { LumOpenUrl(LumBuildAvatarShareUrl(2, avatar)); }

void LumShareDeathOnTwitter(const VekString& a, const VekString& b, const VekString& c, const VekString& d,
                            const VekString& e, const VekString& f) {
    LumOpenUrl(LumBuildDeathShareUrl(2, a, b, c, d, e, f));
}
