#pragma once
// The doors of a level: between two path nodes, opened by a click or a pad
// hold (the hero then goes through), locked with a padlock by the quests
// and unlocked again; while shut a door cuts the path link between its
// sides. A magical door only links two nodes while the level is built. The
// outline that the doors and stairs are hit by lives here too.

#include "engine/graphics/textures/texture.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/objects/kry_level_objects_base.h"

#include <memory>
#include <vector>

namespace Vek {
class EffectInstanceBase;
}

class KryDoorObj : public KryLevelPropObj, public KryIDoor {
    VEK_DECLARE_CLASS(KryDoorObj)
    static constexpr f32 kLocked = 2.0f, kJustLocked = 3.0f, kUnlocked = -2.0f;
    KryDoorObj();
    ~KryDoorObj() override;
    s32 GetDoorNode(u32 i) const override { return i < 2 ? m_Nodes[i] : -1; }

    // The values of a tileset's door at (x, y); the sprite points are
    // relative to it. Closed door sprites 642 and 644 make an open passage.
    void Setup(u8 doorDir, u8 passageDir, u32 highlightSprite, Vek::Texture* texture, Vek::Color highlightColor,
               u32 closedSprite, bool startsOpen, bool flipArrow, f32 lockState, f32 x, f32 y, f32 scaleX, f32 scaleY,
               s32 highlightX, s32 highlightY, s32 closedX, s32 closedY, s32 arrowX, s32 arrowY, s32 lockX, s32 lockY);
    void SetHitPolygon(const std::vector<Vek::Point2D_s32>& points, s32 baseX, s32 baseY);
    // Locks the door: its padlock drops in, its links are cut.
    void Lock(KryDungeonBase* dungeon);
    // Unlocks it (the lock breaks and the door opens; at once in the special
    // hell games).
    void SetStartStateForGame(KryDungeonBase* dungeon);
    // The node of the two nearer to (farther from) the point; a tie gives
    // the passage side to the near query and the door side to the far one.
    s32 GetNearNode(Vek::Point2D_f32 p, KryDungeonBase* dungeon) const;
    s32 GetFarNode(Vek::Point2D_f32 p, KryDungeonBase* dungeon) const;

    // Each side's node is the one nearest to its offset; space is kept free
    // at both. An unlocked door joins the two through their door links.
    void MapGenNotify(Vek::Object* element, KryDungeonBase* dungeon, s32 refIndex) override;
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderFront(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderPreview(VekTime, const Vek::Point2D_s32&) override {}
    // Opened, the voice played (stream version 7 on), locked.
    bool SerializeState(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    // Within the hit polygon; never while the hero is busy with an action.
    bool HitTest(KryDungeonBase* dungeon, f32 x, f32 y, bool boundsTest, bool pixelTest) override;
    bool IsPickable() override { return true; }
    // A click's act: opens the door (its sound and first voice line) and
    // sends the hero through.
    void Act(KryDungeonBase* dungeon);

    s32 m_Nodes[2] = {-1, -1};
    // Set by the element: the door side's and the passage side's points.
    Vek::Point2D_s32 m_NodeOffsets[2];
    u8 m_DoorDir = 0, m_PassageDir = 0;
    u32 m_HighlightSprite = 0, m_ClosedSprite = 0;
    Vek::RefPtr<Vek::Texture> m_Texture;
    Vek::RefPtr<Vek::Texture> m_GuiTexture;
    Vek::RefPtr<Vek::Texture> m_DungeonTexture;
    std::unique_ptr<Vek::EffectInstanceBase> m_Padlock;
    Vek::Color m_HighlightColor{255, 255, 255, 255};
    bool m_Open = false;
    bool m_FlipArrow = false;
    f32 m_LockState = kUnlocked;
    f32 m_HighlightFade = 0;
    f32 m_HoldProgress = 0;
    f32 m_LockedVoiceCooldown = 0;
    f32 m_BobPhase = 0;
    bool m_VoicePlayed = false;
    // The hero's line at the first click, -1 none.
    s32 m_VoiceLine = -1;
    Vek::Point2D_f32 m_HighlightScale{1.0f, 1.0f};
    Vek::Point2D_s32 m_HighlightPos, m_ClosedPos, m_ArrowPos, m_LockOffset;
    KryHitPolygon m_HitPolygon;

private:
    void LinkNodes(KryDungeonBase* dungeon, bool linked);
    void DrawClosed(KryDungeonBase* dungeon, f32 y);
};

// A door without sprites: it links the path nodes on its two sides while
// the level is built, then goes.
class KryMagicalDoorObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryMagicalDoorObj)
    KryMagicalDoorObj() { m_Flags = 0; }
    void MapGenNotify(Vek::Object* element, KryDungeonBase* dungeon, s32 refIndex) override;
    void Update(VekTime dt, KryDungeonBase* dungeon) override;

    Vek::Point2D_s32 m_NodeOffsets[2];
    s32 m_Nodes[2] = {-1, -1};
};

namespace KryObj {
// The low four bits of the open game's type byte and its high four bits.
s32 GameKind();
bool IsSpecialHellGame();
}  // namespace KryObj
