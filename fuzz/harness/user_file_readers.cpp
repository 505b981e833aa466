// The readers of the files a user or a translator hands the program, and of
// the tools' inputs: the command-line translation import, the store's user
// settings, the mod switches ("custom_settings.txt"), launcher profiles, the
// save slots' markers, single widget object files, the content builder's
// frame and widget descriptions and the paths "pac unpack" writes to.

#include "compat/store/store_settings.h"
#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/save_manager.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/resources/translation_importer.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_widget.h"
#include "fuzz/harness/fuzz_environment.h"
#include "fuzz/harness/fuzz_readers.h"
#include "launcher/core/lum_mod_config.h"
#include "launcher/core/lum_profile.h"
#include "launcher/core/lum_save_manager.h"
#include "tools/content/art_sheets.h"
#include "tools/content/content_context.h"
#include "tools/content/effect_source.h"
#include "tools/content/frame_source.h"
#include "tools/pac/pac_archive.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <unistd.h>

namespace VekFuzz {

namespace {

namespace fs = std::filesystem;

// Reads the file in binary so that no byte changes on the way. A file that cannot be opened gives
// an empty string, because the iterator over it ends at once.
std::string ReadBack(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The first byte picks "-all_files"; the rest is the table. The import runs
// in the temporary folder as its working folder, where it writes.
void FeedTranslationImport(const uint8_t* data, size_t size) {
    const Environment& env = Environment::Get();
    // With no bytes there is no first byte to read, and size - 1 would wrap round to a huge count.
    if (size == 0) return;
    const std::string path = env.WriteFile("table.csv", data + 1, size - 1);
    char cwd[4096];
    // When the current folder cannot be read, there is nothing to return to, and the process stays
    // in the temporary folder.
    const bool back = getcwd(cwd, sizeof cwd) != nullptr;
    if (chdir(env.Folder().c_str()) == 0) {
        // Just the lowest bit counts: first bytes 1 and 3 both turn the switch on, 0 and 2 leave
        // it off.
        Vek::ImportTranslationCsv(path, (data[0] & 1) != 0);
        // A failed return stops the process, since relative paths used by later inputs would
        // otherwise resolve in the wrong folder.
        if (back && chdir(cwd) != 0) std::abort();
    }
    env.Clean();
}

void FeedStoreSettings(const uint8_t* data, size_t size) {
    const Environment& env = Environment::Get();
    // The save area's account folders, which a damaged file's account may come from.
    fs::create_directories(env.Folder() + "/1234");
    // The loader is given the folder alone, so the bytes must lie under the file name the store
    // itself defines.
    env.WriteFile(store::kSettingsFileName, data, size);
    store::LoadUserSettings(env.Folder());
    env.Clean();
}

void FeedModConfig(const uint8_t* data, size_t size) {
    const Environment& env = Environment::Get();
    const std::string path = env.WriteFile("custom_settings.txt", data, size);
    // Constructing the object is the whole exercise. It lives until the end of the function, past
    // the cleaning of the folder.
    std::unique_ptr<LumModConfig> config(new LumModConfig(path));
    env.Clean();
}

// A profile's object file, read into a profile as the save area does.
void FeedLauncherProfile(const uint8_t* data, size_t size) {
    Environment::Get();
    Vek::RefPtr<Vek::File> file = Environment::MemoryFile(data, size, "fuzz.profile");
    Vek::BasicSerializator ser(file.Get(), false);
    // Bytes that yield no object give null and leave nothing to release. Otherwise the reference
    // handed back is dropped here, or it would leak with each input.
    if (Vek::Object* loaded = ser.LoadHierarchyOfClass(LumProfile::StaticGetClass(), true, false)) loaded->Release();
}

// The bytes are the game marker and the first slot's marker of one profile
// (split at the first byte's count), read back when the slots are set up.
void FeedSlotMarkers(const uint8_t* data, size_t size) {
    const Environment& env = Environment::Get();
    if (size == 0) return;
    // The cap keeps the first part within the bytes after the count. With data[0] = 16 and size =
    // 29 the parts are 16 and 12 bytes; with data[0] = 200 and size = 11 they are 10 and 0.
    const size_t split = std::min<size_t>(data[0], size - 1);
    Vek::SaveManager* area = Vek::SaveManager::Get();
    // Comes before the load and the insertion below, so that neither of them runs with saving on.
    area->SetSaveEnabled(false);
    // Opening a stream for writing does not create folders, so both levels must exist before the
    // two markers are written.
    fs::create_directories(env.SaveFolder() + "/p.files/game_kry");
    // The stream is a temporary that closes at the end of the statement, so the marker is complete
    // on disk before the slots are set up. The same holds for the next one.
    std::ofstream(env.SaveFolder() + "/p.files/game_kry.dirty", std::ios::binary)
        .write(reinterpret_cast<const char*>(data + 1), std::streamsize(split));
    std::ofstream(env.SaveFolder() + "/p.files/game_kry/slot_0.dirty", std::ios::binary)
        .write(reinterpret_cast<const char*>(data + 1 + split), std::streamsize(size - 1 - split));
    area->Load("fuzz", "area");
    // The names have to agree with the paths above: profile "p" with "p.files", game "kry" with
    // "game_kry", and slot 0 with "slot_0.dirty".
    Vek::RefPtr<LumProfile> profile(new LumProfile("p"));
    if (area->InsertObject(profile.Get(), Vek::kSaveProfiles, 1) != VEK_GROUP_NONE) {
        area->SetCurrentProfile(profile.Get());
        LumSaveManager* slots = LumSaveManager::Get();
        // The game is registered first, then the slots are reset, and just then is slot 0 asked
        // about, so the question meets the state built from the markers.
        slots->RegisterGame("kry", 2);
        slots->Reset("fuzz");
        slots->IsSlotSaveInterrupted("kry", 0);
        // The save area outlives this input, so it must stop naming the profile as current before
        // the profile leaves its group and the local reference ends.
        area->m_CurrentProfile = nullptr;
        area->RemoveObject(profile.Get(), Vek::kSaveProfiles);
    }
    env.Clean();
}

// One widget's object file (with its children), as frames and windows read them.
void FeedWidgetObject(const uint8_t* data, size_t size) {
    Environment::Get();
    Vek::RefPtr<Vek::File> file = Environment::MemoryFile(data, size, "fuzz.vek");
    Vek::BasicSerializator ser(file.Get(), false);
    if (Vek::Object* loaded = ser.LoadHierarchyOfClass(Vek::GUIWidget::StaticGetClass(), true, false))
        loaded->Release();
}

// The first byte picks a frame description, a widget object description, a
// set of particle effects, the free art's animation or tileset description
// (its frames cut from a small sheet) or an effect line.
void FeedContentSource(const uint8_t* data, size_t size) {
    const Environment& env = Environment::Get();
    if (size == 0) return;
    VekContent::Context ctx(env.Folder() + "/content", env.Folder() + "/art", env.Folder() + "/stage");
    const std::string source(reinterpret_cast<const char*>(data + 1), size - 1);
    // The remainder gives each byte value a case, so no input is wasted: 5 builds a frame like 0,
    // and 9 builds an effect like 4.
    switch (data[0] % 5) {
        case 0: VekContent::BuildFrame(ctx, "frames\\fuzz.proto_frm", source); break;
        case 1: VekContent::BuildWidgetObject(ctx, "objects\\fuzz.vek", source); break;
        case 2: VekContent::BuildEffectSetText(ctx, "fuzz.fx", source); break;
        case 3: {
            fs::create_directories(env.Folder() + "/art");
            // The temporary stream closes with this statement, so the readers below find the full
            // text in the file.
            std::ofstream(env.Folder() + "/art/fuzz.txt", std::ios::binary) << source;
            // The text can name rectangles far beyond these 16 by 16 pixels, which brings the edge
            // handling of CutFrame into play.
            const VekContent::Canvas sheet(16, 16);
            VekContent::ArtAnimation anim;
            std::string image;
            std::map<s32, VekContent::ArtFrame> tiles;
            // The same text is read twice, here as an animation and below as a tileset. Frames are
            // cut just from a reading that succeeded, so one input can exercise both.
            if (VekContent::ReadArtAnimation(ctx, "art:fuzz.txt", anim))
                for (const auto& [name, frames] : anim.m_Sections)
                    for (const auto& [at, frame] : frames) VekContent::CutFrame(sheet, frame, 1.5f);
            if (VekContent::ReadArtTiles(ctx, "art:fuzz.txt", image, tiles))
                for (const auto& [id, frame] : tiles) VekContent::CutFrame(sheet, frame, 1.0f);
            break;
        }
        default: {
            // The arguments of an effect line.
            std::vector<std::string> args;
            std::istringstream words(source);
            // Splitting at white space yields no empty words, and a blank source leaves the
            // argument list empty.
            for (std::string w; words >> w;) args.push_back(w);
            VekContent::BuildEffect(ctx, "effects\\fuzz.vek", "fuzz", args);
        }
    }
    env.Clean();
}

// An archive unpacked into a folder of the temporary folder: nothing may be
// written beside it.
void FeedPacUnpack(const uint8_t* data, size_t size) {
    const Environment& env = Environment::Get();
    const std::string archive = env.WriteFile("fuzz.pac", data, size);
    // Unpacking gets a folder of its own, so that an entry climbing out of it lands where the
    // check below can see it.
    fs::create_directories(env.Folder() + "/into");
    Vek::PacArchive::Unpack(archive, env.Folder() + "/into");
    std::error_code ec;
    // An entry such as "../x" would show up as "x" beside "into" and stop the process. The check
    // relies on a folder that starts out empty, since a file left by an earlier input would trip
    // it too.
    for (const fs::directory_entry& e : fs::directory_iterator(env.Folder(), ec))
        if (e.path().filename() != "into" && e.path().filename() != "fuzz.pac") std::abort();
    env.Clean();
}

std::vector<std::string> TranslationImportSeeds() {
    // The leading byte is the switch FeedTranslationImport takes off. A zero needs the explicit
    // length of 1, because a string made from that literal alone would end at the zero and be
    // empty. The first table also covers a quoted field with a comma and doubled quotes inside.
    return {std::string("\x01") +
                "File,String ID,Translation,Section,Comment\r\nlang_fr\\launcher.utf8,hello,Bonjour,,\r\n"
                "lang_fr\\launcher.utf8,bye,\"Au revoir, \"\"ami\"\"\",menu,note\r\n",
            std::string("\x00", 1) + "File,String ID,Translation,Section,Comment\r\nlang_de\\a.utf8,x,y,,\r\n"};
}

std::vector<std::string> StoreSettingsSeeds() {
    // The first text gives four keys plain values. The second has a letter after the digit of its
    // user id and leaves two keys out.
    return {"user_id=76561197960287930\npersona=Tester\nlanguage=german\napp_id=480\n", "user_id=1x\npersona=Ann\n"};
}

std::vector<std::string> ModConfigSeeds() {
    // The quoted values come in plain decimal, with a 0x prefix and with a leading zero, so
    // mutation starts from three ways of writing a number.
    return {
        "# 1 - enable; 0 - disable\r\nkry_feedback_widget = \"1\"\r\nset_cursor_scale = \"150\"\r\n"
        "launcherGUI = \"0x1\"\r\nachievementsEnabled = \"017\"\r\n"};
}

// Saves the object into memory with the serializer class the feeds read with, so these seeds
// follow the current format instead of being stored bytes. Both callers hold the object in a
// RefPtr during the call.
std::string ObjectFileOf(Vek::Object* object) {
    Vek::RefPtr<Vek::VectorFile> out(Vek::VectorFile::Create());
    Vek::BasicSerializator ser(out.Get(), false);
    ser.SaveHierarchy(object);
    return std::string(out->m_Data.begin(), out->m_Data.end());
}

std::vector<std::string> LauncherProfileSeeds() {
    Environment::Get();
    Vek::RefPtr<LumProfile> profile(new LumProfile("Ann", true));
    profile->m_LastPlayedGame = "kry";
    return {ObjectFileOf(profile.Get())};
}

std::vector<std::string> SlotMarkerSeeds() {
    // The sizes fit the split made by FeedSlotMarkers: a count byte of 16, four numbers in 16
    // bytes, then three in 12, 29 bytes in total. The numbers are in the machine's own byte order.
    const s32 game[4] = {1, 0, 2, 7}, slot[3] = {1, 3, 0};
    std::string bytes(1, char(sizeof game));
    bytes.append(reinterpret_cast<const char*>(game), sizeof game);
    bytes.append(reinterpret_cast<const char*>(slot), sizeof slot);
    return {bytes};
}

std::vector<std::string> WidgetObjectSeeds() {
    Environment::Get();
    Vek::RefPtr<Vek::GUIWidget> group(new Vek::GUIWidget("group"));
    group->InsertObject(new Vek::GUIButton("ok", 10, 20, 0, 1), Vek::kGuiWidgets, 1);
    group->InsertObject(new Vek::GUICheckbox("remember", 10, 60, 0), Vek::kGuiWidgets, 1);
    // This seed needs no files, so the list has at least one entry even when no page can be read
    // or built.
    std::vector<std::string> seeds = {ObjectFileOf(group.Get())};
    // The NPC window's pages as the content builder writes them from the
    // game's sources, without their fonts and textures (those must come
    // from built packages).
    const Environment& env = Environment::Get();
    const fs::path frames = fs::path(VEK_CONTENT_DIR) / "kry_demo" / "frames";
    // The filtered pages are written here, below the content folder given to the context, where
    // the builder finds them as "frames/<name>".
    fs::create_directories(env.Folder() + "/content/frames");
    VekContent::Context ctx(env.Folder() + "/content", env.Folder() + "/art", env.Folder() + "/stage");
    std::vector<fs::path> pages;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives no pages instead of an exception.
    for (const fs::directory_entry& e : fs::directory_iterator(frames, error))
        if (e.path().filename().string().rfind("npc_layout", 0) == 0 && e.path().extension() == ".frm")
            pages.push_back(e.path());
    // A folder is listed in no fixed order, and seeds are numbered by position. Sorting keeps a
    // page under the same number from run to run.
    std::sort(pages.begin(), pages.end());
    for (const fs::path& page : pages) {
        std::istringstream in(ReadBack(page.string()));
        std::ofstream out(env.Folder() + "/content/frames/" + page.filename().string(), std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            // A blank line has no such character and gives npos, which the minimum turns into the
            // line's length, so the body is empty and substr does not throw.
            const std::string body = line.substr(std::min(line.find_first_not_of(' '), line.size()));
            // The font key must begin the line after its indent, while the texture key may stand
            // anywhere in it: "  Font = a" and "Hover Texture = b" are both dropped.
            if (body.rfind("Font =", 0) != 0 && body.find("Texture =") == std::string::npos) out << line << '\n';
        }
        // Closing flushes the text. The builder opens this file by name below and could otherwise
        // miss its end.
        out.close();
        // A page "npc_layout_a.frm" becomes the entry "frames\npc_layout_a.vek", whose built bytes
        // are then read back from the stage folder. A page that does not build adds no seed.
        const VekString entry = VekString("frames\\") + page.stem().string() + ".vek";
        if (VekContent::BuildWidgetObject(ctx, entry, "frames/" + page.filename().string()))
            seeds.push_back(ReadBack(ctx.StagePath(entry).string()));
    }
    env.Clean();
    return seeds;
}

std::vector<std::string> ContentSourceSeeds() {
    // Each first byte picks the case in FeedContentSource, and 4 appears twice. The literal after
    // "\x02" is split because a hex escape takes in the hex digits that follow it, and the "e" of
    // "effect" is one.
    return {std::string("\x00", 1) +
                "frame \"msgbox\"\nSize = 500, 260\nFade Background = 1\n"
                "widget GUIButton \"btnOk\"\n  Position = 40, 190, 0\n  Label = wnd_btn_ok\n"
                "  Table = 1\n  widget GUIWidget \"inner\"\n  end\nend\n",
            "\x01object GUIWidget \"row\"\nSize = 300, 40\nwidget GUITextWidget \"lbl\"\n  Label = x\nend\n",
            "\x02" "effect effects\\a.vek time=1 loops=0\n  radial 1-3 burst=8 life=0.2,0.4 speed=10,40 angle=-90,90\n"
            "  rect 2 rate=10 rect=20,4 vel=0,-30 spread=5,5 life=0.5,1 name=dust\neffect effects\\b.vek\n",
            "\x03image=images/sheet.png\n[stance]\nframe=0,0,0,0,8,8,4,7\nframe=0,7,4,4,12,12,2,2\n[run]\n"
            "frame=1,3,2147483647,0,2147483647,4,0,0\nimg=images/tiles.png\ntile=5,1,1,6,6,3,5\n",
            "\x04textures\\lum_particles.tex 1-2 time=4 loops=-1 rate=9 life=1.6,2.6 angle=-35,35 size=0.8,0.25 "
            "alpha=220,0.25,0.4 color=FFD890,FF9040 spin=90 blend=add",
            "\x04textures\\lum_particles.tex 2 burst=12 every=0.5 window=0,0.2 gravity=0,-6"};
}

std::vector<std::string> PacUnpackSeeds() {
    const Environment& env = Environment::Get();
    fs::create_directories(env.Folder() + "/seed_pac/data");
    std::ofstream(env.Folder() + "/seed_pac/data/a.csv") << "a,b\n1,2\n";
    std::ofstream(env.Folder() + "/seed_pac/top.txt") << "top";
    // The archive lies beside the packed folder, not in it, so packing cannot pick up its own
    // output.
    const std::string archive = env.Folder() + "/seed.pac";
    Vek::PacArchive::PackFolder(env.Folder() + "/seed_pac", archive);
    // The bytes must be in memory before Clean, which comes next, empties the folder.
    const std::string bytes = ReadBack(archive);
    env.Clean();
    return {bytes};
}

}  // namespace

// Ties each reader's name to its feed and its seeds. The name is also the seed folder and what a
// fuzz target is built with, so renaming one here separates it from existing seeds and build
// settings.
std::vector<Reader> UserFileReaders() {
    return {{"translation_import", &FeedTranslationImport, &TranslationImportSeeds},
            {"store_settings", &FeedStoreSettings, &StoreSettingsSeeds},
            {"custom_settings", &FeedModConfig, &ModConfigSeeds},
            {"launcher_profile", &FeedLauncherProfile, &LauncherProfileSeeds},
            {"slot_markers", &FeedSlotMarkers, &SlotMarkerSeeds},
            {"widget_object", &FeedWidgetObject, &WidgetObjectSeeds},
            {"content_source", &FeedContentSource, &ContentSourceSeeds},
            {"pac_unpack", &FeedPacUnpack, &PacUnpackSeeds}};
}

}  // namespace VekFuzz
