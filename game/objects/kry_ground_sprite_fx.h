#pragma once
// A flat effect on the floor: a stack of sprite layers of one texture, each
// fading in and out on the object's clock and turning at its own speed, the
// whole growing by an easing curve; it may follow an object.

#include "engine/graphics/textures/texture.h"
#include "game/dungeon/objects/kry_dung_obj.h"

#include <vector>

class KryGroundSpriteFXObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryGroundSpriteFXObj)
    static constexpr u32 kPoolChunk = 32;

    struct Layer {
        u32 m_Sprite = 0;
        // Radians per second.
        f32 m_Spin = 0;
        f32 m_FadeInStart = 0, m_FadeInLength = 0;
        f32 m_FadeOutStart = 0, m_FadeOutLength = 0;
        f32 m_Scale = 1.0f;
        Vek::Color m_StartColor{0xFFFFFFFFu}, m_EndColor{0xFFFFFFFFu};
        u32 m_BlendMode = 1;
        // The layer's alpha factor at a time of the clock.
        f32 AlphaAt(f32 t) const;
        f32 End() const { return m_FadeOutStart + m_FadeOutLength; }
    };

    KryGroundSpriteFXObj();
    ~KryGroundSpriteFXObj() override;
    static void* operator new(size_t size);
    static void operator delete(void* p);

    // False when the texture cannot be loaded (the effect draws nothing).
    bool SetTexture(const char* name);
    void AddLayer(const Layer& layer) { m_Layers.push_back(layer); }
    // The largest end of the layers' fade-outs.
    f32 GetLifetime() const;
    // Follows the object's aim position, 5 units above it (below with m_FollowBelow).
    void Follow(KryDungObj* obj);

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderGround(VekTime dt, KryDungeonBase* dungeon) override;
    void SetPos(f32 x, f32 y) override;
    void MoveBy(f32 dx, f32 dy) override;

    Vek::RefPtr<Vek::Texture> m_Texture;
    std::vector<Layer> m_Layers;
    f32 m_TargetX = 0, m_TargetY = 0;
    Vek::WeakPtr<KryDungObj> m_Followed;
    f32 m_Clock = 0;
    u32 m_Easing = 0;
    f32 m_OffsetX = 0, m_OffsetY = 0;
    f32 m_ScaleFrom = 0, m_ScaleTo = 1.0f;
    // Set by the creator; 0 shows the final scale at once.
    f32 m_ScaleDuration = 0;
    bool m_FollowBelow = false;
    bool m_RemoveWhenDone = false;
    bool m_Following = false;
};
