#pragma once
// The manager of the data tables, with the string pools their texts use.

#include "engine/core/resources/data_matrix.h"
#include "engine/core/resources/resource_manager.h"
#include "engine/core/root/singleton.h"

namespace Vek {

class MatrixManager : public ResourceManager<DataMatrix>, public Singleton<MatrixManager> {
    VEK_DECLARE_CLASS(MatrixManager)
    using StringPool = MatrixMemory::StringPool;

    MatrixManager();
    static MatrixManager* Get() { return Singleton<MatrixManager>::Get(); }

    // Sets the table's reloading byte while it loads again.
    bool ReloadResource(Object* resource) override;
    s32 GetReleaseOrder() override { return 0; }
    // The null matrix, one reference added.
    DataMatrix* GetDefaultResource() override { return DataMatrix::GetNullMatrix(); }

    // count blocks of blockSize bytes (at least 4), replacing a pool of that size.
    void AddStringPool(s32 count, s32 blockSize);
    // length counts the terminator.
    char* AllocString(s32 length);
    void FreeString(const char* text);

    // Outlives the manager while tables still use it.
    std::shared_ptr<MatrixMemory> m_Memory = std::make_shared<MatrixMemory>();
};

}  // namespace Vek
