/*
 * Encodes small images to PNG bytes in memory with stb and builds the fixtures that serve such
 * bytes to the engine through a package placed in the root. Set-up starts the base fixture first
 * and then inserts the package; teardown runs the other way round, so leftover textures and the
 * package go before the base fixture closes down. The two vertex readers see different stages of
 * drawing: one copies what still waits in the batch, the other flushes it and reads the recorded
 * draws.
 */
#include "tests/engine/graphics/texture_fixture.h"

#include "engine/core/files/vector_file.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/textures/texture_manager.h"

#include <cstring>

#include <stb/stb_image_write.h>

namespace VekTest {

using namespace Vek;

namespace {

void Append(void* ctx, void* data, int n) {
    static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), size_t(n));
}

}  // namespace

std::string Png(int width, int height, const std::vector<uint32_t>& pixels) {
    std::vector<uint8_t> rgba;
    // stb wants the bytes in R, G, B, A order: 0x80FF0000 becomes FF 00 00 80.
    for (uint32_t p : pixels) rgba.insert(rgba.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)});
    std::string out;
    stbi_write_png_to_func(&Append, &out, width, height, 4, rgba.data(), width * 4);
    return out;
}

std::string SolidPng(int width, int height, uint32_t color) {
    return Png(width, height, std::vector<uint32_t>(size_t(width) * height, color));
}

std::string GreyPng(int width, int height, uint8_t value) {
    std::vector<uint8_t> grey(size_t(width) * height, value);
    std::string out;
    stbi_write_png_to_func(&Append, &out, width, height, 1, grey.data(), width);
    return out;
}

void TextureGraphics::SetUp() {
    RecordingGraphics::SetUp();
    ASSERT_TRUE(Start(WindowedSettings(320, 240)));
    m_Package = new MemoryPackage;
    Root::Get()->InsertObject(m_Package, kRootPackages);
}

namespace {

// Textures a test left in the manager go with the test's device, and the
// test's package leaves the root.
void DropTestTextures(MemoryPackage*& package) {
    if (TextureManager* m = TextureManager::GetIfExists()) {
        // The textures are listed first and removed afterwards, so the manager is not changed
        // while it is being enumerated.
        std::vector<Object*> left;
        m->EnumObjects(0, left);
        for (Object* t : left) m->RemoveObject(t);
    }
    Root::Get()->RemoveObject(package, kRootPackages);
    package = nullptr;
}

}  // namespace

void TextureGraphics::TearDown() {
    DropTestTextures(m_Package);
    RecordingGraphics::TearDown();
}

void GlTextureGraphics::SetUp() {
    GlGraphics::SetUp();
    m_Package = new MemoryPackage;
    Root::Get()->InsertObject(m_Package, kRootPackages);
}

void GlTextureGraphics::TearDown() {
    DropTestTextures(m_Package);
    GlGraphics::TearDown();
}

std::vector<BasicVertex> TextureGraphics::PendingVertices(int perPrimitive) const {
    const Graphics::GraphicsState& s = Graphics::GetState();
    if (!s.m_LockedVertices) return {};
    // The pending count is in primitives: two waiting quads at 4 vertices each give 8.
    return std::vector<BasicVertex>(s.m_LockedVertices, s.m_LockedVertices + size_t(s.m_PendingCount) * perPrimitive);
}

}  // namespace VekTest

namespace VekTest {

std::vector<Vek::BasicVertex> TextureGraphics::DrawnVertices() const {
    // Without the flush, sprites still waiting in the batch would be missing from the recorded
    // draws.
    Vek::Graphics::FlushBatch();
    std::vector<Vek::BasicVertex> out;
    for (const GfxRecordedDraw& d : Device()->m_Draws) {
        size_t n = d.m_Vertices.size() / sizeof(Vek::BasicVertex);
        size_t at = out.size();
        out.resize(at + n);
        std::memcpy(out.data() + at, d.m_Vertices.data(), n * sizeof(Vek::BasicVertex));
    }
    return out;
}

}  // namespace VekTest
