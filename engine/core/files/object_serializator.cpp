#include "engine/core/files/object_serializator.h"

#include "engine/core/object/class.h"

namespace Vek {

VEK_IMPLEMENT_CLASS(ObjectSerializator, "ObjectSerializator", ClassSpec<ObjectSerializator>().Base<RefObj>())

u32 ObjectSerializator::SerializeBools(bool* values, u32 count) {
    const bool loading = IsLoading();
    u32 total = 0;
    for (u32 i = 0; i < count; ++i) {
        u8 b = values[i] ? 1 : 0;
        u32 n = SerializeBytes(&b, 1);
        if (loading) values[i] = n == 1 && b != 0;
        total += n;
    }
    return total;
}

namespace {

thread_local bool t_LoadingObjectFile = false;

}  // namespace

bool IsLoadingObjectFile() { return t_LoadingObjectFile; }

ObjectFileLoadScope::ObjectFileLoadScope() : m_Previous(t_LoadingObjectFile) {
    t_LoadingObjectFile = true;
}

ObjectFileLoadScope::~ObjectFileLoadScope() { t_LoadingObjectFile = m_Previous; }

}  // namespace Vek
