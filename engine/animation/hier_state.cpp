/*
 * Saves and loads a named state as the data of its base group followed by a block that holds only
 * a version number.
 */
#include "engine/animation/hier_state.h"

#include "engine/particles/particle_io.h"

namespace Vek {

VEK_IMPLEMENT_CLASS(HierState, "HierState", ClassSpec<HierState>().ByName().Stored().Base<Object>().Base<IDuplicatable>())

bool HierState::IsSerializable() { return GetName() != "xxxxtouchmenot"; }

bool HierState::Serialize(ObjectSerializator* ser) {
    DynGroupHelper<Object>::Serialize(ser);
    BlockIO io(ser);
    return io.Version(1, 1, 1);
}

}  // namespace Vek
