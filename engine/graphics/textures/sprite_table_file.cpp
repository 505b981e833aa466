// The binary sprite table of a texture ("_ex" side files):
//   ["vtx" u8 version]  optional; version != 0: every record has a flag byte
//   u32 count, u32 width, u32 height  (count includes record 0, the default sprite)
//   count records: [u8 flag] u16 width, u16 height, s16 hot x, s16 hot y,
//                  f32 left u, right u, top v, bottom v (part numbers when composite)

#include "engine/core/root/root.h"
#include "engine/graphics/textures/texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Vek {

namespace {

constexpr u32 kRecordSize = 24;
// The largest side of a picture the sized table may stand for.
constexpr u32 kMaxPictureSide = 1u << 16;

template <class T>
void Put(std::vector<u8>& out, T v) {
    u8 b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    out.insert(out.end(), b, b + sizeof(T));
}

template <class T>
T Take(const u8*& p) {
    T v;
    std::memcpy(&v, p, sizeof(T));
    p += sizeof(T);
    return v;
}

// Texture coordinates beyond this many texture sizes are moved in; a
// composite's part numbers stay below 2^23 (finite as floats).
constexpr f32 kMaxCoordinate = 1024.0f;
constexpr u32 kMaxPart = 0x007FFFFFu;

f32 Coordinate(f32 v) { return std::isfinite(v) ? std::clamp(v, -kMaxCoordinate, kMaxCoordinate) : 0.0f; }

// Every value of a record read from a file is one that drawing, hit tests
// and the exports can compute with.
void KeepInRange(SpriteEntry& e) {
    if (e.IsComposite()) {
        e.SetParts(std::min(e.FirstPart(), kMaxPart), std::min(e.LastPart(), kMaxPart));
    } else {
        e.m_LeftU = Coordinate(e.m_LeftU);
        e.m_RightU = Coordinate(e.m_RightU);
    }
    e.m_TopV = Coordinate(e.m_TopV);
    e.m_BottomV = Coordinate(e.m_BottomV);
}

// The header: the version (0 without the magic), the record count and the
// size the records refer to; the file is left at the first record.
bool ReadHeader(File* file, u8& version, u32& count, u32& width, u32& height) {
    s32 start = file->Tell();
    char magic[3] = {};
    version = 0;
    if (file->Read(magic, 3) == 3 && std::memcmp(magic, "vtx", 3) == 0) {
        if (file->Read(&version, 1) != 1) return false;
    } else {
        file->Seek(start, 0);
    }
    if (file->Read(&count, 4) != 4) return false;
    return file->Read(&width, 4) == 4 && file->Read(&height, 4) == 4;
}

}  // namespace

bool Texture::LoadSizedSpriteTable(File* sprites) {
    const s32 start = sprites->Tell();
    u8 version = 0;
    u32 count = 0, width = 0, height = 0;
    if (!ReadHeader(sprites, version, count, width, height)) return false;
    // The size stands for a picture's: no more than a picture may have.
    if (!width || !height || width > kMaxPictureSide || height > kMaxPictureSide)
        return LogFailure(kLogError, "Texture::LoadSizedSpriteTable(%s) -> Sprite table damaged (size %u x %u)",
                          m_Name.c_str(), width, height);
    // The size the records refer to, as the image would give it.
    m_Width = width;
    m_Height = height;
    ResetSprites(s32(width), s32(height));
    sprites->Seek(start, 0);
    return LoadTextureExData(sprites);
}

bool Texture::LoadTextureExData(File* file) {
    Root* root = Root::Get();
    if (!file) return false;
    u8 version = 0;
    u32 count = 0, width = 0, height = 0;
    if (!ReadHeader(file, version, count, width, height))
        return LogFailure(kLogError, "Texture::LoadTextureExData(%s) -> Sprite table damaged (header cut short)",
                          m_Name.c_str());
    if (count <= 1)
        return LogFailure(kLogWarning, "Texture::LoadTextureExData(%s) -> No sprites in file->..", m_Name.c_str());
    // The records must all be there before anything is allocated for them.
    u32 recordSize = kRecordSize + (version != 0 ? 1 : 0);
    s64 available = s64(file->GetSize()) - s64(file->Tell());
    if (available < 0 || u64(count) * recordSize > u64(available))
        return LogFailure(kLogError, "Texture::LoadTextureExData(%s) -> Sprite table damaged (%u entries, %lld bytes)",
                          m_Name.c_str(), count, static_cast<long long>(available));
    if (width != m_Width || height != m_Height)
        root->Log(kLogWarning,
                  "Texture::LoadTextureExData(%s) -> Texture size does not match (sprites are rescaled -> please "
                  "resave ex_data to avoid warnings)",
                  m_Name.c_str());

    std::vector<u8> bytes(size_t(count - 1) * recordSize);
    file->Seek(s32(recordSize), 1);
    if (file->Read(bytes.data(), u32(bytes.size())) != s32(bytes.size()))
        return LogFailure(kLogError, "Texture::LoadTextureExData(%s) -> Sprite table damaged (read failed)",
                          m_Name.c_str());
    size_t first = m_Sprites.size();
    m_Sprites.resize(first + count - 1);
    const u8* p = bytes.data();
    for (u32 i = 0; i + 1 < count; ++i) {
        SpriteEntry& e = m_Sprites[first + i];
        e = SpriteEntry();
        if (version != 0 && Take<u8>(p) != 0) e.m_Flags = SpriteEntry::kComposite;
        e.m_Width = Take<u16>(p) & SpriteEntry::kWidthMask;
        e.m_Height = Take<u16>(p);
        e.m_HotX = Take<s16>(p);
        e.m_HotY = Take<s16>(p);
        std::memcpy(&e.m_LeftU, p, 4);
        std::memcpy(&e.m_RightU, p + 4, 4);
        std::memcpy(&e.m_TopV, p + 8, 4);
        std::memcpy(&e.m_BottomV, p + 12, 4);
        p += 16;
        KeepInRange(e);
    }
    return true;
}

bool Texture::SaveTextureExData(File* file) {
    if (!file) return false;
    std::vector<u8> out;
    out.reserve(16 + m_Sprites.size() * (kRecordSize + 1));
    out.insert(out.end(), {'v', 't', 'x', 1});
    Put<u32>(out, u32(m_Sprites.size()));
    Put<u32>(out, m_Width);
    Put<u32>(out, m_Height);
    for (const SpriteEntry& e : m_Sprites) {
        Put<u8>(out, e.IsComposite() ? 1 : 0);
        Put<u16>(out, u16(e.m_Width & SpriteEntry::kWidthMask));
        Put<u16>(out, e.m_Height);
        Put<s16>(out, e.m_HotX);
        Put<s16>(out, e.m_HotY);
        size_t at = out.size();
        out.resize(at + 16);
        std::memcpy(&out[at], &e.m_LeftU, 4);
        std::memcpy(&out[at + 4], &e.m_RightU, 4);
        std::memcpy(&out[at + 8], &e.m_TopV, 4);
        std::memcpy(&out[at + 12], &e.m_BottomV, 4);
    }
    if (file->Write(out.data(), u32(out.size())) != s32(out.size())) {
        Root::Get()->Log(kLogError, "Texture::SaveTextureExData -> Write failed");
        return false;
    }
    Root::Get()->Log(kLogInfo, "Texture::SaveTextureExData -> Saved %d sprites", s32(m_Sprites.size()));
    return true;
}

}  // namespace Vek
