#pragma once
// Where a clip reads its Ogg data from. The clip owns its source and reads it
// from one thread at a time.

#include <cstdint>
#include <string>
#include <vector>

namespace video {

class DataSource {
public:
    virtual ~DataSource() = default;
    // "Theora": the only format clips are made from.
    virtual std::string FormatName() const = 0;
    virtual int64_t Size() = 0;
    virtual int64_t Position() = 0;
    // Bytes read; 0 at the end of the data, negative on failure.
    virtual int Read(void* buffer, int count) = 0;
    virtual void Seek(int64_t position) = 0;
    // Names the source in log lines.
    virtual std::string Description() = 0;
};

// Bytes kept in memory.
class MemorySource : public DataSource {
public:
    MemorySource(std::vector<uint8_t> bytes, std::string description)
        : m_Bytes(std::move(bytes)), m_Description(std::move(description)) {}

    std::string FormatName() const override { return "Theora"; }
    int64_t Size() override { return int64_t(m_Bytes.size()); }
    int64_t Position() override { return m_Position; }
    int Read(void* buffer, int count) override;
    void Seek(int64_t position) override;
    std::string Description() override { return m_Description; }

private:
    std::vector<uint8_t> m_Bytes;
    std::string m_Description;
    int64_t m_Position = 0;
};

}  // namespace video
