// The texture manager: loading by name, the placeholder for what cannot be
// loaded, reloads.

#include "engine/core/root/root.h"
#include "engine/graphics/textures/texture_manager.h"
#include "tests/engine/graphics/texture_fixture.h"
#include "tests/support/test_support.h"

namespace {

using namespace Vek;
using VekTest::LogCapture;

// The inherited fixture supplies the in-memory package behind AddFile, so a test decides which
// names exist and can take a file away again before a reload.
class TextureManagerTest : public VekTest::TextureGraphics {};

TEST_F(TextureManagerTest, OneManagerInTheRoot) {
    TextureManager* m = TextureManager::Get();
    EXPECT_EQ(TextureManager::Get(), m);
    EXPECT_EQ(m->GetName(), "TextureManager");
    EXPECT_EQ(m->GetReleaseOrder(), 0);
    std::vector<Object*> managers;
    Root::Get()->EnumObjects(kRootResourceManagers, managers);
    // The count must be exactly 1: 0 would mean the manager is not registered in the root, 2 that
    // it registered twice.
    EXPECT_EQ(std::count(managers.begin(), managers.end(), m), 1);
    EXPECT_EQ(Texture::StaticGetClass()->GetResourceManager(), m);
}

TEST_F(TextureManagerTest, LoadsByNameAndFallsBackToThePlaceholder) {
    AddFile("ui\\icons.png", VekTest::SolidPng(16, 16, 0xFF0000FFu));
    AddFile("ui\\icons.png_ex", "");
    AddFile("ui\\broken.png", "\x89PNG broken");
    TextureManager* m = TextureManager::Get();
    RefPtr<Texture> icons(m->GetResource("ui\\icons.png", false));
    ASSERT_NE(icons->GetDeviceTexture(), nullptr);
    EXPECT_EQ(icons->GetName(), "ui\\icons.png");
    EXPECT_EQ(m->GetResource("ui\\icons.png", false), icons.Get());
    EXPECT_EQ(m->FindObject("ui\\icons.png"), icons.Get());

    Texture* placeholder = Texture::GetNullTexture();
    // Read after GetNullTexture has added its own reference, so the one extra counted below comes
    // from GetResource alone.
    s32 refs = placeholder->GetRefCount();
    LogCapture log;
    Texture* missing = m->GetResource("ui\\missing.png", false);
    EXPECT_EQ(missing, placeholder);
    EXPECT_EQ(placeholder->GetRefCount(), refs + 1);
    EXPECT_TRUE(log.Contains("Resource <ui\\missing.png> not found..."));
    Texture* broken = m->GetResource("ui\\broken.png", false);
    EXPECT_EQ(broken, placeholder);
    EXPECT_TRUE(log.Contains("Failed to load texture... using NULL resource"));
    EXPECT_TRUE(log.Contains("Could not load resource <ui\\broken.png>..."));
    // A name that failed to load is not registered, so looking it up gives null and not the
    // placeholder.
    EXPECT_EQ(m->FindObject("ui\\broken.png"), nullptr);
    // The three pointers are one object, released once for each time it was handed out.
    missing->Release();
    broken->Release();
    placeholder->Release();

    // With this sprite the texture has two. The reload rebuilds the table from the image, which
    // brings the count back to one.
    icons->AddSprite(0, 0, 2, 2, 0, 0);
    EXPECT_TRUE(m->ReloadResource(icons.Get()));
    EXPECT_EQ(icons->GetSpriteCount(), 1u);
    m_Package->m_Files.erase("ui\\icons.png");
    EXPECT_FALSE(m->ReloadResource(icons.Get()));
    EXPECT_TRUE(log.Contains("Reload resource failed for Texture ui\\icons.png (file not found)"));
}

}  // namespace
