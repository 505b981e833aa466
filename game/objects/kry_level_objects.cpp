#include "game/objects/kry_level_objects.h"

#include "engine/core/files/object_serializator.h"
#include "engine/core/root/allocator.h"
#include "engine/core/root/easing.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/particles/particle_io.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "launcher/core/lum_app.h"
#include "game/objects/kry_part_fx_obj.h"

#include <algorithm>
#include <cmath>

#define KRY_OBJECT_CLASS(Type, Parent) \
    VEK_IMPLEMENT_CLASS(Type, #Type, Vek::ClassSpec<Type>().UnnamedOnly().Base<Parent>())

KRY_OBJECT_CLASS(KryLevelPropObj, KryVisualBaseObj)
KRY_OBJECT_CLASS(KryEntranceObj, KryLevelPropObj)
KRY_OBJECT_CLASS(KryDoorObj, KryLevelPropObj)
KRY_OBJECT_CLASS(KryMagicalDoorObj, KryDungObj)
KRY_OBJECT_CLASS(KryHellReervationObj, KryDungObj)
KRY_OBJECT_CLASS(KryPopeReervationObj, KryDungObj)
KRY_OBJECT_CLASS(KryTerminatorObj, KryDungObj)
KRY_OBJECT_CLASS(KryFountainObj, KryLevelPropObj)
KRY_OBJECT_CLASS(KryContainerObj, KryLevelPropObj)
KRY_OBJECT_CLASS(KryPrizeStandObj, KryLevelPropObj)
KRY_OBJECT_CLASS(KrySarcophagusObj, KryLevelPropObj)
KRY_OBJECT_CLASS(KryStolenCardObj, KryDungObj)
KRY_OBJECT_CLASS(KrySparkSummonObj, KryDungObj)
KRY_OBJECT_CLASS(KryPlayerTombstoneObj, KryLevelPropObj)
KRY_OBJECT_CLASS(KryTownPortalObj, KryLevelPropObj)
KRY_OBJECT_CLASS(KryStaticSpriteObj, KryDungObj)
KRY_OBJECT_CLASS(KryTargetFadeOutObj, KryDungObj)
KRY_OBJECT_CLASS(KryTargetMarkerObj, KryDungObj)
KRY_OBJECT_CLASS(KryDroppedOrbObj, KryDungObj)
KRY_OBJECT_CLASS(KryShockwave2Obj, KryDungObj)
KRY_OBJECT_CLASS(KryLightFXObj, KryDungObj)
KRY_OBJECT_CLASS(KrySpiderThreadObj, KryDungObj)
KRY_OBJECT_CLASS(KrySwistObj, KryDungObj)
KRY_OBJECT_CLASS(KryThrowControlObj, KryThrowControlBaseObj)

namespace {

constexpr u32 kPropFlags = kDungObjRenderMain | kDungObjHoverable | kDungObjSerializable | kDungObjNeverTarget;
constexpr u32 kEffectFlags = kDungObjNeverTarget | kDungObjNoFloorTest;

Vek::Allocator<KryTargetFadeOutObj, 8>& FadeOutPool() {
    static Vek::Allocator<KryTargetFadeOutObj, 8> pool;
    return pool;
}

Vek::Allocator<KryTargetMarkerObj, 32>& MarkerPool() {
    static Vek::Allocator<KryTargetMarkerObj, 32> pool;
    return pool;
}

Vek::Allocator<KrySwistObj, 32>& SwistPool() {
    static Vek::Allocator<KrySwistObj, 32> pool;
    return pool;
}

// Whether the level's visible player stands within 900 units of the object.
bool PlayerNear(KryDungeonBase* dungeon, const KryDungObj* obj) {
    KryDungObj* player = dungeon ? dungeon->GetPlayer() : nullptr;
    if (!player) return false;
    const f32 dx = player->m_X - obj->m_X, dy = player->m_Y - obj->m_Y;
    return dx * dx + dy * dy < 810000.0f;
}

// Moves an object of the grid to a point (passing through whatever is there).
void MoveTo(KryDungeonBase* dungeon, KryDungObj* obj, f32 x, f32 y) {
    if (dungeon && obj->IsInGrid())
        dungeon->MoveObject(obj, x - obj->m_X, y - obj->m_Y);
    else
        obj->SetPos(x, y);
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

// ---- entrance -------------------------------------------------------------------

KryEntranceObj::KryEntranceObj() = default;

void KryEntranceObj::Setup(u8 type, u8 startingDir, u32 sprite, Vek::Texture* texture, Vek::Color color,
                           f32 lockState, f32 x, f32 y, f32 scaleX, f32 scaleY, s32 spriteX, s32 spriteY, s32 lockX,
                           s32 lockY) {
    m_Kind = type;
    m_Direction = startingDir;
    m_Sprite = sprite;
    m_Texture = texture;
    m_Color = color;
    m_LockState = lockState;
    m_SpriteScale = {scaleX, scaleY};
    m_SpritePos = {spriteX, spriteY};
    m_LockOffset = {lockX, lockY};
    SetPos(x, y);
}

void KryEntranceObj::SetHitPolygon(const std::vector<Vek::Point2D_s32>& points, s32 baseX, s32 baseY) {
    m_HitPolygon.Set(points, baseX, baseY);
}

void KryEntranceObj::MapGenNotify(Vek::Object*, KryDungeonBase* dungeon, s32) {
    if (!dungeon) return;
    const Vek::Point2D_s32 offsets[2] = {m_NodeOffset, m_NodeOffset};
    s32 nodes[2];
    KryNearestNodesAt(dungeon, this, offsets, nodes);
    if (nodes[0] >= 0) m_PathNode = nodes[0];
    KryReserveNodeSpace(dungeon, nodes[0], "KryEntranceObj::MapGenNotify");
    if (auto* level = Vek::VekCast<KryDungeon>(dungeon); level && m_Kind == 0) level->m_SecondEntrance = this;
}

void KryEntranceObj::Render(VekTime dt, KryDungeonBase* dungeon) {
    if (!m_Texture || !dungeon) {
        KryLevelPropObj::Render(dt, dungeon);
        return;
    }
    m_Texture->DrawSprite(m_X + f32(m_SpritePos.m_X), m_Y / dungeon->m_VerticalScale + f32(m_SpritePos.m_Y),
                          m_Sprite, 0, m_SpriteScale.m_X, m_SpriteScale.m_Y, 0, m_Color);
}

bool KryEntranceObj::HitTest(KryDungeonBase* dungeon, f32 x, f32 y, bool boundsTest, bool pixelTest) {
    if (!m_HitPolygon.IsUsable() || !dungeon) return KryLevelPropObj::HitTest(dungeon, x, y, boundsTest, pixelTest);
    return m_HitPolygon.Contains(dungeon, x, y);
}

void KryEntranceObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    KryLevelPropObj::Update(dt, dungeon);
    if (auto* level = Vek::VekCast<KryDungeon>(dungeon); level && m_Kind == 0 && PlayerNear(dungeon, this))
        level->m_ExitDiscovered = true;
    // A click on the unlocked stairs within reach uses them.
    if (!dungeon || dungeon->m_CinematicMode || dungeon->GetHoveredInRangeObject() != this || m_LockState > 0) return;
    KryvaneGame* game = KryvaneGame::Exists() ? KryvaneGame::Get() : nullptr;
    if (!game || game->IsHoldPositionActive() || !game->IsActionPressed(0)) return;
    if (KryIPlayer* player = KryAs<KryIPlayer>(dungeon->GetPlayerObj())) {
        Vek::Root::Get()->GetInput().BlockForFrame();
        player->ActOnObject(this);
    }
}

bool KryEntranceObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryLevelPropObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    io.U8(m_Kind).S32(m_PathNode).U8(m_Direction).U32(m_Sprite).ColorValue(m_Color);
    io.F32(m_SpriteScale.m_X).F32(m_SpriteScale.m_Y).S32(m_SpritePos.m_X).S32(m_SpritePos.m_Y).F32(m_LockState);
    bool hasTexture = m_Texture.Get() != nullptr;
    VekString texture = m_Texture ? m_Texture->GetName() : VekString();
    io.OptionalString(hasTexture, texture);
    if (io.Loading() && io.Ok()) m_Texture = hasTexture ? KryLoadPropTexture(texture) : nullptr;
    return m_HitPolygon.Serialize(io);
}

// ---- door -----------------------------------------------------------------------

void KryHitPolygon::Set(const std::vector<Vek::Point2D_s32>& points, s32 baseX, s32 baseY) {
    m_Points.clear();
    for (const Vek::Point2D_s32& p : points) m_Points.push_back({p.m_X + baseX, p.m_Y + baseY});
}

bool KryHitPolygon::Contains(const KryDungeonBase* dungeon, f32 x, f32 y) const {
    if (!IsUsable()) return false;
    return Kry::PointInPolygon({x, y / dungeon->m_VerticalScale}, m_Points.data(), u32(m_Points.size()));
}

bool KryHitPolygon::Serialize(Vek::BlockIO& io) {
    u32 count = u32(m_Points.size());
    io.U32(count);
    if (!io.Ok() || !io.Fits(count, 8)) return false;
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

KryDoorObj::KryDoorObj() = default;

void KryDoorObj::Setup(u8 doorDir, u8 passageDir, u32 highlightSprite, Vek::Texture* texture,
                       Vek::Color highlightColor, u32 closedSprite, bool startsOpen, bool flipArrow, f32 lockState,
                       f32 x, f32 y, f32 scaleX, f32 scaleY, s32 highlightX, s32 highlightY, s32 closedX, s32 closedY,
                       s32 arrowX, s32 arrowY, s32 lockX, s32 lockY) {
    m_DoorDir = doorDir;
    m_PassageDir = passageDir;
    m_HighlightSprite = highlightSprite;
    m_Texture = texture;
    m_HighlightColor = highlightColor;
    m_ClosedSprite = closedSprite;
    m_Open = startsOpen;
    m_FlipArrow = flipArrow;
    m_LockState = lockState;
    if (closedSprite == 642 || closedSprite == 644) {
        m_LockState = -2.0f;
        m_Open = true;
    }
    m_HighlightScale = {scaleX, scaleY};
    m_HighlightPos = {highlightX, highlightY};
    m_ClosedPos = {closedX, closedY};
    m_ArrowPos = {arrowX, arrowY};
    m_LockOffset = {lockX, lockY};
    SetPos(x, y);
}

void KryDoorObj::SetHitPolygon(const std::vector<Vek::Point2D_s32>& points, s32 baseX, s32 baseY) {
    m_HitPolygon.Set(points, baseX, baseY);
}

void KryDoorObj::MapGenNotify(Vek::Object*, KryDungeonBase* dungeon, s32) {
    if (!dungeon) return;
    KryNearestNodesAt(dungeon, this, m_NodeOffsets, m_Nodes);
    for (s32 node : m_Nodes) KryReserveNodeSpace(dungeon, node, "KryDoorObj::MapGenNotify");
    const s32 a = m_Nodes[0], b = m_Nodes[1], count = s32(dungeon->m_PathNodes.size());
    if (a < 0 || b < 0 || a >= count || b >= count || a == b) return;
    const bool linked = m_LockState < 0.0f;
    dungeon->m_PathNodes[size_t(a)].m_Paired = linked ? b : -b - 100;
    dungeon->m_PathNodes[size_t(b)].m_Paired = linked ? a : -a - 100;
}

namespace {

// The low four bits of the open game's type byte: 2 is a hell game.
s32 GameKind() {
    KryDungeonGame& game = KryDungeonGame::Get();
    return game.HasOpenGame() ? (game.GetGameTilesetByte() & 0x0F) : 0;
}

constexpr s32 kHellGame = 2;
constexpr s32 kUseCursor = 106;
constexpr u32 kLockedVoiceLine = 1, kHellLockedVoiceLine = 38;

void SetGameCursor(s32 sprite) {
    if (LumApp* app = LumApp::Get()) app->SetCursor(sprite);
}

}  // namespace

void KryDoorObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    const f32 step = f32(dt);
    m_LockedVoiceCooldown = std::max(0.0f, m_LockedVoiceCooldown - step);
    if (!dungeon) return;
    KryDungeonGame& game = KryDungeonGame::Get();
    const s32 kind = GameKind();
    const KryDungeon* level = Vek::VekCast<KryDungeon>(dungeon);
    const bool selected = dungeon->GetHoveredInRangeObject() == this || (level && level->m_PadSelection.Get() == this);
    const bool hold = game.IsHoldPositionActive();
    KryDungObj* player = dungeon->GetPlayer();
    if (selected && m_LockState <= 0.0f) {
        if (!hold) {
            SetGameCursor(kUseCursor);
            m_HighlightFade = std::min(1.0f, m_HighlightFade + 10.0f * step);
        }
        if (game.IsActionPressed(0) && !hold) {
            if (kind == kHellGame) {
                KryDungeonBase::PlaySoundFile("sound_kry\\dung_door_hell.ogg");
            } else if (!m_Open) {
                KryDungeonBase::PlaySoundFile("sound_kry\\dung_door.ogg");
                m_Open = true;
            }
            if (!m_VoicePlayed && m_VoiceLine >= 0) {
                game.PlayCharacterSound(u32(m_VoiceLine));
                m_VoicePlayed = true;
            }
            Vek::Root::Get()->GetInput().BlockForFrame();
            if (KryIPlayer* hero = KryAs<KryIPlayer>(player)) hero->ActOnObject(this);
        }
    } else if (selected && m_LockState > 1.0f) {
        if (kind != kHellGame && !hold) SetGameCursor(kUseCursor);
        if (game.IsActionPressed(0) && m_LockedVoiceCooldown <= 0.0f) {
            m_LockedVoiceCooldown = 1.0f;
            game.PlayCharacterSound(kind == kHellGame ? kHellLockedVoiceLine : kLockedVoiceLine);
        }
    } else {
        m_HighlightFade = std::max(0.0f, m_HighlightFade - 5.0f * step);
    }
    // An unlock runs down to -1 and opens the door; a fresh lock drops to 2.
    if (m_LockState > -1.0f && m_LockState < 2.0f) {
        m_LockState = std::max(-1.0f, m_LockState - (m_LockState > 1.0f ? 4.0f : 2.0f) * step);
        if (m_LockState <= -1.0f) {
            m_LockState = -2.0f;
            m_Open = true;
        }
    } else if (m_LockState >= 2.0f && m_LockState <= 3.0f) {
        m_Open = false;
        m_LockState = std::max(2.0f, m_LockState - 2.0f * step);
    }
}

void KryDoorObj::Render(VekTime dt, KryDungeonBase* dungeon) {
    if (!m_Texture || !dungeon || GameKind() == kHellGame) return;
    const f32 y = m_Y / dungeon->m_VerticalScale;
    if (!m_Open)
        m_Texture->DrawSprite(m_X + f32(m_ClosedPos.m_X), y + f32(m_ClosedPos.m_Y), m_ClosedSprite, 0, 1, 1, 0,
                              Vek::Color(0xffffffffu));
    if (m_HighlightFade > 0.0f && m_HighlightSprite) {
        Vek::Graphics::SetBlendMode(2);
        m_Texture->DrawSprite(m_X + f32(m_HighlightPos.m_X), y + f32(m_HighlightPos.m_Y), m_HighlightSprite, 0,
                              m_HighlightScale.m_X, m_HighlightScale.m_Y, 0,
                              m_HighlightColor.ScaleAlpha(std::min(m_HighlightFade, 1.0f)));
        Vek::Graphics::SetBlendMode(1);
    }
}

bool KryDoorObj::HitTest(KryDungeonBase* dungeon, f32 x, f32 y, bool boundsTest, bool pixelTest) {
    if (!dungeon) return false;
    if (KryIPlayer* hero = KryAs<KryIPlayer>(dungeon->GetPlayer()); hero && hero->GetActionObject()) return false;
    if (!m_HitPolygon.IsUsable()) return KryLevelPropObj::HitTest(dungeon, x, y, boundsTest, pixelTest);
    return m_HitPolygon.Contains(dungeon, x, y);
}

bool KryDoorObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryLevelPropObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    io.S32(m_Nodes[0]).S32(m_Nodes[1]).U8(m_DoorDir).U8(m_PassageDir).U32(m_HighlightSprite).U32(m_ClosedSprite);
    io.ColorValue(m_HighlightColor).Bool(m_Open).Bool(m_FlipArrow).F32(m_LockState);
    io.F32(m_HighlightScale.m_X).F32(m_HighlightScale.m_Y);
    for (Vek::Point2D_s32* p : {&m_HighlightPos, &m_ClosedPos, &m_ArrowPos, &m_LockOffset}) io.S32(p->m_X).S32(p->m_Y);
    bool hasTexture = m_Texture.Get() != nullptr;
    VekString texture = m_Texture ? m_Texture->GetName() : VekString();
    io.OptionalString(hasTexture, texture);
    if (io.Loading() && io.Ok()) m_Texture = hasTexture ? KryLoadPropTexture(texture) : nullptr;
    return m_HitPolygon.Serialize(io);
}

void KryMagicalDoorObj::MapGenNotify(Vek::Object*, KryDungeonBase* dungeon, s32) {
    if (!dungeon) return;
    KryNearestNodesAt(dungeon, this, m_NodeOffsets, m_Nodes);
    KryLinkPathNodes(dungeon, m_Nodes[0], m_Nodes[1]);
}

// ---- fountain -------------------------------------------------------------------

KryFountainObj::KryFountainObj(bool empty) : m_Empty(empty) {}

void KryFountainObj::Setup(u8 kind, bool consumed, f32 x, f32 y) {
    m_Kind = kind;
    m_Empty = consumed;
    SetPos(x, y);
}

bool KryPropFacesLeft(s8 direction, Vek::RandomEngine& random) {
    if (direction < 0) return (random.Next() & 1u) != 0;
    return direction >= 3 && direction <= 10;
}

void KryFountainObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    KryLevelPropObj::Update(dt, dungeon);
    if (!m_Discovered && PlayerNear(dungeon, this)) m_Discovered = true;
}

bool KryFountainObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryLevelPropObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    return io.U8(m_Kind).Bool(m_Discovered).Bool(m_Empty).Ok();
}

// ---- container, prize stand, sarcophagus ---------------------------------------

KryContainerObj::KryContainerObj() = default;

void KryContainerObj::Setup(u8 kind, Vek::RandomEngine& random, s8 direction, bool opened, f32 x, f32 y) {
    if (kind >= 4 && kind <= 9) {
        Vek::Log(Vek::kLogError, "Unsupported container type");
        return;
    }
    m_Kind = kind;
    m_Opened = opened;
    m_Mirrored = KryPropFacesLeft(direction, random);
    SetPos(x, y);
}

void KryContainerObj::OnAddToDungeon(KryDungeonBase* dungeon) {
    auto* level = Vek::VekCast<KryDungeon>(dungeon);
    if (level && m_PrizeIndex >= 0 && size_t(m_PrizeIndex) < level->m_PrizeObjects.size())
        level->m_PrizeObjects[size_t(m_PrizeIndex)].Reset(this);
}

bool KryContainerObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryLevelPropObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    if (!io.U8(m_Kind).Bool(m_Opened).S32(m_PrizeIndex).Ok()) return false;
    return SerializeDropSlots(ser);
}

KryPrizeStandObj::KryPrizeStandObj() = default;

void KryPrizeStandObj::Setup(u8 kind, Vek::RandomEngine& random, s8 direction, bool consumed, f32 x, f32 y) {
    m_Kind = kind;
    m_Consumed = consumed;
    m_Mirrored = KryPropFacesLeft(direction, random);
    SetPos(x, y);
}

bool KryPrizeStandObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryLevelPropObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    if (!io.U8(m_Kind).Bool(m_Consumed).Ok()) return false;
    return SerializeDropSlots(ser);
}

KrySarcophagusObj::KrySarcophagusObj() = default;

u32 KrySarcophagusObj::GetSlotCount() {
    if (m_Cursed) return 0;
    KryCharacter* c = KryvaneGame::Exists() ? KryvaneGame::Get()->m_CurrentCharacter : nullptr;
    const KryFlexiGame* game = c ? c->GetOpenGame() : nullptr;
    if (game && (game->m_TilesetByte >> 4) != 0 && (game->m_TilesetByte & 0x0F) == 2) return 0;
    return 6;
}

void KrySarcophagusObj::Setup(u8 kind, Vek::RandomEngine& random, s8 direction, bool opened, f32 x, f32 y) {
    m_Kind = kind;
    m_Mirrored = KryPropFacesLeft(direction, random);
    if (opened) m_Flags &= ~u32(kDungObjHoverable);
    SetPos(x, y);
}

bool KrySarcophagusObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryLevelPropObj::Serialize(ser, dungeon) || !SerializeDropSlots(ser)) return false;
    Vek::BlockIO io(ser);
    io.U8(m_Kind).Bool(m_Mirrored).Bool(m_Cursed).U8(m_PrizeIndex).Bool(m_Seen).U8(m_CurseState).F32(m_StateTime);
    if (!io.Ok()) return false;
    if (io.Loading() && (m_Kind > 2 || m_CurseState > 4)) {
        Vek::Log(Vek::kLogError, "KrySarcophagusObj::Serialize -> bad tileset %u or curse state %u", m_Kind,
                 m_CurseState);
        return false;
    }
    return true;
}

// ---- drops, stolen cards, sparks ------------------------------------------------

KryStolenCardObj::KryStolenCardObj() { m_Flags = kDungObjHoverable | kDungObjNeverTarget; }

KrySparkSummonObj::KrySparkSummonObj() { m_Flags = kEffectFlags; }

void KrySparkSummonObj::Launch(KryDungeonBase* dungeon, KryDungObj* monster, Vek::Point2D_f32 start,
                               f32 startHeight, Vek::Point2D_f32 target, f32 delay) {
    m_Monster = monster;
    m_Start = start;
    m_StartHeight = m_Height = startHeight;
    m_Target = target;
    m_Delay = delay;
    m_Time = 0;
    SetPos(start.m_X, start.m_Y);
    if (!dungeon) return;
    Vek::RefPtr<KryDungObj> marker = KryCreateDungObj(KryClassName::kReservedSpace);
    if (KryIReservedSpace* space = KryAs<KryIReservedSpace>(marker.Get())) {
        space->Setup(monster ? monster->m_Radius : 20.0f, -1.0f, "KrySparkSummonObj", 0x4803);
        marker->SetPos(target.m_X, target.m_Y);
        if (dungeon->AddObject(marker.Get(), false)) m_Marker = marker.Get();
    }
}

Vek::Point2D_f32 KrySparkSummonObj::GetRenderPos() {
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    const f32 vs = dungeon && dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
    return {m_X, m_Y - m_Height * vs};
}

void KrySparkSummonObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    if (!m_Effect.Get() && m_Time == 0)
        m_Effect = dungeon->AddFxToObj("effects\\summon_spark.vek", this, true, true);
    if (m_Delay > 0) {
        m_Delay -= f32(dt);
        return;
    }
    m_Time += f32(dt);
    const f32 t = std::min(m_Time / kFlightTime, 1.0f);
    SetPos(m_Start.m_X + (m_Target.m_X - m_Start.m_X) * t, m_Start.m_Y + (m_Target.m_Y - m_Start.m_Y) * t);
    m_Height = m_StartHeight * (1.0f - t) + kArcHeight * 4.0f * t * (1.0f - t);
    if (t < 1.0f) return;
    if (KryDungObj* marker = m_Marker.Get()) dungeon->RemoveObject(marker, 0);
    m_Marker = nullptr;
    if (m_Monster) {
        m_Monster->SetPos(m_Target.m_X, m_Target.m_Y);
        dungeon->AddObject(m_Monster.Get(), false);
        m_Monster = nullptr;
    }
    dungeon->RemoveObject(this, 0);
}

void KrySparkSummonObj::OnRemoveFromDungeon(KryDungeonBase* dungeon) {
    if (auto* fx = Vek::VekCast<KryPartFXObj>(m_Effect.Get())) fx->Kill();
    m_Effect = nullptr;
    if (KryDungObj* marker = m_Marker.Get(); marker && dungeon) dungeon->RemoveObject(marker, 0);
    m_Marker = nullptr;
}

// ---- town portal, static sprite -------------------------------------------------

void KryTownPortalObj::GetPathPlace(s32& from, s32& to, f32& fraction) const {
    from = m_From;
    to = m_To;
    fraction = m_Fraction;
}

bool KryTownPortalObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryLevelPropObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    return io.S32(m_From).S32(m_To).F32(m_Fraction).Ok();
}

KryStaticSpriteObj::KryStaticSpriteObj() { m_Flags = kDungObjRenderMain | kDungObjSerializable | kDungObjNeverTarget; }

void KryStaticSpriteObj::Render(VekTime, KryDungeonBase* dungeon) {
    if (dungeon && dungeon->m_DungeonTexture)
        dungeon->m_DungeonTexture->DrawSprite(m_X, m_Y / dungeon->m_VerticalScale, m_Sprite, 0, 1, 1, 0,
                                              Vek::Color(0xffffffffu));
}

bool KryStaticSpriteObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    return io.U32(m_Sprite).Ok();
}

// ---- target fade-out and marker -------------------------------------------------

KryTargetFadeOutObj::KryTargetFadeOutObj() { m_Flags = kDungObjRenderGround | kEffectFlags; }

void* KryTargetFadeOutObj::operator new(size_t) { return FadeOutPool().Allocate(); }

void KryTargetFadeOutObj::operator delete(void* p) { FadeOutPool().Free(p); }

void KryTargetFadeOutObj::Setup(f32 fade, Vek::Texture* texture, f32 x, f32 y) {
    m_Fade = fade;
    m_Texture = texture;
    SetPos(x, y);
}

void KryTargetFadeOutObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    m_Fade -= 3.0f * dt;
    if (m_Fade <= 0 && dungeon) dungeon->RemoveObject(this, 0);
}

void KryTargetFadeOutObj::RenderGround(VekTime, KryDungeonBase* dungeon) {
    if (!m_Texture || m_Fade <= 0 || !dungeon) return;
    const f32 scale = Vek::EaseOutElastic(std::min(m_Fade, 1.0f));
    m_Texture->DrawSprite(m_X, m_Y / dungeon->m_VerticalScale, 41, 0, scale, scale, 0,
                          Vek::Color(0xffffffffu).ScaleAlpha(std::min(m_Fade, 1.0f)));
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

void KryTargetMarkerObj::RenderGround(VekTime, KryDungeonBase* dungeon) {
    if (!dungeon || m_Elapsed < 0 || m_Duration <= 0) return;
    const f32 t = std::clamp(m_Elapsed / m_Duration, 0.0f, 1.0f);
    dungeon->DrawFloorDisc(m_X, m_Y, 40.0f * m_Size, 6, Vek::Color(0xffff3020u), 0.6f * (1.0f - t));
}

bool KryTargetMarkerObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    return io.F32(m_Size).F32(m_Duration).F32(m_Elapsed).U8(m_Style).Ok();
}

// ---- dropped orb ----------------------------------------------------------------

KryDroppedOrbObj::KryDroppedOrbObj() { m_Flags = kDungObjHoverable | kEffectFlags; }

void KryDroppedOrbObj::Launch(u8 kind, f32 height, Vek::Point2D_f32 point, f32, f32) {
    m_Kind = kind;
    m_Height = height;
    m_Time = 0;
    // Found by the searches of the monsters that eat orbs.
    m_Radius = 10.0f;
    m_Flags = kDungObjCollideWalls | kDungObjRenderMain | kDungObjHoverable | kDungObjNoFloorTest;
    SetPos(point.m_X, point.m_Y);
    SetLightParams(60.0f, Vek::Color(kind == 1 ? 0xffff4040u : 0xff4060ffu), 2, false, false);
}

void KryDroppedOrbObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    const f32 dt = f32(vdt);
    m_Time = std::min(m_Time + dt, kFallTime);
    KryDungObj* puller = m_Attractor.Get();
    if (!puller) return;
    bool near = false;
    // The pull holds while the monster stands, walks, attacks or casts.
    const KryIMonster* monster = KryAs<KryIMonster>(puller);
    const KryMonsterState state = monster ? monster->GetState() : DMS_DEAD;
    if (state == DMS_IDLE || state == DMS_MOVE_TO_DEST || state == DMS_ATTACK || state == DMS_CASTING) {
        const f32 dx = puller->m_X - m_X, dy = puller->m_Y - m_Y, d2 = dx * dx + dy * dy;
        near = d2 < 20.0f;
        if (!near && dungeon) {
            const f32 d = std::sqrt(d2), step = std::min(d, 300.0f * dt);
            dungeon->MoveObject(this, dx / d * step, dy / d * step);
        }
    } else {
        m_Attractor.Reset();
    }
    if (m_Lifetime <= 0) return;
    m_Lifetime -= near ? 4.0f * dt : dt;
    if (m_Lifetime > 0 || !dungeon) return;
    if (m_Attractor.Get()) dungeon->PlayDungSoundByName("sound_kry\\orb_swallow.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
    dungeon->RemoveObject(this, 0);
}

bool KryDroppedOrbObj::AttractTo(KryDungObj* monster) {
    if (!monster || m_Attractor.Get() || m_Time < kFallTime) return false;
    m_Attractor.Reset(monster);
    m_Lifetime = m_Lifetime > 0 ? std::min(m_Lifetime, 1.0f) : 1.0f;
    if (KryDungeonBase* dungeon = KryDungeonBase::GetCurrent())
        dungeon->PlayDungSoundByName("sound_kry\\orb_attract.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
    return true;
}

// ---- shockwave ------------------------------------------------------------------

KryShockwave2Obj::KryShockwave2Obj() { m_Flags = kEffectFlags; }

void KryShockwave2Obj::Setup(const KryShockwaveSetup& setup) {
    m_Setup = setup;
    SetPos(setup.m_Values[0], setup.m_Values[1]);
    m_Size = setup.m_Values[2];
    m_Duration = setup.m_Values[3] > 0 ? setup.m_Values[3] : 1.0f;
    m_Progress = 0;
}

bool KryShockwave2Obj::IsExcluded(KryDungObj* obj) const {
    return std::any_of(m_Excluded.begin(), m_Excluded.end(),
                       [obj](const Vek::WeakPtr<KryDungObj>& h) { return h.Get() == obj; });
}

void KryShockwave2Obj::Setup(KryDungeonBase*, u8 kind, u8 element, u8 size, u8 shape, f32 value, u8 ringKind,
                             f32 delay, f32 rotation, f32 x, f32 y) {
    m_Setup = KryShockwaveSetup();
    m_Kind = kind;
    m_Element = element;
    m_Size = f32(size);
    m_Shape = shape;
    m_Value = value;
    m_RingKind = ringKind;
    m_Delay = delay;
    m_Rotation = rotation;
    m_Duration = kMonsterWaveTime;
    m_Progress = 0;
    SetPos(x, y);
}

void KryShockwave2Obj::Update(VekTime dt, KryDungeonBase* dungeon) {
    if (m_Delay > 0) {
        m_Delay -= dt;
        if (m_Delay > 0) return;
        dt = -m_Delay;
        m_Delay = 0;
    }
    m_Progress += dt / m_Duration;
    if (m_Progress >= 1.0f && dungeon) dungeon->RemoveObject(this, 0);
}

// ---- light effect ---------------------------------------------------------------

KryLightFXObj::KryLightFXObj() { m_Flags = kEffectFlags; }

void KryLightFXObj::Init(f32 fadeIn, f32 keep, f32 fadeOut, f32 size, Vek::Color color) {
    m_Color = color;
    m_Flags = kDungObjRenderGround | kDungObjNoFloorTest | kDungObjNeverTarget;
    m_FadeIn = m_Timer = fadeIn;
    m_Keep = keep;
    m_FadeOut = fadeOut;
    m_Size = size;
    // The light's colour follows the brightness from the first ground pass on.
    SetLightParams(2.0f * size, Vek::Color(0u), 0, true, false);
}

void KryLightFXObj::AttachToObj(KryDungObj* obj, bool follow) {
    m_Target.Reset(obj);
    m_Follow = follow;
    if (!obj) return;
    const Vek::Point2D_f32 p = obj->GetAimPos();
    SetPos(p.m_X, p.m_Y);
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

// ---- spider thread, swing, throw control ---------------------------------------

KrySpiderThreadObj::KrySpiderThreadObj() { m_Flags = kEffectFlags; }

void KrySpiderThreadObj::Setup(KryDungObj* obj, Vek::Point2D_f32 anchor) {
    m_Object.Reset(obj);
    m_Anchor = anchor;
}

void KrySpiderThreadObj::Update(VekTime, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    if (KryDungObj* obj = m_Object.Get())
        MoveTo(dungeon, this, obj->m_X, obj->m_Y - 1.0f);
    else
        dungeon->RemoveObject(this, 0);
}

KrySwistObj::KrySwistObj() { m_Flags = kEffectFlags; }

void* KrySwistObj::operator new(size_t) { return SwistPool().Allocate(); }

void KrySwistObj::operator delete(void* p) { SwistPool().Free(p); }

void KrySwistObj::SetupSwistOverEnemy(KryDungObj* monster, const f32 values[5]) {
    m_Monster.Reset(monster);
    if (values) std::copy(values, values + 5, m_Values);
    if (monster) SetPos(monster->m_X, monster->m_Y + 1.0f);
}

void KrySwistObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    // The blow lands on the first frame: the hits of the swing, from the hero.
    if (m_Time == 0 && dungeon)
        if (KryDungObj* monster = m_Monster.Get(); monster && !monster->IsDead()) {
            KryDamageRecord hit;
            hit.m_Amount = u16(std::max(0.0f, m_Values[2]));
            hit.m_Flags = u8(std::max(0.0f, m_Values[3]));
            KryDungObj* hero = dungeon->GetPlayer();
            const f32 dx = hero ? monster->m_X - hero->m_X : 0.0f, dy = hero ? monster->m_Y - hero->m_Y : 0.0f;
            if (s_OnBlowLanded) s_OnBlowLanded(monster, u32(std::max(0.0f, m_Values[1])));
            monster->Damage(hero, hit, dungeon, dx, dy);
        }
    m_Time += std::max(dt, 1e-6f);
    if (m_Time >= kSwingTime && dungeon) dungeon->RemoveObject(this, 0);
}

KryThrowControlObj::KryThrowControlObj() { m_Flags = kEffectFlags; }

bool KryThrowControlObj::TrySetupThrow(KryDungObj* monster, KryDungeonBase* dungeon, s32 style, f32 speedFactor,
                                       f32 heightFactor, u8 damage, s32, Vek::Point2D_f32 target) {
    // A damage byte is the hit the thrown object takes as the throw starts (style 1).
    KryDamageRecord hit;
    hit.m_Amount = damage;
    return TrySetupThrow(monster, dungeon, u32(style), speedFactor, heightFactor, damage > 0 ? &hit : nullptr, true,
                         target.m_X, target.m_Y);
}
