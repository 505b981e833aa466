/*
 * Covers the swap between game screens with a fade, so that levels, town, crosscut and select
 * screen are exchanged while the picture is black. The shared base runs a clock that normally goes
 * from -1 to 1: Update calls Switch when it crosses zero and End when it reaches 1, while Render
 * draws the fade from the same clock. Each transition supplies its own Switch, built from the
 * small helpers at the top, which find objects in the application or the HUD layer and change them
 * through optional game hooks. Input stays blocked from a transition's construction to its
 * destruction. The fade back to the launcher stands apart, with a one-way clock of its own.
 */
#include "game/app/kry_transitions.h"

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/file.h"
#include "engine/core/root/color.h"
#include "engine/core/root/easing.h"
#include "engine/core/root/root.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture_files.h"
#include "engine/platform/media/sound_manager.h"
#include "engine/platform/media/sound_stream.h"
#include "game/app/bogus_frame_renderer.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_flexi_level.h"
#include "launcher/core/lum_achiev_manager.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_front_end.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

using Vek::Root;
namespace Names = KryClassNames;

VEK_IMPLEMENT_CLASS(KryMenuSelectTransition, "KryMenuSelectTransition",
                    Vek::ClassSpec<KryMenuSelectTransition>().Base<Vek::AppObject>())
VEK_IMPLEMENT_CLASS(KryDungeonCrosscutTransition, "KryDungeonCrosscutTransition",
                    Vek::ClassSpec<KryDungeonCrosscutTransition>().Base<Vek::AppObject>())
VEK_IMPLEMENT_CLASS(KrySelectDungeonTransition, "KrySelectDungeonTransition",
                    Vek::ClassSpec<KrySelectDungeonTransition>().Base<Vek::AppObject>())
VEK_IMPLEMENT_CLASS(KryDeathTownTransition, "KryDeathTownTransition",
                    Vek::ClassSpec<KryDeathTownTransition>().Base<Vek::AppObject>())
VEK_IMPLEMENT_CLASS(KryPortalTownTransition, "KryPortalTownTransition",
                    Vek::ClassSpec<KryPortalTownTransition>().Base<Vek::AppObject>())
VEK_IMPLEMENT_CLASS(KryTownTownTransition, "KryTownTownTransition",
                    Vek::ClassSpec<KryTownTownTransition>().Base<Vek::AppObject>())
VEK_IMPLEMENT_CLASS(KryDungDungTransition, "KryDungDungTransition",
                    Vek::ClassSpec<KryDungDungTransition>().Base<Vek::AppObject>())
VEK_IMPLEMENT_CLASS(KryPermaDeathSelectTransition, "KryPermaDeathSelectTransition",
                    Vek::ClassSpec<KryPermaDeathSelectTransition>().Base<Vek::AppObject>())

namespace {

constexpr u32 kAchievementPathNotRetraced = 49;
// This and the next id go to both m_IsTutorialSeen and m_ShowTutorial, so the check and the
// display have to use the same constant.
constexpr u32 kTutorialSecondGame = 127;
constexpr u32 kTutorialDeath = 131;

// Any hook in this table may be null. Test a hook before calling it, as the steps below do; a
// missing one then merely skips its step.
const KryGameHooks& Hooks() { return KryGetGameHooks(); }

// Null when there is no game or no character is chosen, so callers test the result before using
// it.
KryCharacter* CurrentCharacter() {
    KryvaneGame* game = KryvaneGame::Get();
    return game ? game->m_CurrentCharacter : nullptr;
}

Vek::Object* HudLayer() { return Hooks().m_HudLayer ? Hooks().m_HudLayer() : nullptr; }

Vek::Object* Town() { return KryFindInApp(Names::kTown); }

// Accepts null, so the result of a search can be passed straight in; an object that was not found
// makes this a no-op.
void RemoveFromApp(Vek::Object* obj) {
    if (LumApp* app = LumApp::Get(); app && obj) app->RemoveObject(obj, VEK_GROUP_MULTIPLE);
}

void InsertIntoApp(Vek::Object* obj) {
    if (LumApp* app = LumApp::Get(); app && obj) app->InsertObject(obj, VEK_GROUP_DEFAULT, 1);
}

// ---- the steps the transitions share ------------------------------------

void DropInGameMenu() {
    if (Hooks().m_InGameMenu) RemoveFromApp(Hooks().m_InGameMenu());
}

void DropDeathScreen() {
    Vek::Object* hud = HudLayer();
    Vek::Object* screen = Hooks().m_DeathScreen ? Hooks().m_DeathScreen() : nullptr;
    if (hud && screen) hud->RemoveObject(screen, VEK_GROUP_MULTIPLE);
}

Vek::Object* FindLevel() { return KryFindInApp(Names::kDungeon); }

void DropLevel() { RemoveFromApp(FindLevel()); }

// Returns the crosscut screen already in the application or creates and inserts one, so repeated
// calls share a single screen. The result can be null when the class cannot be created.
Vek::Object* EnsureCrosscut() {
    Vek::Object* crosscut = KryFindInApp(Names::kCrosscutScreen);
    if (crosscut) return crosscut;
    Vek::RefPtr<Vek::Object> made(LumCreateByClassName(Names::kCrosscutScreen, "CrossCut"));
    InsertIntoApp(made.Get());
    return made.Get();
}

// Goes through EnsureCrosscut, so hiding also creates the screen when there is none yet; later
// searches for it then succeed.
void HideCrosscut() {
    Vek::Object* crosscut = EnsureCrosscut();
    if (crosscut && Hooks().m_CrosscutShow) Hooks().m_CrosscutShow(crosscut, false);
}

void SyncProgress() {
    if (Hooks().m_SyncProgressBar) Hooks().m_SyncProgressBar(0);
}

// The town of "data\town.vek"; a town that cannot be read is not inserted.
// Our packages hold no town file yet, so its absence is not warned of.
void EnsureTown() {
    if (Town()) return;
    Vek::RefPtr<Vek::Object> town(LumCreateByClassName(Names::kTown, "town"));
    if (!town) return;
    Vek::File* file = Root::Get()->OpenFile("data\\town.vek", false);
    Vek::BasicSerializator ser(file, false);
    // Loading fills the object created above. A file that did not open gives null here, which
    // InsertIntoApp ignores, so callers must still expect Town() to be null after this function.
    Vek::Object* loaded = file ? ser.LoadHierarchy(town.Get(), false, false) : nullptr;
    if (file) file->Release();
    InsertIntoApp(loaded);
}

// Does nothing when no town exists; a caller that needs one in that case has to call EnsureTown as
// well, as KryTownTownTransition does. The second search guards against loading another town
// beside one that is still in the application.
void RebuildTown() {
    if (Vek::Object* town = Town()) {
        RemoveFromApp(town);
        if (!Town()) EnsureTown();
    }
}

void TownCamera(s32 frame) {
    if (Vek::Object* town = Town(); town && Hooks().m_TownMoveToCameraFrame)
        Hooks().m_TownMoveToCameraFrame(town, frame);
}

void ActivateTown() {
    if (Vek::Object* town = Town(); town && Hooks().m_SetTownActive) Hooks().m_SetTownActive(town, true);
}

// A live level that cannot be entered leaves nothing to show: the player
// is told and the launcher's menu comes back.
void EnterCurrentLevel() {
    KryvaneGame* game = KryvaneGame::Get();
    KryCharacter* character = CurrentCharacter();
    if (!game || !character || !character->HasCurrentLevel()) return;
    // Entry counts as failed for good only if no level is in the application afterwards. A caller
    // replacing a level must therefore drop the old one first, or the leftover would hide the
    // failure and the player would stay in it.
    if (!game->EnterCurrentLevel() && !FindLevel())
        KryvaneGame::LeaveForLauncher("KryvaneGame -> the current level could not be entered");
}

void CauldronAfterDeath() {
    KryCharacter* character = CurrentCharacter();
    if (!character) return;
    // A true result means the hook has taken over the conversion, so the drops must not be counted
    // again below. A missing hook or a false result leads to the immediate conversion.
    if (Hooks().m_StartCauldronConversion && Hooks().m_StartCauldronConversion(1.0f, character->m_CauldronDrops > 0))
        return;
    const u32 d = character->m_CauldronDrops;
    // Each division truncates separately: 20 drops give 20 + 6 + 2 = 28 prizes, and 2 drops give
    // just 2. The drops are cleared afterwards so that they cannot be converted twice.
    character->m_CauldronPrizes += d + d / 3 + d / 9;
    character->SetCauldronDrops(0);
}

void LowerBarHide() {
    if (Hooks().m_LowerBarHide) Hooks().m_LowerBarHide(0);
}

void HudHidden() {
    if (Hooks().m_SetHudHidden) Hooks().m_SetHudHidden(true, 1.0f);
}

// A new frame of a registered class, inserted into the HUD layer.
void InsertIntoHud(const char* className, const char* name) {
    // Without a HUD layer no frame is created at all, and a class that cannot be created leaves
    // the HUD unchanged.
    Vek::Object* hud = HudLayer();
    Vek::RefPtr<Vek::Object> frame(hud ? LumCreateByClassName(className, name) : nullptr);
    if (frame) hud->InsertObject(frame.Get(), VEK_GROUP_DEFAULT, 0);
}

void InsertSelectScreen() { InsertIntoHud(Names::kSelectScreen, "SelectScreen"); }

// The mark serves only as a condition here: -1 means no dialog, and any other value opens the same
// dialog without being passed to it.
void LostDaredevilDialog(s32 mark) {
    if (mark != -1) InsertIntoHud(Names::kLostDaredevilDialog, "lost_daredevil_dialog");
}

// From a level (or its death screen) to the town at a camera frame.
void LeaveLevelForTown(s32 camera) {
    DropDeathScreen();
    DropInGameMenu();
    HideCrosscut();
    SyncProgress();
    DropLevel();
    EnsureTown();
    TownCamera(camera);
    ActivateTown();
}

// After a death, once the transition has gone: the lost daredevil's dialog
// and the insane-death achievement.
void AfterDeath(s32 daredevilLost) {
    LostDaredevilDialog(daredevilLost);
    if (KryCharacter* character = CurrentCharacter()) character->UpdateInsaneDeathAchievement();
}

f32 Ease(f32 t) { return Vek::EaseInOutQuad(t); }

// Truncates and keeps the low byte: 0.5 gives 127 and 1.0 gives 255. Values above 1 wrap instead
// of saturating, so 1.01 gives 257 and hence 1, almost transparent; callers must stay within 0..1.
u32 AlphaByte(f32 value) { return u32(s32(value * 255.0f)) & 0xFFu; }

}  // namespace

// ---- the shared clock -------------------------------------------------------

KryTransitionBase::KryTransitionBase(const VekString& name, Fade fade, f32 clock)
    : Vek::AppObject(name), m_Clock(clock), m_Fade(fade) {
    // Counts the live transitions; the destructor takes this one off again.
    ++s_Running;
    Vek::InputState& input = Root::Get()->GetInput();
    input.m_InputBlocked = 1;
    input.m_UnblockAtEndOfFrame = 0;
    if (m_Fade == Fade::kBlur) {
        ++Vek::Graphics::PostProcessRequests;
        // Remembers that this object raised the request count, so the destructor lowers it exactly
        // once and black fades leave it alone.
        m_PostProcessHeld = true;
    }
}

// Runs after the destructor of the derived class, so a tutorial shown there starts while input is
// still blocked and the transition still counts as running.
KryTransitionBase::~KryTransitionBase() {
    --s_Running;
    Vek::InputState& input = Root::Get()->GetInput();
    input.m_InputBlocked = 0;
    input.m_UnblockAtEndOfFrame = 1;
    if (m_PostProcessHeld) --Vek::Graphics::PostProcessRequests;
}

bool KryTransitionBase::Update(VekTime dt) {
    // The transition may go in this update: the steps run on a reference.
    Vek::RefPtr<KryTransitionBase> self(this);
    const f32 before = m_Clock;
    m_Clock += dt;
    // Holds the clock at the end value however long the frame was, for instance after a slow level
    // load; End still runs, in a later update.
    if (m_EndLater) m_Clock = std::min(m_Clock, 1.0f);
    // Fires once, on the step that crosses zero, so a transition must start below zero. One that
    // begins from black starts at -0.001: the screen is already dark and practically the first
    // step switches.
    if (before < 0 && m_Clock >= 0) {
        {
            // The inner scope limits the presenter to the duration of Switch; it is gone before
            // End can run.
            BogusFrameRenderer presenter;
            Switch();
        }
        // With m_EndLater the switching update stops here, so End comes in a later one. Otherwise
        // a long step can do both at once: from -0.1 with a step of 1.2 the clock reaches 1.1, and
        // Switch and End run in the same update.
        if (m_EndLater) return false;
    }
    if (m_Clock >= 1.0f) End();
    return true;
}

void KryTransitionBase::RemoveSelf() { RemoveFromApp(this); }

// Rises to opaque at clock 0 and falls again symmetrically: -1 gives 0, -0.5 gives 127, 0 gives
// 255, 0.5 gives 127 and 1 gives 0. The peak coincides with Switch, which hides the exchange.
u32 KryTransitionBase::BlackFadeAlpha(f32 clock) {
    return AlphaByte(clock < 0 ? Ease(clock + 1.0f) : Ease(1.0f - clock));
}

// A cosine bump over -1..1: 0 at both ends, 0.5 at -0.5 and 0.5, and 1 at clock 0.
f32 KryTransitionBase::BlurFadeAmount(f32 clock) { return (std::cos(std::numbers::pi_v<f32> * clock) + 1.0f) * 0.5f; }

bool KryTransitionBase::Render(VekTime dt) {
    Root* root = Root::Get();
    if (m_Fade == Fade::kBlack) {
        Vek::Graphics::SetBlendMode(Vek::Graphics::kBlendAlpha);
        Vek::Graphics::FillScreen(true, 0, BlackFadeAlpha(m_Clock) << 24);
        return true;
    }
    const f32 k = BlurFadeAmount(m_Clock);
    // The blur strength is 3k and the colour goes from white to black with k, so at clock 0 the
    // strength is 3 and the picture is black. Without shaders a black rectangle with alpha k
    // stands in, which is equally opaque at the moment of the switch.
    if (Vek::Graphics::AreShadersSupported()) {
        Vek::Graphics::RequestPostProcess(Vek::Graphics::kPostProcessSeparableBlur, 3.0f * k);
        Vek::Graphics::RequestPostProcess(Vek::Graphics::kPostProcessSaturation, k);
        Vek::Graphics::SetPostProcessColor(Vek::Color(0xFFFFFFFFu).Lerp(Vek::Color(0xFF000000u), k).m_Value);
        Vek::Graphics::EndPostProcess();
    } else {
        Vek::Graphics::SetTexture(nullptr);
        Vek::Graphics::SetBlendMode(Vek::Graphics::kBlendAlpha);
        Vek::Graphics::DrawRect(0, 0, f32(root->GetScreenWidth()), f32(root->GetScreenHeight()), 0, AlphaByte(k) << 24);
    }
    return true;
}

// ---- menu to select screen ----------------------------------------------------

KryMenuSelectTransition::KryMenuSelectTransition(bool congratulate)
    : KryTransitionBase("transition", Fade::kBlack, -1.0f), m_Congratulate(congratulate) {}

void KryMenuSelectTransition::Switch() {
    DropInGameMenu();
    SyncProgress();
    HideCrosscut();
    DropLevel();
    LowerBarHide();
    RebuildTown();
    if (Hooks().m_DropHudExtraFrame) Hooks().m_DropHudExtraFrame();
    InsertSelectScreen();
    HudHidden();
    TownCamera(7);
    TownCamera(15);
    ActivateTown();
}

void KryMenuSelectTransition::End() {
    // Inserted at the end and not in Switch, so the frame appears once the select screen has faded
    // in.
    if (m_Congratulate) InsertIntoHud(Names::kCongratulationsFrame, "congr");
    RemoveSelf();
}

// ---- level to crosscut screen (and from it into a level) ------------------------

KryDungeonCrosscutTransition::KryDungeonCrosscutTransition(bool fromLevel, bool advance, bool fromBlack)
    : KryTransitionBase("transition", Fade::kBlack, fromBlack ? -0.001f : -1.0f),
      m_FromLevel(fromLevel),
      m_Advance(advance) {}

// Shows the tutorial as the transition goes away, and only after leaving a level forwards in the
// character's second game. If the hook that reports seen tutorials is missing, it counts as
// unseen.
KryDungeonCrosscutTransition::~KryDungeonCrosscutTransition() {
    KryCharacter* character = CurrentCharacter();
    const bool seen = Hooks().m_IsTutorialSeen && Hooks().m_IsTutorialSeen(kTutorialSecondGame);
    if (!seen && m_FromLevel && character && character->GetGameCount() == 2 && m_Advance && Hooks().m_ShowTutorial)
        Hooks().m_ShowTutorial(kTutorialSecondGame, 0);
}

void KryDungeonCrosscutTransition::Switch() {
    // The same class serves the opposite direction: without m_FromLevel it just enters the
    // character's current level at the darkest point.
    if (!m_FromLevel) {
        EnterCurrentLevel();
        return;
    }
    KryCharacter* character = CurrentCharacter();
    // Differs from m_Advance: it is true only if the character's level logic really moved on. The
    // level mark and the quest update below depend on it, while the hero's entry walk needs only
    // the request.
    const bool advanced = m_Advance && character && character->AdvanceLevelLogic();
    Vek::Object* level = FindLevel();
    // Has to be asked while the level is still in the application. A missing level or hook counts
    // as retraced, so the achievement is not advanced without evidence.
    const bool retraced = !level || !Hooks().m_DungeonPathRetraced || Hooks().m_DungeonPathRetraced(level);
    RemoveFromApp(level);
    Vek::Object* crosscut = KryFindInApp(Names::kCrosscutScreen);
    if (crosscut)
        Root::Get()->Log(Vek::kLogWarning, "KryDungeonCrosscutTransition -> Crosscut already present");
    else
        crosscut = EnsureCrosscut();
    const KryGameHooks& hooks = Hooks();
    if (crosscut && hooks.m_CrosscutShow) hooks.m_CrosscutShow(crosscut, true);
    if (hooks.m_SyncProgressBar && hooks.m_SyncProgressBar(0) && hooks.m_SetProgressBarPosition && crosscut &&
        hooks.m_CrosscutGetProgressPosition)
        hooks.m_SetProgressBarPosition(hooks.m_CrosscutGetProgressPosition(crosscut));
    if (crosscut && advanced && hooks.m_CrosscutMarkLevelAdvance) hooks.m_CrosscutMarkLevelAdvance(crosscut);
    if (crosscut && m_Advance && hooks.m_CrosscutStartHeroEntryWalk) hooks.m_CrosscutStartHeroEntryWalk(crosscut);
    if (crosscut && advanced && character && character->GetOpenGameKind() == 1 && hooks.m_CrosscutSyncQuestState)
        hooks.m_CrosscutSyncQuestState(crosscut);
    // The town is loaded and its camera placed behind the crosscut screen, but it is not activated
    // here.
    EnsureTown();
    TownCamera(9);
    if (m_Advance && !retraced)
        if (LumAchievManager* achievements = LumAchievManager::Get())
            achievements->AddProgress(kAchievementPathNotRetraced, 1);
    if (character) character->EnableAllCards();
}

// ---- select screen into the character's level ------------------------------------

bool KryDevSetsOutToCrosscut() {
    const char* dev = std::getenv("KRY_DEV_CROSSCUT");
    // Accepts exactly "1" or "2"; the check of the second character rejects longer values such as
    // "10".
    return dev && (dev[0] == '1' || dev[0] == '2') && !dev[1];
}

KrySelectDungeonTransition::KrySelectDungeonTransition()
    : KryTransitionBase("transition", Fade::kBlack, -1.0f), m_Decoded(std::make_unique<Vek::DecodedFiles::Scope>()) {
    m_EndLater = true;
    KryCharacter* character = CurrentCharacter();
    // In the developer mode no level is entered, so none is fetched and the preparation below is
    // skipped, as it is for a character without a current level.
    KryFlexiLevel* level = character && !KryDevSetsOutToCrosscut() ? character->GetCurrentLevel() : nullptr;
    if (!level) return;
    // Preparing the files during the fade-out leaves less to do in Switch. The decoded-files scope
    // was opened in the initializer list, before this call, and is held as a member until the
    // transition is destroyed.
    m_Tileset = level->PrepareEntryFiles();
    if (Hooks().m_PrepareLevelSounds) Hooks().m_PrepareLevelSounds();
    // The level the game last left: its hero's and creatures' pictures.
    for (const VekString& texture : KryvaneGameBase::GetRememberedTextures()) Vek::PrepareTextureFiles(texture);
}

KrySelectDungeonTransition::~KrySelectDungeonTransition() = default;

void KrySelectDungeonTransition::Switch() {
    const KryGameHooks& hooks = Hooks();
    if (hooks.m_LowerBarReveal) hooks.m_LowerBarReveal(0, -5.0f);
    if (hooks.m_SetHudHidden) hooks.m_SetHudHidden(false, 0);
    if (hooks.m_SetHudRevealTimer) hooks.m_SetHudRevealTimer(-2.0f);
    RemoveFromApp(Town());
    if (KryDevSetsOutToCrosscut()) {
        Root::Get()->Log(Vek::kLogInfo, "KRY_DEV_CROSSCUT: setting out leads to the crosscut screen");
        KryCharacter* character = CurrentCharacter();
        // The value "2" additionally advances the level logic before the crosscut appears. Reading
        // the variable again without a null test relies on the check just made.
        if (character && std::getenv("KRY_DEV_CROSSCUT")[0] == '2') character->AdvanceLevelLogic();
        // The town passed by counts as seen: its first visit does not wait
        // back in it ("Town Visited").
        if (character) character->m_StateFlags[2] = true;
        Vek::Object* crosscut = EnsureCrosscut();
        if (crosscut && hooks.m_CrosscutShow) hooks.m_CrosscutShow(crosscut, true);
    } else {
        EnterCurrentLevel();
    }
    // The select screen lives in the HUD layer, not directly in the application, so it is looked
    // up there by its class and removed.
    if (Vek::Object* hud = HudLayer())
        if (Vek::Class* cls = LumFindClass(Names::kSelectScreen))
            if (Vek::Object* select = hud->FindObject(VekString(), cls, VEK_GROUP_MULTIPLE))
                hud->RemoveObject(select, VEK_GROUP_MULTIPLE);
}

// ---- select screen back to the launcher ----------------------------------------------

KrySelectScreenFadeOut::KrySelectScreenFadeOut() : Vek::AppObject("fade out") {
    Vek::InputState& input = Root::Get()->GetInput();
    input.m_InputBlocked = 1;
    input.m_UnblockAtEndOfFrame = 0;
    LumApp* app = LumApp::Get();
    if (app && app->m_Music) {
        // The fade is requested before the application's reference is released; the pointer and
        // file name are then cleared so that nothing takes the released stream for the current
        // music.
        Vek::SoundManager::Get()->FadeStream(app->m_Music, -1.0f, 0.0f, 1.0f);
        app->m_Music->Release();
        app->m_Music = nullptr;
        app->m_MusicFile.clear();
    }
}

KrySelectScreenFadeOut::~KrySelectScreenFadeOut() {
    Vek::InputState& input = Root::Get()->GetInput();
    input.m_InputBlocked = 0;
    input.m_UnblockAtEndOfFrame = 1;
}

// There is no second half that brightens again: the clock runs up to 1, full black, and the
// launcher takes over from there.
bool KrySelectScreenFadeOut::Update(VekTime dt) {
    m_Clock += dt;
    if (m_Clock < 1.0f) return true;
    // Stopping the game empties the application, this fade among the rest.
    if (KryvaneGame* game = KryvaneGame::Get()) game->ReturnToLauncher();
    return false;
}

bool KrySelectScreenFadeOut::Render(VekTime dt) {
    Vek::Graphics::SetBlendMode(Vek::Graphics::kBlendAlpha);
    // The clock can overshoot 1 on the last step; without the limit the alpha byte would wrap and
    // the screen would flash almost clear.
    Vek::Graphics::FillScreen(true, 0, AlphaByte(std::min(m_Clock, 1.0f)) << 24);
    return true;
}

// ---- death to town ------------------------------------------------------------------

KryDeathTownTransition::KryDeathTownTransition() : KryTransitionBase("transition", Fade::kBlur, -1.0f) {}

// Update holds a reference to the transition while End runs, so this tutorial comes after the
// steps of AfterDeath. It is left out for difficulty 0.
KryDeathTownTransition::~KryDeathTownTransition() {
    KryCharacter* character = CurrentCharacter();
    const bool seen = Hooks().m_IsTutorialSeen && Hooks().m_IsTutorialSeen(kTutorialDeath);
    if (!seen && character && character->m_Difficulty != 0 && Hooks().m_ShowTutorial)
        Hooks().m_ShowTutorial(kTutorialDeath, 1.0f);
}

void KryDeathTownTransition::Switch() {
    LeaveLevelForTown(8);
    if (KryCharacter* character = CurrentCharacter()) {
        character->m_HitPoints = 1;
        character->m_LevelState = 1;
        // Without a town the run goes straight back into the level, as a
        // retried quest does: the hero rises with full health and mana.
        if (!Town()) {
            // Replaces the single hit point set above, which is meant for arriving in town.
            // m_LevelState stays 1 in both cases.
            character->m_HitPoints = character->GetEffectiveMaxHitPoints();
            character->m_Mana = character->GetEffectiveMaxMana();
            // A running poison is cut down to 0.01, not set to zero; a character that is not
            // poisoned is left untouched.
            if (character->m_PoisonTimer > 0) character->SetPoisonTime(0.01f);
            Root::Get()->Log(Vek::kLogInfo, "KryDeathTownTransition -> no town: the hero rises refilled");
        }
    }
    CauldronAfterDeath();
}

void KryDeathTownTransition::End() {
    // Copied before RemoveSelf, so that nothing after the removal depends on the transition's own
    // members.
    const s32 mark = m_DaredevilLost;
    RemoveSelf();
    AfterDeath(mark);
}

// ---- through the town portal ------------------------------------------------------------

KryPortalTownTransition::KryPortalTownTransition(bool toLevel)
    : KryTransitionBase("transition", Fade::kBlack, -1.0f), m_ToLevel(toLevel) {}

void KryPortalTownTransition::Switch() {
    if (m_ToLevel) {
        KryCharacter* character = CurrentCharacter();
        if (character && character->HasCurrentLevel()) {
            // Set before the level is entered, and only if the character has one; without a level
            // the way back changes nothing.
            character->m_LevelState = 4;
            EnterCurrentLevel();
        }
        return;
    }
    LeaveLevelForTown(12);
}

// ---- the town rebuilt in place -------------------------------------------------------------

KryTownTownTransition::KryTownTownTransition() : KryTransitionBase("transition", Fade::kBlack, -1.0f) {}

void KryTownTownTransition::Switch() {
    DropInGameMenu();
    HideCrosscut();
    SyncProgress();
    RebuildTown();
    // Covers the case in which there was no town to rebuild; after a successful rebuild it finds
    // the town and returns at once.
    EnsureTown();
    TownCamera(8);
    ActivateTown();
}

// Switches to the crosscut immediately, without a fade or clock. Unlike the way out of a level it
// advances nothing and marks no progress; it shows the screen, places the progress bar and brings
// the HUD back.
void KryShowCrosscutFromTown() {
    const KryGameHooks& hooks = Hooks();
    Vek::Object* crosscut = EnsureCrosscut();
    if (crosscut && hooks.m_CrosscutShow) hooks.m_CrosscutShow(crosscut, true);
    if (hooks.m_SyncProgressBar && hooks.m_SyncProgressBar(0) && hooks.m_SetProgressBarPosition && crosscut &&
        hooks.m_CrosscutGetProgressPosition)
        hooks.m_SetProgressBarPosition(hooks.m_CrosscutGetProgressPosition(crosscut));
    if (hooks.m_SetHudHidden) hooks.m_SetHudHidden(false, 0);
    if (KryCharacter* character = CurrentCharacter()) character->EnableAllCards();
}

// ---- death back into the same level ----------------------------------------------------------

KryDungDungTransition::KryDungDungTransition() : KryTransitionBase("transition", Fade::kBlur, -1.0f) {}

void KryDungDungTransition::Switch() {
    DropDeathScreen();
    DropInGameMenu();
    // The old level must go before EnterCurrentLevel, whose failure check looks for a level still
    // in the application.
    DropLevel();
    CauldronAfterDeath();
    EnterCurrentLevel();
}

void KryDungDungTransition::End() {
    const s32 mark = m_DaredevilLost;
    RemoveSelf();
    AfterDeath(mark);
}

// ---- final death to the select screen -----------------------------------------------------------

KryPermaDeathSelectTransition::KryPermaDeathSelectTransition() : KryTransitionBase("transition", Fade::kBlur, -1.0f) {}

void KryPermaDeathSelectTransition::Switch() {
    DropLevel();
    DropDeathScreen();
    DropInGameMenu();
    HideCrosscut();
    LowerBarHide();
    EnsureTown();
    InsertSelectScreen();
    HudHidden();
    TownCamera(7);
    TownCamera(15);
    ActivateTown();
    // Runs after InsertSelectScreen, because the hook needs the select screen that is now in the
    // HUD.
    if (Vek::Object* hud = HudLayer(); hud && Hooks().m_SelectScreenRefreshCharacter)
        if (Vek::Class* cls = LumFindClass(Names::kSelectScreen))
            if (Vek::Object* select = hud->FindObject(VekString(), cls, VEK_GROUP_MULTIPLE))
                Hooks().m_SelectScreenRefreshCharacter(select);
}

void KryPermaDeathSelectTransition::End() {
    // A tab of -1 opens nothing. The member is read before RemoveSelf, while the transition is
    // still in the application.
    if (m_HallOfFameTab != -1 && HudLayer() && Hooks().m_OpenHallOfFame) Hooks().m_OpenHallOfFame(m_HallOfFameTab);
    RemoveSelf();
}
