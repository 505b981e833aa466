#pragma once
// The stairs of a level: the main entrance where the hero arrives (kind 1)
// and the other stairs by which he leaves (kind 0). A click or a pad hold
// on unlocked stairs hands them to the hero, who walks there and leaves the
// level; the quests may lock them with a padlock that they break later.

#include "engine/graphics/textures/texture.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/objects/kry_level_objects_base.h"

#include <memory>
#include <vector>

namespace Vek {
class EffectInstanceBase;
}

class KryEntranceObj : public KryLevelPropObj, public KryIEntrance {
    VEK_DECLARE_CLASS(KryEntranceObj)
    KryEntranceObj();
    ~KryEntranceObj() override;
    u8 GetEntranceKind() const override { return m_Kind; }
    s32 GetPathNode() const override { return m_PathNode; }
    u8 GetEntranceDirection() const override { return m_Direction; }

    // The values of a tileset's stairs at (x, y); the sprite points are
    // relative to it. A lock state above 0 starts locked.
    void Setup(u8 type, u8 startingDir, u32 sprite, Vek::Texture* texture, Vek::Color color, f32 lockState, f32 x,
               f32 y, f32 scaleX, f32 scaleY, s32 spriteX, s32 spriteY, s32 lockX, s32 lockY);
    void SetHitPolygon(const std::vector<Vek::Point2D_s32>& points, s32 baseX, s32 baseY);
    // The padlock breaks: within half a second the stairs can be used.
    void BreakLock();

    // The entry node is the path node nearest to the node offset; space is
    // kept free there; the other stairs tell the level who they are.
    void MapGenNotify(Vek::Object* element, KryDungeonBase* dungeon, s32 refIndex) override;
    // The main entrance of a hell game glows red.
    void NotifyStartGame(KryDungeonBase* dungeon) override;
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderFront(VekTime dt, KryDungeonBase* dungeon) override;
    bool HitTest(KryDungeonBase* dungeon, f32 x, f32 y, bool boundsTest, bool pixelTest) override;
    bool IsPickable() override { return m_LockState <= 1.0f; }
    // The hero walking onto the unlocked way on takes it, once he has been
    // away from it (a level begun or loaded there does not end at once).
    bool WalkedOnto(KryDungeonBase* dungeon);
    // The whole record, lock state included (the stairs are saved with the level).
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    u8 m_Kind = 1;
    s32 m_PathNode = 0;
    u8 m_Direction = 0;
    // Set by the element: where the entry node is looked for, relative.
    Vek::Point2D_s32 m_NodeOffset;
    u32 m_Sprite = 0;
    Vek::RefPtr<Vek::Texture> m_Texture;
    Vek::RefPtr<Vek::Texture> m_GuiTexture;
    std::unique_ptr<Vek::EffectInstanceBase> m_Padlock;
    Vek::Color m_Color{255, 255, 255, 255};
    Vek::Point2D_f32 m_SpriteScale{1.0f, 1.0f};
    Vek::Point2D_s32 m_SpritePos, m_LockOffset;
    f32 m_LockState = 0;
    f32 m_HighlightFade = 0;
    f32 m_HoldProgress = 0;
    f32 m_BobPhase = 0;
    KryHitPolygon m_HitPolygon;
    // The hero has been away from the stairs' node since the level began.
    bool m_HeroAway = false;
};
