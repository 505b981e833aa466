#pragma once
// The links between protected objects (a cursed chest, a monster) and the
// monsters summoned for them: each link is a chain on the ground from its
// owner to its monster that grows out in a second, breaks when the monster
// dies or goes and runs back to the owner, which then plays a rising tone.
// The owners count their standing links through their link information.
// One controller a level holds every link; it stays with the hero and
// removes itself when no link is left.

#include "engine/core/object/ref_obj.h"
#include "engine/graphics/graphics_types.h"
#include "engine/core/root/singleton.h"
#include "engine/graphics/textures/texture.h"
#include "game/dungeon/objects/kry_dung_obj.h"

#include <array>
#include <vector>

namespace Vek {
struct SpriteEntry;
}
class KryMonsterObj;

struct KryLink {
    Vek::WeakPtr<KryDungObj> m_Effect;
    Vek::WeakPtr<KryDungObj> m_Monster;
    Vek::WeakPtr<KryDungObj> m_Owner;
    f32 m_LastX = 0, m_LastY = 0;
    f32 m_Visibility = 1.0f;
    // 0.5 when the owner is hit, falling by 2 a second.
    f32 m_Pulse = 0;
    // Seconds since the link was made; the chain grows during the first.
    f32 m_Progress = 0;
    // 1 to 0 after the break, by 3 a second.
    f32 m_BreakFade = 1.0f;
    bool m_Broken = false;
};

class KryLinkedCtrlObj : public KryDungObj, public Vek::SingletonEx<KryLinkedCtrlObj> {
    VEK_DECLARE_CLASS(KryLinkedCtrlObj)
public:
    static constexpr u32 kMaxLinks = 4096;

    KryLinkedCtrlObj();
    ~KryLinkedCtrlObj() override;

    // Links the monster to the owner, making the controller on the level's
    // hero when there is none; nothing without a hero or an owner.
    static void AddLink(KryDungObj* monster, KryDungObj* owner, KryDungeonBase* dungeon);
    void SetPlayer(KryDungObj* object);
    // The chains of the monster's links pulse.
    void OnOwnerDamaged(KryDungObj* monster);
    // The tone of the broken-th of total links: from -total/2 semitones up.
    void PlayLinkBrokenTone(s32 broken, s32 total);
    static f32 LinkTonePitch(s32 broken, s32 total);
    // The colour of a link's chain and ring: white turning red while the
    // owner is hit, faded by its visibility and growth or break.
    static Vek::Color LinkColor(const KryLink& link);
    // Eight quads between the radii round the centre, a quarter turn apart
    // from an eighth on, y offsets divided by the vertical scale, with the
    // sprite's texture coordinates; the colour's alpha times the factor.
    static std::array<Vek::BasicVertex, 32> RingQuads(const Vek::SpriteEntry& sprite, Vek::Point2D_f32 centre,
                                                     f32 outer, f32 inner, Vek::Color color, f32 alpha,
                                                     f32 verticalScale);
    // Draws the ring with sprite 238 of the level's dungeon texture.
    static void DrawRing(KryDungeonBase* dungeon, Vek::Point2D_f32 centre, f32 outer, f32 inner, Vek::Color color,
                         f32 alpha = 1.0f);
    // A link's monster or owner is the object.
    bool Contains(const KryDungObj* object) const;
    // The owner of the last link that ends at the monster.
    KryDungObj* FindLinkSource(const KryDungObj* monster) const;
    // The monsters linked to the owner are slowed, or frozen when already
    // slowed, by the source.
    void SlowLinkedTargets(const KryDungObj* owner, KryDungObj* source);
    // Unbroken links of the owner.
    u32 CountLinks(const KryDungObj* owner) const;

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderGround(VekTime dt, KryDungeonBase* dungeon) override;
    void NotifyStartGame(KryDungeonBase* dungeon) override;
    // The links (monster, owner, effect, break fade, progress, broken, last
    // point), then the player.
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    // The owners' standing and made counts are counted again from the links.
    void OnLoaded(KryDungeonBase* dungeon) override;

    std::vector<KryLink> m_Links;
    Vek::WeakPtr<KryDungObj> m_Player;
    Vek::RefPtr<Vek::Texture> m_Texture;

private:
    void FollowPlayer(KryDungeonBase* dungeon);
    void Break(KryLink& link, KryDungeonBase* dungeon);
};

// The monsters' slots for the links.
void KryInstallLinkedObjects();
