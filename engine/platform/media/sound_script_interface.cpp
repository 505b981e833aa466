/*
 * Gives scripts a reference-counted Sound type and two global functions that go through the sound
 * manager. A static registrar passes RegisterSoundScriptInterface on for the audio feature, and
 * that function binds the small wrappers above it, whose parameters must match the declaration
 * strings.
 */
#include "engine/platform/media/sound_script_interface.h"

#include "engine/core/script/core_script_interface.h"
#include "engine/core/script/script_features.h"
#include "engine/platform/media/sound_manager.h"

#include <string>

namespace Vek {

namespace {

s32 SoundPlay(Sound* sound, f32 gain, f32 pan, bool loop, f32 pitch, u32 group, f32 delay, bool raw, bool force) {
    return sound->Play(gain, pan, loop, pitch, group, delay, raw, force);
}

// Returns the same object with one more reference, because the script releases a handle it
// receives as Object@.
Object* SoundToObject(Sound* sound) {
    sound->AddRef();
    return sound;
}

// The script engine adds its own reference to the handle; letting it go
// does not unload a sound that nobody else holds.
Sound* ScriptGetSound(const std::string& name) { return SoundManager::Get()->GetKeptSound(name); }

// Scripts cannot choose the last two arguments, which stay 0.0f and false.
void ScriptPlaySound(const std::string& name, f32 gain, f32 pan, f32 pitch, u32 group) {
    SoundManager::Get()->PlaySound(name, gain, pan, pitch, group, 0.0f, false);
}

const ScriptFeatureRegistrar s_AudioFeatures(kScriptFeatureAudio, 100, &RegisterSoundScriptInterface);

}  // namespace

void RegisterSoundScriptInterface(asIScriptEngine* e) {
    // Registered once per engine, however often the device starts.
    if (e->GetTypeInfoByName("Sound")) return;
    e->SetDefaultAccessMask(kScriptFeatureAudio);
    RegisterScriptRefType(e, "Sound", Sound::StaticGetClass());
    RegisterObjectScriptMethods(e, "Sound");
    // SoundPlay takes the object as its first parameter, hence OBJFIRST.
    e->RegisterObjectMethod("Sound", "s32 Play(f32=1.0f,f32=0.0f,bool=false,f32=1.0f,u32=0,f32=0.0f,bool=false,bool=false)",
                            asFUNCTION(SoundPlay), asCALL_CDECL_OBJFIRST);
    e->RegisterObjectMethod("Sound", "Object@ opImplCast()", asFUNCTION(SoundToObject), asCALL_CDECL_OBJLAST);
    e->SetDefaultNamespace("SoundManager");
    e->RegisterGlobalFunction("Sound@+ GetSound(const string &in)", asFUNCTION(ScriptGetSound), asCALL_CDECL);
    e->RegisterGlobalFunction("void PlaySound(const string &in,f32=1.0f,f32=0.0f,f32=1.0f,u32=0)",
                              asFUNCTION(ScriptPlaySound), asCALL_CDECL);
    // Back to the global namespace, or later registrations on this engine would land in
    // SoundManager.
    e->SetDefaultNamespace("");
}

}  // namespace Vek
