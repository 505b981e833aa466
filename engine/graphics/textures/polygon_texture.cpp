/*
 * Cuts a texture into numbered polygons made of triangles, draws them, tests points against them,
 * and stores them in a small binary format. Setting a texture registers polygon 0, the whole
 * picture, and RegisterPolygon appends further ones, so numbers follow the order of registration.
 * Vertices are kept relative to their polygon's bounding box, and drawing and hit testing both
 * place the middle of that box at the given position. Save and Load must agree on the byte layout,
 * and Load rebuilds polygon 0 from the texture instead of reading it.
 */
#include "engine/graphics/textures/polygon_texture.h"

#include "engine/core/files/disk_file.h"
#include "engine/core/object/property.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/placeholder.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/polygon_texture_manager.h"
#include "engine/graphics/textures/texture_manager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Vek {

namespace {

// Passed by address to the class registration, so the manager is looked up when this is called.
ResourceManagerBase* GetPolygonTextureManager() { return PolygonTextureManager::Get(); }

void RegisterPolygonTextureProps(CppClass* c) {
    c->AddValueProperty(MakeGetSetProp<&PolygonTexture::GetTexture, &PolygonTexture::SetTexture>("Texture"));
    // Has a getter only, because the count follows from the registered polygons.
    c->AddValueProperty(MakeGetSetProp<&PolygonTexture::GetPolygonCount>("Polygon Count"));
}

constexpr char kMagic[4] = {'V', 'P', 'T', 'X'};
constexpr u8 kVersion = 1;
// Six u16 and the vertex count.
constexpr s32 kPolygonHeader = 16;
// Two s32 positions and two f32 texture coordinates, in the order Save writes them.
constexpr s32 kVertexSize = 16;
// Polygon 0 in the file: the header and six vertices.
constexpr s32 kWholePolygonSize = kPolygonHeader + 6 * kVertexSize;
constexpr s32 kMaxVertex = 1 << 24;

Root* R() { return Root::Get(); }

// Computed in 64 bits so that it can be compared with products of counts from a file without
// overflow.
s64 BytesLeft(File* file) { return s64(file->GetSize()) - s64(file->Tell()); }

// Appends the value's bytes as they lie in memory, so the byte order is the machine's own.
template <class T>
void Put(std::vector<u8>& out, T v) {
    u8 b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    out.insert(out.end(), b, b + sizeof(T));
}

u16 ToU16(s32 v) { return u16(std::clamp(v, 0, 0xFFFF)); }

}  // namespace

VEK_IMPLEMENT_CLASS(PolygonTexture, "PolygonTexture",
                    ClassSpec<PolygonTexture>().ByName().Manager(&GetPolygonTextureManager)
                        .Props(&RegisterPolygonTextureProps).Base<Resource>().Base<IExportable>().Base<IImportable>())

PolygonTexture::~PolygonTexture() = default;

PolygonTexture* PolygonTexture::GetNullPolygonTexture() { return Placeholder<PolygonTexture>::Get("null_texture"); }

void PolygonTexture::DeleteThis() {
    // An object that Placeholder keeps is not destroyed here; others take the normal resource
    // path.
    if (!Placeholder<PolygonTexture>::Keep(this)) Resource::DeleteThis();
}

void PolygonTexture::SetTexture(Texture* texture) {
    m_Texture = texture;
    if (!texture) {
        m_Polygons.clear();
        RegisterWholeTexture();
        return;
    }
    // A texture of the same size keeps the registered polygons, since their pixel positions and
    // texture coordinates still fit. The test for an empty list matters after the texture was set
    // to null: that clears the polygons but leaves the old size, so a new texture of that size
    // must still get its polygon 0.
    if (texture->GetWidth() == m_Width && texture->GetHeight() == m_Height && !m_Polygons.empty()) return;
    m_Width = texture->GetWidth();
    m_Height = texture->GetHeight();
    m_Polygons.clear();
    RegisterWholeTexture();
}

void PolygonTexture::RegisterWholeTexture() {
    s32 w = m_Texture ? s32(m_Texture->GetWidth()) : 0, h = m_Texture ? s32(m_Texture->GetHeight()) : 0;
    // Two triangles sharing the diagonal from the top left to the bottom right corner. Six
    // vertices are also what kWholePolygonSize counts on when Load skips this polygon.
    RegisterPolygon({{0, 0}, {0, h}, {w, h}, {0, 0}, {w, h}, {w, 0}});
}

// Takes pixel positions in the texture, three per triangle, and returns the new polygon's number.
// A refused call returns 0, which is also the number of the whole picture, so a caller cannot tell
// failure from that value alone. For (10,20), (10,40), (30,40) the box starts at 10,20, both
// halves are 10, the last vertex is stored as (20,20), and on a texture 64 wide its u is 30 / 64.
s32 PolygonTexture::RegisterPolygon(const std::vector<Point2D_s32>& points) {
    if (!m_Texture) {
        R()->Log(kLogError, "PolygonTexture::RegisterPolygon(): set texture first");
        return 0;
    }
    if (points.size() < 3 || points.size() % 3 != 0) {
        R()->Log(kLogWarning, "PolygonTexture::RegisterPolygon(): wrong vertices number");
        return 0;
    }
    s32 minX = points[0].m_X, minY = points[0].m_Y, maxX = minX, maxY = minY;
    for (const Point2D_s32& p : points) {
        minX = std::min(minX, p.m_X);
        minY = std::min(minY, p.m_Y);
        maxX = std::max(maxX, p.m_X);
        maxY = std::max(maxY, p.m_Y);
    }
    f32 w = f32(m_Texture->GetWidth()), h = f32(m_Texture->GetHeight());
    Polygon poly;
    poly.m_MinX = ToU16(minX);
    poly.m_MinY = ToU16(minY);
    poly.m_MaxX = ToU16(maxX);
    poly.m_MaxY = ToU16(maxY);
    // Half the extent, rounded up when the extent is odd: 64 gives 32 and 63 gives 32 as well.
    poly.m_HalfWidth = u16((poly.m_MaxX - poly.m_MinX + 1) / 2);
    poly.m_HalfHeight = u16((poly.m_MaxY - poly.m_MinY + 1) / 2);
    for (const Point2D_s32& p : points)
        poly.m_Vertices.push_back({p.m_X - poly.m_MinX, p.m_Y - poly.m_MinY, w > 0 ? f32(p.m_X) / w : 0,
                                   h > 0 ? f32(p.m_Y) / h : 0});
    m_Polygons.push_back(std::move(poly));
    return s32(m_Polygons.size()) - 1;
}

bool PolygonTexture::ReadPolygon(File* file, Polygon& p) {
    u16 box[6];
    u32 count = 0;
    if (file->Read16(box, 6) != 6 || file->Read32(&count, 1) != 1) return false;
    if (count > kMaxVertices) return false;
    // Checked before the resize below, so a damaged count cannot ask for more vertices than the
    // remaining bytes could hold.
    if (s64(count) * kVertexSize > BytesLeft(file)) {
        R()->Log(kLogError, "PolygonTexture::Load(): file corrupted");
        return false;
    }
    p.m_MinX = box[0];
    p.m_MinY = box[1];
    p.m_MaxX = box[2];
    p.m_MaxY = box[3];
    p.m_HalfWidth = box[4];
    p.m_HalfHeight = box[5];
    p.m_Vertices.resize(count);
    for (Vertex& v : p.m_Vertices) {
        u8 raw[kVertexSize];
        if (file->Read(raw, kVertexSize) != kVertexSize) return false;
        std::memcpy(&v.m_X, raw, 4);
        std::memcpy(&v.m_Y, raw + 4, 4);
        std::memcpy(&v.m_U, raw + 8, 4);
        std::memcpy(&v.m_V, raw + 12, 4);
        // Vertices are pixels of a texture: far outside any, they are moved
        // in, so that drawing and hit tests compute with them safely.
        v.m_X = std::clamp(v.m_X, -kMaxVertex, kMaxVertex);
        v.m_Y = std::clamp(v.m_Y, -kMaxVertex, kMaxVertex);
        // Infinite or NaN coordinates would otherwise travel straight into the vertices handed to
        // the renderer.
        if (!std::isfinite(v.m_U)) v.m_U = 0;
        if (!std::isfinite(v.m_V)) v.m_V = 0;
    }
    return true;
}

bool PolygonTexture::Load(File* file) {
    if (!file) return false;
    char magic[4] = {};
    u8 version = 0;
    // Version 0 counts as a wrong format; versions above kVersion get a message of their own
    // below.
    if (file->Read(magic, 4) != 4 || std::memcmp(magic, kMagic, 4) != 0 || file->Read(&version, 1) != 1 ||
        version == 0) {
        R()->Log(kLogError, "PolygonTexture::Load(): wrong file format");
        return false;
    }
    if (version > kVersion) {
        R()->Log(kLogError, "PolygonTexture::Load(): unsupported file version %d", s32(version));
        return false;
    }
    VekString textureName;
    if (!file->ReadString(textureName)) {
        R()->Log(kLogError, "PolygonTexture::Load(): file corrupted");
        return false;
    }
    Texture* texture = TextureManager::Get()->GetResource(textureName, false);
    Texture* placeholder = Texture::GetNullTexture();
    // Only the address is needed for the comparison, so the reference that came with it is given
    // back at once.
    placeholder->Release();
    if (!texture || texture == placeholder) {
        // The placeholder came with a reference of its own.
        if (texture) texture->Release();
        R()->Log(kLogError, "PolygonTexture::Load(): could not find texture '%s'", textureName.c_str());
        return false;
    }
    SetTexture(texture);
    // SetTexture may have kept the polygons of an earlier texture of equal size. Starting over
    // leaves just polygon 0, whichever way it went.
    m_Polygons.clear();
    RegisterWholeTexture();

    u32 count = 0, width = 0, height = 0;
    if (file->Read32(&count, 1) != 1) return false;
    if (file->Read32(&width, 1) != 1 || file->Read32(&height, 1) != 1) {
        R()->Log(kLogError, "PolygonTexture::Load(): file corrupted");
        return false;
    }
    if (count == 0) {
        R()->Log(kLogWarning, "PolygonTexture::Load(%s) -> No polygons in file->..", m_Name.c_str());
        return false;
    }
    // Every polygon needs at least its header: a count the file cannot hold
    // is refused before the list grows.
    if (s64(kWholePolygonSize) + s64(count - 1) * kPolygonHeader > BytesLeft(file)) {
        R()->Log(kLogError, "PolygonTexture::Load(): file corrupted");
        return false;
    }
    // Only a warning: the stored polygons are still loaded with the positions and texture
    // coordinates they were saved with.
    if (width != m_Texture->GetWidth() || height != m_Texture->GetHeight())
        R()->Log(kLogWarning, "PolygonTexture::Load(%s): Texture size does not match, it needs to be rebuilt",
                 m_Name.c_str());
    m_Polygons.resize(count);
    // Skips the stored polygon 0, relative to the current position. The one registered above
    // already matches the texture's present size, so reading starts at number 1.
    file->Seek(kWholePolygonSize, 1);
    for (u32 i = 1; i < count; ++i)
        if (!ReadPolygon(file, m_Polygons[i])) return false;
    return true;
}

// Gathers the whole file in memory and writes it with a single call. The order is magic, version,
// length and characters of the texture's name, polygon count, width and height, then each polygon
// as six u16, a vertex count and its vertices. Any change here needs the same change in Load and
// ReadPolygon, and in the size constants above.
bool PolygonTexture::Save(File* file) {
    if (!m_Texture) {
        R()->Log(kLogError, "PolygonTexture::Save(): cannot save, no texture present");
        return false;
    }
    if (!file) return false;
    std::vector<u8> out(kMagic, kMagic + 4);
    out.push_back(kVersion);
    const VekString& name = m_Texture->GetName();
    Put<u32>(out, u32(name.size()));
    out.insert(out.end(), name.begin(), name.end());
    Put<u32>(out, u32(m_Polygons.size()));
    Put<u32>(out, m_Width);
    Put<u32>(out, m_Height);
    for (const Polygon& p : m_Polygons) {
        for (u16 v : {p.m_MinX, p.m_MinY, p.m_MaxX, p.m_MaxY, p.m_HalfWidth, p.m_HalfHeight}) Put<u16>(out, v);
        Put<u32>(out, u32(p.m_Vertices.size()));
        for (const Vertex& v : p.m_Vertices) {
            Put<s32>(out, v.m_X);
            Put<s32>(out, v.m_Y);
            Put<f32>(out, v.m_U);
            Put<f32>(out, v.m_V);
        }
    }
    if (file->Write(out.data(), u32(out.size())) != s32(out.size())) {
        R()->Log(kLogError, "PolygonTexture::Save(): write failed");
        return false;
    }
    R()->Log(kLogInfo, "PolygonTexture::Save -> Saved %d polygons", s32(m_Polygons.size()));
    return true;
}

bool PolygonTexture::Export(u32 format, const VekString& path) {
    // Format 0 is the layout of Save and Load; other numbers are refused before a file is opened.
    if (format != 0) return false;
    RefPtr<DiskFile> file(DiskFile::Create(path, "wb"));
    return file->IsOpen() && Save(file.Get());
}

bool PolygonTexture::Import(u32 format, const VekString& path) {
    if (format != 0) return false;
    RefPtr<DiskFile> file(DiskFile::Create(path, "rb"));
    return file->IsOpen() && Load(file.Get());
}

// Draws polygon n with the middle of its box at x, y. Each vertex is taken relative to that
// middle, scaled, then rotated by the angle in radians. For a 64 x 32 whole picture at scale 2 and
// angle 0, the top left vertex lands at x - 64, y - 32.
void PolygonTexture::DrawPolyEx(f32 x, f32 y, u32 n, f32 z, f32 angle, f32 scaleX, f32 scaleY, Color color) {
    if (!m_Texture || !m_Texture->GetDeviceTexture()) {
        R()->Log(kLogError, "PolygonTexture::DrawPolyEx(): invalid texture");
        return;
    }
    if (n >= m_Polygons.size()) return;
    Graphics::SetTexture(m_Texture->GetDeviceTexture());
    const Polygon& p = m_Polygons[n];
    f32 c = std::cos(angle), s = std::sin(angle);
    // Must stay a multiple of 3, or a triangle would be split between two batches.
    constexpr u32 kChunk = 48;
    BasicVertex chunk[kChunk];
    u32 filled = 0;
    for (const Vertex& v : p.m_Vertices) {
        f32 dx = f32(v.m_X - s32(p.m_HalfWidth)) * scaleX, dy = f32(v.m_Y - s32(p.m_HalfHeight)) * scaleY;
        BasicVertex& o = chunk[filled++];
        if (angle == 0) {
            o.m_X = x + dx;
            o.m_Y = y + dy;
        } else {
            o.m_X = x + dx * c - dy * s;
            o.m_Y = y + dx * s + dy * c;
        }
        o.m_Z = z;
        o.m_Color = color.m_Value;
        o.m_U = v.m_U;
        o.m_V = v.m_V;
        if (filled == kChunk) {
            Graphics::AddTriangles(chunk, kChunk / 3);
            filled = 0;
        }
    }
    // Sends what the last full chunk left over. One or two vertices that make no triangle,
    // possible when a file's count is not a multiple of 3, are dropped.
    if (filled >= 3) Graphics::AddTriangles(chunk, filled / 3);
}

// Undoes the steps of DrawPolyEx in reverse: moves the point relative to x, y, rotates it back,
// divides by the scale and adds the half size, which gives a position in the polygon's own box. A
// change to the placement there must be mirrored here. A zero scale is refused because of the
// division.
bool PolygonTexture::IsPointInPoly(u32 n, s32 px, s32 py, f32 x, f32 y, f32 angle, f32 scaleX, f32 scaleY) const {
    if (!m_Texture || n >= m_Polygons.size() || scaleX == 0 || scaleY == 0) return false;
    const Polygon& p = m_Polygons[n];
    f32 dx = f32(px) - x, dy = f32(py) - y;
    f32 c = std::cos(-angle), s = std::sin(-angle);
    f32 lx = (dx * c - dy * s) / scaleX + f32(p.m_HalfWidth);
    f32 ly = (dx * s + dy * c) / scaleY + f32(p.m_HalfHeight);
    // The negated form also rejects NaN.
    if (!(lx >= 0) || !(ly >= 0)) return false;
    if (lx >= f32(p.m_MaxX - p.m_MinX) + 1 || ly >= f32(p.m_MaxY - p.m_MinY) + 1) return false;
    for (size_t i = 0; i + 2 < p.m_Vertices.size(); i += 3) {
        f32 x1 = f32(p.m_Vertices[i].m_X), y1 = f32(p.m_Vertices[i].m_Y);
        f32 x2 = f32(p.m_Vertices[i + 1].m_X), y2 = f32(p.m_Vertices[i + 1].m_Y);
        f32 x3 = f32(p.m_Vertices[i + 2].m_X), y3 = f32(p.m_Vertices[i + 2].m_Y);
        // Twice the signed area of the triangle; zero means its corners lie on one line, and
        // dividing by it would be meaningless.
        f32 d = (x3 - x2) * y1 - x3 * y2 + (y2 - y3) * x1 + y3 * x2;
        if (d == 0) continue;
        // Weights of the second and third corner; the point is inside when neither is negative and
        // their sum is at most 1, edges included. For corners (0,0), (0,10), (10,10) and the point
        // (2,5), d is -100, a is 0.3 and b is 0.2, a hit. Dividing by the signed d makes the
        // winding irrelevant.
        f32 a = (y1 * x3 - y3 * x1 + (y3 - y1) * lx + (x1 - x3) * ly) / d;
        f32 b = (x1 * y2 - x2 * y1 + (y1 - y2) * lx + (x2 - x1) * ly) / d;
        if (a >= 0 && a <= 1 && b >= 0 && b <= 1 && a + b <= 1) return true;
    }
    return false;
}

}  // namespace Vek
