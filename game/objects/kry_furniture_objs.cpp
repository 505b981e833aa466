#include "game/objects/kry_furniture_objs.h"

#include "engine/animation/hier_instance.h"
#include "engine/core/root/log.h"
#include "engine/particles/particle_io.h"
#include "engine/platform/media/audio_device.h"
#include "engine/platform/media/sound.h"
#include "engine/platform/media/sound_manager.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/dungeon/kry_level_geometry_builder.h"
#include "game/objects/kry_level_objects.h"

#include <cmath>

#define KRY_FURNITURE_CLASS(Type, Parent) \
    VEK_IMPLEMENT_CLASS(Type, #Type, Vek::ClassSpec<Type>().UnnamedOnly().Base<Parent>())

KRY_FURNITURE_CLASS(KryLightPropObj, KryVisualBaseObj)
KRY_FURNITURE_CLASS(KrySoundObj, KryDungObj)
KRY_FURNITURE_CLASS(KryColumnObj, KryDungObj)
KRY_FURNITURE_CLASS(KryPopeWallObj, KryDungObj)
KRY_FURNITURE_CLASS(KryPopeIntroCtrlObj, KryDungObj)

namespace {

// Directions 3 to 10 face one way, the others the other; negative draws a bit.
u8 TwoWayDirection(s8 direction, Vek::RandomEngine& random) {
    if (direction < 0) return u8(random.Next() & 1u);
    return u8(direction - 3) <= 7 ? 1 : 0;
}

}  // namespace

std::vector<Vek::Point2D_s32> KryWorldPolygon(const std::vector<Vek::Point2D_s32>& points,
                                              KryLevelGeometryBuilder* context, Vek::Point2D_f32 base) {
    const f32 scale = context ? context->GetVerticalScale() : 1.0f;
    const s32 bx = s32(base.m_X), by = s32(base.m_Y);
    std::vector<Vek::Point2D_s32> out;
    out.reserve(points.size());
    for (const Vek::Point2D_s32& p : points) out.push_back({p.m_X + bx, s32(f32(p.m_Y + by) * scale)});
    return out;
}

// ---- light props ------------------------------------------------------------------

void KryLightPropObj::Init(u8 kind, Vek::RandomEngine& random, s8 direction, bool variant, f32 x, f32 y) {
    struct Kind {
        const char* m_Hierarchy;
        f32 m_Radius;
        u32 m_Color;
        f32 m_LightSize;
    };
    static const Kind kinds[9] = {{"props\\brazier1.vek", 18, 0xFFFF8020u, 6.0f},
                                  {"props\\maze_pennant.vek", 15, 0xFFB9E1FFu, 6.0f},
                                  {"props\\maze_candle.vek", 5, 0xFFFF8020u, 4.0f},
                                  {"props\\maze_torch.vek", 10, 0xFFFFBC40u, 5.0f},
                                  {"props\\cat_candle.vek", 5, 0xFFFF8020u, 7.0f},
                                  {"props\\cat_gobblet.vek", 20, 0xFFFF8020u, 4.0f},
                                  {"props\\hell_candle.vek", 5, 0xFFFF8020u, 7.0f},
                                  {"props\\hell_pennant.vek", 10, 0xFFFF8020u, 6.0f},
                                  {"props\\hell_gobblet.vek", 20, 0xFFFF8020u, 4.0f}};
    SetPos(x, y);
    m_Kind = kind;
    m_Variant = variant;
    m_Flags = 0x511B;
    if (kind >= 9) {
        Vek::Log(Vek::kLogError, "Unknown light prop type (%d)", s32(kind));
        return;
    }
    const Kind& k = kinds[kind];
    m_Radius = k.m_Radius;
    const u8 facing = kind == 1 || kind == 3 ? TwoWayDirection(direction, random) : 0;
    if (SetHierarchy(k.m_Hierarchy, facing)) m_HierInst->Update(0, x, y);
    SetLightParams(k.m_LightSize, Vek::Color(k.m_Color), 1, false, false);
    if (kind == 3) {
        m_Flags &= ~u32(kDungObjCollideWalls | kDungObjSolid | kDungObjMissilesPass);
        m_Flags |= kDungObjNoFloorTest;
    }
}

bool KryLightPropObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryVisualBaseObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    return io.U8(m_Kind).Bool(m_Variant).Ok();
}

// ---- sound objects ------------------------------------------------------------------

KrySoundObj::KrySoundObj() { m_Flags = kDungObjNeverTarget | kDungObjNoFloorTest; }

KrySoundObj::~KrySoundObj() { Stop(); }

void KrySoundObj::Init(f32 volume, const char* sound, bool shared, bool loop, f32 interval, f32 distanceMultiplier,
                       f32 x, f32 y) {
    Vek::Sound* s = Vek::SoundManager::Get()
                        ? Vek::VekCast<Vek::Sound>(Vek::SoundManager::Get()->GetResource(VekString(sound), true))
                        : nullptr;
    m_Sound = s;
    if (s) s->Release();
    m_Volume = volume;
    m_Shared = shared;
    m_Loop = loop;
    m_Interval = interval;
    m_DistanceMultiplier = distanceMultiplier;
    m_Countdown = 0;
    SetPos(x, y);
}

void KrySoundObj::Stop() {
    if (m_Sound && m_Voice >= 0) m_Sound->Stop(u32(m_Voice));
    m_Voice = -1;
}

void KrySoundObj::OnRemoveFromDungeon(KryDungeonBase* dungeon) {
    Stop();
    KryDungObj::OnRemoveFromDungeon(dungeon);
}

void KrySoundObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    if (!m_Sound || !dungeon || !Vek::Audio::IsAvailable()) return;
    const KrySoundAttenuation a = dungeon->ComputeSoundAttenuation(m_DistanceMultiplier, m_X, m_Y);
    const f32 gain = a.m_Volume * m_Volume * m_LevelFactor;
    if (m_Voice >= 0 && !m_Sound->GetInstance(u32(m_Voice))) m_Voice = -1;
    if (m_Voice >= 0) {
        m_Sound->SetInstanceVolume(gain, u32(m_Voice));
        return;
    }
    m_Countdown -= f32(dt);
    if (gain <= 0 || m_Countdown > 0) return;
    m_Voice = m_Sound->Play(gain, a.m_Pan, m_Loop, a.m_Pitch);
    m_Countdown = m_Interval;
}

bool KrySoundObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    bool has = m_Sound.Get() != nullptr;
    VekString name = m_Sound ? m_Sound->GetName() : VekString();
    io.OptionalString(has, name).F32(m_Volume).F32(m_Interval).F32(m_DistanceMultiplier).F32(m_LevelFactor);
    io.Bool(m_Shared).Bool(m_Loop);
    if (!io.Ok()) return false;
    if (io.Loading()) Init(m_Volume, has ? name.c_str() : "", m_Shared, m_Loop, m_Interval, m_DistanceMultiplier, m_X, m_Y);
    return true;
}

// ---- columns ------------------------------------------------------------------------

KryColumnObj::KryColumnObj() {
    m_Flags = 0x1314A;
    m_Radius = 20.0f;
}

void KryColumnObj::Init(u8 kind, Vek::RandomEngine&, f32 x, f32 y) {
    struct Kind {
        const char* m_Texture;
        u32 m_Base, m_Top, m_Ground;
    };
    static const Kind kinds[3] = {
        {"textures\\maze.tex", 935, 936, 937}, {"textures\\cat.tex", 156, 157, 0}, {"textures\\hell.tex", 107, 108, 0}};
    SetPos(x, y);
    m_Kind = kind;
    m_Texture = nullptr;
    if (kind >= 3) return;
    m_Texture = KryLoadPropTexture(kinds[kind].m_Texture);
    m_BaseSprite = kinds[kind].m_Base;
    m_TopSprite = kinds[kind].m_Top;
    m_GroundSprite = kinds[kind].m_Ground;
}

void KryColumnObj::Render(VekTime, KryDungeonBase* dungeon) {
    if (!m_Texture || !dungeon) return;
    const f32 y = m_Y / dungeon->m_VerticalScale;
    const Vek::Color white(0xffffffffu);
    if (m_GroundSprite) m_Texture->DrawSprite(m_X, y, m_GroundSprite, 0, 2.0f, 2.0f, 0, white);
    m_Texture->DrawSprite(m_X, y, m_BaseSprite, 0, 1.0f, 1.0f, 0, white);
    if (m_FallTimer > 0) m_Texture->DrawSprite(m_X, y, m_TopSprite, 0, 1.0f, 1.0f, 0, white);
}

bool KryColumnObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    if (!io.S32(m_HitsLeft).F32(m_FallTimer).U8(m_Kind).Ok()) return false;
    if (io.Loading()) {
        if (m_FallTimer < 1.0f) m_FallTimer = 0;
        Vek::RandomEngine unused(0);
        Init(m_Kind, unused, m_X, m_Y);
    }
    return true;
}

// ---- cook pot -----------------------------------------------------------------------

// ---- the pope's arena -----------------------------------------------------------------

void KryPopeWallObj::Setup(const std::vector<Vek::Point2D_s32>& polygon, KryLevelGeometryBuilder* context, bool left,
                           f32 x, f32 y, Vek::Point2D_f32 base) {
    m_Polygon = KryWorldPolygon(polygon, context, base);
    m_Left = left;
    SetPos(x, y);
}

KryPopeIntroCtrlObj::KryPopeIntroCtrlObj() { m_Flags = kDungObjNeverTarget | kDungObjNoFloorTest; }
