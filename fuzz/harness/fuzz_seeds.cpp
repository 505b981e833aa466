/*
 * Makes the starting inputs for the readers, mostly by building a small object or table and saving
 * it with the project's own writers, and otherwise from literal texts, test encoders and saves of
 * played games. Writers that need a path work in the Environment's folder: the file is written,
 * read back into a string, and only then is the folder cleaned. Several seeds begin with one or
 * two extra bytes that belong to the reader's input and not to the file format. Each function
 * returns whole inputs as byte strings, which may contain zeros.
 */
#include "fuzz/harness/fuzz_seeds.h"

#include "compat/d3d/gfx_image.h"
#include "compat/store/store_data.h"
#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/file_registry.h"
#include "engine/core/files/vector_file.h"
#include "engine/graphics/meshes/animated_mesh.h"
#include "engine/graphics/meshes/simple_mesh.h"
#include "engine/graphics/text/freetype_font.h"
#include "engine/graphics/text/ttf_font.h"
#include "engine/graphics/textures/polygon_texture.h"
#include "engine/graphics/textures/texture.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/platform/online/feedback_package.h"
#include "fuzz/harness/fuzz_environment.h"
#include "game/bot/kry_game_bot_options.h"
#include "launcher/core/lum_settings.h"
#include "tests/compat/video/theora_writer.h"
#include "tests/engine/platform/media/ogg_writer.h"
#include "tests/support/test_support.h"
#include "tools/pac/pac_archive.h"

#include <squish.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>

#include <cstring>

namespace VekFuzz {

using namespace Vek;

namespace {

// The image writer's output callback: it may be called several times for one image, so each piece
// is appended to the string passed as context.
void Append(void* out, void* data, int n) { static_cast<std::string*>(out)->append(static_cast<char*>(data), size_t(n)); }

std::string Bytes(VectorFile* file) { return std::string(file->m_Data.begin(), file->m_Data.end()); }

std::string ObjectFile(Object* root, bool crc = false) {
    RefPtr<VectorFile> file(new VectorFile);
    BasicSerializator ser(file.Get(), false);
    ser.SaveHierarchy(root);
    // The checksum goes after the finished hierarchy, so both forms of a file start with the same
    // kind of record.
    if (crc) ser.WriteCRC();
    return Bytes(file.Get());
}

// A right triangle with legs of one unit: x = 2 gives the corners (2, 0), (3, 0) and (2, 1).
std::vector<MeshVertex> Triangle(f32 x, u32 color) {
    return {{x, 0, 0, color, 0, 0}, {x + 1, 0, 0, color, 1, 0}, {x, 1, 0, color, 0, 1}};
}

RefPtr<AnimatedMesh> SeedMesh(const char* name) {
    RefPtr<AnimatedMesh> mesh(new AnimatedMesh(name));
    mesh->m_FadeOutStart = 0.5f;
    MeshAnimation* walk = new MeshAnimation("walk");
    mesh->InsertObject(walk, 0, 1);
    // Three frames at times 0, 0.5 and 1, each moved one unit along x and with its colour raised
    // by 0x10, so that no two frames are equal.
    for (int i = 0; i < 3; ++i) {
        MeshFrame* f = new MeshFrame("k");
        f->m_Vertices = Triangle(f32(i), 0xFF102040u + u32(i) * 0x10);
        f->m_Time = f32(i) * 0.5f;
        walk->InsertObject(f, 0, 1);
    }
    return mesh;
}

RefPtr<Texture> SeedTexture() {
    RefPtr<Texture> t(new Texture("fuzz.tga"));
    t->CreateEmpty(Environment::kImageWidth, Environment::kImageHeight);
    t->AddSprite(0, 0, 16, 16, 8, 8);
    t->AddSprite(16, 0, 48, 32, 0, 0);
    // This sprite ends at the image's far corner, 64 x 32, and has a negative offset, so the saved
    // tables hold a signed value too.
    t->AddSprite(60, 30, 64, 32, -2, 3);
    return t;
}

// A sensible tail of a text written in.
std::vector<std::string> Texts(std::initializer_list<const char*> texts) {
    return std::vector<std::string>(texts.begin(), texts.end());
}

std::string ReadBack(const std::string& path) { return VekTest::ReadFileBytes(path); }

// A DDS file of the pixel format (flags, FourCC, bits, R G B A masks) and the pixel bytes.
std::string Dds(u32 w, u32 h, u32 flags, u32 fourCC, u32 bits, std::array<u32, 4> masks,
                const std::vector<uint8_t>& pixels) {
    // 32 words make 128 bytes: the magic, then a header that gives its own size as 124. Height
    // comes before width, and the words not set here stay zero. The four masks fill words 23 to
    // 26, which is why 16 bytes are copied.
    u32 header[32] = {0x20534444u, 124, 0x1007, h, w};
    header[19] = 32;
    header[20] = flags;
    header[21] = fourCC;
    header[22] = bits;
    std::memcpy(&header[23], masks.data(), 16);
    header[27] = 0x1000;
    std::string out(reinterpret_cast<const char*>(header), sizeof header);
    return out + std::string(pixels.begin(), pixels.end());
}

}  // namespace

std::string SeedImage(uint32_t width, uint32_t height) {
    // The cast comes before the products so that they are computed in size_t and not in 32 bits.
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    // A fixed pattern, cut to a byte, keeps the image the same on every run: byte 1 is 37, byte 7
    // is 259 - 256 = 3, and byte 64 is 2368 + 1, which leaves 65.
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 37 + (i >> 6));
    std::string out;
    stbi_write_png_to_func(&Append, &out, int(width), int(height), 4, rgba.data(), int(width) * 4);
    return out;
}

std::vector<std::string> ObjectFileSeeds() {
    Environment::Get();
    RefPtr<SimpleMesh> simple(new SimpleMesh("m"));
    simple->m_Vertices = Triangle(2, 0xFFFFFFFFu);
    // An animated mesh, a simple mesh, and an animated mesh with a checksum at its end; the game's
    // own object files follow.
    std::vector<std::string> seeds = {ObjectFile(SeedMesh("blob").Get()), ObjectFile(simple.Get()),
                                      ObjectFile(SeedMesh("crc").Get(), true)};
    for (std::string& game : GameObjectFileSeeds()) seeds.push_back(std::move(game));
    return seeds;
}

std::vector<std::string> PacSeeds() {
    const Environment& env = Environment::Get();
    const std::string a = env.WriteFile("a.txt", reinterpret_cast<const uint8_t*>("alpha"), 5);
    // The length is given by hand because the data starts with a zero byte, where a C string would
    // end.
    const std::string b = env.WriteFile("b.bin", reinterpret_cast<const uint8_t*>("\0\1\2\3\4\5\6\7"), 8);
    const std::string pac = env.Folder() + "/seed.pac";
    // The archive is written from files on disk, so both contents had to be stored in the folder
    // first.
    PacArchive::Write(pac, {{"data\\a.txt", a}, {"textures\\b.bin", b}});
    std::string bytes = ReadBack(pac);
    // This deletes the archive as well as its sources, so it must come after ReadBack.
    env.Clean();
    return {bytes};
}

std::vector<std::string> ResourceListSeeds() {
    // The first list has CRLF line ends and a remark; the second has plain line feeds, a tab after
    // the colon and a class name that does not exist.
    return Texts({"Texture: textures\\a.png\r\nSound: sounds\\b.ogg\r\n# remark\r\nAnimatedMesh: meshes\\c.vek\r\n",
                  "Texture:\tx.tga\nFont: fonts\\f.fnt\nNoSuchClass: x\n"});
}

std::vector<std::string> StringTableSeeds() {
    // The first table has an assignment with spaces and one without. The second has a value that
    // runs over a line break and one of UTF-8 characters two and three bytes long.
    return Texts({"## section\r\n# comment\r\nhello = \"Hello \\1\"\r\nbye=\"Bye\"\r\n",
                  "a = \"multi\r\nline\"\nb = \"\xC3\xA4\xC3\xB6\xE2\x82\xAC\"\n"});
}

std::vector<std::string> CsvTableSeeds() {
    // Cells are split by semicolons, so the comma inside the quotes is plain text. The rows also
    // cover a quoted number, a negative one, an exponent and an empty cell.
    std::vector<std::string> seeds = Texts({";name;hp;speed;flag\nwolf;10;1.5;1\nbear;\"40\";0.75;0\n",
                                            ";a;b\nrow one;\"quoted, text\";-7\nrow two;;3e2\n"});
    for (std::string& game : GameTableSeeds()) seeds.push_back(std::move(game));
    return seeds;
}

std::vector<std::string> TranslationCsvSeeds() {
    // The quoted fields hold a comma, a line break and doubled quotes, so neither a comma nor a
    // line end alone closes a field or record. The second record leaves its section empty.
    return Texts({"String ID,Translation,File,Section,Comment\r\nhello,\"Hallo, Welt\",lang\\de\\menu.utf8,## menu,\r\n"
                  "bye,\"Tsch\xC3\xBCss\r\nbis bald\",lang\\de\\menu.utf8,,\"a \"\"quoted\"\" note\"\r\n"});
}

std::vector<std::string> RegistrySeeds() {
    const Environment& env = Environment::Get();
    const std::string path = env.Folder() + "/seed_registry.xml";
    {
        // The registry lives in its own scope so that it is gone before the file is read back, and
        // nothing it writes late is missed.
        FileRegistry registry(path);
        registry.SetValue("AllowBigRes", "1", "global");
        registry.SetValue("Volume\\Music", "0.5", "global");
        registry.SetValue("Name", "player one", "profile");
    }
    std::string bytes = ReadBack(path);
    env.Clean();
    return {bytes};
}

std::vector<std::string> SaveAreaSeeds() {
    Environment::Get();
    // The explicit length keeps the zero byte; the literal alone would give an empty string. In
    // all three seeds the first byte tells the kind: 0 for this string and number, 1 for an object
    // file with a checksum, 2 for one without.
    std::string general("\x00", 1);
    RefPtr<VectorFile> file(new VectorFile);
    file->WriteString("p");
    u32 kept = 12345;
    file->Write32(&kept, 1);
    general += Bytes(file.Get());
    return {general, "\x01" + ObjectFile(SeedMesh("p").Get(), true), "\x02" + ObjectFile(SeedMesh("p").Get())};
}

std::vector<std::string> ScriptSeeds() {
    std::vector<std::string> seeds =
        Texts({"int main() { int s = 0; for (int i = 0; i < 10; ++i) s += i; return s; }\n",
               "#define FAST\n#ifdef FAST\nclass A { int x; A() { x = 1; } int get() { return x; } }\n#endif\n"
               "void f() { A a; array<int> v = {1, 2, 3}; string s = \"x\" + v.length(); }\n",
               "float g(float a) { return a * 2.5f; }\nvoid main() { LOG(\"\" + g(2)); }\n"});
    for (std::string& game : GameScriptSeeds()) seeds.push_back(std::move(game));
    return seeds;
}

std::vector<std::string> ImageSeeds() {
    Environment::Get();
    std::vector<std::string> seeds;
    // The first byte picks the name's ending: 0 ".tga", 1 ".png", 2 ".tex".
    seeds.push_back("\x01" + SeedImage(16, 8));
    RefPtr<Texture> t = SeedTexture();
    RefPtr<VectorFile> tga(new VectorFile);
    t->SaveTexture(tga.Get());
    seeds.push_back(std::string("\x00", 1) + Bytes(tga.Get()));
    // The literal is split after \x02 because the next letter, c, is a hex digit and would be
    // taken into the escape.
    seeds.push_back("\x02" "c:textures\\a.png\r\n[hq]c:textures\\b.tga\r\na:textures\\a_a.png\r\ns:textures\\a.tga_ex\r\n"
                    "mipmaps: 2\r\n");
    // DDS: 32-bit colour with alpha, and DXT5 blocks.
    std::vector<uint8_t> argb(16 * 8 * 4);
    for (size_t i = 0; i < argb.size(); ++i) argb[i] = uint8_t(i * 13);
    // Both DDS seeds go in under the endings of other formats, .tga here and .png below, so the
    // ending does not match the content.
    seeds.push_back(std::string("\x00", 1) + Dds(16, 8, 0x41, 0, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000u}, argb));
    // DXT5 stores each 4 x 4 block in 16 bytes, so 16 x 8 pixels are 4 x 2 blocks and 128 bytes.
    std::vector<uint8_t> blocks(size_t(squish::GetStorageRequirements(16, 8, squish::kDxt5)));
    squish::CompressImage(argb.data(), 16, 8, blocks.data(), squish::kDxt5);
    seeds.push_back("\x01" + Dds(16, 8, 0x4, 0x35545844u, 0, {0, 0, 0, 0}, blocks));
    return seeds;
}

std::vector<std::string> SpriteTableSeeds() {
    Environment::Get();
    RefPtr<VectorFile> out(new VectorFile);
    SeedTexture()->SaveTextureExData(out.Get());
    return {Bytes(out.Get())};
}

std::vector<std::string> SpriteXmlSeeds() {
    Environment::Get();
    RefPtr<VectorFile> out(new VectorFile);
    SeedTexture()->ExportSpriteList(out.Get());
    return {Bytes(out.Get())};
}

std::vector<std::string> PolygonTextureSeeds() {
    Environment::Get();
    RefPtr<PolygonTexture> p(new PolygonTexture("seed.ptx"));
    // Unless a file was set under this name, the environment's package answers with its 64 x 32
    // image, so the Environment has to be up before this call. The points below all lie within
    // that size.
    Texture* t = TextureManager::Get()->GetResource("textures\\house.png", false);
    p->SetTexture(t);
    // Six points that form two separate triangles when taken in threes; the next polygon is a
    // single one.
    p->RegisterPolygon({{0, 0}, {10, 0}, {0, 10}, {20, 20}, {30, 20}, {25, 30}});
    p->RegisterPolygon({{40, 0}, {63, 31}, {40, 31}});
    RefPtr<VectorFile> out(new VectorFile);
    p->Save(out.Get());
    return {Bytes(out.Get())};
}

std::vector<std::string> MeshSeeds() {
    Environment::Get();
    RefPtr<AnimatedMesh> mesh = SeedMesh("blob");
    // A second animation with only one frame, beside the three frames of the first, gives the
    // reader both a sequence and a lone frame.
    MeshAnimation* idle = new MeshAnimation("idle");
    mesh->InsertObject(idle, 0, 1);
    MeshFrame* f = new MeshFrame("only");
    f->m_Vertices = Triangle(5, 0x80FFFFFFu);
    idle->InsertObject(f, 0, 1);
    return {ObjectFile(mesh.Get())};
}

std::vector<std::string> LegacyFontSeeds() {
    // Space, bearings and height, the texture name, glyph records (code,
    // sprite, x and y offset, advance) and the sprite offset.
    RefPtr<VectorFile> out(new VectorFile);
    s32 metrics[4] = {5, -12, 3, 16};
    out->Write32(metrics, 4);
    out->WriteString("fonts\\legacy.tga");
    u32 count = 3;
    out->Write32(&count, 1);
    for (u32 code : {u32('A'), u32('b'), 0xC4u}) {
        // The low two bits of the code serve as sprite number: 'A' (65) gives 1, 'b' (98) gives 2
        // and 0xC4 gives 0. The offset -12 is stored as 65524, its 16-bit two's complement.
        u16 fields[4] = {u16(code & 3), 1, u16(-12), 9};
        out->Write32(&code, 1);
        out->Write16(fields, 4);
    }
    s32 offset = 0;
    out->Write32(&offset, 1);
    return {Bytes(out.Get())};
}

std::vector<std::string> FontObjectSeeds() {
    Environment::Get();
    RefPtr<TTFFreeTypeFont> ttf(new TTFFreeTypeFont("fonts\\ttf.fnt"));
    ttf->Init(Environment::kFontPath, 12, 128, 128, 0, 0);
    // Saved before the outline and shadow are set, so the same font is there both without and with
    // them.
    std::vector<std::string> seeds{ObjectFile(ttf.Get())};
    ttf->SetOutline(true);
    ttf->SetShadowOffset(Point2D_s32(2, -1));
    seeds.push_back(ObjectFile(ttf.Get()));
    RefPtr<FreeTypeFont> bitmap(new FreeTypeFont("fonts\\bitmap.fnt"));
    RefPtr<VectorFile> legacy(new VectorFile);
    const std::string bytes = LegacyFontSeeds()[0];
    legacy->Write(bytes.data(), u32(bytes.size()));
    // Writing left the position at the end, so the file is rewound before LoadLegacy reads it.
    legacy->Seek(0, 0);
    bitmap->LoadLegacy(legacy.Get());
    seeds.push_back(ObjectFile(bitmap.Get()));
    return seeds;
}

std::vector<std::string> TrueTypeSeeds() {
    const std::string font = VekTest::ReadFileBytes("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    // Two bytes stand before the font file. The length 2 is needed for the first prefix, whose
    // second byte is zero and would otherwise be lost.
    return {std::string("\x0C\x00", 2) + font, std::string("\x30\x01", 2) + font};
}

std::vector<std::string> LogoSeeds() {
    // The first text gives a general key and numbered ones that go with single screens; the second
    // has only numbered keys besides the count.
    return Texts({"# two screens\nscreen_count = 2\nscreen_time = 2.5\nscreen_back = 0 0 0\nscreen_back_1 = 24 40 72\n"
                  "screen_back_2 = 96 24 24\n",
                  "screen_count = 1\nscreen_image_1 = textures\\logo.png\nscreen_time_1 = 1\n"});
}

std::vector<std::string> FeedbackSeeds() {
    std::vector<u8> bytes;
    FeedbackPackage::Encode("<?xml version=\"1.0\" ?>\n<Feedback><Text>It crashed</Text></Feedback>\n", bytes);
    return {std::string(bytes.begin(), bytes.end())};
}

std::vector<std::string> IrcSeeds() {
    // The first input is one chat message with tags in front; the second packs several commands
    // into one input, so the reader has to split lines.
    return Texts({"@badge-info=subscriber/8;display-name=Ann;subscriber=1 :ann!ann@ann.tmi.twitch.tv PRIVMSG #chan :hi there\n"
                  ":tmi.twitch.tv 001 bot :Welcome\nPING :tmi.twitch.tv\n:bob!bob@bob.tmi.twitch.tv JOIN #chan\n"});
}

std::vector<std::string> VorbisSeeds() {
    return {VekTest::EncodeOggTone(1, 22050, 0.4), VekTest::EncodeOggTone(2, 44100, 0.3, 660.0)};
}

std::vector<std::string> SoundSeeds() {
    // The parameter file's length in 16-byte steps, the file, the sound.
    std::string params = "d:0.05\ng:0.8\nn:4\nL:0.1 # x\n";
    // The text is 27 bytes long and is padded with spaces to 32, two steps of 16, which is the 2
    // put in front below. A text longer than 32 would be cut here, so both numbers have to change
    // with it. The second seed has length 0 and goes straight to the sound.
    params.resize(32, ' ');
    return {"\x02" + params + VekTest::EncodeOggTone(1, 11025, 0.2), std::string("\x00", 1) + VekTest::EncodeOggTone(2, 22050, 0.1)};
}

std::vector<std::string> StoreDataSeeds() {
    const Environment& env = Environment::Get();
    store::StoreData data;
    data.m_Achievements = {"ACH_FIRST_BLOOD", "ACH_TOWN"};
    // Negative numbers here and in the board below, and an entry with an empty list, take the
    // writer past the plain cases.
    data.m_Stats = {{"kills", 42}, {"deaths", -1}};
    data.m_Presence = {{"status", "In the dungeon, level 3"}};
    data.m_Boards.push_back({"weekly", 1, 0, {{7656119, "ann", 1200, {1, 2, 3}}, {42, "bob", -5, {}}}});
    const std::string path = env.Folder() + "/seed_store_data.txt";
    store::SaveStoreData(path, data);
    std::string bytes = ReadBack(path);
    env.Clean();
    return {bytes};
}

std::vector<std::string> TheoraSeeds() {
    VekTest::TheoraSpec spec;
    spec.m_Width = 32;
    spec.m_Height = 16;
    spec.m_Frames = 4;
    spec.m_KeyframeInterval = 2;
    spec.m_Quality = 20;
    std::vector<std::string> seeds{VekTest::EncodeTheora(spec)};
    // The same video again, now with an Ogg tone as another stream in the file.
    spec.m_OtherStream = VekTest::EncodeOggTone(1, 11025, 0.4);
    seeds.push_back(VekTest::EncodeTheora(spec));
    return seeds;
}

std::vector<std::string> SettingsSeeds() {
    // What a first run of the settings writes, as a registry file.
    const Environment& env = Environment::Get();
    const std::string path = env.Folder() + "/seed_settings.xml";
    {
        FileRegistry registry(path);
        const char* const values[][2] = {
            {"AllowBigRes", "1"},  {"ScreenResolution", "1280x720"}, {"Fullscreen", "0"}, {"ScreenPropScalling", "1"},
            {"VSync", "1"},        {"RefreshRate", "60"},            {"SfxVolume", "80"}, {"MusicVolume", "65"},
            {"MainLanguage", "en"}, {"Compilation", "1"},            {"OSLanguageSeen", "1"}};
        for (const auto& v : values) registry.SetValue(v[0], v[1], "global");
        registry.SetValue("kry", "de", "locale");
        registry.SetValue("viewer_influence", "3", "network");
    }
    std::string bytes = ReadBack(path);
    // And the chat bot's options as their writer keeps them in those settings.
    const std::string botPath = env.Folder() + "/seed_bot_settings.xml";
    // The unnamed stream is destroyed at the end of this statement, so the copy is flushed and
    // closed before the settings open it. The second seed thus starts from the entries of the
    // first.
    std::ofstream(botPath, std::ios::binary) << bytes;
    {
        // SaveToSettings is given only the options, so this object has to stay alive across the
        // call, and it must be gone before the file is read back.
        LumSettings settings(botPath);
        KryGameBotOptions options;
        options.m_Flags = KryGameBotOptions::kAllBits;
        options.m_ViewerInfluence = 2;
        options.m_LegendVotingTime = 40;
        KryGameBotOptions::SaveToSettings(options);
    }
    std::string bot = ReadBack(botPath);
    env.Clean();
    return {bytes, bot};
}

std::vector<std::string> ProgressSeeds() {
    Environment::Get();
    // The first byte repeats the number given to ProgressOwner, so each file is paired with its
    // own kind of owner.
    return {std::string("\x00", 1) + ObjectFile(ProgressOwner(0)), "\x01" + ObjectFile(ProgressOwner(1))};
}

std::vector<std::string> PlayedSaveFiles(const std::string& suffix) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    // With the error code, a folder that does not exist gives an empty walk and so no files,
    // instead of an exception.
    for (const auto& e : fs::recursive_directory_iterator(VEK_PLAYED_SAVES_DIR, ec)) {
        const std::string name = e.path().filename().string();
        // The size test keeps the subtraction below from wrapping: for ".dung", the name "a.dung"
        // is compared from position 1, and "x" is passed over.
        if (e.is_regular_file() && name.size() >= suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            files.push_back(e.path());
    }
    // A directory is walked in no fixed order, so the paths are sorted to give the seeds the same
    // order on every run.
    std::sort(files.begin(), files.end());
    std::vector<std::string> out;
    for (const fs::path& f : files) out.push_back(VekTest::ReadFileBytes(f));
    return out;
}

}  // namespace VekFuzz
