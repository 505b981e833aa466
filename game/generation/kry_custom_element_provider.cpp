/*
 * Hands one ready-made object to the level build per call, consuming the creator's vector from the
 * back.
 */
#include "game/generation/kry_custom_element_provider.h"

#include "game/dungeon/kry_level_geometry_builder.h"

VEK_IMPLEMENT_CLASS(KryCustomElementProvider, "KryCustomElementProvider",
                    Vek::ClassSpec<KryCustomElementProvider>().Base<KryTilesetElement>())

KryCustomElementProvider::KryCustomElementProvider(std::vector<Vek::RefPtr<KryDungObj>>* objects, const VekString& name)
    : KryTilesetElement(name), m_Objects(objects) {}

void KryCustomElementProvider::Instantiate(KryLevelGeometryBuilder* context) {
    if (!context || !m_Objects || m_Objects->empty()) return;
    // Moved into a local reference before the pop, so the object stays alive while it is being
    // registered.
    Vek::RefPtr<KryDungObj> obj = std::move(m_Objects->back());
    m_Objects->pop_back();
    context->RegisterElementObj(obj.Get(), nullptr);
}
