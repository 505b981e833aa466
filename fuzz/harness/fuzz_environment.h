#pragma once
// What the readers run in, set up once per process: the root with a package
// of in-memory files, the renderer on the recording device, the script
// manager, a temporary folder for readers that read from disk, and the save
// area inside it.

#include "engine/core/files/file.h"
#include "engine/core/object/ref_obj.h"

#include <string>

namespace VekFuzz {

class Environment {
public:
    // Brings the environment up on the first call.
    static Environment& Get();

    // Serves the bytes under the resource path through the root until Clear.
    void SetFile(const std::string& path, const uint8_t* data, size_t size);
    void SetFile(const std::string& path, const std::string& bytes);
    // Forgets the files served; the named font file stays.
    void ClearFiles();
    // A read-only file over the bytes (the bytes must outlive it).
    static Vek::RefPtr<Vek::File> MemoryFile(const uint8_t* data, size_t size, const char* name = "fuzz");

    // The temporary folder, emptied at every call of Clean.
    const std::string& Folder() const { return m_Folder; }
    // Writes the bytes to a file of the folder; its path.
    std::string WriteFile(const std::string& name, const uint8_t* data, size_t size) const;
    // Empties the folder.
    void Clean() const;
    // Forgets what the recording device recorded (it would grow with every input).
    static void ForgetDrawing();
    // The save area's folder (below the temporary folder).
    std::string SaveFolder() const;

    // The resource path of a TrueType font that is always served.
    static constexpr const char* kFontPath = "fonts\\sans.ttf";
    // Any other ".png" or ".tga" path that is not served gives this image.
    static constexpr u32 kImageWidth = 64, kImageHeight = 32;

private:
    Environment();
    // Removes the temporary folders.
    ~Environment();
    std::string m_Folder;
};

// One 2D frame of the renderer, drawn and presented at the end; what the
// recording device recorded is forgotten then.
class DrawFrame {
public:
    DrawFrame();
    ~DrawFrame();
    DrawFrame(const DrawFrame&) = delete;
    DrawFrame& operator=(const DrawFrame&) = delete;

private:
    bool m_Began = false;
};

}  // namespace VekFuzz
