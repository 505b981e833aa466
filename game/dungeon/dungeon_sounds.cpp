// Positional sounds with the level's categorised sound set, the per-frame
// merging and loudness gate, and the objects put into the grid for particle
// effects and spoken dialogues.

#include "engine/core/files/decoded_files.h"
#include "engine/core/files/file.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/core/root/root_hooks.h"
#include "engine/platform/media/audio_device.h"
#include "engine/platform/media/sound.h"
#include "engine/platform/media/sound_manager.h"
#include "game/app/kryvane_game.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/dungeon_startup.h"
#include "game/dungeon/kry_dungeon_base.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// One category with the files it may pick from. The names are raw pointers because they point at
// string literals, which live as long as the program.
struct SoundFiles {
    s32 m_Category;
    u8 m_Priority;
    std::vector<const char*> m_Files;
};

// Files below "sound_kry\", without ".ogg"; "%" stands for 0 to 4.
const std::vector<SoundFiles>& SoundSet() {
    // Built once, on the first call, and shared by reference from then on. Two tables feed it: one
    // whose rows carry their category number, and one whose rows are numbered by position.
    static const std::vector<SoundFiles> set = [] {
        // The number is written in each row because the order and the range have gaps: 7 stands
        // before 6, and 13 has no row, so ForEachSoundFile never visits it.
        std::vector<SoundFiles> s = {
            {0, KDSP_LOW, {"hit_paw1", "hit_paw2", "hit_paw3"}},
            {1, KDSP_LOW, {"hit_crust1", "hit_crust2", "hit_crust3"}},
            {2, KDSP_LOW, {"hit_wet1", "hit_wet1", "hit_wet3"}},
            {3, KDSP_LOW, {"hit_player1", "hit_player2", "hit_player3"}},
            {4, KDSP_LOW, {"hit_hard1", "hit_hard2", "hit_hard3"}},
            {5, KDSP_LOW, {"hit_armor1", "hit_armor2", "hit_armor3"}},
            {7, KDSP_LOW, {"hit_fire1", "hit_fire2", "hit_fire3"}},
            {6, KDSP_LOW, {"ice_hit"}},
            {8, KDSP_LOW, {"blood_splat_1", "blood_splat_2"}},
            {9, KDSP_MEDIUM, {"exp_charge"}},
            {10, KDSP_MEDIUM, {"barrel_crash0", "barrel_crash1"}},
            {11, KDSP_MEDIUM, {"barrel_exp"}},
            {12, KDSP_LOW, {"debris_impact0", "debris_impact1", "debris_impact2"}},
            {14, KDSP_MEDIUM, {"dung_footstep%"}},
            {15, KDSP_LOW, {"skel_footstep%"}},
            {16, KDSP_LOW, {"arm_footstep%"}},
            {17, KDSP_LOW, {"hoof_footstep%"}},
            {18, KDSP_LOW, {"snake_footstep%"}},
            {19, KDSP_LOW, {"spider_footstep%"}},
            {20, KDSP_LOW, {"zomb_footstep%"}},
            {21, KDSP_MEDIUM, {"boss_footstep%"}},
        };
        // A row's place decides its category. The first row becomes 22, so the web throw in the
        // fourth row is 25 and "bomb_exp" in the eighth is 29. Inserting or removing a row in the
        // middle renumbers everything after it, so new rows belong at the end. A row may still
        // hold several files.
        const std::vector<std::vector<const char*>> single = {
            {"missile_throw"},
            {"missile_throw_magic"},
            {"missile_throw_slimy"},
            {"missile_throw_web1", "missile_throw_web2"},
            {"missile_arrow_hit"},
            {"missile_web_land"},
            {"crd_bomb_throw"},
            {"bomb_exp"},
            {"spear_floor"},
            {"trap_arm"},
            {"missile_arrow"},
            {"missile_arrow_fire"},
            {"missile_arrow_ice"},
            {"missile_arrow_poison"},
            {"missile_arrow_epic"},
            {"missile_ice_bolt"},
            {"missile_fire_bolt"},
            {"missile_poison_bolt"},
            {"missile_magic"},
            {"arcane_bolt"},
            {"missile_arrow_wall"},
            {"missile_magic_reflect"},
            {"missile_magic_hit"},
            {"arcane_bolt_hit"},
            {"holy_hit"},
            {"missile_deflect"},
            {"shield_hit"},
            {"shield_block"},
            {"shield_mag_block"},
            {"shield_appear"},
            {"shield_mag_appear"},
            {"shield_destroy"},
            {"shield_mag_destroy"},
            {"drop_turd"},
            {"drop_gold0"},
            {"drop_gold1"},
            {"drop_gold2"},
            {"drop_chalice"},
            {"drop_chalice2"},
            {"drop_card"},
            {"drop_vial"},
            {"drop_hourglass"},
            {"drop_bomb"},
            {"drop_quiver"},
            {"drop_scroll"},
            {"card_diamond_0"},
            {"drop_bag"},
            {"drop_key"},
            {"drop_precious_stone"},
            {"drop_pickup"},
            {"drop_chalice_pickup"},
            {"drop_chalice2_pickup"},
            {"point_added_mana"},
            {"point_added"},
            {"meteor_swoosh"},
            {"boulder_destroy"},
            {"boulder_crack"},
            {"boulder_fall"},
            {"boss\\urn_trigger"},
            {"boss\\urn_crush1", "boss\\urn_crush2"},
        };
        // Continues right after 21, the highest number of the table above; a new explicit row with
        // 22 or more would share its category with one of these.
        s32 category = 22;
        for (const auto& files : single) s.push_back({category++, KDSP_MEDIUM, files});
        return s;
    }();
    return set;
}

}  // namespace

// A file that is missing or is not a sound is skipped quietly, so a category can end up with fewer
// entries or none. Nothing looks for duplicates: a file added twice gets two entries and is picked
// twice as often.
void KryDungeonBase::AddSound(s32 category, const char* file, u8 priority) {
    Vek::SoundManager* manager = Vek::SoundManager::Get();
    Vek::Sound* sound = Vek::VekCast<Vek::Sound>(manager->GetResource(VekString(file), false));
    if (!sound) return;
    KryDungSoundEntry entry;
    entry.m_Sound = sound;
    entry.m_Priority = priority;
    m_Sounds[category].push_back(std::move(entry));
}

// The single place where table names become paths. PrepareSoundFiles and LoadSounds both walk
// through it, so the files prepared are exactly the files loaded, in the same order. The path
// passed to fn is a temporary, which a callback must copy if it wants to keep it.
void KryDungeonBase::ForEachSoundFile(const std::function<void(s32 category, u8 priority, const VekString& path)>& fn) {
    char path[128];
    for (const SoundFiles& s : SoundSet())
        for (const char* file : s.m_Files) {
            // Only the first "%" is replaced; the text on both sides of it is kept.
            const VekString name(file);
            const size_t at = name.find('%');
            if (at == VekString::npos) {
                std::snprintf(path, sizeof(path), "sound_kry\\%s.ogg", file);
                fn(s.m_Category, s.m_Priority, path);
                continue;
            }
            // "dung_footstep%" splits at index 13 and yields sound_kry\dung_footstep0.ogg to
            // sound_kry\dung_footstep4.ogg, all reported under category 14. GetRandomSound can
            // then choose among five entries.
            for (s32 i = 0; i < 5; ++i) {
                std::snprintf(path, sizeof(path), "sound_kry\\%s%d%s.ogg", name.substr(0, at).c_str(), i,
                              name.substr(at + 1).c_str());
                fn(s.m_Category, s.m_Priority, path);
            }
        }
}

void KryDungeonBase::PrepareSoundFiles() {
    ForEachSoundFile([](s32, u8, const VekString& path) { Vek::Sound::PrepareFile(path); });
}

void KryDungeonBase::LoadSounds() {
    // All of them decode on workers while they are loaded in turn.
    const Vek::DecodedFiles::Scope decoded;
    // The whole list is prepared before the first sound is loaded, which lets the workers run
    // ahead of the loop below. The scope object stands until the end of the function and so covers
    // both passes.
    PrepareSoundFiles();
    ForEachSoundFile(
        [this](s32 category, u8 priority, const VekString& path) { AddSound(category, path.c_str(), priority); });
}

// Looks the category up with find, because operator[] would create an empty category for an
// unknown number. Unknown and empty categories both give an entry without a sound, which the
// caller has to test; the same test keeps the modulo below from dividing by zero.
KryDungSoundEntry KryDungeonBase::GetRandomSound(s32 category) {
    auto it = m_Sounds.find(category);
    if (it == m_Sounds.end() || it->second.empty()) return {};
    const std::vector<KryDungSoundEntry>& entries = it->second;
    return entries[Vek::GetRandomEngine().Next() % entries.size()];
}

void KryDungeonBase::PlayRandomSoundOfType(s32 category, f32 delay, f32 x, f32 y, f32 volume, f32 pitch) {
    if (m_Sounds.empty()) return;
    // Frozen hits vary in both volume (80 to 100 percent) and pitch (90 to 110 percent), debris in
    // pitch alone, so that quick repeats do not sound identical.
    if (category == KDST_HIT_FROZEN) volume *= Vek::RandFloat(0.8f, 1.0f);
    if (category == KDST_HIT_FROZEN || category == KDST_DEBRIS) pitch *= Vek::RandFloat(0.9f, 1.1f);
    const KryDungSoundEntry entry = GetRandomSound(category);
    if (entry.m_Sound) PlayDungSound(entry.m_Sound.Get(), {x, y}, volume, pitch, delay, entry.m_Priority);
}

// Volume and pan of a sound at a point, as heard from the camera. With a view 1600 wide at zoom 1,
// r is 1280 and the full-volume core reaches 320. A sound 800 to the right then gets 1 - (800 -
// 320) / (1280 - 320) = 0.5 of the volume and a pan of 800 / 1280 = 0.625. distanceScale
// multiplies the squared distance, so 4 makes a sound count as twice as far away.
KrySoundAttenuation KryDungeonBase::ComputeSoundAttenuation(f32 distanceScale, f32 x, f32 y) const {
    KrySoundAttenuation a;
    a.m_Pitch = m_SoundPitchFactor;
    a.m_Pan = 0;
    const f32 w = (m_ViewRect[2] - m_ViewRect[0]) / GetViewZoom();
    const f32 r = 0.8f * w;
    const f32 cx = f32(m_CameraX), cy = f32(m_CameraY);
    const f32 d2 = ((cy - y) * (cy - y) + (cx - x) * (cx - x)) * distanceScale;
    // Written as a negated comparison so that a NaN distance also ends in silence.
    if (!(d2 <= r * r)) {
        a.m_Volume = 0;
        return a;
    }
    a.m_Volume = m_SoundVolumeFactor;
    a.m_Pan = r != 0 ? (x - cx) / r : 0;
    const f32 inner = 0.25f * r;
    if (d2 > inner * inner) a.m_Volume *= 1.0f - (std::sqrt(d2) - inner) / (r - inner);
    return a;
}

// The -1 for a missing sound or audio device is the same value FlushDungSounds checks for, so a
// sound that did not start adds nothing to the loudness.
s32 KryDungeonBase::PlaySoundInstance(Vek::Sound* sound, f32 volume, f32 pan, f32 pitch, f32 delay, bool force) {
    if (!sound || !Vek::Audio::IsAvailable()) return -1;
    return sound->Play(volume, pan, false, pitch, 0, delay, false, force);
}

// Two ways lead on from here. A delayed sound is started at once with its delay and skips both
// merging and loudness gate, so its priority goes unused. An undelayed one only waits in
// m_PlayingSounds until FlushDungSounds plays it.
void KryDungeonBase::PlayDungSound(Vek::Sound* sound, Vek::Point2D_f32 pos, f32 volume, f32 pitch, f32 delay,
                                   u8 priority) {
    if (!sound) return;
    const KrySoundAttenuation a = ComputeSoundAttenuation(1.0f, pos.m_X, pos.m_Y);
    const f32 v = a.m_Volume * volume;
    // Inaudible requests stop here, NaN included, so every queued volume is above 0.001. That
    // keeps the weights in the merge below above zero and its division valid.
    if (!(v > 0.001f)) return;
    if (delay > 0) {
        PlaySoundInstance(sound, v, a.m_Pan, pitch * a.m_Pitch, delay, delay > 0.02f);
        return;
    }
    // The key is the sound itself, so each sound starts at most once per flush however often it is
    // asked for. The first request sets the pitch; later ones change only volume, pan, priority
    // and count.
    auto [it, added] = m_PlayingSounds.try_emplace(sound);
    KryPendingSound& p = it->second;
    if (added) {
        p.m_Sound = sound;
        p.m_Volume = v;
        p.m_Pan = a.m_Pan;
        p.m_Pitch = pitch * a.m_Pitch;
        p.m_Priority = priority;
        p.m_Count = 1;
        return;
    }
    // The pan becomes an average weighted by priority, count and volume. With equal priorities, a
    // first request of volume 0.8 and pan -0.5 and a second of 0.4 and 0.4 give (-0.4 + 0.16) /
    // 1.2 = -0.2. The old weight must be taken before volume and priority are raised below.
    const f32 wOld = (f32(p.m_Priority) * 0.25f + 0.5f) * f32(p.m_Count) * p.m_Volume;
    const f32 wNew = (f32(priority) * 0.25f + 0.5f) * v;
    // The louder request wins; volumes are not added, so twenty equal hits in one frame are as
    // loud as one.
    p.m_Volume = std::max(p.m_Volume, v);
    p.m_Pan = (p.m_Pan * wOld + a.m_Pan * wNew) / (wNew + wOld);
    p.m_Priority = std::max<u16>(p.m_Priority, priority);
    // Stops at 65535, as wrapping to 0 would wipe out the weight of all earlier requests.
    if (p.m_Count < 0xFFFF) ++p.m_Count;
}

// Takes a full path such as "sound_kry\icycle.ogg", not a category, and passes a medium priority.
// The delay comes before the position here, the other way round from PlayDungSound.
void KryDungeonBase::PlayDungSoundByName(const char* name, f32 delay, f32 x, f32 y, f32 volume, f32 pitch) {
    if (!name) return;
    // The manager keeps a sound that nobody else holds loaded.
    Vek::Sound* sound = Vek::SoundManager::Get()->GetKeptSound(VekString(name));
    if (sound) PlayDungSound(sound, {x, y}, volume, pitch, delay, KDSP_MEDIUM);
}

// Plays what PlayDungSound gathered since the last flush. m_Loudness remembers recent volume and
// fades in proportion to itself: 20 with a dt of 0.05 drops to 19. A dt above 1 would take it
// below zero, which the clamp catches.
void KryDungeonBase::FlushDungSounds(f32 dt) {
    if (m_Loudness > 0)
        m_Loudness -= m_Loudness * dt;
    else
        m_Loudness -= dt;
    m_Loudness = std::max(0.0f, m_Loudness);
    f32 sum = 0;
    for (auto& [sound, p] : m_PlayingSounds) {
        // High priority is forced and ignores the gate, yet its volume still counts and so can
        // hold back lower sounds in later flushes.
        if (p.m_Priority == KDSP_HIGH) {
            PlaySoundInstance(sound, p.m_Volume, p.m_Pan, p.m_Pitch, 0, true);
            sum += p.m_Volume;
        } else if (p.m_Priority < KDSP_HIGH) {
            // The louder a sound, the more recent noise it may cut through. At volume 1 a low one
            // is dropped above a loudness of 10 and a medium one above 15; at volume 0.2 the
            // limits are 6 and 9.4.
            const f32 k = p.m_Priority == KDSP_LOW ? 5.0f : 7.0f, c = p.m_Priority == KDSP_LOW ? 5.0f : 8.0f;
            if (m_Loudness > k * p.m_Volume + c) continue;
            if (PlaySoundInstance(sound, p.m_Volume, p.m_Pan, p.m_Pitch, 0, false) != -1) sum += p.m_Volume;
        }
    }
    // Added after the loop, so sounds of one flush are all measured against the same loudness and
    // the order of the map has no effect.
    m_Loudness += sum;
    // Sounds the gate refused are forgotten too, not retried in the next frame.
    m_PlayingSounds.clear();
}

// The new effect arrives with a reference that belongs to this function and is released once the
// grid has had its chance to take the object. The pointer returned is therefore borrowed from the
// level; a refused effect gives null.
KryDungObj* KryDungeonBase::AddFxToObj(const char* effect, KryDungObj* obj, bool attach, bool inFront, f32 start,
                                       bool marked) {
    const KryDungeonHooks& hooks = KryGetDungeonHooks();
    if (!obj || !effect || !hooks.m_MakePartFx) return nullptr;
    KryDungObj* fx = hooks.m_MakePartFx(effect, start);
    if (!fx) return nullptr;
    if (attach) {
        if (hooks.m_AttachPartFx) hooks.m_AttachPartFx(fx, obj, inFront);
    } else {
        // An unattached effect is placed once, one unit to the larger or smaller Y side of the
        // object, and does not follow it.
        fx->SetPos(obj->m_X, inFront ? obj->m_Y + 1.0f : obj->m_Y - 1.0f);
    }
    // Copies one bit both ways: the effect gains the player-step flag if the object has it and
    // loses it if not.
    fx->m_Flags = (fx->m_Flags & ~u32(kDungObjPlayerStep)) | (obj->m_Flags & kDungObjPlayerStep);
    // A marked effect moves from the main pass to the floor pass. The flags are changed before
    // AddObject, so the grid receives the effect in its final state.
    if (marked) {
        if (hooks.m_MarkPartFx) hooks.m_MarkPartFx(fx);
        fx->m_Flags = (fx->m_Flags | kDungObjRenderFloor) & ~u32(kDungObjRenderMain);
    }
    const bool added = AddObject(fx, false);
    fx->Release();
    return added ? fx : nullptr;
}

KryDungObj* KryDungeonBase::AddFxOnPos(const char* effect, Vek::Point2D_f32 pos, f32 start, bool marked) {
    const KryDungeonHooks& hooks = KryGetDungeonHooks();
    if (!effect || !hooks.m_MakePartFx) return nullptr;
    KryDungObj* fx = hooks.m_MakePartFx(effect, start);
    if (!fx) return nullptr;
    fx->SetPos(pos.m_X, pos.m_Y);
    if (marked) {
        if (hooks.m_MarkPartFx) hooks.m_MarkPartFx(fx);
        fx->m_Flags = (fx->m_Flags | kDungObjRenderFloor) & ~u32(kDungObjRenderMain);
    }
    const bool added = AddObject(fx, false);
    fx->Release();
    return added ? fx : nullptr;
}

void KryDungeonBase::AddDialog(const char* text, const char* voice, u32 speakerKind, bool flag, f32 fadeTime) {
    static const u32 kSpeakers[11] = {897, 890, 891, 892, 1006, 1007, 1008, 893, 894, 895, 896};
    auto make = KryGetDungeonHooks().m_MakeDialog;
    if (!make) return;
    // Kinds count from 1, the table from 0: kind 5 reads entry 4, which is 1006. Kind 0 and kinds
    // above 11 fall back to 256 and keep the default colour, as do kinds 2 to 4.
    const u32 speaker = speakerKind >= 1 && speakerKind <= 11 ? kSpeakers[speakerKind - 1] : 256;
    Vek::Color color(40, 160, 40, 200);
    if (speakerKind == 1 || (speakerKind >= 8 && speakerKind <= 10))
        color = Vek::Color(155, 0, 0, 200);
    else if (speakerKind >= 5 && speakerKind <= 7)
        color = Vek::Color(240, 0, 180, 200);
    else if (speakerKind == 11)
        color = Vek::Color(252, 218, 146, 200);
    KryDungObj* dialog = make(text, voice, speaker, color, fadeTime, flag);
    if (!dialog) return;
    // The dialog starts at the aim point of whatever the camera follows, or at the camera itself
    // when that target is gone or was never set.
    if (KryDungObj* target = m_CameraTarget.Get()) {
        const Vek::Point2D_f32 p = target->GetAimPos();
        dialog->SetPos(p.m_X, p.m_Y);
    } else {
        dialog->SetPos(f32(m_CameraX), f32(m_CameraY));
    }
    AddObject(dialog, false);
    dialog->Release();
}

namespace {

// Stricter than AddVoiceLine, which needs just a level: the question is answered with yes only
// once a player is in it.
bool CanAddVoiceLine() {
    KryDungeonBase* level = KryDungeonBase::GetCurrent();
    return level && level->GetPlayer();
}

// A line whose file no package holds is shown with its subtitle alone.
void AddVoiceLine(const VekString& subtitle, const VekString& file, u32 speakerKind, u32 flag, f32 fadeTime) {
    KryDungeonBase* level = KryDungeonBase::GetCurrent();
    if (!level) return;
    VekString voice;
    // The file is opened merely to learn whether it exists and is released at once. An empty name
    // skips the attempt, and in both failing cases voice stays empty.
    if (Vek::File* f = file.empty() ? nullptr : Vek::Root::Get()->OpenFile(file, false)) {
        f->Release();
        voice = file;
    }
    level->AddDialog(subtitle.c_str(), voice.c_str(), speakerKind, flag != 0, fadeTime);
}

}  // namespace

void KryInstallVoiceLines() {
    KryVoiceLineHooks& hooks = KryvaneGame::GetVoiceLineHooks();
    Vek::SetHookIfEmpty(hooks.m_CanAddDialog, &CanAddVoiceLine);
    Vek::SetHookIfEmpty(hooks.m_AddDialog, &AddVoiceLine);
    // The unary plus turns the lambda into a plain function pointer, the same kind of argument as
    // the two calls above. GetIfExists keeps a voice line from creating a sound manager; without
    // one the line stays silent.
    Vek::SetHookIfEmpty(
        hooks.m_PlaySound, +[](const VekString& file) {
            if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists())
                sounds->PlaySound(file, 1.0f, 0.0f, 1.0f, 0);
        });
}
