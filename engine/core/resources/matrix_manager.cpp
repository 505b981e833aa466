/*
 * Registers the manager of the DataMatrix tables with the class system and the root, and puts a
 * lock in front of the string pools. The string methods each take the mutex of the shared
 * MatrixMemory, which does no locking itself.
 */
#include "engine/core/resources/matrix_manager.h"

#include "engine/core/object/property.h"

namespace Vek {

namespace {

void RegisterMatrixManagerProperties(CppClass* c) {
    c->AddGroupProperty(new GroupProperty("Matrices", 0, 0, DataMatrix::StaticGetClass()));
}

}  // namespace

VEK_IMPLEMENT_CLASS(MatrixManager, "MatrixManager",
                    ClassSpec<MatrixManager>().Props(&RegisterMatrixManagerProperties).Base<ResourceManagerBase>())

MatrixManager::MatrixManager() { InsertIntoRoot(); }

bool MatrixManager::ReloadResource(Object* resource) {
    DataMatrix* table = VekCast<DataMatrix>(resource);
    if (table) table->m_Reloading = 1;
    bool ok = ResourceManager<DataMatrix>::ReloadResource(resource);
    if (table) table->m_Reloading = 0;
    return ok;
}

void MatrixManager::AddStringPool(s32 count, s32 blockSize) {
    // The mutex is not recursive: a thread that already holds it must call m_Memory directly, as
    // coming through here would lock it twice.
    std::lock_guard<std::mutex> lock(m_Memory->m_Mutex);
    m_Memory->AddStringPool(count, blockSize);
}

char* MatrixManager::AllocString(s32 length) {
    std::lock_guard<std::mutex> lock(m_Memory->m_Mutex);
    return m_Memory->AllocString(length);
}

void MatrixManager::FreeString(const char* text) {
    std::lock_guard<std::mutex> lock(m_Memory->m_Mutex);
    m_Memory->FreeString(text);
}

}  // namespace Vek
