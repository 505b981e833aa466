#pragma once
// One drawn character made from a hierarchy: the direction it faces, how far
// each body-type slot is turned, which parts are shown and how far they have
// faded, the running effects of its emitter parts, its movers, an optional
// special renderer, particle effects attached along named outlines, and the
// wobble of its sprites. The heavy lifting of an update or a draw is done by
// the hierarchy's instance operations.

#include "engine/animation/hier_body_part.h"
#include "engine/animation/hier_draw_entry.h"
#include "engine/animation/hier_mover.h"
#include "engine/animation/hier_polygon.h"
#include "engine/animation/hier_pool.h"
#include "engine/animation/hier_renderer.h"
#include "engine/particles/effect_instance.h"
#include "engine/particles/poly_provider.h"

#include <functional>
#include <memory>
#include <vector>

namespace Vek {

class HierHierarchy;
class HierMover;
class HierRenderer;

// The effect instance of an attached effect: its polygon is the outline of
// the container it is bound to.
class HierInstParticleInstance : public EffectInstanceBase, public IPolyProvider {
    VEK_DECLARE_CLASS(HierInstParticleInstance)
    HierInstParticleInstance() = default;

    const std::vector<Point2D_f32>& GetPolyPoints() override;
    const f32& GetPolyLength() override;
    const Point2D_f32& GetPolyMin() override;
    const Point2D_f32& GetPolyMax() override;
    const u32& GetPolyMode() override;

    // Not owned; null until bound.
    HierInstPartVectContainer* m_Container = nullptr;
};

struct HierAttachedEffect {
    VekString m_PolygonName;
    VekString m_EffectPath;
    std::unique_ptr<HierInstParticleInstance> m_Instance = std::make_unique<HierInstParticleInstance>();
    // Seconds left; -1 (or anything <= 0 at the start) lives until killed.
    f32 m_TimeToLive = -1.0f;
    u8 m_Id = 0;
    u8 m_Reserved = 0;
    // No more emission; removed once its last particle is gone.
    bool m_Killed = false;
};

// Called while a saved state loads, with the number a mover was saved under
// and the mover made for it.
typedef std::function<void(u32 savedId, HierMover* mover)> HierMoverFixup;

class HierHierarchyInstance : public HierPooled<HierHierarchyInstance> {
public:
    HierHierarchyInstance() { m_Containers.reserve(3); }
    virtual ~HierHierarchyInstance();
    HierHierarchyInstance(const HierHierarchyInstance&) = delete;
    HierHierarchyInstance& operator=(const HierHierarchyInstance&) = delete;

    // The saved instance state.
    virtual bool Serialize(HierSerializeContext& ctx, const HierMoverFixup& fixup = {});

    bool Update(f32 dt, f32 x, f32 y);
    bool Render(f32 frame, s32 layer, Color color, bool skipEmitters, s32 blendMode, f32 x, f32 y);

    // The requested direction.
    u8 GetCurrentDir() const { return m_Direction >> 4; }
    u8 GetAppliedDir() const { return m_Direction & 0x0F; }
    // Requests a direction (0..15); attached effects follow at once.
    void SetCurrentDir(u8 direction);
    // Turns the parts of a body-type slot the shorter way toward the target
    // direction, limited by the slot's rotation constraint; the new
    // requested offset. A slot the hierarchy has no body type for stays.
    s8 TurnBodyPart(s32 slot, s32 target);
    // Requested and applied offsets of a slot; 0 outside 0..3.
    s8 GetRequestedOffset(s32 slot) const;
    s8 GetAppliedOffset(s32 slot) const;
    // At least one applied offset is not 0.
    bool IsTurned() const;

    bool SetState(const VekString& name, f32 fadeTime);
    // Null or "*..." every part; "x*!" parts whose name lacks x; "x!" parts
    // not named x; "x*" parts whose name contains x; else the part named so.
    bool SetBodyPartShow(const char* pattern, bool show, f32 fadeTime);
    bool GetBodyPartEnabled(const VekString& name) const;
    void SetPartsEffectMode(s32 mode);

    bool GetWobbleEnabled() const { return m_WobbleEnabled; }
    void SetWobbleEnabled(bool on) { m_WobbleEnabled = on; }
    f32 GetWobbleSpeed() const { return m_WobbleSpeed; }
    void SetWobbleSpeed(f32 speed) { m_WobbleSpeed = speed; }
    f32 GetWobblePower() const { return m_WobblePower; }
    void SetWobblePower(f32 power) { m_WobblePower = power; }
    f32 GetReferenceSpeed() const;

    HierRect GetBounds();
    bool GetRefPointPosition(const VekString& name, Point2D_f32& out);

    // Holds one reference to the renderer; null gives the hierarchy's own.
    void SetRenderer(HierRenderer* renderer);
    // The special renderer while it lives, or null.
    HierRenderer* GetRenderer() const { return m_Renderer.Get(); }

    HierMover* GetFirstMover() const { return m_FirstMover; }
    // The list holds one reference. A mover in another list leaves it first.
    void InsertMover(HierMover* mover, bool pushBack = false);
    void RemoveMover(HierMover* mover);
    // Updates every mover; finished ones leave the list at once.
    void UpdateMovers(f32 dt);
    void KillAllMovers(f32 timeToDie);
    // The first mover with the user id (any for a negative id) and, when a
    // class is given, of that class.
    HierMover* FindMover(s32 userId, const Class* cls) const;
    HierMover* FindMoverByClass(const Class* cls) const;
    // Calls fn for every mover from the head, holding a reference on the
    // mover across the call; a change of the list ends the walk.
    template <class F>
    void ForEachMover(F&& fn);

    // An effect emitting along the outline of the polygon group; its id, or
    // -1 when the outline cannot be built.
    s8 AddEffect(const VekString& path, bool front, const VekString& polygonName, f32 timeToLive);
    HierAttachedEffect* FindEffect(u8 id, bool front);
    bool KillEffect(u8 id, bool front);
    bool KillEffectByName(const VekString& name, bool front);
    void UpdatePolygonContainers();

    HierHierarchy* GetHierarchy() const { return m_Hierarchy; }
    // The datum of body part index, or null.
    HierIBodyPartInstance* GetPartData(u32 index) const { return index < m_PartCount ? m_PartData[index] : nullptr; }
    u8 GetPartCount() const { return m_PartCount; }
    const Point2D_f32& GetDrawOffset() const { return m_DrawOffset; }
    void SetDrawOffset(const Point2D_f32& offset) { m_DrawOffset = offset; }
    f32 GetTime() const { return m_Time; }

    // Set up by HierHierarchy::CreateInstance.
    void Attach(HierHierarchy* hierarchy, std::vector<HierIBodyPartInstance*> data);

    std::vector<std::unique_ptr<HierAttachedEffect>> m_FrontEffects;
    std::vector<std::unique_ptr<HierAttachedEffect>> m_BackEffects;
    std::vector<std::unique_ptr<HierInstPartVectContainer>> m_Containers;
    HierMover* m_FirstMover = nullptr;
    WeakPtr<HierRenderer> m_Renderer;
    // Low nibble the requested offset, high nibble the applied one.
    u8 m_Turn[4] = {};
    HierHierarchy* m_Hierarchy = nullptr;
    HierIBodyPartInstance** m_PartData = nullptr;
    Point2D_f32 m_DrawOffset;
    f32 m_WobbleSpeed = 2.0f;
    f32 m_WobblePower = 2.0f;
    f32 m_Time = 0;
    bool m_RestartEffectsOnTurn = false;
    bool m_WobbleEnabled = false;
    u8 m_PartCount = 0;
    // High nibble the requested direction, low nibble the applied one.
    u8 m_Direction = 0;
    u8 m_EffectIdCounter = 0;
    // The number the next inserted mover gets.
    u32 m_NextMoverId = 1;

private:
    bool BindEffectPolygon(HierAttachedEffect& effect);
    void PrunePolygonContainers();
    bool SerializeMovers(HierSerializeContext& ctx, const HierMoverFixup& fixup);
    bool SerializeEffects(HierSerializeContext& ctx, std::vector<std::unique_ptr<HierAttachedEffect>>& list,
                          bool rebuildContainers);
    void UpdateEffects(std::vector<std::unique_ptr<HierAttachedEffect>>& list, f32 dt, f32 x, f32 y, bool& removed);
    void DrawEffects(std::vector<std::unique_ptr<HierAttachedEffect>>& list, f32 x, f32 y);
    std::vector<std::unique_ptr<HierAttachedEffect>>& Effects(bool front) {
        return front ? m_FrontEffects : m_BackEffects;
    }
};

template <class F>
void HierHierarchyInstance::ForEachMover(F&& fn) {
    RefPtr<HierMover> mover(m_FirstMover);
    while (mover) {
        RefPtr<HierMover> next(mover->m_Next);
        fn(mover.Get());
        // Whatever fn did to the list, the walk goes on only with a next
        // mover that is still in it.
        if (!next || next->m_Instance != this) break;
        mover = next;
    }
}

}  // namespace Vek
