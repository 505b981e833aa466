#pragma once
// The picture of a collected card drop: it flies on a curve, trailing light,
// from the pick-up point to the lower-bar slot of its item card, which gains
// a charge when the picture arrives (or when the effect goes before that).

#include "engine/core/object/app_object.h"
#include "engine/core/root/point.h"

#include <vector>

namespace Vek {
class Texture;
}

class KryItemCard;

// A strip of timed points that empties within its lifetime; drawn as a
// chain of glows shrinking with their age.
class KryCardTrail {
public:
    explicit KryCardTrail(f32 lifetime) : m_Lifetime(lifetime) {}
    // The clock moves by dt; with append the point is added unless it lies
    // within 1 unit of the last one; points older than the lifetime go.
    void AddPoint(f32 dt, bool append, f32 x, f32 y);
    void Draw(Vek::Texture* texture, u32 sprite, f32 newWidth, f32 oldWidth, u32 colour) const;
    u32 Size() const { return u32(m_Points.size()); }

private:
    struct Point {
        f32 m_X, m_Y, m_Time;
    };
    std::vector<Point> m_Points;
    f32 m_Clock = 0;
    f32 m_Lifetime;
};

class KryCardDropCollectEffect : public Vek::AppObject, public Vek::IPositionable {
    VEK_DECLARE_CLASS(KryCardDropCollectEffect)
    // The picture's sprite of "textures\dungeon.tex", the card it brings a
    // charge to and the screen point it starts from.
    KryCardDropCollectEffect(const VekString& name, s32 sprite, KryItemCard* card, f32 x, f32 y);
    // The charge not given yet is given now.
    ~KryCardDropCollectEffect() override;

    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;
    Vek::Point3D_f32 GetPosition() override { return {m_Position.m_X, m_Position.m_Y, 0}; }
    void SetPosition(const Vek::Point3D_f32& p) override { m_Position = {p.m_X, p.m_Y}; }

    // The picture's scale at a progress: up to 1.25 at 0.25, 1.0 at 0.95, 0 at arrival.
    static f32 ScaleAt(f32 progress);
    // charges + 1, at most 4, 8 or 12 by the card's level plus its extra charges.
    static void GiveCharge(KryItemCard* card);

    Vek::RefPtr<Vek::Texture> m_Texture;
    KryCardTrail m_Trail{0.125f};
    s32 m_Sprite = 0;
    Vek::WeakPtr<KryItemCard> m_Card;
    Vek::Point2D_f32 m_Start, m_Control, m_Target, m_Position;
    f32 m_Progress = 0;
    bool m_Done = false;
    bool m_Late = false;
};

// The flight of a collected drop's charge, in the HUD layer; false without
// the layer (the charge is then given at once by the drop).
bool KryFlyCardCharge(KryItemCard* card, s32 sprite, f32 screenX, f32 screenY);
