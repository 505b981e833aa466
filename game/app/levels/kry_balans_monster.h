#pragma once
// Monster entries of the balance data: one monster type with a window on its
// tileset's share of the mod scale, a spawn curve over that window and a
// scale (KryBalansMonster), and a random choice among such entries
// (KryBalansMonstRndGroup). Balance paths list them (kry_balans_path.h).

#include "engine/core/object/class.h"
#include "engine/core/object/dyn_group_helper.h"
#include "engine/core/root/random.h"
#include "game/app/character/point_curve.h"

class KryBalansMonster;

class KryBalansMonsterBase : public Vek::Object, public Vek::IDuplicatable {
    VEK_DECLARE_CLASS(KryBalansMonsterBase)
    using Vek::Object::Object;

    // The entry that takes this place in a path for one draw, or null.
    virtual KryBalansMonster* PickMonster(Vek::RandomEngine& rng) = 0;
};

class KryBalansMonster : public KryBalansMonsterBase {
    VEK_DECLARE_CLASS(KryBalansMonster)
    explicit KryBalansMonster(const VekString& name = VekString("unnamed"));

    bool Serialize(Vek::ObjectSerializator* ser) override;
    void PostLoad() override;
    // The entry itself; draws nothing.
    KryBalansMonster* PickMonster(Vek::RandomEngine& rng) override { return this; }

    // Stores a new type and names the entry after the monster table's "name"
    // of the type's row; the same type again changes nothing.
    void SetType(u32 type);
    // x is kept at 0 or above and y at 1 or below, then x at most y.
    void SetStartEndMod(Vek::Point2D<f32> window);
    // The name of the object the entry refers to; empty without one.
    VekString GetVariantName() const;

    u32 m_Type = 0;
    f32 m_StartMod = 0.1f;
    f32 m_EndMod = 0.3f;
    f32 m_MonstersScale = 100.0f;
    Vek::WeakPtr<Vek::Object> m_Variant;
    // Saved only; the shares do not use it.
    f32 m_StairDistMult = 1.0f;
    Kry::PointCurve m_SpawnCurve;
    bool m_AvailableForRandomSpawns = false;

private:
    // Filled by the object file's fix-up, turned into m_Variant by PostLoad.
    Vek::Object* m_LoadedVariant = nullptr;
};

class KryBalansMonstRndGroup : public Vek::DynGroupHelper<KryBalansMonsterBase> {
    VEK_DECLARE_CLASS(KryBalansMonstRndGroup)
    explicit KryBalansMonstRndGroup(const VekString& name = VekString("unnamed"));

    bool Serialize(Vek::ObjectSerializator* ser) override;
    // Null without members; otherwise one member by the next word (one word
    // is drawn also for a single member).
    KryBalansMonster* PickMonster(Vek::RandomEngine& rng) override;

    Vek::StdVectorDynGroup<KryBalansMonster> m_Monsters;
};
