/*
 * Stores the body parts of a hierarchy and makes the data each hierarchy instance keeps for them.
 * An emitter part collects the keys of its elements, and MakeEmitterData later gives a new datum
 * one effect instance per key, all running the part's one effect. Changes to the effect, the reset
 * flag or the elements have the hierarchy rebuild its element tables. On the instance side, the
 * datum looks effects up by key, switches them between emitting and stopped, and runs them ahead
 * after a reset. Each class in a saved record writes its base's block first and then its own.
 */
#include "engine/animation/hier_body_part.h"

#include "engine/animation/hier_element_instance.h"
#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_polygon.h"
#include "engine/core/object/property.h"
#include "engine/core/root/log.h"
#include "engine/particles/effect_manager.h"
#include "engine/particles/particle_io.h"

namespace Vek {

namespace {

// The properties both emitter kinds register, over the concrete class P.
template <class P>
void RegisterEmitterProps(CppClass* c, Class* elementClass) {
    c->AddValueProperty(new GetSetPointerProp<P, ParticleEffect>(
        "Effect", [](P* p) { return p->GetEffect(); },
        [](P* p, ParticleEffect* const& e) {
            p->SetEffect(e);
            return true;
        },
        false, ParticleEffect::StaticGetClass()));
    c->AddValueProperty(new GetSetMemberProp<P, bool>(
        "ResetEffect", [](P* p) { return p->GetResetEffect(); },
        [](P* p, const bool& v) {
            p->SetResetEffect(v);
            return true;
        },
        false, nullptr));
    // These two are plain fields, so a write needs no table rebuild, unlike the effect and the
    // reset flag above.
    c->AddValueProperty(new MemberProp<s32>("Num updates to ffwd on reset", MemberOffset(&P::m_FfwdCount)));
    c->AddValueProperty(new MemberProp<f32>("Update step while ffwd", MemberOffset(&P::m_FfwdStep)));
    c->AddGroupProperty(new GroupProperty("Elements", 0, HierBodyPart::kElementsGroup, elementClass));
}

void RegisterPointProps(CppClass* c) {
    RegisterEmitterProps<HierBodyPartPointEmitter>(c, HierElementParticleEffect::StaticGetClass());
}

void RegisterMPProps(CppClass* c) {
    using P = HierBodyPartMPPEmitter;
    RegisterEmitterProps<P>(c, HierElementPEffectMP::StaticGetClass());
    c->AddValueProperty(MakeGetSetProp<&P::GetPolyGroup, &P::SetPolyGroup>("PolygonGropup for emitters",
                                                                           HierPolyGroup::StaticGetClass()));
}

void RegisterRefPointProps(CppClass* c) {
    c->AddGroupProperty(
        new GroupProperty("Elements", 0, HierBodyPart::kElementsGroup, HierElementRefPoint::StaticGetClass()));
}

}  // namespace

VEK_IMPLEMENT_CLASS(HierBodyPart, "HierBodyPart",
                    ClassSpec<HierBodyPart>().ByName().Stored().Base<Object>().Base<IDuplicatable>())
VEK_IMPLEMENT_CLASS(HierBodyPartPointEmitter, "HierBodyPartPointEmitter",
                    ClassSpec<HierBodyPartPointEmitter>().ByName().Stored().Props(&RegisterPointProps).Base<HierBodyPart>())
VEK_IMPLEMENT_CLASS(HierBodyPartMPPEmitter, "HierBodyPartMPPEmitter",
                    ClassSpec<HierBodyPartMPPEmitter>().ByName().Stored().Props(&RegisterMPProps).Base<HierBodyPart>())
VEK_IMPLEMENT_CLASS(HierBodyPartRefPoint, "HierBodyPartRefPoint",
                    ClassSpec<HierBodyPartRefPoint>().ByName().Stored().Props(&RegisterRefPointProps).Base<HierBodyPart>())

HierBodyPart::HierBodyPart(const VekString& name) : DynGroupHelper<Object>(name) {
    SetGroupCount(1);
    SetGroup(kElementsGroup, &m_Elements);
    m_Elements.m_Flags = kGroupHoldsRefs | kGroupSerialized;
}

// The groups are released here because m_Elements is destroyed before the base class destructor
// runs.
HierBodyPart::~HierBodyPart() { ReleaseGroups(true); }

HierHierarchy* HierBodyPart::GetHierarchy() {
    // FindParent is asked for this class only, so the downcast needs no check of its own; a null
    // result stays null.
    return static_cast<HierHierarchy*>(FindParent(VekString(), HierHierarchy::StaticGetClass()));
}

bool HierBodyPart::Serialize(ObjectSerializator* ser) {
    DynGroupHelper<Object>::Serialize(ser);
    BlockIO io(ser);
    u8 version = 0;
    if (!io.Version(2, 0, 2, &version)) return false;
    io.S32(m_BodyTypeSlot).S32(m_Layer).ColorValue(m_Color).F32(m_Factor[0]).F32(m_Factor[1]);
    io.F32(m_MovePhase).F32(m_MoveAmplitude).F32(m_MoveSpeed);
    u8 n = u8(m_StateFlags.size());
    io.U8(n);
    // The count is checked before the vector is sized from it, so a damaged record stops here.
    if (!io.Fits(n, 1)) return false;
    if (io.Loading()) m_StateFlags.assign(n, 0);
    for (u8& flag : m_StateFlags) io.U8(flag);
    // Records below version 2 carry no such flag, and the part then keeps the value it has, which
    // is true for a new part.
    if (version >= 2) io.Bool(m_WobbleAllowed);
    return io.Ok();
}

HierIBodyPartInstance* HierBodyPart::CreateInstanceData() { return new HierBodyPartInstance(this); }

// ---- emitter parts --------------------------------------------------------------

HierEmitterBodyPart::HierEmitterBodyPart(const VekString& name, s32 kind) : HierBodyPart(name) { m_Kind = kind; }

HierEmitterBodyPart::~HierEmitterBodyPart() {
    // Gives back the reference held since SetEffect, SetEffectPath or EnsureEffect.
    if (m_Effect) m_Effect->Release();
}

void HierEmitterBodyPart::RebuildTables() {
    if (HierHierarchy* h = GetHierarchy()) h->BuildElementTables();
}

void HierEmitterBodyPart::SetEffect(ParticleEffect* effect) {
    if (!effect) return;
    // The new reference is taken before the old one is dropped, so setting the same effect again
    // cannot free it in between.
    effect->AddRef();
    if (m_Effect) m_Effect->Release();
    m_Effect = effect;
    m_EffectPath = effect->GetName();
    RebuildTables();
}

// The path is kept even when the effect cannot be loaded. m_Effect is then null, and EnsureEffect
// tries the path again when the next datum is made. Unlike SetEffect, this does not rebuild the
// element tables.
void HierEmitterBodyPart::SetEffectPath(const VekString& path) {
    if (m_Effect) m_Effect->Release();
    m_Effect = path.empty() ? nullptr : EffectManager::Get()->GetEffect(path, true);
    m_EffectPath = path;
}

void HierEmitterBodyPart::EnsureEffect() {
    if (!m_Effect && !m_EffectPath.empty()) m_Effect = EffectManager::Get()->GetEffect(m_EffectPath, true);
}

void HierEmitterBodyPart::SetResetEffect(const bool& reset) {
    m_ResetEffect = reset;
    RebuildTables();
}

// Elements that share a key fall together in the set and so share one effect instance: the keys a,
// a, b give two. Both casts are tried because each emitter kind holds its own element class.
void HierEmitterBodyPart::RebuildKeys() {
    m_Keys.clear();
    for (HierElement* e : Elements()) {
        if (auto* p = VekCast<HierElementParticleEffect>(e)) m_Keys.insert(p->m_Key);
        if (auto* p = VekCast<HierElementPEffectMP>(e)) m_Keys.insert(p->m_Key);
    }
}

bool HierEmitterBodyPart::SerializeEffectSettings(BlockIO& io) {
    // The path is read into a copy, so the current effect is replaced only after a successful
    // read. When saving, the copy is simply written out.
    VekString path = m_EffectPath;
    io.String(path);
    if (io.Ok() && io.Loading()) SetEffectPath(path);
    io.Bool(m_ResetEffect).S32(m_FfwdCount).F32(m_FfwdStep);
    // FastForward runs this many rounds in one call, so the count is capped: 5000 in a file
    // becomes 1000. A negative count passes and runs no round.
    if (io.Ok() && io.Loading() && m_FfwdCount > kMaxFfwdCount) {
        Log(kLogWarning, "HierBodyPart %s -> %d fast-forward updates, only %d are run", GetName().c_str(), m_FfwdCount,
            kMaxFfwdCount);
        m_FfwdCount = kMaxFfwdCount;
    }
    return io.Ok();
}

// Makes the effect instances from the key set as it stands at this moment. Without an effect, even
// after the retry in EnsureEffect, the datum is still made but holds no effect instances.
template <class Datum, class E>
HierIBodyPartInstance* HierEmitterBodyPart::MakeEmitterData() {
    EnsureEffect();
    auto* datum = new Datum(this);
    if (m_Effect)
        for (const VekString& key : m_Keys) {
            auto effect = std::make_unique<E>();
            effect->SetEffect(m_Effect);
            datum->AddEffect(key, std::move(effect));
        }
    return datum;
}

VekGroup HierEmitterBodyPart::InsertKeyedElement(Object* element, VekString& key, VekGroup group, u32 flags,
                                                 RefObj* param) {
    // The key is the element's own field, passed by reference, so the default is stored in the
    // element and RebuildKeys will find it there.
    if (key.empty()) key = m_DefaultKey;
    // The base version is named explicitly; a virtual call would come back to the emitter's
    // InsertObject and recurse.
    VekGroup result = HierBodyPart::InsertObject(element, group, flags, param);
    return result;
}

HierBodyPartPointEmitter::HierBodyPartPointEmitter(const VekString& name) : HierEmitterBodyPart(name, kPointEmitter) {}

bool HierBodyPartPointEmitter::Serialize(ObjectSerializator* ser) {
    if (!HierBodyPart::Serialize(ser)) return false;
    BlockIO io(ser);
    if (!io.Version(1, 1, 1) || !SerializeEffectSettings(io)) return false;
    io.String(m_DefaultKey);
    return io.Ok();
}

VekGroup HierBodyPartPointEmitter::InsertObject(Object* obj, VekGroup group, u32 flags, RefObj* param) {
    auto* element = VekCast<HierElementParticleEffect>(obj);
    if (!element) return 0;
    VekGroup result = InsertKeyedElement(obj, element->m_Key, group, flags, param);
    // The keys are collected from the elements now in the group, so this has to follow the
    // insertion.
    RebuildKeys();
    RebuildTables();
    return result;
}

HierIBodyPartInstance* HierBodyPartPointEmitter::CreateInstanceData() {
    return MakeEmitterData<HierBodyPartPointEmitterInstance, EffectInstanceBase>();
}

HierBodyPartMPPEmitter::HierBodyPartMPPEmitter(const VekString& name) : HierEmitterBodyPart(name, kMultiPointEmitter) {}

HierBodyPartMPPEmitter::~HierBodyPartMPPEmitter() = default;

bool HierBodyPartMPPEmitter::Serialize(ObjectSerializator* ser) {
    if (!HierBodyPart::Serialize(ser)) return false;
    BlockIO io(ser);
    // The polygon group link lies between the effect settings and the default key. The tests run
    // left to right and the first failure ends the reading, so their order is the order in the
    // file.
    if (!io.Version(1, 1, 1) || !SerializeEffectSettings(io) || !m_PolyGroup.Serialize(ser)) return false;
    io.String(m_DefaultKey);
    return io.Ok();
}

void HierBodyPartMPPEmitter::PostLoad() { m_PolyGroup.PostLoad(); }

void HierBodyPartMPPEmitter::SetPolyGroup(HierPolyGroup* group) {
    m_PolyGroup.Set(group);
    // Clearing the group leaves the elements with the polygons they already have.
    if (!group) return;
    const std::vector<HierElement*>& elements = Elements();
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        auto* e = VekCast<HierElementPEffectMP>(*it);
        const VekString& name = (*it)->GetName();
        // For a name shorter than two characters the unsigned size() - 2 would wrap round to a
        // huge position.
        if (!e || name.size() < 2) continue;
        // The last two characters name the polygon, so an element called arm_07 takes polygon 07.
        // An element without a match keeps the polygon it had.
        if (HierPolygon* polygon = group->FindPolygon(name.substr(name.size() - 2))) e->SetPolygon(polygon);
    }
}

VekGroup HierBodyPartMPPEmitter::InsertObject(Object* obj, VekGroup group, u32 flags, RefObj* param) {
    if (auto* polyGroup = VekCast<HierPolyGroup>(obj)) {
        // Files keep the group through the link: one listed as a child would
        // be freed by the next one while the load still lists it.
        if (IsLoadingObjectFile()) {
            Log(kLogError, "HierBodyPartMPPEmitter::InsertObject(%s) -> polygon groups are not loaded as children",
                GetName().c_str());
            return VEK_GROUP_NONE;
        }
        SetPolyGroup(polyGroup);
        return 0;
    }
    auto* element = VekCast<HierElementPEffectMP>(obj);
    if (!element) return 0;
    VekGroup result = InsertKeyedElement(obj, element->m_Key, group, flags, param);
    // An element that brings its own polygon keeps it.
    if (HierPolyGroup* polyGroup = m_PolyGroup.Get(); polyGroup && !element->GetPolygon()) {
        const VekString& name = element->GetName();
        // Here the polygon name is all that follows the last underscore, or the whole name if
        // there is none: spark_12 looks for 12, and edge looks for edge.
        const size_t cut = name.rfind('_');
        const VekString polygonName = cut == VekString::npos ? name : name.substr(cut + 1);
        if (auto* polygon = VekCast<HierPolygon>(polyGroup->FindObject(polygonName, nullptr)))
            element->SetPolygon(polygon);
    }
    RebuildKeys();
    RebuildTables();
    return result;
}

HierIBodyPartInstance* HierBodyPartMPPEmitter::CreateInstanceData() {
    return MakeEmitterData<HierBodyPartMPEmitterInstance, HierMPParticleInstance>();
}

// ---- reference points -------------------------------------------------------------

HierBodyPartRefPoint::HierBodyPartRefPoint(const VekString& name) : HierBodyPart(name) { m_Kind = kRefPoint; }

bool HierBodyPartRefPoint::Serialize(ObjectSerializator* ser) {
    if (!HierBodyPart::Serialize(ser)) return false;
    BlockIO io(ser);
    // A reference point part has no fields of its own to store, only the version of its block.
    return io.Version(1, 1, 1);
}

HierIBodyPartInstance* HierBodyPartRefPoint::CreateInstanceData() { return new HierBodyPartRefPointInstance(this); }

// ---- per-instance data -----------------------------------------------------------

bool HierIBodyPartInstance::Serialize(HierSerializeContext& ctx) {
    BlockIO io(ctx.m_Serializator);
    io.F32(m_FadeSpeed).F32(m_Alpha).U8(m_Reserved).Bool(m_Visible);
    return io.Ok();
}

HierBodyPartMPEmitterInstance::HierBodyPartMPEmitterInstance(HierEmitterBodyPart* part)
    : HierIBodyPartInstance(part, 1.0f), m_RestartOnTurn(part->m_ResetEffect) {}

// Defined here because destroying the map's unique_ptr values needs the full EffectInstanceBase
// type, which the header only declares.
HierBodyPartMPEmitterInstance::~HierBodyPartMPEmitterInstance() = default;

// Commands are 0 to 2 and modes 3 to 5, so a mode passed by mistake lands in the default case and
// changes nothing. Emitting only clears the finished flag, while a restart resets each effect
// instance as well.
void HierBodyPartMPEmitterInstance::SetEffectMode(s32 command) {
    switch (command) {
        case kRestartEffects:
            for (auto& [key, e] : m_Effects) e->Reset(true);
            m_EffectMode = kModeEmitting;
            break;
        case kEmitEffects:
            for (auto& [key, e] : m_Effects) e->m_Flags &= u8(~EffectInstanceBase::kFinished);
            m_EffectMode = kModeEmitting;
            break;
        case kStopEffects:
            for (auto& [key, e] : m_Effects) e->m_Flags |= EffectInstanceBase::kFinished;
            m_EffectMode = kModeStopped;
            break;
        default: break;
    }
}

bool HierBodyPartMPEmitterInstance::Serialize(HierSerializeContext& ctx) {
    if (!HierIBodyPartInstance::Serialize(ctx)) return false;
    BlockIO io(ctx.m_Serializator);
    io.Bool(m_RestartOnTurn).Bool(m_FfwdPending).S32(m_EffectMode);
    if (!io.Ok()) return false;
    if (io.Loading()) {
        // The finished flags of the effect instances are not part of this block, so the loaded
        // mode sets them again: a stored 4 runs the stop command, which marks each instance and
        // leaves the mode at 4. Other values are kept without any action.
        if (m_EffectMode == kModeStopped) SetEffectMode(kStopEffects);
        if (m_EffectMode == kModeEmitting) SetEffectMode(kEmitEffects);
    }
    return true;
}

EffectInstanceBase* HierBodyPartMPEmitterInstance::FindEffect(const VekString& key) const {
    if (m_Found && key == m_FoundKey) return m_Found;
    auto it = m_Effects.find(key);
    // A miss leaves the remembered pair alone, so the next search for the last key found is still
    // answered without the map.
    if (it == m_Effects.end()) return nullptr;
    m_FoundKey = key;
    m_Found = it->second.get();
    return m_Found;
}

void HierBodyPartMPEmitterInstance::AddEffect(const VekString& key, std::unique_ptr<EffectInstanceBase> effect) {
    // For a key already present, emplace keeps the old entry and the effect passed in is
    // destroyed.
    m_Effects.emplace(key, std::move(effect));
    m_Found = nullptr;
}

void HierBodyPartMPEmitterInstance::ResetEffects() {
    for (auto& [key, e] : m_Effects) e->Reset(true);
    // FastForward needs a position, a rotation and an alpha that are not known here, so the work
    // is only marked as due. The effect mode stays as it is.
    m_FfwdPending = true;
}

void HierBodyPartMPEmitterInstance::FastForward(f32 x, f32 y, f32 z, f32 rotation, f32 alpha) {
    m_FfwdPending = false;
    const HierEmitterBodyPart* part = EmitterPart();
    // Each round updates all the effects by one step at the same position. With a count of 30, a
    // step of 0.1 and two keys, that is 60 updates, and each effect moves ahead by 3.0.
    for (s32 i = 0; i < part->m_FfwdCount; ++i)
        for (auto& [key, e] : m_Effects) {
            if (!e->GetEffect()) continue;
            e->Update(part->m_FfwdStep, rotation, x, y, z, alpha);
        }
}

}  // namespace Vek
