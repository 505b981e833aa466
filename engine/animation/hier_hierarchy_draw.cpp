// The hierarchy's operations on one instance every frame: creating it,
// applying states, taking over requested turns, updating and drawing it;
// and the character renderer.

#include "engine/animation/hier_collect.h"
#include "engine/core/root/log.h"

#include <algorithm>

namespace Vek {

VEK_IMPLEMENT_CLASS(HierRenderer, "HierRenderer", ClassSpec<HierRenderer>().Base<RefObj>())
VEK_IMPLEMENT_CLASS(HierCharRenderer, "HierCharRenderer", ClassSpec<HierCharRenderer>().Base<HierRenderer>())

bool HierCharRenderer::Render(f32 frame, HierDrawList& entries, HierHierarchyInstance* instance, Texture* texture,
                              s32 layer, f32 x, f32 y) {
    // List order is drawing order, so later entries land on top. Position and colour come from
    // each entry, which is why the layer and x, y arguments go unused.
    for (const HierDrawEntry& e : entries) e.m_Element->Draw(frame, texture, instance, e);
    return true;
}

// Adds the slot's requested offset to the applied direction and wraps it into 0 to count - 1. The
// remainder of a negative number is negative in C++, hence the second step: direction 1, offset -3
// and 16 directions give -2, then 14. With no offset the direction is returned unwrapped.
u32 HierHierarchy::FacingOf(const HierHierarchyInstance* instance, const HierBodyPart* part) const {
    const s32 d = instance->GetAppliedDir();
    const s32 r = instance->GetRequestedOffset(part->m_BodyTypeSlot);
    const s64 n = m_DirectionCount;
    if (r == 0 || n < 1) return u32(d);
    return u32(((d + r) % n + n) % n);
}

void HierHierarchy::ApplyMovers(HierHierarchyInstance* instance, HierDrawList& list, f32 value) {
    instance->ForEachMover([&](HierMover* m) { m->ApplyToElements(value, list, instance); });
}

HierHierarchyInstance* HierHierarchy::CreateInstance() {
    const size_t n = BodyParts().size();
    if (n == 0) return nullptr;
    if (n > kMaxBodyParts)
        return LogFailure(kLogError, "HierHierarchy::CreateInstance -> %s has %u body parts, at most %u are allowed",
                          GetName().c_str(), u32(n), kMaxBodyParts);
    // One datum per part in part order, so index k means the same part in the instance and in
    // BodyParts(); ApplyStateObject relies on this. The vector is moved into the instance.
    std::vector<HierIBodyPartInstance*> data;
    data.reserve(n);
    for (HierBodyPart* part : BodyParts()) data.push_back(part->CreateInstanceData());
    auto* instance = new HierHierarchyInstance;
    instance->Attach(this, std::move(data));
    // A fade time of 0 sets the alphas at once, so a new instance does not fade in.
    if (HierState* s = GetDefaultState()) ApplyStateObject(instance, s, 0);
    return instance;
}

bool HierHierarchy::ApplyState(HierHierarchyInstance* instance, const VekString& stateName, f32 fadeTime) {
    for (HierState* s : States())
        if (s->GetName() == stateName) return ApplyStateObject(instance, s, fadeTime);
    return false;
}

// The state's position in the hierarchy's list selects each part's flag, so a state that is null
// or belongs elsewhere is refused. Parts flagged to keep are left as they are.
bool HierHierarchy::ApplyStateObject(HierHierarchyInstance* instance, HierState* state, f32 fadeTime) {
    const std::vector<HierState*>& states = States();
    auto it = std::find(states.begin(), states.end(), state);
    if (!state || it == states.end()) return false;
    const u32 s = u32(it - states.begin());
    for (u32 j = 0; j < BodyParts().size(); ++j) {
        HierBodyPart* part = BodyParts()[j];
        const u8 b = part->GetStateFlag(s);
        HierIBodyPartInstance* datum = instance ? instance->GetPartData(j) : nullptr;
        if (b == HierBodyPart::kStateKeep || !datum) continue;
        datum->m_Visible = b == HierBodyPart::kStateShow;
        // A short fade jumps straight to the final alpha. Otherwise only the speed is stored and
        // UpdateInstance moves the alpha: a fade time of 0.5 gives speed 2, so a step of 0.1
        // changes alpha by 0.2.
        if (fadeTime <= 0.001f)
            datum->m_Alpha = datum->m_Visible ? part->GetFullAlpha() : 0.0f;
        else
            datum->m_FadeSpeed = 1.0f / fadeTime;
    }
    return true;
}

// Restarts only emitters that ask for it through m_RestartOnTurn; other parts are passed over.
void HierHierarchy::RestartEmitters(HierHierarchyInstance* instance) {
    for (u32 k = 0; k < instance->GetPartCount(); ++k) {
        HierIBodyPartInstance* datum = instance->GetPartData(k);
        HierBodyPartMPEmitterInstance* emitter = datum->AsEmitter();
        if (emitter && datum->m_Part->IsEmitter() && emitter->m_RestartOnTurn) emitter->ResetEffects();
    }
}

bool HierHierarchy::UpdateInstance(HierHierarchyInstance* instance, f32 x, f32 y, f32 dt) {
    if (!m_TablesBuilt) BuildElementTables();
    if (!m_TablesBuilt) return true;
    // Both are read before the loop because the slot comparisons need the old applied direction,
    // which is overwritten only after it.
    const s32 requestedDir = instance->GetCurrentDir(), appliedDir = instance->GetAppliedDir();
    for (s32 s = 0; s < s32(kSlotCount); ++s) {
        const s32 requested = instance->GetRequestedOffset(s), applied = instance->GetAppliedOffset(s);
        if (requested == applied) continue;
        if (instance->m_RestartEffectsOnTurn && requestedDir + requested != appliedDir + applied)
            RestartEmitters(instance);
        // The low half holds the request and the high half what is applied, so copying low to high
        // takes the turn over: a request of 3 becomes 0x33. The whole direction is packed the same
        // way below.
        const u8 low = instance->m_Turn[s] & 0x0F;
        instance->m_Turn[s] = u8(low | (low << 4));
    }
    if (instance->m_RestartEffectsOnTurn && requestedDir != appliedDir) RestartEmitters(instance);
    instance->m_Direction = u8((requestedDir << 4) | requestedDir);
    instance->m_Time += dt;

    // This list is shared with drawing and with every other hierarchy, so its entries last only
    // until the next update or draw. Nothing called while it is being walked may start another
    // one.
    HierDrawList& list = HierLists::RenderList();
    list.clear();
    HierDrawEntry entry;
    entry.m_X = x;
    entry.m_Y = y;
    Collect(instance, list, entry, [](HierIBodyPartInstance*, HierElementInstance*) { return true; });
    ApplyMovers(instance, list, dt);
    for (const HierDrawEntry& e : list) e.m_Element->Update(dt, instance, e);
    instance->UpdateMovers(dt);
    if (RefPtr<HierRenderer> renderer = instance->GetRenderer()) renderer->Update(dt);

    // Fades run last and stop exactly at their end: a visible part climbs to its full alpha, a
    // hidden one sinks to 0. An alpha already above the full value is not lowered.
    for (u32 k = 0; k < instance->GetPartCount(); ++k) {
        HierIBodyPartInstance* d = instance->GetPartData(k);
        if (d->m_Visible) {
            const f32 target = d->m_Part->GetFullAlpha();
            if (d->m_Alpha < target) d->m_Alpha = std::min(target, d->m_Alpha + d->m_FadeSpeed * dt);
        } else if (d->m_Alpha > 0) {
            d->m_Alpha = std::max(0.0f, d->m_Alpha - d->m_FadeSpeed * dt);
        }
    }
    return true;
}

bool HierHierarchy::RenderInstance(HierHierarchyInstance* instance, s32 layer, Color color, bool skipEmitters, f32 x,
                                   f32 y, f32 frame) {
    if (!m_TablesBuilt) BuildElementTables();
    if (!m_TablesBuilt) return true;
    HierDrawList& list = HierLists::RenderList();
    list.clear();
    HierDrawEntry entry;
    entry.m_X = x;
    entry.m_Y = y;
    entry.m_Color = color;
    Collect(instance, list, entry, [layer, skipEmitters](HierIBodyPartInstance* d, HierElementInstance*) {
        return d->m_Part->m_Layer == layer && (!skipEmitters || d->m_Part->m_Kind == HierBodyPart::kPlain);
    });
    // Parts turned away from the body come from different directions' lists, so the order within
    // one direction no longer serves and depth decides, lowest first. Sorting before the movers
    // run lets their changes to the list stand.
    if (instance->IsTurned())
        std::sort(list.begin(), list.end(), [](const HierDrawEntry& a, const HierDrawEntry& b) {
            return a.m_Element->m_Element->m_Depth < b.m_Element->m_Element->m_Depth;
        });
    ApplyMovers(instance, list, frame);
    // Copied after the movers have run, so a later hit test sees the entries as they were drawn.
    // The shared list itself is cleared by the next layer.
    if (layer == 1) {
        HierLists::QueryList() = list;
        HierLists::SetLastRendered(instance);
    }
    // The counted handle keeps the renderer alive through the call, even if the instance is given
    // another one meanwhile.
    RefPtr<HierRenderer> renderer = instance->GetRenderer();
    if (!renderer) renderer = GetDefaultRenderer();
    renderer->Render(frame, list, instance, GetTexture(), layer, x, y);
    return true;
}

}  // namespace Vek
