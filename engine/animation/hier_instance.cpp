/*
 * Keeps the changing state of one drawn hierarchy and passes the pose, drawing and spatial work on
 * to the shared hierarchy object. An update runs the hierarchy first, then ages the attached
 * effects and drops outlines that no effect uses any more; a render puts the body between the back
 * and front effects. Effects point at outline containers owned by the instance and counted by
 * users, so a container has to outlive the effects bound to it. Movers form a linked list that
 * holds one reference on each member. Saving and loading share the same code path for most fields,
 * which makes the order of the calls the stored format.
 */
#include "engine/animation/hier_instance.h"

#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_mover.h"
#include "engine/core/root/log.h"
#include "engine/graphics/render_state.h"
#include "engine/particles/effect_manager.h"
#include "engine/particles/particle_effect.h"
#include "engine/particles/particle_io.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace Vek {

VEK_IMPLEMENT_CLASS(HierInstParticleInstance, "HierInstParticleInstance",
                    ClassSpec<HierInstParticleInstance>().Base<EffectInstanceBase>().Base<IPolyProvider>())

namespace {

// The smallest saved mover: class name and id, then the base block.
constexpr u32 kMinMoverBytes = 4 + 4 + 1 + 4 + 4 + 1;
// The smallest saved attached effect: two empty strings, id, flag, time.
constexpr u32 kMinEffectBytes = 4 + 1 + 4 + 1 + 4;

// The low nibble as a signed 4-bit value.
s8 SignedNibble(u8 v) { return s8(s8(u8(v << 4)) >> 4); }

// The polygon getters return references, so an unbound effect needs an object that outlives the
// call. This shared empty container serves as that object.
const HierInstPartVectContainer& Unbound() {
    static const HierInstPartVectContainer none;
    return none;
}

}  // namespace

const std::vector<Point2D_f32>& HierInstParticleInstance::GetPolyPoints() {
    return (m_Container ? *m_Container : Unbound()).GetPoints();
}
const f32& HierInstParticleInstance::GetPolyLength() { return (m_Container ? *m_Container : Unbound()).GetLength(); }
const Point2D_f32& HierInstParticleInstance::GetPolyMin() { return (m_Container ? *m_Container : Unbound()).GetMin(); }
const Point2D_f32& HierInstParticleInstance::GetPolyMax() { return (m_Container ? *m_Container : Unbound()).GetMax(); }
const u32& HierInstParticleInstance::GetPolyMode() { return (m_Container ? *m_Container : Unbound()).GetMode(); }

// ---- life ---------------------------------------------------------------------

void HierHierarchyInstance::Attach(HierHierarchy* hierarchy, std::vector<HierIBodyPartInstance*> data) {
    // Meant to run once per instance: an earlier hierarchy reference or part array would not be
    // released here. The hierarchy must not be null.
    m_Hierarchy = hierarchy;
    hierarchy->AddRef();
    m_PartCount = u8(data.size());
    // The array is the instance's own, and so are the parts in it: the destructor deletes both.
    m_PartData = new HierIBodyPartInstance*[data.size()];
    std::copy(data.begin(), data.end(), m_PartData);
}

HierHierarchyInstance::~HierHierarchyInstance() {
    // The query list may hold this instance's last render.
    if (HierLists::LastRendered() == this) HierLists::ForgetQueries();
    for (u32 k = 0; k < m_PartCount; ++k) delete m_PartData[k];
    delete[] m_PartData;
    // Effects go before the containers, because their instances hold plain pointers into them.
    for (auto* list : {&m_FrontEffects, &m_BackEffects})
        while (!list->empty()) list->pop_back();
    m_Containers.clear();
    while (HierMover* m = m_FirstMover) {
        // The mover is unlinked and its owner cleared before the release, since someone else may
        // still hold a reference and must not find a pointer to a dead instance.
        m_FirstMover = m->m_Next;
        m->m_Next = m->m_Previous = nullptr;
        m->m_Instance = nullptr;
        m->Release();
    }
    if (HierRenderer* r = m_Renderer.Get()) r->Release();
    m_Renderer.Reset();
    // Released last, so that this reference keeps the hierarchy alive while parts, effects and
    // movers are torn down.
    if (m_Hierarchy) m_Hierarchy->Release();
}

// ---- update and render ----------------------------------------------------------

bool HierHierarchyInstance::Update(f32 dt, f32 x, f32 y) {
    if (!m_Hierarchy) return true;
    m_Hierarchy->UpdateInstance(this, x, y, dt);
    bool removed = false;
    UpdateEffects(m_FrontEffects, dt, x, y, removed);
    UpdateEffects(m_BackEffects, dt, x, y, removed);
    // Pruning waits until both lists are done, as a front and a back effect can share one
    // container.
    if (removed) PrunePolygonContainers();
    return true;
}

void HierHierarchyInstance::UpdateEffects(std::vector<std::unique_ptr<HierAttachedEffect>>& list, f32 dt, f32 x, f32 y,
                                          bool& removed) {
    // Walks backward so that erasing an entry does not shift the ones still to be visited.
    for (size_t i = list.size(); i-- > 0;) {
        HierAttachedEffect& a = *list[i];
        const f32 old = a.m_TimeToLive;
        // Expiry is the step from above 0 to 0 or below, so it fires once. With 0.02 s left, a
        // step of 0.05 gives -0.03 and kills the effect. One that starts at 0 or -1 never makes
        // that step and merely settles at -1.
        a.m_TimeToLive = std::max(old - dt, -1.0f);
        if (old > 0 && a.m_TimeToLive <= 0) {
            a.m_Killed = true;
            a.m_Instance->m_Flags |= EffectInstanceBase::kFinished;
        }
        // A killed effect stays until its particles are gone and is still updated below, so they
        // can live out their time. The user count drops here, but the container itself is left for
        // the prune.
        if (a.m_Killed && a.m_Instance->GetParticleCount() == 0) {
            if (HierInstPartVectContainer* c = a.m_Instance->m_Container) --c->m_UserCount;
            list.erase(list.begin() + std::ptrdiff_t(i));
            removed = true;
            continue;
        }
        if (a.m_Instance->GetEffect()) a.m_Instance->Update(dt, 0, x, y, 0, 1);
    }
}

// The vector holds pointers, so erasing one container does not move the others and the effects
// bound to them keep valid addresses.
void HierHierarchyInstance::PrunePolygonContainers() {
    for (size_t i = m_Containers.size(); i-- > 0;)
        if (m_Containers[i]->m_UserCount == 0) m_Containers.erase(m_Containers.begin() + std::ptrdiff_t(i));
}

void HierHierarchyInstance::DrawEffects(std::vector<std::unique_ptr<HierAttachedEffect>>& list, f32 x, f32 y) {
    for (auto& a : list)
        if (a->m_Instance->GetEffect()) a->m_Instance->FlushPendingUpdate(0, x, y, 0, 1);
}

bool HierHierarchyInstance::Render(f32 frame, s32 layer, Color color, bool skipEmitters, s32 blendMode, f32 x, f32 y) {
    if (!m_Hierarchy) return true;
    DrawEffects(m_BackEffects, x, y);
    Graphics::SetBlendMode(u32(blendMode));
    m_Hierarchy->RenderInstance(this, layer, color, skipEmitters, x, y, frame);
    DrawEffects(m_FrontEffects, x, y);
    // Puts the global mode back to alpha, so the caller's blendMode does not carry over into
    // whatever is drawn next.
    Graphics::SetBlendMode(Graphics::kBlendAlpha);
    return true;
}

// ---- direction, turns and parts ---------------------------------------------------

void HierHierarchyInstance::SetCurrentDir(u8 direction) {
    const u8 old = GetCurrentDir();
    // Replaces the high nibble and keeps the applied direction: 0x35 with direction 7 becomes
    // 0x75. A direction above 15 loses its upper bits.
    m_Direction = u8(((direction & 0x0F) << 4) | (m_Direction & 0x0F));
    // Outlines are chosen by the requested direction, so they are rebuilt after it is stored, and
    // just when it really changed and an effect may need them.
    if ((direction & 0x0F) != old && (!m_FrontEffects.empty() || !m_BackEffects.empty())) UpdatePolygonContainers();
}

// Both offsets share a byte as signed nibbles from -8 to 7. A slot value of 0xE3 gives 3 as the
// requested offset and -2 as the applied one.
s8 HierHierarchyInstance::GetRequestedOffset(s32 slot) const {
    return slot >= 0 && slot < 4 ? SignedNibble(m_Turn[slot]) : 0;
}

s8 HierHierarchyInstance::GetAppliedOffset(s32 slot) const {
    return slot >= 0 && slot < 4 ? SignedNibble(u8(m_Turn[slot] >> 4)) : 0;
}

// The mask drops the low nibbles, so a turn that is requested but not yet applied does not count:
// 0x03 is not turned, 0x10 is.
bool HierHierarchyInstance::IsTurned() const { return (m_Turn[0] | m_Turn[1] | m_Turn[2] | m_Turn[3]) & 0xF0; }

s8 HierHierarchyInstance::TurnBodyPart(s32 slot, s32 target) {
    const s32 n = m_Hierarchy ? m_Hierarchy->m_DirectionCount : 0;
    if (slot < 0 || slot >= 4 || n < 1 || u32(slot) >= m_Hierarchy->BodyTypes().size()) return GetRequestedOffset(slot);
    // In 64 bits: the count comes from the file and the target from the caller.
    auto mod = [n](s64 v) { return (v % n + n) % n; };
    const s64 c = GetAppliedDir();
    // Steps from the applied direction to the target, going down and going up. With 8 directions,
    // applied 1 and target 7, back is 2 and forward is 6, so the part turns back; a constraint of
    // 1 then limits the offset to -1.
    const s64 back = mod(s64(n) - target + c), forward = mod(s64(n) - c + target);
    const s64 limit = m_Hierarchy->BodyTypes()[u32(slot)]->m_RotationConstraint;
    // Equal distances keep the offset at 0. That happens when the target is the applied direction,
    // and also when it lies exactly opposite, as with 1 and 5 of 8.
    s64 offset = 0;
    if (back > forward)
        offset = std::min(forward, limit);
    else if (back < forward)
        offset = std::max(-back, -limit);
    // Only the requested nibble changes. The mask turns a negative offset into its 4-bit form, so
    // -1 is stored as 0xF.
    m_Turn[slot] = u8((m_Turn[slot] & 0xF0) | (offset & 0x0F));
    return GetRequestedOffset(slot);
}

bool HierHierarchyInstance::SetState(const VekString& name, f32 fadeTime) {
    return m_Hierarchy && m_Hierarchy->ApplyState(this, name, fadeTime);
}

bool HierHierarchyInstance::SetBodyPartShow(const char* pattern, bool show, f32 fadeTime) {
    const size_t len = pattern ? std::strlen(pattern) : 0;
    enum { kAll, kLacking, kNotNamed, kContaining, kNamed } mode = kNamed;
    VekString text(pattern ? pattern : "");
    // The order of the tests matters: a leading star wins over any ending, so "*Arm!" selects
    // every part. A final "!" is looked at before a final "*", so "Arm*!" is read as lacking
    // "Arm".
    if (!pattern || pattern[0] == '*') {
        mode = kAll;
    } else if (len > 0 && pattern[len - 1] == '!') {
        const bool star = len >= 2 && pattern[len - 2] == '*';
        mode = star ? kLacking : kNotNamed;
        text = text.substr(0, len - (star ? 2 : 1));
    } else if (len > 0 && pattern[len - 1] == '*') {
        mode = kContaining;
        text = text.substr(0, len - 1);
    }
    bool any = false;
    for (u32 k = 0; k < m_PartCount; ++k) {
        HierIBodyPartInstance* d = m_PartData[k];
        const VekString& name = d->m_Part->GetName();
        bool selected = false;
        switch (mode) {
            case kAll: selected = true; break;
            case kLacking: selected = name.find(text) == VekString::npos; break;
            case kNotNamed: selected = name != text; break;
            case kContaining: selected = name.find(text) != VekString::npos; break;
            case kNamed: selected = name == text; break;
        }
        if (!selected) continue;
        any = true;
        // Visibility switches at once even when the alpha is to fade. A very short time sets the
        // alpha directly, which also keeps the division away from 0; otherwise 0.5 s gives a speed
        // of 2, without a sign for showing or hiding.
        d->m_Visible = show;
        if (fadeTime <= 0.001f)
            d->m_Alpha = show ? d->m_Part->GetFullAlpha() : 0.0f;
        else
            d->m_FadeSpeed = 1.0f / fadeTime;
    }
    return any;
}

// The first part with the name decides. False can mean a hidden part or no such part.
bool HierHierarchyInstance::GetBodyPartEnabled(const VekString& name) const {
    for (u32 k = 0; k < m_PartCount; ++k)
        if (m_PartData[k]->m_Part->GetName() == name) return m_PartData[k]->m_Visible;
    return false;
}

void HierHierarchyInstance::SetPartsEffectMode(s32 mode) {
    for (u32 k = 0; k < m_PartCount; ++k) m_PartData[k]->SetEffectMode(mode);
}

f32 HierHierarchyInstance::GetReferenceSpeed() const { return m_Hierarchy ? m_Hierarchy->m_ReferenceSpeed : 0.0f; }

// Taken with the instance at (0, 0), so the rectangle is relative to its position.
HierRect HierHierarchyInstance::GetBounds() { return m_Hierarchy ? m_Hierarchy->GetBounds(this, 0, 0) : HierRect(); }

bool HierHierarchyInstance::GetRefPointPosition(const VekString& name, Point2D_f32& out) {
    if (m_Hierarchy) return m_Hierarchy->GetRefPointPosition(this, name, out);
    out = Point2D_f32(0, 0);
    return false;
}

void HierHierarchyInstance::SetRenderer(HierRenderer* renderer) {
    // The new reference is taken before the old one is released, so setting the renderer already
    // in use cannot destroy it in between.
    if (renderer) renderer->AddRef();
    if (HierRenderer* old = m_Renderer.Get()) old->Release();
    m_Renderer.Reset(renderer);
}

// ---- movers ---------------------------------------------------------------------

void HierHierarchyInstance::InsertMover(HierMover* mover, bool pushBack) {
    if (!mover) return;
    // The reference of this list first: leaving another list releases that
    // list's reference.
    mover->AddRef();
    if (HierHierarchyInstance* owner = mover->m_Instance) owner->RemoveMover(mover);
    // Leaving the old list cleared both links, so the side not set below stays null and ends the
    // list properly. A mover already in this list is moved to the chosen end.
    if (!pushBack || !m_FirstMover) {
        mover->m_Next = m_FirstMover;
        if (m_FirstMover) m_FirstMover->m_Previous = mover;
        m_FirstMover = mover;
    } else {
        HierMover* last = m_FirstMover;
        while (last->m_Next) last = last->m_Next;
        last->m_Next = mover;
        mover->m_Previous = last;
    }
    mover->m_Instance = this;
    // A fresh number is given at each insertion, even to a mover that comes back. After a wrap 0
    // is skipped, as numbers start at 1.
    mover->m_SequenceId = m_NextMoverId++;
    if (m_NextMoverId == 0) m_NextMoverId = 1;
}

void HierHierarchyInstance::RemoveMover(HierMover* mover) {
    if (!mover || mover->m_Instance != this) return;
    if (mover->m_Next) mover->m_Next->m_Previous = mover->m_Previous;
    if (mover->m_Previous)
        mover->m_Previous->m_Next = mover->m_Next;
    else
        m_FirstMover = mover->m_Next;
    mover->m_Next = mover->m_Previous = nullptr;
    mover->m_Instance = nullptr;
    // Last, because this may destroy the mover.
    mover->Release();
}

void HierHierarchyInstance::UpdateMovers(f32 dt) {
    // Removing the current mover is fine during the walk: it and its successor are both held by
    // reference, and the successor still belongs to this instance.
    ForEachMover([this, dt](HierMover* m) {
        m->Update(dt);
        if (m->m_Finished) RemoveMover(m);
    });
}

// Only passes the request on; the movers leave the list in UpdateMovers once they are marked
// finished.
void HierHierarchyInstance::KillAllMovers(f32 timeToDie) {
    ForEachMover([timeToDie](HierMover* m) { m->Kill(timeToDie); });
}

HierMover* HierHierarchyInstance::FindMover(s32 userId, const Class* cls) const {
    for (HierMover* m = m_FirstMover; m; m = m->m_Next)
        if ((userId < 0 || m->m_UserId == userId) && (!cls || m->GetClass()->IsKindOf(cls))) return m;
    return nullptr;
}

HierMover* HierHierarchyInstance::FindMoverByClass(const Class* cls) const {
    // Without the null check, FindMover would treat a null class as no condition and return the
    // first mover of any kind.
    return cls ? FindMover(-1, cls) : nullptr;
}

// ---- attached effects -------------------------------------------------------------

s8 HierHierarchyInstance::AddEffect(const VekString& path, bool front, const VekString& polygonName, f32 timeToLive) {
    const u8 previous = m_EffectIdCounter;
    m_EffectIdCounter = u8(m_EffectIdCounter + 1);
    // Keeps ids within 0..126, which fit the signed result and leave -1 free for failure. After
    // 126 comes 0, and the very first id is 1.
    if (m_EffectIdCounter == 127) m_EffectIdCounter = 0;
    auto effect = std::make_unique<HierAttachedEffect>();
    effect->m_Id = m_EffectIdCounter;
    effect->m_Instance->SetEffect(EffectManager::Get()->GetEffect(path, false));
    effect->m_EffectPath = path;
    effect->m_PolygonName = polygonName;
    effect->m_TimeToLive = timeToLive;
    // An effect without an outline is never listed: it is destroyed on return, and its id is
    // handed back to the counter.
    if (!BindEffectPolygon(*effect)) {
        m_EffectIdCounter = previous;
        return -1;
    }
    const s8 id = s8(effect->m_Id);
    Effects(front).push_back(std::move(effect));
    return id;
}

bool HierHierarchyInstance::BindEffectPolygon(HierAttachedEffect& effect) {
    // Effects on the same outline share one container, found by name, and each binding adds a
    // user.
    for (auto& c : m_Containers)
        if (c->m_Name == effect.m_PolygonName) {
            effect.m_Instance->m_Container = c.get();
            ++c->m_UserCount;
            return true;
        }
    if (effect.m_Instance->m_Container) return true;
    auto container = std::make_unique<HierInstPartVectContainer>();
    container->m_Name = effect.m_PolygonName;
    if (!m_Hierarchy ||
        !m_Hierarchy->BuildPolygon(this, container->m_Name, container->m_Points, m_DrawOffset.m_X, m_DrawOffset.m_Y)) {
        Log(kLogWarning, "Failed to find poly %s in hierarchy %s", effect.m_PolygonName.c_str(),
            m_Hierarchy ? m_Hierarchy->GetName().c_str() : "");
        return false;
    }
    container->RecomputeBounds();
    container->m_UserCount = 1;
    // The address is taken before the move, which hands over ownership but leaves the container
    // where it is.
    effect.m_Instance->m_Container = container.get();
    m_Containers.push_back(std::move(container));
    return true;
}

HierAttachedEffect* HierHierarchyInstance::FindEffect(u8 id, bool front) {
    for (auto& a : Effects(front))
        if (a->m_Id == id) return a.get();
    return nullptr;
}

bool HierHierarchyInstance::KillEffect(u8 id, bool front) {
    HierAttachedEffect* a = FindEffect(id, front);
    if (!a) return false;
    // The entry is not removed here: emission is told to finish, and UpdateEffects drops it when
    // its last particle is gone.
    a->m_Killed = true;
    a->m_Instance->m_Flags |= EffectInstanceBase::kFinished;
    return true;
}

bool HierHierarchyInstance::KillEffectByName(const VekString& name, bool front) {
    for (auto& a : Effects(front)) {
        ParticleEffect* e = a->m_Instance->GetEffect();
        // Compares the loaded effect's own name, not the path it was added with. The first match
        // ends the search, so one call kills at most one effect.
        if (!e || e->GetName() != name) continue;
        a->m_Killed = true;
        a->m_Instance->m_Flags |= EffectInstanceBase::kFinished;
        return true;
    }
    return false;
}

void HierHierarchyInstance::UpdatePolygonContainers() {
    for (auto& c : m_Containers) {
        // Refills the points in place, so bound effects keep their pointers; the bounds are
        // derived from the points and must follow.
        if (m_Hierarchy) m_Hierarchy->BuildPolygon(this, c->m_Name, c->m_Points, m_DrawOffset.m_X, m_DrawOffset.m_Y);
        c->RecomputeBounds();
    }
}

// ---- saved state ------------------------------------------------------------------

bool HierHierarchyInstance::Serialize(HierSerializeContext& ctx, const HierMoverFixup& fixup) {
    if (!m_Hierarchy || !ctx.m_Serializator) return false;
    ObjectSerializator* ser = ctx.m_Serializator;
    BlockIO io(ser);
    if (ctx.m_Version >= 6) {
        u8 revision = m_Hierarchy->m_Revision;
        if (!io.U8(revision).Ok()) return false;
        // A state saved against another revision of the hierarchy is refused before anything on
        // the instance is changed.
        if (io.Loading() && revision != m_Hierarchy->m_Revision)
            return LogFailure(kLogError, "HierHierarchyInstance version mismatch (%d, %d)", revision,
                              m_Hierarchy->m_Revision);
    }
    if (!SerializeMovers(ctx, fixup)) return false;
    for (u8& turn : m_Turn) {
        s8 requested = SignedNibble(turn), applied = SignedNibble(u8(turn >> 4));
        io.S8(requested).S8(applied);
        if (io.Loading()) turn = u8((requested & 0x0F) | ((applied & 0x0F) << 4));
    }
    if (!io.Ok()) return false;
    for (u32 k = 0; k < m_PartCount; ++k)
        if (!m_PartData[k]->Serialize(ctx)) return false;
    u8 count = m_PartCount;
    if (!io.U8(count).Ok()) return false;
    if (count != m_PartCount)
        return LogFailure(kLogError, "HierHierarchyInstance -> saved state of %d body parts for a hierarchy of %d",
                          count, m_PartCount);
    u8 applied = GetAppliedDir(), requested = GetCurrentDir();
    io.U8(applied).U8(requested);
    if (io.Loading()) m_Direction = u8(((requested & 0x0F) << 4) | (applied & 0x0F));
    // The floats are written as raw bits. The wobble speed is in the stream twice: a load passes
    // over this third word and takes the value from the F32 call below.
    u32 words[3] = {std::bit_cast<u32>(m_DrawOffset.m_X), std::bit_cast<u32>(m_DrawOffset.m_Y),
                    std::bit_cast<u32>(m_WobbleSpeed)};
    if (io.Ok() && ser->Serialize32(words, 3) != 3) io.Fail();
    if (io.Loading()) m_DrawOffset = Point2D_f32(std::bit_cast<f32>(words[0]), std::bit_cast<f32>(words[1]));
    io.Bool(m_RestartEffectsOnTurn).Bool(m_WobbleEnabled).F32(m_WobbleSpeed).F32(m_WobblePower).F32(m_Time);
    if (!io.Ok()) return false;
    // Effects come last, since binding them builds outlines from the direction, parts and draw
    // offset restored above.
    return SerializeEffects(ctx, m_FrontEffects, true) && SerializeEffects(ctx, m_BackEffects, false);
}

bool HierHierarchyInstance::SerializeMovers(HierSerializeContext& ctx, const HierMoverFixup& fixup) {
    BlockIO io(ctx.m_Serializator);
    if (!io.Loading()) {
        u32 count = 0;
        // Counted beforehand with the same condition as the loop below, so the stored number
        // matches the movers written.
        for (HierMover* m = m_FirstMover; m; m = m->m_Next) count += m->IsSerializable() ? 1 : 0;
        io.U32(count);
        for (HierMover* m = m_FirstMover; m && io.Ok(); m = m->m_Next) {
            if (!m->IsSerializable()) continue;
            VekString name = m->GetClass()->GetName();
            io.String(name).U32(m->m_SequenceId);
            if (io.Ok() && !m->Serialize(ctx)) io.Fail();
        }
        return io.Ok();
    }
    // Movers already on the instance are told to end and get a zero-length update before the saved
    // ones arrive.
    KillAllMovers(0);
    UpdateMovers(0);
    u32 count = 0;
    // Checks the count against the smallest possible record, 18 bytes, before looping, so a
    // damaged count is refused early.
    if (!io.U32(count).Ok() || !io.Fits(count, kMinMoverBytes))
        return LogFailure(kLogError, "HierHierarchyInstance -> %u saved movers do not fit the state", count);
    // Read whole before any is inserted: a mover that cannot be read ends
    // the load (its data has no length to skip it by).
    std::vector<std::pair<u32, RefPtr<HierMover>>> loaded;
    for (u32 i = 0; i < count; ++i) {
        VekString name;
        u32 id = 0;
        if (!io.String(name).U32(id).Ok()) return false;
        Class* cls = Class::FindClass(name);
        // The name comes from the saved data, so it must lead to a concrete class derived from
        // HierMover before an object is made.
        RefObj* made = cls && cls->IsKindOf(HierMover::StaticGetClass()) && !cls->IsAbstract()
                           ? cls->CreateObjectUnnamed()
                           : nullptr;
        RefPtr<HierMover> mover(VekCast<HierMover>(made));
        if (!mover) {
            if (made) made->Release();
            return LogFailure(kLogWarning, "%s class not found during instance serialization, critical error",
                              name.c_str());
        }
        if (!mover->Serialize(ctx)) return false;
        loaded.emplace_back(id, mover);
    }
    // In the saved order.
    for (auto& [id, mover] : loaded) {
        // The callback sees the saved number before the insertion assigns a new one, which lets
        // the caller map old to new: a mover saved as 7 may become 1 here.
        if (fixup) fixup(id, mover.Get());
        InsertMover(mover.Get(), true);
    }
    return true;
}

bool HierHierarchyInstance::SerializeEffects(HierSerializeContext& ctx,
                                             std::vector<std::unique_ptr<HierAttachedEffect>>& list,
                                             bool rebuildContainers) {
    BlockIO io(ctx.m_Serializator);
    u32 count = u32(list.size());
    if (!io.Loading()) {
        io.U32(count);
        for (auto& a : list)
            io.String(a->m_EffectPath).U8(a->m_Id).String(a->m_PolygonName).Bool(a->m_Killed).F32(a->m_TimeToLive);
        return io.Ok();
    }
    if (!io.U32(count).Ok() || !io.Fits(count, kMinEffectBytes))
        return LogFailure(kLogError, "HierHierarchyInstance -> %u saved effects do not fit the state", count);
    if (count && rebuildContainers) UpdatePolygonContainers();
    for (u32 i = 0; i < count; ++i) {
        auto a = std::make_unique<HierAttachedEffect>();
        io.String(a->m_EffectPath).U8(a->m_Id).String(a->m_PolygonName).Bool(a->m_Killed).F32(a->m_TimeToLive);
        if (!io.Ok()) return false;
        a->m_Instance->SetEffect(EffectManager::Get()->GetEffect(a->m_EffectPath, false));
        // The finished flag is not stored by itself, so it is derived again from the killed mark;
        // otherwise the effect would emit anew.
        if (a->m_Killed) a->m_Instance->m_Flags |= EffectInstanceBase::kFinished;
        // An effect whose outline cannot be built is dropped and the load goes on, unlike a mover
        // that cannot be read, which ends it.
        if (BindEffectPolygon(*a)) list.push_back(std::move(a));
    }
    return true;
}

}  // namespace Vek
