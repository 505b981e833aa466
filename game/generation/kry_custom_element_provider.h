#pragma once
// An element made by code, not by files: each instantiation hands the next
// of the objects its creator supplied to the build (the last one first), so
// that a populator places pre-made objects. It has no build-mod window.

#include "game/dungeon/objects/kry_dung_obj.h"
#include "game/generation/kry_tileset_element.h"

#include <vector>

class KryCustomElementProvider : public KryTilesetElement {
    VEK_DECLARE_CLASS(KryCustomElementProvider)
    // The creator keeps the vector alive while the element is instantiated.
    explicit KryCustomElementProvider(std::vector<Vek::RefPtr<KryDungObj>>* objects,
                                      const VekString& name = VekString("unnamed"));

    void Instantiate(KryLevelGeometryBuilder* context) override;

    std::vector<Vek::RefPtr<KryDungObj>>* m_Objects = nullptr;
};
