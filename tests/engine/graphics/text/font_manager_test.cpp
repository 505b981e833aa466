// The font manager: loading by name, short names of ".vek_fnt" files, font
// aliases, the debug font for whatever cannot be had, legacy font files.

#include "engine/core/root/root.h"
#include "engine/graphics/text/font_alias.h"
#include "engine/graphics/text/font_manager.h"
#include "engine/graphics/textures/texture_manager.h"
#include "tests/engine/graphics/text/font_fixture.h"
#include "tests/support/test_support.h"

#include <cstring>

namespace {

using namespace Vek;
using namespace VekTest;
using VekTest::LogCapture;

// The files written here hold the object name "stored", while the tests expect a loaded font to
// bear the name of its file. The texture file is added in SetUp because FontFile fetches that
// texture through the texture manager, and a stored font has to find it again when it loads.
class FontManagerTest : public FontGraphics {
protected:
    void SetUp() override {
        FontGraphics::SetUp();
        AddFile("fonts\\glyphs.png", SolidPng(64, 16, 0xFFFFFFFFu));
    }
    // A bitmap font file drawing from "fonts\glyphs.png".
    std::string FontFile(s32 spaceSize = kSpace) {
        RefPtr<Texture> glyphs;
        glyphs = TextureManager::Get()->GetResource("fonts\\glyphs.png", false);
        RefPtr<FreeTypeFont> font(MakeFixedFont("stored"));
        font->m_SpaceSize = spaceSize;
        font->SetGlyphTexture(glyphs.Get());
        return ObjectFileBytes(font.Get());
    }
    std::string AliasFile(const char* linked) {
        RefPtr<FontAlias> alias(new FontAlias("stored"));
        alias->SetLinkedFont(linked);
        return ObjectFileBytes(alias.Get());
    }
    FontManager* Fonts() { return FontManager::Get(); }
};

TEST_F(FontManagerTest, OneManagerInTheRoot) {
    FontManager* m = Fonts();
    EXPECT_EQ(m->GetName(), "FontManager");
    EXPECT_EQ(m->GetReleaseOrder(), 1);
    EXPECT_FALSE(m->ReloadResource(nullptr));
    std::vector<Object*> managers;
    Root::Get()->EnumObjects(kRootResourceManagers, managers);
    // Counting the entries instead of searching for one also catches a manager that was registered
    // twice. The two class checks below show that Font and its subclass FreeTypeFont share this
    // manager.
    EXPECT_EQ(std::count(managers.begin(), managers.end(), m), 1);
    EXPECT_EQ(Font::StaticGetClass()->GetResourceManager(), m);
    EXPECT_EQ(FreeTypeFont::StaticGetClass()->GetResourceManager(), m);
}

TEST_F(FontManagerTest, AskingTwiceLoadsOnce) {
    AddFile("fonts\\main.vek", FontFile());
    Font* font = Fonts()->GetFont("fonts\\main.vek", true);
    ASSERT_NE(font, nullptr);
    EXPECT_NE(VekCast<FreeTypeFont>(font), nullptr);
    EXPECT_EQ(font->GetName(), "fonts\\main.vek");
    // The one reference belongs to the caller; the manager adds none of its own. The count goes 1,
    // 1, 2 through the requests below, and the two Release() calls bring it to 0, which destroys
    // the font and removes its name.
    EXPECT_EQ(font->GetRefCount(), 1);
    EXPECT_NE(static_cast<FreeTypeFont*>(font)->GetTexture(), nullptr);

    // The second request reads no file and adds a reference only when asked.
    m_Package->m_Files.erase("fonts\\main.vek");
    EXPECT_EQ(Fonts()->GetFont("fonts\\main.vek", false), font);
    EXPECT_EQ(font->GetRefCount(), 1);
    EXPECT_EQ(Fonts()->GetFont("fonts\\main.vek", true), font);
    EXPECT_EQ(font->GetRefCount(), 2);
    EXPECT_EQ(Fonts()->GetResource("fonts\\main.vek", false), font);
    font->Release();
    font->Release();
    // The last reference took the font out of the manager.
    EXPECT_EQ(Fonts()->FindObject("fonts\\main.vek"), nullptr);
}

TEST_F(FontManagerTest, LegacyNamesAlsoAnswerTheirShortName) {
    AddFile("fonts\\small.vek", FontFile());
    // There is no "small.vek_fnt", so the request falls back to the name without "_fnt". The font
    // is listed under the name of the file that was found, and the long name leads to the same
    // object afterwards. No reference is taken here, so the font stays in the manager until
    // TearDown removes it.
    Font* font = Fonts()->GetFont("fonts\\small.vek_fnt", false);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetName(), "fonts\\small.vek");
    EXPECT_EQ(Fonts()->GetFont("fonts\\small.vek", false), font);
    EXPECT_EQ(Fonts()->GetFont("fonts\\small.vek_fnt", false), font);

    // With the full name present the short name is never tried.
    AddFile("fonts\\big.vek_fnt", FontFile(11));
    AddFile("fonts\\big.vek", FontFile(22));
    Font* big = Fonts()->GetFont("fonts\\big.vek_fnt", false);
    EXPECT_EQ(big->GetName(), "fonts\\big.vek_fnt");
    // 11 is the mark of the ".vek_fnt" file and 22 that of the ".vek" file, so this shows which of
    // them was read.
    EXPECT_EQ(big->m_SpaceSize, 11);
}

// The request goes from title to role to target, and the font at the end bears its own file name.
// Both alias names are then kept as further names of that font.
TEST_F(FontManagerTest, AliasChainsResolveAndEveryNameFindsTheFont) {
    AddFile("fonts\\target.vek", FontFile());
    AddFile("fonts\\title.vek", AliasFile("fonts\\role.vek"));
    AddFile("fonts\\role.vek", AliasFile("fonts\\target.vek"));
    LogCapture log;
    Font* font = Fonts()->GetFont("fonts\\title.vek", true);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetName(), "fonts\\target.vek");
    EXPECT_TRUE(log.Contains("Loading font alias: fonts\\title.vek -> fonts\\role.vek"));
    EXPECT_TRUE(log.Contains("Loading font alias: fonts\\role.vek -> fonts\\target.vek"));
    // The reference asked for is counted once, at the end of the chain, and not once per alias
    // passed on the way.
    EXPECT_EQ(font->GetRefCount(), 1);
    EXPECT_TRUE(Fonts()->IsAliasName("fonts\\title.vek"));
    EXPECT_TRUE(Fonts()->IsAliasName("fonts\\role.vek"));
    // Each name counts as one parent: title, role and target.
    EXPECT_EQ(font->GetParentCount(), 3);

    // Erasing all three files proves that the alias names are answered from the manager, without
    // following the chain again.
    for (const char* name : {"fonts\\title.vek", "fonts\\role.vek", "fonts\\target.vek"})
        m_Package->m_Files.erase(name);
    EXPECT_EQ(Fonts()->GetFont("fonts\\title.vek", false), font);
    EXPECT_EQ(Fonts()->GetFont("fonts\\role.vek", false), font);

    // Deleting the font takes all its names with it.
    const u32 before = Fonts()->GetNameCount();
    // This drops the only reference and destroys the font, so the pointer must not be used below.
    // The name count is taken before it, since all three names go at this moment.
    font->Release();
    EXPECT_EQ(Fonts()->GetNameCount(), before - 3);
    EXPECT_FALSE(Fonts()->IsAliasName("fonts\\title.vek"));
}

TEST_F(FontManagerTest, AliasCyclesAreRefused) {
    AddFile("fonts\\ping.vek", AliasFile("fonts\\pong.vek"));
    // The way back is spelled with the legacy extension. The cycle still has to be noticed,
    // because "ping.vek_fnt" also answers to the short name "ping.vek", which is already being
    // loaded.
    AddFile("fonts\\pong.vek", AliasFile("fonts\\ping.vek_fnt"));
    AddFile("fonts\\self.vek", AliasFile("fonts\\self.vek"));
    LogCapture log;
    // A cycle gives a null pointer and not the debug font, unlike the failures in
    // WhatCannotBeLoadedAnswersTheDebugFont.
    EXPECT_EQ(Fonts()->GetFont("fonts\\ping.vek", true), nullptr);
    EXPECT_TRUE(log.Contains("Font alias cycle: fonts\\pong.vek -> fonts\\ping.vek_fnt"));
    EXPECT_TRUE(log.Contains("Loading font alias failed..."));
    EXPECT_EQ(Fonts()->GetFont("fonts\\self.vek", false), nullptr);
    EXPECT_TRUE(log.Contains("Font alias cycle: fonts\\self.vek -> fonts\\self.vek"));
    // The failed request must leave no name behind, or a later one would find an entry without a
    // font.
    EXPECT_EQ(Fonts()->FindObject("fonts\\ping.vek"), nullptr);
}

// Four different failures end in the same font: no file, a file with an object of another class, a
// legacy file that is too short, and an alias whose target is missing. In the last case the
// message names the target, not the alias that was asked for.
TEST_F(FontManagerTest, WhatCannotBeLoadedAnswersTheDebugFont) {
    RefPtr<Texture> notAFont(new Texture("stored"));
    AddFile("fonts\\texture.vek", ObjectFileBytes(notAFont.Get()));
    AddFile("fonts\\short.vek_fnt", "abc");
    AddFile("fonts\\dangling.vek", AliasFile("fonts\\gone.vek"));
    struct Case {
        const char* m_Name;
        const char* m_Message;
    } cases[] = {
        {"fonts\\missing.vek", "Font Resource <fonts\\missing.vek> not found..."},
        {"fonts\\texture.vek", "Loaded object (fonts\\texture.vek) is not a font (Texture)"},
        // A legacy file of 3 bytes is refused.
        {"fonts\\short.vek_fnt", "Font - Could not load resource <fonts\\short.vek_fnt>..."},
        // An alias to a missing file stands for the debug font.
        {"fonts\\dangling.vek", "Font Resource <fonts\\gone.vek> not found..."},
    };
    for (const Case& c : cases) {
        // A capture per case keeps the message of one failure from satisfying the check of
        // another.
        LogCapture log;
        Font* font = Fonts()->GetFont(c.m_Name, true);
        ASSERT_NE(font, nullptr) << c.m_Name;
        EXPECT_EQ(font->GetName(), kDebugFontName) << c.m_Name;
        EXPECT_EQ(font->GetRefCount(), 1) << c.m_Name;
        EXPECT_TRUE(log.Contains(c.m_Message)) << c.m_Name;
        // This was the only reference, so the debug font leaves the manager and the next case has
        // to load it afresh. That is why the count is 1 in each round.
        font->Release();
    }
}

TEST_F(FontManagerTest, WithoutTheBuiltInFontNothingAsksForItselfAgain) {
    // The fixture has just a raw pointer to the package. This handle keeps the package alive while
    // it is out of the root, so that it can be put back below.
    RefPtr<CppPackage> keep(m_BuiltIn);
    Root::Get()->RemoveObject(m_BuiltIn, kRootPackages);
    LogCapture log;
    EXPECT_EQ(Fonts()->GetFont("fonts\\missing.vek", true), nullptr);
    // The missing font leads to the debug font, which is missing too. Exactly one message shows
    // that this second failure does not ask for the debug font once more, which would recurse
    // without end.
    EXPECT_EQ(log.Count("Font Resource <debugfont.vek> not found..."), 1);
    EXPECT_TRUE(log.Contains("FontManager::GetFont -> The built-in font debugfont.vek cannot be loaded"));
    // TearDown removes the package from the root, so it has to be there again. The checks above
    // are EXPECT and not ASSERT, so a failing one does not skip this line.
    Root::Get()->InsertObject(m_BuiltIn, kRootPackages);
}

TEST_F(FontManagerTest, TheDebugFontIsBuiltIn) {
    Font* font = Fonts()->GetFont(kDebugFontName, true);
    ASSERT_NE(font, nullptr);
    FreeTypeFont* debug = VekCast<FreeTypeFont>(font);
    ASSERT_NE(debug, nullptr);
    EXPECT_EQ(debug->m_SpaceSize, 8);
    EXPECT_EQ(debug->m_MaxBearingY, -13);
    EXPECT_EQ(debug->m_MaxBearingYDown, 0);
    EXPECT_EQ(debug->m_FontHeight, 15);
    EXPECT_EQ(debug->m_SpriteOffset, 0);
    EXPECT_EQ(debug->m_Glyphs.GetCount(), 140u);
    ASSERT_NE(debug->GetTexture(), nullptr);
    EXPECT_EQ(debug->GetTexture()->GetName(), "debugfont.png");
    // The default sprite and one per glyph.
    EXPECT_EQ(debug->GetTexture()->GetSpriteCount(), 141u);
    for (u32 code : {u32('A'), u32('~'), 0xE9u, 0xDFu, 0xBFu}) EXPECT_NE(debug->m_Glyphs.GetGlyph(code, true), nullptr);
    // The space has no glyph of its own; its width is m_SpaceSize.
    for (u32 code : {u32(' '), 0x17Du}) EXPECT_EQ(debug->m_Glyphs.GetGlyph(code, true), nullptr);
    EXPECT_EQ(Fonts()->GetDefaultResource(), font);
    EXPECT_EQ(font->GetRefCount(), 1) << "the default comes without a reference";
    font->Release();
}

// Legacy layout: four metrics, the texture name, the glyphs, the sprite offset.
std::string LegacyFile(const char* texture, u32 count, u32 records, bool offset) {
    std::string out;
    auto put = [&out](const void* p, size_t n) { out.append(static_cast<const char*>(p), n); };
    const s32 metrics[4] = {7, -11, 2, 13};
    put(metrics, sizeof(metrics));
    const u32 length = u32(std::strlen(texture));
    put(&length, 4);
    put(texture, length);
    put(&count, 4);
    // A record takes 12 bytes, 4 for the code and 8 for the four numbers. Record 0 is 'a' with
    // sprite 3, record 1 is 'b' with sprite 4.
    for (u32 i = 0; i < records; ++i) {
        const u32 code = 'a' + i;
        const s16 record[4] = {s16(3 + i), 1, -9, 8};
        put(&code, 4);
        put(record, sizeof(record));
    }
    const s32 spriteOffset = 5;
    if (offset) put(&spriteOffset, 4);
    return out;
}

TEST_F(FontManagerTest, LegacyFontFilesAreReadAndTheirCountsChecked) {
    AddFile("fonts\\old.vek_fnt", LegacyFile("fonts\\glyphs.png", 2, 2, true));
    FreeTypeFont* font = VekCast<FreeTypeFont>(Fonts()->GetFont("fonts\\old.vek_fnt", false));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetName(), "fonts\\old.vek_fnt");
    EXPECT_EQ(font->m_SpaceSize, 7);
    EXPECT_EQ(font->m_MaxBearingY, -11);
    EXPECT_EQ(font->m_MaxBearingYDown, 2);
    EXPECT_EQ(font->m_FontHeight, 13);
    // The offset is read but not applied to the glyphs: 'b' keeps sprite 4 below and does not
    // become 9.
    EXPECT_EQ(font->m_SpriteOffset, 5);
    ASSERT_NE(font->GetTexture(), nullptr);
    EXPECT_EQ(font->GetTexture()->GetName(), "fonts\\glyphs.png");
    ASSERT_EQ(font->m_Glyphs.GetCount(), 2u);
    const GlyphInfo* b = font->m_Glyphs.GetGlyph('b', false);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->m_Sprite, 4);
    EXPECT_EQ(b->m_OffsetY, -9);

    // A count beyond what the file holds reads the records that are there.
    LogCapture log;
    // After the count the file has just 12 bytes left, room for one record, and no sprite offset
    // follows. The loader keeps that one glyph. The missing texture is not fatal either: the font
    // loads with a null texture and a message.
    AddFile("fonts\\cut.vek_fnt", LegacyFile("fonts\\none.png", 100000000, 1, false));
    FreeTypeFont* cut = VekCast<FreeTypeFont>(Fonts()->GetFont("fonts\\cut.vek_fnt", false));
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->m_Glyphs.GetCount(), 1u);
    EXPECT_EQ(cut->GetTexture(), nullptr);
    EXPECT_TRUE(log.Contains("FreeTypeFont::LoadLegacy(fonts\\cut.vek_fnt) -> 100000000 glyphs announced, the file holds 1"));
    EXPECT_TRUE(log.Contains("Could not load texture fonts\\none.png requested by font"));
}

TEST_F(FontManagerTest, AdoptedFontsAndRefusedOnes) {
    RefPtr<FreeTypeFont> font(MakeFixedFont("fonts\\made.vek"));
    // 0 is the group the font was put in, the same one that EnumObjects lists below.
    // VEK_GROUP_NONE is the answer to a refused object.
    EXPECT_EQ(Fonts()->InsertObject(font.Get()), 0);
    EXPECT_EQ(Fonts()->GetFont("fonts\\made.vek", false), font.Get());
    // The twin has the same name but is another object. The refusal must leave the first font in
    // place, which the listing at the end confirms.
    RefPtr<FreeTypeFont> twin(MakeFixedFont("fonts\\made.vek"));
    LogCapture log;
    EXPECT_EQ(Fonts()->InsertObject(twin.Get()), VEK_GROUP_NONE);
    EXPECT_TRUE(log.Contains("Resource <fonts\\made.vek> is already managed in FontManager"));
    RefPtr<Texture> texture(new Texture("fonts\\tex"));
    EXPECT_EQ(Fonts()->InsertObject(texture.Get()), VEK_GROUP_NONE);
    EXPECT_TRUE(log.Contains("Bad resource class (fonts\\tex, FontManager)"));
    std::vector<Object*> listed;
    Fonts()->EnumObjects(0, listed);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), font.Get()), 1);
}

TEST_F(FontManagerTest, FollowsTheResourceManagerContract) {
    LogCapture log;
    EXPECT_EQ(Fonts()->FindObject(""), nullptr);
    EXPECT_TRUE(log.Contains("Resources can only be found by name..."));

    AddFile("fonts\\main.vek", FontFile());
    RefPtr<Font> font(Fonts()->GetFont("fonts\\main.vek", true));
    // GetFont added one reference and the RefPtr another. Without this call, clearing the handle
    // at the end of the test would leave the font alive and still managed.
    font->Release();  // the handle holds the one reference
    ASSERT_TRUE(font);
    EXPECT_FALSE(Fonts()->ReloadResource(font.Get()));
    // This text is also the beginning of the "file not found" message, so it has to be checked
    // while the file still exists.
    EXPECT_TRUE(log.Contains("Reload resource failed for Font fonts\\main.vek"));
    m_Package->m_Files.erase("fonts\\main.vek");
    EXPECT_FALSE(Fonts()->ReloadResource(font.Get()));
    EXPECT_TRUE(log.Contains("Reload resource failed for Font fonts\\main.vek (file not found)"));
    RefPtr<Texture> texture(new Texture("not a font"));
    // The earlier messages have to go first, because the next check wants the log to be empty.
    log.Clear();
    EXPECT_FALSE(Fonts()->ReloadResource(texture.Get()));
    EXPECT_TRUE(log.Messages().empty()) << "another class fails without a message";

    // A rename re-keys the font; a name already managed is refused.
    Object* debug = Fonts()->GetFont(kDebugFontName, false);
    const VekString renamed = "fonts\\the main font under a much longer name.vek";
    font->SetName(renamed);
    EXPECT_EQ(Fonts()->FindObject(renamed), font.Get());
    EXPECT_EQ(Fonts()->FindObject("fonts\\main.vek"), nullptr);
    // The refused rename changes nothing on either side: the font keeps its present name, and the
    // debug font is still found under its own.
    font->SetName(kDebugFontName);
    EXPECT_EQ(font->GetName(), renamed);
    EXPECT_EQ(Fonts()->FindObject(kDebugFontName), debug);
    EXPECT_TRUE(log.Contains("Resource <" + renamed + "> cannot be renamed to <debugfont.vek>"));
    // This drops the last reference. The entry that goes is the one under the new name, so the
    // removal follows the rename.
    font = nullptr;
    EXPECT_EQ(Fonts()->FindObject(renamed), nullptr);
}

}  // namespace
