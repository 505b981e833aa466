/*
 * Serves sounds and streams by path and drives them from Update. Sounds are cached by the resource
 * manager base, while streams live in m_Streams, whose entries add ownership, fade and release
 * state. Playing instances sit in m_ActiveSources as raw pointer pairs, and Update returns their
 * sources and records once OpenAL reports them stopped. An update counts down replay timers, then
 * runs delayed starts, then advances streams, then collects stopped sources. A stream entry holds
 * no reference by itself, but a running fade and the release-when-stopped flag stand for one each.
 * Releasing a stream may therefore remove its entry in the middle of an operation.
 */
#include "engine/platform/media/sound_manager.h"

#include "engine/core/files/file.h"
#include "engine/core/object/class.h"
#include "engine/core/object/property.h"
#include "engine/core/root/root.h"
#include "engine/platform/media/audio_device.h"
#include "engine/platform/media/sound_stream.h"

#include <AL/al.h>

#include <algorithm>

namespace Vek {

namespace {

void RegisterSoundManagerProperties(CppClass* c) {
    c->AddGroupProperty(
        new GroupProperty("Sounds", 0, SoundManager::kGroupSounds, Sound::StaticGetClass()));
    c->AddGroupProperty(
        new GroupProperty("Streams", 0, SoundManager::kGroupStreams, SoundStream::StaticGetClass()));
    c->AddFunctionProperty(new FunctionProperty<SoundManager>("Reload All Sounds", &SoundManager::ReloadAllSounds));
}

bool IsStream(Object* obj) { return VekCast<SoundStream>(obj) != nullptr; }

// Fades shorter than this end at once.
constexpr f32 kInstantFade = 0.00001f;

}  // namespace

VEK_IMPLEMENT_CLASS(SoundManager, "SoundManager",
                    ClassSpec<SoundManager>()
                        .Props(&RegisterSoundManagerProperties)
                        .Base<ResourceManagerBase>())

SoundManager::SoundManager() {
    // The array has no initialiser in the class, so it is filled before the manager enters the
    // root.
    std::fill(std::begin(m_GroupVolumes), std::end(m_GroupVolumes), 1.0f);
    InsertIntoRoot();
}

// Streams go first, then the delayed starts, then the instances, and the kept sounds last.
// Instances have to stop before the kept sounds are released because m_ActiveSources holds plain
// Sound pointers.
SoundManager::~SoundManager() {
    // Every reference that an entry holds goes (a release may delete the
    // stream and its entry); streams that others still hold stop for good
    // and leave the manager.
    std::vector<std::pair<SoundStream*, s32>> held;
    for (StreamEntry& entry : m_Streams) {
        // Counts the references the entry stands for: a stream that is fading and also marked for
        // release gives 2, an idle one 0. A remaining fade of -1 or 0 both mean that no fade runs.
        // The marks are cleared at once so that no reference is given back twice.
        const s32 count = (entry.m_FadeRemaining > 0.0f ? 1 : 0) + (entry.m_ReleaseWhenStopped ? 1 : 0);
        entry.m_FadeRemaining = 0.0f;
        entry.m_ReleaseWhenStopped = 0;
        if (count) held.emplace_back(entry.m_Stream, count);
    }
    // Releases run from a separate list because a release can erase entries of m_Streams.
    // FindEntry compares addresses without touching the stream, so the loop stops as soon as a
    // release has removed it.
    for (auto [stream, count] : held)
        for (s32 i = 0; i < count && FindEntry(stream); ++i) stream->Release();
    while (!m_Streams.empty()) {
        SoundStream* stream = m_Streams.front().m_Stream;
        m_Streams.pop_front();
        UnlinkChild(stream, kGroupStreams);
        stream->DropSource();
    }
    while (m_Delayed) {
        DelayedStart* next = m_Delayed->m_Next;
        m_DelayedPool.Delete(m_Delayed);
        m_Delayed = next;
    }
    StopAllInstances();
    ReleaseKeptSounds();
}

// Does the part of the shutdown that concerns sounds before the base class runs. The destructor
// repeats both calls, which then find empty lists unless something was added in between.
void SoundManager::DeleteThis() {
    StopAllInstances();
    ReleaseKeptSounds();
    ResourceManager<Sound, Object>::DeleteThis();
}

// StopAll has to take the sound's pairs out of m_ActiveSources, as ReleaseSource does. A pair that
// stayed at the back would keep this loop running for ever.
void SoundManager::StopAllInstances() {
    while (!m_ActiveSources.empty()) m_ActiveSources.back().second->StopAll();
}

Object* SoundManager::GetResource(const VekString& path, bool addRef, Class* cls) {
    if (!Audio::IsAvailable()) return nullptr;
    // The request has no owner and does not insist on a new stream, so it shares the first listed
    // stream of that path, even one that an owner has claimed.
    if (cls && cls->IsKindOf(SoundStream::StaticGetClass())) return GetStream(path, nullptr, false, addRef);
    return ResourceManager<Sound, Object>::GetResource(path, addRef, cls);
}

bool SoundManager::ReloadResource(Object* resource) {
    SoundStream* stream = VekCast<SoundStream>(resource);
    if (!stream) return ResourceManager<Sound, Object>::ReloadResource(resource);
    const VekString& name = static_cast<Object*>(stream)->GetName();
    File* file = Root::Get()->OpenFile(name, true);
    if (!file) {
        Root::Get()->Log(kLogWarning, "Reload resource failed for SoundStream %s (file not found)", name.c_str());
        return false;
    }
    file->SetName(name);
    const bool ok = stream->Load(file);
    // The file is released whether the load worked or not. A failed reload leaves the stream in
    // the list.
    file->Release();
    if (!ok) Root::Get()->Log(kLogWarning, "Reload resource failed for SoundStream %s", name.c_str());
    return ok;
}

// Returns how many sounds were listed, including those whose reload failed. Streams are not
// reloaded here.
s32 SoundManager::ReloadAllSounds() {
    std::vector<Object*> sounds;
    EnumObjects(kGroupSounds, sounds);
    for (Object* sound : sounds) ReloadResource(sound);
    return s32(sounds.size());
}

void SoundManager::PlaySound(const VekString& name, f32 gain, f32 pan, f32 pitch, u32 group, f32 delay, bool force) {
    if (Sound* sound = GetKeptSound(name)) sound->Play(gain, pan, false, pitch, group, delay, false, force);
}

// The reference from GetResource decides who keeps the sound. On a first call for an unheld sound
// the count is 1 and the reference moves to m_KeptSounds. On the next call the count is 2, so the
// new reference is dropped and the sound is not listed twice.
Sound* SoundManager::GetKeptSound(const VekString& name) {
    Sound* sound = VekCast<Sound>(GetResource(name, true));
    if (!sound) return nullptr;
    // A sound that nobody else holds keeps this reference and stays loaded;
    // the manager gives it up when it shuts down.
    if (sound->GetRefCount() > 1)
        sound->Release();
    else
        m_KeptSounds.push_back(sound);
    return sound;
}

void SoundManager::ReleaseKeptSounds() {
    std::vector<Sound*> kept;
    // Swapped out first, so the member is already empty while the releases run and a second call
    // releases nothing again.
    kept.swap(m_KeptSounds);
    for (Sound* sound : kept) sound->Release();
}

void SoundManager::SetGroupVolume(u32 group, f32 volume) {
    if (group >= kGroupCount) {
        Root::Get()->Log(kLogError, "SoundManager::SetGroupVolume -> no volume group %u", group);
        return;
    }
    // Stored even while muted. GetGroupVolume goes on returning 0 until the mute ends, and the new
    // value applies then.
    m_GroupVolumes[group] = volume;
    ApplyGroupVolume(s32(group));
}

void SoundManager::SetMuted(bool muted) {
    if (m_Muted == u8(muted)) return;
    m_Muted = muted ? 1 : 0;
    ApplyGroupVolume(-1);
}

void SoundManager::ApplyGroupVolume(s32 group) {
    std::vector<Object*> sounds;
    EnumObjects(kGroupSounds, sounds);
    for (Object* obj : sounds) static_cast<Sound*>(obj)->ApplyGroupVolume(group);
    // Runs for the streams of all groups, whichever group was passed. Setting a stream's own
    // volume again leaves that volume as it was.
    for (StreamEntry& entry : m_Streams) entry.m_Stream->SetVolume(entry.m_Stream->GetVolume());
}

f32 SoundManager::GetGroupVolume(u32 group) const { return m_Muted ? 0.0f : GetUnmutedGroupVolume(group); }

f32 SoundManager::GetUnmutedGroupVolume(u32 group) const {
    return group < kGroupCount ? m_GroupVolumes[group] : 1.0f;
}

void SoundManager::SetPaused(bool resume) {
    std::vector<Object*> sounds;
    EnumObjects(kGroupSounds, sounds);
    for (Object* obj : sounds) {
        Sound* sound = static_cast<Sound*>(obj);
        for (u32 slot = 0; slot < sound->GetSlotCount(); ++slot) {
            SoundInstance* instance = sound->GetInstance(slot);
            // The flag is compared with the state wanted. When pausing, instances already marked
            // are skipped, so repeated calls add no second pause. When resuming, unmarked
            // instances are skipped, so pauses made elsewhere stay.
            if (!instance || instance->m_PausedByManager == u8(!resume)) continue;
            if (resume) {
                instance->m_PausedByManager = 0;
                sound->ResumeInstance(slot);
            } else {
                const s32 before = instance->m_PauseCount;
                sound->PauseInstance(slot);
                // Marked only if PauseInstance really changed the count. Otherwise a later resume
                // would take away a pause that the manager never added.
                instance->m_PausedByManager = instance->m_PauseCount != before;
            }
        }
    }
    for (StreamEntry& entry : m_Streams) {
        if (entry.m_PausedByManager == u8(!resume)) continue;
        entry.m_PausedByManager = !resume;
        if (resume)
            entry.m_Stream->Resume();
        else
            entry.m_Stream->Pause();
    }
}

SoundInstance* SoundManager::AcquireSource(Sound* sound) {
    SoundInstance* instance = m_InstancePool.New();
    // Clears an error left by earlier calls. OpenAL keeps it until it is read, and the check below
    // would blame it on alGenSources.
    alGetError();
    alGenSources(1, &instance->m_Source);
    if (alGetError() != AL_NO_ERROR) {
        m_InstancePool.Delete(instance);
        return nullptr;
    }
    // Without a sound the source is not listed, so ReleaseStoppedSources does not collect it and
    // the caller has to hand it to ReleaseSource.
    if (sound) m_ActiveSources.emplace_back(instance, sound);
    return instance;
}

void SoundManager::ReleaseSource(SoundInstance* instance) {
    if (!instance) return;
    auto it = std::find_if(m_ActiveSources.begin(), m_ActiveSources.end(),
                           [instance](const auto& pair) { return pair.first == instance; });
    // A source acquired without a sound is not found here and is still deleted below. Filling the
    // gap with the last pair avoids shifting the others, so the list does not keep its order.
    if (it != m_ActiveSources.end()) {
        *it = m_ActiveSources.back();
        m_ActiveSources.pop_back();
    }
    // Without audio the source is left alone, but the record still returns to the pool.
    if (Audio::IsAvailable()) alDeleteSources(1, &instance->m_Source);
    m_InstancePool.Delete(instance);
}

void SoundManager::ScheduleResume(f32 delay, Sound* sound, u32 slot) {
    DelayedStart* start = m_DelayedPool.New();
    start->m_Slot = slot;
    start->m_SecondsLeft = delay;
    start->m_Sound = sound;
    // Appended: starts run in the order they were scheduled.
    DelayedStart** tail = &m_Delayed;
    while (*tail) tail = &(*tail)->m_Next;
    *tail = start;
}

bool SoundManager::Update(VekTime dt) {
    std::vector<Object*>& sounds = m_UpdateScratch;
    sounds.clear();
    EnumObjects(kGroupSounds, sounds);
    for (Object* obj : sounds) {
        Sound* sound = static_cast<Sound*>(obj);
        // The timer goes on below zero once a replay is allowed and stops at -1, so it does not
        // fall without limit.
        sound->m_ReplayTimer = std::max(sound->m_ReplayTimer - dt, -1.0f);
    }

    // Walks by the address of the link, so removing the first start needs no special case. With a
    // delay of 0.05 and steps of 0.02, the time left is 0.03, 0.01 and -0.01, and the start runs
    // in the third update.
    for (DelayedStart** link = &m_Delayed; *link;) {
        DelayedStart* start = *link;
        start->m_SecondsLeft -= dt;
        if (start->m_SecondsLeft > 0.0f) {
            link = &start->m_Next;
            continue;
        }
        *link = start->m_Next;
        // The weak pointer gives null when the sound has been deleted meanwhile. The start is then
        // dropped without effect.
        if (Sound* sound = start->m_Sound.Get()) sound->ResumeInstance(start->m_Slot);
        m_DelayedPool.Delete(start);
    }

    UpdateStreams(dt);
    ReleaseStoppedSources();
    return true;
}

void SoundManager::UpdateStreams(VekTime dt) {
    for (auto it = m_Streams.begin(); it != m_Streams.end();) {
        // The entry may leave the list while it is handled.
        StreamEntry& entry = *it++;
        SoundStream* stream = entry.m_Stream;
        stream->Update(dt);
        if (entry.m_FadeRemaining > 0.0f) {
            // The remaining part runs from 1 to 0. A fade from 0.2 to 1.0 over 2 seconds has a
            // rate of 0.5; after 0.5 seconds 0.75 remains and the volume is 0.2 + 0.8 * 0.25 =
            // 0.4.
            entry.m_FadeRemaining -= entry.m_FadeRate * dt;
            if (entry.m_FadeRemaining <= 0.0f) {
                EndFade(entry);
                // The entry may be gone after EndFade, so it must not be touched again in this
                // pass. If it is still listed, its release mark is looked at in the next update.
                continue;
            }
            stream->SetVolume(entry.m_FadeStart + (entry.m_FadeTarget - entry.m_FadeStart) * (1.0f - entry.m_FadeRemaining));
        }
        if (entry.m_ReleaseWhenStopped && !stream->IsPlaying()) {
            // Cleared before the release, which may destroy the entry, and so that the reference
            // is given up just once.
            entry.m_ReleaseWhenStopped = 0;
            stream->Release();
        }
    }
}

// Sets the target itself because the last step usually passes the end of the fade. The fade is
// marked as finished before its reference goes; callers must not use the entry afterwards.
void SoundManager::EndFade(StreamEntry& entry) {
    SoundStream* stream = entry.m_Stream;
    stream->SetVolume(entry.m_FadeTarget);
    entry.m_FadeRemaining = 0.0f;
    stream->Release();  // may remove the entry
}

void SoundManager::ReleaseStoppedSources() {
    if (!Audio::IsAvailable()) return;
    for (size_t i = 0; i < m_ActiveSources.size();) {
        auto [instance, sound] = m_ActiveSources[i];
        ALint state = 0;
        alGetSourcei(instance->m_Source, AL_SOURCE_STATE, &state);
        // Paused sources and those not yet started are kept. A failed query leaves the state at 0,
        // which also counts as not stopped.
        if (state != AL_STOPPED) {
            ++i;
            continue;
        }
        // The sound frees its slot first, while the record still exists. Otherwise the slot would
        // point to a record already back in the pool.
        sound->OnInstanceStopped(instance);
        alDeleteSources(1, &instance->m_Source);
        m_InstancePool.Delete(instance);
        // The last pair moves into this place and is examined next.
        m_ActiveSources[i] = m_ActiveSources.back();
        m_ActiveSources.pop_back();
    }
}

// For the default and multiple groups the type of the object picks the group. A named stream group
// still requires a real stream, and a stream already listed is refused.
VekGroup SoundManager::InsertObject(Object* obj, VekGroup group, u32 flags, RefObj* param) {
    if (group == VEK_GROUP_DEFAULT || group == VEK_GROUP_MULTIPLE) {
        if (IsStream(obj))
            group = kGroupStreams;
        else if (VekCast<Sound>(obj))
            group = kGroupSounds;
        else
            return VEK_GROUP_NONE;
    }
    if (group == kGroupSounds) return ResourceManager<Sound, Object>::InsertObject(obj, group, flags, param);
    SoundStream* stream = group == kGroupStreams ? VekCast<SoundStream>(obj) : nullptr;
    // A stream is listed once: every entry may hold a reference of its own.
    if (!stream || FindEntry(stream)) {
        Root::Get()->Log(kLogInfo, "SoundManager::InsertObject");
        return VEK_GROUP_NONE;
    }
    // The new entry has no owner and takes no reference.
    m_Streams.push_back(StreamEntry{stream});
    LinkChild(stream, kGroupStreams, false);
    return kGroupStreams;
}

s32 SoundManager::RemoveObject(Object* obj, VekGroup group) {
    // With a default group the class decides. A stream that is being destroyed no longer casts, so
    // it has to be removed with kGroupStreams named.
    if (group == VEK_GROUP_DEFAULT || group == VEK_GROUP_MULTIPLE) group = IsStream(obj) ? kGroupStreams : kGroupSounds;
    if (group == kGroupSounds) return ResourceManager<Sound, Object>::RemoveObject(obj, group);
    if (group != kGroupStreams) return 0;
    // By address: a stream in its destructor no longer casts to its class.
    auto it = std::find_if(m_Streams.begin(), m_Streams.end(),
                           [obj](const StreamEntry& e) { return obj && static_cast<Object*>(e.m_Stream) == obj; });
    if (it == m_Streams.end()) return 0;
    m_Streams.erase(it);
    UnlinkChild(obj, kGroupStreams);
    return 1;
}

// Appends without clearing, so a caller that reuses its container empties it first. The result
// counts the streams, not the size of the container.
template <class C>
u32 SoundManager::EnumStreams(C& out) {
    for (StreamEntry& entry : m_Streams) out.push_back(entry.m_Stream);
    return u32(m_Streams.size());
}

u32 SoundManager::EnumObjects(VekGroup group, std::vector<Object*>& out) {
    if (group == kGroupSounds) return ResourceManager<Sound, Object>::EnumObjects(group, out);
    return group == kGroupStreams ? EnumStreams(out) : 0;
}

u32 SoundManager::EnumObjects(VekGroup group, std::list<Object*>& out) {
    if (group == kGroupSounds) return ResourceManager<Sound, Object>::EnumObjects(group, out);
    return group == kGroupStreams ? EnumStreams(out) : 0;
}

SoundManager::StreamEntry* SoundManager::FindEntry(const SoundStream* stream) {
    for (StreamEntry& entry : m_Streams)
        if (entry.m_Stream == stream) return &entry;
    return nullptr;
}

SoundStream* SoundManager::FindStream(const VekString& path, void* owner) {
    for (StreamEntry& entry : m_Streams) {
        if (static_cast<Object*>(entry.m_Stream)->GetName() != path) continue;
        // Skipped only if both sides name different owners. A stream claimed by one owner is still
        // found by a request without owner, while a second owner gets null and GetStream loads
        // another stream of the same path.
        if (owner && entry.m_Owner && entry.m_Owner != owner) continue;
        // A stream without owner is adopted by the first owner that asks.
        if (!entry.m_Owner) entry.m_Owner = owner;
        return entry.m_Stream;
    }
    return nullptr;
}

SoundStream* SoundManager::GetStream(const VekString& path, void* owner, bool alwaysNew, bool addRef) {
    if (!Audio::IsAvailable()) return nullptr;
    if (!alwaysNew) {
        if (SoundStream* found = FindStream(path, owner)) {
            if (addRef) found->AddRef();
            return found;
        }
    }
    if (path.empty()) return nullptr;
    SoundStream* stream = nullptr;
    if (File* file = Root::Get()->OpenFile(path, true)) {
        file->SetName(path);
        stream = new SoundStream(path);
        if (!stream->Load(file)) {
            // Not listed yet and without other holders, so it is deleted directly.
            delete stream;
            stream = nullptr;
        }
        file->Release();
    }
    if (!stream) {
        Root::Get()->Log(kLogWarning, "SoundManager::GetStream() -> Could not load %s", path.c_str());
        return nullptr;
    }
    // The entry is built here rather than through InsertObject so that the owner is recorded with
    // it. Without addRef the caller gets a pointer that nothing in the list keeps alive.
    StreamEntry entry{stream};
    entry.m_Owner = owner;
    m_Streams.push_back(entry);
    LinkChild(stream, kGroupStreams, false);
    if (addRef) stream->AddRef();
    return stream;
}

void SoundManager::PlayStream(f32 volume, const VekString& path, u32 group) {
    // Insists on a new stream, so two calls with the same path can overlap instead of sharing one.
    SoundStream* stream = GetStream(path, nullptr, true, true);
    if (!stream) return;
    stream->Play(false, group, true);
    stream->SetVolume(volume);
}

bool SoundManager::FadeStream(SoundStream* stream, f32 startVolume, f32 targetVolume, f32 seconds) {
    StreamEntry* entry = FindEntry(stream);
    if (!entry) return false;
    // Also catches zero and negative times, which would otherwise break the division for the fade
    // rate.
    if (seconds <= kInstantFade) {
        stream->SetVolume(targetVolume);
        if (entry->m_FadeRemaining > 0.0f) {
            // Reset before the release, because the entry may be gone after it.
            entry->m_FadeRemaining = 0.0f;
            stream->Release();  // the running fade's reference
        }
        return true;
    }
    // The entry holds one reference for as long as a fade runs.
    if (entry->m_FadeRemaining <= 0.0f) stream->AddRef();
    entry->m_FadeRemaining = 1.0f;
    entry->m_FadeRate = 1.0f / seconds;
    if (startVolume >= 0.0f) stream->SetVolume(startVolume);
    // A negative start volume means that the fade begins at the stream's present volume.
    entry->m_FadeStart = startVolume >= 0.0f ? startVolume : stream->GetVolume();
    entry->m_FadeTarget = targetVolume;
    return true;
}

// Takes no reference: the caller hands over one of its own, which UpdateStreams releases once the
// stream is not playing. Setting it before playback begins can therefore give up the stream in the
// next update. Clearing it leaves the reference with the caller.
bool SoundManager::SetReleaseWhenStopped(SoundStream* stream, bool release) {
    StreamEntry* entry = FindEntry(stream);
    if (!entry) return false;
    entry->m_ReleaseWhenStopped = release ? 1 : 0;
    return true;
}

}  // namespace Vek
