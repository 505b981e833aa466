/*
 * Plays the sounds that stand in the level and keeps their volume, pitch and pan current. Init or
 * a loaded record must give the object a sound name before its first Update, which otherwise
 * removes it. Each Update settles removal, following and fades, then calls Apply for its own voice
 * or SharedUpdate for a whole group. Groups live in one registry keyed by the sound, and their
 * members pass the same voice index around. Without audio the calculations still run, but no voice
 * starts.
 */
#include "game/objects/kry_sound_obj.h"

#include "engine/core/root/allocator.h"
#include "engine/core/root/log.h"
#include "engine/particles/particle_io.h"
#include "engine/platform/media/audio_device.h"
#include "engine/platform/media/sound.h"
#include "engine/platform/media/sound_manager.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/objects/kry_object_services.h"

#include <algorithm>
#include <map>

VEK_IMPLEMENT_CLASS(KrySoundObj, "KrySoundObj", Vek::ClassSpec<KrySoundObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

Vek::Allocator<KrySoundObj, KrySoundObj::kPoolChunk>& SoundPool() {
    static Vek::Allocator<KrySoundObj, KrySoundObj::kPoolChunk> pool;
    return pool;
}

using Group = std::vector<Vek::WeakPtr<KrySoundObj>>;

// Keyed by the raw sound pointer. Each registered member holds a reference to its sound, and a
// group is erased with its last member. The weak handles keep no member alive.
std::map<const Vek::Sound*, Group>& Registry() {
    static std::map<const Vek::Sound*, Group> registry;
    return registry;
}

// Null for an empty name, a missing manager or a resource that is not a sound, so callers test it
// before releasing.
Vek::Sound* LoadSound(const VekString& name) {
    Vek::SoundManager* manager = Vek::SoundManager::Get();
    Vek::Sound* sound = manager && !name.empty() ? Vek::VekCast<Vek::Sound>(manager->GetResource(name, true)) : nullptr;
    return sound;
}

}  // namespace

void* KrySoundObj::operator new(size_t) { return SoundPool().Allocate(); }

void KrySoundObj::operator delete(void* p) { SoundPool().Free(p); }

KrySoundObj::KrySoundObj() { m_Flags = kFlags; }

// Unregistering looks the group up by m_Sound, so it has to happen here, while that reference is
// still held.
KrySoundObj::~KrySoundObj() {
    StopVoice();
    if (m_Shared && m_Sound) UnregisterShared();
}

const std::vector<Vek::WeakPtr<KrySoundObj>>* KrySoundObj::SharedGroup(const Vek::Sound* sound) {
    auto it = Registry().find(sound);
    return it == Registry().end() ? nullptr : &it->second;
}

void KrySoundObj::Init(f32 volume, const char* sound, bool shared, bool loop, f32 interval, f32 distanceMultiplier,
                       f32 x, f32 y) {
    m_Voice = -1;
    m_SoundName = VekString(sound ? sound : "");
    Vek::Sound* s = LoadSound(m_SoundName);
    // A null sound is an error only when audio is available; without it the name alone is kept.
    if (m_SoundName.empty())
        Vek::Log(Vek::kLogError, "KrySoundObj::Init -> no sound named");
    else if (!s && Vek::Audio::IsAvailable())
        Vek::Log(Vek::kLogError, "KrySoundObj::Init -> sound %s not found", m_SoundName.c_str());
    SetSound(s, shared);
    // The manager's fetch holds a reference for the caller.
    if (s) s->Release();
    SetPos(x, y);
    m_Volume = volume;
    m_Interval = interval;
    m_DistanceMultiplier = distanceMultiplier;
    m_Loop = loop;
    m_FadeIn = 0;
    m_Countdown = 0;
    m_FadeOut = -1.0f;
}

// The old group is left before m_Sound changes, because the sound is the key it is found by. A
// null sound leaves m_SoundName as it was.
void KrySoundObj::SetSound(Vek::Sound* sound, bool shared) {
    if (m_Shared && m_Sound) UnregisterShared();
    m_Sound = sound;
    if (sound) m_SoundName = sound->GetName();
    m_Shared = shared;
    if (m_Shared && m_Sound) RegisterShared();
}

void KrySoundObj::RegisterShared() {
    Group& group = Registry()[m_Sound.Get()];
    // A second entry for the same object would count its gain twice in SharedUpdate.
    if (std::any_of(group.begin(), group.end(), [this](const Vek::WeakPtr<KrySoundObj>& h) { return h.Get() == this; })) {
        Vek::Log(Vek::kLogError, "Cannot register shared SoundObj: already registered");
        return;
    }
    group.emplace_back(this);
}

void KrySoundObj::UnregisterShared() {
    auto it = Registry().find(m_Sound.Get());
    if (it != Registry().end()) {
        Group& group = it->second;
        // A member being destroyed no longer answers its weak handles.
        auto member = std::find_if(group.begin(), group.end(), [this](const Vek::WeakPtr<KrySoundObj>& h) {
            return h.Get() == this || !h.Get();
        });
        if (member != group.end()) {
            group.erase(member);
            std::erase_if(group, [](const Vek::WeakPtr<KrySoundObj>& h) { return !h.Get(); });
            // Erasing the empty group makes SharedGroup answer null and leaves no key behind for a
            // sound that may be freed.
            if (group.empty()) Registry().erase(it);
            return;
        }
    }
    Vek::Log(Vek::kLogError, "Cannot unregister shared SoundObj: not found");
}

// Only a real index is reset: kUninitialised and kDropped are negative and pass through, so Update
// can still see them.
void KrySoundObj::StopVoice() {
    if (m_Sound && m_Voice >= 0) m_Sound->Stop(u32(m_Voice));
    if (m_Voice >= 0) m_Voice = -1;
}

void KrySoundObj::Update(VekTime time, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    const f32 dt = f32(time);
    if (m_Voice == kDropped) {
        dungeon->RemoveObject(this, 0);
        return;
    }
    // A name without a loaded sound is no reason for removal; such an object stays and is silent.
    if (m_Voice == kUninitialised || (!m_Sound && m_SoundName.empty())) {
        Vek::Log(Vek::kLogError, m_Voice == kUninitialised ? "KrySoundObj: object uninitialized, deleting!"
                                                           : "KrySoundObj: sound not set, deleting!");
        dungeon->RemoveObject(this, 0);
        return;
    }
    // Letting go this way also clears m_Follows, so the sound plays on where it is. A followed
    // object that simply vanishes leaves m_Follows set and starts the fade below.
    if (KryDungObj* followed = m_Followed.Get(); followed && (followed->m_Flags & 0x20000)) {
        m_Followed = nullptr;
        m_Follows = false;
    }
    if (IsInGrid()) {
        if (KryDungObj* followed = m_Followed.Get()) {
            const Vek::Point2D_f32 p = followed->GetRenderPos();
            const f32 dx = p.m_X - m_X, dy = p.m_Y - m_Y;
            // The limit is a squared distance: shifts under about 0.32 units are not worth a move.
            if (dx * dx + dy * dy > 0.1f) dungeon->MoveObject(this, dx, dy);
        } else if (m_Follows && m_FadeOut < 0) {
            m_FadeOut = 1.0f;
        }
    }
    if (m_FadeOut >= 0) {
        m_FadeOut -= dt;
        if (m_FadeOut <= 0) {
            dungeon->RemoveObject(this, 0);
            return;
        }
    }
    m_FadeIn = std::min(m_FadeIn + dt, 1.0f);
    m_Countdown = std::max(m_Countdown - dt, 0.0f);
    if (m_Shared && m_Sound) {
        SharedUpdate(dungeon);
        return;
    }
    const KrySoundAttenuation a = dungeon->ComputeSoundAttenuation(m_DistanceMultiplier, m_X, m_Y);
    m_AppliedFrom = GetPos();
    Apply(m_Volume * a.m_Volume, m_Pitch * a.m_Pitch, a.m_Pan);
}

// The first member to update in a frame does the work for the group and sets m_SkipShared on the
// others, which use it up in their own turn.
void KrySoundObj::SharedUpdate(KryDungeonBase* dungeon) {
    if (m_SkipShared) {
        m_SkipShared = false;
        return;
    }
    const Group* group = SharedGroup(m_Sound.Get());
    if (!group) return;
    // Works on a copy, so a change to the registered group cannot invalidate the loops.
    const Group members = *group;
    struct Heard {
        KrySoundObj* m_Obj;
        f32 m_Gain;
    };
    std::vector<Heard> heard;
    f32 sum = 0;
    for (const Vek::WeakPtr<KrySoundObj>& h : members) {
        KrySoundObj* member = h.Get();
        if (!member) continue;
        const f32 gain = dungeon->ComputeSoundAttenuation(m_DistanceMultiplier, member->m_X, member->m_Y).m_Volume;
        sum += gain;
        if (gain > 0) heard.push_back({member, gain});
    }
    // Silent everywhere: the members stop their voices.
    if (heard.empty() || !(sum > 0)) {
        Apply(0, m_Pitch, 0);
        return;
    }
    // A stable sort keeps registration order among equal gains, so the leading member does not
    // flip between frames.
    std::stable_sort(heard.begin(), heard.end(), [](const Heard& a, const Heard& b) { return a.m_Gain > b.m_Gain; });
    KrySoundObj* loudest = heard.front().m_Obj;
    const f32 g = heard.front().m_Gain;
    Vek::Point2D_f32 centre;
    for (const Heard& h : heard) {
        centre.m_X += h.m_Obj->m_X * h.m_Gain / sum;
        centre.m_Y += h.m_Obj->m_Y * h.m_Gain / sum;
    }
    // The others' share adds a little to the loudest gain. Gains 0.6 and 0.2 give rest 0.25 and a
    // total of 0.25 * 0.25 * 0.25 + 0.6, about 0.616, before m_Volume. With the two at x 0 and 100
    // the centre lies at x 25.
    const f32 rest = (sum - g) / sum;
    const f32 total = std::min(1.0f, rest * rest * 0.25f + g) * m_Volume;
    const KrySoundAttenuation at = dungeon->ComputeSoundAttenuation(m_DistanceMultiplier, centre.m_X, centre.m_Y);
    loudest->m_AppliedFrom = centre;
    loudest->Apply(total, m_Pitch * at.m_Pitch, at.m_Pan);
    for (const Vek::WeakPtr<KrySoundObj>& h : members) {
        KrySoundObj* member = h.Get();
        if (!member || member == loudest) continue;
        member->m_SkipShared = true;
        // With the same countdown and voice, whichever member is loudest next continues this voice
        // instead of starting a second one.
        member->m_Countdown = loudest->m_Countdown;
        member->m_Voice = loudest->m_Voice;
    }
    // This member's own turn is spent when it was not the loudest.
    if (loudest != this) m_SkipShared = false;
}

// Both fades are plain factors: half faded in, volume 0.8 and 0.5 left of the fade-out give 0.2.
// The applied values are stored before audio is looked at.
void KrySoundObj::Apply(f32 volume, f32 pitch, f32 pan) {
    f32 e = m_FadeIn * volume;
    if (m_FadeOut >= 0) e *= m_FadeOut;
    m_AppliedVolume = e;
    m_AppliedPitch = pitch;
    m_AppliedPan = pan;
    if (e < 0.01f) {
        StopVoice();
        m_AppliedVolume = 0;
        return;
    }
    if (!m_Sound) return;
    const bool audio = Vek::Audio::IsAvailable();
    if (m_Loop) {
        Vek::SoundInstance* instance = m_Voice >= 0 ? m_Sound->GetInstance(u32(m_Voice)) : nullptr;
        // The index may name an instance that has ended or gone silent; clearing it lets the next
        // line start a new one.
        if (m_Voice >= 0 && (!instance || instance->m_Gain <= 0)) StopVoice();
        if (m_Voice < 0 && audio) m_Voice = m_Sound->Play(0, 0, true, 1.0f);
    } else if (m_Countdown <= 0) {
        StopVoice();
        if (audio) m_Voice = m_Sound->Play(0, 0, false, 1.0f);
        m_Countdown = m_Interval;
    }
    if (m_Voice < 0) return;
    m_Sound->SetInstanceVolume(e, u32(m_Voice));
    m_Sound->SetInstancePitchAndPan(pitch, pan, u32(m_Voice));
}

bool KrySoundObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    u32 unused[2] = {0, 0};
    io.F32(m_Volume).U32(unused[0]).U32(unused[1]).F32(m_Interval);
    // Records up to version 9 hold no multiplier, so the member keeps the value it has.
    if (!dungeon || dungeon->m_RecordVersion > 9) io.F32(m_DistanceMultiplier);
    io.F32(m_Countdown).F32(m_FadeIn).F32(m_FadeOut).Bool(m_Loop).Bool(m_Shared).Bool(m_Follows);
    if (!io.Ok() || !KryObj::SerializeRef(ser, dungeon, m_Followed))
        return false;
    Vek::BlockIO tail(ser);
    bool has = !m_SoundName.empty();
    // Read into a copy, so the member changes only after the name has passed the package check.
    VekString name = m_SoundName;
    tail.OptionalString(has, name).F32(m_Pitch);
    if (!tail.Ok()) return false;
    if (tail.Loading()) {
        if (has && !KryObj::IsPackageEntryName(name)) {
            Vek::Log(Vek::kLogError, "KrySoundObj::Serialize -> sound name outside the packages");
            return false;
        }
        Vek::Sound* sound = has ? LoadSound(name) : nullptr;
        const bool shared = m_Shared;
        // The flag already holds the loaded value although this object has joined no group for it;
        // cleared, it keeps SetSound from unregistering first.
        m_Shared = false;
        SetSound(sound, shared);
        if (sound) sound->Release();
        m_SoundName = has ? name : VekString();
        m_Voice = -1;
        // A record naming no sound is dropped as the level runs.
        if (!has) {
            Vek::Log(Vek::kLogError, "KrySoundObj::Serialize -> record names no sound, dropped");
            m_Voice = kDropped;
        }
    }
    return true;
}
