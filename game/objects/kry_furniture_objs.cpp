/*
 * Builds, draws, updates and saves three sorts of level prop, and turns relative outlines into
 * world points. Hierarchy and light props take their look from a hierarchy instance and draw
 * nothing without one. Columns draw sprites straight from a texture, and m_FallTimer carries their
 * state: Damage lowers it from kStanding to kToppled, Update runs it down to 0 and drops the
 * rubble on the way, and Render picks the upright, tilting or stump-only picture from it. Loading
 * a column runs Init again, because the sprite numbers are not in its record.
 */
#include "game/objects/kry_furniture_objs.h"

#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_instance.h"
#include "engine/animation/hier_manager.h"
#include "engine/core/root/allocator.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/core/root/log.h"
#include "engine/particles/particle_io.h"
#include "engine/platform/media/audio_device.h"
#include "engine/platform/media/sound.h"
#include "engine/platform/media/sound_manager.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/dungeon/kry_level_geometry_builder.h"
#include "game/objects/kry_level_objects.h"

#include <algorithm>
#include <cmath>
#include <iterator>

// The type is registered under its name as spelled in the code, so renaming a class also changes
// its registered name.
#define KRY_FURNITURE_CLASS(Type, Parent) \
    VEK_IMPLEMENT_CLASS(Type, #Type, Vek::ClassSpec<Type>().UnnamedOnly().Base<Parent>())

KRY_FURNITURE_CLASS(KryHierPropObj, KryVisualBaseObj)
KRY_FURNITURE_CLASS(KryLightPropObj, KryVisualBaseObj)
KRY_FURNITURE_CLASS(KryColumnObj, KryDungObj)

namespace {

// Directions 3 to 10 face one way, the others the other; negative draws a bit.
u8 TwoWayDirection(s8 direction, Vek::RandomEngine& random) {
    if (direction < 0) return u8(random.Next() & 1u);
    // Direction 3 gives 0 and 10 gives 7, while 0 to 2 wrap to 253 to 255, so one comparison tests
    // both ends of the range.
    return u8(direction - 3) <= 7 ? 1 : 0;
}

// Layers 0 and 1 of the prop's hierarchy, white, at its screen position.
void RenderPropLayers(KryVisualBaseObj* prop, VekTime dt, KryDungeonBase* dungeon) {
    if (!prop->m_HierInst || !dungeon) return;
    for (s32 layer = 0; layer < 2; ++layer)
        prop->m_HierInst->Render(f32(dt), layer, Vek::Color(0xffffffffu), false, 1, prop->m_X,
                                 prop->m_Y / dungeon->m_VerticalScale);
}

}  // namespace

std::vector<Vek::Point2D_s32> KryWorldPolygon(const std::vector<Vek::Point2D_s32>& points,
                                              KryLevelGeometryBuilder* context, Vek::Point2D_f32 base) {
    const f32 scale = context ? context->GetVerticalScale() : 1.0f;
    const s32 bx = s32(base.m_X), by = s32(base.m_Y);
    std::vector<Vek::Point2D_s32> out;
    out.reserve(points.size());
    // With base (10.9, 20.9), point (5, 7) and scale 1.5, x is 15 and y is 27 * 1.5 = 40.5, stored
    // as 40. Without a context the scale is 1.
    for (const Vek::Point2D_s32& p : points) out.push_back({p.m_X + bx, s32(f32(p.m_Y + by) * scale)});
    return out;
}

// ---- hierarchy props ----------------------------------------------------------------

u8 KryHierPropObj::Facing(s32 directionCount, s8 direction, Vek::RandomEngine& random) {
    // Neither this case nor a direction of 0 or more draws a number, so both leave the random
    // sequence where it was.
    if (directionCount < 2) return 0;
    if (directionCount == 2) return TwoWayDirection(direction, random);
    // The instance keeps four bits of direction.
    const u32 n = u32(std::min(directionCount, 16));
    // With 8 directions, byte 10 faces way 2. A count of 20 is first cut to 16, so byte 17 faces
    // way 1.
    return u8((direction < 0 ? random.Next() : u32(direction)) % n);
}

void KryHierPropObj::Init(f32 radius, const char* hierarchy, Vek::RandomEngine& random, s8 direction, u32 flags,
                          f32 x, f32 y) {
    // Position, radius and flags are set before the lookup, so a prop with an unknown hierarchy
    // still has them.
    SetPos(x, y);
    m_Radius = radius;
    m_Flags = flags | 0x1010;
    Vek::HierHierarchy* h = Vek::HierarchyManager::Get()->GetHierarchy(VekString(hierarchy ? hierarchy : ""), false);
    if (!h) {
        Vek::Log(Vek::kLogWarning, "KryHierPropObj::Init -> Could not load hierarchy: %s", hierarchy ? hierarchy : "");
        return;
    }
    if (SetHierarchy(h->GetName().c_str(), Facing(h->m_DirectionCount, direction, random))) m_HierInst->Update(0, x, y);
}

void KryHierPropObj::Render(VekTime dt, KryDungeonBase* dungeon) { RenderPropLayers(this, dt, dungeon); }

// ---- light props ------------------------------------------------------------------

void KryLightPropObj::Init(u8 kind, Vek::RandomEngine& random, s8 direction, bool variant, f32 x, f32 y) {
    struct Kind {
        const char* m_Hierarchy;
        f32 m_Radius;
        u32 m_Color;
        f32 m_LightSize;
    };
    // The kind is the index into this table and is saved with the prop, so reordering rows would
    // change what a saved number means. A new row also needs a larger kKinds.
    static const Kind kinds[kKinds] = {{"props\\brazier1.vek", 18, 0xFFFF8020u, 6.0f},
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
    // Assigned before the kind 3 branch below, which clears and adds single bits; a later
    // assignment would undo that.
    m_Flags = 0x511B;
    // This has to come before the table is indexed. An unknown kind keeps its position and flags
    // but gets no radius, hierarchy or light here.
    if (kind >= kKinds) {
        Vek::Log(Vek::kLogError, "Unknown light prop type (%d)", s32(kind));
        return;
    }
    const Kind& k = kinds[kind];
    m_Radius = k.m_Radius;
    const u8 facing = kind == 1 || kind == 3 ? TwoWayDirection(direction, random) : 0;
    if (SetHierarchy(k.m_Hierarchy, facing)) m_HierInst->Update(0, x, y);
    if (kind == 1) ApplyPartState(1);
    SetLightParams(k.m_LightSize, Vek::Color(k.m_Color), 1, false, false);
    if (kind == 3) {
        m_Flags &= ~u32(kDungObjCollideWalls | kDungObjSolid | kDungObjMissilesPass);
        m_Flags |= kDungObjNoFloorTest;
    }
}

void KryLightPropObj::Render(VekTime dt, KryDungeonBase* dungeon) { RenderPropLayers(this, dt, dungeon); }

void KryLightPropObj::RenderFront(VekTime dt, KryDungeonBase* dungeon) {
    if (m_HierInst && dungeon)
        m_HierInst->Render(f32(dt), 2, Vek::Color(0xffffffffu), false, 1, m_X, m_Y / dungeon->m_VerticalScale);
}

bool KryLightPropObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    // The base record goes first, because ApplyPartState below works on the hierarchy instance and
    // does nothing without one.
    if (!KryVisualBaseObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    if (!io.U8(m_Kind).Bool(m_Variant).Ok()) return false;
    if (!io.Loading()) return true;
    if (m_Kind >= kKinds) {
        Vek::Log(Vek::kLogError, "Unknown light prop type (%d)", s32(m_Kind));
        return false;
    }
    ApplyPartState(m_Variant ? 1 : 2);
    return true;
}

void KryLightPropObj::ApplyPartState(u32 index) {
    Vek::HierHierarchy* h = m_HierInst ? m_HierInst->GetHierarchy() : nullptr;
    if (h && index < h->States().size()) h->ApplyStateObject(m_HierInst, h->States()[index], 0);
}

// ---- columns ------------------------------------------------------------------------

namespace {

// The pool is built on first use, so it does not depend on the order in which other statics are
// set up. Both operators below must use this same pool.
Vek::Allocator<KryColumnObj, KryColumnObj::kPoolChunk>& ColumnPool() {
    static Vek::Allocator<KryColumnObj, KryColumnObj::kPoolChunk> pool;
    return pool;
}

// Expects 0 to 1 and is slow at both ends: 0.4 gives 2 * 0.16 = 0.32. The two halves meet at 0.5,
// so the curve has no jump.
f32 EaseInOutQuad(f32 s) { return s < 0.5f ? 2.0f * s * s : 1.0f - 2.0f * (1.0f - s) * (1.0f - s); }

}  // namespace

KryColumnObj::KryColumnObj() {
    m_Flags = 0x1314A;
    m_Radius = 20.0f;
}

KryColumnObj::~KryColumnObj() = default;

// The size is ignored, so a derived class with more fields would need its own pair of operators.
void* KryColumnObj::operator new(size_t) { return ColumnPool().Allocate(); }

void KryColumnObj::operator delete(void* p) { ColumnPool().Free(p); }

void KryColumnObj::Init(u8 kind, Vek::RandomEngine&, f32 x, f32 y) {
    struct Kind {
        const char* m_Texture;
        u32 m_Base, m_Top, m_Ground;
    };
    // A ground sprite of 0 means that none is drawn; only the maze column has one.
    static const Kind kinds[3] = {
        {"textures\\maze.tex", 935, 936, 937}, {"textures\\cat.tex", 156, 157, 0}, {"textures\\hell.tex", 107, 108, 0}};
    SetPos(x, y);
    m_Kind = kind;
    // Cleared first, so an unknown kind ends without a texture even on a second Init. Render,
    // RenderPreview and HitTest check for that and stop early.
    m_Texture = nullptr;
    if (kind >= 3) return;
    m_Texture = KryLoadPropTexture(kinds[kind].m_Texture);
    m_BaseSprite = kinds[kind].m_Base;
    m_TopSprite = kinds[kind].m_Top;
    m_GroundSprite = kinds[kind].m_Ground;
}

bool KryColumnObj::HitTest(KryDungeonBase* dungeon, f32 x, f32 y, bool boundsTest, bool pixelTest) {
    if (!m_Texture) return false;
    return HitTestSprite(dungeon, boundsTest, pixelTest, m_Texture.Get(), m_BaseSprite, 80, 1.0f, 1.0f, x, y) ||
           HitTestSprite(dungeon, boundsTest, pixelTest, m_Texture.Get(), m_TopSprite, 70, 1.0f, 1.0f, x, y);
}

void KryColumnObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    const f32 dt = f32(vdt);
    if (!dungeon) return;
    m_HoverTimer -= dt;
    // The hit test is repeated only after 0.1 time units. In between, m_Hovered keeps its last
    // answer and still drives the highlight below.
    if (m_HoverTimer <= 0) {
        Vek::Point2D_f32 cursor{0, 0};
        dungeon->GetCursorWorldPos(cursor);
        m_Hovered = HitTest(dungeon, cursor.m_X, cursor.m_Y, true, false);
        m_HoverTimer = 0.1f;
    }
    // Exactly kStanding means upright, so the clock runs only after a topple. Starting from 1.25,
    // the rubble comes after 0.55 time units. Comparing the values before and after the step makes
    // it come once, even if a long step jumps from 1.0 to 0.
    if (m_FallTimer > 0 && m_FallTimer < kStanding) {
        const f32 before = m_FallTimer;
        m_FallTimer = std::max(0.0f, m_FallTimer - dt);
        if (before > 0.7f && m_FallTimer <= 0.7f) SpreadRubble(dungeon);
    }
    // The full highlight takes a quarter of a time unit to build up and a third to fade.
    m_Highlight = std::clamp(m_Highlight + (m_Hovered ? 4.0f : -3.0f) * dt, 0.0f, 1.0f);
}

s32 KryColumnObj::Damage(KryDungObj*, KryDamageRecord&, KryDungeonBase* dungeon, f32, f32) {
    // Further hits on a toppled column end here, so they do not restart the fall.
    if (m_HitsLeft <= 0) return 0;
    --m_HitsLeft;
    if (!dungeon) return 0;
    if (m_HitsLeft > 0) {
        dungeon->PlayDungSoundByName("sound_kry\\boulder_crack.ogg", 0, m_X, m_Y, 1.0f, 0.5f);
        return 0;
    }
    dungeon->PlayDungSoundByName("sound_kry\\boulder_destroy.ogg", 0, m_X, m_Y, 1.0f, 0.5f);
    // Being below kStanding starts the countdown in Update. Being above 1 keeps the shaft upright
    // in Render for the first 0.25 time units.
    m_FallTimer = kToppled;
    dungeon->AddFxOnPos("effects\\column_debris.vek", {m_X, m_Y + 30.0f});
    m_Flags |= kDungObjMissilesPass;
    if (Vek::GetRandomEngine().NextBelow(100) < 50) m_FallSide = -1.0f;
    return 0;
}

void KryColumnObj::SpreadRubble(KryDungeonBase* dungeon) {
    static const u32 kMaze[] = {747, 748, 944, 945, 946, 947};
    static const u32 kOther[] = {501, 502, 503, 504, 505};
    const bool maze = dungeon->m_TilesetKind == 0;
    const u32* sprites = maze ? kMaze : kOther;
    const size_t count = maze ? std::size(kMaze) : std::size(kOther);
    std::vector<Vek::Point2D_f32> placed;
    Vek::RandomEngine& random = Vek::GetRandomEngine();
    // Each sprite is placed at most once and gets ten tries; if all fail it is left out, so a
    // cramped column yields fewer pieces.
    for (size_t n = 0; n < count; ++n) {
        for (int attempt = 0; attempt < 10; ++attempt) {
            const f32 u = random.NextFloat01(), v = random.NextFloat01();
            // Spots lie up to 60 away on either side in x, and from -60 to +25 in y.
            const f32 px = m_X + v * 120.0f - 60.0f, py = m_Y + u * 85.0f - 60.0f;
            if (!dungeon->IsPointOnFloor(px, py)) continue;
            // The squared distance is compared with 400, which keeps the pieces at least 20 apart.
            const bool crowded = std::any_of(placed.begin(), placed.end(), [&](const Vek::Point2D_f32& p) {
                return (p.m_X - px) * (p.m_X - px) + (p.m_Y - py) * (p.m_Y - py) < 400.0f;
            });
            if (crowded || dungeon->TestWallsInRadius(px, py, 25.0f) ||
                dungeon->FindObjectInRadius(0, px, py, 25.0f))
                continue;
            Vek::RefPtr<KryStaticSpriteObj> rubble(new KryStaticSpriteObj);
            rubble->Init(px, py, m_Texture.Get(), sprites[n], 1.0f);
            rubble->m_Flags = 0x908;
            dungeon->AddObject(rubble.Get(), false);
            placed.push_back({px, py});
            break;
        }
    }
}

// At full highlight a standing column eases 0.4 to 0.32, an alpha of about 82; without highlight
// it is 255. Below 1 the fall timer weakens the highlight: at 0.5 the ease turns 0.7 into 0.82,
// about 209, so the shaft grows opaque as it falls.
f32 KryColumnObj::Alpha() const {
    return 255.0f * EaseInOutQuad(1.0f - 0.6f * m_Highlight * std::min(m_FallTimer, 1.0f));
}

void KryColumnObj::Render(VekTime, KryDungeonBase* dungeon) {
    if (!m_Texture || !dungeon) return;
    const f32 y = m_Y / dungeon->m_VerticalScale;
    const Vek::Color white(0xffffffffu);
    if (m_GroundSprite) m_Texture->DrawSprite(m_X, y, m_GroundSprite, 0, 2.0f, 2.0f, 0, white);
    m_Texture->DrawSprite(m_X, y, m_BaseSprite, 0, 1.0f, 1.0f, 0, white);
    if (m_FallTimer <= 0) return;
    const Vek::Color shaft = white.ScaleAlpha(Alpha() / 255.0f);
    if (m_FallTimer >= 1.0f) {
        m_Texture->DrawSprite(m_X, y, m_TopSprite, 0, 1.0f, 1.0f, 0, shaft);
        return;
    }
    // The shaft turns over and sinks below the floor line as it falls.
    Vek::Graphics::SavedClip saved;
    Vek::ClipRect clip{m_X - 300.0f, y - 500.0f, m_X + 300.0f, y};
    Vek::Graphics::SetClipInScreenSpace(false);
    Vek::Graphics::SetClipRect(&clip);
    // At timer 0.5 the angle is 22.5 degrees. It nears 45 as the timer runs out, after which only
    // the stump is drawn.
    const f32 angle = (1.0f - m_FallTimer) * 0.7853982f * m_FallSide;
    m_Texture->DrawSprite(m_X, y, m_TopSprite, angle, 1.0f, 1.0f, 0, shaft);
}

void KryColumnObj::RenderFloor(VekTime, KryDungeonBase* dungeon) {
    KryDungObj* hero = dungeon ? dungeon->GetPlayer() : nullptr;
    if (!hero || !dungeon->m_DungeonTexture) return;
    const f32 dx = m_X - hero->m_X, dy = m_Y - hero->m_Y;
    const f32 d = std::clamp(std::sqrt(dx * dx + dy * dy) / 100.0f, 0.0f, 4.0f);
    const f32 vs = dungeon->m_VerticalScale;
    Vek::Texture* tex = dungeon->m_DungeonTexture.Get();
    const Vek::SpriteEntry* e = tex->GetSprite(553);
    if (!e) return;
    const f32 sx = m_Kind == 1 ? 1.8f : 1.6f, sy = 0.72f * d + 0.72f;
    // Alpha falls from 160 next to the hero to 32 at a distance of 400 or more. At 200, d is 2,
    // which gives 64 + 32 = 96 and a length scale of 2.16.
    const s32 alpha = (s32((1.0f - 0.25f * d) * 128.0f) + 32) % 256;
    const GfxMatrix before = Vek::Graphics::GetTransform();
    // The transform set last acts first on the sprite, so the shadow is turned in world space and
    // then flattened. Swapping scale and rotation would flatten it along its own length instead.
    Vek::Graphics::TranslateTransform(m_X, m_Y / vs);
    Vek::Graphics::ScaleTransform(1.0f, 1.0f / vs);
    Vek::Graphics::RotateTransform(0, 0, std::atan2(dy, dx) - 1.5707964f);
    // Anchored at the middle of its bottom edge.
    const f32 ax = (f32(e->m_HotX) - 0.5f * f32(e->Width())) * sx, ay = (f32(e->m_HotY) - f32(e->Height())) * sy;
    tex->DrawSprite(ax, ay, 553, 0, sx, sy, 0, Vek::Color(0x14, 0x14, 0x14, u8(alpha)));
    Vek::Graphics::SetTransform(before);
    Vek::Graphics::SetBlendMode(1);
}

// The target is used as it is, without the vertical scale, and the shaft is upright and opaque
// whatever the fall timer and highlight say.
void KryColumnObj::RenderPreview(VekTime, const Vek::Point2D_s32& target) {
    if (!m_Texture) return;
    const Vek::Color white(0xffffffffu);
    const f32 x = f32(target.m_X), y = f32(target.m_Y);
    if (m_GroundSprite) m_Texture->DrawSprite(x, y, m_GroundSprite, 0, 2.0f, 2.0f, 0, white);
    m_Texture->DrawSprite(x, y, m_BaseSprite, 0, 1.0f, 1.0f, 0, white);
    m_Texture->DrawSprite(x, y, m_TopSprite, 0, 1.0f, 1.0f, 0, white);
}

bool KryColumnObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    if (!io.S32(m_HitsLeft).F32(m_FallTimer).U8(m_Kind).Ok()) return false;
    if (io.Loading()) {
        // NaN would slip through the comparisons, hence the finite test. A timer of 0.8 loads as
        // 0, while 1.1 is kept and the fall runs on in Update.
        if (!std::isfinite(m_FallTimer) || m_FallTimer < 1.0f) m_FallTimer = 0;
        m_FallTimer = std::min(m_FallTimer, kStanding);
        // Init takes a random engine, and a throwaway one leaves the shared sequence alone. The
        // call needs the kind and position that were just loaded.
        Vek::RandomEngine unused(0);
        Init(m_Kind, unused, m_X, m_Y);
    }
    return true;
}

// ---- cook pot -----------------------------------------------------------------------
