/*
 * Keeps a dungeon theme together: seven groups of objects, the layer textures, the sub-tile stride
 * and a few colours. The constructor ties each group to a fixed index, and the property
 * registration and InsertObject rely on the same numbering. Serialize passes the groups to the
 * base class first and then handles the theme's own values in a versioned block. DrawChannelValues
 * turns the current rule set into channel values, and the build mod kept here is what elements
 * compare their windows with.
 */
#include "game/generation/kry_tileset.h"

#include "engine/core/object/property.h"
#include "engine/core/root/log.h"
#include "game/generation/kry_group_element.h"
#include "game/generation/kry_prefab.h"
#include "game/generation/kry_random_rule_set.h"
#include "game/generation/kry_record_io.h"
#include "game/generation/kry_tileset_element.h"
#include "game/generation/kry_tileset_manager.h"

#include <algorithm>

namespace {

// The property takes plain function pointers that have no layer argument, so the layer index is
// fixed as a template argument and each layer gets its own pair of functions.
template <u32 N>
Vek::Texture* GetLayer(KryTileset* t) {
    return t->GetLayerTexture(N);
}

template <u32 N>
bool SetLayer(KryTileset* t, Vek::Texture* const& texture) {
    t->SetLayerTexture(N, texture);
    return true;
}

using TexturePropOfTileset = Vek::GetSetPointerProp<KryTileset, Vek::Texture>;

template <u32 N>
void AddLayerProp(Vek::CppClass* c, const char* name) {
    c->AddValueProperty(new TexturePropOfTileset(name, &GetLayer<N>, &SetLayer<N>, false, Vek::Texture::StaticGetClass()));
}

void RegisterTilesetProps(Vek::CppClass* c) {
    using T = KryTileset;
    // The two arrays run in parallel, and the position in them is the group index passed to
    // GroupProperty. The order must therefore match the k...Group constants and the constructor's
    // list: entry 5 is "Connectors", holds KryConnector and is kConnectorsGroup. A new group needs
    // an entry in each array and a higher loop bound.
    const char* groups[] = {"Templates", "Prefabs - Walls", "Prefabs - Floor", "Prefabs - Misc & Props",
                            "Prefabs - Work", "Connectors", "Dungeon Generators"};
    Vek::Class* members[] = {KryTileTemplate::StaticGetClass(), KryPrefab::StaticGetClass(),
                             KryPrefab::StaticGetClass(),       KryPrefab::StaticGetClass(),
                             KryPrefab::StaticGetClass(),       KryConnector::StaticGetClass(),
                             KryRandomRuleSet::StaticGetClass()};
    for (s32 g = 0; g < 7; ++g) c->AddGroupProperty(new Vek::GroupProperty(groups[g], 0, g, members[g]));
    c->AddValueProperty(new Vek::MemberProp<Vek::Point2D_s32>("SubTile Stride", Vek::MemberOffset(&T::m_SubTileStride)));
    c->AddValueProperty(new Vek::MemberProp<Vek::Color>("Footstep Color Dark", Vek::MemberOffset(&T::m_FootstepColorDark)));
    c->AddValueProperty(new Vek::MemberProp<Vek::Color>("Footstep Color Gold", Vek::MemberOffset(&T::m_FootstepColorGold)));
    c->AddValueProperty(new Vek::MemberProp<Vek::Color>("Ambient Light", Vek::MemberOffset(&T::m_AmbientLight)));
    AddLayerProp<0>(c, "Tex 0 - Pre-Floor");
    AddLayerProp<1>(c, "Tex 1 - Floor");
    AddLayerProp<2>(c, "Tex 2 - Floor Ov.");
    AddLayerProp<3>(c, "Tex 3 - Path");
    AddLayerProp<4>(c, "Tex 4 - Path Ov.");
    AddLayerProp<5>(c, "Tex 5 - Shadows");
    AddLayerProp<6>(c, "Tex 6 - Walls back");
    AddLayerProp<7>(c, "Tex 7 - Walls front_sort");
    AddLayerProp<8>(c, "Tex 8 - Walls back_sort");
    c->AddValueProperty(Vek::MakeGetSetProp<&T::GetBackgroundTexture, &T::SetBackgroundTexture>(
        "Background texture", Vek::Texture::StaticGetClass()));
    c->AddValueProperty(Vek::MakeGetSetProp<&T::GetCurrentRuleSet, &T::SetCurrentRuleSet>(
        "Cur. ruleset", KryRandomRuleSet::StaticGetClass()));
    c->AddValueProperty(Vek::MakeGetSetProp<&T::GetBuildMod, &T::SetBuildMod>("Build Mod"));
}

}  // namespace

VEK_IMPLEMENT_CLASS(KryTileset, "KryTileset",
                    Vek::ClassSpec<KryTileset>().ByName().Stored().Manager(&KryTilesetManagerGetter)
                        .Props(&RegisterTilesetProps).Base<Vek::Object>().Base<Vek::IDuplicatable>())

KryTileset::KryTileset(const VekString& name) : Vek::DynGroupHelper<Vek::Object>(name) {
    // The position in this list becomes the group index, so reordering it would put objects into
    // the wrong group and break the check in InsertObject.
    Vek::IDynGroup* groups[] = {&m_Templates,   &m_PrefabsWalls, &m_PrefabsFloor, &m_PrefabsMisc,
                                &m_PrefabsWork, &m_Connectors,   &m_Generators};
    SetGroupCount(7);
    for (u32 g = 0; g < 7; ++g) {
        SetGroup(g, groups[g]);
        groups[g]->m_Flags = Vek::kGroupHoldsRefs | Vek::kGroupSerialized;
    }
}

// Textures and the weak pointer to the rule set are let go before the groups release their
// members, so the tileset no longer points at a rule set while its generators group is being
// emptied.
KryTileset::~KryTileset() {
    Vek::LogScope scope(Vek::kLogInfo, "Destroying KryTileset");
    for (auto& texture : m_LayerTextures) texture = nullptr;
    m_BackgroundTexture = nullptr;
    m_CurrentRuleSet.Reset();
    ReleaseGroups(false);
}

KryRandomRuleSet* KryTileset::GetCurrentRuleSet() const { return m_CurrentRuleSet.Get(); }

void KryTileset::SetCurrentRuleSet(KryRandomRuleSet* ruleSet) { m_CurrentRuleSet = ruleSet; }

// Element windows span 0 to 1, so a value outside is pulled to the nearer end: 1.3 is stored as
// 1.0 and -0.2 as 0.0.
void KryTileset::SetBuildMod(const f32& mod) { m_BuildMod = std::clamp(mod, 0.0f, 1.0f); }

// Integer division drops the fraction: a stride of (25, 10) gives 2 here, while GetVerticalScale
// gives 2.5.
s64 KryTileset::GetStrideRatio() const {
    return m_SubTileStride.m_Y != 0 ? s64(m_SubTileStride.m_X) / s64(m_SubTileStride.m_Y) : 0;
}

// A stride without height yields the neutral scale 1 rather than 0, unlike GetStrideRatio, so
// scaling by the result leaves lengths unchanged.
f32 KryTileset::GetVerticalScale() const {
    return m_SubTileStride.m_Y != 0 ? f32(m_SubTileStride.m_X) / f32(m_SubTileStride.m_Y) : 1.0f;
}

// The order of the calls is the file layout, for writing as well as reading, so a new field
// belongs at the end behind a higher version. The build mod, the current rule set and the channel
// values are not part of this block.
bool KryTileset::Serialize(Vek::ObjectSerializator* ser) {
    Vek::DynGroupHelper<Vek::Object>::Serialize(ser);
    Vek::BlockIO io(ser);
    u8 version = 3;
    if (!io.Version(3, 1, 3, &version)) return false;
    io.S32(m_SubTileStride.m_X).S32(m_SubTileStride.m_Y);
    // The stride divides screen heights and scales path lengths.
    if (io.Ok() && io.Loading() &&
        (m_SubTileStride.m_X <= 0 || m_SubTileStride.m_Y <= 0 || m_SubTileStride.m_X > KryRecordIO::kMaxCoordinate ||
         m_SubTileStride.m_Y > KryRecordIO::kMaxCoordinate)) {
        Vek::Log(Vek::kLogError, "KryTileset::Load -> Bad sub-tile stride (%d, %d)", m_SubTileStride.m_X,
                 m_SubTileStride.m_Y);
        return false;
    }
    // The count goes into the file ahead of the textures, which lets a file with a different
    // number of layers still load, with a warning.
    u8 layers = u8(kLayerCount);
    io.U8(layers);
    if (io.Ok() && io.Loading() && layers != kLayerCount)
        Vek::Log(Vek::kLogWarning, "KryTileset::Load -> Layer count mismatch: %d vs %d in file", s32(kLayerCount),
                 s32(layers));
    // Runs over the file's count, not the class's. With 11 layers in the file, 0 to 8 are kept and
    // the last two are read into a throwaway string, so the background texture is still read from
    // its right place. With 7 in the file, layers 7 and 8 keep what they held.
    for (u32 layer = 0; layer < layers && io.Ok(); ++layer) {
        if (layer < kLayerCount) {
            io.TextureRef(m_LayerTextures[layer]);
        } else {
            bool present = false;
            VekString dropped;
            io.OptionalString(present, dropped);
        }
    }
    io.TextureRef(m_BackgroundTexture);
    // Version 1 has neither footstep colours nor ambient light, and version 2 lacks only the
    // ambient light. When such a file is loaded the missing colours are set to the same values as
    // the member defaults in the header.
    if (version >= 2) {
        io.ColorValue(m_FootstepColorDark).ColorValue(m_FootstepColorGold);
    } else if (io.Loading()) {
        m_FootstepColorDark = Vek::Color(32, 32, 32, 255);
        m_FootstepColorGold = Vek::Color(218, 165, 32, 128);
    }
    if (version >= 3)
        io.ColorValue(m_AmbientLight);
    else if (io.Loading())
        m_AmbientLight = Vek::Color(16, 16, 16, 255);
    return io.Ok();
}

// The class is compared for equality, not kinship, so a tile template is refused by the wall and
// floor groups although it can be used as a KryPrefab. A null object or a refused one returns
// VEK_GROUP_NONE and leaves the groups as they were.
VekGroup KryTileset::InsertObject(Vek::Object* obj, VekGroup group, u32 flags, Vek::RefObj* param) {
    if (!obj) return VEK_GROUP_NONE;
    if ((group == kPrefabsWallsGroup || group == kPrefabsFloorGroup) &&
        obj->GetClass() != KryPrefab::StaticGetClass()) {
        Vek::Log(Vek::kLogWarning, "Can't insert anything else than Prefabs into Perfab groups");
        return VEK_GROUP_NONE;
    }
    return Vek::DynGroupHelper<Vek::Object>::InsertObject(obj, group, flags, param);
}

// A null argument keeps the rule set chosen earlier. That one is held weakly, so it can be gone by
// now; all channels then become 0 and nothing is drawn from the generator.
void KryTileset::DrawChannelValues(Vek::RandomEngine& random, KryRandomRuleSet* ruleSet) {
    if (ruleSet) m_CurrentRuleSet = ruleSet;
    KryRandomRuleSet* current = m_CurrentRuleSet.Get();
    if (!current) {
        Vek::Log(Vek::kLogWarning, "Current Ruleset is empty in tileset");
        std::fill(std::begin(m_ChannelValues), std::end(m_ChannelValues), u8(0));
        return;
    }
    // Each channel with a non-empty list uses up one draw: a list of 4 and a draw of 10 pick entry
    // 2. An empty list gives 0 without a draw, so filling or emptying a list shifts the results of
    // later draws for the same seed.
    for (u32 i = 0; i < kChannelCount; ++i) {
        const std::vector<u8>& list = current->m_VersionLists[i];
        m_ChannelValues[i] = list.empty() ? u8(0) : list[random.Next() % u32(list.size())];
    }
}

std::vector<KryTileTemplate*> KryTileset::GetTemplates() const { return m_Templates.Members(); }

// Tile templates carry functions besides their elements, so both are visited. Connectors and rule
// sets are not.
void KryTileset::PrepareFiles() {
    auto prepare = [](KryPrefab* prefab) {
        for (const KryTilesetElement* e : prefab->GetElements()) e->PrepareFiles();
    };
    for (KryTileTemplate* t : m_Templates.Members()) {
        prepare(t);
        for (const KryTileFunction* f : t->GetFunctions()) f->PrepareFiles();
    }
    for (auto* group : {&m_PrefabsWalls, &m_PrefabsFloor, &m_PrefabsMisc, &m_PrefabsWork})
        for (KryPrefab* p : group->Members()) prepare(p);
}

// Copies the pointers out of the group's list without taking references, so they are good only
// while the rule sets live.
std::vector<KryRandomRuleSet*> KryTileset::GetRuleSets() const {
    return std::vector<KryRandomRuleSet*>(m_Generators.Members().begin(), m_Generators.Members().end());
}

// Compares names in group order; with duplicate names the first member wins, and null means no
// match.
KryRandomRuleSet* KryTileset::FindRuleSet(const VekString& name) {
    for (KryRandomRuleSet* r : m_Generators.Members())
        if (r->GetName() == name) return r;
    return nullptr;
}

KryTileTemplate* KryTileset::FindTemplate(const VekString& name) {
    for (KryTileTemplate* t : m_Templates.Members())
        if (t->GetName() == name) return t;
    return nullptr;
}
