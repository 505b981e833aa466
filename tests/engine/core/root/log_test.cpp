/*
 * Checks how log lines are built, indented, held back when repeated, and handed to outputs. Where
 * the text matters, a test puts a LogCapture in place before logging and reads back whole lines or
 * bare messages. The lines go through the one process-wide root, whose frame counter and
 * indentation are shared, so a test that sets the counter also restores it.
 */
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
    // Indexed by the numeric level, so the order has to follow the levels 0 to 4.
    const char* tags[] = {" E. ", " W. ", " I. ", " D. ", " Y. "};
    for (s32 level = 0; level < 5; ++level) Root::Get()->Log(level, "msg %d", level);
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 5u);
    std::regex prefix(R"(^\d\d:\d\d:\d\d\.\d - [EWIDY]\. msg \d$)");
    for (s32 level = 0; level < 5; ++level) {
        EXPECT_TRUE(std::regex_match(lines[level], prefix)) << lines[level];
        // The time, the frame digit and the dash fill columns 0 to 11, the tag columns 12 to 15,
        // and the message starts at 16.
        EXPECT_EQ(lines[level].substr(12, 4), tags[level]);
    }
}

// The free Log writes what the root's Log writes; a failure logs and answers
// false or a null pointer of any type.
TEST(Log, FreeLogAndTheFailureAnswer) {
    LogCapture log;
    Log(kLogWarning, "free %s %d", "line", 7);
    // The explicit return types make the same LogFailure answer convert once to bool and once to a
    // pointer.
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
    // Column 9 is the digit after the seconds. It is the last digit of the frame counter: 137
    // gives 7.
    EXPECT_EQ(log.Lines()[0][9], '7');
}

TEST(Log, LongMessagesAreCutToTheBuffer) {
    LogCapture log;
    std::string big(2000, 'x');
    Root::Get()->Log(kLogInfo, "%s", big.c_str());
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    // The limit covers the whole line, prefix included, not just the message.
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
    // Cutting off prefix and tag leaves the indentation, one space for each open scope. The
    // closing line shows the format itself, hence the unfilled %d.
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
        // The scope had raised the indentation to 1. This stops at 0, and closing the scope must
        // not take it below that.
        root->AdjustLogIndent(-3);
    }
    EXPECT_EQ(root->GetLogIndent(), 0);
}

TEST(Log, ScopeTitlesOfConcurrentThreadsStayApart) {
    LogCapture log;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            // The scope opens and closes in every pass. Each opening title is unique, so 4 threads
            // with 200 passes must give 800 whole lines; closing lines share one unfilled title
            // and are not counted.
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

// A line repeated every frame or every try: its burst is written, the rest
// is counted and told once a span, other lines pass; after a quiet span the
// line starts afresh.
TEST(Log, ARepeatedLineIsHeldAfterItsBurstAndToldWithItsCount) {
    Root* root = Root::Get();
    const s32 saved = root->m_FrameCounter;
    const u32 burst = Root::kLogRepeatBurst;
    const s32 span = Root::kLogRepeatSpan;
    LogCapture log;
    root->m_FrameCounter = 10 * span;
    // The varying line in between shows that repeats are recognised without being consecutive, and
    // that other lines are not held.
    for (u32 i = 0; i < burst + 5; ++i) {
        Log(kLogWarning, "Vek::Test::Op -> failed");
        Log(kLogInfo, "try %u", i);
    }
    EXPECT_EQ(log.Count("Vek::Test::Op -> failed"), s32(burst));
    EXPECT_EQ(log.Count("try "), s32(burst + 5));
    // Quiet for a span: the count, then the line again.
    root->m_FrameCounter += span;
    Log(kLogWarning, "Vek::Test::Op -> failed");
    auto lines = log.Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2].substr(12), " W. Vek::Test::Op -> failed (held 5 more times)");
    EXPECT_EQ(lines.back().substr(12), " W. Vek::Test::Op -> failed");
    // Every frame for three spans after the burst: one line a span.
    log.Clear();
    for (u32 i = 1; i < burst; ++i) Log(kLogWarning, "Vek::Test::Op -> failed");
    for (s32 f = 0; f < 3 * span; ++f, ++root->m_FrameCounter) Log(kLogWarning, "Vek::Test::Op -> failed");
    // One line of the burst was already used above, leaving burst - 1. The counter then runs from
    // 11 spans to just before 14, so a new span begins twice, at 12 and 13.
    EXPECT_EQ(log.Count("Vek::Test::Op -> failed"), s32(burst - 1 + 2));
    EXPECT_EQ(log.Count("more times)"), 2);
    // The frame that ends the span tells what a line that stopped held.
    root->m_FrameCounter = 20 * span;
    Log(kLogError, "Vek::Test::Other -> failed");
    for (u32 i = 0; i < burst + 3; ++i) Log(kLogError, "Vek::Test::Other -> failed");
    // One line and then burst + 3 more were logged, so 4 were held. The update moves the counter
    // onto the next multiple of the span.
    root->m_FrameCounter = 21 * span - 1;
    root->Update(0.0f);
    EXPECT_TRUE(log.Contains(" E. Vek::Test::Other -> failed (held 4 more times)"));
    root->m_FrameCounter = saved;
}

TEST(Log, OutputsReceiveEveryLine) {
    VekTest::TempDir dir;
    std::string path = (dir.Path() / "out_log.txt").string();
    RefPtr<FileLogOutput> file(new FileLogOutput(path));
    ASSERT_TRUE(file->IsOpen());
    Root::Get()->InsertObject(file.Get(), kRootLogOutputs, 1);
    Root::Get()->Log(kLogWarning, "to the file");
    Root::Get()->RemoveObject(file.Get(), kRootLogOutputs);
    // The output object is still alive here, so the line must reach the file without waiting for
    // it to be closed.
    std::string text = VekTest::ReadFileBytes(path);
    EXPECT_NE(text.find(" W. to the file\n"), std::string::npos);
    EXPECT_EQ(text.find("Creating log ffile"), std::string::npos) << "logged before the file was open";
}

}  // namespace
