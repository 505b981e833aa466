#pragma once
// The town's night sky and its trees: the clouds billboard (haze bands,
// drifting clouds and the moon, whose cover by the clouds it measures) and
// the trees that sway in the town's wind.

#include "engine/core/object/app_object.h"
#include "engine/core/root/random.h"
#include "game/town/kry_town_billboards.h"

#include <memory>

struct KryTownCloud {
    f32 m_X = 0, m_Y = 0, m_Height = 0, m_Scale = 1.0f;
    s8 m_Polygon = 6;
    // The polygon's pixel width times the scale, less its hot spot.
    f32 m_RightReach = 0;
    f32 m_Angle = 0, m_Phase = 0, m_BaseHeight = 0;
};

class KrYTownCloudsBillboard : public KrYTownBillboard, public Vek::SingletonEx<KrYTownCloudsBillboard> {
    VEK_DECLARE_CLASS(KrYTownCloudsBillboard)
    static constexpr u32 kCloudCount = 30;
    static constexpr u32 kGridX = 10, kGridY = 5;

    explicit KrYTownCloudsBillboard(const VekString& name = VekString("unnamed"));
    ~KrYTownCloudsBillboard() override;
    static KrYTownCloudsBillboard* Get() { return Vek::SingletonEx<KrYTownCloudsBillboard>::Get(); }

    // The base record, then u8 version 1, the haze colours (2 x 4 x u32)
    // and the three cloud speeds.
    bool Serialize(Vek::ObjectSerializator* ser) override;
    bool Update(VekTime dt, f32 t) override;
    bool Render(VekTime dt) override;
    void InitFromFrames() override;
    void SetupLayers() override;

    void BuildHazeGrid();
    // n new clouds left of the billboard; spread over its width unless at
    // the edge. The list stays sorted by height.
    void CreateClouds(u32 n, bool atEdge);
    // Which of the five moon points the clouds cover, as drawn now.
    void MeasureMoonCover();
    // 1, less 0.2 for each covered moon point of the last measure.
    f32 GetMoonVisibility() const;
    // The drift of a cloud of that height in the town's present wind.
    f32 CloudSpeed(f32 height) const;
    const std::vector<std::unique_ptr<KryTownCloud>>& GetClouds() const { return m_Clouds; }
    std::vector<std::unique_ptr<KryTownCloud>>& Clouds() { return m_Clouds; }
    const Vek::BasicVertex* HazeGrid(u32 band) const { return band == 0 ? m_Haze1 : m_Haze2; }
    // The haze colours of both bands and the moon's clear ring in band 1.
    void ColourHaze();
    void SetCurveOffset(f32 c);

    f32 m_CurveOffset = 200.0f;
    Vek::Point2D_f32 m_MoonPosition{44, 170};
    f32 m_MoonScale = 1.0f;
    f32 m_MoonHaloSize = 0.02f, m_MoonFalloffSize = 0.1f;
    u32 m_Haze1Colors[4] = {0xFF804000u, 0xFF804000u, 0xFF804000u, 0xFF804000u};
    u32 m_Haze2Colors[4] = {0x800080C0u, 0x800080C0u, 0xFFFFFFFFu, 0xFFFFFFFFu};
    Vek::Point3D_f32 m_CloudOffset;
    Vek::Point2D_f32 m_MoonPoint{44, 170};
    f32 m_CloudSpeedNormal = 50.0f, m_CloudSpeedHurricane = 100.0f, m_CloudSpeedVariation = 500.0f;
    f32 m_CloudFog = 0;
    bool m_RenderClouds = true, m_RenderHaze1 = true, m_RenderHaze2 = true, m_RenderMoon = true;
    bool m_MoonCovered[5] = {};

private:
    f32 MoonHalfSize() const;
    void DrawBand(const Vek::BasicVertex* grid);
    Vek::RefPtr<Vek::Texture> m_HazeTexture;
    Vek::BasicVertex m_Haze1[kGridX * kGridY] = {}, m_Haze2[kGridX * kGridY] = {};
    std::vector<std::unique_ptr<KryTownCloud>> m_Clouds;
    Vek::RandomEngine m_Random;
};

// A tree that leans about its anchor by noise, its clock running faster and
// its lean pushed further in a gust.
class KrYTownTreeBillboard : public KrYTownBillboard {
    VEK_DECLARE_CLASS(KrYTownTreeBillboard)
    explicit KrYTownTreeBillboard(const VekString& name = VekString("unnamed"));

    // u8 version 1, the base record, the anchor, noise offset, skew scale,
    // smooth move, overwrite, the own skew range.
    bool Serialize(Vek::ObjectSerializator* ser) override;
    bool Update(VekTime dt, f32 t) override;
    bool Render(VekTime dt) override;
    void SetPosition(const Vek::Point3D_f32& p) override;
    void SetInterpolation(f32 t, bool snap) override;
    void InitFromFrames() override;
    void SetupLayers() override {}
    // The lean at the present noise clock and wind.
    f32 SkewAngle() const;

    Vek::Point3D_f32 m_TargetPos, m_Velocity;
    Vek::Point2D_f32 m_Anchor;
    f32 m_SkewNoiseOffset = 0, m_SkewScale = 1.0f;
    f32 m_SkewMin = 0, m_SkewMax = 0;
    f32 m_SkewAngle = 0;
    bool m_OverwriteSkew = false, m_SmoothMove = false;
};

class KryTown;

// Shafts of moonlight from the moon's point on the screen: a fan for each
// place the camera visits (1 the heroes, 2 the town, 3 the cathedral), the
// rays flickering by noise, each fan as strong as the camera's depth, the
// moon's cover and the town's cover ask.
class KryTownVolumetric : public Vek::AppObject, public Vek::SingletonEx<KryTownVolumetric> {
    VEK_DECLARE_CLASS(KryTownVolumetric)
    explicit KryTownVolumetric(const VekString& name = VekString("unnamed"));
    static KryTownVolumetric* Get() { return Vek::SingletonEx<KryTownVolumetric>::Get(); }
    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;
    // places 0..2 one place, 3 all; kind 0 cover, 1 moon, -1 both.
    void SetFactor(f32 value, s32 places, s32 kind);
    // The targets of the three fans for the camera at depth z.
    void Targets(f32 z, f32 out[3]);
    // The fans' powers follow their targets (at once the first time).
    void Follow(f32 z, f32 dt);
    f32 GetLargestPower() const;

    KryTown* m_Town = nullptr;
    Vek::Point2D_f32 m_LightPoint;
    f32 m_TownDepth = 0, m_CathedralDepth = 0;
    f32 m_Power[3] = {-1.0f, -1.0f, -1.0f};
    f32 m_PowerVelocity[3] = {};
    f32 m_Cover[3] = {1.0f, 1.0f, 1.0f}, m_Moon[3] = {1.0f, 1.0f, 1.0f};
    f32 m_ScaleMultiplier[3] = {37.0f, 24.0f, 24.0f};
    f32 m_Time = 0;

private:
    Vek::RefPtr<Vek::Texture> m_Hazes;
};
