#pragma once
// The cursed chest: a glowing prize chest that springs a trap when opened.
// A ring of summoning sparks calls up a wave of monsters evenly round it,
// each linked to the chest; once every link has broken the chest lands,
// stomps, plays its jingle and scatters its contents.

#include "engine/graphics/textures/texture.h"
#include "game/creatures/monsters/kry_monster_records.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/objects/kry_drop_holder.h"

#include <memory>
#include <vector>

namespace Vek {
class EffectInstanceBase;
class SoundStream;
}  // namespace Vek

class KryCursedChestObj : public KryDropHolderHelper<KryDungObj>, public KryICursedChest, public KryIClickTarget {
    VEK_DECLARE_CLASS(KryCursedChestObj)
public:
    enum State : u8 { kClosed = 0, kOpening = 1, kEvent = 3, kWon = 4, kLanded = 5, kOpened = 6 };
    static constexpr u8 kWaveSize = 12;

    KryCursedChestObj();
    ~KryCursedChestObj() override;

    // A strength byte of 6 or more makes the strong chest.
    void Init(u8 strength, bool opened, f32 x, f32 y);
    void SetState(u8 state, bool loaded);
    // The monster types of the wave for the mod; in a freeplay game the
    // level the monsters are rescaled to goes to level (else untouched).
    static std::vector<s32> ComposeWave(f32 mod, s32* level);
    // Sparks with the types round the centre, the first in the direction
    // (turned by half a step for an even count); how many were sent.
    static u32 SummonEvenlyAround(KryDungeonBase* dungeon, const std::vector<s32>& types, KryDungObj* owner,
                                  s32 rescale, Vek::Point2D_f32 sparkPoint, Vek::Point2D_f32 startOffset,
                                  Vek::Point2D_f32 centre, Vek::Point2D_f32 direction, f32 radius);
    void Open(KryDungeonBase* dungeon);
    // Monsters still linked to the chest (standing links and sparks on the way).
    u32 LinkedCount() const { return u32(m_Link.m_Count) + m_Link.m_CtrlByte; }

    bool IsClosed() const override { return m_Opened != 0; }
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderFloor(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderPreview(VekTime dt, const Vek::Point2D_s32& target) override;
    void MapGenNotify(Vek::Object* element, KryDungeonBase* dungeon, s32 refIndex) override;
    s32 OnWallCollision(KryDungeonBase*, f32, f32, bool) override { return 0; }
    s32 OnObjectCollision(KryDungObj*, KryDungeonBase*) override { return 0; }
    void PlayLinkBrokenTone(KryDungeonBase* dungeon) override;
    // Its ingredient slots give three ingredients.
    bool UpgradesIngredients() override { return true; }
    bool Poison(KryDungObj* source, u8 ticks, KryDungeonBase* dungeon, bool spread) override;
    // The object record and drop slots, then opened, prize index, strong,
    // state, wave size, both link counts, seen and the floor effect.
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    void OnLoaded(KryDungeonBase* dungeon) override;
    bool HitTest(KryDungeonBase* dungeon, f32 x, f32 y, bool boundsTest, bool pixelTest) override;
    bool IsPickable() override { return !m_Opened; }
    // A shut one opens and calls its wave.
    bool TakesClick() override { return m_State == kClosed && !m_Opened; }
    void ActOnClick(KryDungeonBase* dungeon) override;
    u32 GetSlotCount() override { return 6; }
    f32 GetSlotWeight() override;
    f32 GetLightFactor() override { return 1.0f - 0.34f * m_Timer; }
    bool IsBoss() override { return true; }
    KryLinkInfo* GetLinkInfo() override { return &m_Link; }

    KryLinkInfo m_Link;
    Vek::RefPtr<Vek::SoundStream> m_Background;
    Vek::WeakPtr<KryDungObj> m_FloorEffect;
    Vek::RefPtr<Vek::Texture> m_Texture;
    f32 m_Proximity = 0;
    std::unique_ptr<Vek::EffectInstanceBase> m_Glow;
    std::unique_ptr<Vek::EffectInstanceBase> m_ActiveGlow;
    f32 m_Hold = 0;
    f32 m_Timer = 0;
    f32 m_Pulse = 0;
    f32 m_EndDelay = 1.0f;
    u8 m_WaveSize = kWaveSize;
    u8 m_Summoned = 0;
    u8 m_State = kClosed;
    u8 m_Strong = 0;
    u8 m_PrizeIndex = 255;
    u8 m_Seen = 0;
    u8 m_Opened = 0;

private:
    void SetupVisuals();
    u32 Sprite() const;
    void StartBackground(f32 fade);
    void StopBackground(f32 fade);
};
