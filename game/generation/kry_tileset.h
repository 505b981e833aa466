#pragma once
// A dungeon theme: the tile templates maps are grown from, the prefabs that
// tiles and prefabs place, the connectors that join tiles, the rule sets
// that drive the generator, the nine layer textures the level is drawn in
// and a few colours. Shared by every level of the theme (KryTilesetManager).

#include "engine/core/object/dyn_group_helper.h"
#include "engine/core/root/color.h"
#include "engine/core/root/point.h"
#include "engine/core/root/random.h"
#include "engine/graphics/textures/texture.h"
#include "game/generation/kry_prefab.h"

class KryRandomRuleSet;

class KryTileset : public Vek::DynGroupHelper<Vek::Object>, public Vek::IDuplicatable {
    VEK_DECLARE_CLASS(KryTileset)
    static constexpr VekGroup kTemplatesGroup = 0;
    static constexpr VekGroup kPrefabsWallsGroup = 1;
    static constexpr VekGroup kPrefabsFloorGroup = 2;
    static constexpr VekGroup kPrefabsMiscGroup = 3;
    static constexpr VekGroup kPrefabsWorkGroup = 4;
    static constexpr VekGroup kConnectorsGroup = 5;
    static constexpr VekGroup kGeneratorsGroup = 6;
    static constexpr u32 kLayerCount = 9;
    static constexpr u32 kChannelCount = 10;

    explicit KryTileset(const VekString& name = VekString("unnamed"));
    ~KryTileset() override;

    bool Serialize(Vek::ObjectSerializator* ser) override;
    // Groups 1 and 2 take plain prefabs only.
    VekGroup InsertObject(Vek::Object* obj, VekGroup group = VEK_GROUP_DEFAULT, u32 flags = 0,
                          Vek::RefObj* param = nullptr) override;

    // Takes the rule set (when given) as the current one and draws the ten
    // channel values of a new level from its version lists.
    void DrawChannelValues(Vek::RandomEngine& random, KryRandomRuleSet* ruleSet);

    Vek::Texture* GetLayerTexture(u32 layer) const { return layer < kLayerCount ? m_LayerTextures[layer].Get() : nullptr; }
    void SetLayerTexture(u32 layer, Vek::Texture* texture) {
        if (layer < kLayerCount) m_LayerTextures[layer] = texture;
    }
    Vek::Texture* GetBackgroundTexture() const { return m_BackgroundTexture.Get(); }
    void SetBackgroundTexture(Vek::Texture* texture) { m_BackgroundTexture = texture; }
    KryRandomRuleSet* GetCurrentRuleSet() const;
    void SetCurrentRuleSet(KryRandomRuleSet* ruleSet);
    f32 GetBuildMod() const { return m_BuildMod; }
    // Kept within [0, 1].
    void SetBuildMod(const f32& mod);
    // Stride x / stride y truncated to an integer (0 for a stride without height).
    s64 GetStrideRatio() const;
    // Stride x / stride y as floats: the level's vertical scale.
    f32 GetVerticalScale() const;

    // A group's members in order.
    std::vector<KryTileTemplate*> GetTemplates() const;
    std::vector<KryRandomRuleSet*> GetRuleSets() const;
    KryRandomRuleSet* FindRuleSet(const VekString& name);
    KryTileTemplate* FindTemplate(const VekString& name);
    // Names ahead the pictures and sounds that the elements of its tiles and
    // prefabs load as a level is built or read.
    void PrepareFiles();

    Vek::Point2D_s32 m_SubTileStride{20, 10};
    Vek::Color m_FootstepColorDark{32, 32, 32, 255};
    Vek::Color m_FootstepColorGold{218, 165, 32, 128};
    Vek::Color m_AmbientLight{16, 16, 16, 255};
    Vek::RefPtr<Vek::Texture> m_LayerTextures[kLayerCount];
    Vek::RefPtr<Vek::Texture> m_BackgroundTexture;
    Vek::WeakPtr<KryRandomRuleSet> m_CurrentRuleSet;
    u8 m_ChannelValues[kChannelCount] = {};
    f32 m_BuildMod = 0.0f;

private:
    Vek::StdVectorDynGroup<KryTileTemplate> m_Templates;
    Vek::StdListDynGroup<KryPrefab> m_PrefabsWalls;
    Vek::StdListDynGroup<KryPrefab> m_PrefabsFloor;
    Vek::StdListDynGroup<KryPrefab> m_PrefabsMisc;
    Vek::StdListDynGroup<KryPrefab> m_PrefabsWork;
    Vek::StdListDynGroup<KryConnector> m_Connectors;
    Vek::StdListDynGroup<KryRandomRuleSet> m_Generators;
};
