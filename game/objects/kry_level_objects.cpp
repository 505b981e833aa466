#include "game/objects/kry_level_objects.h"

#include "engine/core/files/object_serializator.h"
#include "engine/core/root/allocator.h"
#include "engine/core/root/easing.h"
#include "engine/core/root/log.h"
#include "engine/core/root/noise.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/graphics/transforms.h"
#include "engine/particles/effect_instance.h"
#include "engine/particles/particle_io.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kry_transitions.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/dungeon/objects/kry_saved_place.h"
#include "game/objects/kry_drop_obj.h"
#include "game/objects/kry_object_services.h"
#include "game/objects/kry_part_fx_obj.h"
#include "game/objects/kry_shockwave.h"
#include "launcher/core/lum_app.h"

#include <algorithm>
#include <cmath>

#define KRY_OBJECT_CLASS(Type, Parent) \
    VEK_IMPLEMENT_CLASS(Type, #Type, Vek::ClassSpec<Type>().UnnamedOnly().Base<Parent>())

KRY_OBJECT_CLASS(KryLevelPropObj, KryVisualBaseObj)
KRY_OBJECT_CLASS(KrySparkSummonObj, KryDungObj)
KRY_OBJECT_CLASS(KryTownPortalObj, KryLevelPropObj)
KRY_OBJECT_CLASS(KryStaticSpriteObj, KryDungObj)
KRY_OBJECT_CLASS(KryTargetFadeOutObj, KryDungObj)
KRY_OBJECT_CLASS(KryTargetMarkerObj, KryDungObj)
KRY_OBJECT_CLASS(KryLightFXObj, KryDungObj)

namespace {

constexpr u32 kPropFlags = kDungObjRenderMain | kDungObjHoverable | kDungObjSerializable | kDungObjNeverTarget;
constexpr u32 kEffectFlags = kDungObjNeverTarget | kDungObjNoFloorTest;
// The longest phase of a saved light or marker, in seconds.
constexpr f32 kLongestLight = 600.0f;

Vek::Allocator<KryStaticSpriteObj, 32>& StaticSpritePool() {
    static Vek::Allocator<KryStaticSpriteObj, 32> pool;
    return pool;
}

Vek::Allocator<KryTargetFadeOutObj, 8>& FadeOutPool() {
    static Vek::Allocator<KryTargetFadeOutObj, 8> pool;
    return pool;
}

Vek::Allocator<KryTargetMarkerObj, 32>& MarkerPool() {
    static Vek::Allocator<KryTargetMarkerObj, 32> pool;
    return pool;
}

}  // namespace

Vek::RefPtr<Vek::Texture> KryLoadPropTexture(const VekString& name) {
    Vek::RefPtr<Vek::Texture> handle;
    Vek::Texture* t = Vek::TextureManager::Get()->GetResource(name, true);
    handle = t;
    if (t) t->Release();
    return handle;
}

KryLevelPropObj::KryLevelPropObj() { m_Flags = kPropFlags; }

// ---- outlines and path nodes ---------------------------------------------------

void KryHitPolygon::Set(const std::vector<Vek::Point2D_s32>& points, s32 baseX, s32 baseY) {
    m_Points.clear();
    if (points.size() > kMaxPoints)
        Vek::Log(Vek::kLogWarning, "KryHitPolygon -> an outline of %u points keeps its first %u", u32(points.size()),
                 kMaxPoints);
    for (const Vek::Point2D_s32& p : points) {
        if (m_Points.size() == kMaxPoints) break;
        m_Points.push_back({p.m_X + baseX, p.m_Y + baseY});
    }
}

bool KryHitPolygon::Contains(const KryDungeonBase* dungeon, f32 x, f32 y) const {
    if (!IsUsable()) return false;
    return Kry::PointInPolygon({x, y / dungeon->m_VerticalScale}, m_Points.data(), u32(m_Points.size()));
}

bool KryHitPolygon::Serialize(Vek::BlockIO& io) {
    u32 count = u32(m_Points.size());
    io.U32(count);
    if (!io.Ok()) return false;
    if (count > kMaxPoints || !io.Fits(count, 8)) {
        Vek::Log(Vek::kLogError, "KryHitPolygon -> an outline of %u points does not fit the record", count);
        return false;
    }
    m_Points.resize(count);
    for (Vek::Point2D_s32& p : m_Points) io.S32(p.m_X).S32(p.m_Y);
    return io.Ok();
}

void KryReserveNodeSpace(KryDungeonBase* dungeon, s32 node, const char* label) {
    if (node < 0 || size_t(node) >= dungeon->m_PathNodes.size()) return;
    Vek::RefPtr<KryDungObj> space = KryCreateDungObj(KryClassName::kReservedSpace);
    KryIReservedSpace* reserve = KryAs<KryIReservedSpace>(space.Get());
    if (!reserve) return;
    reserve->Setup(37.5f, -1.0f, label, 0x4903);
    space->SetPos(f32(dungeon->m_PathNodes[size_t(node)].m_X), f32(dungeon->m_PathNodes[size_t(node)].m_Y));
    dungeon->AddObject(space.Get(), false);
}

void KryNearestNodesAt(KryDungeonBase* dungeon, const KryDungObj* obj, const Vek::Point2D_s32 offsets[2],
                       s32 out[2]) {
    for (int side = 0; side < 2; ++side) {
        const f32 px = obj->m_X + f32(offsets[side].m_X);
        const f32 py = obj->m_Y + f32(offsets[side].m_Y) * dungeon->m_VerticalScale;
        out[side] = -1;
        f32 best = 0;
        for (size_t i = 0; i < dungeon->m_PathNodes.size(); ++i) {
            const f32 dx = f32(dungeon->m_PathNodes[i].m_X) - px, dy = f32(dungeon->m_PathNodes[i].m_Y) - py;
            if (out[side] < 0 || dx * dx + dy * dy < best) {
                out[side] = s32(i);
                best = dx * dx + dy * dy;
            }
        }
    }
}

void KryLinkPathNodes(KryDungeonBase* dungeon, s32 a, s32 b) {
    const s32 count = s32(dungeon->m_PathNodes.size());
    if (a < 0 || b < 0 || a >= count || b >= count || a == b || count > 0xFFFF) return;
    auto link = [dungeon](s32 from, s32 to) {
        std::vector<KryPathLink>& links = dungeon->m_PathNodes[size_t(from)].m_Links;
        for (const KryPathLink& l : links)
            if (l.m_Target == to) return;
        KryPathLink l;
        l.m_Target = u16(to);
        links.push_back(l);
    };
    link(a, b);
    link(b, a);
}

// ---- fountain -------------------------------------------------------------------

bool KryPropFacesLeft(s8 direction, Vek::RandomEngine& random) {
    if (direction < 0) return (random.Next() & 1u) != 0;
    return direction >= 3 && direction <= 10;
}

// ---- drops, stolen cards, sparks ------------------------------------------------

namespace {

Vek::Allocator<KrySparkSummonObj, 8>& SparkPool() {
    static Vek::Allocator<KrySparkSummonObj, 8> pool;
    return pool;
}

// The radius column of the bosses table's row of the boss id; -1 when no row has it.
f32 BossRadius(s32 bossId) {
    KryvaneGame* game = KryObj::Game();
    Vek::DataMatrix* t = game ? game->m_BossesTable.Get() : nullptr;
    const s32 id = t ? t->GetCol("BID") : -1, radius = t ? t->GetCol("radius") : -1;
    if (id < 0 || radius < 0) return -1.0f;
    for (s32 row = 1; row < t->GetRowCount(); ++row) {
        if (!t->IsCellOfType(row, id, Vek::DataMatrix::kCellInt) || t->GetInt(row, id) != bossId) continue;
        if (t->IsCellOfType(row, radius, Vek::DataMatrix::kCellFloat)) return t->GetFloat(row, radius);
        return t->IsCellOfType(row, radius, Vek::DataMatrix::kCellInt) ? f32(t->GetInt(row, radius)) : -1.0f;
    }
    return -1.0f;
}

// In-out quadratic over [0, 2].
f32 InOut(f32 l) { return Vek::EaseInOutQuad(0.5f * l); }

}  // namespace

KrySparkSummonObj::KrySparkSummonObj() {
    m_Flags = kFlags;
    m_Radius = 5.0f;
}

void* KrySparkSummonObj::operator new(size_t) { return SparkPool().Allocate(); }

void KrySparkSummonObj::operator delete(void* p) { SparkPool().Free(p); }

f32 KrySparkSummonObj::SummonRadius(s32 type, s32 level, u8 bossLevel) {
    if (bossLevel > 0) return BossRadius(type);
    const KrySparkHooks& hooks = KryGetSparkHooks();
    return hooks.m_TypeRadius ? hooks.m_TypeRadius(type, level) : 20.0f;
}

KrySparkSummonObj* KrySparkSummonObj::CreateSummoningSpark(KryDungeonBase* dungeon, s32 type, s32 tries,
                                                           KryDungObj* owner, s32 level, f32 delay, u8 bossLevel,
                                                           Vek::Point2D_f32 start, Vek::Point2D_f32 offset,
                                                           Vek::Point2D_f32 centre, f32 scatter, f32 bossBar) {
    if (!dungeon || type < 0 || type > 0xFFFF) return nullptr;
    const f32 r = SummonRadius(type, level, bossLevel);
    if (r < 0) {
        Vek::Log(Vek::kLogWarning, "Boss definition for type <%d> not found", type);
        return nullptr;
    }
    for (s32 i = 0; i < tries; ++i) {
        const f32 dy = Vek::RandFloat(-scatter, scatter), dx = Vek::RandFloat(-scatter, scatter);
        const Vek::Point2D_f32 at{centre.m_X + dx, centre.m_Y + dy};
        if (!dungeon->IsPointOnFloor(at.m_X, at.m_Y)) continue;
        if (i <= tries / 2 && dungeon->GetNearestPathPoint(at.m_X, at.m_Y) < (r + 26.0f) * (r + 26.0f)) continue;
        if (dungeon->TestWallsInRadius(at.m_X, at.m_Y, r) || dungeon->FindObjectInRadius(0, at.m_X, at.m_Y, r))
            continue;
        return SendTo(dungeon, type, owner, level, delay, bossLevel, start, offset, at, r, bossBar);
    }
    return nullptr;
}

KrySparkSummonObj* KrySparkSummonObj::SendTo(KryDungeonBase* dungeon, s32 type, KryDungObj* owner, s32 level,
                                             f32 delay, u8 bossLevel, Vek::Point2D_f32 start, Vek::Point2D_f32 offset,
                                             Vek::Point2D_f32 at, f32 radius, f32 bossBar) {
    if (!dungeon || type < 0 || type > 0xFFFF) return nullptr;
    Vek::RefPtr<KrySparkSummonObj> spark(new KrySparkSummonObj());
    spark->SetPos(start.m_X, start.m_Y);
    spark->m_Delay = delay;
    Vek::RefPtr<KryDungObj> space = KryCreateDungObj(KryClassName::kReservedSpace);
    KryIReservedSpace* reserved = KryAs<KryIReservedSpace>(space.Get());
    if (!reserved) return nullptr;
    reserved->Setup(radius, -1.0f, "KrySparkSummonObj::CreateSummoningSpark", kReservationFlags);
    space->SetPos(at.m_X, at.m_Y);
    if (!dungeon->AddObject(space.Get(), false)) return nullptr;
    spark->m_Reservation = space.Get();
    spark->m_Reserved = true;
    spark->m_Start = start;
    spark->m_EffectOffset = offset;
    spark->m_Type = type;
    spark->m_Level = level;
    spark->m_BossLevel = bossLevel;
    spark->m_BossBar = bossBar;
    spark->m_SpeedFactor = Vek::RandFloat(0.8f, 1.2f);
    spark->SetOwner(owner);
    if (delay <= 0) spark->StartSpark(dungeon);
    if (!dungeon->AddObject(spark.Get(), false)) {
        dungeon->RemoveObject(space.Get(), 0);
        spark->ReleaseOwner();
        return nullptr;
    }
    // The spark is a thing to clear until it arrives or ends.
    if (KryDungeon* current = Vek::VekCast<KryDungeon>(dungeon)) {
        current->AddLevelClearCount(1);
        spark->m_Counted = true;
    }
    return spark.Get();
}

s32 KrySparkSummonObj::SparkColour() const {
    if (m_BossLevel > 0) return 1;
    KryvaneGame* game = KryObj::Game();
    const s32 c = s32(KryObj::TableCell(game ? game->m_MonstersTable.Get() : nullptr,
                                        std::to_string(m_Type).c_str(), "spark"));
    if (c > 0) return c;
    Vek::Log(Vek::kLogWarning, "KrySparkSummonObj -> monster type %d has no spark colour, 1 is used", m_Type);
    return 1;
}

VekString KrySparkSummonObj::FlightEffect(s32 colour) {
    return VekString("effects\\summon_spark_") + std::to_string(colour) + ".vek";
}

VekString KrySparkSummonObj::ArrivalEffect(s32 colour) {
    return VekString("effects\\summon_spark_exp_") + std::to_string(colour) + ".vek";
}

void KrySparkSummonObj::StartSpark(KryDungeonBase* dungeon) {
    if (!dungeon) return;
    if (auto* old = Vek::VekCast<KryPartFXObj>(m_Effect.Get())) old->Kill();
    m_Effect = nullptr;
    if (KryDungObj* fx = dungeon->AddFxToObj(FlightEffect(SparkColour()).c_str(), this, true, false)) {
        m_Effect = fx;
        if (auto* part = Vek::VekCast<KryPartFXObj>(fx)) {
            part->m_OffsetX = m_EffectOffset.m_X;
            part->m_OffsetY = m_EffectOffset.m_Y;
        }
        fx->m_Flags |= kDungObjSerializable;
    }
    dungeon->PlayDungSoundByName("sound_kry\\summon_spark.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
}

Vek::Point2D_f32 KrySparkSummonObj::GetDestination() const {
    const KryDungObj* space = m_Reservation.Get();
    return space ? Vek::Point2D_f32{space->m_X, space->m_Y} : Vek::Point2D_f32{m_X, m_Y};
}

void KrySparkSummonObj::GiveBackClearCount(KryDungeonBase* dungeon) {
    if (!m_Counted) return;
    m_Counted = false;
    if (KryDungeon* level = Vek::VekCast<KryDungeon>(dungeon)) level->DecLevelClearCount();
}

KrySparkHooks& KryGetSparkHooks() {
    static KrySparkHooks hooks;
    return hooks;
}

void KrySparkSummonObj::SetOwner(KryDungObj* owner) {
    ReleaseOwner();
    m_Owner.Reset(owner);
    const KrySparkHooks& hooks = KryGetSparkHooks();
    if (!owner || !hooks.m_CountSparkOnTheWay) return;
    hooks.m_CountSparkOnTheWay(owner, 1);
    m_OwnerCounted = true;
}

void KrySparkSummonObj::ReleaseOwner() {
    if (!m_OwnerCounted) return;
    m_OwnerCounted = false;
    const KrySparkHooks& hooks = KryGetSparkHooks();
    if (KryDungObj* owner = m_Owner.Get(); owner && hooks.m_CountSparkOnTheWay) hooks.m_CountSparkOnTheWay(owner, -1);
}

void KrySparkSummonObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    KryDungObj* space = m_Reservation.Get();
    if (!space) {
        // A spark whose kept place was taken away would wait forever: it
        // ends, so that the level can still be cleared.
        if (!m_Reserved) return;
        Vek::Log(Vek::kLogWarning, "KrySparkSummonObj::Update -> the landing place is gone, the spark ends");
        GiveBackClearCount(dungeon);
        ReleaseOwner();
        dungeon->RemoveObject(this, 0);
        return;
    }
    if (m_Delay > 0) {
        m_Delay -= f32(dt);
        if (m_Delay > 0) return;
        StartSpark(dungeon);
    }
    m_Speed = std::min(m_Speed + kAcceleration * f32(dt), kTopSpeed);
    m_FlightTime += f32(dt);
    const Vek::Point2D_f32 to{space->m_X, space->m_Y};
    const f32 dx = to.m_X - m_X, dy = to.m_Y - m_Y, dist = std::sqrt(dx * dx + dy * dy);
    if (dist < kArrivalDistance)
        Arrive(dungeon);
    else
        Fly(dt, dungeon, to, dist);
}

void KrySparkSummonObj::Fly(VekTime dt, KryDungeonBase* dungeon, Vek::Point2D_f32 to, f32 dist) {
    const f32 tx = m_X - m_Start.m_X, ty = m_Y - m_Start.m_Y, travelled = std::sqrt(tx * tx + ty * ty);
    const f32 p = travelled / (travelled + dist);
    f32 b = m_FlightTime < 0.5f ? InOut(4.0f * m_FlightTime) : 1.0f;
    f32 ox = m_EffectOffset.m_X * (1.0f - p), oy = m_EffectOffset.m_Y * (1.0f - p);
    if (p > 0.5f) {
        const f32 q = 4.0f * (p - 0.75f);
        const f32 h = p < 0.75f ? InOut(8.0f * (p - 0.5f)) : 1.0f - q * q;
        oy -= kHopHeight * h;
        b *= 1.0f - InOut(4.0f * (p - 0.5f));
    }
    if (b > 0) {
        const f32 t = m_SpeedFactor * m_FlightTime;
        ox += Vek::PerlinNoise3D(t, to.m_X, to.m_Y - t) * b * kWobble;
        oy += Vek::PerlinNoise3D(to.m_X - t, to.m_Y, 0.5f * t) * b * kWobble;
    }
    if (auto* fx = Vek::VekCast<KryPartFXObj>(m_Effect.Get())) {
        fx->m_OffsetX = ox;
        fx->m_OffsetY = oy;
    }
    const f32 vs = dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
    KryDungeonBase::QueueSpriteDraw(m_X + ox, m_Y / vs + oy, 255, 3.0f, 0x80FFFFFFu);
    const f32 step = std::min(m_Speed * f32(dt) * m_SpeedFactor, dist) / dist;
    dungeon->MoveObject(this, (to.m_X - m_X) * step, (to.m_Y - m_Y) * step);
}

void KrySparkSummonObj::Arrive(KryDungeonBase* dungeon) {
    KryDungObj* space = m_Reservation.Get();
    const KrySparkHooks& hooks = KryGetSparkHooks();
    if (m_Defused) {
        GiveBackClearCount(dungeon);
        dungeon->PlayDungSoundByName("sound_kry\\summon_spark_hit.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
        if (space) dungeon->RemoveObject(space, 0);
        m_Reservation = nullptr;
        m_Reserved = false;
        ReleaseOwner();
        dungeon->RemoveObject(this, 0);
        return;
    }
    Vek::RefPtr<KryDungObj> made = KryCreateDungObj(KryClassName::kMonster);
    KryIMonster* monster = KryAs<KryIMonster>(made.Get());
    if (monster)
        monster->Init(u16(m_Type), u8(KryObj::Draw() & 15), Vek::GetRandomEngine(), DMS_APPEAR, false, m_BossLevel,
                      m_Level, false, space->m_X, space->m_Y);
    if (monster && m_BossLevel > 0 && m_BossDrops)
        for (s32 i = 0, n = monster->GetBossEntryCount(); i < n; ++i) made->AddDropSlot(1);
    if (auto* fx = Vek::VekCast<KryPartFXObj>(m_Effect.Get())) fx->m_OffsetX = fx->m_OffsetY = 0;
    if (KryDungObj* burst = dungeon->AddFxToObj(ArrivalEffect(SparkColour()).c_str(), this, false, false)) {
        burst->m_Flags = (burst->m_Flags & ~u32(kDungObjRenderMain)) | kDungObjRenderFloor;
        if (auto* part = Vek::VekCast<KryPartFXObj>(burst)) part->m_AutoRelease = true;
    }
    const bool added = monster && dungeon->AddObject(made.Get(), false);
    if (!added) Vek::Log(Vek::kLogError, "KrySparkSummonObj -> the monster of type %d could not be made", m_Type);
    GiveBackClearCount(dungeon);
    if (added && m_BossBar > 0 && hooks.m_ShowBossBar) hooks.m_ShowBossBar(made.Get());
    dungeon->RemoveObject(space, 0);
    m_Reservation = nullptr;
    m_Reserved = false;
    // The owner takes the spark off its count before the link counts.
    ReleaseOwner();
    if (KryDungObj* owner = m_Owner.Get(); added && owner && hooks.m_LinkToOwner) {
        hooks.m_LinkToOwner(made.Get(), owner, dungeon);
        const KryGameHooks& game = KryGetGameHooks();
        if (game.m_ShowTutorial && !(game.m_IsTutorialSeen && game.m_IsTutorialSeen(kLinkTutorial)))
            game.m_ShowTutorial(kLinkTutorial, 0);
    }
    if (added && hooks.m_Summoned && (m_Summoner.Get() || m_StatusBits))
        hooks.m_Summoned(made.Get(), m_Summoner.Get(), m_StatusBits);
    dungeon->PlayDungSoundByName("sound_kry\\summon_spark_hit.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
    dungeon->RemoveObject(this, 0);
}

void KrySparkSummonObj::OnRemoveFromDungeon(KryDungeonBase* dungeon) {
    ReleaseOwner();
    if (auto* fx = Vek::VekCast<KryPartFXObj>(m_Effect.Get())) fx->Kill();
    m_Effect = nullptr;
    if (KryDungObj* space = m_Reservation.Get(); space && dungeon) dungeon->RemoveObject(space, 0);
    m_Reservation = nullptr;
}

bool KrySparkSummonObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    io.F32(m_EffectOffset.m_X).F32(m_EffectOffset.m_Y).F32(m_Start.m_X).F32(m_Start.m_Y).S32(m_Type);
    io.F32(m_SpeedFactor).F32(m_FlightTime).F32(m_Speed).F32(m_Delay).F32(m_BossBar).S32(m_Level);
    if (!io.Ok() || !KryObj::SerializeRef(ser, dungeon, m_Reservation) || !KryObj::SerializeRef(ser, dungeon, m_Effect) ||
        !KryObj::SerializeRef(ser, dungeon, m_Owner))
        return false;
    io.U8(m_BossLevel).Bool(m_Defused).Bool(m_BossDrops);
    if (!io.Ok()) return false;
    if (io.Loading()) {
        const bool finite = std::isfinite(m_EffectOffset.m_X) && std::isfinite(m_EffectOffset.m_Y) &&
                            std::isfinite(m_Start.m_X) && std::isfinite(m_Start.m_Y) && std::isfinite(m_FlightTime) &&
                            std::isfinite(m_Delay) && std::isfinite(m_BossBar);
        if (!finite || m_Type < 0 || m_Type > 0xFFFF || !(m_SpeedFactor >= 0.8f && m_SpeedFactor <= 1.2f) ||
            !(m_Speed >= 0 && m_Speed <= kTopSpeed)) {
            Vek::Log(Vek::kLogError, "KrySparkSummonObj::Serialize -> a value is out of range (type %d)", m_Type);
            return false;
        }
        // A spark waits out its delay before it flies; till it lands its
        // level cannot be cleared.
        if (!KrySavedRange(true, "KrySparkSummonObj::Serialize")
                 .Real("delay", m_Delay, -1.0e6f, 60.0f)
                 .Place("start", m_Start)
                 .Place("effect", m_EffectOffset)
                 .Ok())
            return false;
        // A loaded spark holds its place, counts as a thing to clear and is
        // on its owner's count (saved with the owner), as when it was saved.
        m_Reserved = true;
        m_Counted = true;
        m_OwnerCounted = true;
    }
    return true;
}

// ---- town portal, static sprite -------------------------------------------------

void KryTownPortalObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    KryLevelPropObj::Update(dt, dungeon);
    if (m_EnterTimer < 0) return;
    m_EnterTimer += dt;
    if (m_EnterTimer < kOpenSeconds) return;
    m_EnterTimer = -1.0f;
    if (KryvaneGame* game = KryvaneGame::Get(); game && game->m_CurrentCharacter)
        m_GoldAtLeaving = game->m_CurrentCharacter->m_Gold;
    if (LumApp* app = LumApp::Get())
        app->InsertObject(Vek::RefPtr<Vek::Object>(new KryPortalTownTransition(false)).Get(), VEK_GROUP_DEFAULT, 0);
    if (dungeon) dungeon->PlayDungSoundByName("sound_kry\\pl_portal_enter.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
}

void KryTownPortalObj::OnPlayerArrived(KryDungObj* player, KryDungeonBase* dungeon) {
    ++m_Arrivals;
    ApplyReturnBonuses(dungeon, player);
}

void KryTownPortalObj::ApplyReturnBonuses(KryDungeonBase* dungeon, KryDungObj* hero) {
    IKryCard* card = KryObj::Card(kTownPortalCard);
    if (!KryObj::IsCardReady(card)) return;
    // The variant's level index 0..2 stands for the card levels 2..4.
    if (const s32 index = card->FindVariantParam(40); index >= 0) SpawnGoldRefund(dungeon, index);
    if (const s32 index = card->FindVariantParam(41); index >= 0) SpawnShockwave(dungeon, hero, index);
    if (const s32 index = card->FindVariantParam(42); index >= 0)
        if (KryCharacter* c = KryObj::Character()) c->StartDivineShield(f32(2 * (index + 2) - 1));
}

namespace {

void SpawnGoldDrop(KryDungeonBase* dungeon, f32 delay, u32 amount, f32 x, f32 y) {
    Vek::RefPtr<KryDropObj> drop(new KryDropObj());
    drop->SetGoldAmount(u16(std::min<u32>(amount, 0xFFFF)));
    drop->SetPos(x, y);
    // It falls into view once its appearance passes 0.
    drop->m_Appear = -delay;
    dungeon->AddObject(drop.Get(), false);
}

}  // namespace

void KryTownPortalObj::SpawnGoldRefund(KryDungeonBase* dungeon, s32 grade) {
    const KryCharacter* c = KryObj::Character();
    if (!dungeon || !c) return;
    if (KryObj::Draw01() > 0.1f || c->m_Gold >= m_GoldAtLeaving) return;
    const f32 share = grade == 0 ? 0.33f : grade == 1 ? 0.5f : 0.66f;
    u32 n = u32(f32(m_GoldAtLeaving - c->m_Gold) * share);
    Vek::RandomEngine& random = Vek::GetRandomEngine();
    // At most kMostPiles piles of 200 and a small rest: a fortune spent in
    // the town (or a stored level's broken value) makes no million drops.
    constexpr u32 kMostPiles = 50;
    n = std::min<u32>(n, kMostPiles * 200 + 199);
    const u32 piles = n / 200;
    for (u32 i = 0; i < piles; ++i)
        for (int tries = 0; tries < 10; ++tries) {
            const f32 x = m_X + f32(s32(random.NextBelow(101)) - 50), y = m_Y + f32(s32(random.NextBelow(101)) - 50);
            if (!dungeon->IsPointOnFloor(x, y)) continue;
            SpawnGoldDrop(dungeon, 2.0f + 0.2f * f32(i), 200, x, y);
            n -= 200;
            break;
        }
    if (n > 0) SpawnGoldDrop(dungeon, 2.0f, n, m_X, m_Y + 10.0f);
    m_GoldAtLeaving = 0;
}

void KryTownPortalObj::SpawnShockwave(KryDungeonBase* dungeon, KryDungObj* hero, s32 grade) {
    if (!dungeon) return;
    Vek::RefPtr<KryShockwave2Obj> wave(new KryShockwave2Obj());
    wave->Setup(dungeon, 0, grade + 3, 5, 1, 2, 0.6f, 0, 0, -1.0f, m_X, m_Y);
    wave->m_Flags |= 0x2000;
    if (hero) wave->AddTrackedObj(hero);
    dungeon->AddObject(wave.Get(), false);
}

void KryTownPortalObj::GetPathPlace(s32& from, s32& to, f32& fraction) const {
    from = m_From;
    to = m_To;
    fraction = m_Fraction;
}

bool KryTownPortalObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryLevelPropObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    io.S32(m_From).S32(m_To).F32(m_Fraction);
    // The gold it refunds on the hero's return; a portal read from an older
    // record refunds nothing.
    const u8 version = dungeon ? dungeon->m_RecordVersion : KryDungeonBase::kRecordVersion;
    if (version >= KryDungeonBase::kPortalGoldVersion)
        io.U32(m_GoldAtLeaving);
    else if (io.Loading())
        m_GoldAtLeaving = 0;
    return io.Ok();
}

KryStaticSpriteObj::KryStaticSpriteObj() { m_Flags = kDungObjRenderMain | kDungObjSerializable | kDungObjNeverTarget; }

void* KryStaticSpriteObj::operator new(size_t) { return StaticSpritePool().Allocate(); }

void KryStaticSpriteObj::operator delete(void* p) { StaticSpritePool().Free(p); }

void KryStaticSpriteObj::Init(f32 x, f32 y, Vek::Texture* texture, u32 sprite, f32 scale) {
    SetPos(x, y);
    m_Texture = texture;
    m_Sprite = sprite;
    m_Scale = scale;
    m_Radius = 10.0f;
    m_Flags = 0x808;
}

void KryStaticSpriteObj::Draw(KryDungeonBase* dungeon) {
    if (!dungeon) return;
    // Without a texture of its own it shows a sprite of the level's sheet.
    Vek::Texture* texture = m_Texture ? m_Texture.Get() : dungeon->m_DungeonTexture.Get();
    if (texture)
        texture->DrawSprite(m_X, m_Y / dungeon->m_VerticalScale, m_Sprite, 0, m_Scale, m_Scale, 0,
                            Vek::Color(0xffffffffu));
}

void KryStaticSpriteObj::RenderPreview(VekTime, const Vek::Point2D_s32& target) {
    if (m_Texture)
        m_Texture->DrawSprite(f32(target.m_X), f32(target.m_Y), m_Sprite, 0, m_Scale, m_Scale, 0,
                              Vek::Color(0xffffffffu));
}

bool KryStaticSpriteObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    // Older records hold the sprite of the level's sheet only.
    if (dungeon && dungeon->m_RecordVersion < KryDungeonBase::kSpriteTextureVersion) return io.U32(m_Sprite).Ok();
    VekString name = m_Texture ? m_Texture->GetName() : VekString();
    if (!io.String(name).U32(m_Sprite).F32(m_Scale).Ok()) return false;
    if (!io.Loading()) return true;
    if (!std::isfinite(m_Scale)) m_Scale = 1.0f;
    m_Texture = nullptr;
    if (name.empty()) return true;
    if (!KryObj::IsPackageEntryName(name)) {
        Vek::Log(Vek::kLogError, "KryStaticSpriteObj::Serialize -> bad texture name %s", name.c_str());
        return false;
    }
    m_Texture = KryLoadPropTexture(name);
    return true;
}

// ---- target fade-out and marker -------------------------------------------------

KryTargetFadeOutObj::KryTargetFadeOutObj() { m_Flags = kFlags; }

void* KryTargetFadeOutObj::operator new(size_t) { return FadeOutPool().Allocate(); }

void KryTargetFadeOutObj::operator delete(void* p) { FadeOutPool().Free(p); }

void KryTargetFadeOutObj::Setup(f32 growth, Vek::Texture* texture, f32 x, f32 y, bool walkMark) {
    m_Growth = growth;
    m_Fade = 1.0f;
    m_WalkMark = walkMark;
    m_Texture = texture;
    SetPos(x, y);
}

void KryTargetFadeOutObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    const f32 dt = f32(vdt);
    if (m_Growth < 1.0f) m_Growth = std::min(1.0f, m_Growth + 1.5f * dt);
    if (m_Fade > 0) m_Fade -= (m_WalkMark ? 3.0f : 4.0f) * dt;
    if (m_Fade <= 0 && dungeon) dungeon->RemoveObject(this, 0);
}

f32 KryTargetFadeOutObj::Scale() const {
    if (m_WalkMark) return m_Fade;
    const f32 u = 0.75f * m_Fade + 0.25f - 1.0f;
    return Vek::EaseOutElastic(m_Growth) * (u * u * (2.70158f * u + 1.70158f) + 1.0f);
}

Vek::Color KryTargetFadeOutObj::Colour() const {
    if (m_WalkMark) {
        const u8 g = u8(std::clamp((1.0f - 0.5f * m_Fade) * 255.0f, 0.0f, 255.0f));
        const f32 a = m_Fade > 0.75f ? (1.0f - m_Fade) * 4.0f * 255.0f : 255.0f;
        return Vek::Color(g, g, g, u8(std::clamp(a, 0.0f, 255.0f)));
    }
    const f32 f = m_Fade - 1.0f;
    return Vek::Color(255, 255, 255, u8(std::clamp((1.0f - f * f * f * f) * 255.0f, 0.0f, 255.0f)));
}

void KryTargetFadeOutObj::RenderGround(VekTime, KryDungeonBase* dungeon) {
    if (!m_Texture || !dungeon) return;
    const f32 s = Scale();
    m_Texture->DrawSprite(m_X, m_Y / dungeon->m_VerticalScale, m_WalkMark ? 527 : 41, 0, s, s, 0, Colour());
}

KryTargetMarkerObj::KryTargetMarkerObj() {
    m_Flags = 0x920;
    m_Radius = 10.0f;
}

void* KryTargetMarkerObj::operator new(size_t) { return MarkerPool().Allocate(); }

void KryTargetMarkerObj::operator delete(void* p) { MarkerPool().Free(p); }

void KryTargetMarkerObj::Setup(f32 size, f32 duration, f32 elapsed, u8 style) {
    m_Size = size;
    m_Duration = duration;
    m_Elapsed = elapsed;
    m_Style = style;
}

void KryTargetMarkerObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    m_Elapsed += dt;
    if (m_Elapsed >= m_Duration && dungeon) dungeon->RemoveObject(this, 0);
}

KryTargetMarkerObj::Look KryTargetMarkerObj::GetLook() const {
    Look look;
    if (m_Elapsed <= 0 || m_Duration <= 0) return look;
    const f32 e = KryObj::EaseInOut2(2.0f * (1.0f - m_Elapsed / m_Duration));
    look.m_Scale = 0.4f * e + m_Size;
    look.m_Alpha = m_Elapsed < 0.25f ? u8(m_Elapsed * 4.0f * 255.0f) : 255;
    if (m_Duration - m_Elapsed < 0.25f) look.m_Scale *= (m_Duration - m_Elapsed) * 4.0f;
    look.m_Offset = 15.0f * e;
    look.m_Shown = true;
    return look;
}

void KryTargetMarkerObj::RenderGround(VekTime, KryDungeonBase* dungeon) {
    const Look look = GetLook();
    if (!look.m_Shown || !dungeon || !dungeon->m_DungeonTexture) return;
    Vek::Texture* tex = dungeon->m_DungeonTexture.Get();
    const f32 vs = dungeon->m_VerticalScale, o = look.m_Offset, s = look.m_Scale;
    const u32 base = m_Style ? 405 : 396;
    const Vek::Color c(255, 255, 255, look.m_Alpha);
    tex->DrawSprite(m_X - o, (m_Y - o) / vs, base + 0, 0, s, s, 0, c);
    tex->DrawSprite(m_X + o, (m_Y - o) / vs, base + 1, 0, s, s, 0, c);
    tex->DrawSprite(m_X - o, (m_Y + o) / vs, base + 2, 0, s, s, 0, c);
    tex->DrawSprite(m_X + o, (m_Y + o) / vs, base + 3, 0, s, s, 0, c);
}

bool KryTargetMarkerObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    bool second = m_Style != 0;
    // Older records hold the duration before the elapsed time.
    if (dungeon && dungeon->m_RecordVersion < KryDungeonBase::kMarkerOrderVersion)
        io.F32(m_Size).F32(m_Duration).F32(m_Elapsed).Bool(second);
    else
        io.F32(m_Size).F32(m_Elapsed).F32(m_Duration).Bool(second);
    if (!io.Ok()) return false;
    if (io.Loading()) {
        m_Style = second ? 1 : 0;
        for (f32* v : {&m_Size, &m_Elapsed, &m_Duration})
            if (!std::isfinite(*v)) *v = 0;
    }
    // A marker stays for its duration.
    return KrySavedRange(io.Loading(), "KryTargetMarkerObj::Serialize")
        .Real("duration", m_Duration, -1.0e6f, kLongestLight)
        .Real("size", m_Size, -100.0f, 100.0f)
        .Ok();
}

// ---- light effect ---------------------------------------------------------------

KryLightFXObj::KryLightFXObj() { m_Flags = kEffectFlags; }

KryLightFXObj::~KryLightFXObj() = default;

void KryLightFXObj::Init(f32 fadeIn, f32 keep, f32 fadeOut, f32 size, Vek::Color color, bool inverted) {
    m_Color = color;
    m_Flags = kFlags;
    m_FadeIn = m_Timer = fadeIn;
    m_Keep = keep;
    m_FadeOut = fadeOut;
    m_Size = size;
    m_Effect = KryObj::MakeEffect(inverted ? "effects\\dung_volumetric_inv.vek" : "effects\\dung_volumetric.vek");
    // The light's colour follows the brightness from the first ground pass on.
    SetLightParams(2.0f * size, Vek::Color(0u), 2, true, false);
}

void KryLightFXObj::AttachToObj(KryDungObj* obj, bool follow) {
    m_Target.Reset(obj);
    m_Follow = follow;
    if (!obj) return;
    const Vek::Point2D_f32 p = obj->GetAimPos();
    SetPos(p.m_X, p.m_Y);
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    if (dungeon && obj == dungeon->GetPlayer())
        dungeon->PlayDungSoundByName("sound_kry\\volume_light.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
}

void KryLightFXObj::SetDuration(f32 keep) {
    const bool endless = m_Keep < 0 && !(m_FadeIn > 0);
    m_Keep = keep;
    if (endless && keep == 0) m_Timer = m_FadeOut;
}

f32 KryLightFXObj::Brightness() const {
    if (m_FadeIn > 0) return std::clamp(1.0f - m_Timer / m_FadeIn, 0.0f, 1.0f);
    if (m_Keep != 0) return 1.0f;
    return m_FadeOut > 0 ? std::clamp(m_Timer / m_FadeOut, 0.0f, 1.0f) : 0.0f;
}

void KryLightFXObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    const f32 dt = f32(vdt);
    KryDungObj* target = m_Target.Get();
    if (m_FadeIn > 0) {
        m_Timer -= dt;
        if (m_Timer <= 0) {
            m_FadeIn = 0;
            m_Timer = m_Keep > 0 ? m_Keep : m_FadeOut;
        }
    } else if (m_Keep > 0) {
        m_Timer -= dt;
        if (m_Timer <= 0) {
            m_Keep = 0;
            m_Timer = m_FadeOut;
        }
    } else if (m_Keep == 0) {
        m_Timer -= dt;
        if (m_Timer <= 0) {
            dungeon->RemoveObject(this, 0);
            return;
        }
    } else if (m_Follow && !target) {
        m_Keep = 0;
        m_Timer = m_FadeOut;
    }
    if (target && (target->m_Flags & 0x20000)) {
        m_Target.Reset();
        m_Follow = false;
        target = nullptr;
    }
    if (target && IsInGrid()) {
        const Vek::Point2D_f32 p = target->GetRenderPos();
        if ((p.m_X - m_X) * (p.m_X - m_X) + (p.m_Y - m_Y) * (p.m_Y - m_Y) > 0.1f)
            dungeon->MoveObject(this, p.m_X - m_X, p.m_Y - m_Y);
    }
    if (m_Effect) KryObj::StepEffect(m_Effect.get(), dt, 0, 0);
}

void KryLightFXObj::RenderTop(VekTime, KryDungeonBase* dungeon) {
    const f32 k = Brightness();
    if (k <= 0 || !m_Effect || !dungeon) return;
    const GfxMatrix before = Vek::Graphics::GetTransform();
    Vek::Graphics::TranslateTransform(m_X, m_Y / dungeon->m_VerticalScale);
    Vek::Graphics::ScaleTransform(m_Size, m_Size);
    Vek::Graphics::SetTextureCombineMode(3);
    Vek::Graphics::SetTextureConstantColor(m_Color.ScaleAlpha(k).m_Value);
    m_Effect->FlushPendingUpdate(0, 0, 0, 0, 1.0f);
    Vek::Graphics::SetBlendMode(1);
    Vek::Graphics::SetTextureCombineMode(1);
    Vek::Graphics::SetTransform(before);
}

bool KryLightFXObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    u32 color = m_Color.m_Value;
    io.F32(m_Timer).F32(m_FadeIn).F32(m_Keep).F32(m_FadeOut).F32(m_Size).U32(color).Bool(m_Follow);
    if (!io.Ok() || !KryObj::SerializeRef(ser, dungeon, m_Target)) return false;
    if (!io.Loading()) return true;
    m_Color = Vek::Color(color);
    for (f32* v : {&m_Timer, &m_FadeIn, &m_Keep, &m_FadeOut, &m_Size})
        if (!std::isfinite(*v)) *v = 0;
    // Each phase of the light lasts until its timer runs out (a keep below 0
    // holds it while it follows).
    KrySavedRange check(true, "KryLightFXObj::Serialize");
    for (f32 v : {m_Timer, m_FadeIn, m_Keep, m_FadeOut}) check.Real("time", v, -1.0e6f, kLongestLight);
    if (!check.Place("size", m_Size).Ok()) return false;
    m_Effect = KryObj::MakeEffect("effects\\dung_volumetric.vek");
    return true;
}

void KryLightFXObj::RenderGround(VekTime, KryDungeonBase* dungeon) {
    const f32 k = Brightness();
    if (k > 0 && dungeon && dungeon->m_DungeonTexture) {
        const f32 vs = dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
        Vek::Graphics::SetBlendMode(2);
        dungeon->m_DungeonTexture->DrawSprite(m_X, m_Y / vs, 6, 0, m_Size, m_Size, 0, m_Color.ScaleAlpha(k * 0.5f));
        Vek::Graphics::SetBlendMode(1);
    }
    if (m_Light) m_Light->m_Color = m_Color.ScaleChannels(k, k, k, k);
}
