/*
 * Runs the hero select screen: the class buttons, the heroes' models, the lock notice and the ways
 * on into the town or a level. Update advances the clocks and does deferred work, Render draws the
 * bands and the heroes, and OnEvent turns button events into a change of hero or a request that
 * the next Update carries out. The chosen hero is kept by the game object; m_TargetClass follows
 * it in UpdateLayout, while m_ShownClass lags behind until the models have slid. m_LeaveCountdown
 * is shared state: 0 or more while leaving, below -2 once left, at rest in between.
 */
#include "game/screens/kry_select_screen.h"

#include "engine/core/files/file.h"
#include "engine/core/object/property.h"
#include "engine/core/resources/string_table.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/gui_events.h"
#include "engine/particles/effect_inst_obj.h"
#include "engine/particles/effect_manager.h"
#include "engine/platform/input/pad_emulator.h"
#include "engine/platform/media/sound_manager.h"
#include "engine/platform/media/sound_stream.h"
#include "engine/platform/online/chat_network_connection.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kry_transitions.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/app/levels/kry_flexi_level.h"
#include "game/gui/dialogs/kry_character_slot_select_frame.h"
#include "game/gui/dialogs/kry_select_screen_gui_base.h"
#include "game/gui/look/kry_gui_drawer_base.h"
#include "game/gui/widgets/kry_gui_game_progress_bar.h"
#include "game/screens/kry_game_mastered_dialog.h"
#include "game/screens/kry_notice_frames.h"
#include "game/screens/kry_sel_screen_char_frame.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_settings.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// Indexed by hero class, so the order must match m_Class. The lock code relies on it too: padlock
// i belongs to button i + 1.
constexpr const char* kClassButtonNames[3] = {"warrior", "rogue", "mage"};
// First of three sprites in a row; the class is added to it, so the mage (2) gets 892. The
// daredevil portraits work the same way from 1186.
constexpr u32 kPortraitSprite = 890;
constexpr u32 kDaredevilPortraitSprite = 1186;
constexpr u32 kCogSprite = 1181;
constexpr u32 kLockNoticeSprite = 249;
// Only the lower 24 bits are used when a hero is drawn. The alpha comes from the slide between two
// heroes.
constexpr u32 kLockedHeroColor = 0xFF141414u;
constexpr u32 kCollapsedColor = 0xFFA4A4A4u;
// Index of "golden keys granted" among the hero's option flags.
constexpr u32 kGoldenKeysGrantedFlag = 4;
// When the padlocks of the rogue's and the mage's buttons start to break.
constexpr f32 kLockBreakDelay[2] = {0.0f, 1.0f};
// The picture behind the screen: a sprite of its own sheet.
constexpr const char* kPictureTexture = "textures\\selscreen.tex";
constexpr u32 kPictureSprite = 1;
// The heroes are drawn this much larger than in a level.
constexpr f32 kHeroScale = 2.6f;

// Ties the names of the object lists to the group numbers that the constructor hands to SetGroup.
// Both must use the same constants.
void RegisterProps(Vek::CppClass* c) {
    using S = KrySelectScreenGUI;
    Vek::Class* app = Vek::AppObject::StaticGetClass();
    c->AddGroupProperty(new Vek::GroupProperty("top", 0, S::kGroupTop, app));
    c->AddGroupProperty(new Vek::GroupProperty("bottom", 0, S::kGroupBottom, app));
    c->AddGroupProperty(new Vek::GroupProperty("3dstuff under", 0, S::kGroupUnder, app));
    c->AddGroupProperty(new Vek::GroupProperty("3dstuff", 0, S::kGroupHeroes, app));
    c->AddGroupProperty(new Vek::GroupProperty("3dstuff over", 0, S::kGroupOver, app));
}

KryvaneGame* Game() { return KryvaneGame::Get(); }

VekString Text(const char* key) { return Vek::Root::Get()->GetString(VekString(key)); }

f32 ScreenW() { return f32(Vek::Root::Get()->GetScreenWidth()); }
f32 ScreenH() { return f32(Vek::Root::Get()->GetScreenHeight()); }

// Without a sound manager the call does nothing, so callers need no test of their own.
void PlaySound(const char* file) {
    if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists()) sounds->PlaySound(VekString(file), 1.0f);
}

// A null parent gives null, which lets lookups be chained: a child of a button that is itself
// absent is simply absent. Callers have to test the result, as a frame file may lack the widget.
template <class T>
T* FindChild(Vek::GUIWidget* parent, const char* name) {
    if (!parent) return nullptr;
    return Vek::VekCast<T>(parent->FindObject(VekString(name), T::StaticGetClass(), VEK_GROUP_MULTIPLE));
}

// Without the hook or its layer nothing is inserted and the caller is not told. Code that must
// know tests the layer first, as Update does.
void InsertIntoHud(Vek::Object* obj) {
    const KryGameHooks& hooks = KryGetGameHooks();
    if (Vek::AppObject* hud = hooks.m_HudLayer ? hooks.m_HudLayer() : nullptr) hud->InsertObject(obj, VEK_GROUP_DEFAULT, 0);
}

// The class is looked up by name at run time, so a window class that is not registered reads as
// "not open" instead of tying this screen to it.
bool InHud(const char* className) {
    const KryGameHooks& hooks = KryGetGameHooks();
    Vek::AppObject* hud = hooks.m_HudLayer ? hooks.m_HudLayer() : nullptr;
    Vek::Class* cls = LumFindClass(className);
    return hud && cls && hud->FindObject(VekString(), cls, VEK_GROUP_MULTIPLE);
}

// True while the app holds an object of either transition class. Update keeps its input latch
// closed for that long.
bool TransitionToThisScreenRuns() {
    LumApp* app = LumApp::Get();
    if (!app) return false;
    for (const char* name : {"Vek::FadeTransition", "KryMenuSelectTransition"})
        if (Vek::Class* cls = LumFindClass(name))
            if (app->FindObject(VekString(), cls, VEK_GROUP_MULTIPLE)) return true;
    return false;
}

}  // namespace

// One blink cycle of 8 seconds, c being the time within it: the first icon holds until 3, the two
// cross over until 4, the second holds until 7, and they cross back until 8. The last branch has
// no upper bound, so the caller has to wrap the clock.
KrySelectScreen::ChatIcons KrySelectScreen::ChatIconsWhileDisconnected(f32 c) {
    const Vek::Color white(0xFFFFFFFFu), none(0u);
    if (c < 3) return {white, none};
    if (c < 4) {
        // The phase is doubled before easing: c = 3.25 passes 0.5 and c = 3.5 passes 1.
        const f32 t = EaseInOut2(2.0f * (c - 3));
        return {white.Lerp(none, t), none.Lerp(white, t)};
    }
    if (c < 7) return {none, white};
    const f32 t = EaseInOut2(2.0f * (c - 7));
    return {none.Lerp(white, t), white.Lerp(none, t)};
}

VEK_IMPLEMENT_CLASS(KrySelectScreenGUI, "KrySelectScreenGUI",
                    Vek::ClassSpec<KrySelectScreenGUI>().ByName().Props(&RegisterProps).Base<Vek::AppObject>())

KrySelectScreenGUI::KrySelectScreenGUI(const VekString& name) : Vek::AppObject(name) {
    // The five lists are members of the screen. Update steps them one by one, because the heroes
    // run at a pace of their own.
    SetGroupCount(5);
    SetGroup(kGroupTop, &m_Top);
    SetGroup(kGroupBottom, &m_Bottom);
    SetGroup(kGroupUnder, &m_Under);
    SetGroup(kGroupHeroes, &m_Heroes);
    SetGroup(kGroupOver, &m_Over);
    m_GuiTexture = KrySelectScreen::LoadGuiTexture("textures\\gui_kry.tex");
    m_Picture = KrySelectScreen::LoadGuiTexture(kPictureTexture);
    // The glow over a locked hero: finished (dark) until a locked class is shown.
    const VekString lockedEffect("effects\\character_locked_fx.vek");
    if (Vek::EffectManager* effects = Vek::EffectManager::Get())
        m_LockedEffect = effects->CreateObjInstance(lockedEffect, "char locked effect", 0, 0, 0, false, false);
    if (Vek::EffectInstObj* effect = m_LockedEffect.Get()) {
        // Clearing the removal flag keeps the finished effect in its group, so
        // UpdateCharacterStatus can restart the same instance whenever a locked class is chosen.
        effect->m_Flags = u8((effect->m_Flags | Vek::EffectInstanceBase::kFinished) &
                             ~Vek::EffectInstanceBase::kRemoveWhenFinished);
        effect->m_Scale = {1.0f, 1.5f};
        InsertObject(effect, kGroupUnder, 0);
    } else {
        Vek::Root::Get()->Log(Vek::kLogWarning, "EffectManager::CreateObjInstance -> Could not load effect: %s",
                              lockedEffect.c_str());
    }
    // Has to come before the unlock flow and the layout: PrepareLockBreak looks for the padlocks
    // inside the bottom panel, and UpdateLayout places the panel's buttons.
    LoadPanel();
    // The unlock flow, once the other classes are earned: it runs again
    // whole when the rogue is still locked.
    if (KryvaneGame* game = Game(); game && (game->m_ProgressFlags & kClassesEarned)) {
        // Clearing both bits makes the two tests below succeed, so the padlocks break and the
        // window opens again.
        if (!game->m_ClassFlags[1]) game->m_ProgressFlags &= u8(~(kUnlockWindowShown | kLockBreakShown));
        // This also unlocks both classes at once, ahead of the animation. The window is only
        // marked as pending here; Update opens it when the padlocks are done and the HUD layer
        // exists.
        if (!(game->m_ProgressFlags & kLockBreakShown)) PrepareLockBreak();
        if (!(game->m_ProgressFlags & kUnlockWindowShown)) m_UnlockWindowPending = true;
    }
    for (s32 c = 0; c < 3; ++c) LoadCharacterAnim(c);
    // May change the current hero, so it has to run before the lines below read it.
    ApplyDevClass();
    // Both classes start equal, so the screen opens without a slide. A class out of range falls
    // back to 0.
    if (KryCharacter* ch = Current()) m_TargetClass = m_ShownClass = ch->m_Class < 3 ? ch->m_Class : 0;
    UpdateCharacterStatus(Current());
    // The layer has to exist before UpdateLayout, which ends by filling it with stops. The
    // destructor pops it.
    m_PadLayer = Vek::VekPadEmulator::Get()->PushLayer(0);
    // A screen height of zero gives aspect 0 instead of a division by zero.
    UpdateLayout(ScreenH(), ScreenH() > 0 ? ScreenW() / ScreenH() : 0);
    if (KryGUIGameProgressBar* bar = KryGUIGameProgressBar::Get()) bar->SetLayout(false);
    Vek::Root::Get()->Log(Vek::kLogInfo, "KrySelectScreenGUI -> the select screen opens");
    // The launcher's music gives way.
    if (LumApp* app = LumApp::Get(); app && app->m_Music) {
        // The fade needs the stream pointer, so it is started before the reference is given up.
        // Pointer and file name are then cleared together, leaving the app with no trace of a
        // stream it no longer holds.
        if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists())
            sounds->FadeStream(app->m_Music, -1.0f, 0.0f, 0.5f);
        app->m_Music->Release();
        app->m_Music = nullptr;
        app->m_MusicFile.clear();
    }
}

KrySelectScreenGUI::~KrySelectScreenGUI() {
    Vek::LogScope scope(Vek::kLogInfo, "Destroying KrySelectScreenGUI ...");
    if (Vek::EffectInstObj* effect = m_LockedEffect.Get()) effect->m_Flags |= Vek::EffectInstanceBase::kFinished;
    // GetIfExists rather than Get: with no emulator left there is no layer to pop.
    if (m_PadLayer)
        if (Vek::VekPadEmulator* pads = Vek::VekPadEmulator::GetIfExists()) pads->PopLayer(m_PadLayer);
    ReleaseGroups(true);
}

// Null without a game or without a chosen hero; callers have to test for it.
KryCharacter* KrySelectScreenGUI::Current() const {
    KryvaneGame* game = Game();
    return game ? game->m_CurrentCharacter : nullptr;
}

// Loads the three frame files independently of each other: without the hall of fame or the back
// button the rest still appears. Without the bottom panel the buttons stay null, which the later
// methods test one by one.
void KrySelectScreenGUI::LoadPanel() {
    Vek::Root* root = Vek::Root::Get();
    if (Vek::File* file = root->OpenFile("frames\\selscreen_hof.vek", true)) {
        if (Vek::GUIWidget* hof = Vek::LoadGUIWidget(file)) {
            KrySelectScreen::GiveTexture(hof, m_GuiTexture.Get());
            hof->SetEventID(kHallOfFame);
            hof->SetTooltipText(Text("sel_hof_tip"));
            hof->m_TooltipPlacement = 1;
            hof->m_TooltipOffset = {0, 12};
            hof->m_TooltipWidth = 320;
            InsertObject(hof, kGroupTop, 0);
            m_HallOfFame.Reset(hof);
            // The group holds the widget from here on; the loader's own reference is dropped. The
            // same pattern follows for the other two frames.
            hof->Release();
        }
        file->Release();
    }
    if (Vek::File* file = root->OpenFile("frames\\selscreen_back.vek", true)) {
        if (Vek::GUIWidget* back = Vek::LoadGUIWidget(file)) {
            InsertObject(back, kGroupTop, 0);
            back->Release();
        }
        file->Release();
    }
    Vek::File* file = root->OpenFile("frames\\selscreen_bottom.vek", true);
    if (!file) return;
    Vek::GUIWidget* panel = Vek::LoadGUIWidget(file);
    // Released before the panel is tested, so a frame that fails to load does not leave the file
    // open.
    file->Release();
    if (!panel) return;
    KrySelectScreen::GiveTexture(panel, m_GuiTexture.Get());
    InsertObject(panel, kGroupBottom, 0);
    m_BottomPanel.Reset(panel);
    panel->Release();
    for (s32 c = 0; c < 3; ++c) m_ClassButtons[c].Reset(FindChild<Vek::GUIButton>(panel, kClassButtonNames[c]));
    m_EnterButton.Reset(FindChild<Vek::GUIButton>(panel, "enter"));
    m_Glow.Reset(FindChild<Vek::GUISpriteWidget>(panel, "glow"));
    m_LoadingIcon.Reset(FindChild<Vek::GUISpriteWidget>(panel, "loading_icon"));
    // Starts invisible; Update sets its alpha from m_LoadingFade.
    if (Vek::GUISpriteWidget* icon = m_LoadingIcon.Get()) icon->m_Color.SetA(0);
    SetupChatButton(FindChild<Vek::GUIButton>(panel, "twitch_button"));
}

// Accepts null, for a panel without the button. The chat members then stay empty and
// UpdateChatStatus skips them.
void KrySelectScreenGUI::SetupChatButton(Vek::GUIButton* button) {
    m_ChatButton.Reset(button);
    if (!button) return;
    button->SetEventID(kChat);
    m_ChatGlow.Reset(FindChild<Vek::GUISpriteWidget>(button, "glow"));
    if (Vek::GUISpriteWidget* glow = m_ChatGlow.Get()) glow->m_Color = Vek::Color(0x00FFFFFFu);
    m_ChatTwitchIcon.Reset(FindChild<Vek::GUISpriteWidget>(button, "ico_twitch"));
    m_ChatMixerIcon.Reset(FindChild<Vek::GUISpriteWidget>(button, "ico_mixer"));
}

// Colours for a live connection are set once, when the state changes. Without a connection the
// icons are recoloured on each call from the blink clock.
void KrySelectScreenGUI::UpdateChatStatus(VekTime dt, const Vek::NetworkConnection* connection) {
    const bool connected = connection && connection->GetState() == Vek::kConnectionConnected;
    Vek::GUISpriteWidget* twitch = m_ChatTwitchIcon.Get();
    Vek::GUISpriteWidget* mixer = m_ChatMixerIcon.Get();
    if (connected != m_ChatConnected) {
        m_ChatConnected = connected;
        if (Vek::GUISpriteWidget* glow = m_ChatGlow.Get())
            glow->m_Color = Vek::Color(connected ? 0xA0FFFFFFu : 0x00FFFFFFu);
        if (connected) {
            // The icon of the connected service turns green and the other transparent. A service
            // name other than "Mixer" counts as Twitch.
            const bool isMixer = connection->GetServiceName() == "Mixer";
            if (twitch) twitch->m_Color = Vek::Color(isMixer ? 0u : 0xFF64FF64u);
            if (mixer) mixer->m_Color = Vek::Color(isMixer ? 0xFF64FF64u : 0u);
        } else {
            // Restarting the clock makes the blinking begin with its first still phase instead of
            // somewhere in a crossover.
            m_ChatBlinkClock = 0;
        }
    }
    if (connected) return;
    const KrySelectScreen::ChatIcons icons = KrySelectScreen::ChatIconsWhileDisconnected(m_ChatBlinkClock);
    if (twitch) twitch->m_Color = icons.m_Twitch;
    if (mixer) mixer->m_Color = icons.m_Mixer;
    m_ChatBlinkClock += dt;
    if (m_ChatBlinkClock > 8.0f) m_ChatBlinkClock = 0;
}

// Opens up to two windows. The options need their class to be registered, and the disclaimer needs
// a missing login, so with a login stored and no options class nothing opens.
void KrySelectScreenGUI::OpenChatOptions() {
    // The options window comes with the chat game bot; without it only the
    // disclaimer shows.
    Vek::Class* cls = LumFindClass("KryGameBotOptionsFrame");
    Vek::RefPtr<Vek::Object> options;
    if (cls) options = Vek::VekCast<Vek::Object>(cls->CreateObject(VekString("game_bot_options")));
    if (options)
        InsertIntoHud(options.Get());
    else
        Vek::Root::Get()->Log(Vek::kLogWarning, "KrySelectScreenGUI -> no chat game bot options in this build");
    LumSettings* settings = LumSettings::Get();
    // One stored value, be it the token, the password or the user name, is enough to count as a
    // login. Missing settings count as none.
    const bool noLogin = !settings || (settings->GetNetworkValue("mixer_token").empty() &&
                                       settings->GetNetworkValue("twitch_password").empty() &&
                                       settings->GetNetworkValue("twitch_username").empty());
    if (noLogin) InsertIntoHud(Vek::RefPtr<Vek::Object>(new KryE3Frame("disclaimer", 1)).Get());
}

// Update calls this again and again, so the hero's option flag makes it a one-time grant. The flag
// is set even when nothing is due; only the window depends on the count.
void KrySelectScreenGUI::CheckGoldenKeys() {
    KryCharacter* ch = Current();
    if (!ch || ch->m_OptionFlags[kGoldenKeysGrantedFlag]) return;
    // A negative stage counts as no keys, which keeps the unsigned casts below from wrapping to
    // huge numbers.
    const s32 due = std::max(0, ch->GetGoldenKeyStage());
    // Keys the hero already holds (a save from before the check) are kept:
    // the count due only raises them.
    ch->m_GoldenKeys = std::max(ch->m_GoldenKeys, u16(std::min<s32>(due, 0xFFFF)));
    // The held keys are capped at 65535 to fit 16 bits, while this count takes the full value.
    // With 3 due, a hero holding 5 keeps 5 and one holding 1 is raised to 3.
    ch->m_CollectedGoldenKeys = std::max(ch->m_CollectedGoldenKeys, u32(due));
    ch->m_OptionFlags[kGoldenKeysGrantedFlag] = true;
    if (due != 0) InsertIntoHud(Vek::RefPtr<Vek::Object>(new KryEnableQuestMasteringFrame("quest mastering")).Get());
}

// Shared by EnterLabel and StartRun, so the button says "continue" exactly when the start would
// resume a level. A change here alters both.
bool KrySelectScreenGUI::CanContinue(const KryCharacter* ch) {
    return ch && ch->GetOpenGame() && ch->HasCurrentLevel() && ch->m_LevelState == 3;
}

// Returns finished text, not a key. An unnamed hero gets the plain class name; a named rogue gets
// the text of "class_1_lev" filled with name, level and difficulty. The difficulty is capped at 2,
// so a larger stored value reads as insane.
VekString KrySelectScreenGUI::ClassLabel(const KryCharacter* ch) {
    if (!ch) return VekString();
    const s32 c = ch->m_Class < 3 ? ch->m_Class : 0;
    if (!ch->IsNamed()) return Text(("class_" + std::to_string(c)).c_str());
    static const char* const kDifficulty[3] = {"wnd_diff_casual_lower", "wnd_diff_normal_lower", "wnd_diff_insane_lower"};
    const VekString format = Text(("class_" + std::to_string(c) + "_lev").c_str());
    const VekString level = std::to_string(ch->m_Level);
    return Vek::FormatText(format, 3, ch->GetName(), level, Text(kDifficulty[std::min<u8>(ch->m_Difficulty, 2)]));
}

// Returns string keys, not text. UpdateLayout switches the enter button's m_Table on for them,
// while the class buttons have it off because ClassLabel has already looked its text up.
const char* KrySelectScreenGUI::EnterLabel(const KryCharacter* ch) {
    if (!ch || !ch->IsNamed()) return "create_char";
    const bool freeplay = ch->m_FreeplayLevel > 0;
    if (CanContinue(ch)) return freeplay ? "sel_cont_fp" : "sel_cont";
    return freeplay ? "enter_town_fp" : "enter_town";
}

// Replaces the model of one class. The old widget and its recorded file go first, so a class
// without a hero ends up with neither, and Update then has no reason to call again.
void KrySelectScreenGUI::LoadCharacterAnim(s32 heroClass) {
    if (heroClass < 0 || heroClass > 2) return;
    Vek::RefPtr<Vek::HierHierachyWidget>& widget = m_HeroWidgets[heroClass];
    if (widget) {
        RemoveObject(widget.Get(), kGroupHeroes);
        widget = nullptr;
    }
    m_HeroFiles[heroClass].clear();
    KryvaneGame* game = Game();
    KryCharacter* ch = game ? game->FindCharacterByClass(u8(heroClass)) : nullptr;
    if (!ch) {
        Vek::Root::Get()->Log(Vek::kLogError, "KrySelectScreenGUI::LoadCharacterAnim -> No character in slot %d",
                              heroClass + 1);
        return;
    }
    static const char* const kNames[3] = {"warrior", "archer", "mage"};
    widget = new Vek::HierHierachyWidget(kNames[heroClass]);
    widget->m_MouseRotateEnable = false;
    widget->SetHierarchyPath(ch->GetAppearanceFile());
    // Facing the viewer, a little to the right.
    widget->SetDirection(8);
    widget->m_ScaleX = widget->m_ScaleY = kHeroScale;
    // Update compares this with the hero's present appearance file; without the record the model
    // would be rebuilt each frame.
    m_HeroFiles[heroClass] = ch->GetAppearanceFile();
    InsertObject(widget.Get(), kGroupHeroes, 0);
}

// The body part "eyes" is shown while the eyes are closed. The switch goes to all three models,
// including those not on screen, so a hero sliding in during a blink matches the others.
void KrySelectScreenGUI::SwitchEyes(bool closed) {
    for (const Vek::RefPtr<Vek::HierHierachyWidget>& hero : m_HeroWidgets)
        if (Vek::HierHierarchyInstance* instance = hero ? hero->GetInstance() : nullptr)
            instance->SetBodyPartShow("eyes", closed, 0.05f);
}

// The developer's setting "KRY_DEV_CLASS" (0 warrior, 1 rogue, 2 mage): the
// screen opens on that class's hero, its class unlocked, to try the cards of
// every class. Unset: nothing.
void KrySelectScreenGUI::ApplyDevClass() {
    const char* value = std::getenv("KRY_DEV_CLASS");
    KryvaneGame* game = Game();
    if (!value || !*value || !game) return;
    char* end = nullptr;
    // The end pointer rejects trailing characters: "1x" stops at the x and ends in the warning
    // below.
    const long c = std::strtol(value, &end, 10);
    // The range is tested on the long value before the cast, since 257 cast to a byte would pass
    // for class 1. A valid class that has no hero ends in the warning too.
    KryCharacter* hero = *end == 0 && c >= 0 && c <= 2 ? game->FindCharacterByClass(u8(c)) : nullptr;
    if (!hero) {
        Vek::Log(Vek::kLogWarning, "KRY_DEV_CLASS: \"%s\" is no class of a hero here (0 to 2)", value);
        return;
    }
    // Written to the game's own flags, so the class counts as unlocked for all code that reads
    // them, not just on this screen.
    game->m_ClassFlags[c] = 1;
    game->SetCurrentCharacter(hero);
    Vek::Log(Vek::kLogInfo, "KRY_DEV_CLASS: the screen opens on class %ld", c);
}

// Answers "locked" in doubt: without a game, or for a class outside 0 to 2.
bool KrySelectScreenGUI::IsClassUnlocked(s32 heroClass) {
    KryvaneGame* game = Game();
    return game && heroClass >= 0 && heroClass < 3 && game->m_ClassFlags[heroClass] != 0;
}

// All conditions must hold: level 50 or more, freeplay level 4 or more, a freeplay game of each of
// the three tilesets with its byte at 0x50 or above, and each card at variant 2 or higher. A
// missing tileset game fails the test, while a hero without cards passes the card part.
bool KrySelectScreenGUI::HasMasteredGame(const KryCharacter* ch) {
    if (!ch || ch->m_Level < 50 || ch->m_FreeplayLevel <= 3) return false;
    for (s32 tileset = 0; tileset < 3; ++tileset) {
        const KryFlexiGame* game = ch->FindFreeplayGame(tileset);
        if (!game || game->m_TilesetByte < 0x50) return false;
    }
    for (u32 i = 0; i < ch->GetCardCount(); ++i)
        if (KryCharacter::GetCurrentVariantLevel(ch->GetCard(i)) < 2) return false;
    return true;
}

// Opens both classes at once and then stages the animation, so the flags are right even if the
// screen closes before it ends. UpdateLockBreak plays it out.
void KrySelectScreenGUI::PrepareLockBreak() {
    KryvaneGame* game = Game();
    if (!game) return;
    game->m_ClassFlags[1] = game->m_ClassFlags[2] = 1;
    // Zero starts the sequence; a negative timer means that none is running.
    m_LockBreakTimer = 0;
    Vek::GUIWidget* panel = m_BottomPanel.Get();
    for (s32 i = 0; i < 2; ++i) {
        Vek::GUIButton* button = FindChild<Vek::GUIButton>(panel, kClassButtonNames[i + 1]);
        if (Vek::GUIWidget* lockBreak = FindChild<Vek::GUIWidget>(button, "break_lock")) {
            if (auto* sprite = Vek::VekCast<Vek::GUISpriteWidget>(lockBreak)) sprite->m_Color = Vek::Color(kCollapsedColor);
            m_LockBreak[i].Reset(lockBreak);
        }
        // The still padlock is made transparent, or it would show behind the breaking one.
        if (Vek::GUISpriteWidget* lock = FindChild<Vek::GUISpriteWidget>(button, "lock"))
            lock->m_Color = Vek::Color(0x00FFFFFFu);
    }
}

// Runs until both breaking padlocks are gone. The rogue's is released at once and the mage's a
// second later; each counts as running for as long as its widget can still be reached. Without
// padlocks the sequence ends on the first call.
void KrySelectScreenGUI::UpdateLockBreak(VekTime dt) {
    if (m_LockBreakTimer < 0) return;
    m_LockBreakTimer += dt;
    bool running = false;
    for (s32 i = 0; i < 2; ++i) {
        Vek::GUIWidget* lockBreak = m_LockBreak[i].Get();
        if (!lockBreak) continue;
        running = true;
        if (m_LockLoaded[i] || m_LockBreakTimer < kLockBreakDelay[i]) continue;
        // The padlock goes away by itself once its break has played.
        if (Vek::ValueProperty* release = lockBreak->GetClass()->FindValueProperty(VekString("AutoRelease")))
            release->SetValueString(lockBreak, VekString("1"));
        m_LockLoaded[i] = true;
    }
    if (running) return;
    m_LockBreakTimer = -1.0f;
    // Recorded only at the end, so a sequence cut short is staged again when the screen next opens
    // with the flag still unset.
    if (KryvaneGame* game = Game()) game->m_ProgressFlags |= kLockBreakShown;
    UpdateLayout(ScreenH(), ScreenH() > 0 ? ScreenW() / ScreenH() : 0);
}

void KrySelectScreenGUI::OpenUnlockWindow() {
    // Cleared before the attempt, so a missing window class is logged once and not in each frame.
    // The progress flag is set only when a window was made, which lets a later screen try again.
    m_UnlockWindowPending = false;
    // The window comes with the HUD's windows; until then the flow waits for it.
    Vek::Class* cls = LumFindClass("KryGUICharUnlockFrame");
    Vek::RefPtr<Vek::Object> window;
    if (cls) window = Vek::VekCast<Vek::Object>(cls->CreateObject(VekString("unlock character")));
    if (!window) {
        Vek::Root::Get()->Log(Vek::kLogWarning, "KrySelectScreenGUI -> no window to tell of the unlocked classes");
        return;
    }
    InsertIntoHud(window.Get());
    if (KryvaneGame* game = Game()) game->m_ProgressFlags |= kUnlockWindowShown;
}

// Sets only the goal of the lock notice. Update fades m_LockNoticeAlpha towards it and feeds the
// same value to the effect as its power.
void KrySelectScreenGUI::UpdateCharacterStatus(KryCharacter* character) {
    if (!character) {
        Vek::Root::Get()->Log(Vek::kLogError, "SelectScreen:UpdateCharacterStatus: null character");
        return;
    }
    m_LockNoticeOn = !IsClassUnlocked(character->m_Class);
    if (Vek::EffectInstObj* effect = m_LockedEffect.Get()) {
        if (m_LockNoticeOn)
            effect->Reset(false);
        else
            effect->m_Flags |= Vek::EffectInstanceBase::kFinished;
    }
}

// Places and labels everything that depends on the screen size, the current hero or the unlocked
// classes. It can be called again at will: positions are computed afresh and the cog is reused.
// RefreshCharacter relies on it to move m_TargetClass to the new hero.
void KrySelectScreenGUI::UpdateLayout(f32 screenHeight, f32 aspect) {
    m_HeroBase = KrySelectScreen::CharacterPosition(aspect);
    if (KryCharacter* ch = Current(); ch && ch->m_Class < 3) m_TargetClass = ch->m_Class;
    Vek::GUIWidget* panel = m_BottomPanel.Get();
    if (!panel) return;
    const f32 w = ScreenW();
    // The panel's coordinates assume a height of 1200, so it is shifted to meet the bottom edge:
    // on a screen 1080 high it starts at -120.
    panel->m_Position = {0, screenHeight - 1200.0f, 0};
    if (Vek::GUIButton* enter = m_EnterButton.Get()) {
        // Centred on three quarters of the width, for example around 1440 on a screen 1920 wide.
        // The glow below uses the same line.
        enter->m_Position.m_X = 0.75f * w - enter->m_Size.m_X / 2;
        if (Vek::GUISpriteWidget* icon = m_LoadingIcon.Get())
            icon->m_Position = {enter->m_Position.m_X - 37, enter->m_Position.m_Y + 22, 0};
    }
    if (Vek::GUISpriteWidget* glow = m_Glow.Get()) glow->m_Position.m_X = 0.75f * w - glow->m_Size.m_X / 2;
    if (Vek::GUIWidget* hof = m_HallOfFame.Get()) hof->m_Position = {w - 90 - hof->m_Size.m_X, 17, 0};
    if (Vek::GUIButton* chat = m_ChatButton.Get()) chat->m_Position.m_X = w - chat->m_Size.m_X - 70;
    if (Vek::GUIWidget* ornament = FindChild<Vek::GUIWidget>(panel, "ornam1")) ornament->m_Position.m_X = w / 2 + 31;
    if (Vek::GUIWidget* ornament = FindChild<Vek::GUIWidget>(panel, "ornam2")) ornament->m_Position.m_X = w - 32;
    KryvaneGame* game = Game();
    KryCharacter* current = Current();
    const s32 currentClass = current && current->m_Class < 3 ? current->m_Class : 0;
    // Left edge of the next button. The first keeps its place from the frame file; each later one
    // starts 18 pixels after the one before, whose width depends on whether it is chosen.
    f32 x = 0;
    for (s32 c = 0; c < 3; ++c) {
        Vek::GUIButton* button = m_ClassButtons[c].Get();
        if (!button) continue;
        if (c == 0)
            x = button->m_Position.m_X;
        else
            button->m_Position.m_X = x;
        m_ClassButtonX[c] = s32(button->m_Position.m_X);
        // The slot's mode picks the portrait: the daredevil's ring for a hero
        // that is not casual.
        KryCharacter* hero = game ? game->FindCharacterByClass(u8(c)) : nullptr;
        const bool daredevil = hero && hero->IsNamed() && hero->m_ModeFlag;
        Vek::GUISpriteWidget* icon = FindChild<Vek::GUISpriteWidget>(button, "icon");
        if (icon) {
            icon->m_SpriteID = (daredevil ? kDaredevilPortraitSprite : kPortraitSprite) + u32(c);
            if (!icon->GetTexture()) icon->SetTexture(m_GuiTexture.Get());
        }
        const bool chosen = c == currentClass;
        const bool unlocked = IsClassUnlocked(c);
        button->m_Table = false;
        if (chosen) {
            // The chosen button gives up half of what the screen lacks to 1920: 618 wide at 1920,
            // 458 at 1600.
            button->SetSize(618.0f - (1920.0f - w) / 2, button->m_Size.m_Y);
            button->SetLabel(ClassLabel(current));
            if (icon) icon->m_Color = Vek::Color(0xFFFFFFFFu);
            Vek::GUISpriteWidget* cog = FindChild<Vek::GUISpriteWidget>(button, "cog_icon");
            if (!cog) {
                Vek::RefPtr<Vek::GUISpriteWidget> made(new Vek::GUISpriteWidget("cog_icon"));
                made->SetTexture(m_GuiTexture.Get());
                made->m_SpriteID = kCogSprite;
                made->m_Color = Vek::Color(0xFFCDBA92u);
                button->InsertObject(made.Get(), Vek::kGuiWidgets, 0);
                // The reference in this block ends here, so it is the button that keeps the cog
                // alive for the line below.
                cog = made.Get();
            }
            cog->m_Position = {button->m_Size.m_X - 47, 22, 0};
        } else {
            if (Vek::GUISpriteWidget* cog = FindChild<Vek::GUISpriteWidget>(button, "cog_icon")) {
                // Keeps the cog alive while the button lets go of it.
                Vek::RefPtr<Vek::GUISpriteWidget> hold(cog);
                button->RemoveObject(cog, VEK_GROUP_MULTIPLE);
            }
            button->SetSize(140, button->m_Size.m_Y);
            button->SetLabel(VekString());
            if (icon) icon->m_Color = Vek::Color(0x80FFFFFFu);
        }
        // A chosen class that is locked loses its cog as well, in step with ChooseClass, which
        // opens the slot window only for an unlocked class.
        if (!unlocked)
            if (Vek::GUISpriteWidget* cog = FindChild<Vek::GUISpriteWidget>(button, "cog_icon")) {
                Vek::RefPtr<Vek::GUISpriteWidget> hold(cog);
                button->RemoveObject(cog, VEK_GROUP_MULTIPLE);
            }
        if (c > 0) {
            // A locked class shows its padlock and says how it is earned.
            if (Vek::GUISpriteWidget* lock = FindChild<Vek::GUISpriteWidget>(button, "lock")) {
                lock->m_Position.m_X = button->m_Size.m_X - 45;
                lock->m_Color = Vek::Color(chosen ? 0xFFFFFFFFu : kCollapsedColor);
                if (!lock->GetTexture()) lock->SetTexture(m_GuiTexture.Get());
                // Has to follow the tint, which brings an alpha of its own and would make the
                // padlock of an unlocked class visible again.
                lock->m_Color.SetA(unlocked ? 0 : 255);
            }
            if (Vek::GUIWidget* lockBreak = FindChild<Vek::GUIWidget>(button, "break_lock"))
                lockBreak->m_Position.m_X = button->m_Size.m_X - 45;
            button->SetTooltipText(unlocked ? VekString() : Text("char_locked_tip"));
            button->m_TooltipOffset = {0, -25};
            button->m_TooltipPlacement = 9;
        }
        x = button->m_Position.m_X + button->m_Size.m_X + 18;
    }
    if (Vek::GUIButton* enter = m_EnterButton.Get()) {
        enter->m_Table = true;
        enter->SetLabel(VekString(EnterLabel(current)));
        // Tests the target class, not the one still sliding out, so the button matches the hero
        // just chosen.
        enter->m_Enabled = !m_RunStarted && IsClassUnlocked(m_TargetClass);
        if (Vek::GUISpriteWidget* glow = m_Glow.Get()) glow->m_Color.SetA(enter->m_Enabled ? 128 : 0);
    }
    // A named hero's way through the game shows beside the screen.
    if (KryGUIGameProgressBar* bar = KryGUIGameProgressBar::Get()) {
        const bool named = current && current->IsNamed();
        if (named) bar->SyncWithCrosscut(0.5f);
        bar->m_Shown = named;
        bar->m_SlideSpeed = 3.3333333f;
    }
    // Comes last, as the stops copy the final positions and widths of the buttons.
    RebuildPadStops(screenHeight);
}

// Builds the stops from nothing, since the layer is reused and old ones would pile up. It reads
// the positions set by UpdateLayout and so must run after it.
void KrySelectScreenGUI::RebuildPadStops(f32 h) {
    Vek::PadEmuLayer* layer = m_PadLayer;
    Vek::GUIWidget* panel = m_BottomPanel.Get();
    if (!layer || !panel) return;
    layer->Clear();
    const f32 w = ScreenW();
    // Two stops at the top: the way back on the left, the hall of fame on the right.
    if (Vek::GUIButton* warrior = m_ClassButtons[0].Get()) {
        const f32 x = warrior->m_Position.m_X;
        layer->AddTarget(false, 0, true, -1.0f, x + 30, 35, x, 0, x + warrior->m_Size.m_X + 200, 90, 0, 0);
    }
    layer->AddTarget(false, 0, true, -1.0f, w - 200, 35, w - 400, 0, w, 100, 0, 0);
    // The class buttons and "enter" over the bottom 90 pixels of the screen.
    auto addButton = [&](Vek::GUIButton* button, bool select) {
        if (!button) return;
        // Button positions are relative to the panel, so the panel's own x is added to get screen
        // coordinates.
        const f32 x = panel->m_Position.m_X + button->m_Position.m_X;
        layer->AddTarget(select, std::uintptr_t(button), true, -1.0f, x + 30, h - 40, x, h - 90,
                         x + button->m_Size.m_X, h, 0, 0);
    };
    for (s32 c = 0; c < 3; ++c) addButton(m_ClassButtons[c].Get(), c == m_TargetClass);
    addButton(m_EnterButton.Get(), false);
}

// Works through the frame in a fixed order: leaving, input lock, pending windows, object lists,
// fades, models, and last the start of a run.
bool KrySelectScreenGUI::Update(VekTime dt) {
    // LeaveForTheTown takes the screen out of the HUD layer, which may drop the last other
    // reference; this one keeps the object alive until the return.
    Vek::RefPtr<KrySelectScreenGUI> self(this);
    // RenderCharacters only raises the flag. The removal waits for this point, so the screen is
    // not taken away in the middle of drawing.
    if (m_CameraLeft) {
        LeaveForTheTown();
        return true;
    }
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    // The latch can only open: once no transition is found it stays false and the search is not
    // repeated.
    if (m_BlockingLatch) m_BlockingLatch = TransitionToThisScreenRuns();
    UpdateLockBreak(dt);
    if (m_BlockingLatch || LockBreakRuns()) {
        input.BlockForFrame();
    } else if (KryGetGameHooks().m_HudLayer && KryGetGameHooks().m_HudLayer() && !InHud("KrySelScreenHallOfFame")) {
        // One thing at a time: the unlock window first, and the golden keys only once it has been
        // closed, so that their windows do not overlap.
        if (m_UnlockWindowPending)
            OpenUnlockWindow();
        else if (!InHud("KryGUICharUnlockFrame"))
            CheckGoldenKeys();
    }
    auto bot = KryGetGameHooks().m_ChatBotConnection;
    UpdateChatStatus(dt, bot ? bot() : nullptr);
    m_Top.Update(dt);
    m_Bottom.Update(dt);
    m_Under.Update(dt);
    m_Heroes.Update(dt * KrySelectScreen::IdlePace(m_NoiseTime));
    m_Over.Update(dt);
    m_NoiseTime += 2.0f * dt;
    if (const s32 eyes = m_Blink.Step(dt, Vek::GetRandomEngine())) SwitchEyes(eyes > 0);
    // The slide takes a quarter of a second. When it ends the two classes become equal again,
    // which is also how RenderCharacters knows to draw a single hero.
    if (m_ShownClass != m_TargetClass) {
        m_SlideProgress += 4.0f * dt;
        if (m_SlideProgress >= 1.0f) {
            m_ShownClass = m_TargetClass;
            m_SlideProgress = 0;
        }
    }
    const f32 towards = m_LockNoticeOn ? 1.0f : 0.0f;
    // Moves at most 3 per second, so a full fade takes a third of a second. The clamp also takes a
    // smaller last step, landing exactly on the goal: at 0.9 with dt 0.1 it adds 0.1, not 0.3.
    m_LockNoticeAlpha += std::clamp(towards - m_LockNoticeAlpha, -3.0f * dt, 3.0f * dt);
    if (Vek::EffectInstObj* effect = m_LockedEffect.Get()) {
        effect->m_Power = m_LockNoticeAlpha;
        effect->SetPosition({m_HeroBase.m_X + (m_TargetClass == 1 ? 40.0f : 0.0f), m_HeroBase.m_Y, m_HeroBase.m_Z});
    }
    // A hero that rose to a new rank, or a class without a hero, gets its picture anew.
    KryvaneGame* game = Game();
    for (s32 c = 0; c < 3; ++c) {
        KryCharacter* ch = game ? game->FindCharacterByClass(u8(c)) : nullptr;
        // With a hero the model is rebuilt when the file differs from the recorded one. Without a
        // hero it is true only while an old model is left, so an empty class does not log an error
        // each frame.
        if (ch ? ch->GetAppearanceFile() != m_HeroFiles[c] : m_HeroWidgets[c].Get() != nullptr) LoadCharacterAnim(c);
    }
    if (m_LeaveCountdown > 0) {
        m_LeaveCountdown -= 4.0f * dt;
        if (m_LeaveCountdown <= 0) {
            // The camera flies from the heroes into the town.
            const KryGameHooks& hooks = KryGetGameHooks();
            if (Vek::Object* town = KryFindInApp(KryClassNames::kTown); town && hooks.m_TownMoveToCameraFrame)
                hooks.m_TownMoveToCameraFrame(town, 0);
            // Below -2 means the screen has left: Render draws no more bands and OnEvent ignores
            // what comes in, until the camera is reported gone.
            m_LeaveCountdown = -3.0f;
        }
    }
    if (m_StartRequested) {
        m_LoadingFade = std::min(1.0f, m_LoadingFade + dt);
        // Cleared before the call, so one request leads to one attempt, even when StartRun turns
        // back.
        m_StartRequested = false;
        StartRun();
    } else {
        m_LoadingFade = std::max(0.0f, m_LoadingFade - dt);
    }
    if (Vek::GUISpriteWidget* icon = m_LoadingIcon.Get()) {
        icon->m_Color.SetA(u8(255.0f * KrySelectScreen::EaseInOut2(2.0f * m_LoadingFade)));
        icon->m_Rotation += 6.0f * dt;
    }
    return true;
}

// With store set, the call records where and how large the heroes stand, and then draws them
// unless the new-character window is open. Without it the last recorded view is used, so the
// heroes can be drawn later, over that window.
void KrySelectScreenGUI::RenderCharacters(bool store, f32 x, f32 y, VekTime t, f32 scale) {
    if (store) {
        m_ViewX = x, m_ViewY = y, m_ViewScale = scale;
        // A negative scale is the signal that the camera has left the heroes. It also stops the
        // drawing below.
        if (scale < 0) m_CameraLeft = true;
        if (KrySelScreenCharFrame::Get()) return;
    }
    if (m_ViewScale < 0) return;
    const GfxMatrix saved = Vek::Graphics::GetTransform();
    Vek::Graphics::TranslateTransform(m_ViewX, m_ViewY);
    Vek::Graphics::ScaleTransform(m_ViewScale, m_ViewScale);
    m_Under.RenderAll(t);
    auto draw = [&](s32 c, f32 px, u8 alpha) {
        Vek::HierHierachyWidget* hero = c >= 0 && c < 3 ? m_HeroWidgets[c].Get() : nullptr;
        if (!hero) return;
        hero->m_Position = {px, m_HeroBase.m_Y, m_HeroBase.m_Z};
        // A locked class's hero stands in the dark.
        const u32 rgb = IsClassUnlocked(c) ? 0x00FFFFFFu : (kLockedHeroColor & 0x00FFFFFFu);
        // Alpha comes from the slide and colour from the lock state, so a locked hero fades in and
        // out like the others, only darker.
        hero->SetColor(Vek::Color((u32(alpha) << 24) | rgb));
        hero->RenderAt(t, 0, 0, 0, nullptr);
    };
    if (m_ShownClass == m_TargetClass) {
        draw(m_TargetClass, m_HeroBase.m_X, 255);
    } else {
        const KrySelectScreen::SwapPlacement place = KrySelectScreen::PlaceSwap(m_HeroBase.m_X, m_SlideProgress);
        // During a slide both heroes are drawn, the old one first, so the new one lies on top
        // where they overlap.
        draw(m_ShownClass, place.m_PreviousX, place.m_PreviousAlpha);
        draw(m_TargetClass, place.m_CurrentX, place.m_CurrentAlpha);
    }
    m_Over.RenderAll(t);
    Vek::Graphics::SetTransform(saved);
}

bool KrySelectScreenGUI::Render(VekTime dt) {
    const f32 w = ScreenW(), h = ScreenH();
    Vek::Graphics::SetBlendMode(1);
    // Over the town the town has drawn the heroes in its picture; without it
    // the screen's own picture stands in, the heroes' feet a little below its
    // centre line.
    m_OverTown = m_TownView;
    // Read and cleared in each picture, so it has to be raised again before the next one;
    // otherwise the screen falls back to its own background.
    m_TownView = false;
    if (!m_OverTown) {
        if (Vek::Texture* picture = m_Picture.Get()) {
            const f32 ph = 480.0f, pw = 1056.0f;
            // The larger ratio makes the picture cover the whole screen and spill over on one
            // axis. At 1920 by 1080 it is 2.25 against about 1.82, so the picture is 2376 wide and
            // loses 228 on each side.
            const f32 s = std::max(h / ph, w / pw);
            picture->DrawSprite(w / 2, h / 2, kPictureSprite, 0, s, s, 0, Vek::Color(0xFFFFFFFFu));
        }
        // All measures scale with the height: at 1080 the heroes stand at y 596 with scale 1, at
        // 2160 at y 1192 with scale 2.
        RenderCharacters(true, w / 2, h * 0.5f + 56.0f * h / 1080.0f, dt, h / 1080.0f);
    }
    // Leaving, the bands slide apart; once left nothing is drawn.
    const f32 leave = m_LeaveCountdown;
    if (leave < -2.0f) return true;
    const f32 shift = leave >= 0 ? KrySelectScreen::BandShift(leave) : 0.0f;
    const GfxMatrix saved = Vek::Graphics::GetTransform();
    Vek::Graphics::TranslateTransform(0, -shift);
    KrySelectScreen::DrawBand(m_GuiTexture.Get(), true, m_Top, dt);
    // The moves add up: the top band was shifted by -shift, so twice the shift leaves the bottom
    // band at +shift.
    Vek::Graphics::TranslateTransform(0, 2 * shift);
    KrySelectScreen::DrawBand(m_GuiTexture.Get(), false, m_Bottom, dt);
    Vek::Graphics::SetTransform(saved);
    if (leave >= 0) return true;
    // The chosen class's button is outlined.
    KryCharacter* current = Current();
    Vek::GUIButton* button = current && current->m_Class < 3 ? m_ClassButtons[current->m_Class].Get() : nullptr;
    Vek::GUIWidget* panel = m_BottomPanel.Get();
    if (button && panel)
        if (KryGUIDrawerBase* drawer = KryGUIDrawerBase::s_Instance) {
            Vek::Graphics::SetBlendMode(2);
            const f32 l = panel->m_Position.m_X + button->m_Position.m_X;
            const f32 t = panel->m_Position.m_Y + button->m_Position.m_Y;
            drawer->DrawOrnamentFrame(l, t, l + button->m_Size.m_X, t + button->m_Size.m_Y, 0, Vek::Color(0x40FFFFFFu), 0xF);
            // Back to the mode set at the start, which the lock notice is drawn with.
            Vek::Graphics::SetBlendMode(1);
        }
    DrawLockNotice();
    return true;
}

void KrySelectScreenGUI::DrawLockNotice() {
    const f32 a = m_LockNoticeAlpha;
    KryGUIDrawerBase* drawer = KryGUIDrawerBase::s_Instance;
    if (a <= 0 || !drawer) return;
    const f32 h = ScreenH();
    if (Vek::Font* font = drawer->GetFont(2)) {
        const f32 fh = f32(font->GetFontHeight());
        // Places the text box about a line through its middle 150 pixels above the bottom edge.
        // With a font height of 30, m is 139.5, so on a screen 1080 high the box starts at 940.5.
        const f32 m = 150.0f - 0.7f * (fh / 2);
        Vek::Color color = drawer->GetColor(19);
        // The drawer's own alpha is scaled rather than replaced, so a half transparent text colour
        // stays so at full notice.
        color.SetA(u8(f32(color.A()) * a));
        font->RenderTextInRectScale({50, h - m, 400, h - m + fh}, 0, 0, Text("char_locked").c_str(), 1.2f, color);
    }
    if (Vek::Texture* texture = m_GuiTexture.Get())
        texture->DrawSprite(25, h - 130, kLockNoticeSprite, 0, 1, 1, 0, Vek::Color((u32(a * 255) << 24) | 0x00FFFFFFu));
}

// Called after the current hero has changed.
void KrySelectScreenGUI::RefreshCharacter() {
    ++m_Refreshes;
    // Must come before UpdateLayout, which sets the new target. That way the slide starts from the
    // hero shown so far and one still under way is cut short; the other way round the two would be
    // equal and nothing would slide.
    m_ShownClass = m_TargetClass;
    UpdateCharacterStatus(Current());
    UpdateLayout(ScreenH(), ScreenH() > 0 ? ScreenW() / ScreenH() : 0);
    m_SlideProgress = 0;
    const KryGameHooks& hooks = KryGetGameHooks();
    if (hooks.m_LowerBarSyncSlotCards) hooks.m_LowerBarSyncSlotCards();
    PlaySound("sound_kry\\character_change.ogg");
}

// A click on the class already chosen opens its slot window, if it is unlocked, and then still
// refreshes the screen. A locked class can be chosen as well: its hero is shown dark, with the
// notice on and the enter button off.
void KrySelectScreenGUI::ChooseClass(s32 heroClass) {
    KryvaneGame* game = Game();
    if (!game || heroClass < 0 || heroClass > 2) return;
    KryCharacter* current = Current();
    if (current && current->m_Class == heroClass && IsClassUnlocked(heroClass)) {
        Vek::RefPtr<KryCharacterSlotSelectFrame> slots(new KryCharacterSlotSelectFrame("char_slot_select_frm"));
        const f32 h = ScreenH();
        // Centred in a strip 972 wide and moved 17 to the right, 120 above the bottom edge: a
        // window 600 wide starts at x 203.
        slots->m_Position = {(972.0f - slots->m_Size.m_X) / 2 + 17, h - (slots->m_Size.m_Y + 120), 0};
        slots->Setup(heroClass);
        InsertIntoHud(slots.Get());
    }
    if (KryCharacter* chosen = game->FindCharacterByClass(u8(heroClass))) game->SetCurrentCharacter(chosen);
    RefreshCharacter();
}

// Two ways on: into the town behind the screen, or through a transition into the hero's level. The
// first needs no run to continue and a town drawn in the last picture. The music gives way on
// both.
void KrySelectScreenGUI::StartRun() {
    KryCharacter* ch = Current();
    if (!ch || m_RunStarted) return;
    LumApp* app = LumApp::Get();
    if (app && app->m_Music) {
        if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists())
            sounds->FadeStream(app->m_Music, -1.0f, 0.0f, 2.5f);
        app->m_Music->Release();
        app->m_Music = nullptr;
        app->m_MusicFile.clear();
    }
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    if (!CanContinue(ch) && m_OverTown && !KryDevSetsOutToCrosscut()) {
        // Out into the town: the bands slide apart and the camera follows.
        input.m_InputBlocked = 0;
        // The town way lifts the block that the enter button placed, since the screen stays alive
        // while the camera flies. The level way below blocks input beyond this frame instead.
        input.m_UnblockAtEndOfFrame = 1;
        if (KryGetGameHooks().m_SyncProgressBar) KryGetGameHooks().m_SyncProgressBar(0);
        // Starts the parting of the bands. Update counts it down at 4 per second and then sends
        // the camera off, a quarter of a second later. m_RunStarted stays false, as OnEvent is
        // already closed by the countdown.
        m_LeaveCountdown = 1.0f;
        if (Vek::GUIButton* enter = m_EnterButton.Get()) enter->m_Enabled = false;
        Vek::Root::Get()->Log(Vek::kLogInfo, "KrySelectScreenGUI -> %s sets out into the town", ch->GetName().c_str());
        return;
    }
    // Tested before anything is blocked or inserted, so a hero without a level goes back to the
    // launcher with the input state untouched here.
    if (!ch->GetCurrentLevel()) {
        KryvaneGame::LeaveForLauncher("KrySelectScreenGUI::StartRun -> the hero has no level to enter");
        return;
    }
    // An interrupted run goes on in its level; without a town the run sets
    // out from here into the hero's level as well.

    input.m_InputBlocked = 1;
    input.m_UnblockAtEndOfFrame = 0;
    Vek::Root::Get()->Log(Vek::kLogInfo, "KrySelectScreenGUI -> %s sets out", ch->GetName().c_str());
    if (app) app->InsertObject(Vek::RefPtr<Vek::Object>(new KrySelectDungeonTransition()).Get(), VEK_GROUP_DEFAULT, 0);
    // From now on OnEvent ignores the buttons and a second StartRun returns at once, so only one
    // transition is inserted.
    m_RunStarted = true;
    if (Vek::GUIButton* enter = m_EnterButton.Get()) enter->m_Enabled = false;
}

// Gives the HUD back and takes this screen out of its layer. Update calls it and returns right
// after, as nothing of the screen should run once it has been removed.
void KrySelectScreenGUI::LeaveForTheTown() {
    Vek::RefPtr<KrySelectScreenGUI> self(this);
    m_CameraLeft = false;
    const KryGameHooks& hooks = KryGetGameHooks();
    if (hooks.m_SetHudHidden) hooks.m_SetHudHidden(false, 0);
    if (hooks.m_LowerBarReveal) hooks.m_LowerBarReveal(1.5f, -5.0f);
    Vek::Root::Get()->Log(Vek::kLogInfo, "KrySelectScreenGUI -> the camera has left the heroes: the screen goes");
    if (Vek::AppObject* hud = hooks.m_HudLayer ? hooks.m_HudLayer() : nullptr)
        hud->RemoveObject(this, VEK_GROUP_MULTIPLE);
}

bool KrySelectScreenGUI::OnEvent(Vek::Event& event) {
    // While a run starts, while the bands part and after the screen has left, events are dropped,
    // so a second click cannot start another way out.
    if (m_RunStarted || m_LeaveCountdown >= 0 || m_LeaveCountdown < -2.0f) return true;
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return true;
    switch (event.m_Param) {
        case kBack:
            if (LumApp* app = LumApp::Get())
                app->InsertObject(Vek::RefPtr<Vek::Object>(new KrySelectScreenFadeOut()).Get(), VEK_GROUP_DEFAULT, 0);
            if (KryGetGameHooks().m_PurgeMonsterTypes) KryGetGameHooks().m_PurgeMonsterTypes();
            return false;
        case kWarrior:
        case kRogue:
        // The index is the distance from kWarrior, so the three event numbers must follow each
        // other in class order.
        case kMage: ChooseClass(event.m_Param - kWarrior); return true;
        case kEnter: {
            KryCharacter* ch = Current();
            if (!ch) return true;
            if (!ch->IsNamed()) {
                if (!KrySelScreenCharFrame::Get())
                    InsertIntoHud(Vek::RefPtr<Vek::Object>(new KrySelScreenCharFrame("Character Frame")).Get());
                return true;
            }
            Vek::InputState& input = Vek::Root::Get()->GetInput();
            // Blocks input only for the rest of this frame; the start itself decides in the next
            // Update how it goes on.
            input.m_InputBlocked = 1;
            input.m_UnblockAtEndOfFrame = 1;
            // A master of the whole game hears of it first; its OK starts the run.
            if (HasMasteredGame(ch) && ch->m_OptionFlags[3]) {
                InsertIntoHud(Vek::RefPtr<Vek::Object>(new KryGameMasteredDialog("game_mastered", this)).Get());
                return true;
            }
            // Only a request: Update runs StartRun, outside the handling of the event.
            m_StartRequested = true;
            return true;
        }
        case kHallOfFame:
            if (KryGetGameHooks().m_OpenHallOfFame) KryGetGameHooks().m_OpenHallOfFame(0);
            return false;
        case kChat: OpenChatOptions(); return false;
        // Asks for the start directly, without the tests for a name and for mastery that kEnter
        // makes.
        case kStart: m_StartRequested = true; return true;
        default: return true;
    }
}
