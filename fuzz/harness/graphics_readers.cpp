// The renderer's readers: images and texture descriptors, sprite tables
// (binary and XML), polygon textures, meshes and fonts. What they load is
// also drawn (on the recording device) and exported, so that the values
// read reach every computation made from them.

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/vector_file.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/meshes/animated_mesh.h"
#include "engine/graphics/meshes/animated_mesh_instance.h"
#include "engine/graphics/meshes/simple_mesh.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/text/freetype_font.h"
#include "engine/graphics/text/ttf_font.h"
#include "engine/graphics/textures/polygon_texture.h"
#include "engine/graphics/textures/texture.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/graphics/textures/texture_modifier.h"
#include "fuzz/harness/fuzz_environment.h"
#include "fuzz/harness/fuzz_readers.h"
#include "fuzz/harness/fuzz_seeds.h"

#include <algorithm>

namespace VekFuzz {

using namespace Vek;

namespace {

// Endings a leading byte may pick for the image reader's file name.
const char* const kImageEndings[] = {".tga", ".png", ".tex"};
// At most this many entries of a table are drawn.
constexpr u32 kDrawLimit = 64;
const char kText[] = "Fuzz \\c00FF00FFtext\\r with \\i0 icons,\nlines and \xC3\x84 \xE2\x82\xAC";

// The files and textures of one input go with it.
class Scope {
public:
    Scope() { Environment::Get(); }
    ~Scope() {
        if (TextureManager* m = TextureManager::GetIfExists()) {
            std::vector<Object*> left;
            m->EnumObjects(0, left);
            for (Object* t : left) m->RemoveObject(t);
        }
        Environment::Get().ClearFiles();
        Environment::Get().Clean();
    }
};

// A 64 x 32 texture, the size the seed tables are made for.
RefPtr<Texture> SizedTexture() {
    RefPtr<Texture> t(new Texture("fuzz.tga"));
    t->CreateEmpty(64, 32);
    return t;
}

void DrawAndExport(Texture* t) {
    {
        DrawFrame frame;
        const u32 n = std::min(t->GetSpriteCount(), kDrawLimit);
        for (u32 i = 0; i < n; ++i) {
            t->DrawSprite(10, 10, i, 0.5f, 1.5f, 0.75f, 0, Color(0xFFFFFFFFu));
            t->HitTestSprite(i, 0.3f, 1, 1, 4, 4, true, 0, 10, 10);
        }
    }
    RefPtr<TextureModifier> modifier(new TextureModifier(t, 1));
    const u32 n = std::min(t->GetSpriteCount(), kDrawLimit);
    for (u32 i = 0; i < n; ++i) modifier->GetSpriteRect(i);
    RefPtr<VectorFile> out(new VectorFile);
    t->ExportSpriteList(out.Get());
    out->Seek(0, 0);
    t->SaveTextureExData(out.Get());
}

void FeedImage(const uint8_t* data, size_t size) {
    Scope scope;
    if (size == 0) return;
    const std::string name = std::string("textures\\fuzz") + kImageEndings[data[0] % std::size(kImageEndings)];
    Environment::Get().SetFile(name, data + 1, size - 1);
    RefPtr<File> file(Root::Get()->OpenFile(name, false));
    RefPtr<Texture> t(new Texture(name));
    t->Load(file.Get());
    DrawAndExport(t.Get());
}

void FeedSpriteTable(const uint8_t* data, size_t size) {
    Scope scope;
    RefPtr<File> file = Environment::MemoryFile(data, size, "fuzz.tga_ex");
    RefPtr<Texture> t = SizedTexture();
    t->LoadTextureExData(file.Get());
    DrawAndExport(t.Get());
    // The same table read for its own size, the picture not decoded.
    Environment::Get().SetFile("textures\\fuzz_sized.png_ex", data, size);
    RefPtr<Texture> sized(new Texture("textures\\fuzz_sized.png"));
    if (sized->LoadSpriteTable(file.Get()))
        for (u32 i = 0; i < sized->GetSpriteCount(); ++i) (void)sized->GetSprite(i)->Width();
}

void FeedSpriteXml(const uint8_t* data, size_t size) {
    Scope scope;
    const std::string path = Environment::Get().WriteFile("sprites.txt", data, size);
    RefPtr<Texture> t = SizedTexture();
    t->ImportSpriteList(path);
    DrawAndExport(t.Get());
}

// The texture a polygon file names is the environment's image, of the size
// the seeds are made for, so that its polygons are kept and drawn.
void FeedPolygonTexture(const uint8_t* data, size_t size) {
    Scope scope;
    RefPtr<File> file = Environment::MemoryFile(data, size, "fuzz.ptx");
    RefPtr<PolygonTexture> p(new PolygonTexture("fuzz.ptx"));
    p->Load(file.Get());
    DrawFrame frame;
    const u32 n = std::min(p->GetPolygonCount(), kDrawLimit);
    for (u32 i = 0; i < n; ++i) {
        p->DrawPolyEx(100, 100, i, 0, 0.7f, 1.25f, 0.5f, Color(0xFFFFFFFFu));
        p->IsPointInPoly(i, 101, 99, 100, 100, 0.7f, 1.25f, 0.5f);
    }
}

Object* LoadObjects(const uint8_t* data, size_t size) {
    RefPtr<File> file = Environment::MemoryFile(data, size, "fuzz.vek");
    BasicSerializator ser(file.Get(), false);
    return ser.LoadHierarchy(nullptr, true, false);
}

// Every animation played in both interpolations, stepped across its ends.
void FeedMesh(const uint8_t* data, size_t size) {
    Scope scope;
    RefPtr<Object> root(LoadObjects(data, size));
    if (!root) return;
    root->Release();
    DrawFrame frame;
    if (auto* mesh = VekCast<AnimatedMesh>(root.Get())) {
        const std::vector<MeshAnimation*> animations = mesh->m_Animations.Members();
        for (MeshAnimation* a : animations) {
            for (s32 method : {AnimatedMeshInstance::kLinear, AnimatedMeshInstance::kHermite}) {
                RefPtr<AnimatedMeshInstance> instance(new AnimatedMeshInstance("fuzz"));
                instance->SetMesh(mesh);
                instance->SetAnimationName(a->GetName());
                instance->SetInterpolationMethod(method);
                instance->SetLoops(2);
                for (VekTime dt : {0.0, 0.01, 0.5, 3.0, 1000.0}) {
                    instance->Update(dt);
                    instance->Render(dt);
                }
            }
        }
    }
    if (auto* mesh = VekCast<Mesh>(root.Get())) mesh->PreviewRender(0, 0);
}

void DrawText(Font* font) {
    DrawFrame frame;
    font->RenderText(5, 20, 0, kText, Color(0xFFFFFFFFu));
    font->RenderTextScale(5, 40, 0, kText, 1.5f, Color(0xFF80FF80u));
    TextRect rect{0, 0, 120, 200};
    font->RenderTextInRect(rect, 0, 0, kText, Color(0xFFFFFFFFu));
    font->RenderCurvedText(160, 120, 0, 50, kText, Color(0xFFFFFFFFu));
    font->GetTextRect(0, 0, kText);
}

void FeedLegacyFont(const uint8_t* data, size_t size) {
    Scope scope;
    RefPtr<File> file = Environment::MemoryFile(data, size, "fonts\\fuzz.vek_fnt");
    RefPtr<FreeTypeFont> font(new FreeTypeFont("fuzz"));
    if (font->LoadLegacy(file.Get())) DrawText(font.Get());
}

// A font object file: bitmap fonts find the environment's image under any
// texture name, TrueType fonts the served font file.
void FeedFontObject(const uint8_t* data, size_t size) {
    Scope scope;
    RefPtr<Object> root(LoadObjects(data, size));
    if (!root) return;
    root->Release();
    if (Font* font = VekCast<Font>(root.Get())) DrawText(font);
}

// The first byte gives the size in points, the second the outline; the rest
// is the font file.
void FeedTrueType(const uint8_t* data, size_t size) {
    Scope scope;
    if (size < 2) return;
    Environment::Get().SetFile("fonts\\fuzz.ttf", data + 2, size - 2);
    RefPtr<TTFFreeTypeFont> font(new TTFFreeTypeFont("fuzz"));
    font->SetOutline((data[1] & 1) != 0);
    if (font->Init("fonts\\fuzz.ttf", data[0], 256, 256, 0, 0)) DrawText(font.Get());
}

}  // namespace

std::vector<Reader> GraphicsReaders() {
    return {
        {"image", &FeedImage, &ImageSeeds},
        {"sprite_table", &FeedSpriteTable, &SpriteTableSeeds},
        {"sprite_xml", &FeedSpriteXml, &SpriteXmlSeeds},
        {"ptx", &FeedPolygonTexture, &PolygonTextureSeeds},
        {"mesh", &FeedMesh, &MeshSeeds},
        {"font_legacy", &FeedLegacyFont, &LegacyFontSeeds},
        {"font_object", &FeedFontObject, &FontObjectSeeds},
        {"ttf", &FeedTrueType, &TrueTypeSeeds},
    };
}

}  // namespace VekFuzz
