#include "compat/video/video_log.h"
#include "compat/video/video_manager.h"
#include "tests/compat/video/theora_writer.h"
#include "tests/engine/platform/media/ogg_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <mutex>
#include <set>

namespace {

using namespace video;
using VekTest::BandFrame;
using VekTest::EncodeTheora;
using VekTest::TheoraSpec;

// Long enough for a loaded machine; the waits end as soon as the frames are there.
constexpr float kCacheWait = 60.0f;

std::mutex g_LinesMutex;
std::vector<std::string> g_Lines;

void Capture(int level, const char* text) {
    std::lock_guard<std::mutex> lock(g_LinesMutex);
    g_Lines.push_back(std::to_string(level) + " " + text);
}

class VideoKit : public ::testing::Test {
protected:
    void SetUp() override {
        {
            std::lock_guard<std::mutex> lock(g_LinesMutex);
            g_Lines.clear();
        }
        Log().SetHandler(&Capture);
    }
    void TearDown() override { Log().SetHandler(nullptr); }

    static bool Logged(const std::string& part) {
        std::lock_guard<std::mutex> lock(g_LinesMutex);
        for (const std::string& l : g_Lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    Clip* Make(const std::string& bytes, int precached = 4, int mode = kOutputBgrx) {
        return m_Manager.CreateClip(new MemorySource({bytes.begin(), bytes.end()}, "test.ogv"), mode, precached);
    }
    // A clip of the small test pattern.
    Clip* MakePattern(int frames, int precached) {
        TheoraSpec spec;
        spec.m_Frames = frames;
        return Make(EncodeTheora(spec), precached);
    }
    // The band level of a frame picture: the frame it shows.
    static int ShownFrame(const Frame* f, const Clip* c) {
        const uint8_t* p = f->Pixels() + (size_t(c->Height() - 4) * c->Width() + c->Width() / 2) * 4;
        return BandFrame(p[1]);
    }
    // Plays the clip in steps of one frame, waiting for the cache before each.
    // Returns the numbers of the frames handed out, until it is done or after
    // steps steps.
    std::vector<int> Play(Clip* clip, int steps, std::vector<int>* shown = nullptr) {
        std::vector<int> numbers;
        for (int i = 0; i < steps && !clip->IsDone(); ++i) {
            clip->WaitForCache(1.0f, kCacheWait);
            if (Frame* f = clip->DueFrame()) {
                numbers.push_back(f->m_Number);
                if (shown) shown->push_back(ShownFrame(f, clip));
                clip->PopFrame();
            }
            m_Manager.Update(float(1.0 / clip->FrameRate()));
        }
        return numbers;
    }

    Manager m_Manager{2};
};

// Per channel within tolerance.
::testing::AssertionResult Near(const uint8_t* bgra, uint32_t argb, int tolerance) {
    int want[3] = {int(argb & 255), int((argb >> 8) & 255), int((argb >> 16) & 255)};
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(bgra[c]) - want[c]) > tolerance)
            return ::testing::AssertionFailure() << "channel " << c << ": " << int(bgra[c]) << " vs " << want[c];
    return ::testing::AssertionSuccess();
}

TEST_F(VideoKit, FramesComeDueOnTheClockWithTheEncodedPictures) {
    TheoraSpec spec;
    spec.m_Width = 128;
    spec.m_Height = 96;
    Clip* clip = Make(EncodeTheora(spec), 4, kOutputBgra);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Width(), 128);
    EXPECT_EQ(clip->Height(), 96);
    EXPECT_EQ(clip->FrameRate(), 8.0);
    EXPECT_EQ(clip->FrameCount(), 5);
    EXPECT_EQ(clip->Mode(), kOutputBgra);
    EXPECT_FALSE(clip->HasAudio());

    ASSERT_TRUE(clip->WaitForCache(1.0f, kCacheWait));
    Frame* first = clip->DueFrame();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->m_Number, 0);
    // Not popped: the same frame again until a newer one is due.
    EXPECT_EQ(clip->DueFrame(), first);
    for (int bar = 0; bar < 8; ++bar) {
        int x = bar * 16 + 8, y = 30;
        const uint8_t* p = first->Pixels() + (size_t(y) * 128 + x) * 4;
        EXPECT_TRUE(Near(p, VekTest::TestPattern(0, x, y, 128, 96), 8)) << "bar " << bar;
        EXPECT_EQ(p[3], 255);
    }
    clip->PopFrame();
    EXPECT_EQ(clip->DueFrame(), nullptr);

    // Half a frame on: still nothing; a whole frame: frame 1.
    m_Manager.Update(0.0625f);
    EXPECT_EQ(clip->DueFrame(), nullptr);
    m_Manager.Update(0.0625f);
    Frame* second = clip->DueFrame();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->m_Number, 1);
    EXPECT_EQ(second->m_Time, 0.125);
    EXPECT_EQ(ShownFrame(second, clip), 1);
    clip->PopFrame();

    // Two frames on at once: the older one is passed over.
    m_Manager.Update(0.25f);
    clip->WaitForCache(1.0f, kCacheWait);
    Frame* late = clip->DueFrame();
    ASSERT_TRUE(late);
    EXPECT_EQ(late->m_Number, 3);
    clip->PopFrame();
    EXPECT_FALSE(clip->IsDone());

    // Done only once the last frame has had its time.
    m_Manager.Update(0.125f);
    clip->WaitForCache(1.0f, kCacheWait);
    ASSERT_TRUE(clip->DueFrame());
    clip->PopFrame();
    EXPECT_FALSE(clip->IsDone());
    m_Manager.Update(0.125f);
    EXPECT_TRUE(clip->IsDone());
    m_Manager.DestroyClip(clip);
}

// A film whose comment says its light is its opacity gives that alpha (and
// the light's colour at full strength) to alpha output only.
TEST_F(VideoKit, LightIsAlphaOnlyWhereTheFilmSaysSoAndAlphaIsAsked) {
    TheoraSpec spec;
    spec.m_Width = 64;
    spec.m_Height = 32;
    spec.m_Frames = 1;
    // Pale gold at full light on the left, at half light on the right.
    spec.m_Picture = [](int, int x, int, int w, int) { return x < w / 2 ? 0xFFF0D0A0u : 0xFF786850u; };
    const std::string plain = EncodeTheora(spec);
    spec.m_Comments = {{"ALPHA", "light"}};
    const std::string light = EncodeTheora(spec);
    struct Case {
        const std::string* m_File;
        int m_Mode;
        bool m_Alpha;
    } cases[] = {{&light, kOutputBgra, true}, {&light, kOutputBgrx, false}, {&plain, kOutputBgra, false}};
    for (const Case& c : cases) {
        Clip* clip = Make(*c.m_File, 1, c.m_Mode);
        ASSERT_TRUE(clip);
        ASSERT_TRUE(clip->WaitForCache(1.0f, kCacheWait));
        Frame* f = clip->DueFrame();
        ASSERT_TRUE(f);
        const uint8_t* bright = f->Pixels() + (size_t(16) * 64 + 8) * 4;
        const uint8_t* dim = f->Pixels() + (size_t(16) * 64 + 56) * 4;
        if (c.m_Alpha) {
            // Both halves show the same colour, at their own opacity.
            EXPECT_NEAR(bright[3], 0xF0, 8);
            EXPECT_NEAR(dim[3], 0x78, 8);
            EXPECT_TRUE(Near(bright, 0xFFDDAAu, 12));
            EXPECT_TRUE(Near(dim, 0xFFDDAAu, 16));
        } else {
            EXPECT_EQ(bright[3], 255);
            EXPECT_EQ(dim[3], 255);
            EXPECT_TRUE(Near(bright, 0xF0D0A0u, 8));
            EXPECT_TRUE(Near(dim, 0x786850u, 8));
        }
        m_Manager.DestroyClip(clip);
    }
}

// A film coded small says how much larger it is shown; a scale it cannot
// mean is refused (logged) and the film shown as coded.
TEST_F(VideoKit, TheDisplayScaleComesFromTheFilmsComment) {
    struct Case {
        const char* m_Scale;
        int m_Shown;
    } cases[] = {{nullptr, 1}, {"2", 2}, {"9", 1}, {"2x", 1}};
    for (const Case& c : cases) {
        TheoraSpec spec;
        spec.m_Width = 48;
        spec.m_Height = 32;
        spec.m_Frames = 1;
        if (c.m_Scale) spec.m_Comments = {{"SCALE", c.m_Scale}};
        Clip* clip = Make(EncodeTheora(spec));
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Width(), 48);
        EXPECT_EQ(clip->DisplayWidth(), 48 * c.m_Shown) << (c.m_Scale ? c.m_Scale : "none");
        EXPECT_EQ(clip->DisplayHeight(), 32 * c.m_Shown);
        EXPECT_EQ(Logged("display scale"), c.m_Scale && c.m_Shown == 1);
        m_Manager.DestroyClip(clip);
        std::lock_guard<std::mutex> lock(g_LinesMutex);
        g_Lines.clear();
    }
}

TEST_F(VideoKit, SeeksToAnyFrameThroughItsKeyframe) {
    // Frames larger than a page: packets continue from page to page.
    TheoraSpec spec;
    spec.m_Width = 256;
    spec.m_Height = 192;
    spec.m_Picture = VekTest::BusyPicture;
    spec.m_Frames = 20;
    spec.m_KeyframeInterval = 6;
    Clip* clip = Make(EncodeTheora(spec), 3);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->FrameCount(), 20);
    std::vector<int> shown;
    // Play into the clip, then seek back, forward past what was read, and to the end.
    Play(clip, 4);
    for (int target : {2, 15, 9, 0, 19, 25, -3}) {
        clip->Seek(target);
        int expected = std::clamp(target, 0, 19);
        EXPECT_DOUBLE_EQ(clip->Time(), expected / 8.0) << target;
        shown.clear();
        std::vector<int> numbers = Play(clip, 2, &shown);
        ASSERT_FALSE(numbers.empty()) << target;
        EXPECT_EQ(numbers[0], expected);
        EXPECT_EQ(shown[0], expected % 8) << target;
        if (expected < 19) {
            EXPECT_EQ(numbers, (std::vector<int>{expected, expected + 1}));
            EXPECT_EQ(shown[1], (expected + 1) % 8);
        }
    }
    // At the end: done after the last frame's time, and a seek undoes that.
    clip->Seek(18);
    EXPECT_EQ(Play(clip, 5), (std::vector<int>{18, 19}));
    EXPECT_TRUE(clip->IsDone());
    clip->Seek(19);
    EXPECT_FALSE(clip->IsDone());
    m_Manager.DestroyClip(clip);
}

TEST_F(VideoKit, AutoRestartPlaysTheClipAgainOnOneClock) {
    Clip* clip = MakePattern(3, 2);
    ASSERT_TRUE(clip);
    clip->SetAutoRestart(true);
    std::vector<int> shown;
    std::vector<int> numbers = Play(clip, 8, &shown);
    EXPECT_EQ(numbers, (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1}));
    EXPECT_EQ(shown, numbers);
    EXPECT_FALSE(clip->IsDone());
    EXPECT_DOUBLE_EQ(clip->Time(), 1.0);

    // Without restart the pass that runs is the last one.
    clip->SetAutoRestart(false);
    Play(clip, 5);
    EXPECT_TRUE(clip->IsDone());
    m_Manager.DestroyClip(clip);
}

TEST_F(VideoKit, FramesCarrySerialsThatNeverRepeat) {
    Clip* clip = MakePattern(4, 1);
    ASSERT_TRUE(clip);
    clip->SetAutoRestart(true);
    std::set<uint64_t> serials;
    std::set<const Frame*> buffers;
    for (int i = 0; i < 12; ++i) {
        clip->WaitForCache(1.0f, kCacheWait);
        Frame* f = clip->DueFrame();
        ASSERT_TRUE(f);
        serials.insert(f->m_Serial);
        buffers.insert(f);
        clip->PopFrame();
        m_Manager.Update(0.125f);
    }
    EXPECT_EQ(serials.size(), 12u);
    // The buffers go round.
    EXPECT_LT(buffers.size(), 12u);
    m_Manager.DestroyClip(clip);
}

TEST_F(VideoKit, SoundOfTheClipIsDecodedAlongTheFrames) {
    TheoraSpec spec;
    spec.m_Frames = 8;
    spec.m_OtherStream = VekTest::EncodeOggTone(1, 8000, 1.0, 440.0, 0.5);
    Clip* clip = Make(EncodeTheora(spec));
    ASSERT_TRUE(clip);
    ASSERT_TRUE(clip->HasAudio());
    EXPECT_EQ(clip->AudioChannels(), 1);
    EXPECT_EQ(clip->AudioRate(), 8000);
    std::vector<float> sound;
    float buffer[512];
    for (int i = 0; i < 12 && !clip->IsDone(); ++i) {
        Play(clip, 1);
        while (int n = clip->ReadAudio(buffer, 512)) sound.insert(sound.end(), buffer, buffer + n);
    }
    EXPECT_TRUE(clip->IsDone());
    EXPECT_NEAR(double(sound.size()), 8000.0, 400.0);
    double energy = 0;
    for (float s : sound) energy += double(s) * s;
    EXPECT_NEAR(std::sqrt(energy / double(sound.size())), 0.5 / std::sqrt(2.0), 0.05);
    m_Manager.DestroyClip(clip);
}

TEST_F(VideoKit, BrokenFilesGiveNoClip) {
    TheoraSpec spec;
    spec.m_Width = 256;
    spec.m_Height = 192;
    spec.m_Frames = 6;
    spec.m_Picture = VekTest::BusyPicture;
    const std::string good = EncodeTheora(spec);
    const size_t second = good.find("OggS", 4), last = good.rfind("OggS");
    std::string headerDamage = good;
    // Inside the page of the comment and setup headers: its checksum no longer matches.
    headerDamage[second + 60] ^= 0x55;
    struct Case {
        const char* m_Name;
        std::string m_Bytes;
        const char* m_Message;
    } cases[] = {
        {"empty", "", "no Ogg Theora stream found"},
        {"text", std::string(5000, 'x'), "no Ogg Theora stream found"},
        {"sound only", VekTest::EncodeOggTone(1, 8000, 0.2), "no Ogg Theora stream found"},
        {"cut in the headers", good.substr(0, second + 100), "the headers are cut short"},
        {"damaged headers", headerDamage, "the headers are damaged"},
        {"cut in the last page", good.substr(0, (last + good.size()) / 2), "the file is cut short"},
        {"cut before the last page", good.substr(0, last), "the file is cut short"},
    };
    for (const Case& c : cases) {
        SetUp();
        EXPECT_EQ(Make(c.m_Bytes), nullptr) << c.m_Name;
        EXPECT_TRUE(Logged(std::string("0 Video <test.ogv>: ") + c.m_Message)) << c.m_Name;
    }
    SetUp();
    EXPECT_EQ(Make(good, 4, 3), nullptr);
    EXPECT_TRUE(Logged("0 Video <test.ogv>: output mode 3 is not supported"));
    EXPECT_EQ(m_Manager.CreateClip(nullptr, kOutputBgra, 4), nullptr);
}

TEST_F(VideoKit, DamageInsideTheFramesIsLoggedAndPlayedPast) {
    TheoraSpec spec;
    spec.m_Width = 256;
    spec.m_Height = 192;
    spec.m_Frames = 12;
    spec.m_Picture = VekTest::BusyPicture;
    spec.m_KeyframeInterval = 4;
    std::string bytes = EncodeTheora(spec);
    // Bytes in the middle of the frame data.
    for (size_t i = bytes.size() / 2; i < bytes.size() / 2 + 64; i += 7) bytes[i] = char(bytes[i] ^ 0x3C);
    Clip* clip = Make(bytes);
    ASSERT_TRUE(clip);
    std::vector<int> numbers = Play(clip, 40);
    EXPECT_TRUE(clip->IsDone());
    EXPECT_FALSE(numbers.empty());
    EXPECT_LT(numbers.size(), 12u);
    EXPECT_TRUE(Logged("0 Video <test.ogv>: "));
    // Seeking still works on what is left.
    clip->Seek(0);
    EXPECT_EQ(Play(clip, 1), std::vector<int>{0});
    m_Manager.DestroyClip(clip);
}

// Clips without sound change frames on the ticks of their rate on the
// manager's clock, wherever they were made or seeked: two of one rate change
// together. The first frame is due at once, the clock starts less than a
// frame period ahead, and speed, restarts and the end stay as they were.
TEST_F(VideoKit, ClipsWithoutSoundChangeFramesOnTheTicksOfTheirRate) {
    struct Case {
        int m_Fps;
        float m_Step;
        // Manager times at which the first clip is made and the second seeks to frame m_Seek.
        double m_Made, m_Seeked;
        int m_Seek;
        int m_Frames;
        bool m_Loop;
    } cases[] = {
        {25, 1.0f / 60, 0.0, 0.37, 0, 6, true},
        {25, 1.0f / 60, 0.013, 1.013, 3, 40, true},
        {25, 0.017f, 0.2, 0.9, 0, 10, false},
        {8, 0.01f, 0.05, 0.333, 2, 5, false},
        {30, 0.007f, 0.1, 0.25, 0, 7, true},
    };
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(testing::Message() << c.m_Fps << " fps, seek at " << c.m_Seeked);
        TheoraSpec spec;
        spec.m_FpsNumerator = c.m_Fps;
        spec.m_Frames = c.m_Frames;
        const std::string bytes = EncodeTheora(spec);
        Manager manager(2);
        auto make = [&] { return manager.CreateClip(new MemorySource({bytes.begin(), bytes.end()}, "c"), kOutputBgrx, 3); };
        const double period = 1.0 / c.m_Fps;
        // The tick of the shared clock that an update at t falls in.
        auto tick = [&](double t) { return std::floor((t + 1e-6) / period); };
        while (manager.Time() + 1e-9 < c.m_Made) manager.Update(c.m_Step);
        Clip* first = make();
        Clip* second = make();
        ASSERT_TRUE(first && second);
        first->SetAutoRestart(true);
        second->SetAutoRestart(c.m_Loop);
        EXPECT_GE(first->Time(), 0.0);
        EXPECT_LT(first->Time(), period);
        while (manager.Time() + 1e-9 < c.m_Seeked) {
            for (Clip* clip : {first, second}) {
                clip->WaitForCache(1.0f, kCacheWait);
                if (clip->DueFrame()) clip->PopFrame();
            }
            manager.Update(c.m_Step);
        }
        second->Seek(c.m_Seek);
        const double seekedAt = manager.Time();
        EXPECT_GE(second->Time() - c.m_Seek * period, 0.0);
        EXPECT_LT(second->Time() - c.m_Seek * period, period);
        // Two passes of the clip, or its end.
        const double span = 2.0 * c.m_Frames * period;
        std::vector<int> changes[2];
        double lastTick = tick(manager.Time());
        bool doneSeen = false;
        for (int update = 0; manager.Time() < seekedAt + span; ++update) {
            const double now = manager.Time();
            Clip* clips[2] = {first, second};
            bool changed[2] = {};
            for (int k = 0; k < 2; ++k) {
                clips[k]->WaitForCache(1.0f, kCacheWait);
                if (Frame* f = clips[k]->DueFrame()) {
                    changed[k] = true;
                    if (k == 1 && update == 0) {
                        EXPECT_EQ(f->m_Number, c.m_Seek);
                    }
                    clips[k]->PopFrame();
                }
                if (changed[k] && update > 0) changes[k].push_back(update);
            }
            const bool onTick = tick(now) != lastTick;
            lastTick = tick(now);
            if (update == 0) {
                EXPECT_TRUE(changed[1]) << "the frame sought is due at once";
            } else {
                EXPECT_EQ(changed[0], onTick) << "update " << update << " at " << now;
                if (!second->IsDone() && !doneSeen) {
                    EXPECT_EQ(changed[1], onTick) << "update " << update << " at " << now;
                }
            }
            if (!c.m_Loop && second->IsDone() && !doneSeen) {
                doneSeen = true;
                // Done on the tick after its last frame, within a period of the time it had before.
                const double played = now - seekedAt;
                const double full = (c.m_Frames - c.m_Seek) * period;
                EXPECT_TRUE(onTick) << played;
                EXPECT_GT(played, full - period - 1e-6);
                EXPECT_LE(played, full + 1e-6);
            }
            manager.Update(c.m_Step);
        }
        // Every frame shown once a pass: the speed is the clip's.
        EXPECT_NEAR(double(changes[0].size()), span / period, 1.0);
        if (c.m_Loop) EXPECT_EQ(changes[1], changes[0]);
        else EXPECT_TRUE(doneSeen);
        manager.DestroyClip(first);
        manager.DestroyClip(second);
    }
}

// A clip with sound keeps its own clock, which its sound runs on.
TEST_F(VideoKit, AClipWithSoundKeepsItsOwnClock) {
    TheoraSpec spec;
    spec.m_Frames = 8;
    spec.m_OtherStream = VekTest::EncodeOggTone(1, 8000, 1.0);
    const std::string bytes = EncodeTheora(spec);
    m_Manager.Update(0.03f);
    Clip* clip = Make(bytes);
    ASSERT_TRUE(clip && clip->HasAudio());
    EXPECT_EQ(clip->Time(), 0.0);
    m_Manager.Update(0.05f);
    clip->Seek(3);
    EXPECT_EQ(clip->Time(), 3 / 8.0);
    Clip* silent = MakePattern(8, 2);
    ASSERT_TRUE(silent);
    EXPECT_NEAR(silent->Time(), 0.08, 1e-9);
    m_Manager.DestroyClip(clip);
    m_Manager.DestroyClip(silent);
}

TEST_F(VideoKit, WorkersShareSeveralClips) {
    TheoraSpec spec;
    spec.m_Frames = 6;
    const std::string bytes = EncodeTheora(spec);
    Manager manager(3);
    std::vector<Clip*> clips;
    for (int i = 0; i < 4; ++i) clips.push_back(manager.CreateClip(new MemorySource({bytes.begin(), bytes.end()}, "c"), kOutputBgrx, 2));
    for (int step = 0; step < 8; ++step) {
        for (Clip* c : clips) {
            ASSERT_TRUE(c);
            c->WaitForCache(1.0f, kCacheWait);
            if (Frame* f = c->DueFrame()) {
                EXPECT_EQ(f->m_Number, step);
                c->PopFrame();
            }
        }
        manager.Update(0.125f);
    }
    for (Clip* c : clips) EXPECT_TRUE(c->IsDone());
    manager.DestroyClip(clips[0]);
    // The manager deletes the clips left.
}

}  // namespace
