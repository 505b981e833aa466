/*
 * Implements what the tileset elements share: the base record, the window of build mods in which
 * an element is active, and the chance test. Window ends are stored as bytes and turned into
 * fractions on access. ActiveTileset joins the context lookup and the window test, so one null
 * check covers both.
 */
#include "game/generation/kry_tileset_element.h"
#include "game/dungeon/kry_level_geometry_builder.h"

#include "engine/core/object/property.h"
#include "game/generation/kry_record_io.h"
#include "game/generation/kry_tileset.h"

namespace {

void RegisterElementProps(Vek::CppClass* c) {
    using E = KryTilesetElement;
    c->AddValueProperty(new Vek::MemberProp<f32>("Chance / Weight", Vek::MemberOffset(&E::m_Weight)));
    c->AddValueProperty(Vek::MakeGetSetProp<&E::GetStartModNorm, &E::SetStartModNorm>("Start Mod Norm"));
    c->AddValueProperty(Vek::MakeGetSetProp<&E::GetEndModNorm, &E::SetEndModNorm>("End Mod Norm"));
    c->AddFunctionProperty(new Vek::FunctionProperty<E>("Mirror Element", &E::MirrorElement));
}

}  // namespace

VEK_IMPLEMENT_CLASS(KryTilesetElement, "KryTilesetElement",
                    Vek::ClassSpec<KryTilesetElement>().Props(&RegisterElementProps).Base<Vek::Object>()
                        .Base<Vek::IDuplicatable>())

KryTilesetElement::KryTilesetElement(const VekString& name) : Vek::Object(name) {}

// Accepts version 2 alone. On a refused version the fields keep their values and the method
// returns quietly, so the caller has to look at io.Ok(), as Serialize does.
void KryTilesetElement::SerializeBase(Vek::BlockIO& io) {
    if (!io.Version(2, 2, 2)) return;
    io.F32(m_Weight).U8(m_StartModNorm).U8(m_EndModNorm);
}

bool KryTilesetElement::Serialize(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    SerializeBase(io);
    return io.Ok();
}

// Both ends are inclusive: start 50 and end 150 admit build mods from 0.25 to 0.75. The defaults 0
// and 200 cover the whole range, and a null tileset never matches.
bool KryTilesetElement::InBuildModWindow(const KryTileset* tileset) const {
    if (!tileset) return false;
    const f32 mod = tileset->GetBuildMod();
    return mod >= KryRecordIO::NormFromByte(m_StartModNorm) && mod <= KryRecordIO::NormFromByte(m_EndModNorm);
}

// A weight of 1 or more returns before drawing, so it does not advance the generator. Below that
// the comparison is strict: weight 0.25 passes on a draw of 0.1 but not on 0.25, and weight 0
// cannot pass.
bool KryTilesetElement::PassesChance(f32 weight, Vek::RandomEngine& random) {
    if (weight >= 1.0f) return true;
    return weight > Vek::WordToUnit(random.Next());
}

f32 KryTilesetElement::GetStartModNorm() const { return KryRecordIO::NormFromByte(m_StartModNorm); }
void KryTilesetElement::SetStartModNorm(const f32& v) { m_StartModNorm = KryRecordIO::NormToByte(v); }
f32 KryTilesetElement::GetEndModNorm() const { return KryRecordIO::NormFromByte(m_EndModNorm); }
void KryTilesetElement::SetEndModNorm(const f32& v) { m_EndModNorm = KryRecordIO::NormToByte(v); }

KryTileset* KryTilesetElement::ContextTileset(KryLevelGeometryBuilder* context) {
    return context ? Vek::VekCast<KryTileset>(context->m_Tileset) : nullptr;
}

KryTileset* KryTilesetElement::ActiveTileset(KryLevelGeometryBuilder* context) const {
    KryTileset* tileset = ContextTileset(context);
    return tileset && InBuildModWindow(tileset) ? tileset : nullptr;
}
