#pragma once
// A crow perched on a town billboard: it tilts and stretches a little at
// random, blinks, and caws with rising notes when clicked. The crows of the
// town view's six slots sing the notes of the town's crow song.

#include "engine/core/object/ref_obj.h"
#include "engine/core/root/point.h"
#include "engine/graphics/textures/polygon_texture.h"
#include "engine/particles/effect_inst_obj.h"

class KrYTownBillboard;
class KryTown;

class KryTownCrow {
public:
    KryTownCrow();
    ~KryTownCrow();
    // Slot -1 (none) or 0..5; the crow is cut from five polygons of the
    // texture from the index on: body, eyes, both with an open beak, and a
    // front part drawn over the billboard.
    void Init(KrYTownBillboard* billboard, const Vek::Point3D_f32& perch, s32 polygon, s8 slot,
              const VekString& texture);
    void AttachToTown(KryTown* town);
    void Update(f32 dt);
    // s: the billboard's art scale. Draw runs before the billboard's layers,
    // DrawFront after them.
    void Draw(f32 s);
    void DrawFront(f32 s);
    void Caw(bool scripted);
    // The crow bursts into feathers and stays hidden.
    void Explode();
    // Shown again with a fresh note effect.
    void ResetNotes();
    s8 GetSlot() const { return m_Slot; }

    s32 m_Polygon = 0;
    f32 m_LookTimer = 0;
    Vek::Point3D_f32 m_Position;
    f32 m_EyesTimer = 0, m_CawTimer = -1.0f;
    bool m_Active = true, m_Eyes = false;
    f32 m_Angle = 0, m_Stretch = 1.0f, m_AngleVelocity = 0, m_TargetAngle = 0, m_StretchVelocity = 0,
        m_TargetStretch = 1.0f;
    u8 m_ClickCount = 0;
    f32 m_ClickWindow = -1.0f;
    Vek::EffectInstObj* GetNoteEffect() const { return m_Notes.Get(); }

private:
    void NewNotes(const char* effect, bool silent);
    void DrawEffect();
    void DrawPart(u32 polygon, f32 angle, f32 scaleX, f32 scaleY);
    Vek::RefPtr<Vek::PolygonTexture> m_Texture;
    Vek::RefPtr<Vek::EffectInstObj> m_Notes;
    KrYTownBillboard* m_Billboard = nullptr;
    s8 m_Slot = 0;
    KryTown* m_Town = nullptr;
};
