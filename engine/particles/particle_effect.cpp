/*
 * Holds the elements and time line of an effect and keeps the list of instances that play it.
 * Players keep records that match the elements, so each change of the element group runs between
 * DropPlayerRecords and RebuildPlayerRecords. The player list is threaded through the instances'
 * own links, with its head here; AddPlayer and RemovePlayer maintain it. Instance objects in the
 * second group are a separate matter: being in the group does not by itself make them players.
 */
#include "engine/particles/particle_effect.h"

#include "engine/core/object/property.h"
#include "engine/core/root/log.h"
#include "engine/particles/effect_manager.h"
#include "engine/particles/particle_io.h"

namespace Vek {

namespace {

void RegisterEffectProps(CppClass* c) {
    using E = ParticleEffect;
    c->AddValueProperty(new MemberProp<f32>("Effect Time", MemberOffset(&E::m_EffectTime)));
    c->AddValueProperty(new MemberProp<s16>("Loops", MemberOffset(&E::m_Loops)));
    c->AddValueProperty(new MemberProp<f32>("Effect Reset Time", MemberOffset(&E::m_ResetTime)));
    c->AddValueProperty(new MemberProp<f32>("Speed Multiplier", MemberOffset(&E::m_SpeedMultiplier)));
    c->AddValueProperty(new MemberProp<f32>("Rotation Offset", MemberOffset(&E::m_RotationOffset)));
    c->AddGroupProperty(new GroupProperty("Elements", 0, 0, EffectElement::StaticGetClass()));
    c->AddGroupProperty(new GroupProperty("Instances", 0, 1, EffectInstObj::StaticGetClass()));
}

bool IsElement(Object* obj) { return VekCast<EffectElement>(obj) != nullptr; }

}  // namespace

VEK_IMPLEMENT_CLASS(ParticleEffect, "ParticleEffect",
                    ClassSpec<ParticleEffect>().ByName().Stored().Manager(&EffectManagerGetter).Props(&RegisterEffectProps)
                        .Base<AppObject>().Base<IDuplicatable>())

ParticleEffect::ParticleEffect(const VekString& name) : AppObject(name) { SetUpGroups(); }

ParticleEffect::~ParticleEffect() {
    // Only a forced release (the manager at exit) can get here with players:
    // they lose their records and the effect without touching it again.
    while (EffectInstanceBase* p = m_FirstPlayer) {
        // The elements are still alive at this point, as members are destroyed after the
        // destructor's body.
        p->DropRecords();
        // Moves the list head on, which is what ends the loop.
        RemovePlayer(p);
        p->m_Effect = nullptr;
    }
}

void ParticleEffect::SetUpGroups() {
    SetGroupCount(2);
    SetGroup(kElementsGroup, &m_Elements);
    SetGroup(kInstancesGroup, &m_Instances);
    // Elements are saved with the effect; instances are updated but not saved.
    m_Elements.m_Flags = kGroupHoldsRefs | kGroupSerialized;
    m_Instances.m_Flags = kGroupUpdated | kGroupHoldsRefs;
}

void ParticleEffect::ResetGroups() {
    // Records go before the groups are set up again, while the elements they were made from are
    // still there.
    DropPlayerRecords();
    SetUpGroups();
    RebuildPlayerRecords();
}

VekGroup ParticleEffect::InsertObject(Object* obj, VekGroup group, u32 flags, RefObj* param) {
    const bool element = IsElement(obj);
    // Dropped before it is known whether the insertion succeeds. The rebuild below therefore runs
    // on failure too, or the players would be left without records.
    if (element) DropPlayerRecords();
    VekGroup result = AppObject::InsertObject(obj, group, flags, param);
    if (element) RebuildPlayerRecords();
    if (result == VEK_GROUP_NONE || result == kElementsGroup) return result;
    if (EffectInstObj* inst = VekCast<EffectInstObj>(obj)) {
        // An instance that already plays another effect keeps it; the mismatch is only logged.
        if (!inst->GetEffect())
            inst->SetEffect(this);
        else if (inst->GetEffect() != this)
            Log(kLogWarning, "Inserting instance %s into effect %s (effect mismatch)",
                             inst->GetName().c_str(), GetName().c_str());
    }
    return result;
}

s32 ParticleEffect::RemoveObject(Object* obj, VekGroup group) {
    const bool element = IsElement(obj);
    // Instance objects have no part in the players' records, so their removal needs no rebuild.
    if (!element) return AppObject::RemoveObject(obj, group);
    // The element may die with its removal: records go first.
    RefPtr<Object> keep(obj);
    // The reference held in keep makes the object outlast both its removal and the rebuild.
    DropPlayerRecords();
    s32 result = AppObject::RemoveObject(obj, group);
    RebuildPlayerRecords();
    return result;
}

bool ParticleEffect::Serialize(ObjectSerializator* ser) {
    AppObject::Serialize(ser);
    BlockIO io(ser);
    if (!io.Version(1, 1, 1)) return false;
    io.F32(m_EffectTime).F32(m_ResetTime).F32(m_SpeedMultiplier).F32(m_RotationOffset).S16(m_Loops);
    return io.Ok();
}

void ParticleEffect::DropPlayerRecords() {
    // The next link is read after each call, so DropRecords must leave the player links alone.
    // Until the matching rebuild the players have no records.
    for (EffectInstanceBase* p = m_FirstPlayer; p; p = p->m_NextPlayer) p->DropRecords();
}

void ParticleEffect::RebuildPlayerRecords() {
    for (EffectInstanceBase* p = m_FirstPlayer; p; p = p->m_NextPlayer) p->BuildRecords();
}

u32 ParticleEffect::GetPlayerCount() const {
    u32 n = 0;
    for (EffectInstanceBase* p = m_FirstPlayer; p; p = p->m_NextPlayer) ++n;
    return n;
}

void ParticleEffect::AddPlayer(EffectInstanceBase* instance) {
    // Inserts at the front in constant time. The instance must not be in a list already, because
    // its old links are overwritten and its former neighbours would still point at it.
    instance->m_PrevPlayer = nullptr;
    instance->m_NextPlayer = m_FirstPlayer;
    if (m_FirstPlayer) m_FirstPlayer->m_PrevPlayer = instance;
    m_FirstPlayer = instance;
}

void ParticleEffect::RemovePlayer(EffectInstanceBase* instance) {
    // An instance in no list has null links and is not the head, so removing it changes nothing;
    // this also makes a second removal harmless.
    if (instance->m_PrevPlayer)
        instance->m_PrevPlayer->m_NextPlayer = instance->m_NextPlayer;
    else if (m_FirstPlayer == instance)
        m_FirstPlayer = instance->m_NextPlayer;
    if (instance->m_NextPlayer) instance->m_NextPlayer->m_PrevPlayer = instance->m_PrevPlayer;
    instance->m_PrevPlayer = instance->m_NextPlayer = nullptr;
}

}  // namespace Vek
