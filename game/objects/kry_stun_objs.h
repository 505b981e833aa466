#pragma once
// A stunned creature's ring of spinning stars, and the hero's stun: a small
// game over the screen in which a few stars fly in and circle, and the player
// must touch each with the pointer; the hero stays stunned until all are
// caught.

#include "engine/core/object/app_object.h"
#include "engine/core/root/color.h"
#include "engine/core/root/point.h"
#include "engine/core/root/singleton.h"
#include "engine/graphics/textures/texture.h"
#include "game/dungeon/objects/kry_dung_obj.h"

#include <memory>
#include <vector>

namespace Vek {
class EffectInstanceBase;
class Sound;
}  // namespace Vek

class KryStunObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryStunObj)
    static constexpr u32 kPoolChunk = 8;
    KryStunObj();
    ~KryStunObj() override;
    static void* operator new(size_t size);
    static void operator delete(void* p);

    // Follows the creature: stars at the offset from it, their scale, for
    // the remaining seconds (negative: no time limit).
    void Init(f32 remaining, f32 scale, KryDungObj* creature, f32 offsetX, f32 offsetY);
    void Setup(KryDungObj* target, f32 time, f32 starScale, f32 starsX, f32 starsY) {
        Init(time, starScale, target, starsX, starsY);
    }
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderFront(VekTime dt, KryDungeonBase* dungeon) override { DrawAt(dungeon, m_X); }
    // The stars at x plus the offset.
    void DrawAt(KryDungeonBase* dungeon, f32 x);
    // The stun's wobble around the pivot, on the current transform.
    void PushWobble(f32 pivotX, f32 pivotY, f32 scale) const;
    // 2 x elapsed in the first half second, 2 x remaining in the last, else 1.
    f32 Fade() const;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    Vek::WeakPtr<KryDungObj> m_Target;
    Vek::RefPtr<Vek::Sound> m_LoopSound;
    s32 m_LoopChannel = -1;
    f32 m_StarsX = 0, m_StarsY = 0;
    f32 m_StarScale = 1.0f;
    f32 m_Remaining = 0;
    f32 m_Elapsed = 0;
    bool m_IsHero = false;

private:
    void UpdateHeroEffect(KryDungeonBase* dungeon);
};

// The stun's catching game over the screen.
class KryStunLayer : public Vek::AppObject, public Vek::SingletonEx<KryStunLayer> {
    VEK_DECLARE_CLASS(KryStunLayer)
    struct Star {
        f32 m_Phase = 0, m_NoiseY = 0, m_NoiseZ = 0;
        f32 m_AngularSpeed = 1.0f, m_Size = 1.0f, m_Delay = 0;
        // -1 free, 0..1 being caught, 1 caught.
        f32 m_Capture = -1.0f;
        std::unique_ptr<Vek::EffectInstanceBase> m_Trail;
    };

    explicit KryStunLayer(const VekString& name = VekString("stun"), u32 starCount = 5);
    ~KryStunLayer() override;
    static KryStunLayer* Get() { return Vek::SingletonEx<KryStunLayer>::Get(); }

    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;
    // Starts catching every appeared, free star; the capture sounds' result
    // (or the number of stars when none was free).
    s32 CaptureFreeStars();
    Vek::Point2D_f32 GetStarPosition(const Star& star, f32 elapsed) const;
    // The hero's stun object in the level, or null.
    static KryStunObj* HeroStun();
    // The hero's stun: a layer named "stun" with that many stars in the
    // game's interface layer, unless one is up already.
    static void Show(u32 stars);
    // Catches every free star of the layer that is up (the stun ends at once).
    static void CatchAll();

    f32 m_WavePhase = 0;
    f32 m_WaveSpeed = 2.5f;
    f32 m_Presence = 0;
    f32 m_ColorPhase = 0;
    f32 m_Elapsed = 0;
    Vek::Color m_ColorA, m_ColorB;
    Vek::Point2D_f32 m_Cursor;
    Vek::RefPtr<Vek::Texture> m_Texture;
    std::vector<Star> m_Stars;
    VekString m_Caption;

private:
    s32 PlayCaptureSounds();
    void CatchStar(Star& star, Vek::Point2D_f32 at);
    void DrawTip() const;
};
