// Files decoded ahead on the workers of a decoded-files scope.

#include "engine/core/files/decoded_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>

namespace {

using namespace Vek;

std::atomic<int> g_Decodes{0};

// A decoding slow enough for the workers to be on it while a Load asks:
// every output byte depends on the whole file, and a file starting with 'x'
// does not decode.
std::shared_ptr<const void> Expand(const std::vector<u8>& bytes) {
    ++g_Decodes;
    if (!bytes.empty() && bytes[0] == 'x') return std::make_shared<const std::vector<u8>>();
    auto out = std::make_shared<std::vector<u8>>(bytes.size() * 64);
    u64 state = KeyOfBytes(bytes.data(), bytes.size()).m_Hash;
    for (size_t round = 0; round < 16; ++round)
        for (u8& b : *out) {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            b = u8(b ^ (state >> 56));
        }
    return out;
}

std::vector<u8> FileNumber(int n) {
    const std::string text = (n % 7 == 3 ? "x" : "file ") + std::to_string(n) + std::string(size_t(n * 37 % 500), 'a');
    return std::vector<u8>(text.begin(), text.end());
}

std::vector<u8> Decoded(const std::vector<u8>& file) {
    auto result = DecodedFiles::Get<std::vector<u8>>(&Expand, file);
    return result ? *result : std::vector<u8>{'?'};
}

size_t ThreadCount() {
    size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/task")) n += e.is_directory() ? 1 : 0;
    return n;
}

TEST(DecodedFiles, FilesDecodedAheadInAnyOrderGiveTheDirectResultsOnceEach) {
    // What an earlier scope's workers still finish counts for no test.
    DecodedFiles::AwaitRelease();
    g_Decodes = 0;
    constexpr int kFiles = 40;
    std::vector<std::vector<u8>> files, direct;
    for (int n = 0; n < kFiles; ++n) files.push_back(FileNumber(n));
    // Without a scope: decoded at once, nothing kept.
    for (const auto& f : files) direct.push_back(Decoded(f));
    EXPECT_EQ(DecodedFiles::GetFileCount(), 0u);
    EXPECT_EQ(g_Decodes.load(), kFiles);

    struct Order {
        const char* m_Name;
        bool m_Reverse;
        unsigned m_Shuffle;  // 0: in order
        bool m_AskTwice;
    };
    const Order orders[] = {{"in order", false, 0, false},
                            {"reversed", true, 0, false},
                            {"shuffled", false, 7, true},
                            {"shuffled again", false, 11, false}};
    for (const Order& o : orders) {
        g_Decodes = 0;
        DecodedFiles::AwaitRelease();
        const size_t before = ThreadCount();
        {
            DecodedFiles::Scope scope;
            EXPECT_GT(ThreadCount(), before) << o.m_Name;
            // Each file named twice (a second texture of the same picture) is queued once.
            for (const auto& f : files) DecodedFiles::Prepare(&Expand, f);
            for (const auto& f : files) DecodedFiles::Prepare(&Expand, f);
            EXPECT_EQ(DecodedFiles::GetFileCount(), u32(kFiles)) << o.m_Name;
            std::vector<int> asked(kFiles);
            for (int n = 0; n < kFiles; ++n) asked[size_t(n)] = n;
            if (o.m_Reverse) std::reverse(asked.begin(), asked.end());
            if (o.m_Shuffle) std::shuffle(asked.begin(), asked.end(), std::mt19937(o.m_Shuffle));
            for (int n : asked) EXPECT_EQ(Decoded(files[size_t(n)]), direct[size_t(n)]) << o.m_Name << " file " << n;
            if (o.m_AskTwice)
                for (int n : asked) EXPECT_EQ(Decoded(files[size_t(n)]), direct[size_t(n)]) << o.m_Name << " again";
            // One decoding a file, whoever did it; the Loads found every file queued.
            EXPECT_EQ(g_Decodes.load(), kFiles) << o.m_Name;
            EXPECT_EQ(DecodedFiles::GetFileCount(), u32(kFiles)) << o.m_Name;
        }
        // The workers and the results go with the scope.
        DecodedFiles::AwaitRelease();
        EXPECT_EQ(ThreadCount(), before) << o.m_Name;
        EXPECT_FALSE(DecodedFiles::IsOpen());
        EXPECT_EQ(DecodedFiles::GetFileCount(), 0u);
    }
}

TEST(DecodedFiles, NestedScopesShareOneCacheAndAFileNotQueuedIsKeptOnceDecoded) {
    DecodedFiles::AwaitRelease();
    const std::vector<u8> file = FileNumber(5), other = FileNumber(6);
    g_Decodes = 0;
    {
        DecodedFiles::Scope outer;
        {
            DecodedFiles::Scope inner;
            DecodedFiles::Prepare(&Expand, file);
        }
        // The inner scope's end leaves the outer one's cache.
        EXPECT_TRUE(DecodedFiles::IsOpen());
        EXPECT_EQ(Decoded(file), *std::static_pointer_cast<const std::vector<u8>>(Expand(file)));
        // Decoded by the Load that met it first, then served to the second.
        const std::vector<u8> first = Decoded(other);
        EXPECT_EQ(Decoded(other), first);
        EXPECT_EQ(DecodedFiles::GetFileCount(), 2u);
        EXPECT_EQ(g_Decodes.load(), 3);
    }
    // Preparing without a scope queues nothing.
    DecodedFiles::Prepare(&Expand, file);
    EXPECT_EQ(DecodedFiles::GetFileCount(), 0u);
}

// A load that consumes its result (a texture taking the pixels over) takes
// it out of the cache: the result is its alone, and a later load of the same
// bytes decodes them itself, with or without a worker having been on them.
TEST(DecodedFiles, AResultTakenIsTheTakersAloneAndTheNextLoadDecodesAgain) {
    DecodedFiles::AwaitRelease();
    const std::vector<u8> file = FileNumber(8), other = FileNumber(9);
    const std::vector<u8> direct = *std::static_pointer_cast<const std::vector<u8>>(Expand(file));
    // Expand's results are made const: this decoder's are the taker's to change.
    auto own = [](const std::vector<u8>& bytes) -> std::shared_ptr<const void> {
        return std::make_shared<std::vector<u8>>(*std::static_pointer_cast<const std::vector<u8>>(Expand(bytes)));
    };
    const DecodedFiles::Decoder decoder = own;
    g_Decodes = 0;
    {
        DecodedFiles::Scope scope;
        DecodedFiles::Prepare(decoder, file);
        std::shared_ptr<std::vector<u8>> first = DecodedFiles::Take<std::vector<u8>>(decoder, file);
        ASSERT_TRUE(first);
        EXPECT_EQ(*first, direct);
        EXPECT_EQ(g_Decodes.load(), 1);
        first->clear();
        // Taken, then asked again: decoded anew each time, the first taker's change unseen.
        const std::shared_ptr<std::vector<u8>> second = DecodedFiles::Take<std::vector<u8>>(decoder, file);
        ASSERT_TRUE(second);
        EXPECT_NE(second, first);
        EXPECT_EQ(*second, direct);
        EXPECT_EQ(*DecodedFiles::Get<std::vector<u8>>(decoder, file), direct);
        EXPECT_EQ(g_Decodes.load(), 3);
        // A file no worker had: decoded by its taker, and not kept either.
        const std::vector<u8> taken = *DecodedFiles::Take<std::vector<u8>>(decoder, other);
        EXPECT_EQ(*DecodedFiles::Get<std::vector<u8>>(decoder, other), taken);
        EXPECT_EQ(g_Decodes.load(), 5);
        EXPECT_EQ(DecodedFiles::GetFileCount(), 2u);
    }
    // Without a scope a take decodes, as a get does.
    EXPECT_EQ(*DecodedFiles::Take<std::vector<u8>>(decoder, file), direct);
    EXPECT_EQ(g_Decodes.load(), 6);
}

// Held until the test lets it go: a decoding still running when its scope closes.
std::mutex g_HoldMutex;
std::condition_variable g_HoldChanged;
bool g_Held = false, g_Started = false;

std::shared_ptr<const void> HeldDecode(const std::vector<u8>& bytes) {
    std::unique_lock<std::mutex> lock(g_HoldMutex);
    g_Started = true;
    g_HoldChanged.notify_all();
    g_HoldChanged.wait(lock, [] { return !g_Held; });
    return std::make_shared<const std::vector<u8>>(bytes);
}

TEST(DecodedFiles, TheLastScopeClosesWithoutWaitingForAWorkerAndItsResultsGoAfterwards) {
    DecodedFiles::AwaitRelease();
    const size_t before = ThreadCount();
    const std::vector<u8> direct = *std::static_pointer_cast<const std::vector<u8>>(Expand(FileNumber(6)));
    // The held decoding is let go on every way out of the test.
    struct Release {
        ~Release() {
            {
                std::lock_guard<std::mutex> lock(g_HoldMutex);
                g_Held = false;
            }
            g_HoldChanged.notify_all();
        }
    };
    g_Held = true;
    g_Started = false;
    {
        const Release release;
        {
            DecodedFiles::Scope scope;
            DecodedFiles::Prepare(&HeldDecode, FileNumber(5));
            std::unique_lock<std::mutex> lock(g_HoldMutex);
            ASSERT_TRUE(g_HoldChanged.wait_for(lock, std::chrono::seconds(30), [] { return g_Started; }));
        }
        // The scope is closed while its worker still decodes.
        EXPECT_FALSE(DecodedFiles::IsOpen());
        EXPECT_EQ(DecodedFiles::GetFileCount(), 0u);
        // A new scope meanwhile has workers of its own.
        DecodedFiles::Scope again;
        DecodedFiles::Prepare(&Expand, FileNumber(6));
        EXPECT_EQ(*DecodedFiles::Get<std::vector<u8>>(&Expand, FileNumber(6)), direct);
    }
    DecodedFiles::AwaitRelease();
    EXPECT_EQ(ThreadCount(), before);
}

std::shared_ptr<const void> Nothing(const std::vector<u8>&) { return nullptr; }

// A path is named ahead once per decoder while the cache is open; a new
// cache starts with none.
TEST(DecodedFiles, APathIsClaimedOncePerDecoderWhileTheCacheIsOpen) {
    DecodedFiles::AwaitRelease();
    EXPECT_FALSE(DecodedFiles::ClaimPath(&Expand, "textures\\a.png"));
    for (int round = 0; round < 2; ++round) {
        DecodedFiles::Scope outer;
        EXPECT_TRUE(DecodedFiles::ClaimPath(&Expand, "textures\\a.png")) << round;
        {
            DecodedFiles::Scope inner;
            EXPECT_FALSE(DecodedFiles::ClaimPath(&Expand, "textures\\a.png")) << round;
            EXPECT_TRUE(DecodedFiles::ClaimPath(&Nothing, "textures\\a.png")) << round;
            EXPECT_TRUE(DecodedFiles::ClaimPath(&Expand, "textures\\b.png")) << round;
        }
        EXPECT_FALSE(DecodedFiles::ClaimPath(&Expand, "textures\\b.png")) << round;
    }
    DecodedFiles::AwaitRelease();
}

}  // namespace
