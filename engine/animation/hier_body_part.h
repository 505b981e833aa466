#pragma once
// Body parts of a hierarchy: named groups of elements of one kind (sprites,
// anchors of a particle effect, outlines a particle effect emits along, or
// reference points), with what an instance needs to show, fade, layer and
// turn them, the movement values the movers read and one byte per state.
// Each part makes one datum per hierarchy instance.

#include "engine/animation/hier_element.h"
#include "engine/animation/hier_link.h"
#include "engine/animation/hier_pool.h"
#include "engine/core/root/color.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Vek {

class BlockIO;
class EffectInstanceBase;
class HierHierarchy;
class HierPolyGroup;
class ParticleEffect;
struct HierSerializeContext;

class HierBodyPartMPEmitterInstance;
class HierIBodyPartInstance;

class HierBodyPart : public DynGroupHelper<Object>, public IDuplicatable {
    VEK_DECLARE_CLASS(HierBodyPart)
    static constexpr VekGroup kElementsGroup = 0;
    enum Kind : s32 {
        kPlain = 0,
        kPointEmitter = 1,
        kMultiPointEmitter = -1,
        kRefPoint = 2,
    };
    // State flag values.
    static constexpr u8 kStateShow = 0;
    static constexpr u8 kStateHide = 1;
    static constexpr u8 kStateKeep = 2;

    explicit HierBodyPart(const VekString& name = VekString("unnamed"));
    ~HierBodyPart() override;

    bool Serialize(ObjectSerializator* ser) override;
    // A new datum of this part for a new hierarchy instance.
    virtual HierIBodyPartInstance* CreateInstanceData();

    bool IsEmitter() const { return m_Kind == kPointEmitter || m_Kind == kMultiPointEmitter; }
    // The hierarchy the part belongs to, or null.
    HierHierarchy* GetHierarchy();
    const std::vector<HierElement*>& Elements() const { return m_Elements.Members(); }
    // The full alpha of the part in instances: the colour's alpha / 255.
    f32 GetFullAlpha() const { return f32(m_Color.A()) / 255.0f; }
    // The state flag of state index s; kStateKeep when the part has none.
    u8 GetStateFlag(u32 s) const { return s < m_StateFlags.size() ? m_StateFlags[s] : kStateKeep; }

    StdVectorDynGroup<HierElement> m_Elements;
    s32 m_BodyTypeSlot = 3;
    s32 m_Kind = kPlain;
    s32 m_Layer = 1;
    // Carried through files; nothing reads them.
    f32 m_Factor[2] = {1.0f, 1.0f};
    Color m_Color{0xFFFFFFFFu};
    f32 m_MovePhase = 0.0f;
    f32 m_MoveAmplitude = 3.5f;
    f32 m_MoveSpeed = 1.0f;
    bool m_WobbleAllowed = true;
    std::vector<u8> m_StateFlags;
};

// What the two emitter kinds share: one particle effect run under each key
// of their elements, restarted when the part turns.
class HierEmitterBodyPart : public HierBodyPart {
public:
    // Fast-forward counts read from files are limited to this.
    static constexpr s32 kMaxFfwdCount = 1000;

    explicit HierEmitterBodyPart(const VekString& name, s32 kind);
    ~HierEmitterBodyPart() override;

    ParticleEffect* GetEffect() const { return m_Effect; }
    // Ignores null; holds a reference, keeps the effect's name as the path
    // and rebuilds the hierarchy's element tables.
    void SetEffect(ParticleEffect* effect);
    // The effect of the path from the effect manager (null when it cannot be
    // loaded).
    void SetEffectPath(const VekString& path);
    const VekString& GetEffectPath() const { return m_EffectPath; }
    bool GetResetEffect() const { return m_ResetEffect; }
    void SetResetEffect(const bool& reset);
    // Rebuilds the hierarchy's element tables, when the part has one.
    void RebuildTables();
    // Refills the key set from the elements.
    void RebuildKeys();

    std::set<VekString> m_Keys;
    VekString m_EffectPath;
    bool m_ResetEffect = false;
    s32 m_FfwdCount = 0;
    f32 m_FfwdStep = 0.0f;
    VekString m_DefaultKey;

protected:
    // Loads the effect when the part has none yet but a path.
    void EnsureEffect();
    // The shared tail of both emitter blocks (after the body-part block and
    // the version byte): path, reset flag, fast-forward count and step.
    bool SerializeEffectSettings(BlockIO& io);
    // Inserts an element of the kind: a missing key becomes the default key.
    VekGroup InsertKeyedElement(Object* element, VekString& key, VekGroup group, u32 flags, RefObj* param);
    // A datum with an effect instance of class E per key, when the part
    // has an effect.
    template <class Datum, class E>
    HierIBodyPartInstance* MakeEmitterData();

    ParticleEffect* m_Effect = nullptr;
};

class HierBodyPartPointEmitter : public HierEmitterBodyPart {
    VEK_DECLARE_CLASS(HierBodyPartPointEmitter)
    explicit HierBodyPartPointEmitter(const VekString& name = VekString("unnamed"));

    bool Serialize(ObjectSerializator* ser) override;
    HierIBodyPartInstance* CreateInstanceData() override;
    // Only particle-effect elements; anything else is refused with 0.
    VekGroup InsertObject(Object* obj, VekGroup group = VEK_GROUP_DEFAULT, u32 flags = 0,
                          RefObj* param = nullptr) override;
};

class HierBodyPartMPPEmitter : public HierEmitterBodyPart {
    VEK_DECLARE_CLASS(HierBodyPartMPPEmitter)
    explicit HierBodyPartMPPEmitter(const VekString& name = VekString("unnamed"));
    ~HierBodyPartMPPEmitter() override;

    bool Serialize(ObjectSerializator* ser) override;
    void PostLoad() override;
    HierIBodyPartInstance* CreateInstanceData() override;
    // A polygon group becomes the part's group; multi-point elements are
    // inserted and take their polygon from it; anything else gives 0.
    VekGroup InsertObject(Object* obj, VekGroup group = VEK_GROUP_DEFAULT, u32 flags = 0,
                          RefObj* param = nullptr) override;

    HierPolyGroup* GetPolyGroup() const { return m_PolyGroup.Get(); }
    // Holds a reference; every element named ..xy takes the group's polygon xy.
    void SetPolyGroup(HierPolyGroup* group);

private:
    HierLink<HierPolyGroup> m_PolyGroup;
};

class HierBodyPartRefPoint : public HierBodyPart {
    VEK_DECLARE_CLASS(HierBodyPartRefPoint)
    explicit HierBodyPartRefPoint(const VekString& name = VekString("unnamed"));

    bool Serialize(ObjectSerializator* ser) override;
    HierIBodyPartInstance* CreateInstanceData() override;
};

// ---- per-instance data ----------------------------------------------------

// Saved instance states are read and written through a context that carries
// the serializator and the format version of the record that holds them.
struct HierSerializeContext {
    ObjectSerializator* m_Serializator = nullptr;
    u8 m_Version = 0;
};

class HierIBodyPartInstance {
public:
    // Effect-mode commands and modes.
    static constexpr s32 kRestartEffects = 0;
    static constexpr s32 kEmitEffects = 1;
    static constexpr s32 kStopEffects = 2;
    static constexpr s32 kModeEmitting = 3;
    static constexpr s32 kModeStopped = 4;
    static constexpr s32 kModeNone = 5;

    explicit HierIBodyPartInstance(HierBodyPart* part, f32 alpha) : m_Part(part), m_Alpha(alpha) { part->AddRef(); }
    virtual ~HierIBodyPartInstance() { m_Part->Release(); }
    HierIBodyPartInstance(const HierIBodyPartInstance&) = delete;
    HierIBodyPartInstance& operator=(const HierIBodyPartInstance&) = delete;

    virtual void SetEffectMode(s32 command) {}
    virtual s32 GetEffectMode() { return kModeNone; }
    // The datum of an emitter part, or null.
    virtual HierBodyPartMPEmitterInstance* AsEmitter() { return nullptr; }
    // Fade speed, alpha, reserved byte, visible flag.
    virtual bool Serialize(HierSerializeContext& ctx);

    // Held: a reload of the hierarchy replaces its parts, not the data of
    // the instances made before.
    HierBodyPart* m_Part;
    u8 m_Reserved = 0;
    bool m_Visible = true;
    f32 m_FadeSpeed = 0.0f;
    f32 m_Alpha;
};

class HierBodyPartInstance : public HierIBodyPartInstance, public HierPooled<HierBodyPartInstance> {
public:
    using HierPooled<HierBodyPartInstance>::operator new;
    using HierPooled<HierBodyPartInstance>::operator delete;
    explicit HierBodyPartInstance(HierBodyPart* part) : HierIBodyPartInstance(part, part->GetFullAlpha()) {}
};

class HierBodyPartRefPointInstance : public HierIBodyPartInstance, public HierPooled<HierBodyPartRefPointInstance> {
public:
    using HierPooled<HierBodyPartRefPointInstance>::operator new;
    using HierPooled<HierBodyPartRefPointInstance>::operator delete;
    explicit HierBodyPartRefPointInstance(HierBodyPart* part) : HierIBodyPartInstance(part, 1.0f) {}
};

// The datum of both emitter kinds: one effect instance per key.
class HierBodyPartMPEmitterInstance : public HierIBodyPartInstance, public HierPooled<HierBodyPartMPEmitterInstance> {
public:
    using HierPooled<HierBodyPartMPEmitterInstance>::operator new;
    using HierPooled<HierBodyPartMPEmitterInstance>::operator delete;
    explicit HierBodyPartMPEmitterInstance(HierEmitterBodyPart* part);
    ~HierBodyPartMPEmitterInstance() override;

    // 0 restart with particles cleared, 1 emit, 2 stop; others do nothing.
    void SetEffectMode(s32 command) override;
    s32 GetEffectMode() override { return m_EffectMode; }
    HierBodyPartMPEmitterInstance* AsEmitter() override { return this; }
    // The datum's block, then restart flag, pending flag and mode; a loaded
    // mode is applied again as its command.
    bool Serialize(HierSerializeContext& ctx) override;

    // The effect instance of the key, or null; the last one found is kept
    // with its key, so that a part's elements mostly skip the map.
    EffectInstanceBase* FindEffect(const VekString& key) const;
    // Adds the effect instance of a key that has none yet (m_Effects is
    // filled only this way, which keeps FindEffect's answer current).
    void AddEffect(const VekString& key, std::unique_ptr<EffectInstanceBase> effect);
    // Restarts every effect instance with its particles cleared; the
    // fast-forward becomes pending.
    void ResetEffects();
    // Runs the part's fast-forward count of updates at its step.
    void FastForward(f32 x, f32 y, f32 z, f32 rotation, f32 alpha);

    std::map<VekString, std::unique_ptr<EffectInstanceBase>> m_Effects;
    bool m_RestartOnTurn = false;
    bool m_FfwdPending = false;
    s32 m_EffectMode = kModeEmitting;

protected:
    mutable VekString m_FoundKey;
    mutable EffectInstanceBase* m_Found = nullptr;

    HierEmitterBodyPart* EmitterPart() const { return static_cast<HierEmitterBodyPart*>(m_Part); }
};

class HierBodyPartPointEmitterInstance : public HierBodyPartMPEmitterInstance,
                                         public HierPooled<HierBodyPartPointEmitterInstance> {
public:
    using HierPooled<HierBodyPartPointEmitterInstance>::operator new;
    using HierPooled<HierBodyPartPointEmitterInstance>::operator delete;
    explicit HierBodyPartPointEmitterInstance(HierEmitterBodyPart* part) : HierBodyPartMPEmitterInstance(part) {}
};

}  // namespace Vek
