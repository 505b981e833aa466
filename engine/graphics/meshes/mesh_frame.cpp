/*
 * Reads and writes one key frame in a fixed order: version, vertices, time, then the base class
 * data.
 */
#include "engine/graphics/meshes/mesh_frame.h"

#include "engine/core/object/property.h"
#include "engine/core/root/log.h"

namespace Vek {

namespace {

void RegisterFrameProps(CppClass* c) { c->AddValueProperty(MakeGetSetProp<&MeshFrame::GetTime, &MeshFrame::SetTime>("Time")); }

}  // namespace

VEK_IMPLEMENT_CLASS(MeshFrame, "MeshFrame",
                    ClassSpec<MeshFrame>().ByName().Stored()
                        .Props(&RegisterFrameProps).Base<Object>())

bool MeshFrame::Serialize(ObjectSerializator* ser) {
    // Checked before the version byte, so a refused save writes nothing.
    if (!ser->IsLoading() && m_Vertices.empty())
        return LogFailure(kLogWarning, "Mesh::SaveMesh() -> The Mesh is not initialized!!!");
    u8 version = 1;
    if (ser->SerializeBytes(&version, 1) != 1 || version != 1) return false;
    if (!SerializeMeshVertices(ser, m_Vertices, "MeshFrame::Serialize") || ser->Serialize32(&m_Time, 1) != 1)
        return false;
    // Blend subtracts and divides key times, so one that is not finite is replaced by 0 on
    // loading.
    if (ser->IsLoading()) m_Time = MeshValueInRange(m_Time);
    return DynGroupHelper<Object>::Serialize(ser);
}

}  // namespace Vek
