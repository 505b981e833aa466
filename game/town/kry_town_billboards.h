#pragma once
// The town's billboards: flat pictures cut from polygon textures, standing
// at a depth. Each holds one frame per camera frame of the town, which says
// where it stands and how fogged it is in that view; while the camera flies
// between two camera frames the billboard moves between their two frames.

#include "compat/d3d/gfx_math.h"
#include "engine/core/object/dyn_group.h"
#include "engine/core/object/dyn_group_helper.h"
#include "engine/core/root/point.h"
#include "engine/core/root/singleton.h"
#include "engine/graphics/textures/polygon_texture.h"
#include "engine/graphics/textures/texture.h"
#include "engine/particles/effect_inst_obj.h"
#include "game/town/kry_town_crow.h"

#include <memory>

#include <vector>

class KryTown;
class KryTownCameraFrame;
namespace Vek {
class SoundStream;
}

// The billboard's place and fog for one camera frame (whose name it bears).
class KryTownBillboardFrame : public Vek::Object {
    VEK_DECLARE_CLASS(KryTownBillboardFrame)
    explicit KryTownBillboardFrame(const VekString& name = VekString("frame"));
    // u8 version 1, fog power, four clip points, position, width, height,
    // the master camera frame.
    bool Serialize(Vek::ObjectSerializator* ser) override;
    void PostLoad() override;
    void SetMasterFrame(KryTownCameraFrame* frame);
    KryTownCameraFrame* GetMasterFrame() const { return m_Master.Get(); }
    // Each coordinate kept within [0, 100].
    void SetClipPoint(u32 i, Vek::Point2D_f32 p);

    Vek::Point3D_f32 m_Position;
    f32 m_Width = 1.0f, m_Height = 1.0f;
    Vek::Point2D_f32 m_Clip[4];
    f32 m_FogPower = -1.0f;

private:
    Vek::RefPtr<KryTownCameraFrame> m_Master;
    KryTownCameraFrame* m_LoadedMaster = nullptr;
};

class KrYTownBillboard : public Vek::DynGroupHelper<Vek::Object> {
    VEK_DECLARE_CLASS(KrYTownBillboard)
    struct Layer {
        s32 m_Polygon = 0;
        bool m_Glow = false;
        f32 m_Scale = 1.0f;
        u8 m_Light = 0;
        bool m_Hidden = false;
    };

    explicit KrYTownBillboard(const VekString& name = VekString("unnamed"));
    ~KrYTownBillboard() override;

    // u8 version 1, position, width, height, reference width, polygon
    // texture path, polygon number, then the frames.
    bool Serialize(Vek::ObjectSerializator* ser) override;
    void PostLoad() override;

    const Vek::Point3D_f32& GetPosition() const { return m_Pos; }
    virtual void SetPosition(const Vek::Point3D_f32& p) { m_Pos = p; }
    virtual bool Update(VekTime dt, f32 t);
    virtual bool Render(VekTime dt);
    virtual void SetInterpolation(f32 t, bool snap);
    // The place between the frames at t, and the fog there; false without
    // both frames.
    bool Interpolated(f32 t, Vek::Point3D_f32& at);
    virtual void InitFromFrames();
    // The layers that the billboard's name stands for.
    virtual void SetupLayers();
    f32 GetFogAmount() const { return m_Fog; }
    // The crows that perch on the billboard by its name.
    void CreateCrows();
    const std::vector<std::unique_ptr<KryTownCrow>>& GetCrows() const { return m_Crows; }
    void UpdateCrows(f32 dt);
    void DrawCrows(f32 s);
    void DrawCrowsFront(f32 s);

    void SetCameraFrames(KryTownCameraFrame* from, KryTownCameraFrame* to, bool snap, f32 t);
    // The corners of the part the camera sees, between the two frames'
    // clip points at the stored t, at the billboard's depth.
    void UpdateClipQuad();
    const Vek::Point3D_f32* GetClipQuad() const { return m_ClipQuad; }
    // Cuts what is drawn from now on to what the eye sees through the clip
    // quad; the town turns the planes off after its billboards.
    void SetClipPlanes();
    const GfxPlane* GetClipPlanes() const { return m_ClipPlanes; }
    void AddFrameForCameraFrame(KryTownCameraFrame* frame);
    void AddLayer(s32 polygon, bool glow, u8 light, bool hidden, const char* file, f32 scale);
    void SetPolygonTexture(const VekString& path);
    Vek::PolygonTexture* GetPolygonTexture() const { return m_Texture.Get(); }
    KryTown* GetTown() const { return m_Town; }
    void AttachToTown(KryTown* town) { m_Town = town; }
    const std::list<KryTownBillboardFrame*>& GetFrames() const { return m_FrameGroup.Members(); }
    const std::vector<Layer>& GetLayers() const { return m_Layers; }
    // Width over reference width: town units per art pixel.
    f32 ArtScale() const { return m_RefWidth > 0 ? m_Width / f32(m_RefWidth) : 0.0f; }
    // Whether the window point lies in the rectangle of two town corners at
    // the billboard's depth (offsets from the billboard's position).
    bool CursorIn(const Vek::Point2D_f32& a, const Vek::Point2D_f32& b) const;
    // The window row from which a layer of the billboard, seen from the eye,
    // covers the whole view down to its bottom with opaque texels: what is
    // drawn behind the billboard below it is never seen. The window height
    // when no layer covers so (only plain billboards do, in the town's
    // drawing without clip planes).
    f32 OpaqueViewTop(const Vek::Point3D_f32& eye) const;
    // The first texel row of polygon n from which every row down to its
    // bottom is opaque and drawn by its triangles; its height when none is,
    // or -1 when the polygon's vertices are not texels of its rectangle.
    static s32 OpaqueRowsFrom(Vek::PolygonTexture& texture, u32 n);

    Vek::Point3D_f32 m_Pos;
    f32 m_Width = 0, m_Height = 0;
    s32 m_RefWidth = 4632;
    u32 m_PolygonNumber = 0;
    bool m_RenderOn = true, m_UpdateOn = true;
    f32 m_AnimTime = 0;
    f32 m_Fog = -2.0f;
    f32 m_T = 0;

protected:
    // The fogged vertex colour and the fog's constant colour.
    void DrawLayer(const Layer& layer, f32 s);
    void DrawPoly(u32 polygon, f32 x, f32 y, f32 scaleX, f32 scaleY, u32 color);
    u32 FogVertexColor() const;
    void SetFogConstant() const;
    // SetClipPlanes while the town's "Clipping" switch is on.
    void ClipWhenAsked();

    Vek::StdListDynGroup<KryTownBillboardFrame> m_FrameGroup;
    std::vector<Layer> m_Layers;
    // Each layer's OpaqueRowsFrom, read at its first need (-2 not read yet).
    mutable std::vector<s32> m_OpaqueFrom;
    std::vector<std::unique_ptr<KryTownCrow>> m_Crows;
    Vek::RefPtr<Vek::PolygonTexture> m_Texture;
    VekString m_TexturePath;
    KryTownBillboardFrame* m_From = nullptr;
    KryTownBillboardFrame* m_To = nullptr;
    KryTown* m_Town = nullptr;
    // The camera factor the clip quad stands at.
    f32 m_ClipT = 0;
    Vek::Point3D_f32 m_ClipQuad[4];
    GfxPlane m_ClipPlanes[4] = {};
};

// The sky: one sprite of "textures\town\sky.tex", breathing between white
// and a warm red.
class KrYTownSkyBillboard : public KrYTownBillboard {
    VEK_DECLARE_CLASS(KrYTownSkyBillboard)
    explicit KrYTownSkyBillboard(const VekString& name = VekString("unnamed"));
    bool Update(VekTime dt, f32 t) override;
    bool Render(VekTime dt) override;
    // The tint's green and blue at the animation time.
    static u8 Tint(f32 time);

    Vek::RefPtr<Vek::Texture> m_Sky;
};

// Billboards that glide to the place their frames give them.
class KrYTownGlidingBillboard : public KrYTownBillboard {
public:
    explicit KrYTownGlidingBillboard(const VekString& name) : KrYTownBillboard(name) {}
    void SetInterpolation(f32 t, bool snap) override;
    void InitFromFrames() override;

    Vek::Point3D_f32 m_TargetPos, m_Velocity;
};

// The moon's place: it does not draw itself; the clouds draw the moon.
class KrYTownMoonBillboard : public KrYTownGlidingBillboard {
    VEK_DECLARE_CLASS(KrYTownMoonBillboard)
    explicit KrYTownMoonBillboard(const VekString& name = VekString("unnamed"));
    bool Update(VekTime dt, f32 t) override;
    // Hands the clouds the moon's place, size, displacement and fog.
    bool Render(VekTime dt) override;
    void InitFromFrames() override;

    Vek::Point3D_f32 m_InitialPos;
};

class KrYTownMountainsBillboard : public KrYTownGlidingBillboard {
    VEK_DECLARE_CLASS(KrYTownMountainsBillboard)
    explicit KrYTownMountainsBillboard(const VekString& name = VekString("unnamed"));
    bool Update(VekTime dt, f32 t) override;
};

// Its picture and three polygons that flicker softly by noise.
class KrYTownHeroBillboard : public KrYTownBillboard {
    VEK_DECLARE_CLASS(KrYTownHeroBillboard)
    explicit KrYTownHeroBillboard(const VekString& name = VekString("unnamed"));
    bool Update(VekTime dt, f32 t) override;
    bool Render(VekTime dt) override;
    // The alpha of a flickering polygon for a noise value.
    static u8 FlickerAlpha(f32 noise);
};

// The cathedral: trails its frames' place with a spring, glows and takes a
// click on its door while it is open.
class KrYTownCathedralBillboard : public KrYTownBillboard, public Vek::SingletonEx<KrYTownCathedralBillboard> {
    VEK_DECLARE_CLASS(KrYTownCathedralBillboard)
    explicit KrYTownCathedralBillboard(const VekString& name = VekString("unnamed"));
    static KrYTownCathedralBillboard* Get() { return Vek::SingletonEx<KrYTownCathedralBillboard>::Get(); }
    bool Update(VekTime dt, f32 t) override;
    bool Render(VekTime dt) override;
    void SetInterpolation(f32 t, bool snap) override;
    void InitFromFrames() override;
    // Opening or closing with the effect plays the door's effect (the glow
    // pulses softly while it plays) and the cathedral's sound.
    void SetOpened(bool open, bool withEffect);
    // The glow out, rising next, and the door's effect stopped and gone.
    void ResetDoor();
    bool DoorEffectPlays() const;

    Vek::Point3D_f32 m_Home, m_Velocity;
    Vek::Point2D_f32 m_ClickTopLeft{2287, 1084}, m_ClickBottomRight{3122, 68};
    f32 m_Glow = 0, m_GlowScale = 4.0f;
    // Where the door's effect plays, from the billboard's place.
    Vek::Point2D_f32 m_EffectPoint{0, 30};
    Vek::RefPtr<Vek::EffectInstObj> m_DoorEffect;
    bool m_Hovered = false, m_Opened = false, m_GlowRising = true;
};

// The portal back into the level, shown while the hero's portal stands.
class KrYTownPortalBillboard : public KrYTownBillboard {
    VEK_DECLARE_CLASS(KrYTownPortalBillboard)
    explicit KrYTownPortalBillboard(const VekString& name = VekString("unnamed"));
    bool Update(VekTime dt, f32 t) override;
    bool Render(VekTime dt) override;
    void SetupLayers() override;
    // (t - 0.5) / 1.5 within [0, 1].
    static f32 Openness(f32 t);

    Vek::Point2D_f32 m_ClickTopLeft{-220, 330}, m_ClickBottomRight{220, -330};
    f32 m_Openness = 0, m_Highlight = 0, m_Phase = 0;
    bool m_Pointed = false;
    // The particles in the arch, as strong as the portal is open; made at
    // the first update (none when the effect cannot be loaded).
    Vek::RefPtr<Vek::EffectInstObj> m_Effect;
    bool m_EffectLoaded = false;
};

// A townsperson standing in front of the billboard's picture: shown or
// not, greets, nods and takes a click.
class KrYTownCharacterBillboard : public KrYTownBillboard {
    VEK_DECLARE_CLASS(KrYTownCharacterBillboard)
    explicit KrYTownCharacterBillboard(const VekString& name = VekString("unnamed"));
    ~KrYTownCharacterBillboard() override;
    bool Update(VekTime dt, f32 t) override;
    bool Render(VekTime dt) override;
    void Hello(bool silent);
    void Nod() { m_Nod = 0.6f; }
    // The cheer: the figure hops for joy until EndJoy eases it back to
    // standing over the blend time; a greeting meanwhile does not end it.
    void Joy();
    void EndJoy(f32 blend);
    // 0 standing, 1 hopping; between while it eases in or out.
    f32 GetJoyWeight() const { return m_JoyWeight; }
    // How high the hop lifts the figure now, in town units.
    f32 JoyLift() const;
    // Speaks the voice line of the path (an empty path stops the voice);
    // the figure talks while the line plays. The stream, or null.
    Vek::SoundStream* Talk(const VekString& path);
    bool IsTalking() const { return m_Talking; }
    static KrYTownCharacterBillboard* ForPerson(s32 person);

    s32 m_Person = 0;
    // The figure's polygon and where it stands, from the billboard's place.
    u32 m_FigurePolygon = 0;
    Vek::Point3D_f32 m_CharPos;
    f32 m_CharScale = 1.0f;
    Vek::Point2D_f32 m_ClickTopLeft, m_ClickBottomRight;
    bool m_Shown = false, m_HouseOpened = false, m_Hovered = false;
    f32 m_Nod = 0, m_Reveal = -1.0f;
    bool m_Talking = false;
    // The hop's clock and how strongly it shows; the weight's change per
    // second (negative while it eases out).
    f32 m_JoyTime = 0, m_JoyWeight = 0, m_JoyRate = 0;

    // The markers over the person: kGossipMarker a new gossip, kServiceMarker
    // a service to buy. A shown marker's fade rises from the person's start
    // value to 1 while the person stands, a hidden one falls to 0; it is
    // drawn while above 0 ("textures\npc.tex").
    static constexpr int kGossipMarker = 0, kServiceMarker = 1;
    // Shows the marker; one still fading restarts neither its fade nor its sound.
    void ShowNotification(int marker);
    f32 m_NotifyFade[2] = {-1.0f, -1.0f};
    bool m_NotifyShown[2] = {};
    f32 m_NotifyStart = 0;
    // Where the markers stand, from the billboard's place.
    Vek::Point3D_f32 m_NotifyPoint;

protected:
    void DrawFigure(f32 s);
    void DrawMarkers();
    void UpdateMarkers(f32 dt);
    Vek::RefPtr<Vek::Texture> m_Markers;
    void UpdateClick();
    void StopVoice();
    Vek::SoundStream* m_Voice = nullptr;
    // Drawing state for the house at the billboard's depth; the art scale.
    f32 BeginHouse();
};

class KrYTownHealerBillboard : public KrYTownCharacterBillboard, public Vek::SingletonEx<KrYTownHealerBillboard> {
    VEK_DECLARE_CLASS(KrYTownHealerBillboard)
    explicit KrYTownHealerBillboard(const VekString& name = VekString("unnamed"));
    static KrYTownHealerBillboard* Get() { return Vek::SingletonEx<KrYTownHealerBillboard>::Get(); }
    bool Update(VekTime dt, f32 t) override;
    bool Render(VekTime dt) override;
    void SetupLayers() override {}
    void OpenDoor();
    // Vial 0 the health vial, 1 the mana vial. Collecting refills the
    // hero's vials of that kind and bursts an orb from it; without collect
    // the vial and its effects go at once.
    void TakeVial(s32 vial, bool collect);
    // The town shows a vial to collect; it pops up once its timer passes 0.
    void ShowVial(s32 vial, f32 timer);
    // Whether the window point lies on a shown vial (hovering collects it).
    bool CursorOnVial(s32 vial) const;
    // The sign's lean in the town's wind.
    f32 SignAngle() const;

    Vek::Point2D_f32 m_DoorTopLeft{523, -305}, m_DoorBottomRight{761, -746};
    // Offsets from the billboard's place, in town units.
    Vek::Point2D_f32 m_VialPos[2] = {{-225, -132}, {-150, -139}};
    Vek::Point2D_f32 m_BarrelTopLeft[2] = {{-248, -165}, {-180, -172}};
    Vek::Point2D_f32 m_BarrelBottomRight[2] = {{-182, -254}, {-120, -254}};
    // The sign's hook.
    Vek::Point2D_f32 m_SignPivot{-120, 60};
    // -100 idle; above -50 active, rising to 1 while shown.
    f32 m_VialTimer[2] = {-100.0f, -100.0f};
    bool m_VialShown[2] = {};
    f32 m_BarrelShake[2] = {};
    f32 m_SwingPhase = 0;
    // Each shown vial's glow and the orb of its last collect, played here.
    Vek::RefPtr<Vek::EffectInstObj> m_VialGlow[2], m_VialOrb[2];

private:
    Vek::EffectInstObj* MakeVialEffect(s32 vial, const char* path) const;
};

// The tavern with its barmaid: the house, its swinging sign and the lit
// windows of the tavern, the fortune teller's house and the cathedral.
class KrYTownBarmaidBillboard : public KrYTownCharacterBillboard, public Vek::SingletonEx<KrYTownBarmaidBillboard> {
    VEK_DECLARE_CLASS(KrYTownBarmaidBillboard)
    explicit KrYTownBarmaidBillboard(const VekString& name = VekString("unnamed"));
    static KrYTownBarmaidBillboard* Get() { return Vek::SingletonEx<KrYTownBarmaidBillboard>::Get(); }
    bool Update(VekTime dt, f32 t) override;
    bool Render(VekTime dt) override;
    void SetupLayers() override {}
    // The sign's lean: wider in a gust and after a click.
    f32 SignAngle() const;

    Vek::Point2D_f32 m_SignPivot{1484, -261};
    f32 m_SwingPhase = 0, m_SignKick = 0;
    Vek::Point2D_f32 m_SignTopLeft{1414, -166}, m_SignBottomRight{1560, -352};

private:
    f32 Gust() const;
};

class KrYTownGypsyBillboard : public KrYTownCharacterBillboard, public Vek::SingletonEx<KrYTownGypsyBillboard> {
    VEK_DECLARE_CLASS(KrYTownGypsyBillboard)
    explicit KrYTownGypsyBillboard(const VekString& name = VekString("unnamed"));
    static KrYTownGypsyBillboard* Get() { return Vek::SingletonEx<KrYTownGypsyBillboard>::Get(); }
    // The wagon, whose click brings her out before she is met.
    static inline const Vek::Point2D_f32 kWagonTopLeft{-400, 400}, kWagonBottomRight{400, -200}, kWagonMiddle{0, 100};
    // The wagon's picture height in art pixels.
    static constexpr f32 kWagonArtHeight = 137, kFigureArtHeight = 116;
    bool Update(VekTime dt, f32 t) override;
    bool Render(VekTime dt) override;
    void SetupLayers() override {}
    // The wagon's vertical scale for the art scale s while it bounces.
    f32 BounceScale(f32 s) const;

    // 1 after a click on the open wagon, falling by 3 a second.
    f32 m_Bounce = 0;
};

class KrYTownSageBillboard : public KrYTownCharacterBillboard, public Vek::SingletonEx<KrYTownSageBillboard> {
    VEK_DECLARE_CLASS(KrYTownSageBillboard)
    explicit KrYTownSageBillboard(const VekString& name = VekString("unnamed"));
    static KrYTownSageBillboard* Get() { return Vek::SingletonEx<KrYTownSageBillboard>::Get(); }
    void SetupLayers() override {}
};
