/*
 * Drives an obelisk that the player charges up, after which it calls a timed wave of monsters
 * around itself and, at the end, strikes its door with lightning. Setup turns the variant and the
 * quest level into a schedule, and Update then takes the obelisk from kWaiting through kActive to
 * kFinished. m_EventTime against m_Duration is the shared clock: it opens and closes the
 * schedule's windows, raises the pitch of the charge sound and sets how much of the glowing
 * sprites is drawn. Setup has to run before the effects are made and before the door is looked
 * for, because it supplies the variant and the door point.
 */
#include "game/quests/kry_archdemon_obelisk.h"

#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/particles/effect_instance.h"
#include "engine/particles/particle_affector.h"
#include "engine/particles/particle_effect.h"
#include "engine/particles/particle_io.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/dungeon/objects/kry_saved_place.h"
#include "game/objects/kry_door_obj.h"
#include "game/objects/kry_furniture_objs.h"
#include "game/objects/kry_lighning_obj.h"
#include "game/objects/kry_object_services.h"
#include "game/quests/kry_quest_summon.h"
#include "game/spells/kry_spell_kit.h"
#include "launcher/core/lum_app.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace KrySpellKit;

VEK_IMPLEMENT_CLASS(KryArchdemonObeliskCtrlObj, "KryArchdemonObeliskCtrlObj",
                    Vek::ClassSpec<KryArchdemonObeliskCtrlObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

using Entry = KryArchdemonObeliskCtrlObj::Entry;

// One entry of the tables: its times, rate, monster type and level K, which
// follows the hero's level unless fixed.
struct Row {
    f32 m_Start, m_End, m_Rate;
    u32 m_Type;
    s32 m_K;
    bool m_Fixed = false;
};
using Rows = std::vector<Row>;

// Each of these is later than the last window of its variant, extras included, so the wave ends
// with a stretch in which nothing new is called. Variant 0 calls its last monsters by second 10
// and runs until 16.
constexpr f32 kDurations[7] = {16, 17, 17, 19, 22, 18, 22};
// A saved event's longest time, in seconds.
constexpr f32 kLongestEvent = 600.0f;

// The index is not checked here; BuildSchedule refuses variants above 6 first. A row calls roughly
// rate times window length: {0, 10, 2, 401, 1} gives about 20 monsters of type 401 over ten
// seconds.
const Rows& Base(u8 v) {
    static const Rows kBase[7] = {
        {{0, 10, 2, 401, 1}, {3, 8, 1, 413, 27}, {8, 9, 2, 410, 18}, {9, 10, 2, 412, 27}},
        {{0, 12, 1, 601, 0}, {3, 9, 1, 602, 2, true}, {8, 11, 1, 604, 7}, {6, 12, 2, 609, 19}, {5, 6, 3, 613, 34},
         {10, 11, 3, 613, 34}},
        {{0, 8, 2, 701, 2}, {6, 12, 1, 702, 7}, {8, 12, 1, 703, 9}, {9, 12, 1, 704, 14}, {5, 6, 2, 705, 30},
         {10, 11, 2, 705, 32}},
        {{0, 15, 2, 501, 0, true}, {3, 6, 1, 503, 17}, {9, 12, 1, 503, 17}, {6, 7, 1, 504, 17}, {12, 13, 1, 504, 17},
         {6, 7, 1, 508, 20}, {10, 11, 1, 510, 28}, {12, 13, 1, 506, 15}},
        {{0, 7, 1, 302, 13}, {12, 18, 1, 302, 13}, {3, 5, 1, 301, 1}, {8, 10, 1, 301, 1}, {15, 17, 2, 301, 1},
         {5, 7, 1, 304, 15}, {12, 13, 1, 304, 15}, {8, 11, 1, 309, 22}, {2, 3, 1, 307, 22}, {13, 14, 1, 307, 22},
         {15, 16, 2, 305, 22}},
        {{0, 15, 1, 201, 13}, {3, 4, 1, 205, 12}, {6, 7, 1, 205, 12}, {9, 10, 1, 205, 12}, {12, 13, 2, 209, 27},
         {4, 6, 2, 202, 13}, {2, 4, 1, 204, 15}, {8, 12, 1, 204, 15}},
        {{0, 8, 2, 101, 20}, {9, 18, 2, 102, 1}, {3, 7, 1, 103, 23}, {12, 15, 1, 103, 23}, {8, 10, 1, 106, 25},
         {12, 15, 1, 106, 25}, {9, 10, 1, 104, 24}, {8, 15, 1, 107, 22}, {15, 16, 2, 110, 36}},
    };
    return kBase[v];
}

// The extras of quest levels 2..5 (index q - 2).
Rows Extras(u8 v, u8 q) {
    auto join = [](Rows a, const Rows& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    switch (v) {
        case 0: {
            const Rows q4{{0, 1, 4, 413, 27}, {5, 6, 4, 413, 27}, {8, 9, 4, 413, 27}};
            const Rows t[4] = {{{0, 1, 4, 413, 27}}, {{0, 1, 4, 413, 27}, {5, 6, 4, 413, 27}}, q4,
                               join(q4, {{7, 8, 3, 410, 15}})};
            return t[q - 2];
        }
        case 1: {
            const Rows t[4] = {{{0, 1, 4, 606, 19}},
                               {{5, 6, 4, 606, 17}},
                               {{5, 6, 5, 606, 17}, {5, 6, 10, 609, 19}},
                               {{5, 6, 5, 606, 17}, {5, 6, 5, 607, 23}, {5, 6, 10, 609, 19}}};
            return t[q - 2];
        }
        case 2: {
            const Rows q4{{0, 1, 4, 703, 9}, {0, 1, 2, 705, 33}, {7, 8, 2, 705, 33}};
            const Rows t[4] = {{{0, 1, 3, 703, 9}}, {{0, 1, 4, 703, 9}, {3, 4, 2, 705, 33}}, q4,
                               join(q4, {{10, 11, 2, 705, 33}, {8, 13, 2, 701, 3}})};
            return t[q - 2];
        }
        case 3: {
            const Rows q3{{6, 7, 10, 501, 1, true}, {10, 11, 10, 501, 1, true}};
            const Rows t[4] = {{{7, 8, 10, 501, 1, true}}, q3, join(q3, {{1, 2, 3, 506, 16}, {1, 2, 2, 504, 16}}),
                               join(q3, {{1, 2, 3, 506, 16}, {10, 11, 4, 506, 16}, {1, 2, 3, 504, 16}})};
            return t[q - 2];
        }
        case 4: {
            const Rows q2{{0, 1, 2, 306, 23}, {8, 10, 2, 306, 23}};
            const Rows t[4] = {q2, join(q2, {{0, 1, 2, 301, 1}}), join(q2, {{0, 1, 4, 301, 1}, {10, 11, 2, 308, 26}}),
                               join(q2, {{0, 1, 6, 301, 1}, {10, 11, 2, 308, 22}, {0, 1, 4, 304, 15}})};
            return t[q - 2];
        }
        case 5: {
            const Rows q3{{6, 7, 2, 204, 15}, {13, 14, 2, 210, 26}};
            const Rows t[4] = {{{6, 7, 2, 204, 15}, {13, 14, 1, 210, 28}}, q3, join(q3, {{9, 10, 4, 206, 15}}),
                               {{6, 7, 4, 204, 15}, {13, 14, 2, 210, 26}, {9, 10, 6, 206, 15}, {0, 1, 4, 206, 15}}};
            return t[q - 2];
        }
        case 6: {
            const Rows t[4] = {{{0, 1, 2, 106, 25}},
                               {{0, 1, 2, 106, 24}, {5, 6, 1, 109, 31}},
                               {{0, 1, 2, 106, 24}, {5, 6, 2, 109, 31}, {11, 12, 2, 111, 33}},
                               {{0, 1, 4, 106, 24}, {5, 6, 3, 109, 31}, {11, 12, 3, 111, 33}}};
            return t[q - 2];
        }
        default: return {};
    }
}

KryFlexiGame* OpenGame() {
    KryCharacter* ch = Character();
    return ch ? ch->GetOpenGame() : nullptr;
}

// The hero's level at the game's start against the quest's recommended level.
s32 LevelAdjustment(u8 q) {
    if (q < 2) return 0;
    const s32 a = q == 2 ? 1 : q <= 5 ? 2 : 0;
    KryFlexiGame* game = OpenGame();
    KryvaneGame* root = KryvaneGame::Exists() ? KryvaneGame::Get() : nullptr;
    char col[8];
    std::snprintf(col, sizeof col, "%d", std::min<s32>(q, 4));
    const s32 r = root ? s32(KryObj::TableCell(root->m_QuestsTable.Get(), "2_min_recomend_lvl", col)) : 0;
    const s32 s = game ? s32(game->m_PlayerLevelOnStart) : 0;
    return s - r - a;
}

KryPlayerObj* Hero(KryDungeonBase* dungeon) {
    return dungeon ? Vek::VekCast<KryPlayerObj>(dungeon->GetPlayerObj()) : nullptr;
}

void Say(u32 line) { KryDungeonGame::Get().PlayCharacterSound(line); }

// Returns null if the level does not take the sound. The local reference ends with the call, so
// the callers keep the result in a weak pointer and start a new loop once that becomes empty.
KrySoundObj* StartLoop(KryDungeonBase* dungeon, const char* file, f32 x, f32 y) {
    Vek::RefPtr<KrySoundObj> sound(new KrySoundObj());
    sound->Init(1.0f, file, false, true, 10.0f, 1.0f, x, y);
    return dungeon->AddObject(sound.Get(), false) ? sound.Get() : nullptr;
}

// The pointer is read before the reference is cleared, as the sound could not be found for removal
// afterwards.
void StopLoop(Vek::WeakPtr<KryDungObj>& ref) {
    KryDungObj* sound = ref.Get();
    ref.Reset(nullptr);
    if (KryDungeonBase* dungeon = KryDungeonBase::GetCurrent(); sound && dungeon) dungeon->RemoveObject(sound, 0);
}

constexpr u32 kBodySprite = 295;

}  // namespace

KryArchdemonObeliskCtrlObj::KryArchdemonObeliskCtrlObj() {
    // The value includes bit 0x80, which Activate clears once the obelisk is awake.
    m_Flags = 0xDFA;
    m_Radius = 20.0f;
    Vek::Texture* t = Vek::TextureManager::Get()->GetResource(VekString("textures\\hell.tex"), true);
    m_Texture = t;
    // m_Texture holds its own reference by now, so the one that came with GetResource is given
    // back.
    if (t) t->Release();
}

KryArchdemonObeliskCtrlObj::~KryArchdemonObeliskCtrlObj() = default;

// Lists the base rows, then the extras for quest levels 2..5, then one entry of type 0. Variant 0
// at quest level 3 with an adjustment of 2 gives 4 + 2 + 1 = 7 entries, and its first row goes
// from level 1 to 3. Fixed rows keep their level whatever the adjustment. An unknown variant gives
// an empty schedule.
std::vector<Entry> KryArchdemonObeliskCtrlObj::BuildSchedule(u8 variant, u8 q, s32 adjust) {
    std::vector<Entry> out;
    if (variant > 6) return out;
    if (q < 2) adjust = 0;
    auto add = [&](const Row& r) {
        out.push_back({r.m_Start, r.m_End, r.m_Rate, r.m_Type, 0, r.m_Fixed ? r.m_K : r.m_K + adjust});
    };
    for (const Row& r : Base(variant)) add(r);
    if (q >= 2 && q <= 5)
        for (const Row& r : Extras(variant, q)) add(r);
    // Type 0 calls no monster, as UpdateActive skips it. The entry is there for its end time, from
    // which Setup takes the length of the wave.
    out.push_back({0, kDurations[variant], 2, 0, 0, 1});
    return out;
}

// Includes the calling obelisk if its own state is already kFinished, which matters to the two
// places that compare the result with 6.
s32 KryArchdemonObeliskCtrlObj::CountFinished() {
    s32 n = 0;
    for (auto* entry : Instances())
        if (Of(entry)->m_State == kFinished) ++n;
    return n;
}

void KryArchdemonObeliskCtrlObj::Setup(u8 variant, f32 doorX, f32 doorY) {
    m_DoorPoint = {doorX, doorY};
    m_Variant = variant;
    if (KryDungObjLight* light = KryDungObjLight::Alloc()) {
        light->m_Color = Vek::Color(0xB2545454u);
        light->m_Radius = 4.5f;
        light->m_Flicker = 6;
        light->m_Time = Vek::RandFloat(-20000.0f, -19000.0f);
        SetLight(light);
    }
    KryFlexiGame* game = OpenGame();
    const u8 q = game ? game->GetQuestLevel() : 0;
    m_Schedule = BuildSchedule(variant, q, LevelAdjustment(q));
    // Starting at 1 keeps the duration above zero even with an empty schedule, so the progress can
    // be divided by it.
    m_Duration = 1.0f;
    for (const Entry& e : m_Schedule) m_Duration = std::max(m_Duration, e.m_End);
}

// Picks the door nearest to m_DoorPoint within 400 units and forgets the earlier one if there is
// none. Only map generation asks for the lock; Serialize passes false, so that saving or loading
// does not lock again a door that a finished obelisk has already dealt with.
void KryArchdemonObeliskCtrlObj::FindDoor(KryDungeonBase* dungeon, bool lock) {
    if (!dungeon) return;
    KryDoorObj* found = nullptr;
    f32 best = 400.0f * 400.0f;
    dungeon->ForEachObject([&](KryDungObj* o) {
        auto* door = Vek::VekCast<KryDoorObj>(o);
        if (!door) return;
        const f32 dx = o->m_X - m_DoorPoint.m_X, dy = o->m_Y - m_DoorPoint.m_Y;
        if (dx * dx + dy * dy <= best) {
            best = dx * dx + dy * dy;
            found = door;
        }
    });
    m_Door.Reset(found);
    if (!found) {
        if (lock) Vek::Log(Vek::kLogError, "Obelix couldn't find doors!");
        return;
    }
    if (lock) found->Lock(dungeon);
}

void KryArchdemonObeliskCtrlObj::MapGenNotify(Vek::Object*, KryDungeonBase* dungeon, s32) { FindDoor(dungeon, true); }

void KryArchdemonObeliskCtrlObj::NotifyStartGame(KryDungeonBase*) {
    // After a load the effects already exist, because Serialize makes them once it has read the
    // variant.
    if (!m_FrontEffect && !m_BackEffect) CreateEffects();
}

void KryArchdemonObeliskCtrlObj::CreateEffects() {
    char name[64];
    std::snprintf(name, sizeof name, "effects\\obelisk_%u_back_fx.vek", unsigned(m_Variant));
    m_BackEffect = KryObj::MakeEffect(name);
    std::snprintf(name, sizeof name, "effects\\obelisk_%u_front_fx.vek", unsigned(m_Variant));
    m_FrontEffect = KryObj::MakeEffect(name);
    SetEffectsActivated(m_State > kActive);
}

// The kFinished set here is the effect's own flag, not the obelisk's state of the same name. A
// missing effect, part or affector is passed over, so variants need not have all of them.
void KryArchdemonObeliskCtrlObj::SetEffectsActivated(bool on) {
    for (Vek::EffectInstanceBase* e : {m_BackEffect.get(), m_FrontEffect.get()}) {
        if (!e) continue;
        if (on)
            e->m_Flags |= Vek::EffectInstanceBase::kFinished;
        else
            e->m_Flags &= ~Vek::EffectInstanceBase::kFinished;
    }
    // Awake, the crest and the body parts fall to the floor; asleep they are
    // pushed out and drawn back in.
    Vek::ParticleEffect* front = m_FrontEffect ? m_FrontEffect->GetEffect() : nullptr;
    if (!front) return;
    for (const char* part : {"family_crest", "body_parts"}) {
        Vek::Object* element = front->FindObject(VekString(part), nullptr, VEK_GROUP_MULTIPLE);
        if (!element) continue;
        auto set = [&](const char* name, bool enabled) {
            if (auto* a = Vek::VekCast<Vek::ParticleAffector>(
                    element->FindObject(VekString(name), Vek::ParticleAffector::StaticGetClass(), VEK_GROUP_MULTIPLE)))
                a->m_Enabled = enabled;
        };
        set("gravity_on_click", on);
        set("force_out", !on);
        set("force_in", !on);
    }
}

bool KryArchdemonObeliskCtrlObj::Targeted(KryDungeonBase* dungeon) const {
    return dungeon && (dungeon->GetHoveredObject() == this || dungeon->GetPadSelectedObject() == this);
}

// The effects are stepped in every state. They live in screen space, which is why y is divided by
// the vertical scale here just as in Render.
void KryArchdemonObeliskCtrlObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    const f32 dt = f32(vdt);
    const f32 vs = VerticalScale(dungeon);
    KryObj::StepEffect(m_BackEffect.get(), dt, m_X, m_Y / vs);
    KryObj::StepEffect(m_FrontEffect.get(), dt, m_X, m_Y / vs);
    switch (m_State) {
        case kWaiting: UpdateWaiting(dungeon, dt); break;
        case kActive: UpdateActive(dungeon, dt); break;
        case kFinished: m_CompletionFade = std::min(1.0f, m_CompletionFade + dt); break;
        default: break;
    }
}

void KryArchdemonObeliskCtrlObj::UpdateWaiting(KryDungeonBase* dungeon, f32 dt) {
    // Tested on each update, so the loop starts on the first one and starts again if its sound
    // object goes away.
    if (!m_LoopSound.Get()) m_LoopSound.Reset(StartLoop(dungeon, "sound_kry\\boss\\obelisk_loop.ogg", m_X, m_Y));
    KryPlayerObj* hero = Hero(dungeon);
    if (!m_VoiceSaid && hero) {
        const f32 dx = hero->m_X - m_X, dy = hero->m_Y - m_Y;
        // Compares squares: 90000 is a distance of 300.
        if (dx * dx + dy * dy < 90000.0f) {
            if (m_Variant == 0) {
                Say(33);
                m_VoiceSaid = 1;
            }
            // This obelisk is still waiting and so does not count itself: the line is spoken when
            // six others are finished.
            if (CountFinished() == 6) {
                Say(37);
                m_VoiceSaid = 1;
            }
        }
    }
    if (!Targeted(dungeon)) return;
    if (LumApp* app = LumApp::Get()) app->SetCursor(104);
    Vek::InputState& in = Vek::Root::Get()->GetInput();
    // While the hero is busy with a door the charge neither rises nor falls, so a button held for
    // the door does not wake the obelisk.
    const bool busy = hero && hero->GetPlayerState() == KryPlayerObj::kStateActing &&
                      hero->GetActionKind() == KryPlayerObj::kActionDoor;
    if (!busy) {
        // A full charge takes half a second of holding the button on the obelisk. Letting go after
        // 0.3 seconds leaves 0.6, which drains in another 0.3. Away from the obelisk the method
        // has already returned, and the charge stays as it is.
        if (hero && in.IsKeyDown(Vek::VK_LBUTTON))
            m_Charge = std::min(1.0f, m_Charge + 2.0f * dt);
        else
            m_Charge = std::max(0.0f, m_Charge - 2.0f * dt);
    }
    if (m_Charge >= 1.0f || KryDungeonGame::Get().IsActionPressed(0)) Activate(dungeon);
}

// The state changes first, so UpdateWaiting no longer runs and cannot restart the loop that is
// stopped here. m_EventTime starts at 0 because the schedule's windows are measured from this
// moment.
void KryArchdemonObeliskCtrlObj::Activate(KryDungeonBase* dungeon) {
    m_State = kActive;
    SetEffectsActivated(true);
    if (m_Variant == 3) Say(35);
    m_Flags &= ~u32(0x80);
    m_EventTime = 0;
    dungeon->PlayDungSoundByName("sound_kry\\boss\\obelisk_start.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
    StopLoop(m_LoopSound);
    if (Vek::Root* root = Vek::Root::Get()) root->GetInput().BlockForFrame();
    if (KryPlayerObj* hero = Hero(dungeon))
        hero->SetDirection(Kry::GetDirectionSector16(m_X, m_Y, hero->m_X, hero->m_Y));
}

void KryArchdemonObeliskCtrlObj::UpdateActive(KryDungeonBase* dungeon, f32 dt) {
    m_EventTime += dt;
    m_ActivationFade = std::min(1.0f, m_ActivationFade + dt);
    for (Entry& e : m_Schedule) {
        if (!e.m_MonsterType || m_EventTime < e.m_Start || m_EventTime > e.m_End) continue;
        // Fractions of a monster are carried from update to update, which keeps the rate
        // independent of the frame time. At rate 2 a frame of 0.016 seconds adds 0.032. A long
        // frame is made up for by the loop: rate 10 over 0.25 seconds owes 2.5, so two sparks
        // leave and 0.5 remains.
        e.m_Owed += e.m_Rate * dt;
        while (e.m_Owed > 1.0f) {
            e.m_Owed -= 1.0f;
            KryQuestSpark spark;
            spark.m_Type = s32(e.m_MonsterType);
            spark.m_Rescale = e.m_Level;
            spark.m_StartHeight = 200.0f;
            spark.m_Start = GetPos();
            // A free floor point within 400 of the obelisk, at most 20 tries.
            for (int i = 0; i < 20; ++i) {
                // Each axis is drawn on its own, so the area is a square and a corner lies about
                // 566 away. The monster has already been taken off m_Owed, so if all 20 tries fail
                // it is dropped and not called later.
                spark.m_Point = {m_X + Vek::RandFloat(-400.0f, 400.0f), m_Y + Vek::RandFloat(-400.0f, 400.0f)};
                if (!dungeon->IsPointOnFloor(spark.m_Point.m_X, spark.m_Point.m_Y)) continue;
                if (KryCreateQuestSpark(dungeon, spark)) break;
            }
        }
    }
    if (!m_ChargeSound.Get())
        m_ChargeSound.Reset(StartLoop(dungeon, "sound_kry\\boss\\obelisk_charge_loop.ogg", m_X, m_Y));
    // The charge rises by five semitones over the wave.
    if (auto* charge = Vek::VekCast<KrySoundObj>(m_ChargeSound.Get()); charge && m_Duration > 0)
        charge->m_Pitch = m_EventTime / m_Duration * (std::pow(1.0594631f, 5.0f) - 1.0f) + 1.0f;
    if (m_EventTime < m_Duration) return;
    // The last update usually overshoots; cutting the time back leaves the progress at exactly 1,
    // so the finished obelisk is drawn fully revealed.
    m_EventTime = m_Duration;
    StopLoop(m_ChargeSound);
    dungeon->PlayDungSoundByName("sound_kry\\boss\\obelisk_end.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
    EnterState(kFinished);
}

void KryArchdemonObeliskCtrlObj::EnterState(s32 state) {
    m_State = state;
    if (state != kFinished) return;
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    if (LumApp* app = LumApp::Get(); app && dungeon)
        app->PlayMusic(dungeon->GetMusicName(), 0.0f, dungeon, false, 1.0f, 1.0f);
    if (!m_VoiceSaid && m_Variant == 1) {
        Say(34);
        m_VoiceSaid = 1;
    }
    if (!m_VoiceSaid && CountFinished() == 6) {
        Say(36);
        m_VoiceSaid = 1;
    }
    auto* door = Vek::VekCast<KryDoorObj>(m_Door.Get());
    // Without a door the obelisk still counts as finished, but there is no bolt and nothing to
    // open.
    if (!door || !dungeon) return;
    const f32 vs = VerticalScale(dungeon);
    // Both ends are in screen space, the upper one 200 above the obelisk's base. The last pair
    // given to Setup is the midpoint moved by 300 right and 300 up: with sx = 100 and ex = 500 its
    // x is 300 + 300 = 600.
    const f32 sx = m_X, sy = m_Y / vs - 200.0f, ex = door->m_X, ey = door->m_Y / vs;
    Vek::RefPtr<KryLighningObj> bolt(new KryLighningObj);
    bolt->Setup(this, VekString("Hell Obelisk"), ex, ey, sx, sy, (sx + ex) / 2 + 300.0f, (sy + ey) / 2 - 300.0f);
    dungeon->AddObject(bolt.Get(), false);
    KryDungeonBase::PlaySoundFile("sound_kry\\magic_lightning.ogg");
    m_EventTime = m_Duration;
    door->SetStartStateForGame(dungeon);
}

// The order of the calls is the layout of the record, so saving and loading must go through the
// same sequence. The door point has to be read before FindDoor can search around it, and the count
// has to be checked before the schedule is sized by it.
bool KryArchdemonObeliskCtrlObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    io.F32(m_EventTime).F32(m_DoorPoint.m_X).F32(m_DoorPoint.m_Y).U8(m_Variant);
    if (!io.Ok()) return false;
    FindDoor(dungeon, false);
    // The state is stored twice in a row, and the second copy is read only to keep the place in
    // the record.
    s32 again = m_State;
    io.S32(m_State).S32(again).F32(m_Duration);
    u32 count = u32(m_Schedule.size());
    io.U32(count);
    if (!io.Ok()) return false;
    if (io.Loading()) {
        // Each entry takes 24 bytes; a count the record cannot hold is refused.
        if (m_State < kWaiting || m_State > kFinished || count > 256 || !std::isfinite(m_Duration)) {
            Vek::Log(Vek::kLogError, "Obelisk record damaged (state %d, %u entries)", m_State, count);
            return false;
        }
        m_Schedule.assign(count, Entry{});
        CreateEffects();
    }
    for (Entry& e : m_Schedule) {
        // Each entry carries the obelisk's state as its sixth value, and it is dropped on loading.
        // m_Owed is not stored, so a part of a monster owed at the time of saving is not carried
        // over.
        s32 state = m_State;
        io.U32(e.m_MonsterType).F32(e.m_Rate).F32(e.m_Start).F32(e.m_End).S32(e.m_Level).S32(state);
    }
    io.U8(m_VoiceSaid).F32(m_ActivationFade).F32(m_CompletionFade);
    if (!io.Ok()) return false;
    // The event runs until its time reaches the duration; each entry calls
    // its monsters at its rate per second in its window (the game's: up to
    // 10 a second over some 20 s).
    KrySavedRange check(io.Loading(), "KryArchdemonObeliskCtrlObj::Serialize");
    // These limits protect UpdateActive: its inner loop runs once for each monster owed, so an
    // enormous rate would keep it busy without end, and a huge duration would leave the door
    // waiting for the wave to finish.
    check.Real("event time", m_EventTime, 0, kLongestEvent).Real("duration", m_Duration, 0, kLongestEvent);
    for (const Entry& e : m_Schedule)
        check.Real("rate", e.m_Rate, 0, 100.0f)
            .Real("start", e.m_Start, -kLongestEvent, kLongestEvent)
            .Real("end", e.m_End, -kLongestEvent, kLongestEvent);
    if (!check.Ok()) return false;
    return SerializeRef(dungeon, ser, m_LoopSound) && SerializeRef(dungeon, ser, m_ChargeSound);
}

bool KryArchdemonObeliskCtrlObj::HitTest(KryDungeonBase* dungeon, f32 x, f32 y, bool boundsTest, bool pixelTest) {
    if (!m_Texture) return false;
    // Only the body sprite is tested; the glowing sprites and the effects around it do not react
    // to the pointer.
    return HitTestSprite(dungeon, boundsTest, pixelTest, m_Texture.Get(), kBodySprite, 15, 1.0f, 1.0f, x, y);
}

void KryArchdemonObeliskCtrlObj::RenderGround(VekTime, KryDungeonBase* dungeon) {
    if (!m_Texture) return;
    const f32 y = m_Y / VerticalScale(dungeon);
    m_Texture->DrawSprite(m_X, y, 299, 0, 2, 2, 0, Vek::Color(0xFFFFFFFFu));
    m_Texture->DrawSprite(m_X, y, 298, 0, 4, 4, 0, Vek::Color(0xFFFFFFFFu));
}

// Reveals the sprite from the bottom up, with a soft edge a tenth of its height above the solid
// part. With h = 200, p = 0.5 and a full fade, e is 0.6: rows 100 to 200 are solid and rows 80 to
// 100 fade out upwards. m_ActivationFade lets that edge grow during the first second, as it would
// otherwise appear at full height at once. At p = 0 nothing is drawn.
void KryArchdemonObeliskCtrlObj::DrawRevealedSprite(u32 n, f32 p) {
    const Vek::SpriteEntry* s = m_Texture ? m_Texture->GetSprite(n) : nullptr;
    // The cut needs a single texture rectangle, so composite sprites are left out.
    if (!s || s->IsComposite() || p <= 0) return;
    const f32 w = f32(s->Width()), h = f32(s->Height());
    const f32 x0 = m_X - f32(s->m_HotX), y0 = m_Y / VerticalScale(KryDungeonBase::GetCurrent()) - f32(s->m_HotY);
    const f32 e = std::min(1.0f, p + 0.1f) * m_ActivationFade;
    const f32 soft = h - h * e, solid = h - h * std::min(1.0f, p);
    // Turns a row of the sprite into its texture coordinate, so the visible part keeps its place
    // and is not squeezed as it grows.
    auto v = [&](f32 at) { return s->m_TopV + (s->m_BottomV - s->m_TopV) * (at / h); };
    Vek::Graphics::SetTexture(m_Texture->GetDeviceTexture());
    if (solid > soft)
        Vek::Graphics::DrawRectGradient(x0, y0 + soft, x0 + w, y0 + solid, 0, 0x00FFFFFF, 0x00FFFFFF, 0xFFFFFFFF,
                                        0xFFFFFFFF, s->m_LeftU, v(soft), s->m_RightU, v(solid));
    Vek::Graphics::DrawRect(x0, y0 + solid, x0 + w, y0 + h, 0, 0xFFFFFFFF, s->m_LeftU, v(solid), s->m_RightU, v(h));
}

// The order makes the layers: back effect, outline, body, the two revealed sprites, front effect.
// The outline is drawn before the body, which covers all of it but a thin rim. The combine and
// blend modes are set back to 1 after use so that later drawing is not affected.
void KryArchdemonObeliskCtrlObj::Render(VekTime, KryDungeonBase* dungeon) {
    const f32 vs = VerticalScale(dungeon);
    const f32 y = m_Y / vs;
    if (m_BackEffect) m_BackEffect->FlushPendingUpdate(0, m_X, y, 0, 1.0f);
    if (m_Texture) {
        // While waiting the time is 0 and neither glowing sprite shows; once finished it equals
        // the duration and both are complete.
        const f32 p = m_Duration > 0 ? m_EventTime / m_Duration : 0;
        if (Targeted(dungeon)) {
            // The outline: the sprite's shape in the constant colour at four diagonal offsets.
            Vek::Graphics::SetTextureCombineMode(2);
            Vek::Graphics::SetTextureConstantColor(0xFFFFE1B9u);
            for (const auto& [dx, dy] : {std::pair{1, -1}, {-1, -1}, {1, 1}, {-1, 1}})
                m_Texture->BlitSprite(m_X + f32(dx), y + f32(dy), kBodySprite, 0, Vek::Color(0xFF000000u));
            Vek::Graphics::SetTextureCombineMode(1);
        }
        m_Texture->BlitSprite(m_X, y, kBodySprite, 0, Vek::Color(0xFFFFFFFFu));
        DrawRevealedSprite(296, p);
        Vek::Graphics::SetBlendMode(2);
        DrawRevealedSprite(297, p);
        Vek::Graphics::SetBlendMode(1);
    }
    if (m_FrontEffect) m_FrontEffect->FlushPendingUpdate(0, m_X, y, 0, 1.0f);
    // The ring appears only for a gamepad selection, not for the mouse. Its arc follows the
    // charge: at 0.25 it covers a quarter of the circle.
    if (dungeon && dungeon->GetPadSelectedObject() == this) {
        const f32 cx = m_X - 30.0f, cy = (m_Y - 30.0f) / vs;
        Vek::Graphics::SetTexture(nullptr);
        Vek::Graphics::DrawRing(cx, cy, 0, 20.0f, 25.0f, 0, m_Charge * kTwoPi, 0x80FFFFFFu, 0x80FFFFFFu, 1.0f);
        DrawPadGlyph(dungeon, 1, m_X - 30.0f, m_Y - 30.0f);
    }
}
