/*
 * Saves and loads five kinds of tile furniture (hierarchy props, particle effects, sprites,
 * sounds, drop colliders) and turns them into level objects. Each Serialize serves both
 * directions: it streams copies of the fields and, when loading, assigns them back after the
 * stream and any resource name have passed their checks. Each Instantiate asks Placement for a
 * world point, sets up a new object from the fields and passes it to KryRegisterElementObj. The
 * Register functions expose most of the same fields as named properties. Sprite props draw from
 * the context's random engine, so the number and order of draws affect whatever uses that engine
 * afterwards.
 */
#include "game/generation/kry_prop_elements.h"

#include "engine/animation/hier_manager.h"
#include "engine/core/object/property.h"
#include "engine/core/root/log.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/particles/effect_manager.h"
#include "engine/particles/particle_effect.h"
#include "engine/platform/media/sound.h"
#include "game/dungeon/kry_level_geometry_builder.h"
#include "game/generation/kry_record_io.h"
#include "game/generation/kry_tileset.h"
#include "game/objects/kry_furniture_objs.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_object_services.h"
#include "game/objects/kry_part_fx_obj.h"
#include "game/objects/kry_small_objects.h"
#include "game/objects/kry_sound_obj.h"
#include "game/objects/kry_static_obj.h"

#include <algorithm>

namespace {

// Exposes one bit of m_ObjectFlags as a bool property. The bit is a template argument, so each use
// gets its own getter and setter pair, and E must supply GetFlag and SetFlag, as
// KRY_PROP_FLAG_ACCESSORS does. Setting one such property leaves the other bits alone.
template <class E, u32 Bit>
void AddFlag(Vek::CppClass* c, const char* name) {
    c->AddValueProperty(Vek::MakeGetSetProp<&E::template GetFlag<Bit>, &E::template SetFlag<Bit>>(name));
}

// The light fields of the hierarchy and effect elements.
template <class E>
void AddLight(Vek::CppClass* c) {
    // E must have these three members under exactly these names; they are bound at compile time
    // and written directly, without a setter.
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_LightSize>("Light Size"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_LightColor>("Light Color"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_FlickerStyle>("Light flicker style"));
}

// The light a prop element gives its object when the size is above 0.
void GiveLight(KryDungObj* o, f32 size, Vek::Color color, u8 flicker) {
    // A size of 0 or less leaves the object's light parameters untouched, so an unlit element
    // keeps whatever the object was constructed with.
    if (size > 0) o->SetLightParams(size, color, flicker, false, false);
}

// The world point of an element whose build-mod window holds the level's;
// false outside it.
bool Placement(const KryTilesetElement* e, KryLevelGeometryBuilder* context, Vek::Point2D_s32 position,
               Vek::Point2D_f32& out) {
    // The window test applies only when the context has a tileset; without one, an element is
    // placed wherever it stands. On false, out is not written, so callers must return before using
    // their point.
    if (!context || (KryTilesetElement::ContextTileset(context) && !e->ActiveTileset(context))) return false;
    out = KryElementWorldPoint(context, position);
    return true;
}

// The hierarchy goes through its accessors because the element holds it in a RefPtr. The flag
// properties all share the single m_ObjectFlags word, which Serialize stores whole, so bits
// without a property here survive saving and loading too.
void RegisterHierPropProps(Vek::CppClass* c) {
    using E = KryHierPropElement;
    c->AddValueProperty(Vek::MakeGetSetProp<&E::GetHierarchy, &E::SetHierarchy>(
        "Hierarchy", Vek::HierHierarchy::StaticGetClass()));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_Position>("Position"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_Direction>("Direction"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_Radius>("Radius"));
    AddFlag<E, kDungObjCollideWalls>(c, "Collide with walls");
    AddFlag<E, kDungObjSolid>(c, "Collide with objects");
    AddFlag<E, kDungObjNoFloorTest>(c, "Skip floor test");
    AddFlag<E, kDungObjSerializable>(c, "Serializeable");
    AddFlag<E, kDungObjMissilesPass>(c, "Don't collide missiles");
    AddLight<E>(c);
}

void RegisterPartFxProps(Vek::CppClass* c) {
    using E = KryPartFxElement;
    // The property deals in effect objects while the element keeps only a name: reading looks the
    // effect up and writing takes its name.
    c->AddValueProperty(
        Vek::MakeGetSetProp<&E::GetEffect, &E::SetEffect>("Effect", Vek::ParticleEffect::StaticGetClass()));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_Position>("Position"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_EmitterOffset>("Emitter Offset"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_StartUpdates>("Start Updates"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_Radius>("Radius"));
    AddFlag<E, kDungObjCollideWalls>(c, "Collide with walls");
    AddFlag<E, kDungObjSolid>(c, "Collide with objects");
    AddFlag<E, kDungObjNoFloorTest>(c, "Skip floor test");
    AddFlag<E, kDungObjSerializable>(c, "Serializeable");
    AddLight<E>(c);
}

// The bools here are separate members, unlike the flag bits of the two classes above; Instantiate
// merges them into object flags. The sprite list has no property and travels through Serialize.
void RegisterSpritePropProps(Vek::CppClass* c) {
    using E = KrySpritePropElement;
    c->AddValueProperty(
        Vek::MakeGetSetProp<&E::GetTexture, &E::SetTexture>("Texture", Vek::Texture::StaticGetClass()));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_Position>("Position"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_Offset>("Offset"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_Scale>("Scale"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_ScaleVariation>("Scale Variation"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_ObjRadius>("Obj Radius"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_FloorTest>("Floor Test"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_WallCollisions>("Wall Collisions"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_ObjCollisions>("Obj Collisions"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_NoMissileCollisions>("No Missile Collisions"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_Serializable>("Serializable"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_Layer>("Layer"));
}

void RegisterSoundProps(Vek::CppClass* c) {
    using E = KrySoundElement;
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_Position>("Position"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_Sound>("Sound"));
    // Volume and interval use setters so that an edited value is limited to its range; the
    // neighbouring properties write their members directly.
    c->AddValueProperty(Vek::MakeGetSetProp<&E::GetVolume, &E::SetVolume>("Volume"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_DistanceMultiplier>("Dist. Multi"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_Loop>("Loop"));
    c->AddValueProperty(Vek::MakeGetSetProp<&E::GetInterval, &E::SetInterval>("Interval"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_Shared>("Shared"));
}

void RegisterDropColliderProps(Vek::CppClass* c) {
    using E = KryDropColliderElement;
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_Position>("Position"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&E::m_Size>("Size"));
}

}  // namespace

// Registers Type under its own spelling, with its property function and KryTilesetElement as base.
// The name comes from the class identifier, so renaming a class also changes the name it is
// registered under.
#define KRY_PROP_ELEMENT_CLASS(Type, Register) \
    VEK_IMPLEMENT_CLASS(Type, #Type, Vek::ClassSpec<Type>().ByName().Stored().Props(Register).Base<KryTilesetElement>())

KRY_PROP_ELEMENT_CLASS(KryHierPropElement, &RegisterHierPropProps)
KRY_PROP_ELEMENT_CLASS(KryPartFxElement, &RegisterPartFxProps)
KRY_PROP_ELEMENT_CLASS(KrySpritePropElement, &RegisterSpritePropProps)
KRY_PROP_ELEMENT_CLASS(KrySoundElement, &RegisterSoundProps)
KRY_PROP_ELEMENT_CLASS(KryDropColliderElement, &RegisterDropColliderProps)

KryHierPropElement::KryHierPropElement(const VekString& name) : KryTilesetElement(name) {}

// The order of the io calls is the record format, for writing as well as reading. Moving, adding
// or removing one makes existing records unreadable unless the version is raised and the old
// layout is still handled.
bool KryHierPropElement::Serialize(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    SerializeBase(io);
    if (!io.Ok() || !io.Version(1, 1, 1)) return false;
    // Read into a copy, kept only when the whole record was there.
    Vek::Point2D_s32 position = m_Position;
    u32 flags = m_ObjectFlags;
    f32 radius = m_Radius, lightSize = m_LightSize;
    u32 color = m_LightColor.m_Value;
    u8 flicker = m_FlickerStyle;
    s8 direction = m_Direction;
    // When saving, this decides whether a name is written; when loading, OptionalString overwrites
    // it with what the record says.
    bool hasHierarchy = m_Hierarchy.Get() != nullptr;
    VekString name = hasHierarchy ? m_Hierarchy->GetName() : VekString();
    KryRecordIO::Point(io, position);
    io.U32(flags).F32(radius).U32(color).F32(lightSize).U8(flicker).S8(direction).OptionalString(hasHierarchy, name);
    // Saving ends here, as does a failed read. Everything below runs only for a completely read
    // record, so the members are still unchanged at this point.
    if (!io.Ok() || !io.Loading()) return io.Ok();
    // The name is checked before it reaches the hierarchy manager and before any member is
    // assigned, so a refused name leaves the old hierarchy in place.
    if (hasHierarchy && !KryObj::IsPackageEntryName(name)) {
        Vek::Log(Vek::kLogError, "KryHierPropElement::Serialize -> bad hierarchy name %s", name.c_str());
        return false;
    }
    m_Position = position;
    m_ObjectFlags = flags;
    m_Radius = radius;
    m_LightColor = Vek::Color(color);
    m_LightSize = lightSize;
    m_FlickerStyle = flicker;
    m_Direction = direction;
    m_Hierarchy = nullptr;
    if (hasHierarchy) {
        // GetHierarchy hands back a reference that the caller must give up. The RefPtr takes its
        // own first, and Release then drops the extra one; releasing before the assignment could
        // destroy the hierarchy. A null result still loads the record, and Instantiate then places
        // nothing.
        Vek::HierHierarchy* h = Vek::HierarchyManager::Get()->GetHierarchy(name, true);
        m_Hierarchy = h;
        if (h) h->Release();
    }
    return true;
}

void KryHierPropElement::Instantiate(KryLevelGeometryBuilder* context) {
    Vek::Point2D_f32 p;
    if (!m_Hierarchy || !Placement(this, context, m_Position, p)) return;
    Vek::RefPtr<KryHierPropObj> o(new KryHierPropObj());
    // The main render bit is added here and not stored with the element, so the prop is drawn in
    // that pass whatever its saved flags say. Init also receives the level's random engine, which
    // a negative direction needs.
    o->Init(m_Radius, m_Hierarchy->GetName().c_str(), *context->m_Random, m_Direction,
            m_ObjectFlags | kDungObjRenderMain, p.m_X, p.m_Y);
    GiveLight(o.Get(), m_LightSize, m_LightColor, m_FlickerStyle);
    KryRegisterElementObj(context, o.Get(), this, true);
}

// ---- particle effects ---------------------------------------------------------------

KryPartFxElement::KryPartFxElement(const VekString& name) : KryTilesetElement(name) {}

// The effect is looked up by name on each call and no reference is kept, so callers must allow for
// null, as with an empty name.
Vek::ParticleEffect* KryPartFxElement::GetEffect() const {
    return m_EffectName.empty() ? nullptr : Vek::EffectManager::Get()->GetEffect(m_EffectName, false);
}

// Passing null clears the name, after which Instantiate places nothing.
void KryPartFxElement::SetEffect(Vek::ParticleEffect* const& effect) {
    m_EffectName = effect ? effect->GetName() : VekString();
}

// The layout resembles the hierarchy prop's but is not the same: an emitter offset follows the
// position, start updates take the place of the direction, and the name is a plain string without
// a presence flag.
bool KryPartFxElement::Serialize(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    SerializeBase(io);
    if (!io.Ok() || !io.Version(1, 1, 1)) return false;
    Vek::Point2D_s32 position = m_Position;
    Vek::Point2D_f32 offset = m_EmitterOffset;
    u32 flags = m_ObjectFlags, color = m_LightColor.m_Value;
    f32 radius = m_Radius, lightSize = m_LightSize;
    u8 flicker = m_FlickerStyle, updates = m_StartUpdates;
    VekString name = m_EffectName;
    KryRecordIO::Point(io, position);
    io.Point(offset).U32(flags).F32(radius).U32(color).F32(lightSize).U8(flicker).U8(updates).String(name);
    if (!io.Ok() || !io.Loading()) return io.Ok();
    // An empty name is valid and means no effect, so only a non-empty one has to pass the name
    // check.
    if (!name.empty() && !KryObj::IsPackageEntryName(name)) {
        Vek::Log(Vek::kLogError, "KryPartFxElement::Serialize -> bad effect name %s", name.c_str());
        return false;
    }
    m_Position = position;
    m_EmitterOffset = offset;
    m_ObjectFlags = flags;
    m_Radius = radius;
    m_LightColor = Vek::Color(color);
    m_LightSize = lightSize;
    m_FlickerStyle = flicker;
    m_StartUpdates = updates;
    m_EffectName = name;
    return true;
}

void KryPartFxElement::Instantiate(KryLevelGeometryBuilder* context) {
    Vek::Point2D_f32 p;
    if (m_EffectName.empty() || !Placement(this, context, m_Position, p)) return;
    Vek::RefPtr<KryPartFXObj> o(new KryPartFXObj());
    o->SetPos(p.m_X, p.m_Y);
    o->m_Radius = m_Radius;
    o->m_Flags = m_ObjectFlags;
    // If the effect cannot be set, the object has not been registered yet, and leaving the
    // function lets the RefPtr release it. Registration must therefore stay after this test.
    if (!o->SetEffect(0, m_EffectName.c_str(), m_EmitterOffset.m_X, m_EmitterOffset.m_Y)) return;
    GiveLight(o.Get(), m_LightSize, m_LightColor, m_FlickerStyle);
    KryRegisterElementObj(context, o.Get(), this, true);
}

// ---- sprite props -------------------------------------------------------------------

KrySpritePropElement::KrySpritePropElement(const VekString& name) : KryTilesetElement(name) {}

bool KrySpritePropElement::Serialize(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    SerializeBase(io);
    // Starts at the current version so that saving takes the newest branch of every version test
    // below; when loading, it receives the record's version.
    u8 version = 7;
    if (!io.Ok() || !io.Version(7, 1, 7, &version)) return false;
    // A scratch element takes the place of a long list of locals. It needs the current values
    // first, because saving writes from it and not from the members. A new field must be added in
    // three places: this copy, the stream calls and the assignments at the end.
    KrySpritePropElement r;
    r.m_Texture = m_Texture;
    r.m_Position = m_Position;
    r.m_Offset = m_Offset;
    r.m_Sprites = m_Sprites;
    r.m_Scale = m_Scale;
    r.m_ScaleVariation = m_ScaleVariation;
    r.m_ObjRadius = m_ObjRadius;
    r.m_Layer = m_Layer;
    r.m_WallCollisions = m_WallCollisions;
    r.m_ObjCollisions = m_ObjCollisions;
    r.m_FloorTest = m_FloorTest;
    r.m_NoMissileCollisions = m_NoMissileCollisions;
    r.m_Serializable = m_Serializable;
    bool hasTexture = m_Texture.Get() != nullptr;
    VekString texture = hasTexture ? m_Texture->GetName() : VekString();
    io.OptionalString(hasTexture, texture);
    KryRecordIO::Point(io, r.m_Position);
    // Records before version 6 hold one scale for both axes, so a stored 0.5 becomes 0.5 by 0.5.
    if (version < 6) {
        io.F32(r.m_Scale.m_X);
        r.m_Scale.m_Y = r.m_Scale.m_X;
    } else {
        io.Point(r.m_Scale);
    }
    io.F32(r.m_ScaleVariation).F32(r.m_ObjRadius).Bool(r.m_FloorTest).Bool(r.m_ObjCollisions).Bool(r.m_WallCollisions);
    // Fields missing from an old record get fixed values instead of keeping what the element held,
    // so loading gives the same result whatever its earlier state. A version 2 record, for
    // example, lets missiles pass and is not serializable.
    if (version > 2)
        io.Bool(r.m_NoMissileCollisions);
    else
        r.m_NoMissileCollisions = true;
    if (version > 3)
        io.Bool(r.m_Serializable);
    else
        r.m_Serializable = false;
    if (version > 4) {
        KryRecordIO::Point(io, r.m_Offset);
        // Versions 5 and 6 carry an extra word after the offset. It must be read, though its value
        // is dropped, or the sprite count would be taken from the wrong bytes.
        if (version < 7) {
            u32 dropped = 0;
            io.U32(dropped);
        }
    } else {
        r.m_Offset = Vek::Point2D_s32(0, 0);
    }
    // The count is stored in 16 bits, so saving writes at most the first 65535 sprites. Without
    // the limit, 65536 entries would wrap to a count of 0.
    u16 count = u16(std::min<size_t>(r.m_Sprites.size(), 0xFFFF));
    io.U16(count);
    if (io.Loading()) {
        // Four bytes a sprite must be there before the list is sized.
        if (!io.Ok() || !io.Fits(count, 4)) return false;
        // The list gets its final size before the loop, which then indexes it in both directions:
        // reading fills the zeros and saving writes the existing entries.
        r.m_Sprites.assign(count, 0);
    }
    for (u16 i = 0; i < count; ++i) io.U32(r.m_Sprites[i]);
    if (version > 1)
        io.U32(r.m_Layer);
    else
        r.m_Layer = kDungObjRenderMain;
    if (!io.Ok() || !io.Loading()) return io.Ok();
    if (hasTexture && !KryObj::IsPackageEntryName(texture)) {
        Vek::Log(Vek::kLogError, "KrySpritePropElement::Serialize -> bad texture name %s", texture.c_str());
        return false;
    }
    r.m_Texture = nullptr;
    if (hasTexture) {
        // As with the hierarchy, the reference returned by the manager is released once the RefPtr
        // holds its own.
        Vek::Texture* t = Vek::TextureManager::Get()->GetResource(texture, true);
        r.m_Texture = t;
        if (t) t->Release();
    }
    m_Texture = r.m_Texture;
    m_Position = r.m_Position;
    m_Offset = r.m_Offset;
    m_Sprites = std::move(r.m_Sprites);
    m_Scale = r.m_Scale;
    m_ScaleVariation = r.m_ScaleVariation;
    m_ObjRadius = r.m_ObjRadius;
    m_Layer = r.m_Layer;
    m_WallCollisions = r.m_WallCollisions;
    m_ObjCollisions = r.m_ObjCollisions;
    m_FloorTest = r.m_FloorTest;
    m_NoMissileCollisions = r.m_NoMissileCollisions;
    m_Serializable = r.m_Serializable;
    return true;
}

// The tests come before the random draws, so an element that places nothing uses up no random
// numbers. The empty-list test also guards the modulo below against division by zero.
void KrySpritePropElement::Instantiate(KryLevelGeometryBuilder* context) {
    Vek::Point2D_f32 p;
    if (!m_Texture || m_Sprites.empty() || !Placement(this, context, m_Position, p)) return;
    Vek::RandomEngine& random = *context->m_Random;
    Vek::Texture* texture = m_Texture.Get();
    u32 sprite = m_Sprites[random.Next() % m_Sprites.size()];
    // A listed index can lie beyond the sprites of the current texture, for instance after another
    // texture was set; the first sprite is used then.
    if (sprite >= texture->GetSpriteCount()) sprite = 0;
    // v runs from -1 to 1, and f varies around 1 by half the variation either way. With a
    // variation of 0.4, f lies between 0.8 and 1.2, so a scale of 2 ends up between 1.6 and 2.4.
    // One f serves both axes, which keeps the proportions.
    const f32 v = random.NextFloat01() * 2.0f - 1.0f;
    const f32 f = v * m_ScaleVariation * 0.5f + 1.0f;
    const f32 sx = m_Scale.m_X * f, sy = m_Scale.m_Y * f;
    Vek::RefPtr<KryDungObj> made;
    // The serializable form passes texture, sprite index and horizontal scale to a sprite object.
    // The other form works out its vertices here and also applies the vertical scale and the
    // offset.
    if (m_Serializable) {
        Vek::RefPtr<KryStaticSpriteObj> o(new KryStaticSpriteObj());
        o->Init(p.m_X, p.m_Y, texture, sprite, sx);
        made = o.Get();
    } else {
        // One quad per part of a composite sprite, anchored at the tile's
        // point and offset (not scaled to the level's height).
        const f32 ax = p.m_X + f32(m_Offset.m_X);
        const f32 ay = f32(context->m_OffsetY + m_Position.m_Y + m_Offset.m_Y);
        const Vek::SpriteEntry* entry = texture->GetSprite(sprite);
        // A plain sprite is a range of one. A composite is replaced by its range of parts, whose
        // end is cut to the texture's last sprite. If parts 10 to 14 are named and the texture has
        // 13 sprites, the loop covers 10 to 12.
        u32 first = sprite, last = sprite;
        if (entry && entry->IsComposite()) {
            first = entry->FirstPart();
            last = std::min(entry->LastPart(), texture->GetSpriteCount() - 1);
        }
        std::vector<Vek::BasicVertex> quads;
        // A missing entry gives no quads at all. Composites inside the range are skipped, so
        // nesting is not followed.
        for (u32 n = first; entry && n <= last; ++n) {
            const Vek::SpriteEntry* e = texture->GetSprite(n);
            if (!e || e->IsComposite()) continue;
            // The hot spot is scaled with the sprite and lands on the anchor. With ax 100, a hot
            // spot at 16, a width of 64 and a scale of 0.5, x0 is 92 and x1 is 124.
            const f32 x0 = ax - f32(e->m_HotX) * sx, y0 = ay - f32(e->m_HotY) * sy;
            const f32 x1 = x0 + f32(e->Width()) * sx, y1 = y0 + f32(e->Height()) * sy;
            // Corners go top left, top right, bottom right, bottom left. Setup gets the vertex
            // count divided by 4, so each part must add exactly four vertices.
            quads.push_back({x0, y0, 0, 0xFFFFFFFFu, e->m_LeftU, e->m_TopV});
            quads.push_back({x1, y0, 0, 0xFFFFFFFFu, e->m_RightU, e->m_TopV});
            quads.push_back({x1, y1, 0, 0xFFFFFFFFu, e->m_RightU, e->m_BottomV});
            quads.push_back({x0, y1, 0, 0xFFFFFFFFu, e->m_LeftU, e->m_BottomV});
        }
        Vek::RefPtr<KryStaticObj> o(new KryStaticObj());
        o->Setup(texture, quads.data(), u32(quads.size() / 4), p.m_X, p.m_Y, true);
        made = o.Get();
    }
    // The collision radius takes the same random factor as the drawing, so larger copies also
    // collide over a larger area.
    made->m_Radius = m_ObjRadius * f;
    u32 flags = made->m_Flags;
    if (m_ObjCollisions) flags |= kDungObjSolid;
    if (m_WallCollisions) flags |= kDungObjCollideWalls;
    if (!m_FloorTest) flags |= kDungObjNoFloorTest;
    if (m_NoMissileCollisions) flags |= kDungObjMissilesPass;
    if (m_Serializable) flags |= kDungObjSerializable;
    // The object's own main render bit is cleared before m_Layer is merged in, so the element's
    // layer decides the pass. m_Layer is combined as flag bits, not as a layer number.
    made->m_Flags = (flags & ~u32(kDungObjRenderMain)) | kDungObjNeverTarget | m_Layer;
    KryRegisterElementObj(context, made.Get(), this, true);
}

// ---- sounds -------------------------------------------------------------------------

KrySoundElement::KrySoundElement(const VekString& name) : KryTilesetElement(name) {}

// Limits to 0..100, so 130 becomes 100 and -5 becomes 0; Instantiate divides by 100.
void KrySoundElement::SetVolume(const s32& v) { m_Volume = std::clamp(v, 0, 100); }

void KrySoundElement::SetInterval(const f32& v) { m_Interval = std::max(v, 0.0f); }

bool KrySoundElement::Serialize(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    SerializeBase(io);
    u8 version = 2;
    if (!io.Ok() || !io.Version(2, 0, 2, &version)) return false;
    Vek::Point2D_s32 position = m_Position;
    VekString sound = m_Sound;
    s32 volume = m_Volume;
    // One variable serves both unused words: saving writes two zeros, and loading reads and drops
    // two values to keep the following fields aligned.
    u32 unused = 0;
    f32 interval = m_Interval, distance = m_DistanceMultiplier;
    bool loop = m_Loop, shared = m_Shared;
    KryRecordIO::Point(io, position);
    io.String(sound).S32(volume).U32(unused).U32(unused).F32(interval).Bool(loop).Bool(shared);
    // Records of version 0 or 1 have no multiplier, so the element keeps the one it had before
    // loading.
    if (version > 1) io.F32(distance);
    if (!io.Ok() || !io.Loading()) return io.Ok();
    // Unlike an effect record, a sound record must carry a name; an empty one is refused before
    // any field changes.
    if (sound.empty()) {
        Vek::Log(Vek::kLogError, "KrySoundElement::Serialize -> the element names no sound");
        return false;
    }
    if (!KryObj::IsPackageEntryName(sound)) {
        Vek::Log(Vek::kLogError, "KrySoundElement::Serialize -> bad sound name %s", sound.c_str());
        return false;
    }
    m_Position = position;
    m_Sound = sound;
    m_Volume = volume;
    m_Interval = interval;
    m_DistanceMultiplier = distance;
    m_Loop = loop;
    m_Shared = shared;
    return true;
}

// Does nothing for an unnamed sound, so it can be called before a sound has been chosen.
void KrySoundElement::PrepareFiles() const {
    if (!m_Sound.empty()) Vek::Sound::PrepareFile(m_Sound);
}

void KrySoundElement::Instantiate(KryLevelGeometryBuilder* context) {
    Vek::Point2D_f32 p;
    if (!Placement(this, context, m_Position, p)) return;
    // An element created in code or through its properties can still lack a sound, so this is
    // tested here as well as on loading. It comes after Placement, so nothing is logged for
    // elements outside the window.
    if (m_Sound.empty()) {
        Vek::Log(Vek::kLogError, "KrySoundElement::Instantiate -> the element names no sound, skipped");
        return;
    }
    Vek::RefPtr<KrySoundObj> o(new KrySoundObj());
    // Turns the percentage into a fraction, so a volume of 75 is passed as 0.75.
    o->Init(f32(m_Volume) / 100.0f, m_Sound.c_str(), m_Shared, m_Loop, m_Interval, m_DistanceMultiplier, p.m_X, p.m_Y);
    o->m_Pitch = 1.0f;
    o->SetPos(p.m_X, p.m_Y);
    KryRegisterElementObj(context, o.Get(), this, true);
}

// ---- drop colliders -----------------------------------------------------------------

KryDropColliderElement::KryDropColliderElement(const VekString& name) : KryTilesetElement(name) {}

bool KryDropColliderElement::Serialize(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    SerializeBase(io);
    // Versions 0 and 1 share one layout, so the version read is not needed afterwards.
    if (!io.Ok() || !io.Version(1, 0, 1)) return false;
    Vek::Point2D_s32 position = m_Position;
    Vek::Point2D_f32 size = m_Size;
    KryRecordIO::Point(io, position);
    io.Point(size);
    if (!io.Ok() || !io.Loading()) return io.Ok();
    m_Position = position;
    m_Size = size;
    return true;
}

void KryDropColliderElement::Instantiate(KryLevelGeometryBuilder* context) {
    Vek::Point2D_f32 p;
    if (!Placement(this, context, m_Position, p)) return;
    Vek::RefPtr<KryDropColliderObj> o(new KryDropColliderObj());
    o->SetPos(p.m_X, p.m_Y);
    // The size is used as stored; only the position goes through the conversion to world
    // coordinates.
    o->m_Width = m_Size.m_X;
    o->m_Height = m_Size.m_Y;
    KryRegisterElementObj(context, o.Get(), this, true);
}
