#pragma once
// Tileset elements that put the game's objects into a level: a monster or
// a boss, the entrance and the exit stairs, and the props one type number
// chooses (containers, prize stands, sarcophagi, fountains). Each acts
// only inside its build-mod window and registers what it made with the
// builder, which adds it to the level and notifies it.

#include "engine/core/object/property.h"
#include "engine/core/root/color.h"
#include "engine/core/root/point.h"
#include "engine/graphics/textures/texture.h"
#include "game/dungeon/objects/kry_dung_obj.h"
#include "game/generation/kry_tileset_element.h"

#include <vector>

namespace Vek {
class Texture;
}

// The 16-sector mirror: d -> (20 - d mod 16) mod 16; a negative (random)
// direction stays.
s8 KryMirrorDirection16(s8 direction);

// The world point of a tileset point of an element: (p + the context's
// offset), y times the tileset's vertical scale, in f32.
Vek::Point2D_f32 KryElementWorldPoint(KryLevelGeometryBuilder* context, Vek::Point2D_s32 p);

// The slots every game element fills alike.
#define KRY_GAME_ELEMENT_SLOTS                             \
    bool References(KryPrefab*) override { return false; } \
    void Translate(s32 dx, s32 dy) override {              \
        m_Position.m_X += dx;                              \
        m_Position.m_Y += dy;                              \
    }                                                      \
    Vek::Color GetEditorColor() const override { return Vek::Color(128, 128, 128, 255); }

class KryMonsterElement : public KryTilesetElement {
    VEK_DECLARE_CLASS(KryMonsterElement)
    explicit KryMonsterElement(const VekString& name = VekString("unnamed"));
    KRY_GAME_ELEMENT_SLOTS

    // Base block, u8 version 3 (up to 3 read): position, type s32,
    // direction, v2 boss level, v3 rescale reference s16.
    bool Serialize(Vek::ObjectSerializator* ser) override;
    // A monster of the type (a boss of the level when it is above 0).
    void Instantiate(KryLevelGeometryBuilder* context) override;
    void Mirror() override {
        m_Position.m_X = -m_Position.m_X;
        m_Direction = KryMirrorDirection16(m_Direction);
    }

    Vek::Point2D_s32 m_Position;
    s32 m_Type = 0;
    s8 m_Direction = -1;
    s8 m_BossLevel = -1;
    s16 m_RescaleLevelRef = -100;
};

// The fields the entrance and the portal statue share: the way in is the
// path node nearest to Node Offset, the player faces Starting Dir, and the
// sprite and the hit outline are drawn and tested relative to Position.
class KryStairsElement : public KryTilesetElement {
public:
    explicit KryStairsElement(const VekString& name) : KryTilesetElement(name) {}
    KRY_GAME_ELEMENT_SLOTS

    // Position, Node Offset, Type, Starting Dir; from version 2 the outline
    // and the sprite.
    void SerializeStairs(Vek::BlockIO& io, u8 version);
    // x of every point negated, the scale's x too, the starting direction mirrored.
    void Mirror() override;
    // Position to Sprite Pos, for both classes.
    template <class E>
    static void RegisterStairsProps(Vek::CppClass* c);

    Vek::Texture* GetSpriteTexture() const { return m_SpriteTexture.Get(); }
    void SetSpriteTexture(Vek::Texture* const& texture) { m_SpriteTexture = texture; }

    Vek::Point2D_s32 m_Position;
    u8 m_Type = 1;
    Vek::Point2D_s32 m_NodeOffset;
    u8 m_StartingDir = 0;
    Vek::RefPtr<Vek::Texture> m_SpriteTexture;
    u32 m_Sprite = 0;
    Vek::Color m_SpriteColor{255, 255, 255, 255};
    Vek::Point2D_f32 m_SpriteScale{1.0f, 1.0f};
    Vek::Point2D_s32 m_SpritePos;
    // Relative to Position.
    std::vector<Vek::Point2D_s32> m_Polygon;
};

class KryEntranceElement : public KryStairsElement {
    VEK_DECLARE_CLASS(KryEntranceElement)
    explicit KryEntranceElement(const VekString& name = VekString("unnamed"));

    // Base block, u8 version 3 (1 to 3 read).
    bool Serialize(Vek::ObjectSerializator* ser) override;
    // An entrance object with the element's values and hit polygon.
    void Instantiate(KryLevelGeometryBuilder* context) override;

    bool m_Lock = false;
    // Not mirrored.
    Vek::Point2D_s32 m_LockOffset;
};

class KryDoorElement : public KryTilesetElement {
    VEK_DECLARE_CLASS(KryDoorElement)
    explicit KryDoorElement(const VekString& name = VekString("unnamed"));
    KRY_GAME_ELEMENT_SLOTS

    // Base block, u8 version 3 (1 to 3 read).
    bool Serialize(Vek::ObjectSerializator* ser) override;
    // A door object; one word of the engine decides whether an unlocked
    // door starts open (20 in 101).
    void Instantiate(KryLevelGeometryBuilder* context) override;
    // The x of every relative point negated (not the lock's), the scale's
    // x too, the arrow flipped, both directions mirrored.
    void Mirror() override;
    // Reads (0, 0); writing moves the origin and keeps every part in place.
    Vek::Point2D_s32 GetMoveOffset() const { return {}; }
    void SetMoveOffset(const Vek::Point2D_s32& d);

    Vek::Texture* GetSpriteTexture() const { return m_SpriteTexture.Get(); }
    void SetSpriteTexture(Vek::Texture* const& texture) { m_SpriteTexture = texture; }

    Vek::Point2D_s32 m_Position;
    Vek::Point2D_s32 m_DoorSideNodeOffset, m_PassageSideNodeOffset;
    u8 m_DoorSideDir = 0, m_PassageSideDir = 0;
    Vek::RefPtr<Vek::Texture> m_SpriteTexture;
    u32 m_HighlightSprite = 0;
    Vek::Color m_HighlightColor{255, 255, 255, 255};
    Vek::Point2D_f32 m_HighlightScale{1.0f, 1.0f};
    Vek::Point2D_s32 m_HighlightPos;
    u32 m_ClosedSprite = 0;
    Vek::Point2D_s32 m_ClosedPos, m_ArrowOffset;
    bool m_FlipArrow = false;
    bool m_Lock = false;
    Vek::Point2D_s32 m_LockOffset;
    // Relative to Position.
    std::vector<Vek::Point2D_s32> m_Polygon;
};

class KryMagicalDoorElement : public KryTilesetElement {
    VEK_DECLARE_CLASS(KryMagicalDoorElement)
    explicit KryMagicalDoorElement(const VekString& name = VekString("unnamed"));
    KRY_GAME_ELEMENT_SLOTS

    // Base block, u8 version 3 (1 to 3 read): position, the two offsets.
    bool Serialize(Vek::ObjectSerializator* ser) override;
    // A magical door at the world position; it draws no word.
    void Instantiate(KryLevelGeometryBuilder* context) override;

    Vek::Point2D_s32 m_Position;
    Vek::Point2D_s32 m_DoorSideNodeOffset, m_PassageSideNodeOffset;
};

// Registers what an element made with the builder; false clears the
// object's wall collision.
void KryRegisterElementObj(KryLevelGeometryBuilder* context, KryDungObj* obj, Vek::Object* element,
                           bool collideWithWalls = true);
// A texture as a presence flag and its resource name; reading loads it.
void KryElementTextureField(Vek::BlockIO& io, Vek::RefPtr<Vek::Texture>& texture);

// An element that places one object at Position, with the fields that
// follow Position in its record (the reservations, the terminator, the
// monster remover, the quest rooms' controllers, ...).
class KryPointElement : public KryTilesetElement {
public:
    explicit KryPointElement(const VekString& name = VekString("unnamed"));
    KRY_GAME_ELEMENT_SLOTS

    // Base block, u8 version (PointVersion, from PointMinVersion read), Position.
    bool Serialize(Vek::ObjectSerializator* ser) override;
    void Instantiate(KryLevelGeometryBuilder* context) override;
    // The object at the world point; null makes nothing.
    virtual Vek::RefPtr<KryDungObj> MakeObject(KryLevelGeometryBuilder* context, f32 x, f32 y) { return {}; }
    virtual u8 PointVersion() const { return 2; }
    virtual u8 PointMinVersion() const { return 0; }
    // What follows Position in the record of that version.
    virtual void SerializeFields(Vek::BlockIO& io, u8 version) {}

    Vek::Point2D_s32 m_Position;
};

template <class M>
struct KryMemberType;
template <class C, class T>
struct KryMemberType<T C::*> {
    using Type = T;
};

// A property of an element class whose field may lie in a base class.
template <class E, auto Member>
void KryAddFieldProp(Vek::CppClass* c, const char* name) {
    using T = typename KryMemberType<decltype(Member)>::Type;
    c->AddValueProperty(new Vek::GetSetMemberProp<E, T>(
        name, [](E* e) { return T(e->*Member); },
        [](E* e, const T& v) {
            e->*Member = v;
            return true;
        },
        false, nullptr));
}

class KryHellReservationElement : public KryPointElement {
    VEK_DECLARE_CLASS(KryHellReservationElement)
    explicit KryHellReservationElement(const VekString& name = VekString("unnamed")) : KryPointElement(name) {}
    // Radius 40, kept free.
    Vek::RefPtr<KryDungObj> MakeObject(KryLevelGeometryBuilder* context, f32 x, f32 y) override;
};

class KryPopeReservationElement : public KryPointElement {
    VEK_DECLARE_CLASS(KryPopeReservationElement)
    explicit KryPopeReservationElement(const VekString& name = VekString("unnamed")) : KryPointElement(name) {}
    Vek::RefPtr<KryDungObj> MakeObject(KryLevelGeometryBuilder* context, f32 x, f32 y) override;
};

class KryTerminatorElement : public KryPointElement {
    VEK_DECLARE_CLASS(KryTerminatorElement)
    explicit KryTerminatorElement(const VekString& name = VekString("unnamed"));
    ~KryTerminatorElement() override;
    Vek::RefPtr<KryDungObj> MakeObject(KryLevelGeometryBuilder* context, f32 x, f32 y) override;
    u8 PointVersion() const override { return 1; }

    // Held while the element lives.
    Vek::RefPtr<Vek::Texture> m_Texture;
};

// Takes the monsters within its radius out of the level when the game starts.
class KryMonsterRemoverElement : public KryPointElement {
    VEK_DECLARE_CLASS(KryMonsterRemoverElement)
    explicit KryMonsterRemoverElement(const VekString& name = VekString("unnamed")) : KryPointElement(name) {}
    Vek::RefPtr<KryDungObj> MakeObject(KryLevelGeometryBuilder* context, f32 x, f32 y) override;
    u8 PointVersion() const override { return 1; }
    u8 PointMinVersion() const override { return 1; }
    void SerializeFields(Vek::BlockIO& io, u8) override { io.F32(m_Radius).Bool(m_BossesToo); }

    f32 m_Radius = 100.0f;
    bool m_BossesToo = false;
};

class KryObjPropElement : public KryTilesetElement {
    VEK_DECLARE_CLASS(KryObjPropElement)
    explicit KryObjPropElement(const VekString& name = VekString("unnamed"));
    KRY_GAME_ELEMENT_SLOTS

    // Base block, u8 version 3 (1 to 3 read); the type is a byte in version 1.
    bool Serialize(Vek::ObjectSerializator* ser) override;
    // The object of the type's range; other types are logged and make nothing.
    void Instantiate(KryLevelGeometryBuilder* context) override;
    // A container's sheet, a burning light's sound.
    void PrepareFiles() const override;
    void Mirror() override {
        m_Position.m_X = -m_Position.m_X;
        m_Direction = KryMirrorDirection16(m_Direction);
    }

    Vek::Point2D_s32 m_Position;
    u16 m_Type = 0;
    s8 m_Direction = -1;
    bool m_OpenConsumed = false;
    bool m_CollideWithWalls = true;
};

template <class E>
void KryStairsElement::RegisterStairsProps(Vek::CppClass* c) {
    using S = KryStairsElement;
    KryAddFieldProp<E, &S::m_Position>(c, "Position");
    KryAddFieldProp<E, &S::m_Type>(c, "Type");
    KryAddFieldProp<E, &S::m_NodeOffset>(c, "Node Offset");
    KryAddFieldProp<E, &S::m_StartingDir>(c, "Starting Dir");
    c->AddValueProperty(Vek::MakeGetSetProp<&E::GetSpriteTexture, &E::SetSpriteTexture>(
        "Sprite Texture", Vek::Texture::StaticGetClass()));
    KryAddFieldProp<E, &S::m_Sprite>(c, "Sprite");
    KryAddFieldProp<E, &S::m_SpriteColor>(c, "Sprite Color");
    KryAddFieldProp<E, &S::m_SpriteScale>(c, "Sprite Scale");
    KryAddFieldProp<E, &S::m_SpritePos>(c, "Sprite Pos");
}
