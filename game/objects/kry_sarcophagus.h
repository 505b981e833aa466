#pragma once
// The sarcophagi of the levels: opened by the hero, their lid slides aside
// and their drops come out. A cursed one is a level prize: opened, it spins
// a coin over itself while the level darkens, and the coin decides between
// six rich drops and one of eight curses.

#include "engine/animation/hier_mover.h"
#include "engine/graphics/textures/texture.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/objects/kry_drop_holder.h"

#include <memory>

// The spinning coin of a cursed sarcophagus (owned by it).
struct KrySarcoCoin {
    KrySarcoCoin();
    // The frame follows the spin; a started shrink runs to its length.
    void Update(f32 dt);
    void Draw(KryDungeonBase* dungeon, f32 x, f32 y) const;

    Vek::RefPtr<Vek::Texture> m_Texture;
    Vek::Point2D_f32 m_Offset;
    u32 m_Frame = 609;
    f32 m_Spin = 0;
    f32 m_Alpha = 1.0f;
    f32 m_Scale = 1.0f;
    // 1 the reward, 2 a curse.
    u32 m_Face = 1;
    f32 m_FadeTime = 0;
    f32 m_FadeLength = -1.0f;
};

// The lid sliding 150 units aside over two seconds, shaking the level.
class KrySarcoKlapaMover : public Vek::HierMover {
    VEK_DECLARE_CLASS(KrySarcoKlapaMover)
    KrySarcoKlapaMover() = default;
    void Update(f32 dt) override;
    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;
    bool IsSerializable() override { return false; }

    f32 m_T = 0;
};

class KrySarcophagusObj : public KryDropHolderHelper<KryVisualBaseObj>, public KryIClearThing, public KryIClickTarget {
    VEK_DECLARE_CLASS(KrySarcophagusObj)
    KrySarcophagusObj();
    ~KrySarcophagusObj() override;
    Kind GetClearKind() const override { return kSarcophagus; }

    // Tileset 0 maze, 1 cat, 2 hell; facing (bit 7 of the direction: a
    // random one); a consumed one is open.
    void Init(u8 tileset, Vek::RandomEngine& random, s8 direction, bool consumed, f32 x, f32 y);
    void Setup(u8 tileset, Vek::RandomEngine& random, s8 direction, bool consumed, f32 x, f32 y) {
        Init(tileset, random, direction, consumed, x, y);
    }
    // The level's cursed sarcophagus: a prize, its own body and light.
    void MakeCursed(KryDungeonBase* dungeon = nullptr);
    // The coin's height above the sarcophagus.
    f32 GetCurseCoinHeight() const;
    void Open(KryDungeonBase* dungeon);

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderGround(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderTop(VekTime dt, KryDungeonBase* dungeon) override;
    // The holder's record, then tileset, mirrored, cursed, prize index, seen,
    // curse state and state time.
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    void OnLoaded(KryDungeonBase* dungeon) override;
    bool IsPickable() override { return (m_Flags & kDungObjHoverable) != 0; }
    // A shut one opens (a cursed one starts its coin).
    bool TakesClick() override { return IsPickable() && m_CurseState == 0; }
    void ActOnClick(KryDungeonBase* dungeon) override;
    // Six, none for the cursed one nor in the special games of hell.
    u32 GetSlotCount() override;
    f32 GetSlotWeight() override;
    f32 GetLightFactor() override;

    f32 m_Highlight = 0;
    u8 m_Kind = 0;
    bool m_Mirrored = false;
    bool m_Hovered = false;
    bool m_Cursed = false;
    u8 m_CurseState = 0;
    f32 m_StateTime = 0;
    u8 m_PrizeIndex = 255;
    bool m_Seen = false;
    std::unique_ptr<KrySarcoCoin> m_Coin;
    // The level's light while the coin is shown.
    f32 m_AmbientFactor = 1.0f;

private:
    void UpdateCurse(f32 dt, KryDungeonBase* dungeon);
    void GiveReward(KryDungeonBase* dungeon);
    void Curse(KryDungeonBase* dungeon);
    void PlayCurseVoice(KryDungeonBase* dungeon, bool ok);
    bool PlaceRewardDrop(KryDungeonBase* dungeon, class KryDropObj* drop, f32& delay, bool wordDelay);
};
