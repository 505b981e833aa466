// Decals on the floor from presets, and shrapnel pieces that fly to a
// random spot and leave a decal there.

#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dungeon_base.h"

#include <numbers>

// Builds decals and flying pieces through factories taken from the dungeon hooks, and does nothing
// when the needed factory is not set. AddDecalOnPos turns a preset into sprite, mode and rotation,
// while AddShrapnelsOnPos picks a landing spot on the floor for each piece. Both pass the new
// object to AddObject and then release their own reference, so the pointer AddDecalOnPos returns
// carries no reference for the caller.
KryDungObj* KryDungeonBase::AddDecalOnPos(Vek::Point2D_f32 pos, s32 preset, f32 lifetime, f32 delay,
                                          bool checkFloor, bool flag) {
    if (checkFloor && !IsPointOnFloor(pos.m_X, pos.m_Y)) return nullptr;
    auto make = KryGetDungeonHooks().m_MakeDecal;
    if (!make) return nullptr;
    Vek::RandomEngine& random = Vek::GetRandomEngine();
    f32 rotation = Vek::RandFloat(-0.2f, 0.2f);
    const f32 scale = Vek::RandFloat(0.8f, 1.2f);
    const f32 kPi = std::numbers::pi_v<f32>;
    u32 sprite = 0;
    u8 mode = 2;
    bool toMainPass = false;
    switch (preset) {
        case DECAL_BLOOD:
            sprite = 259 + (random.Next() & 3);
            break;
        case DECAL_POISON:
            sprite = 155 + random.Next() % 6;
            break;
        case DECAL_CRATER:
        case DECAL_CRATER_BIG:
            // One random bit adds either nothing or half a turn, so a tilt of 0.1 stays 0.1 or
            // becomes about 3.24 radians.
            rotation += f32(random.Next() & 1) * kPi;
            sprite = preset == DECAL_CRATER ? 165 : 166;
            mode = 1;
            break;
        case DECAL_ICE:
        case DECAL_ICE_BIG: {
            rotation += f32(random.Next() & 1) * kPi;
            // The small preset gives 161 or 162, the big one 163 or 164.
            sprite = (preset == DECAL_ICE ? 161 : 163) + (random.Next() & 1);
            mode = 0;
            break;
        }
        case 6:
            // Covers 426 to 437; the next two presets draw from parts of that range, 426 to 429
            // and 430 to 433.
            sprite = 426 + random.Next() % 12;
            mode = 3;
            toMainPass = true;
            break;
        case 7:
            sprite = 426 + (random.Next() & 3);
            mode = 3;
            toMainPass = true;
            break;
        case 8:
            sprite = 430 + (random.Next() & 3);
            mode = 3;
            toMainPass = true;
            break;
        case DECAL_MUD_SMALL:
            sprite = 554 + (random.Next() & 3);
            break;
        default:
            // An unknown preset is logged but still yields a decal, with the poison sprites and
            // the default mode 2.
            Vek::Log(Vek::kLogError, "KryDungeon::AddDecalOnPos -> Incorrect decal preset");
            sprite = 155 + random.Next() % 6;
            break;
    }
    KryDungObj* decal = make(scale, rotation, sprite, lifetime, mode, flag, delay, pos.m_X, pos.m_Y);
    if (!decal) return nullptr;
    if (toMainPass) decal->m_Flags = (decal->m_Flags & ~u32(kDungObjRenderFloor)) | kDungObjRenderMain;
    const bool added = AddObject(decal, false);
    // Released only after AddObject has had the chance to take hold of the decal; a refused one
    // may be gone after this, hence the null below.
    decal->Release();
    return added ? decal : nullptr;
}

void KryDungeonBase::AddShrapnelsOnPos(Vek::Point2D_f32 pos, f32 spread, f32 value, u32 lo, u32 hi, s32 preset,
                                       const char* effect, f32 f0, f32 f1, s32 count, f32 h0, f32 h1, bool flag,
                                       f32 o0, f32 o1) {
    auto make = KryGetDungeonHooks().m_MakeShrapnel;
    if (!make) return;
    for (s32 piece = 0; piece < count; ++piece) {
        bool found = false;
        f32 lx = 0, ly = 0;
        // The spot is drawn from a square, not a circle. After 100 misses the piece is dropped, so
        // fewer than count may appear.
        for (u32 attempt = 0; attempt < 100 && !found; ++attempt) {
            ly = Vek::RandFloat(pos.m_Y - spread, pos.m_Y + spread);
            lx = Vek::RandFloat(pos.m_X - spread, pos.m_X + spread);
            found = IsPointOnFloor(lx, ly);
        }
        if (!found) continue;
        const f32 w = o0 == o1 ? o0 : Vek::RandFloat(o0, o1);
        const f32 a = h0 == h1 ? h1 : Vek::RandFloat(h0, h1);
        const f32 b = f0 == f1 ? f0 : Vek::RandFloat(f0, f1);
        // hi is exclusive: 10 and 14 give 10 to 13. The equality test avoids a modulo by zero, and
        // lo must not exceed hi because the unsigned difference would wrap.
        const u32 n = lo == hi ? lo : lo + Vek::GetRandomEngine().Next() % (hi - lo);
        KryDungObj* shrapnel =
            make(s32(n), m_DungeonTexture.Get(), preset, effect, b, a, flag, pos.m_X + w, pos.m_Y, lx, ly, value);
        if (!shrapnel) continue;
        if (flag) shrapnel->m_Flags |= kDungObjPlayerStep;
        AddObject(shrapnel, false);
        shrapnel->Release();
    }
}
