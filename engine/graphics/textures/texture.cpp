/*
 * Loads, creates, saves and exchanges a texture's image and sprite table. Load first restores the
 * default state, then follows either the descriptor or the plain image; both go through
 * TakeDeviceTexture, which sets the size and the default sprite, before LoadTextureExData appends
 * the side file's entries. That order matters, since the table reader compares its header with the
 * current size and leaves entry 0 to the default sprite. LoadSpriteTable fills the same table
 * without a device texture, and the export and import methods map format numbers to readers and
 * writers.
 */
#include "engine/graphics/textures/texture.h"

#include "engine/core/files/decoded_files.h"
#include "engine/core/files/disk_file.h"
#include "engine/core/object/property.h"
#include "engine/core/root/root.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/placeholder.h"
#include "engine/graphics/textures/texture_descriptor.h"
#include "engine/graphics/textures/texture_files.h"
#include "engine/graphics/textures/texture_manager.h"

namespace Vek {

namespace {

void RegisterTextureProps(CppClass* c) {
    c->AddValueProperty(MakeGetSetProp<&Texture::GetSpriteCount>("Sprite Count"));
}

constexpr u32 kDefaultSize = 128;

// The text must be longer than the tail, so a texture named just ".tex" is loaded as an image.
bool EndsWith(const VekString& text, const char* tail) {
    size_t n = std::char_traits<char>::length(tail);
    return text.size() > n && text.compare(text.size() - n, n, tail) == 0;
}

}  // namespace

VEK_IMPLEMENT_CLASS(Texture, "Texture",
                    ClassSpec<Texture>().ByName().Manager(&TextureManagerGetter).Props(&RegisterTextureProps)
                        .Base<Resource>().Base<IExportable>().Base<IImportable>())

Texture::Texture(const VekString& name) : Resource(name) { ResetToDefault(); }

Texture::~Texture() { ReleaseDeviceTexture(); }

Texture* Texture::GetNullTexture() { return Placeholder<Texture>::Get("null_texture"); }

void Texture::DeleteThis() {
    if (!Placeholder<Texture>::Keep(this)) Resource::DeleteThis();
}

void Texture::ReleaseDeviceTexture() {
    if (m_DeviceTexture) m_DeviceTexture->Release();
    // Cleared so that a later reset or the destructor does not release the same texture again.
    m_DeviceTexture = nullptr;
    // Outlines belong to the pixels they were fitted to.
    m_OutlinesTried = false;
    m_Outlines.clear();
    m_Fitted.clear();
    m_OutlineEntries.clear();
}

void Texture::ResetToDefault() {
    ReleaseDeviceTexture();
    m_Sprites.clear();
    // The size is 128 only while the sprite is made, because its u range is w / W: 128 / 128 gives
    // the full 0 to 1, where a width of 0 would divide by zero.
    m_Width = m_Height = kDefaultSize;
    AddDefaultSprite(s32(kDefaultSize), s32(kDefaultSize));
    m_Width = m_Height = 0;
}

// Overwrites the pointer without releasing an earlier texture, so callers must have gone through
// ResetToDefault, as Load does. The extent is read before the sprite is built, because the
// sprite's u range divides by it: an image 100 pixels wide on a device texture 128 wide gets a
// right u of 100 / 128 = 0.78125.
void Texture::TakeDeviceTexture(GfxTexture* texture, u32 imageWidth, u32 imageHeight) {
    m_DeviceTexture = texture;
    Graphics::GetTextuteExtent(m_Width, m_Height, texture);
    ResetSprites(s32(imageWidth), s32(imageHeight));
}

bool Texture::Load(File* file) {
    Root* root = Root::Get();
    if (File* lq = root->OpenFile(m_Name + "_lq", false)) {
        root->Log(kLogInfo, "Loading %s in low quality", m_Name.c_str());
        lq->Release();
    }
    // Also without a device texture: whatever a failed load leaves is the
    // placeholder's state, never sprites of an earlier image.
    ResetToDefault();
    if (!file) return false;
    return EndsWith(m_Name, ".tex") ? LoadFromDescriptor(file) : LoadFromImage(file);
}

// Follows the same choice of image files as Load, so that they are prepared before Load asks for
// them; the sprite table is not among them.
void PrepareTextureFiles(const VekString& path) {
    // A texture already loaded is not loaded again.
    if (!DecodedFiles::IsOpen() || TextureManager::Get()->FindObject(path)) return;
    if (!EndsWith(path, ".tex")) {
        Graphics::PrepareImageFile(path);
        Graphics::PrepareImageFile(path + "_a");
        return;
    }
    File* file = DecodedFiles::OpenFile(path);
    if (!file) return;
    TextureDescriptor d;
    d.Read(file);
    file->Release();
    // The colour image Load takes: the first that opens.
    for (const VekString& color : d.m_ColorPaths) {
        // The alpha image is prepared only once a colour image was; a colour path that fails
        // passes the turn to the next.
        if (color.empty() || !Graphics::PrepareImageFile(color)) continue;
        if (!d.m_AlphaPath.empty()) Graphics::PrepareImageFile(d.m_AlphaPath);
        return;
    }
}

bool Texture::LoadFromDescriptor(File* file) {
    Root* root = Root::Get();
    TextureDescriptor d;
    // The current value is the starting point, so a descriptor without a usable mipmaps line
    // leaves m_Mip as it was, also on a reload.
    d.m_Mip = m_Mip;
    d.Read(file);
    m_Mip = d.m_Mip;

    for (const VekString& path : d.m_ColorPaths) {
        if (path.empty()) continue;
        File* color = root->OpenFile(path, false);
        if (!color) continue;
        color->SetName(path);
        u32 iw = 0, ih = 0;
        GfxTexture* t = nullptr;
        File* alpha = d.m_AlphaPath.empty() ? nullptr : root->OpenFile(d.m_AlphaPath, true);
        if (alpha) {
            t = Graphics::CreateAlphaMergedTexture(color, alpha, m_Mip, &iw, &ih);
            alpha->Release();
        } else {
            t = Graphics::LoadTexture(color, m_Mip, false, &iw, &ih);
        }
        if (t) {
            TakeDeviceTexture(t, iw, ih);
            if (!d.m_SpritePath.empty()) {
                if (File* sprites = root->OpenFile(d.m_SpritePath, true)) {
                    // The result is ignored: entries are appended only after the reader's checks
                    // have passed, so a damaged table leaves the default sprite and the texture
                    // still loads.
                    LoadTextureExData(sprites);
                    sprites->Release();
                }
            }
        }
        color->Release();
        // A colour image that opens but cannot be decoded fails the load: the
        // manager then hands out the placeholder.
        if (!t) root->Log(kLogError, "Failed to load texture... using NULL resource");
        return t != nullptr;
    }
    return false;
}

bool Texture::LoadFromImage(File* file) {
    Root* root = Root::Get();
    u32 iw = 0, ih = 0;
    GfxTexture* t = nullptr;
    if (File* alpha = root->OpenFile(m_Name + "_a", false)) {
        alpha->SetName(m_Name + "_a");
        t = Graphics::CreateAlphaMergedTexture(file, alpha, m_Mip, &iw, &ih);
        alpha->Release();
    } else {
        t = Graphics::LoadTexture(file, m_Mip, false, &iw, &ih);
    }
    if (!t) return LogFailure(kLogError, "Failed to load texture... using NULL resource");
    TakeDeviceTexture(t, iw, ih);
    if (File* ex = root->OpenFile(m_Name + "_ex", false)) {
        LoadTextureExData(ex);
        ex->Release();
    }
    return true;
}

bool Texture::LoadSpriteTable(File* file) {
    ResetToDefault();
    if (!file) return false;
    VekString path = m_Name + "_ex";
    if (EndsWith(m_Name, ".tex")) {
        TextureDescriptor d;
        d.m_Mip = m_Mip;
        d.Read(file);
        path = d.m_SpritePath;
    }
    File* sprites = path.empty() ? nullptr : Root::Get()->OpenFile(path, false);
    if (!sprites) return false;
    const bool read = LoadSizedSpriteTable(sprites);
    sprites->Release();
    // LoadSizedSpriteTable sets the size and the default sprite before it reads the records, so a
    // failure in the records would leave that size behind; the reset undoes it.
    if (!read) ResetToDefault();
    return read;
}

bool Texture::CreateEmpty(u32 width, u32 height) {
    // After this reset a failed creation leaves the default state. Without an earlier device
    // texture, a failure leaves size and sprites as they were.
    if (m_DeviceTexture) ResetToDefault();
    GfxTexture* t = Graphics::CreateTexture(width, height);
    if (!t) {
        Root::Get()->Log(kLogError, "Failed to create empty texture... ");
        return false;
    }
    m_DeviceTexture = t;
    m_Width = width;
    m_Height = height;
    m_Sprites.clear();
    AddDefaultSprite(s32(width), s32(height));
    return true;
}

bool Texture::SaveTexture(File* file) {
    if (!m_DeviceTexture) {
        Root::Get()->Log(kLogWarning, "Texture::SaveTexture() -> The texture is not initialized!!!");
        return false;
    }
    return Graphics::SaveTextureToTGA(file, m_DeviceTexture);
}

VekString Texture::GetExportCaption(u32 format) {
    switch (format) {
        case 0: return "Save texture image as TGA";
        case 1: return "Export Texture ExInfo (Sprites)";
        case 2: return "Export Sprites to Text File";
        default: return VekString();
    }
}

VekString Texture::GetExportExtension(u32 format) {
    switch (format) {
        case 0: return ".tga";
        case 1: {
            // Joined to the name without its extension this gives the side file LoadFromImage
            // opens: "wall.png" yields ".png_ex", hence "wall.png_ex". A name without a dot yields
            // ".tga_ex".
            size_t dot = m_Name.rfind('.');
            return (dot == VekString::npos ? VekString(".tga") : m_Name.substr(dot)) + "_ex";
        }
        case 2: return ".txt";
        default: return VekString();
    }
}

VekString Texture::GetImportCaption(u32 format) {
    switch (format) {
        case 0: return "Import Texture ExInfo (Sprites)";
        case 1: return "Import Sprites from Text File";
        default: return VekString();
    }
}

VekString Texture::GetImportExtension(u32 format) {
    switch (format) {
        // Import and export number their formats differently: the binary table is 0 here and 1
        // there.
        case 0: return GetExportExtension(1);
        case 1: return ".txt";
        default: return VekString();
    }
}

bool Texture::ExportToFile(u32 format, File* file) {
    if (!file) return false;
    switch (format) {
        case 0: return SaveTexture(file);
        case 1: return SaveTextureExData(file);
        case 2: return ExportSpriteList(file);
        default: return false;
    }
}

bool Texture::Export(u32 format, const VekString& path) {
    // Refused before the file is opened for writing, so an unknown format does not touch the path.
    if (format > 2) return false;
    RefPtr<DiskFile> file(DiskFile::Create(path, "wb"));
    return file->IsOpen() && ExportToFile(format, file.Get());
}

bool Texture::ImportFromFile(u32 format, File* file) {
    if (!file) return false;
    switch (format) {
        // Adds to the present table: 5 sprites and a file with a count of 5 make 9, because the
        // file's entry 0 is skipped.
        case 0: return LoadTextureExData(file);
        // The list is loaded by path, so the open file's position plays no part and its name must
        // be a path that can be opened.
        case 1: return ImportSpriteList(file->GetName());
        default: return false;
    }
}

bool Texture::Import(u32 format, const VekString& path) {
    switch (format) {
        case 0: {
            RefPtr<DiskFile> file(DiskFile::Create(path, "rb"));
            return file->IsOpen() && LoadTextureExData(file.Get());
        }
        case 1: return ImportSpriteList(path);
        default: return false;
    }
}

}  // namespace Vek
