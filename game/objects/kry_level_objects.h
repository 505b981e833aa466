#pragma once
// The dungeon objects the level reads and makes, as far as the level needs
// them for now: entrances, doors, fountains, containers, prize stands,
// sarcophagi, drops, stolen cards and summoning sparks (the things to clear),
// the tombstone and the town portal, static sprites, and the small combat
// objects (target markers and their fade-outs, dropped orbs, shockwaves,
// light effects, spider threads, swings and throw controls).

#include "engine/core/root/slot_list.h"
#include "engine/particles/effect_instance.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/objects/kry_visual_base_obj.h"
#include "game/objects/kry_combat_objects.h"
#include "game/objects/kry_container_obj.h"
#include "game/objects/kry_door_obj.h"
#include "game/objects/kry_drop_holder.h"
#include "game/objects/kry_drop_obj.h"
#include "game/objects/kry_dropped_orb.h"
#include "game/objects/kry_entrance_obj.h"
#include "game/objects/kry_fountain_obj.h"
#include "game/objects/kry_level_objects_base.h"
#include "game/objects/kry_player_tombstone.h"
#include "game/objects/kry_pope_arena.h"
#include "game/objects/kry_prize_stand.h"
#include "game/objects/kry_sarcophagus.h"
#include "game/objects/kry_shockwave.h"
#include "game/objects/kry_spider_thread.h"
#include "game/objects/kry_stolen_card.h"
#include "game/objects/kry_stun_objs.h"
#include "game/objects/kry_swist_obj.h"
#include "game/objects/kry_terminator_obj.h"
#include "game/objects/kry_throw_control.h"

#include <memory>

// A summoning spark: it waits its delay, then flies from its start to a
// place kept free for it (accelerating, hopping in the second half of the
// way, wobbling while bright) and there brings its monster, or for a boss
// level above 0 the boss of that id, into the level. A defused spark arrives
// empty. It counts as a thing to clear until it arrives.
class KrySparkSummonObj : public KryDungObj, public KryIClearThing {
    VEK_DECLARE_CLASS(KrySparkSummonObj)
    static constexpr u32 kFlags = kDungObjPlayerStep | kDungObjNeverTarget | kDungObjSerializable | kDungObjNoFloorTest;
    static constexpr u32 kReservationFlags = 0x4903;
    static constexpr f32 kTopSpeed = 500.0f, kAcceleration = 500.0f, kHopHeight = 70.0f, kWobble = 80.0f;
    static constexpr f32 kArrivalDistance = 2.0f;
    // Shown when the first summoned monster is linked to its owner.
    static constexpr u32 kLinkTutorial = 112;
    KrySparkSummonObj();
    static void* operator new(size_t size);
    static void operator delete(void* p);
    Kind GetClearKind() const override { return kSparkSummon; }

    // A spark from the start to a free place near the centre (tries random
    // points within the scatter, the first half of them off the level's
    // path), for a monster of the type at the level, or for a boss level
    // above 0 the boss of that id. The offset is the effect's drawing offset
    // at the start. Added to the level; null when the boss is unknown or no
    // place is free.
    static KrySparkSummonObj* CreateSummoningSpark(KryDungeonBase* dungeon, s32 type, s32 tries, KryDungObj* owner,
                                                   s32 level, f32 delay, u8 bossLevel, Vek::Point2D_f32 start,
                                                   Vek::Point2D_f32 offset, Vek::Point2D_f32 centre, f32 scatter,
                                                   f32 bossBar);
    // The same onto a place the caller chose, kept free with the radius.
    static KrySparkSummonObj* SendTo(KryDungeonBase* dungeon, s32 type, KryDungObj* owner, s32 level, f32 delay,
                                     u8 bossLevel, Vek::Point2D_f32 start, Vek::Point2D_f32 offset,
                                     Vek::Point2D_f32 at, f32 radius, f32 bossBar);
    // The radius the monster of the type (or the boss of the id) will have;
    // below 0 for an unknown boss.
    static f32 SummonRadius(s32 type, s32 level, u8 bossLevel);
    // The colour of the type's sparks (1 for a boss), and the effect names
    // of a colour in flight and on arrival.
    s32 SparkColour() const;
    static VekString FlightEffect(s32 colour);
    static VekString ArrivalEffect(s32 colour);

    // Its effect and sound.
    void StartSpark(KryDungeonBase* dungeon);
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void OnRemoveFromDungeon(KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    // The kept place it flies to; its own position once that is gone.
    Vek::Point2D_f32 GetDestination() const;
    // Lowers the level's things to clear once, for a spark that raised it.
    void GiveBackClearCount(KryDungeonBase* dungeon);
    // The landed monster is linked to the owner; meanwhile the owner counts
    // the spark on the way.
    void SetOwner(KryDungObj* owner);
    // Takes the spark off its owner's count once.
    void ReleaseOwner();

    Vek::WeakPtr<KryDungObj> m_Effect, m_Owner, m_Reservation;
    Vek::Point2D_f32 m_Start, m_EffectOffset;
    s32 m_Type = 0, m_Level = 0;
    f32 m_Speed = 0, m_SpeedFactor = 1.0f, m_FlightTime = 0, m_BossBar = 0, m_Delay = 0;
    u8 m_BossLevel = 0;
    bool m_Defused = false, m_BossDrops = false;
    // The creature that cast it, told of the monster on arrival with the
    // status bits it passes on (not saved).
    Vek::WeakPtr<KryDungObj> m_Summoner;
    u32 m_StatusBits = 0;
    // It held a kept place; it counts as a thing to clear; the owner counts it.
    bool m_Reserved = false, m_Counted = false, m_OwnerCounted = false;

private:
    void Arrive(KryDungeonBase* dungeon);
    void Fly(VekTime dt, KryDungeonBase* dungeon, Vek::Point2D_f32 to, f32 dist);
};

// What a spark asks of the layers above, filled by their start-up: the
// owner counts its sparks on the way (+1 as one starts, -1 as it lands or
// ends), a landed one links its monster to the owner (the spells); the
// radius of a monster type at a level, a boss's bar, and the summoner told
// of its monster (the creatures).
struct KrySparkHooks {
    void (*m_CountSparkOnTheWay)(KryDungObj* owner, s32 change) = nullptr;
    void (*m_LinkToOwner)(KryDungObj* monster, KryDungObj* owner, KryDungeonBase* dungeon) = nullptr;
    f32 (*m_TypeRadius)(s32 type, s32 level) = nullptr;
    void (*m_ShowBossBar)(KryDungObj* monster) = nullptr;
    void (*m_Summoned)(KryDungObj* monster, KryDungObj* summoner, u32 statusBits) = nullptr;
};
KrySparkHooks& KryGetSparkHooks();

// Every slot above, in order, for the check that the program fills them.
inline constexpr Vek::SlotEntry kKrySparkHookSlots[] = {
    VEK_SLOT(KrySparkHooks, m_CountSparkOnTheWay), VEK_SLOT(KrySparkHooks, m_LinkToOwner),
    VEK_SLOT(KrySparkHooks, m_TypeRadius),         VEK_SLOT(KrySparkHooks, m_ShowBossBar),
    VEK_SLOT(KrySparkHooks, m_Summoned),
};
VEK_SLOT_LIST_COVERS(KrySparkHooks, kKrySparkHookSlots);

class KryTownPortalObj : public KryLevelPropObj, public KryITownPortal {
    VEK_DECLARE_CLASS(KryTownPortalObj)
    KryTownPortalObj() = default;
    // The cast portal opens and closes (kOpenSeconds), then sends the hero
    // to the town once; one read back from a level never does.
    static constexpr f32 kOpenSeconds = 5.0f;
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Open() { m_EnterTimer = 0; }
    void GetPathPlace(s32& from, s32& to, f32& fraction) const override;
    // The hero back through the portal gets the bonuses of the town-portal
    // card's variant.
    void OnPlayerArrived(KryDungObj* player, KryDungeonBase* dungeon) override;
    static constexpr u32 kTownPortalCard = 4;
    void ApplyReturnBonuses(KryDungeonBase* dungeon, KryDungObj* hero);
    // In one return of ten, a share of the gold spent in the town (grade 0
    // a third, 1 a half, else two thirds) falls near the portal in drops
    // of 200, the rest in one drop above it.
    void SpawnGoldRefund(KryDungeonBase* dungeon, s32 grade);
    void SpawnShockwave(KryDungeonBase* dungeon, KryDungObj* hero, s32 grade);
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    s32 m_From = 0, m_To = 0;
    f32 m_Fraction = 0;
    s32 m_Arrivals = 0;
    // Seconds since the cast; -1 once the hero has gone (or never cast).
    f32 m_EnterTimer = -1.0f;
    u32 m_GoldAtLeaving = 0;
};

// A prop drawn as one sprite of the level's sprite sheet.
// Drawn in the passes its flags select.
class KryStaticSpriteObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryStaticSpriteObj)
    KryStaticSpriteObj();
    static void* operator new(size_t size);
    static void operator delete(void* p);
    void Init(f32 x, f32 y, Vek::Texture* texture, u32 sprite, f32 scale);
    void Render(VekTime dt, KryDungeonBase* dungeon) override { Draw(dungeon); }
    void RenderFront(VekTime dt, KryDungeonBase* dungeon) override { Draw(dungeon); }
    void RenderGround(VekTime dt, KryDungeonBase* dungeon) override { Draw(dungeon); }
    void RenderTop(VekTime dt, KryDungeonBase* dungeon) override { Draw(dungeon); }
    void RenderPreview(VekTime dt, const Vek::Point2D_s32& target) override;
    // Texture name, sprite and scale.
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    // None: the level's sprite sheet.
    Vek::RefPtr<Vek::Texture> m_Texture;
    u32 m_Sprite = 0;
    f32 m_Scale = 1.0f;

private:
    void Draw(KryDungeonBase* dungeon);
};

// ---- combat objects --------------------------------------------------------------

// The mark of a target that lost the highlight, springing up and fading,
// or of a floor point the hero was sent to.
class KryTargetFadeOutObj final : public KryDungObj, public KryITargetFadeOut {
    VEK_DECLARE_CLASS(KryTargetFadeOutObj)
    static constexpr u32 kFlags = 0x3820;
    KryTargetFadeOutObj();
    static void* operator new(size_t size);
    static void operator delete(void* p);
    void Setup(f32 growth, Vek::Texture* texture, f32 x, f32 y, bool walkMark) override;
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderGround(VekTime dt, KryDungeonBase* dungeon) override;
    f32 Scale() const;
    Vek::Color Colour() const;

    f32 m_Growth = 0;
    f32 m_Fade = 1.0f;
    bool m_WalkMark = false;
    Vek::RefPtr<Vek::Texture> m_Texture;
};

// Four corners closing in on a point for the duration, announcing where
// something lands; a negative elapsed time is a delay before it shows.
class KryTargetMarkerObj final : public KryDungObj, public KryITargetMarker {
    VEK_DECLARE_CLASS(KryTargetMarkerObj)
    KryTargetMarkerObj();
    static void* operator new(size_t size);
    static void operator delete(void* p);
    // style 1: the second look.
    void Setup(f32 size, f32 duration, f32 elapsed, u8 style) override;
    // Removes itself when its elapsed time reaches its duration.
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderGround(VekTime dt, KryDungeonBase* dungeon) override;
    // Scale, elapsed, duration, look.
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    struct Look {
        bool m_Shown = false;
        f32 m_Scale = 0, m_Offset = 0;
        u8 m_Alpha = 0;
    };
    // How the corners are drawn now.
    Look GetLook() const;

    f32 m_Size = 1.0f, m_Duration = 1.0f, m_Elapsed = 0;
    u8 m_Style = 0;
};

// A soft light on the floor and in the level's light pass, in one colour:
// it fades in, stays for its keep time (below 0: until its owner ends it or
// the object it follows is gone), fades out and goes.
class KryLightFXObj : public KryDungObj, public KryILightFx {
    VEK_DECLARE_CLASS(KryLightFXObj)
    // Ground and top passes, no floor test, saved, left out of searches.
    static constexpr u32 kFlags = 0xB60;
    KryLightFXObj();
    ~KryLightFXObj() override;
    // Seconds of fade-in, keep and fade-out; size scales the spot and the
    // volumetric effect (and twice it the light); inverted takes the dark effect.
    void Init(f32 fadeIn, f32 keep, f32 fadeOut, f32 size, Vek::Color color, bool inverted);
    void Init(f32 fadeIn, f32 keep, f32 fadeOut, f32 size, Vek::Color color) override {
        Init(fadeIn, keep, fadeOut, size, color, false);
    }
    void AttachToObj(KryDungObj* obj, bool follow) override;
    // A keep of 0 given to an endless light past its fade-in starts the fade-out.
    void SetDuration(f32 keep) override;
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderGround(VekTime dt, KryDungeonBase* dungeon) override;
    // The volumetric effect in the light's colour.
    void RenderTop(VekTime dt, KryDungeonBase* dungeon) override;
    // Timer, fade-in, keep, fade-out, size, colour, follow, the followed object.
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    // 0..1: rising while fading in, 1 while kept, falling while fading out.
    f32 Brightness() const;

    std::unique_ptr<Vek::EffectInstanceBase> m_Effect;

    Vek::WeakPtr<KryDungObj> m_Target;
    bool m_Follow = false;
    f32 m_Timer = 0, m_FadeIn = 0, m_Keep = 0, m_FadeOut = 0, m_Size = 0;
    Vek::Color m_Color;
};

