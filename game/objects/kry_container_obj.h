#pragma once
// The breakable barrels and the openable chests of a level: one class with
// a type byte (barrels of the three tilesets, the cook quest's barrel, the
// chests of the three tilesets and the golden prize chest). A barrel breaks
// at the first hit (it may explode, let a skeleton out or run a cook-quest
// outcome) and leaves its debris; a chest opens by a click (the golden one
// also by a pad hold) and stays. Both release their drop slots.

#include "engine/graphics/textures/texture.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/objects/kry_drop_holder.h"

#include <memory>

namespace Vek {
class EffectInstanceBase;
}

class KryContainerObj : public KryDropHolderHelper<KryDungObj>, public KryIContainer, public KryIClickTarget {
    VEK_DECLARE_CLASS(KryContainerObj)
    static constexpr u32 kPoolChunk = 32;
    static constexpr u8 kCookBarrel = 3;
    static constexpr u8 kFirstChest = 10;
    static constexpr u8 kGoldenChest = 20;
    KryContainerObj();
    ~KryContainerObj() override;
    static void* operator new(size_t size);
    static void operator delete(void* p);

    // Position, flags, type and radius, the variant drawn (barrels: one word
    // modulo 3; chests: the variant source, bit 7 a random bit), the texture
    // and, for a closed golden chest, its light and glow.
    void Init(u8 type, Vek::RandomEngine& random, u8 variantSource, bool opened, f32 x, f32 y);
    void Setup(u8 type, Vek::RandomEngine& random, s8 direction, bool opened, f32 x, f32 y) {
        Init(type, random, u8(direction), opened, x, y);
    }
    void LoadTextures();
    // The sheet a container of the type draws from, or null.
    static const char* SheetOf(u8 type);
    // The body sprite; the underlay sprite into the argument.
    u32 GetSpriteIndex(u32& underlay) const;
    // Opens a chest: its prize taken, its sound, its drops released.
    void Open(KryDungeonBase* dungeon);
    // The golden chest enters the level's prize table.
    void RegisterPrize(KryDungeonBase* dungeon, s32 recordIndex);
    // After a barrel broke: lightning from the staff of lightning, by chance.
    void TryStaffLightning(KryDungeonBase* dungeon);
    // New containers of the type scattered within the radius of the point
    // (inside the cook door's area when given); how many were placed.
    static s32 SpawnQuestBarrels(KryDungeonBase* dungeon, s32 count, KryDungObj* controller, f32 x, f32 y, u8 type,
                                 f32 radius);

    u8 GetContainerKind() const override { return m_Kind; }
    bool IsOpened() const override { return m_Opened; }
    bool IsChest() const { return m_Kind >= kFirstChest; }
    // A barrel breaks (or is struck by the rogue and the mage), a closed
    // chest opens.
    bool TakesClick() override { return IsPickable(); }
    void ActOnClick(KryDungeonBase* dungeon) override;

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderPreview(VekTime dt, const Vek::Point2D_s32& target) override;
    void MapGenNotify(Vek::Object* element, KryDungeonBase* dungeon, s32 refIndex) override;
    void NotifyStartGame(KryDungeonBase* dungeon) override;
    s32 Damage(KryDungObj* source, KryDamageRecord& record, KryDungeonBase* dungeon, f32 dirX, f32 dirY) override;
    bool IsDamageable() override { return m_Kind < 4; }
    s32 OnWallCollision(KryDungeonBase*, f32, f32, bool) override { return 0; }
    bool Poison(KryDungObj* source, u8 ticks, KryDungeonBase* dungeon, bool spread) override;
    // The dungeon-object record, the slots, type, variant, opened, prize
    // index and seen.
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    void OnLoaded(KryDungeonBase* dungeon) override;
    bool HitTest(KryDungeonBase* dungeon, f32 x, f32 y, bool boundsTest, bool pixelTest) override;
    bool IsPickable() override { return m_Kind < kFirstChest || !m_Opened; }
    u32 GetSlotCount() override { return m_Kind == kGoldenChest ? 3 : 1; }
    f32 GetSlotWeight() override;
    bool IsBoss() override { return m_Kind == kGoldenChest; }
    bool UpgradesIngredients() override { return m_Kind == kGoldenChest; }

    Vek::RefPtr<Vek::Texture> m_Texture;
    f32 m_RangeFade = 0;
    std::unique_ptr<Vek::EffectInstanceBase> m_Glow;
    f32 m_HoldProgress = 0;
    u8 m_Kind = 0;
    u8 m_Variant = 0;
    u8 m_PrizeIndex = 255;
    bool m_PrizeSeen = false;
    bool m_Opened = false;

private:
    // A barrel's break: explosion, drops or a monster, then debris.
    s32 Break(KryDungeonBase* dungeon);
    s32 BreakCookBarrel(KryDungObj* source, KryDungeonBase* dungeon);
    void RunCookOutcome(KryDungeonBase* dungeon, s32 kind, KryDungObj* controller, s32 d, s32 levelOffset);
    void LeaveDebris(KryDungeonBase* dungeon, bool exploded);
    void Act(KryDungeonBase* dungeon);
};
