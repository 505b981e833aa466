#pragma once
// Lets the video kit read an engine file, from any package.

#include "compat/video/video_source.h"
#include "engine/core/files/file.h"

namespace Vek {

class TheoraVekFileDataSource : public video::DataSource {
public:
    // Takes over the caller's reference to the file; released when the source goes.
    explicit TheoraVekFileDataSource(File* file) : m_File(file) {}
    ~TheoraVekFileDataSource() override;

    std::string FormatName() const override { return "Theora"; }
    int64_t Size() override { return m_File->GetSize(); }
    int64_t Position() override { return m_File->Seek(0, 1); }
    int Read(void* buffer, int count) override;
    void Seek(int64_t position) override;
    std::string Description() override { return m_File->GetName(); }

private:
    File* m_File;
};

}  // namespace Vek
