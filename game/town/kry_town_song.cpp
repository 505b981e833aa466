// The town song: the script "data\town_song.as" in the module "Town Song
// Sequence", the functions the town offers it, and its timed calls.

#include "engine/core/root/root.h"
#include "engine/core/script/script_file.h"
#include "engine/core/script/script_manager.h"
#include "engine/core/script/script_module.h"
#include "engine/platform/media/sound_manager.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kry_transitions.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/creatures/monsters/monster_hooks.h"
#include "game/dungeon/cinematic_overlay.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/town/kry_town.h"
#include "game/town/kry_town_billboards.h"
#include "game/town/kry_town_crow.h"
#include "game/town/kry_town_effect.h"
#include "launcher/core/lum_app.h"

#include <algorithm>
#include <string>

using Vek::Root;
using namespace AngelScript;

namespace {

constexpr const char* kModuleName = "Town Song Sequence";
constexpr const char* kScriptPath = "data\\town_song.as";
// The calm of the song: no gust comes by itself.
constexpr f32 kEndlessCalm = 5000000.0f;

KryTownClassic* Town() { return KryTownClassic::Get(); }

const std::string& Str(asIScriptGeneric* gen, asUINT i) { return *static_cast<std::string*>(gen->GetArgObject(i)); }
Vek::Point3D_f32 Point(asIScriptGeneric* gen, asUINT i) {
    return *static_cast<Vek::Point3D_f32*>(gen->GetArgObject(i));
}

void SetCharacterAnimation(asIScriptGeneric* gen) {
    // The townspeople's one animation is their nod.
    if (KryTownClassic* t = Town()) t->PlayNod(s32(gen->GetArgDWord(0)));
}
void AnimateToFrame(asIScriptGeneric* gen) {
    if (KryTownClassic* t = Town()) t->AnimateToFrame(VekString(Str(gen, 0)), gen->GetArgFloat(1));
}
void AddParticleInstance(asIScriptGeneric* gen) {
    if (KryTownClassic* t = Town()) t->AddEffect(Str(gen, 0).c_str(), Str(gen, 1).c_str(), Point(gen, 2));
}
void KillParticleInstance(asIScriptGeneric* gen) {
    if (KryTownClassic* t = Town()) t->StopEffect(Str(gen, 0).c_str(), KryTown::kEffects);
}
void AddParticleScreenSpaceInstance(asIScriptGeneric* gen) {
    if (KryTownClassic* t = Town()) t->AddScreenEffect(Str(gen, 0).c_str(), Str(gen, 1).c_str(), Point(gen, 2));
}
void KillParticleScreenSpaceInstance(asIScriptGeneric* gen) {
    if (KryTownClassic* t = Town()) t->StopEffect(Str(gen, 0).c_str(), KryTown::kScreenEffects);
}
// A crow number without a town crow does nothing.
void CawCrow(asIScriptGeneric* gen) {
    if (KryTownClassic* t = Town())
        if (KryTownCrow* c = t->GetTownCrow(s32(gen->GetArgDWord(0)))) c->Caw(true);
}
void ExplodeCrow(asIScriptGeneric* gen) {
    if (KryTownClassic* t = Town())
        if (KryTownCrow* c = t->GetTownCrow(s32(gen->GetArgDWord(0)))) c->Explode();
}
void SetMusic(asIScriptGeneric* gen) { KryPlayTownMusic(Str(gen, 0).c_str(), gen->GetArgFloat(1)); }
void PlaySubtitles(asIScriptGeneric* gen) {
    if (auto play = KryGetMonsterHooks().m_PlaySubtitles) play(Str(gen, 0).c_str());
}
void RollCamera(asIScriptGeneric* gen) {
    if (KryTownClassic* t = Town()) {
        t->m_ShakeTimer = gen->GetArgFloat(0);
        t->m_ShakeStrength = 10;
        t->m_RollShake = true;
    }
}
void FadeVolumetric(asIScriptGeneric* gen) {
    if (KryTownClassic* t = Town()) t->FadeVolumetric(gen->GetArgByte(0) != 0, gen->GetArgFloat(1));
}
void AddFunctionCall(asIScriptGeneric* gen) {
    if (KryTownClassic* t = Town())
        t->AddFunctionCall(VekString(Str(gen, 0)), s32(gen->GetArgDWord(1)), gen->GetArgFloat(2));
}
void ShowCharacter(asIScriptGeneric* gen) {
    KryTownClassic* t = Town();
    if (!t) return;
    const s32 person = s32(gen->GetArgDWord(0));
    const bool show = gen->GetArgByte(1) != 0;
    t->ShowCharacter(person, show, true);
    if (!show) t->SetHouseOpened(person, false, false);
}
void WindGust(asIScriptGeneric*) {
    if (KryTownClassic* t = Town()) t->ForceGust();
}

struct ScriptFunction {
    const char* m_Declaration;
    asGENFUNC_t m_Function;
};
constexpr ScriptFunction kFunctions[] = {
    {"void SetCharacterAnimation(int, const string &in, f32)", &SetCharacterAnimation},
    {"void AnimateToFrame(const string &in, f32)", &AnimateToFrame},
    {"void AddParticleInstance(const string &in, const string &in, Point3D_f32)", &AddParticleInstance},
    {"void KillParticleInstance(const string &in)", &KillParticleInstance},
    {"void AddParticleScreenSpaceInstance(const string &in, const string &in, Point3D_f32)",
     &AddParticleScreenSpaceInstance},
    {"void KillParticleScreenSpaceInstance(const string &in)", &KillParticleScreenSpaceInstance},
    {"void CawCrow(int)", &CawCrow},
    {"void ExplodeCrow(int)", &ExplodeCrow},
    {"void SetMusic(const string &in, f32)", &SetMusic},
    {"void PlaySubtitles(const string &in)", &PlaySubtitles},
    {"void RollCamera(f32)", &RollCamera},
    {"void FadeVolumetric(bool, f32)", &FadeVolumetric},
    {"void AddFunctionCall(const string &in, int, f32)", &AddFunctionCall},
    {"void ShowCharacter(int, bool)", &ShowCharacter},
    {"void WindGust(f32)", &WindGust},
};

bool CallScript(asIScriptFunction* function, const s32* argument) {
    Vek::ScriptManager* scripts = Vek::ScriptManager::Get();
    if (!function || !scripts) return false;
    asIScriptContext* ctx = scripts->RequestContext();
    if (!ctx) return false;
    bool ok = ctx->Prepare(function) >= 0;
    if (ok && argument) ok = ctx->SetArgDWord(0, asDWORD(*argument)) >= 0;
    ok = ok && scripts->ExecuteScriptContext(ctx);
    ctx->Unprepare();
    scripts->ReturnContext(ctx);
    return ok;
}

asIScriptFunction* FindFunction(Vek::ScriptModule* module, const char* declaration) {
    asIScriptModule* m = module ? module->GetEngineModule() : nullptr;
    return m ? m->GetFunctionByDecl(declaration) : nullptr;
}

}  // namespace

bool KryCallScriptFunction(asIScriptFunction* function) { return CallScript(function, nullptr); }

bool KryCallScriptFunctionInt(asIScriptFunction* function, s32 argument) { return CallScript(function, &argument); }

void KryRegisterTownScriptFunctions(asIScriptEngine* engine) {
    if (!engine) return;
    const asDWORD mask = engine->SetDefaultAccessMask(0xFFFFFFFFu);
    engine->SetDefaultNamespace("KryTownClassic");
    for (const ScriptFunction& f : kFunctions)
        if (engine->RegisterGlobalFunction(f.m_Declaration, asFUNCTION(f.m_Function), asCALL_GENERIC) < 0)
            Root::Get()->Log(Vek::kLogError, "KryRegisterTownScriptFunctions -> could not register %s",
                             f.m_Declaration);
    engine->SetDefaultNamespace("");
    engine->SetDefaultAccessMask(mask);
}

void KryTownClassic::LoadTownSong() {
    Vek::ScriptManager* scripts = Vek::ScriptManager::Get();
    if (!scripts || !scripts->m_Engine) return;
    // A town made without the game root (by the content builder) has no
    // song.
    scripts->m_Engine->SetDefaultNamespace("KryTownClassic");
    const bool offered = scripts->m_Engine->GetGlobalFunctionByDecl(kFunctions[0].m_Declaration) != nullptr;
    scripts->m_Engine->SetDefaultNamespace("");
    if (!offered) return;
    // A module of that name left by an earlier town is built anew.
    if (Vek::Object* old = scripts->FindObject(VekString(kModuleName), Vek::ScriptModule::StaticGetClass()))
        scripts->RemoveObject(old);
    m_ScriptModule = new Vek::ScriptModule(VekString(kModuleName));
    m_ScriptModule->InsertObject(new Vek::ScriptFile(VekString(kScriptPath)), VEK_GROUP_DEFAULT, 0);
    scripts->InsertObject(m_ScriptModule.Get());
    m_ScriptModule->ProcessSources();
    if (!m_ScriptModule->Build()) Root::Get()->Log(Vek::kLogError, "Town Script not compiled.");
}

bool KryTownClassic::PlayTownSong() {
    asIScriptFunction* song = FindFunction(m_ScriptModule.Get(), "void TownSong()");
    if (!song) {
        Root::Get()->Log(Vek::kLogError, "KryTownClassic::PlayTownSong -> the town song has no void TownSong()");
        return false;
    }
    if (!m_TownSongPlaying) {
        m_SavedNormalWindTime = m_NormalWindTime;
        m_SavedHurricaneTime = m_HurricaneTime;
        m_SavedGustTimer = m_GustTimer;
    }
    m_TownSongPlaying = true;
    SetCinematicMode(true);
    UpdateHealerVials();
    m_Interaction = false;
    ResetCrowNotes();
    m_NormalWindTime = {kEndlessCalm, kEndlessCalm + 1};
    m_GustTimer = kEndlessCalm;
    Root::Get()->Log(Vek::kLogInfo, "KryTownClassic -> the town song begins");
    if (KryCallScriptFunction(song)) return true;
    // A song that fails to start gives the town back to the player.
    EndTownSong();
    return false;
}

void KryTownClassic::EndTownSong() {
    if (!m_TownSongPlaying) return;
    m_TownSongPlaying = false;
    SetCinematicMode(false);
    UpdateHealerVials();
    m_Interaction = true;
    m_NormalWindTime = m_SavedNormalWindTime;
    m_HurricaneTime = m_SavedHurricaneTime;
    m_GustTimer = m_SavedGustTimer;
    Root::Get()->Log(Vek::kLogInfo, "KryTownClassic -> the town song ends");
}

void KryTownClassic::AddFunctionCall(const VekString& declaration, s32 argument, f32 delay) {
    m_FunctionCalls.push_back({declaration, argument, delay});
}

void KryTownClassic::AnimateToFrame(const VekString& frame, f32 seconds) {
    KryTownCameraFrame* to = FindCameraFrame(frame.c_str());
    KryTownCameraFrame* from = m_Target ? m_Target : m_Current;
    if (!to || !from) return;
    m_Moves.clear();
    QueueCameraMove(from, to, 0, seconds);
    StartMoves(seconds <= 0);
}

void KryTownClassic::FadeVolumetric(bool fadeIn, f32 seconds) {
    m_CoverFadingIn = fadeIn;
    m_CoverTime = m_CoverDuration = seconds;
}

f32 KryTownClassic::GetVolumetricFade() const {
    if (!m_TownSongPlaying || m_CoverDuration <= 0) return 0;
    const f32 f = std::clamp(m_CoverTime / m_CoverDuration, 0.0f, 1.0f);
    return m_CoverFadingIn ? 1.0f - f : f;
}

void KryTownClassic::ForceGust() {
    m_SavedHurricaneTime = m_HurricaneTime;
    m_Hurricane = false;
    m_GustTimer = 0;
}

void KryTownClassic::UpdateFunctionCalls(f32 dt) {
    // Calls added meanwhile are counted down from the next update on.
    const size_t count = m_FunctionCalls.size();
    for (size_t i = count; i-- > 0;) {
        m_FunctionCalls[i].m_Delay -= dt;
        if (m_FunctionCalls[i].m_Delay > 0) continue;
        const FunctionCall call = m_FunctionCalls[i];
        m_FunctionCalls.erase(m_FunctionCalls.begin() + std::ptrdiff_t(i));
        if (call.m_Declaration == "END") {
            EndTownSong();
            continue;
        }
        if (asIScriptFunction* f = FindFunction(m_ScriptModule.Get(), call.m_Declaration.c_str()))
            KryCallScriptFunctionInt(f, call.m_Argument);
    }
}

void KryTownClassic::SetCinematicMode(bool on) {
    Root::Get()->Log(Vek::kLogInfo, "KryTownClassic::SetCinematicMode(%d)", on ? 1 : 0);
    if (on == m_Cinematic) return;
    m_Cinematic = on;
    const KryGameHooks& hooks = KryGetGameHooks();
    if (on) {
        if (hooks.m_LowerBarHide) hooks.m_LowerBarHide(0.5f);
        m_SkipProgress = -10.0f;
    } else {
        KryDungeonGame::Get().LowerBarRestore();
    }
    if (LumApp* app = LumApp::Get()) app->m_CinematicMode = on;
    if (auto hide = KryGetDungeonHooks().m_FeedbackButtonHide) hide(on);
}

void KryTownClassic::DrawOverlay() {
    if (f32 shown = 1; m_TownSongPlaying && KryDungeonGame::Get().GetLowerBarShown(shown)) KryDrawLetterbox(shown);
    if (m_Cinematic && m_SkipProgress > 0) KryDrawSkipPrompt(m_SkipProgress, 0, 15);
}

void KryTownClassic::UpdateCinematicSkip(f32 dt) {
    Vek::InputState& input = Root::Get()->GetInput();
    input.m_InputBlocked = 0;
    input.m_UnblockAtEndOfFrame = 0;
    if (m_SkipProgress <= -10.0f && input.IsAnyKeyPressed()) m_SkipProgress = 0;
    if (m_SkipProgress < 5.0f) {
        if (!input.IsAnyKeyDown() || m_SkipProgress < -1.0f) {
            m_SkipProgress -= 2.0f * dt;
            if (m_SkipProgress <= 0) m_SkipProgress = -10.0f;
        } else {
            m_SkipProgress = std::min(m_SkipProgress + 2.0f * dt, 1.5f);
            if (m_SkipProgress >= 1.5f) {
                m_SkipProgress = 5.0f;
                KryDungeonGame::Get().StopSubtitles();
            }
        }
    }
    if (m_SkipProgress >= 5.0f) {
        // Skipped: what the song tells is given, and the town starts anew.
        Root::Get()->Log(Vek::kLogInfo, "KryTownClassic -> the town song is skipped");
        if (KryvaneGame* game = KryvaneGame::Get(); game && game->m_CurrentCharacter)
            for (u32 g = 18; g <= 21; ++g)
                if (game->m_CurrentCharacter->GetGossipState(g) == 0) game->m_CurrentCharacter->SetGossipState(g, 1);
        SetCinematicMode(false);
        if (LumApp* app = LumApp::Get())
            app->InsertObject(Vek::RefPtr<Vek::Object>(new KryTownTownTransition()).Get(), VEK_GROUP_DEFAULT, 0);
    }
    input.m_InputBlocked = 1;
    input.m_UnblockAtEndOfFrame = 1;
}

namespace {

void PlayCheerStream(const char* path) {
    if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists()) sounds->PlayStream(1.0f, VekString(path), 0);
}

}  // namespace

void KryTownClassic::StartJoy(s8 kind) {
    if (kind < 0) return;
    m_Interaction = false;
    // The persons hop for joy; a closed house opens for its person instead.
    for (s32 person : {kTownBarmaid, kTownHealer, kTownGypsy, kTownSage}) {
        if ((person == kTownHealer || person == kTownGypsy) && !IsHouseOpened(person))
            RevealNPC(false, person);
        else if (KrYTownCharacterBillboard* b = KrYTownCharacterBillboard::ForPerson(person))
            b->Joy();
    }
    PlayCheerStream(kind == 2 ? "music\\jingle_victory.ogg" : "music\\jingle_victory_short.ogg");
    TriggerJoyParticles(kind == 2);
    m_JoyTimer = 0;
    for (const char* s :
         {"sound_kry\\town_cheers.ogg", "voices\\healer_joy.ogg", "voices\\sage_joy.ogg", "voices\\fortune_joy.ogg"})
        PlayCheerStream(s);
    Root::Get()->Log(Vek::kLogInfo, "KryTownClassic -> the town cheers");
}

void KryTownClassic::UpdateJoy(f32 dt) {
    const f32 t0 = m_JoyTimer, t1 = m_JoyTimer += dt;
    static const struct {
        f32 m_At;
        const char* m_Voice;
    } kVoices[] = {{1.5f, "voices\\barmaid_joy.ogg"},
                   {3.5f, "voices\\healer_joy.ogg"},
                   {5.0f, "voices\\fortune_joy.ogg"},
                   {6.5f, "voices\\sage_joy.ogg"}};
    for (const auto& v : kVoices)
        if (t0 < v.m_At && t1 >= v.m_At) PlayCheerStream(v.m_Voice);
    if (t1 < 10.0f) return;
    // Each settles back to standing in a time of its own.
    static const struct {
        s32 m_Person;
        f32 m_Blend;
    } kSettle[] = {{kTownBarmaid, 1.0f}, {kTownHealer, 0.7f}, {kTownGypsy, 1.1f}, {kTownSage, 0.9f}};
    for (const auto& p : kSettle)
        if (KrYTownCharacterBillboard* b = KrYTownCharacterBillboard::ForPerson(p.m_Person)) b->EndJoy(p.m_Blend);
    m_JoyTimer = -1;
    // After a cheer in the last tileset the fortune teller calls the hero.
    KryvaneGame* root = KryvaneGame::Get();
    KryCharacter* ch = root ? root->m_CurrentCharacter : nullptr;
    const KryFlexiGame* game = ch ? ch->GetOpenGame() : nullptr;
    if (!game || game->GetTileset() != 2) {
        m_Interaction = true;
        return;
    }
    Root::Get()->Log(Vek::kLogInfo, "KryTownClassic -> the fortune teller calls the hero");
    MoveToCameraFrame(kToGypsy);
    ch->SetGossipState(32, 1);
    KryOpenNPCWindow(kTownGypsy, 0, 0);
}

void KryTownClassic::CelebrateQuest(u8 tileset) {
    if (tileset < 128) StartJoy(2);
}

bool KryTownClassic::Update(VekTime dt) {
    if (m_Cinematic && m_Enabled && m_Active) UpdateCinematicSkip(f32(dt));
    // The cheer holds the player's input while it lasts.
    if (m_JoyTimer >= 0 && m_Enabled && m_Active) {
        Root::Get()->GetInput().m_InputBlocked = true;
        UpdateJoy(dt);
    }
    if (m_Enabled && m_Active) UpdatePadInput();
    const bool ok = KryTown::Update(dt);
    if (m_TownSongPlaying && m_Enabled && m_Active) {
        UpdateFunctionCalls(dt);
        if (m_CoverTime > 0) m_CoverTime = std::max(0.0f, m_CoverTime - dt);
    }
    return ok;
}

KryTownClassic::~KryTownClassic() {
    UnregisterHotkeys();
    if (Vek::ScriptManager* scripts = Vek::ScriptManager::Get(); scripts && m_ScriptModule)
        scripts->RemoveObject(m_ScriptModule.Get());
}
