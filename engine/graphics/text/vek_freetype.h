#pragma once
// The FreeType library of the process and the bytes of every TrueType file,
// read once and shared by the fonts made from it.

#include "engine/core/root/singleton.h"
#include "engine/core/types.h"

#include <map>
#include <vector>

typedef struct FT_LibraryRec_* FT_Library;

namespace Vek {

class VekFreeType : public Singleton<VekFreeType> {
public:
    VekFreeType();
    ~VekFreeType() override;
    static VekFreeType* Get() { return Singleton<VekFreeType>::Get(); }

    // Null when the library could not be initialised.
    FT_Library GetLibrary() const { return m_Library; }

    // The whole file of that resource path, read on first use; each call
    // takes one reference unless noNewReference is set. Null (size 0) when
    // the file is missing, shorter than 10 bytes or cannot be read.
    const u8* GetSharedTTFData(const VekString& name, u32& size, bool noNewReference);
    // Drops one reference; the bytes go with the last one.
    void ReleaseSharedTTFData(const VekString& name);
    // References held on the file's bytes, 0 when they are not loaded.
    u32 GetSharedReferenceCount(const VekString& name) const;

private:
    struct SharedTTFData {
        u32 m_RefCount = 0;
        std::vector<u8> m_Bytes;
    };

    FT_Library m_Library = nullptr;
    std::map<VekString, SharedTTFData> m_Shared;
};

}  // namespace Vek
