#include "engine/core/root/log.h"

#include "engine/core/root/root.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <regex>
#include <thread>

namespace {

using namespace Vek;
using VekTest::LogCapture;

TEST(Log, LinePrefixAndLevelTags) {
    LogCapture log;
    const char* tags[] = {" E. ", " W. ", " I. ", " D. ", " Y. "};
    for (s32 level = 0; level < 5; ++level) Root::Get()->Log(level, "msg %d", level);
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 5u);
    std::regex prefix(R"(^\d\d:\d\d:\d\d\.\d - [EWIDY]\. msg \d$)");
    for (s32 level = 0; level < 5; ++level) {
        EXPECT_TRUE(std::regex_match(lines[level], prefix)) << lines[level];
        EXPECT_EQ(lines[level].substr(12, 4), tags[level]);
    }
}

// The free Log writes what the root's Log writes; a failure logs and answers
// false or a null pointer of any type.
TEST(Log, FreeLogAndTheFailureAnswer) {
    LogCapture log;
    Log(kLogWarning, "free %s %d", "line", 7);
    auto failsBool = [](int n) -> bool { return LogFailure(kLogError, "Vek::Test::Op -> failed %d", n); };
    auto failsPointer = [](const char* what) -> Object* { return LogFailure(kLogError, "no %s", what); };
    EXPECT_FALSE(failsBool(3));
    EXPECT_EQ(failsPointer("object"), nullptr);
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{"free line 7", "Vek::Test::Op -> failed 3", "no object"}));
    EXPECT_EQ(log.Lines()[1].substr(12, 4), " E. ");
}

TEST(Log, FrameDigitFollowsTheRootCounter) {
    LogCapture log;
    Root* root = Root::Get();
    s32 saved = root->m_FrameCounter;
    root->m_FrameCounter = 137;
    root->Log(kLogInfo, "x");
    root->m_FrameCounter = saved;
    EXPECT_EQ(log.Lines()[0][9], '7');
}

TEST(Log, LongMessagesAreCutToTheBuffer) {
    LogCapture log;
    std::string big(2000, 'x');
    Root::Get()->Log(kLogInfo, "%s", big.c_str());
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].size(), kLogLineSize - 1);
}

TEST(Log, ScopesIndentAndCloseWithTheirFormat) {
    LogCapture log;
    {
        LogScope outer(kLogInfo, "Outer %d", 5);
        Root::Get()->Log(kLogInfo, "one");
        {
            LogScope inner(kLogInfo, "Inner");
            Root::Get()->Log(kLogInfo, "two");
        }
    }
    std::vector<std::string> got;
    for (const std::string& l : log.Lines()) got.push_back(l.substr(16));
    EXPECT_EQ(got, (std::vector<std::string>{
                       "Outer 5 -> Scope opened",
                       " one",
                       " Inner -> Scope opened",
                       "  two",
                       " Inner -> Scope closed",
                       "Outer %d -> Scope closed",
                   }));
}

TEST(Log, IndentationNeverGoesNegative) {
    Root* root = Root::Get();
    root->AdjustLogIndent(-5);
    EXPECT_EQ(root->GetLogIndent(), 0);
    {
        LogScope s(kLogInfo, "x");
        root->AdjustLogIndent(-3);
    }
    EXPECT_EQ(root->GetLogIndent(), 0);
}

TEST(Log, ScopeTitlesOfConcurrentThreadsStayApart) {
    LogCapture log;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) LogScope scope(kLogInfo, "thread-%d-scope-%d", t, i);
        });
    for (auto& th : threads) th.join();
    std::regex opened(R"(^ *thread-(\d)-scope-(\d+) -> Scope opened$)");
    int count = 0;
    for (const std::string& m : log.Messages()) {
        if (m.find("opened") == std::string::npos) continue;
        EXPECT_TRUE(std::regex_match(m, opened)) << m;
        ++count;
    }
    EXPECT_EQ(count, 800);
}

TEST(Log, OutputsReceiveEveryLine) {
    VekTest::TempDir dir;
    std::string path = (dir.Path() / "out_log.txt").string();
    RefPtr<FileLogOutput> file(new FileLogOutput(path));
    ASSERT_TRUE(file->IsOpen());
    Root::Get()->InsertObject(file.Get(), kRootLogOutputs, 1);
    Root::Get()->Log(kLogWarning, "to the file");
    Root::Get()->RemoveObject(file.Get(), kRootLogOutputs);
    std::string text = VekTest::ReadFileBytes(path);
    EXPECT_NE(text.find(" W. to the file\n"), std::string::npos);
    EXPECT_EQ(text.find("Creating log ffile"), std::string::npos) << "logged before the file was open";
}

}  // namespace
