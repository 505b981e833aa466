#pragma once
// A carrot the cook throws into one of his pots: it spins along an arc, and
// where it lands the pot bursts, the level shakes and a wave of monsters
// comes out, chosen by the carrot's kind and the game's quest level.

#include "engine/core/root/singleton.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/objects/kry_dung_obj.h"

#include <memory>

namespace Vek {
class EffectInstanceBase;
}

// One part of a wave: a group jumping out of the pot or a series of sparks.
struct KryCarrotWavePart {
    bool m_Sparks = false;
    u16 m_Type = 0;
    s32 m_Count = 0;
    s32 m_LevelTerm = 0;
    f32 m_Radius = 0;
};

class KryCookCarrotObj : public KryDungObj, public KryICookCarrot, public Vek::SingletonEx<KryCookCarrotObj> {
    VEK_DECLARE_CLASS(KryCookCarrotObj)
public:
    static constexpr u8 kLastKind = 5;

    KryCookCarrotObj();
    ~KryCookCarrotObj() override;
    // The cook's throw: start, kind, arc height and flight time as he measured them.
    void Setup(KryDungObj* pot, Vek::Point2D_f32 start, u8 kind, f32 height, f32 flightTime) override;
    // A throw from the cook at (x, y).
    void Launch(KryDungObj* pot, u8 kind, f32 x, f32 y);
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderFront(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    static void PlayCastVoice();
    // The wave of the kind at the quest level, in spawning order.
    static std::vector<KryCarrotWavePart> ComposeWave(u8 kind, u8 questLevel);
    // Kinds outside the waves' range are taken as the nearest one.
    static u8 BoundKind(u8 kind);
    // The height above the floor along the flight.
    f32 Height() const;

    std::unique_ptr<Vek::EffectInstanceBase> m_Glow;
    Vek::WeakPtr<KryDungObj> m_Pot;
    Vek::Point2D_f32 m_Start;
    f32 m_Progress = 0;
    f32 m_Spin = 0;
    f32 m_ArcHeight = 0;
    f32 m_Duration = 0;
    u8 m_Kind = 0;

private:
    void Land(KryDungeonBase* dungeon);
};
