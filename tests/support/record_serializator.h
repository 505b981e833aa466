#pragma once
// A serializator over a byte array for the data block one object writes
// alone (its Serialize, without children or object-file records).

#include "engine/core/files/object_serializator.h"
#include "engine/core/files/vector_file.h"

#include <string>
#include <vector>

namespace VekTest {

class RecordSerializator : public Vek::ObjectSerializator {
public:
    explicit RecordSerializator(bool loading) : m_Loading(loading) {}
    void AddChild(Vek::Object* obj, VekGroup) override { m_Children.push_back(obj); }
    void ResetChildren() override {}
    bool IsLoading() override { return m_Loading; }
    u8 GetVersion() override { return 1; }
    Vek::File* GetStream() override { return m_File.Get(); }
    u32 SerializeBytes(void* buffer, u32 count) override;
    bool SerializeString(VekString& text) override;
    u32 WriteU32(Vek::Object*) override { return 0; }
    bool SerializeObjectPointer(void**, const Vek::Class*) override { return false; }

    bool m_Loading;
    Vek::RefPtr<Vek::VectorFile> m_File = Vek::RefPtr<Vek::VectorFile>(new Vek::VectorFile);
    std::vector<Vek::Object*> m_Children;
};

// The block obj writes; empty when its Serialize fails.
std::string SaveBlock(Vek::Object* obj);
// Reads a block into obj: false when Serialize fails or leaves bytes unread.
bool LoadBlock(Vek::Object* obj, const std::string& bytes);

}  // namespace VekTest
