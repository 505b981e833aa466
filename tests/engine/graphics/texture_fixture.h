#pragma once
// Textures on the recording device: image files made in the test and served
// to the root by an in-memory package.

#include "engine/core/files/package.h"
#include "engine/graphics/graphics_types.h"
#include "tests/engine/graphics/graphics_fixture.h"
#include "tests/support/memory_package.h"

#include <map>
#include <string>
#include <vector>

namespace VekTest {

// A PNG file of the pixels (0xAARRGGBB, rows top first).
std::string Png(int width, int height, const std::vector<uint32_t>& pixels);
// A PNG of one colour; a grey PNG (one channel) of one value.
std::string SolidPng(int width, int height, uint32_t color);
std::string GreyPng(int width, int height, uint8_t value);

// The renderer on the recording device with a memory package in the root.
class TextureGraphics : public RecordingGraphics {
protected:
    void SetUp() override;
    void TearDown() override;
    void AddFile(const std::string& path, const std::string& bytes) { m_Package->m_Files[path] = bytes; }
    // The vertices waiting in the batch (4 per quad, 3 per triangle).
    std::vector<Vek::BasicVertex> PendingVertices(int perPrimitive = 4) const;
    // Flushes the batch; the vertices of every draw since the frame began.
    std::vector<Vek::BasicVertex> DrawnVertices() const;
    MemoryPackage* m_Package = nullptr;
};

// The renderer on the OpenGL device with a memory package in the root; the
// textures a test leaves in the manager go before the device.
class GlTextureGraphics : public GlGraphics {
protected:
    void SetUp() override;
    void TearDown() override;
    MemoryPackage* m_Package = nullptr;
};

}  // namespace VekTest
