#include "compat/d3d/gfx_pixels.h"
#include "engine/core/root/root.h"
#include "engine/platform/media/video_data_source.h"
#include "engine/platform/media/video_manager.h"
#include "engine/platform/media/video_player.h"
#include "tests/compat/video/theora_writer.h"
#include "tests/engine/graphics/graphics_fixture.h"
#include "tests/engine/platform/media/audio_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace Vek;
using VekTest::BandFrame;
using VekTest::TheoraSpec;

// Long enough for a loaded machine; the waits end as soon as the frames are there.
constexpr float kCacheWait = 60.0f;

// The 1280 x 720 test clip: four frames at 8 per second, made once per process.
const std::string& HdClip() {
    static const std::string bytes = [] {
        TheoraSpec spec;
        spec.m_Width = 1280;
        spec.m_Height = 720;
        spec.m_Frames = 4;
        return VekTest::EncodeTheora(spec);
    }();
    return bytes;
}

std::string SmallClip(int width, int height, int frames) {
    TheoraSpec spec;
    spec.m_Width = width;
    spec.m_Height = height;
    spec.m_Frames = frames;
    return VekTest::EncodeTheora(spec);
}

class VideoPlayer : public VekTest::RecordingGraphics {
protected:
    void SetUp() override {
        RecordingGraphics::SetUp();
        ASSERT_TRUE(Start(VekTest::WindowedSettings(320, 240)));
        m_Package = new VekTest::MemoryPackage;
        Root::Get()->InsertObject(m_Package, kRootPackages, 0);
    }
    void TearDown() override {
        m_Player = nullptr;
        delete VideoManager::GetIfExists();
        Root::Get()->RemoveObject(m_Package, kRootPackages);
        RecordingGraphics::TearDown();
    }

    // A player with the clip opened from the package.
    VekVideoPlayer2* Open(const std::string& bytes, s32 precached = 4, bool alpha = false) {
        m_Package->Add("videos\\clip.ogv", bytes);
        m_Player = new VekVideoPlayer2("player");
        m_Opened = m_Player->Open(Root::Get()->OpenFile("videos\\clip.ogv"), alpha, precached, false);
        return m_Player.Get();
    }
    // One frame of the application: the player's update, then the root's
    // objects (the video manager among them) move on by a frame of the clip.
    void Frame() {
        if (m_Player->m_Clip) m_Player->m_Clip->WaitForCache(1.0f, kCacheWait);
        m_Player->Update(0.125f);
        VideoManager::Get()->Update(0.125f);
    }
    GfxMemoryTexture* Texels() const {
        return dynamic_cast<GfxMemoryTexture*>(m_Player->GetTexture()->GetDeviceTexture());
    }
    // The texel as 0xAARRGGBB.
    uint32_t Texel(int x, int y) const {
        GfxPixelStore& p = Texels()->Pixels();
        return GfxReadArgb(p.m_Format, p.m_Bytes.data() + size_t(y) * p.m_Pitch + size_t(x) * 4);
    }
    bool AllTexels(uint32_t argb) const {
        const GfxPixelStore& p = Texels()->Pixels();
        for (uint32_t y = 0; y < p.m_Height; ++y)
            for (uint32_t x = 0; x < p.m_Width; ++x)
                if (Texel(int(x), int(y)) != argb) return false;
        return true;
    }
    // The frame the texture shows, read from the pattern's band.
    int ShownFrame() const { return BandFrame(uint8_t(Texel(m_Player->m_Clip->Width() / 2, m_Player->m_Clip->Height() - 4))); }

    VekTest::MemoryPackage* m_Package = nullptr;
    RefPtr<VekVideoPlayer2> m_Player;
    bool m_Opened = false;
};

TEST_F(VideoPlayer, TextureIsThePowerOfTwoAboveThePictureWithTheVideoSprite) {
    struct Case {
        int m_Width, m_Height;
        u32 m_TextureWidth, m_TextureHeight;
    } cases[] = {{1280, 720, 2048, 1024}, {1024, 64, 2048, 128}, {640, 48, 1024, 64}};
    for (const Case& c : cases) {
        Open(c.m_Width == 1280 ? HdClip() : SmallClip(c.m_Width, c.m_Height, 1));
        ASSERT_TRUE(m_Opened) << c.m_Width;
        EXPECT_EQ(m_Player->m_Opened, 1);
        Texture* t = m_Player->GetTexture();
        ASSERT_TRUE(t);
        EXPECT_EQ(t->GetName(), "VekVideoPlayer_TEX");
        EXPECT_EQ(t->GetWidth(), c.m_TextureWidth);
        EXPECT_EQ(t->GetHeight(), c.m_TextureHeight);
        ASSERT_EQ(t->GetSpriteCount(), 2u);
        const SpriteEntry* s = t->GetSprite(1);
        EXPECT_EQ(s->Width(), u32(c.m_Width));
        EXPECT_EQ(s->Height(), u32(c.m_Height));
        EXPECT_EQ(s->m_HotX, c.m_Width / 2);
        EXPECT_EQ(s->m_HotY, c.m_Height / 2);
        // A film without alpha is opaque black until the first frame.
        EXPECT_TRUE(AllTexels(0xFF000000u));
        EXPECT_EQ(m_Player->m_Playing, 0);
        TearDown();
        SetUp();
    }
}

TEST_F(VideoPlayer, UploadsEachNewFrameOnceAndStopsAtTheEnd) {
    Open(HdClip());
    ASSERT_TRUE(m_Opened);
    // Nothing happens before Play.
    Frame();
    EXPECT_EQ(Texel(10, 10), 0xFF000000u);
    m_Player->m_Clip->Seek(0);
    m_Player->Play(false);
    EXPECT_EQ(m_Player->m_Playing, 1);
    EXPECT_FALSE(m_Player->m_Clip->AutoRestart());

    m_Player->m_Clip->WaitForCache(1.0f, kCacheWait);
    m_Player->Update(0);
    // The picture matches the encoded pattern; its last column and row are
    // repeated once (filtering at its edges reaches them), the rest of the
    // texture stays opaque black.
    for (int bar = 0; bar < 8; ++bar)
        for (int y : {40, 300, 500}) {
            int x = bar * 160 + 80;
            EXPECT_TRUE(VekTest::ColorNear(Texel(x, y), VekTest::TestPattern(0, x, y, 1280, 720), 8))
                << "bar " << bar << " row " << y;
        }
    EXPECT_TRUE(VekTest::ColorNear(Texel(640, 650), VekTest::TestPattern(0, 640, 650, 1280, 720), 8));
    EXPECT_EQ(Texel(1280, 100), Texel(1279, 100));
    EXPECT_EQ(Texel(100, 720), Texel(100, 719));
    EXPECT_EQ(Texel(1280, 720), Texel(1279, 719));
    EXPECT_EQ(Texel(1281, 100), 0xFF000000u);
    EXPECT_EQ(Texel(100, 721), 0xFF000000u);
    EXPECT_EQ(ShownFrame(), 0);

    // The same frame still due: not copied again.
    Texels()->Pixels().m_Bytes[0] = 0x5A;
    m_Player->Update(0);
    EXPECT_EQ(Texels()->Pixels().m_Bytes[0], 0x5A);

    std::vector<int> shown;
    for (int i = 0; i < 6 && m_Player->m_Playing; ++i) {
        VideoManager::Get()->Update(0.125f);
        m_Player->m_Clip->WaitForCache(1.0f, kCacheWait);
        m_Player->Update(0.125f);
        shown.push_back(ShownFrame());
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 3}));
    EXPECT_EQ(m_Player->m_Playing, 0);
    EXPECT_EQ(m_Player->m_Paused, 0);
    // Stopped: further updates do nothing.
    Texels()->Pixels().m_Bytes[0] = 0x5A;
    Frame();
    EXPECT_EQ(Texels()->Pixels().m_Bytes[0], 0x5A);
}

TEST_F(VideoPlayer, HoldAtEndPausesOnTheLastFrame) {
    Open(SmallClip(64, 48, 3));
    ASSERT_TRUE(m_Opened);
    m_Player->m_HoldAtEnd = 1;
    m_Player->Play(false);
    std::vector<int> shown;
    for (int i = 0; i < 6 && !m_Player->m_Paused; ++i) {
        Frame();
        shown.push_back(ShownFrame());
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 2}));
    EXPECT_EQ(m_Player->m_Playing, 1);
    EXPECT_EQ(m_Player->m_Paused, 1);
    // Paused: the clock runs on, the texture stays.
    Frame();
    EXPECT_EQ(ShownFrame(), 2);
    // Play again only clears paused; the clip is held at its last frame.
    m_Player->Play(true);
    EXPECT_EQ(m_Player->m_Paused, 0);
    EXPECT_EQ(m_Player->m_Loop, 0);
    EXPECT_FALSE(m_Player->m_Clip->AutoRestart());
    for (int i = 0; i < 3 && !m_Player->m_Paused; ++i) Frame();
    EXPECT_EQ(m_Player->m_Paused, 1);
    EXPECT_EQ(ShownFrame(), 2);
}

TEST_F(VideoPlayer, LoopingRestartsTheClip) {
    Open(SmallClip(64, 48, 3), 2);
    ASSERT_TRUE(m_Opened);
    m_Player->Play(true);
    EXPECT_EQ(m_Player->m_Loop, 1);
    EXPECT_TRUE(m_Player->m_Clip->AutoRestart());
    std::vector<int> shown;
    for (int i = 0; i < 8; ++i) {
        Frame();
        shown.push_back(ShownFrame());
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1}));
    EXPECT_EQ(m_Player->m_Playing, 1);
    // Pause holds the picture; Play goes on.
    m_Player->Pause();
    Frame();
    EXPECT_EQ(ShownFrame(), 1);
    m_Player->Play(true);
    Frame();
    EXPECT_NE(ShownFrame(), 1);
}

TEST_F(VideoPlayer, WithoutUploadTheClipKeepsTimeAndTheTextureItsContents) {
    Open(SmallClip(64, 48, 3));
    ASSERT_TRUE(m_Opened);
    m_Player->m_NoUpload = 1;
    m_Player->Play(false);
    int frames = 0;
    for (; frames < 6 && m_Player->m_Playing; ++frames) Frame();
    EXPECT_EQ(frames, 4);
    EXPECT_NE(m_Player->m_LastFrame, 0u);
    EXPECT_TRUE(AllTexels(0xFF000000u));
}

// A film with alpha lies on transparent black, its edges not repeated.
TEST_F(VideoPlayer, AFilmWithAlphaKeepsATransparentBorder) {
    Open(SmallClip(64, 48, 3), 4, true);
    ASSERT_TRUE(m_Opened);
    EXPECT_TRUE(AllTexels(0u));
    m_Player->Play(false);
    Frame();
    EXPECT_EQ(Texel(63, 10) >> 24, 255u);
    EXPECT_EQ(Texel(64, 10), 0u);
    EXPECT_EQ(Texel(10, 48), 0u);
}

TEST_F(VideoPlayer, BrokenVideosLeaveAnEmptyPlayer) {
    const std::string good = SmallClip(64, 48, 3);
    struct Case {
        const char* m_Name;
        std::string m_Bytes;
    } cases[] = {
        {"empty", ""},
        {"not a video", std::string(3000, '\x17')},
        {"truncated", good.substr(0, good.size() - 20)},
        {"headers only", good.substr(0, good.find("OggS", good.find("OggS", 4) + 4))},
    };
    for (const Case& c : cases) {
        VekTest::LogCapture log;
        Open(c.m_Bytes);
        EXPECT_FALSE(m_Opened) << c.m_Name;
        EXPECT_TRUE(log.Contains("Vek::VekVideoPlayer2::Open -> Could not open the video <videos\\clip.ogv>"))
            << c.m_Name;
        EXPECT_TRUE(log.Contains("Video <videos\\clip.ogv>: ")) << c.m_Name;
        EXPECT_EQ(m_Player->m_Opened, 0);
        EXPECT_EQ(m_Player->GetClip(), nullptr);
        EXPECT_EQ(m_Player->GetTexture(), nullptr);
        m_Player->Play(true);
        m_Player->Update(0.5f);
        m_Player->Pause();
        EXPECT_EQ(m_Player->m_Playing, 0);
        EXPECT_EQ(m_Player->m_Paused, 0);
    }
    VekTest::LogCapture log;
    EXPECT_FALSE(m_Player->Open(nullptr, false, 4, false));
    EXPECT_TRUE(log.Contains("Vek::VekVideoPlayer2::Open -> No file"));
}

TEST_F(VideoPlayer, TextureFailureKeepsTheClipWithoutTexture) {
    Device()->Recording().m_FailCreateTexture = true;
    VekTest::LogCapture log;
    Open(SmallClip(64, 48, 2));
    Device()->Recording().m_FailCreateTexture = false;
    EXPECT_FALSE(m_Opened);
    EXPECT_TRUE(log.Contains("Failed to create empty texture... "));
    EXPECT_EQ(m_Player->GetTexture(), nullptr);
    // The clip plays on without pictures.
    m_Player->Play(false);
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(m_Player->m_Playing, 0);
}

TEST_F(VideoPlayer, OpenWithAlphaAndWaitingForTheCache) {
    m_Package->Add("videos\\clip.ogv", SmallClip(64, 48, 3));
    m_Player = new VekVideoPlayer2("player");
    ASSERT_TRUE(m_Player->Open(Root::Get()->OpenFile("videos\\clip.ogv"), true, 25, true));
    EXPECT_EQ(m_Player->m_Alpha, 1);
    EXPECT_EQ(m_Player->m_Clip->Mode(), video::kOutputBgra);
    EXPECT_EQ(m_Player->m_Clip->PrecachedFrames(), 25);
    m_Player->m_Clip->WaitForCache(1.0f, kCacheWait);
    m_Player->Play(false);
    m_Player->Update(0);
    EXPECT_EQ(Texel(8, 8) >> 24, 255u);
    EXPECT_EQ(ShownFrame(), 0);
}

// The films' ticks count the frames of a film of that rate, made at any
// moment: what moves on by them changes on the updates where the film
// uploads a new frame (also across its restart).
TEST_F(VideoPlayer, FilmTicksComeWithTheFramesOfAFilmOfThatRate) {
    EXPECT_EQ(VideoManager::FilmTicks(25), 0) << "no manager yet";
    TheoraSpec spec;
    spec.m_FpsNumerator = 25;
    spec.m_Frames = 7;
    const std::string bytes = VekTest::EncodeTheora(spec);
    for (VekTime step : {1.0f / 60, 0.017f, 0.03f}) {
        SCOPED_TRACE(step);
        VideoManager::Get()->Update(0.0123f);
        Open(bytes, 3);
        ASSERT_TRUE(m_Opened);
        m_Player->Play(true);
        m_Player->m_Clip->WaitForCache(1.0f, kCacheWait);
        m_Player->Update(0);
        int mismatches = 0, frames = 0;
        for (int i = 0; i < 100; ++i) {
            const s64 ticks = VideoManager::FilmTicks(25);
            const u64 shown = m_Player->m_LastFrame;
            VideoManager::Get()->Update(step);
            m_Player->m_Clip->WaitForCache(1.0f, kCacheWait);
            m_Player->Update(step);
            const bool ticked = VideoManager::FilmTicks(25) != ticks, uploaded = m_Player->m_LastFrame != shown;
            frames += uploaded;
            mismatches += ticked != uploaded;
        }
        EXPECT_EQ(mismatches, 0);
        EXPECT_NEAR(frames, 100 * step * 25, 1.0);
        m_Player = nullptr;
    }
    EXPECT_EQ(VideoManager::FilmTicks(0), 0);
}

// Two films of one rate: when one has no frame ready at a tick of the
// shared clock, the frame decoded after it waits for the next tick, where
// both change their pictures on the same update.
TEST_F(VideoPlayer, AFrameDecodedLateWaitsForTheNextTickOfTheSharedClock) {
    TheoraSpec spec;
    spec.m_FpsNumerator = 25;
    spec.m_Frames = 40;
    const std::string bytes = VekTest::EncodeTheora(spec);
    VekVideoPlayer2* first = Open(bytes, 2);
    m_Package->Add("videos\\late.ogv", bytes);
    RefPtr<VekVideoPlayer2> late(new VekVideoPlayer2("player"));
    ASSERT_TRUE(late->Open(Root::Get()->OpenFile("videos\\late.ogv"), false, 1, false));
    for (VekVideoPlayer2* p : {first, late.Get()}) {
        p->Play(true);
        p->m_Clip->WaitForCache(1.0f, kCacheWait);
        p->Update(0);
    }
    auto frame = [&](f32 dt) {
        VideoManager::Get()->Update(dt);
        first->m_Clip->WaitForCache(1.0f, kCacheWait);
        const u64 a = first->m_LastFrame, b = late->m_LastFrame;
        first->Update(dt);
        late->Update(dt);
        return std::make_pair(first->m_LastFrame != a, late->m_LastFrame != b);
    };
    auto untilTick = [&] {
        std::pair<bool, bool> changed;
        while (!changed.first) changed = frame(0.01f);
        return changed;
    };
    untilTick();
    // The late film's decoding stops with its next frame queued: it shows that
    // one at the next tick and has none for the tick after.
    late->m_Clip->WaitForCache(1.0f, kCacheWait);
    late->m_Clip->SetPriority(0);
    EXPECT_EQ(untilTick(), std::make_pair(true, true));
    EXPECT_EQ(untilTick(), std::make_pair(true, false));
    // Its frame is decoded in the middle of that tick: it is not shown there...
    late->m_Clip->SetPriority(1);
    late->m_Clip->WaitForCache(1.0f, kCacheWait);
    EXPECT_EQ(frame(0.001f), std::make_pair(false, false));
    // ...but at the next tick, with the other film's.
    EXPECT_EQ(untilTick(), std::make_pair(true, true));
    late = nullptr;
}

TEST(VideoClasses, PlayersAreMadeByName) {
    RefPtr<VekVideoPlayer2> player(VekCast<VekVideoPlayer2>(Class::FindClass("VekVideoPlayer2")->CreateObject("player")));
    ASSERT_TRUE(player);
    EXPECT_EQ(player->GetName(), "player");
    EXPECT_EQ(player->m_HoldAtEnd, 0);
    EXPECT_EQ(player->m_NoUpload, 0);
    EXPECT_EQ(player->GetTexture(), nullptr);
}

TEST(VideoManagerTest, LivesInTheRootsUpdateGroupAndMovesTheClipsOn) {
    struct Count {
        u32 m_Hardware;
        s32 m_Workers;
    } counts[] = {{0, 1}, {1, 1}, {2, 1}, {3, 2}, {16, 15}};
    for (const Count& c : counts) EXPECT_EQ(VideoManager::WorkerCount(c.m_Hardware), c.m_Workers) << c.m_Hardware;

    VideoManager* manager = VideoManager::Get();
    EXPECT_EQ(manager->GetName(), "VideoManager");
    EXPECT_EQ(manager->GetRefCount(), 2);
    std::vector<Object*> updated;
    Root::Get()->EnumObjects(kRootUpdate, updated);
    EXPECT_NE(std::find(updated.begin(), updated.end(), manager), updated.end());
    EXPECT_EQ(manager->Kit().WorkerCount(), VideoManager::WorkerCount(std::thread::hardware_concurrency()));

    const std::string bytes = SmallClip(64, 48, 2);
    video::Clip* clip = manager->Kit().CreateClip(new TheoraVekFileDataSource(VekTest::MemoryFileOf(bytes, "a.ogv")),
                                                  video::kOutputBgrx, 2);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Description(), "a.ogv");
    EXPECT_TRUE(manager->Update(0.5f));
    EXPECT_DOUBLE_EQ(clip->Time(), 0.5);
    manager->Kit().DestroyClip(clip);

    // Deleted at exit (here by the test): it leaves the root's group.
    delete manager;
    updated.clear();
    Root::Get()->EnumObjects(kRootUpdate, updated);
    EXPECT_EQ(std::find(updated.begin(), updated.end(), manager), updated.end());
    EXPECT_FALSE(VideoManager::GetIfExists());
}

TEST(VideoDataSource, ReadsTheEngineFileAndReleasesIt) {
    File* file = VekTest::MemoryFileOf("0123456789", "videos\\a.ogv");
    // Ours, and the one the source takes over.
    file->AddRef();
    file->AddRef();
    {
        TheoraVekFileDataSource source(file);
        EXPECT_EQ(source.FormatName(), "Theora");
        EXPECT_EQ(source.Size(), 10);
        EXPECT_EQ(source.Description(), "videos\\a.ogv");
        char buffer[4] = {};
        EXPECT_EQ(source.Read(buffer, 4), 4);
        EXPECT_EQ(std::string(buffer, 4), "0123");
        EXPECT_EQ(source.Position(), 4);
        source.Seek(8);
        EXPECT_EQ(source.Read(buffer, 4), 2);
        EXPECT_EQ(source.Position(), 10);
        EXPECT_EQ(file->GetRefCount(), 2);
    }
    EXPECT_EQ(file->GetRefCount(), 1);
    file->Release();
}

}  // namespace
