#pragma once
// The weighted tree of tile templates a rule set draws from: single tiles
// and groups that scale or normalise the weights of what they hold.

#include "engine/core/object/class.h"

#include <utility>
#include <vector>

class KryTileTemplate;

class KryIRandomTilesReceiver {
public:
    virtual ~KryIRandomTilesReceiver() = default;
    virtual void AddTile(KryTileTemplate* tile, f32 weight) = 0;
};

// Collects the tiles and their total weight.
class SimpleTileReceiver : public KryIRandomTilesReceiver {
public:
    void AddTile(KryTileTemplate* tile, f32 weight) override {
        m_Tiles.emplace_back(tile, weight);
        m_Total += weight;
    }
    std::vector<std::pair<KryTileTemplate*, f32>> m_Tiles;
    f32 m_Total = 0.0f;
};

class KryIRandomTileProvider : public Vek::Object {
    VEK_DECLARE_CLASS(KryIRandomTileProvider)
    explicit KryIRandomTileProvider(const VekString& name = VekString("unnamed")) : Vek::Object(name) {}

    // Hands the provider's tiles and weights to the receiver.
    virtual void ProvideTiles(KryIRandomTilesReceiver* receiver) = 0;
    // The provider that holds the template, or null.
    virtual KryIRandomTileProvider* FindTile(KryTileTemplate* tile) = 0;
};

class KryRandomTile : public KryIRandomTileProvider {
    VEK_DECLARE_CLASS(KryRandomTile)
    explicit KryRandomTile(const VekString& name = VekString("unnamed"));
    ~KryRandomTile() override;

    bool Serialize(Vek::ObjectSerializator* ser) override;
    void PostLoad() override;
    void ProvideTiles(KryIRandomTilesReceiver* receiver) override;
    KryIRandomTileProvider* FindTile(KryTileTemplate* tile) override;

    KryTileTemplate* GetTileTemplate() const;
    void SetTileTemplate(KryTileTemplate* tile);

    f32 m_Weight = 1.0f;

private:
    Vek::RefPtr<KryTileTemplate> m_TileTemplate;
    KryTileTemplate* m_LoadedTemplate = nullptr;
};

class KryRandomTileGroup : public Vek::DynGroupHelper<KryIRandomTileProvider>, public Vek::IDuplicatable {
    VEK_DECLARE_CLASS(KryRandomTileGroup)
    explicit KryRandomTileGroup(const VekString& name = VekString("unnamed"));
    ~KryRandomTileGroup() override;

    bool Serialize(Vek::ObjectSerializator* ser) override;
    // Mode 0: each tile's weight times WeightMod; any other mode: the weights
    // normalised so that the whole group weighs WeightMod.
    void ProvideTiles(KryIRandomTilesReceiver* receiver) override;
    KryIRandomTileProvider* FindTile(KryTileTemplate* tile) override;

    f32 m_WeightMod = 1.0f;
    u8 m_Mode = 0;

private:
    Vek::StdListDynGroup<KryIRandomTileProvider> m_Tiles;
};
