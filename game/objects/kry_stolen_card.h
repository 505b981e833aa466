#pragma once
// A card the arena's boss took from the hero: a spinning card that flies
// off (in an arc to a point, or spiralling up above the hero and away to a
// free spot of the level) and lies there until the hero takes it back. Taken
// back, the card returns to the lower bar, the arena wall's lock counts down
// and a ring of guards is summoned round the spot: the more cards are back,
// the more and the stronger the guards.

#include "engine/graphics/textures/texture.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/objects/kry_dung_obj.h"

#include <vector>

class KryCharacter;

class KryStolenCardObj : public KryDungObj, public KryIClearThing, public KryIClickTarget {
    VEK_DECLARE_CLASS(KryStolenCardObj)
    static constexpr u32 kFlags = 0x59E8;
    // Walking this near (squared) takes a landed card back without a click.
    static constexpr f32 kReachDistanceSq = 3600.0f;
    // Mode 0 spirals above the hero until then, and lands at kLandTime.
    static constexpr f32 kPlaceTime = 2.5f, kLandTime = 4.0f;
    static constexpr f32 kStopped = 1000.0f;
    enum Mode : u8 { kWhirlwind = 0, kSingle = 1 };
    KryStolenCardObj();
    Kind GetClearKind() const override { return kStolenCard; }

    // Starts at the point with the delay (mode 0 waits it out unseen) and
    // the card's light; the level counts one more thing to clear. The caller
    // sets the card id and adds the card.
    void Init(f32 delay, u8 mode, f32 fromX, f32 fromY, f32 toX, f32 toY);
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderFront(VekTime dt, KryDungeonBase* dungeon) override { Render(dt, dungeon); }
    void RenderGround(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderTop(VekTime dt, KryDungeonBase* dungeon) override;
    // The card id and whether it has landed.
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    bool HitTest(KryDungeonBase* dungeon, f32 x, f32 y, bool boundsTest, bool pixelTest) override;
    bool IsPickable() override { return true; }
    // Once landed: the hero turns to it and takes it back.
    bool TakesClick() override { return m_Landed; }
    void ActOnClick(KryDungeonBase* dungeon) override;

    // Gives the card back and, in a level, calls its guards; the caller
    // removes the object.
    void Collect(KryDungeonBase* dungeon);
    void SummonGuards(KryDungeonBase* dungeon, KryCharacter* character);
    // Guards by the game kind (the quest level), the share of cards back
    // and whether all of them are.
    static u32 GuardCount(u32 kind, f32 share, bool allBack);
    // n monster types drawn by the weights of the balance paths over the
    // mod interval; type 601 for all when there is nothing to draw from.
    static std::vector<s32> DrawMonsterTypes(u32 n, f32 fromMod, f32 toMod);
    // One spark per type on a ring round the centre, the first along dir,
    // farther out when a place is taken.
    static void SummonEvenlyAround(KryDungeonBase* dungeon, f32 radius, const std::vector<s32>& types, s32 level,
                                   Vek::Point2D_f32 start, Vek::Point2D_f32 offset, Vek::Point2D_f32 centre,
                                   Vek::Point2D_f32 dir);
    // Where a whirlwind card lands: a point of the path away from the hero,
    // the cook's controller, the arena wall and the other stolen cards.
    Vek::Point2D_f32 ChooseLandingSpot(KryDungeonBase* dungeon);
    // A spot on the level's path within a few hundred units of the point:
    // on the floor, clear of walls and of the other stolen cards' targets,
    // and out of reach of the point itself. False when none is found.
    static bool FindSpotNear(KryDungeonBase* dungeon, Vek::Point2D_f32 from, u32 index, Vek::Point2D_f32& out);

    Vek::RefPtr<Vek::Texture> m_Texture;
    u16 m_CardId = 0;
    f32 m_Highlight = 0;
    f32 m_Timer = -1.0f;
    f32 m_FrameTimer = 0;
    // Mode 1: the flight's start; mode 0: the fly-away velocity.
    Vek::Point2D_f32 m_Start, m_Target, m_Offset;
    f32 m_SpinSpeed = 1.0f;
    f32 m_Height = 0;
    f32 m_SpiralAngle = 0;
    u8 m_Mode = kWhirlwind;
    bool m_Landed = false, m_Placed = false;
    u8 m_Frame = 0;

private:
    // Collects it and takes it out of the level.
    void TakeBack(KryDungeonBase* dungeon);
    void Draw(KryDungeonBase* dungeon, f32 alpha);
    f32 Alpha() const { return m_Timer < 0.5f ? 2.0f * m_Timer : 1.0f; }
};
