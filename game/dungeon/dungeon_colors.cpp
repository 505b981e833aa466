// The random recolouring of a level's textures: the colour variant of the
// open game picks a seed per tileset kind, and a recipe of sprite sets of the
// first layer texture (and the whole background) is shifted in hue,
// saturation and lightness with values drawn from it.

#include "engine/core/root/log.h"
#include "engine/graphics/textures/sprite_range.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/graphics/textures/texture_modifier.h"
#include "game/dungeon/kry_dungeon.h"
#include "launcher/core/lum_mod_config.h"

namespace {

// Survive levels: the texture recoloured last and its variant. The texture
// is held weakly: a new one made where a freed one was is another texture.
// (Never destroyed: the weak handle outlives the objects' pool at exit.)
Vek::WeakPtr<Vek::Texture>& LastTexture() {
    static auto* last = new Vek::WeakPtr<Vek::Texture>();
    return *last;
}
u32 g_LastVariant = 0;

constexpr u32 kSeeds[3][7] = {
    {0x0f50c19a, 0x16d75e65, 0x95286e61, 0x13c82f0a, 0x80723ffa, 0xcc7b13db, 0x6e8f41ac},
    {0x3004e23f, 0xaa4e981d, 0x61d402a0, 0xa977a53d, 0xc99c45b8, 0x0520241c, 0xaa77872b},
    {0x691abfe6, 0xdea4e338, 0x28934cc9, 0x7f92f4a0, 0x49f64853, 0xed3c625a, 0x994a838a},
};

class Recolor {
public:
    // A level without a background texture gets no modifier for it (one
    // would have nothing to commit).
    Recolor(Vek::Texture* layer, Vek::Texture* background, u32 seed)
        : m_Random(seed), m_Layer(new Vek::TextureModifier(layer, 1)),
          m_Background(background ? new Vek::TextureModifier(background, 0) : nullptr) {}
    ~Recolor() {
        m_Layer->Commit();
        if (m_Background) m_Background->Commit();
    }
    f32 Draw(f32 a, f32 b) { return a + m_Random.NextFloat01() * (b - a); }
    void Layer(const char* sprites, f32 h, f32 s, f32 l) { m_Layer->Sprites(sprites)->AdjustHSL(h, s, l); }
    void Background(f32 h) {
        if (m_Background) m_Background->Sprites(nullptr, true)->AdjustHSL(h, 0, 0);
    }
    // Each set with a hue of its own.
    void Hues(std::initializer_list<const char*> sets) {
        for (const char* set : sets) Layer(set, Draw(-1, 1), 0, 0);
    }
    // Each set with a hue, then a desaturation of its own.
    void HueSaturations(std::initializer_list<const char*> sets) {
        for (const char* set : sets) {
            const f32 h = Draw(-1, 1);
            Layer(set, h, Draw(-0.2f, 0), 0);
        }
    }
    // Each set with a darkening, a desaturation and a hue of its own.
    void LightSaturationHues(std::initializer_list<const char*> sets) {
        for (const char* set : sets) {
            const f32 l = Draw(-0.05f, 0);
            const f32 s = Draw(-0.2f, 0);
            Layer(set, Draw(-1, 1), s, l);
        }
    }

private:
    Vek::RandomEngine m_Random;
    Vek::RefPtr<Vek::TextureModifier> m_Layer, m_Background;
};

void Kind0(Recolor& r) {
    r.Hues({"1-4;247-255;283-290;421;422", "25",
            "31;32;41;188;195-202;297;298;311-314;364-367;404;419-420;564;565;619;620;641;768;769;782;871;872;97-110;"
            "450;503-505;47-51;72-76;391;393;714;727;729;732;752;681;683;685;686;688;690;783;784;789-794;662-663;"
            "894-899;737;738;746"});
    const f32 h = r.Draw(-1, 1);
    r.Layer("231-234;241;242;368", h, 0, 0);
    r.Background(h);
    r.Hues({"310;394-400", "331;332;340-342;334-339", "642-645;767"});
}

void Kind1(Recolor& r) {
    r.HueSaturations({"1-12;36-47;493", "13-18;19-35;48-51;",
                      "52-57;64-89;98-111;152;153;230-237;280;313-318;322;323;329-332;496-497;507-512;533-544; "
                      "351-354;500-506;156;157;124;125;128;132;133;571"});
    const f32 h = r.Draw(-1, 1);
    r.Layer("241;242;244;278;355;154;155", h, 0, 0);
    r.Background(h);
    r.HueSaturations({"58-63;333-336;339;340;342-345;348;349;361-366", "337;338;346;347", "324;325"});
}

void Kind2(Recolor& r) {
    r.LightSaturationHues(
        {"1-53;273;281;282;161;223", "121-132;154-160;162;167-194;222;275-280;283-290;145-147;300-302"});
    r.Background(r.Draw(-1, 1));
    r.LightSaturationHues({"92;94-99;215-219", "133-136"});
}

}  // namespace

void KryDungeon::RandomColorTextures() {
    if (const LumModConfig* config = LumModConfig::GetIfExists(); config && config->m_DungeonTinting == 0) return;
    Vek::Texture* layer = m_LayerTextures[0].Get();
    const bool changed = layer != LastTexture().Get();
    if (changed) {
        LastTexture().Reset(layer);
        g_LastVariant = 0;
    }
    const u32 variant = GetColorVariant() & 7;
    if (variant == g_LastVariant && !changed) return;
    g_LastVariant = variant;
    if (!changed) {
        // Back to the pixels of the files before another variant is applied.
        if (layer) Vek::TextureManager::Get()->ReloadResource(layer);
        if (m_BackgroundTexture) Vek::TextureManager::Get()->ReloadResource(m_BackgroundTexture.Get());
    }
    Vek::Log(Vek::kLogInfo, "KryDungeon::RandomColorTextures(%d)", s32(variant));
    if (variant == 0) return;
    Recolor recolor(layer, m_BackgroundTexture.Get(),
                    kSeeds[m_TilesetKind >= 0 && m_TilesetKind < 3 ? m_TilesetKind : 0][variant - 1]);
    if (m_TilesetKind == 1)
        Kind1(recolor);
    else if (m_TilesetKind == 2)
        Kind2(recolor);
    else
        Kind0(recolor);
}
