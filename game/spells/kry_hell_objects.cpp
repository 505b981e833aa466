#include "game/spells/kry_hell_objects.h"

#include "engine/graphics/textures/texture.h"
#include "engine/particles/particle_io.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/objects/kry_furniture_objs.h"

#define KRY_HELL_CLASS(Type, Parent) \
    VEK_IMPLEMENT_CLASS(Type, #Type, Vek::ClassSpec<Type>().UnnamedOnly().Base<Parent>())

KRY_HELL_CLASS(KryHellWallObj, KryDungObj)
KRY_HELL_CLASS(KryHellWall2Obj, KryHellWallObj)
KRY_HELL_CLASS(KryHellWallRockObj, KryDungObj)
KRY_HELL_CLASS(KryHellWallColumnObj, KryHellWallRockObj)
KRY_HELL_CLASS(KryHellDoorFxObj, KryDungObj)

KryHellWallObj::KryHellWallObj() { m_Flags = kDungObjNeverTarget | kDungObjNoFloorTest; }

void KryHellWallObj::Setup(const std::vector<Vek::Point2D_s32>& polygon, KryLevelGeometryBuilder* context, bool left,
                           f32 x, f32 y, Vek::Point2D_f32 base, Vek::Point2D_s32 node) {
    m_Polygon = KryWorldPolygon(polygon, context, base);
    m_Left = left;
    m_Node = node;
    SetPos(x, y);
}

void KryHellWall2Obj::Setup(const std::vector<Vek::Point2D_s32>& polygon, KryLevelGeometryBuilder* context, bool left,
                            f32 x, f32 y, Vek::Point2D_f32 base, f32 nodeX, f32 nodeY) {
    KryHellWallObj::Setup(polygon, context, left, x, y, base, {s32(nodeX), s32(nodeY)});
}

void KryHellWallRockObj::Render(VekTime, KryDungeonBase* dungeon) {
    if (!dungeon || !dungeon->m_DungeonTexture) return;
    const f32 y = m_Y / dungeon->m_VerticalScale;
    const Vek::Color white(0xffffffffu);
    if (m_Shadow > 0) dungeon->m_DungeonTexture->DrawSprite(m_X, y, u32(m_Shadow), 0, 1, 1, 0, white);
    if (m_Sprite > 0) dungeon->m_DungeonTexture->DrawSprite(m_X, y, u32(m_Sprite), 0, 1, 1, 0, white);
}

bool KryHellWallRockObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    return io.S32(m_Sprite).S32(m_Shadow).S32(m_Stage).Ok();
}

KryHellWallColumnObj::KryHellWallColumnObj() {
    m_Flags = 0x1908;
    m_Radius = 40.0f;
}

void KryHellWallColumnObj::Setup(s32 sprite, s32 shadow, s32 stage, f32 x, f32 y) {
    m_Sprite = sprite;
    m_Shadow = shadow;
    m_Stage = stage;
    SetPos(x, y);
}

KryHellDoorFxObj::KryHellDoorFxObj() { m_Flags = kDungObjNeverTarget | kDungObjNoFloorTest; }

void KryHellDoorFxObj::Setup(const VekString& effect, f32 x, f32 y, f32 doorX, f32 doorY) {
    m_Effect = effect;
    m_Door = {doorX, doorY};
    SetPos(x, y);
}

bool KryHellDoorFxObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    return io.String(m_Effect).F32(m_Door.m_X).F32(m_Door.m_Y).Ok();
}
