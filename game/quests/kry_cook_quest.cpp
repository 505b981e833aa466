/*
 * Runs the cook's level through three controllers: a camera tour that locks the doors, the rooms
 * whose containers hide a key, and the flight of that key to its lock. The tour and the flight
 * move their own object as the camera target and step through phases, with SetPhase preparing each
 * one and Update deciding when it ends. Rooms enter a shared registry when built, so that a
 * container or a picked-up key finds its room by position. A room counts its containers down and
 * grants one key; the flight later calls the room's OpenDoor. KryInstallCookQuest connects the
 * rooms to the dungeon's hooks.
 */
#include "game/quests/kry_cook_quest.h"

#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root_hooks.h"
#include "engine/particles/particle_io.h"
#include "engine/platform/media/sound_manager.h"
#include "engine/platform/media/sound_stream.h"
#include "game/app/character/kry_character.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_hooks.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/objects/kry_container_obj.h"
#include "game/objects/kry_door_obj.h"
#include "game/objects/kry_furniture_objs.h"
#include "game/objects/kry_drop_obj.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_part_fx_obj.h"
#include "game/objects/kry_small_objects.h"
#include "game/quests/kry_flight_kit.h"
#include "game/spells/kry_spell_kit.h"
#include "launcher/core/lum_app.h"

#include <algorithm>
#include <cmath>

using namespace KrySpellKit;
using KryFlightKit::DistanceSq;
using KryFlightKit::Length;

VEK_IMPLEMENT_CLASS(KryCookLockdownCtrlObj, "KryCookLockdownCtrlObj",
                    Vek::ClassSpec<KryCookLockdownCtrlObj>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KryCookDoorCtrlObj, "KryCookDoorCtrlObj",
                    Vek::ClassSpec<KryCookDoorCtrlObj>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KryKeyFlightCtrlObj, "KryKeyFlightCtrlObj",
                    Vek::ClassSpec<KryKeyFlightCtrlObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

bool LevelWasLoaded(KryDungeonBase* dungeon) { return Level(dungeon) && KryDungeon::s_LevelWasLoaded; }

void SetCursorHidden(bool hidden) {
    if (LumApp* app = LumApp::Get()) app->SetCursorHidden(hidden);
}

Vek::Point2D_f32 HeroPos(KryDungeonBase* dungeon, Vek::Point2D_f32 fallback) {
    KryDungObj* hero = dungeon ? dungeon->GetPlayerObj() : nullptr;
    return hero ? hero->GetRenderPos() : fallback;
}

void PlayFile(const char* name, f32 pitch = 1.0f) { KryDungeonBase::PlaySoundFile(name, 1.0f, pitch); }

// Clears the caller's reference as well, so a second call does nothing and a null m_Voice
// afterwards means that the voice is finished.
void FadeOut(Vek::RefPtr<Vek::SoundStream>& stream) {
    if (!stream) return;
    if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists())
        sounds->FadeStream(stream.Get(), stream->GetVolume(), 0.0f, 0.5f);
    stream = nullptr;
}

// The door must not be null; callers test it first.
Vek::Point2D_f32 LockPoint(KryDoorObj* door) {
    return {door->m_X + f32(door->m_LockOffset.m_X), door->m_Y + f32(door->m_LockOffset.m_Y)};
}

// Holds plain pointers that own nothing: the constructor adds a controller and the destructor must
// take it out, or FindAtPoint would follow a dead pointer.
std::vector<KryCookDoorCtrlObj*>& Registry() {
    static std::vector<KryCookDoorCtrlObj*> list;
    return list;
}

}  // namespace

// ---- lockdown --------------------------------------------------------------------------

KryCookLockdownCtrlObj::KryCookLockdownCtrlObj() {
    m_Radius = 20.0f;
    m_Flags = 0x940;
    // Without a sound manager m_Voice stays null, and the welcome phase passes on at its next
    // update.
    if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists())
        m_Voice = sounds->GetStream(VekString("voices\\cook_welcome.ogg"), this, true, false);
}

KryCookLockdownCtrlObj::~KryCookLockdownCtrlObj() = default;

// One reference shared by every lockdown controller, filled in NotifyStartGame. It is weak, so
// each use has to test it.
Vek::WeakPtr<KryDungObj>& KryCookLockdownCtrlObj::Cook() {
    static Vek::WeakPtr<KryDungObj> cook;
    return cook;
}

// Gives null for an index out of range and for a door that is gone, which lets callers pass
// m_DoorIndex or a computed index without checking it.
KryDoorObj* KryCookLockdownCtrlObj::Door(s32 index) const {
    return index >= 0 && size_t(index) < m_Doors.size() ? Vek::VekCast<KryDoorObj>(m_Doors[size_t(index)].Get())
                                                        : nullptr;
}

void KryCookLockdownCtrlObj::FadeDoorLight(s32 index) {
    KryDoorObj* door = Door(index);
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    if (!door || !door->HasLight() || !dungeon) return;
    Vek::RefPtr<KryLightFadeObj> fade(new KryLightFadeObj(0.15f, door));
    dungeon->AddObject(fade.Get(), false);
}

void KryCookLockdownCtrlObj::NotifyStartGame(KryDungeonBase* dungeon) {
    if (!dungeon) return;
    const Vek::Point2D_f32 hero = HeroPos(dungeon, GetPos());
    if (IsInGrid())
        dungeon->MoveObject(this, hero.m_X - m_X, hero.m_Y - m_Y);
    else
        SetPos(hero.m_X, hero.m_Y);
    // The path's start here and the goal below must both be set before SetPhase(kSweep), which
    // takes the sweep's duration from the distance between them.
    m_PathStart = hero;
    m_Velocity = {0, 0};
    m_Doors.clear();
    dungeon->ForEachObject([&](KryDungObj* o) {
        if (Vek::VekCast<KryDoorObj>(o)) m_Doors.emplace_back(o);
        // The cook is recognised by his boss data. If several monsters have it, the last one
        // visited is taken.
        if (auto* m = Vek::VekCast<KryMonsterObj>(o); m && m->m_BossData) Cook().Reset(m);
    });
    KryDungObj* cook = Cook().Get();
    // Without a cook there is nothing to tour, so the controller removes itself and leaves the
    // doors as they are.
    if (!cook) {
        dungeon->RemoveObject(this, 0);
        return;
    }
    const Vek::Point2D_f32 c = cook->GetPos();
    // The tour visits the doors in this order, nearest to the cook first. The references can be
    // followed unchecked because they were filled from live objects just above.
    std::stable_sort(m_Doors.begin(), m_Doors.end(), [c](const auto& a, const auto& b) {
        return DistanceSq(a.Get()->GetPos(), c) < DistanceSq(b.Get()->GetPos(), c);
    });
    m_Goal = c;
    SetPhase(kSweep);
    dungeon->AddForcedActiveObj(cook);
    if (KryDoorObj* nearest = Door(0)) nearest->m_VoiceLine = 61;
    // This has to follow SetPhase, which sets the timer to -2 and would overwrite the saved value.
    // Cinematic mode is left to Update here, which switches it on when it finds it off.
    if (LevelWasLoaded(dungeon)) {
        m_Timer = m_SavedTimer;
        return;
    }
    dungeon->SetCinematicMode(true, 1);
    if (KryDungObj* player = dungeon->GetPlayerObj()) player->m_Flags |= kDungObjPlayerStep;
}

bool KryCookLockdownCtrlObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    // A tour under way starts over shortly after loading.
    f32 timer = m_Timer < 0 ? m_Timer : -0.1f;
    // Only the waiting time is kept, not the phase or the door. A timer of -1.5 is saved as it is;
    // one of 1.7, in mid-tour, is saved as -0.1, so the sweep begins again a tenth of a second
    // after loading.
    if (!io.F32(timer).Ok()) return false;
    // A damaged value falls back to the full wait of two seconds, and a finite one is held between
    // -2 and 0. NotifyStartGame picks the result up later.
    if (io.Loading()) m_SavedTimer = std::isfinite(timer) ? std::clamp(timer, -2.0f, 0.0f) : -2.0f;
    return true;
}

void KryCookLockdownCtrlObj::SetPhase(s32 phase) {
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    const s32 from = m_Phase;
    m_Phase = phase;
    switch (phase) {
        case kSweep:
            if (KryDungObj* cook = Cook().Get()) cook->m_Flags |= kDungObjPlayerStep;
            m_SmoothTime = 0.3f;
            // A negative timer is a wait: Update goes no further than its general upkeep until the
            // timer passes zero, two seconds from now.
            m_Timer = -2.0f;
            SetCursorHidden(true);
            m_MaxSpeed = 6000.0f;
            // The sweep is timed, not sprung: 3000 units at 6000 a second take half a second.
            m_SweepDuration = Length({m_Goal.m_X - m_PathStart.m_X, m_Goal.m_Y - m_PathStart.m_Y}) / 6000.0f;
            break;
        case kToDoor: {
            // Each further door is reached faster. The speed limit goes 3000, 3800, 4600 and so
            // on, while the smoothing time drops by 0.05 to no less than 0.1.
            if (from == kClosing) {
                m_SmoothTime = std::max(0.1f, m_SmoothTime - 0.05f);
                m_MaxSpeed += 800.0f;
            } else {
                m_MaxSpeed = 3000.0f;
            }
            // Update brightens the door's light by the timer less 1, so starting at 1 makes the
            // light start from black.
            m_Timer = 1.0f;
            FadeOut(m_Voice);
            // The spring carries its velocity from step to step; clearing it makes the camera
            // leave from rest.
            m_Velocity = {0, 0};
            if (KryDoorObj* door = Door(m_DoorIndex)) m_Goal = LockPoint(door);
            break;
        }
        case kBack:
            m_SmoothTime = 0.3f;
            m_Timer = 1.0f;
            // Update has already moved the index past the last door, so one less is the door just
            // closed.
            if (m_DoorIndex > 0) FadeDoorLight(m_DoorIndex - 1);
            m_Velocity = {0, 0};
            m_Goal = HeroPos(dungeon, GetPos());
            break;
        case kClosing:
            if (KryDungObj* cook = Cook().Get()) cook->m_Flags &= ~u32(kDungObjPlayerStep);
            // Here the index is the door now closing, and one less is the door before it, whose
            // light goes out only now.
            if (m_DoorIndex > 0) FadeDoorLight(m_DoorIndex - 1);
            // The pause shortens along the tour: 1.3 seconds at the first door, 1.2 at the second,
            // and 0.5 from the ninth on.
            m_DoorDelay = std::max(0.5f, 1.3f - 0.1f * f32(m_DoorIndex));
            if (KryDoorObj* door = Door(m_DoorIndex)) {
                door->Lock(dungeon);
                // The factor is one semitone, so the pitch rises by 0 to 7 semitones, at most to
                // about 1.5 times.
                PlayFile("sound_kry\\grate_close.ogg", std::pow(1.05946f, f32(Vek::GetRandomEngine().NextBelow(8))));
            }
            break;
        case kWelcome:
            if (m_Voice) m_Voice->Play(false, 1, false);
            if (auto play = KryGetMonsterHooks().m_PlaySubtitles) play("cook_0");
            break;
        default: break;
    }
}

void KryCookLockdownCtrlObj::SpringStep(f32 dt) {
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    // The last argument limits the step by speed and time, so a long frame still keeps to
    // m_MaxSpeed.
    const Vek::Point2D_f32 step = KryFlightKit::SpringStep(GetPos(), m_Goal, m_Velocity, dt, m_SmoothTime, m_MaxSpeed * dt);
    if (dungeon && Length(step) > 0.1f) dungeon->MoveObject(this, step.m_X, step.m_Y);
}

// Ends the phases that finish by movement. The welcome and the closing finish in Update instead,
// by the voice and by the delay.
void KryCookLockdownCtrlObj::Arrive() {
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    switch (m_Phase) {
        case kSweep: SetPhase(kWelcome); return;
        case kToDoor: SetPhase(kClosing); return;
        case kBack:
            if (!dungeon) return;
            // Gives back what the tour took: the cinematic mode, the camera and the cursor. The
            // removal comes last, since the object has no more work after it.
            dungeon->SetCinematicMode(false, 0);
            dungeon->m_CameraTarget.Reset(dungeon->GetPlayerObj());
            SetCursorHidden(false);
            KryDungeonGame::Get().PlayCharacterSound(0);
            dungeon->RemoveObject(this, 0);
            return;
        default: return;
    }
}

void KryCookLockdownCtrlObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    // In a level the dungeon's own scaled time step replaces the one passed in.
    const f32 dt = Level(dungeon) ? dungeon->m_LastScaledDt : f32(vdt);
    const f32 before = m_Timer;
    m_Timer += dt;
    // True once, in the step where the wait runs out; the camera follows the hero's side of the
    // path only from then on.
    if (before <= 0 && m_Timer > 0) {
        dungeon->m_CameraTarget.Reset(this);
        dungeon->SetCinematicMode(true, 0);
    }
    const bool menu = KryDungeonGame::Get().IsInGameMenuOpen();
    // Acts only when the menu's state changes, so the voice is paused or resumed once per change
    // and not on every update.
    if (m_Voice && menu != m_VoicePaused) {
        if (menu)
            m_Voice->Pause();
        else
            m_Voice->Resume();
        m_VoicePaused = menu;
    }
    SetCursorHidden(!menu);
    // Cinematic mode may be off, as after loading, and is switched back on while the tour lasts.
    if (!dungeon->m_CinematicMode) {
        dungeon->SetCinematicMode(true, 1);
        if (KryDungObj* player = dungeon->GetPlayerObj()) player->m_Flags |= kDungObjPlayerStep;
    }
    if (m_Timer <= 0) return;
    KryDungeon* level = Level(dungeon);
    // Fading clears m_Voice, so a welcome still in progress moves on to the doors in this same
    // update.
    if (level && level->m_SkipTimer >= 5.0f && m_Voice) FadeOut(m_Voice);
    switch (m_Phase) {
        case kClosing:
            m_DoorDelay -= dt;
            if (m_DoorDelay >= 0) return;
            // The index must advance before SetPhase, which reads it to choose the next goal and
            // the light to fade.
            ++m_DoorIndex;
            if (size_t(m_DoorIndex) < m_Doors.size()) {
                SetPhase(kToDoor);
                return;
            }
            // The tour is over.
            SetPhase(kBack);
            return;
        case kWelcome:
            // A paused voice need not count as playing; without this test, opening the menu could
            // end the welcome early.
            if (m_VoicePaused) return;
            if (!m_Voice || !m_Voice->IsPlaying()) {
                m_Voice = nullptr;
                // A level without doors has no tour: the camera returns at once.
                SetPhase(m_Doors.empty() ? s32(kBack) : s32(kToDoor));
            }
            return;
        case kToDoor: {
            if (KryDoorObj* door = Door(m_DoorIndex)) {
                // The grey climbs from 0 to 255 within a second: at a timer of 1.5 it is 127.
                const u8 g = u8(255.0f * std::clamp(m_Timer - 1.0f, 0.0f, 1.0f));
                const Vek::Color grey(0xFF000000u | (u32(g) << 16) | (u32(g) << 8) | g);
                if (door->m_Light) {
                    door->m_Light->m_Radius = 7.0f;
                    door->m_Light->m_Color = grey;
                } else {
                    door->SetLightParams(7.0f, grey, 0, false, false);
                }
            }
            SpringStep(dt);
            break;
        }
        case kSweep: {
            // When hero and cook stand at the same point the duration is zero, and the sweep
            // counts as complete without a division.
            const f32 u = m_SweepDuration > 0 ? std::clamp(m_Timer / m_SweepDuration, 0.0f, 1.0f) : 1.0f;
            const f32 e = EaseInOut2(2.0f * u);
            // The sweep bends over the middle door; without doors it is straight.
            Vek::Point2D_f32 mid{(m_PathStart.m_X + m_Goal.m_X) / 2, (m_PathStart.m_Y + m_Goal.m_Y) / 2};
            if (KryDoorObj* door = Door(s32(m_Doors.size() / 2))) mid = door->GetPos();
            // Weights of a quadratic curve, which add up to 1. At e = 0.5 they are 0.25, 0.5 and
            // 0.25, so the camera is drawn towards the middle door but need not touch it.
            const f32 a = (1 - e) * (1 - e), b = 2 * e * (1 - e), c = e * e;
            const Vek::Point2D_f32 target{a * m_PathStart.m_X + b * mid.m_X + c * m_Goal.m_X,
                                          a * m_PathStart.m_Y + b * mid.m_Y + c * m_Goal.m_Y};
            const Vek::Point2D_f32 step{target.m_X - m_X, target.m_Y - m_Y};
            if (Length(step) > 0.1f) dungeon->MoveObject(this, step.m_X, step.m_Y);
            // The sweep ends by time, so it returns before the distance test below, which serves
            // the two sprung phases.
            if (m_Timer >= m_SweepDuration) Arrive();
            return;
        }
        case kBack: SpringStep(dt); break;
        default: return;
    }
    // The distance is squared, so this means within about 2.2 units.
    if (DistanceSq(GetPos(), m_Goal) < 5.0f) Arrive();
}

// ---- cook door ---------------------------------------------------------------------------

KryCookDoorCtrlObj::KryCookDoorCtrlObj() {
    m_Radius = 20.0f;
    m_Flags = 0x940;
    Registry().push_back(this);
}

KryCookDoorCtrlObj::~KryCookDoorCtrlObj() {
    auto& list = Registry();
    // Walking backwards keeps the remaining indices valid after an erase.
    for (size_t i = list.size(); i-- > 0;)
        if (list[i] == this) list.erase(list.begin() + std::ptrdiff_t(i));
}

void KryCookDoorCtrlObj::Setup(const std::vector<Vek::Point2D_s32>& polygon, KryLevelGeometryBuilder* context, f32 x,
                               f32 y, Vek::Point2D_f32 base) {
    m_Polygon = KryWorldPolygon(polygon, context, base);
    // NotifyStartGame searches for the door around this position, so it has to lie within 200
    // units of it.
    SetPos(x, y);
    m_KeyGiven = 0;
}

KryDoorObj* KryCookDoorCtrlObj::Door() const { return Vek::VekCast<KryDoorObj>(m_Door.Get()); }

bool KryCookDoorCtrlObj::Contains(s32 x, s32 y) const {
    // An empty outline contains nothing, so a room that has not been set up is never found by
    // position.
    return !m_Polygon.empty() && Kry::PointInPolygon({f32(x), f32(y)}, m_Polygon.data(), u32(m_Polygon.size()));
}

KryCookDoorCtrlObj* KryCookDoorCtrlObj::FindAtPoint(s32 x, s32 y) {
    // Where outlines overlap, the controller built first wins.
    for (KryCookDoorCtrlObj* c : Registry())
        if (c->Contains(x, y)) return c;
    return nullptr;
}

void KryCookDoorCtrlObj::NotifyStartGame(KryDungeonBase* dungeon) {
    if (!dungeon) return;
    // The door is not part of the saved record, so it is looked up here unless one is already set.
    if (!Door()) {
        std::vector<KryDoorObj*> near;
        dungeon->ForEachObject([&](KryDungObj* o) {
            if (auto* d = Vek::VekCast<KryDoorObj>(o); d && DistanceSq(d->GetPos(), GetPos()) <= 200.0f * 200.0f)
                near.push_back(d);
        });
        if (near.size() != 1) {
            Vek::Log(Vek::kLogWarning, "Door controller failed to locate doors or located more than one instance");
            // Of several the nearest serves, so the room can still be opened.
            auto nearest = std::min_element(near.begin(), near.end(), [this](KryDoorObj* a, KryDoorObj* b) {
                return DistanceSq(a->GetPos(), GetPos()) < DistanceSq(b->GetPos(), GetPos());
            });
            // With no door in range the reference stays empty, and Update then does nothing for
            // this room.
            m_Door.Reset(nearest == near.end() ? nullptr : *nearest);
        } else {
            m_Door.Reset(near[0]);
        }
    }
    s32 count = 0;
    dungeon->ForEachObject([&](KryDungObj* o) {
        auto* c = Vek::VekCast<KryContainerObj>(o);
        if (c && c->m_Kind <= 3 && Contains(s32(o->m_X), s32(o->m_Y))) ++count;
    });
    m_RemainingCount = count;
    // On a loaded level the initial count comes from the save. Counting anew would take the
    // containers still left for the full number and upset the share KeyChance works with.
    if (!LevelWasLoaded(dungeon)) m_InitialCount = count;
}

bool KryCookDoorCtrlObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    bool given = m_KeyGiven != 0;
    u32 n = u32(m_Polygon.size());
    io.S32(m_InitialCount).S32(m_RemainingCount).Bool(given).U32(n);
    if (!io.Ok()) return false;
    if (io.Loading()) {
        // A point takes 8 bytes, two 32-bit numbers. Testing the count against the record first
        // keeps a damaged one from causing a huge resize.
        if (!io.Fits(n, 8)) {
            Vek::Log(Vek::kLogError, "KryCookDoorCtrlObj: outline of %u points does not fit the record", n);
            return false;
        }
        m_KeyGiven = given ? 1 : 0;
        m_Polygon.resize(n);
    }
    for (Vek::Point2D_s32& p : m_Polygon) io.S32(p.m_X).S32(p.m_Y);
    return io.Ok();
}

// The chance is zero while more than 30% of the containers remain, then grows as they run out.
// With 8 at the start and quest level 0, b is 10: 3 left give 0, 2 left give 10 + 45 = 55, 1 left
// gives 10 + 67 = 77, and none left gives 100.
s32 KryCookDoorCtrlObj::KeyChance(s32 remaining, s32 initial, u8 questLevel) {
    if (remaining <= 0) return 100;
    if (initial <= 0 || f32(remaining) > 0.3f * f32(initial)) return 0;
    const s32 b = questLevel == 2 ? 7 : questLevel == 3 ? 5 : (questLevel == 4 || questLevel == 5) ? 3 : 10;
    const f32 r = f32(remaining) / f32(initial);
    return b - s32((2.0f * r - 1.0f) * f32(100 - b));
}

// -1 means that no room claims the container, because there is none at that point or no container
// was passed.
s32 KryCookDoorCtrlObj::GetContainerOutcome(KryDungObj* container) {
    if (!container) return -1;
    KryCookDoorCtrlObj* room = FindAtPoint(s32(container->m_X), s32(container->m_Y));
    return room ? room->Outcome() : -1;
}

s32 KryCookDoorCtrlObj::Outcome() {
    Vek::RandomEngine& rng = Vek::GetRandomEngine();
    // Counted down before the roll, so the last container sees zero left and a chance of 100: a
    // room still without its key yields it there. Each call uses up one container, so call it once
    // for each.
    --m_RemainingCount;
    if (!m_KeyGiven) {
        KryCharacter* ch = Character();
        KryFlexiGame* game = ch ? ch->GetOpenGame() : nullptr;
        const s32 chance = KeyChance(m_RemainingCount, m_InitialCount, game ? game->GetQuestLevel() : 0);
        if (chance >= 100 || (chance > 0 && s32(rng.NextBelow(100)) < chance)) {
            m_KeyGiven = 1;
            return 1;
        }
    }
    if (rng.NextBelow(100) < 55) {
        const s32 k = 5 + s32(rng.NextBelow(5));
        // Results 5 to 9 are equally likely here, but 7 has to pass the limit on living monsters
        // below.
        if (k != 7) return k;
        KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
        KryCharacter* ch = Character();
        u32 live = 0;
        if (dungeon)
            dungeon->ForEachObject([&](KryDungObj* o) {
                if (Vek::VekCast<KryMonsterObj>(o) && !o->IsDead()) ++live;
            });
        const f32 mod = ch ? std::max(ch->GetModAtCurrentLevel(), 0.0f) : 0.0f;
        // The limit grows with the character's modifier: 50 gives 2 + 10, so 7 is allowed while
        // fewer than 12 live. When it is refused, the roll carries on with the choices below.
        if (live < u32(mod / 20.0f) + 10) return 7;
    }
    if (rng.NextBelow(100) < 35) return 2 + s32(rng.Next() & 1);
    KryCharacter* ch = Character();
    // Missing health or mana opens a 75% chance of 10; at full health and mana that roll is not
    // even made.
    const bool hurt = ch && (ch->m_HitPoints < ch->GetEffectiveMaxHitPoints() || ch->m_Mana < ch->GetEffectiveMaxMana());
    if (hurt && rng.NextBelow(100) < 75) return 10;
    return rng.NextBelow(100) < 70 ? 4 : 9;
}

void KryCookDoorCtrlObj::OpenDoor() {
    KryDoorObj* door = Door();
    if (!door) return;
    door->SetStartStateForGame(KryDungeonBase::GetCurrent());
    PlayFile("sound_kry\\grate_open.ogg");
    PlayFile("sound_kry\\lock_break.ogg");
}

void KryCookDoorCtrlObj::EmergencyOpen(const char* message) {
    // Marking the key as given stops Outcome from granting one later and keeps the first check in
    // Update from firing again.
    m_KeyGiven = 1;
    Vek::Log(Vek::kLogError, "%s", message);
    if (KryDoorObj* door = Door()) door->SetStartStateForGame(KryDungeonBase::GetCurrent());
}

void KryCookDoorCtrlObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    KryDoorObj* door = Door();
    if (!dungeon || !door) return;
    // With every container gone, or none to begin with, and no key granted, nothing else would
    // open the door.
    if ((m_RemainingCount <= 0 || m_InitialCount <= 0) && !m_KeyGiven) {
        EmergencyOpen("Cook door controller problem. Emergency opening door.");
        return;
    }
    // The search below matters only once the containers are gone, the key was granted and the door
    // is still shut by its lock state.
    if (m_RemainingCount > 0 || !m_KeyGiven || door->m_LockState <= 1.0f) return;
    m_CheckTimer -= f32(vdt);
    // During a key flight the key is no longer a drop, so searching then would wrongly find it
    // missing.
    if (dungeon->m_CinematicMode || m_CheckTimer >= 0 || KryKeyFlightCtrlObj::Exists()) return;
    // The key should lie somewhere in the level; look once a second.
    m_CheckTimer = 1.0f;
    bool key = false;
    dungeon->ForEachObject([&](KryDungObj* o) {
        auto* drop = Vek::VekCast<KryDropObj>(o);
        // A quest key anywhere in the level counts, not just one inside this room.
        key = key || (drop && drop->m_Kind == KryDropObj::kQuestKey);
    });
    if (!key) EmergencyOpen("Cook door controller problem. Emergency opening door case 2.");
}

// ---- key flight ------------------------------------------------------------------------

KryKeyFlightCtrlObj::KryKeyFlightCtrlObj() {
    m_Radius = 20.0f;
    m_Flags = 0x840;
}

KryKeyFlightCtrlObj::~KryKeyFlightCtrlObj() {
    // Covers every way the flight can end: the cursor comes back, and a bolt still in the grid is
    // removed with its controller.
    SetCursorHidden(false);
    KryDungObj* bolt = m_Bolt.Get();
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    if (bolt && dungeon && bolt->IsInGrid()) dungeon->RemoveObject(bolt, 0);
}

void KryKeyFlightCtrlObj::OnAddToDungeon(KryDungeonBase* dungeon) {
    // A controller started by an explicit call is not started twice. Without a dungeon the start
    // is left to Update.
    if (m_Started || !dungeon) return;
    // Made by the drop at the pick-up spot: the room is the one there.
    Start(KryCookDoorCtrlObj::FindAtPoint(s32(m_X), s32(m_Y)), GetPos(), dungeon);
}

void KryKeyFlightCtrlObj::Start(KryCookDoorCtrlObj* room, Vek::Point2D_f32 p, KryDungeonBase* dungeon) {
    // Set first because the code below moves this object to the hero; a second start would then
    // look for the room at the wrong place.
    m_Started = true;
    m_Room.Reset(room);
    KryDoorObj* door = room ? room->Door() : nullptr;
    const Vek::Point2D_f32 lock = door ? LockPoint(door) : p;
    m_CameraGoal = lock;
    m_KeyPos = p;
    const Vek::Point2D_f32 d{lock.m_X - p.m_X, lock.m_Y - p.m_Y};
    // This is the way to the lock, while the target lies 200 further along the same line, so the
    // bolt does not slow down before the lock. From (0, 0) to a lock at (300, 400) the distance is
    // 500 and the target is (420, 560).
    m_RemainingDistance = Length(d);
    m_KeyTarget = lock;
    if (m_RemainingDistance > 0)
        m_KeyTarget = {lock.m_X + 200.0f * d.m_X / m_RemainingDistance, lock.m_Y + 200.0f * d.m_Y / m_RemainingDistance};
    // The controller is the camera target, so it begins at the hero and the view does not jump.
    const Vek::Point2D_f32 hero = HeroPos(dungeon, p);
    if (dungeon && IsInGrid())
        dungeon->MoveObject(this, hero.m_X - m_X, hero.m_Y - m_Y);
    else
        SetPos(hero.m_X, hero.m_Y);
    if (door && dungeon) {
        if (auto* bolt = Vek::VekCast<KryPartFXObj>(dungeon->AddFxOnPos("effects\\missile_key_bolt.vek", p))) {
            bolt->m_OffsetX = bolt->m_OffsetY = 0;
            bolt->m_SplitRange = 200.0f;
            bolt->m_Flags |= kDungObjPlayerStep;
            // The light starts black, and Update brightens it during the first half second.
            bolt->SetLightParams(5.0f, Vek::Color(0xFF000000u), 6, false, false);
            if (bolt->m_Light) bolt->m_Light->m_Time = Vek::RandFloat(0.0f, 10.0f);
            bolt->m_AutoRelease = false;
            m_Bolt.Reset(bolt);
        }
    }
    m_OpeningWait = 1.0f;
    m_PhaseTime = 0;
    SetCursorHidden(true);
    if (room && dungeon) dungeon->m_CameraTarget.Reset(this);
}

void KryKeyFlightCtrlObj::SetPhase(s32 phase) {
    m_Phase = phase;
    m_PhaseTime = 0;
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    switch (phase) {
        case kFlight: SetCursorHidden(true); break;
        case kOpening:
            // The bolt is finished before the door opens, and the camera then rests on the door
            // for 1.5 seconds.
            KryFlightKit::FinishItem(m_Bolt.Get(), dungeon);
            m_OpeningWait = 1.5f;
            if (auto* room = Vek::VekCast<KryCookDoorCtrlObj>(m_Room.Get())) room->OpenDoor();
            break;
        case kBack:
            m_CameraVelocity = {0, 0};
            m_CameraMoving = 1;
            // Without a player the goal is the camera's own position, which counts as reached at
            // once, so the scene still ends.
            m_CameraGoal = dungeon && dungeon->GetPlayerObj() ? dungeon->GetPlayerObj()->GetPos() : GetPos();
            break;
        default: break;
    }
}

void KryKeyFlightCtrlObj::End(KryDungeonBase* dungeon) { KryFlightKit::EndFlight(this, dungeon); }

void KryKeyFlightCtrlObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    if (!m_Started) Start(KryCookDoorCtrlObj::FindAtPoint(s32(m_X), s32(m_Y)), GetPos(), dungeon);
    // A key taken outside every key room has no door to fly to.
    if (!m_Room.Get()) {
        End(dungeon);
        return;
    }
    const f32 dt = Level(dungeon) ? dungeon->m_LastScaledDt : f32(vdt);
    SetCursorHidden(!KryDungeonGame::Get().IsInGameMenuOpen());
    if (!dungeon->m_CinematicMode) dungeon->SetCinematicMode(true, 0);
    m_PhaseTime += dt;
    auto* bolt = Vek::VekCast<KryPartFXObj>(m_Bolt.Get());
    if (m_Phase == kOpening) {
        m_OpeningWait -= dt;
        if (m_OpeningWait < 0) SetPhase(kBack);
        return;
    }
    if (m_Phase == kFlight) {
        if (bolt && bolt->m_Light && m_PhaseTime <= 0.5f) {
            // Full brightness comes at 0.5 seconds; at 0.25 the grey is 127.
            const u32 g = u32(std::min(2.0f * m_PhaseTime * 255.0f, 255.0f));
            bolt->m_Light->m_Color = Vek::Color(0xFF000000u | (g << 16) | (g << 8) | g);
        }
        // The bolt rises on the spot for half a second, up to 40 units, and the camera waits with
        // it.
        if (m_PhaseTime < 0.5f) {
            if (bolt) bolt->m_OffsetY = -80.0f * m_PhaseTime;
            return;
        }
        if (bolt && !m_KeyArrived) {
            m_KeyPos = bolt->GetPos();
            const Vek::Point2D_f32 step = KryFlightKit::SpringStep(m_KeyPos, m_KeyTarget, m_KeyVelocity, dt, 0.5f, 1000.0f * dt);
            // Counts down the way to the lock, so the key arrives there although its target lies
            // beyond.
            m_RemainingDistance -= Length(step);
            dungeon->MoveObject(bolt, step.m_X, step.m_Y);
            bolt->m_OffsetY = 0;
            m_KeyPos = bolt->GetPos();
            if (DistanceSq(m_KeyPos, m_KeyTarget) < 5.0f || m_RemainingDistance <= 0) m_KeyArrived = 1;
        }
    }
    const Vek::Point2D_f32 step = KryFlightKit::SpringStep(GetPos(), m_CameraGoal, m_CameraVelocity, dt, 0.3f, 1250.0f * dt);
    if (m_CameraMoving && step.m_X * step.m_X + step.m_Y * step.m_Y > 0.01f)
        dungeon->MoveObject(this, step.m_X, step.m_Y);
    // The camera has to be in place before the phase can change, even if the key is already there.
    if (DistanceSq(GetPos(), m_CameraGoal) >= 5.0f) return;
    m_CameraMoving = 0;
    // A missing bolt counts as arrived, or the scene would wait for it without end.
    if (m_Phase == kFlight && (m_KeyArrived || !bolt)) {
        KryFlightKit::AddBurst("effects\\missile_key_bolt_exp.vek", this, dungeon);
        SetPhase(kOpening);
    } else if (m_Phase == kBack) {
        End(dungeon);
    }
}

// ---- start-up ------------------------------------------------------------------------------

namespace {

KryDungObj* FindCookDoorArea(f32 x, f32 y) { return KryCookDoorCtrlObj::FindAtPoint(s32(x), s32(y)); }

// The caller's list is left untouched when the object is not a room controller.
bool GetCookDoorPolygon(KryDungObj* controller, std::vector<Vek::Point2D_s32>& out) {
    auto* c = Vek::VekCast<KryCookDoorCtrlObj>(controller);
    if (!c) return false;
    out = c->m_Polygon;
    return true;
}

s32 RollCookBarrelOutcome(KryDungObj* barrel) { return KryCookDoorCtrlObj::GetContainerOutcome(barrel); }

// Raises both counts together so that the share KeyChance uses stays true: 6 of 8 with 2 more
// become 8 of 10.
void AddCookBarrels(KryDungObj* controller, s32 n) {
    if (auto* c = Vek::VekCast<KryCookDoorCtrlObj>(controller)) {
        c->m_InitialCount += n;
        c->m_RemainingCount += n;
    }
}

}  // namespace

void KryInstallCookQuest() {
    KryDungeonHooks& h = KryGetDungeonHooks();
    Vek::SetHookIfEmpty(h.m_FindCookDoorArea, &FindCookDoorArea);
    Vek::SetHookIfEmpty(h.m_GetCookDoorPolygon, &GetCookDoorPolygon);
    Vek::SetHookIfEmpty(h.m_RollCookBarrelOutcome, &RollCookBarrelOutcome);
    Vek::SetHookIfEmpty(h.m_AddCookBarrels, &AddCookBarrels);
}
