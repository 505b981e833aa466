#pragma once
// A kept spot of the floor, and the hourglass legend that keeps the spot,
// the health and the mana of the moment the hourglass was used, so that a
// death while the hourglass stays active rewinds the hero there.

#include "engine/core/root/singleton.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/objects/kry_dung_obj.h"

// Keeps its circle of the floor occupied for its life time (0 or less: until
// its creator removes it).
class KryReservedSpaceObj : public KryDungObj, public KryIReservedSpace {
    VEK_DECLARE_CLASS(KryReservedSpaceObj)
    KryReservedSpaceObj() = default;
    void Setup(f32 radius, f32 life, const char* label, u32 flags) override;
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    Vek::WeakPtr<KryDungObj> m_Owner;
    VekString m_Tag;
    f32 m_Life = 0;
    bool m_PassThrough = false;
};

class KryHourglassLegendCtrlObj : public KryDungObj, public Vek::SingletonEx<KryHourglassLegendCtrlObj> {
    VEK_DECLARE_CLASS(KryHourglassLegendCtrlObj)
    static constexpr u32 kHourglassCard = 37, kLegendParam = 55;
    KryHourglassLegendCtrlObj();
    ~KryHourglassLegendCtrlObj() override;

    // Keeps the hero's spot (a reserved space), health, mana and path place.
    void SetFollowObject(KryDungeonBase* dungeon, KryDungObj* obj);
    // The hero back on the kept spot with the kept health and mana; the
    // space and the controller go.
    void Rewind(KryDungeonBase* dungeon);
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    // Its space goes with it, whoever removes it.
    void OnRemoveFromDungeon(KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    Vek::WeakPtr<KryDungObj> m_Followed;
    Vek::WeakPtr<KryDungObj> m_Space;
    u32 m_SavedMana = 0;
    u32 m_SavedHealth = 0;
    f32 m_SavedProgress = 0;
    f32 m_MarkerTimer = 0;
    s32 m_SavedNode = -1;
    s32 m_SavedNextNode = -1;
};

// The hourglass legend set out for the hero (none: it keeps only health and
// mana) by the card's legendary parameter; null without a dungeon.
KryHourglassLegendCtrlObj* KryStartHourglassLegend(KryDungeonBase* dungeon, KryDungObj* player);
