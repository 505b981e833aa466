/*
 * Checks the feedback collector by its files on disk, a captured log and a local HTTP server.
 * Constructing a collector clears unfinished files, turns a newest partial package into a crash
 * report and starts a new betalog. BeginSession then creates a document, AddNode fills it, and
 * StorePartialSave and Commit write it under one number; releasing the collector commits an open
 * document and may upload. Tests therefore place their files before Make, and use an inner scope
 * when they check what the collector's end does.
 */
#include "engine/platform/online/feedback_collector.h"

#include "engine/core/files/replacing_file.h"
#include "engine/core/files/save_manager.h"
#include "engine/core/root/root.h"
#include "engine/platform/online/feedback_log_output.h"
#include "engine/platform/online/feedback_package.h"
#include "engine/platform/online/http_internet.h"
#include "tests/engine/platform/online/loopback.h"
#include "tests/support/test_support.h"

#include <tinyxml.h>

#include <csignal>

#include <sys/resource.h>

#include <gtest/gtest.h>

using namespace Vek;
using VekTest::HttpLoopbackServer;
using VekTest::LogCapture;
namespace fs = std::filesystem;

namespace {

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Gives each test its own save folder inside a temporary directory. The member order matters:
// folder is computed from dir, and oldWorkingFolder is captured before SetUp changes the working
// folder.
struct FeedbackTest : testing::Test {
    VekTest::TempDir dir;
    fs::path folder = dir.Path() / "save";
    fs::path oldWorkingFolder = fs::current_path();

    void SetUp() override {
        fs::create_directories(folder);
        // "nofeedback.txt" is looked for in the working folder.
        fs::current_path(dir.Path());
    }
    void TearDown() override {
        // Step out of the temporary directory first, since dir is destroyed after TearDown and
        // should not be the working folder by then.
        fs::current_path(oldWorkingFolder);
        // A test may create several collectors, so outputs are removed by name until none is
        // found. One left registered would carry over into the next test through the shared root.
        while (Object* output = Root::Get()->FindObject("betaLogOutput", nullptr, kRootLogOutputs))
            Root::Get()->RemoveObject(output, kRootLogOutputs);
    }

    VekString Folder() const { return folder.string(); }
    fs::path Package(const std::string& name) const { return folder / name; }

    // A failed ASSERT here ends only this helper, and the calling test goes on without the
    // package.
    void WritePackage(const std::string& name, const std::string& xml) const {
        std::vector<u8> bytes;
        ASSERT_TRUE(FeedbackPackage::Encode(xml, bytes));
        ASSERT_TRUE(FeedbackPackage::Write(Package(name).string(), bytes));
    }
    // The package's document; an empty one when it does not decode.
    std::unique_ptr<TiXmlDocument> ReadPackage(const std::string& name) const {
        // A failed read or decode leaves the document without a root element, so callers check
        // RootElement before they dereference it.
        auto doc = std::make_unique<TiXmlDocument>();
        std::vector<u8> bytes;
        VekString text;
        if (FeedbackPackage::ReadBytes(Package(name).string(), bytes) && FeedbackPackage::Decode(bytes, text) == 0)
            doc->Parse(text.c_str());
        return doc;
    }
    // Directory order is unspecified, hence the sort. It compares text, which puts feedback10
    // before feedback2.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // A collector that is released at once leaves a package through its commit.
    RefPtr<BetaFeedback> Make(const VekString& url = VekString()) {
        return RefPtr<BetaFeedback>(new BetaFeedback(Folder(), url));
    }
};

// Accepts null and returns null for it, so lookups can be nested without a check at every level.
TiXmlElement* Child(TiXmlNode* node, const char* name) {
    return node ? node->FirstChildElement(name) : nullptr;
}

// Gives an empty list when there is no BetaLog. A LogLine without text still adds an empty string,
// so the count matches the number of elements.
std::vector<std::string> LogLines(TiXmlElement* feedback) {
    std::vector<std::string> lines;
    TiXmlElement* log = Child(feedback, "BetaLog");
    for (TiXmlElement* l = Child(log, "LogLine"); l; l = l->NextSiblingElement("LogLine"))
        lines.push_back(l->GetText() ? l->GetText() : "");
    return lines;
}

// Files cannot grow past a few bytes while it exists (writes fail instead of
// raising a signal).
class TinyFiles {
public:
    TinyFiles() {
        // SIGXFSZ would end the process by default. When it is ignored, the oversized write
        // returns an error that the tested code can handle.
        m_OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_Old);
        rlimit low = m_Old;
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can
        // raise the soft one again without privileges. The limit holds for the whole process,
        // including the log files.
        low.rlim_cur = 16;
        setrlimit(RLIMIT_FSIZE, &low);
    }
    ~TinyFiles() {
        // Lift the limit before the handler returns, so that no write in between can meet the low
        // limit with the signal active again.
        setrlimit(RLIMIT_FSIZE, &m_Old);
        std::signal(SIGXFSZ, m_OldHandler);
    }

private:
    rlimit m_Old{};
    void (*m_OldHandler)(int) = nullptr;
};

}  // namespace

TEST_F(FeedbackTest, PackagesAreNumberedAfterTheLargestNumber) {
    {
        LogCapture log;
        auto feedback = Make();
        EXPECT_EQ(feedback->GetNextFeedbackNumber(), 1);
        EXPECT_TRUE(log.Contains("No previous logs"));
        EXPECT_EQ(feedback->GetCrashedVersion(), "0");
    }
    // Of these names just feedback7 counts, giving 7 + 1 = 8. The others have no number, or text
    // after it, and feedback50 is a directory.
    dir.Write("save/feedback", "a");
    dir.Write("save/feedbackX", "b");
    dir.Write("save/feedback7", "c");
    dir.Write("save/feedback99.tmp.abc", "d");
    dir.Write("save/temp.xml", "e");
    fs::create_directories(folder / "feedback50");
    auto feedback = Make();
    EXPECT_EQ(feedback->GetNextFeedbackNumber(), 8);

    for (const char* name : {"feedback", "feedbackX", "feedback7", "feedback99.tmp.abc"}) fs::remove(Package(name));
    for (const char* name : {"feedback1", "feedback10", "feedback2"}) dir.Write(std::string("save/") + name, "x");
    // The list is in text order, but the next number comes from the numeric maximum: 10 + 1 = 11,
    // although feedback2 is listed last.
    EXPECT_EQ(feedback->ListPackages(), (std::vector<VekString>{"feedback1", "feedback10", "feedback2"}));
    EXPECT_EQ(feedback->GetNextFeedbackNumber(), 11);
}

TEST_F(FeedbackTest, WhatAWriteCutShortLeftIsRemovedAndNeverUploaded) {
    WritePackage("feedback1", "<Feedback><Session_data s_version=\"1\"/></Feedback>");
    // A run that ended while it wrote package 2, or the crash check's
    // document, left its temporary file.
    for (const char* left : {"feedback2.tmp.Ab12Cd", "temp.xml.tmp.x9Y8z7"}) {
        // Guards the test itself: if these names did not have the form ReplacingFile uses, the
        // removal checked below would prove nothing.
        ASSERT_TRUE(ReplacingFile::IsTemporaryName(left));
        dir.Write(std::string("save/") + left, "partial");
    }
    // This has the ending of a temporary file too, but its base name is not one the collector
    // writes, so it must survive.
    dir.Write("save/other.xml.tmp.a1b2c3", "not ours");

    LogCapture log;
    auto feedback = Make();
    EXPECT_EQ(feedback->ListPackages(), std::vector<VekString>{"feedback1"});
    for (const char* left : {"feedback2.tmp.Ab12Cd", "temp.xml.tmp.x9Y8z7"}) {
        EXPECT_FALSE(fs::exists(Package(left))) << left;
        EXPECT_TRUE(log.Contains(std::string("Removing unfinished feedback file ") + left)) << left;
    }
    EXPECT_TRUE(fs::exists(Package("other.xml.tmp.a1b2c3")));
    // The removed temporary file of package 2 does not use up its number, so 1 + 1 = 2 is free.
    EXPECT_EQ(feedback->GetNextFeedbackNumber(), 2);
}

TEST_F(FeedbackTest, TheRunsDocumentIsStoredPartlyThenCommitted) {
    LogCapture log;
    auto feedback = Make();
    // Before BeginSession there is no document. The node is logged and dropped, and Commit returns
    // false without writing a package.
    feedback->AddNode("early");
    EXPECT_TRUE(log.Contains("Add Node failed, BetaFeedback not initialized"));
    EXPECT_FALSE(feedback->Commit());
    EXPECT_TRUE(log.Contains("Commit failed, BetaFeedback not initialized"));
    EXPECT_EQ(Names(), std::vector<std::string>{"betalog.txt"}) << "no package without a document";

    dir.Write("save/feedback4", "an older run");
    feedback->BeginSession("1.00.18135");
    // The value's type picks the attribute prefix: s_ for text and for bool, i_ for integers, f_
    // for floats. The key depth is given twice to show that 4 replaces -3 and does not become a
    // second attribute.
    feedback->AddNode("level", {{"name", "crypt"}, {"depth", s32(-3)}, {"hp", 0.5f}, {"boss", true},
                                {"depth", s32(4)}});
    ASSERT_TRUE(feedback->StorePartialSave());
    // The older run left number 4, so the first partial save takes 4 + 1 = 5 and the collector
    // remembers it.
    EXPECT_EQ(feedback->GetPartialNumber(), 5);
    {
        auto doc = ReadPackage("feedback5");
        TiXmlElement* root = doc->RootElement();
        ASSERT_TRUE(root);
        EXPECT_STREQ(root->Value(), "Feedback");
        EXPECT_STREQ(Child(root, "Session_data")->Attribute("s_version"), "1.00.18135");
        EXPECT_TRUE(Child(root, "partial_save"));
        TiXmlElement* level = Child(root, "level");
        ASSERT_TRUE(level);
        EXPECT_STREQ(level->Attribute("s_name"), "crypt");
        EXPECT_STREQ(level->Attribute("i_depth"), "4") << "a repeated key keeps its last value";
        EXPECT_STREQ(level->Attribute("f_hp"), "0.500000");
        EXPECT_STREQ(level->Attribute("s_boss"), "true");
        EXPECT_TRUE(level->Attribute("i_time_stamp"));
    }

    // A later partial save keeps its number even after another package appeared.
    dir.Write("save/feedback9", "another");
    feedback->AddNode("after");
    ASSERT_TRUE(feedback->StorePartialSave());
    EXPECT_EQ(feedback->GetPartialNumber(), 5);
    // The temporary document lives until the end of this full expression, so the nested lookup is
    // valid. A pointer kept beyond it needs a named document, as with doc below.
    EXPECT_TRUE(Child(ReadPackage("feedback5")->RootElement(), "after"));

    // The final save replaces the partial one under the same number 5, swaps the partial_save
    // marker for final_save, then drops the document and resets the number to 0.
    ASSERT_TRUE(feedback->Commit());
    EXPECT_FALSE(feedback->HasDocument());
    EXPECT_EQ(feedback->GetPartialNumber(), 0);
    auto doc = ReadPackage("feedback5");
    TiXmlElement* root = doc->RootElement();
    ASSERT_TRUE(root);
    EXPECT_FALSE(Child(root, "partial_save"));
    ASSERT_TRUE(Child(root, "final_save"));
    EXPECT_TRUE(Child(root, "final_save")->Attribute("i_time_stamp"));
    EXPECT_EQ(VekTest::ReadFileBytes(Package("feedback4")), "an older run");
    EXPECT_EQ(VekTest::ReadFileBytes(Package("feedback9")), "another");

    // Without a partial save the final save takes a new number.
    feedback->BeginSession("2");
    // The number was reset by the first commit and feedback9 is now the largest, so this save goes
    // to 9 + 1 = 10.
    ASSERT_TRUE(feedback->Commit());
    EXPECT_TRUE(Child(ReadPackage("feedback10")->RootElement(), "final_save"));
}

TEST_F(FeedbackTest, TheSaveManagersSavedEventStoresAPartialSave) {
    auto feedback = Make();
    feedback->BeginSession("3");
    Event saved(SaveManager::SavedEvent, 1);
    // The event is handed over directly, so no save manager has to run. The collector reacts as if
    // StorePartialSave had been called.
    feedback->OnEvent(saved);
    EXPECT_EQ(feedback->GetPartialNumber(), 1);
    EXPECT_TRUE(Child(ReadPackage("feedback1")->RootElement(), "partial_save"));
}

TEST_F(FeedbackTest, AFailedWriteKeepsTheOldPackage) {
    auto feedback = Make();
    feedback->BeginSession("4");
    ASSERT_TRUE(feedback->StorePartialSave());
    // Keep the exact bytes of the good package, to show later that the failed commit did not touch
    // them.
    const std::string partial = VekTest::ReadFileBytes(Package("feedback1"));
    LogCapture log;
    bool committed;
    {
        // Sixteen bytes leave 8 after the two lengths of a package, too few for the compressed
        // document, so the write fails midway. The result is stored and checked outside the scope,
        // where the limit no longer affects the test's own output.
        TinyFiles limit;
        committed = feedback->Commit();
    }
    EXPECT_FALSE(committed);
    EXPECT_TRUE(log.Contains("Error opening feedback file for write"));
    EXPECT_EQ(VekTest::ReadFileBytes(Package("feedback1")), partial);
    // The exact list also proves that the failed write left no temporary file behind.
    EXPECT_EQ(Names(), (std::vector<std::string>{"betalog.txt", "feedback1"}));
}

TEST_F(FeedbackTest, APartialPackageBecomesACrashReportWithTheOldLog) {
    struct Case {
        const char* m_What;
        size_t m_Size;
        size_t m_Lines;
        bool m_TooLong;
    } cases[] = {
        {"small log", 300, 3, false},
        {"exactly the limit", BetaFeedback::kMaxAppendedLog, BetaFeedback::kMaxAppendedLog / 100, false},
        {"one byte more", BetaFeedback::kMaxAppendedLog + 1, 101, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_What);
        // The cases share one folder, so each starts from an empty one; otherwise the crash report
        // of the case before would be found.
        fs::remove_all(folder);
        fs::create_directories(folder);
        WritePackage("feedback1", "<Feedback />");
        // The newest package carries the partial_save marker of a run that did not finish. Its own
        // BetaLog must be replaced by the betalog file's lines, not joined by a second element.
        WritePackage("feedback3",
                     "<Feedback><Session_data s_version=\"1.00.7\" /><partial_save /><hit i_time_stamp=\"5\" />"
                     "<BetaLog><LogLine>stale</LogLine></BetaLog></Feedback>");
        // Lines of 99 characters and a line end; one extra byte makes a last short line.
        std::string betalog;
        for (size_t i = 0; betalog.size() < c.m_Size - c.m_Size % 100; ++i) {
            std::string line = "line " + std::to_string(i) + " ";
            betalog += line + std::string(99 - line.size(), '.') + "\n";
        }
        betalog += std::string(c.m_Size % 100, 'z');
        ASSERT_EQ(betalog.size(), c.m_Size);
        dir.Write("save/betalog.txt", betalog);

        LogCapture log;
        // The whole crash check runs in the constructor, so everything below examines its result
        // and no further call is needed.
        auto feedback = Make();
        EXPECT_EQ(feedback->GetCrashedVersion(), "1.00.7");
        EXPECT_TRUE(log.Contains("Previous save was partial, attempting to append crash log"));
        EXPECT_TRUE(log.Contains("Crash report saved"));
        // Together with m_TooLong this fixes the boundary: a log of exactly kMaxAppendedLog bytes
        // is still appended whole, and one more byte switches to the notice.
        EXPECT_EQ(log.Count(c.m_TooLong ? "Beta feedback too large!" : "Appended log to beta feedback"), 1);

        auto doc = ReadPackage("feedback3");
        TiXmlElement* root = doc->RootElement();
        ASSERT_TRUE(root);
        EXPECT_FALSE(Child(root, "partial_save"));
        EXPECT_TRUE(Child(root, "Crashed"));
        EXPECT_TRUE(Child(root, "hit"));
        EXPECT_EQ(root->FirstChildElement("BetaLog")->NextSiblingElement("BetaLog"), nullptr) << "the stale log goes";
        const std::vector<std::string> lines = LogLines(root);
        ASSERT_EQ(lines.size(), c.m_Lines);
        if (c.m_TooLong) {
            // The notice takes index 0 and moves the log lines up by one. Index 100 is therefore
            // the hundredth line, which starts at 99 * 100 = 9900, and the single extra byte is
            // cut off.
            EXPECT_EQ(lines[0], "Beta log too long!");
            EXPECT_EQ(lines[100], betalog.substr(9900, 99));
        } else {
            EXPECT_EQ(lines[0], betalog.substr(0, 99));
            // The last line starts 100 bytes before the end, and taking 99 leaves out its line
            // end.
            EXPECT_EQ(lines.back(), betalog.substr(betalog.size() - 100, 99));
        }
        EXPECT_EQ(Child(ReadPackage("feedback1")->RootElement(), "Crashed"), nullptr) << "only the newest is looked at";
        // From now on the betalog holds this run's log.
        EXPECT_FALSE(Has(VekTest::ReadFileBytes(folder / "betalog.txt"), "line 0 "));
    }
}

TEST_F(FeedbackTest, ANewestPackageWithoutPartialSaveOrUnreadableStaysAsItWas) {
    // The newest package ended with a final save, so the old betalog is not a crash log and must
    // not be added.
    WritePackage("feedback2", "<Feedback><Session_data s_version=\"9\" /><final_save /></Feedback>");
    dir.Write("save/betalog.txt", "old line\n");
    {
        LogCapture log;
        auto feedback = Make();
        EXPECT_EQ(feedback->GetCrashedVersion(), "0");
        EXPECT_TRUE(log.Contains("No crash detected or crashed without partial save"));
        auto doc = ReadPackage("feedback2");
        EXPECT_TRUE(Child(doc->RootElement(), "final_save"));
        EXPECT_FALSE(Child(doc->RootElement(), "Crashed"));
        EXPECT_FALSE(Child(doc->RootElement(), "BetaLog"));
    }
    struct Case {
        const char* m_What;
        // Left empty in the last two rows, which are filled below with encoded bytes. In the first
        // row, bytes 4 to 7 of the text are read as a stream length far beyond the file's size, so
        // it is refused.
        std::string m_Bytes;
        const char* m_Message;
    } cases[] = {
        {"not a package", "garbage bytes", "Error while unpacking betalog Z_DATA_ERROR"},
        {"stored length too small", "", "Error while unpacking betalog Z_BUF_ERROR"},
        {"not XML", "", "Temp xml could not be loaded"},
    };
    std::vector<u8> bytes;
    ASSERT_TRUE(FeedbackPackage::Encode("<Feedback><partial_save /></Feedback>", bytes));
    // Overwrites the lowest byte of the stored plain length. The text has 37 characters, so the
    // upper bytes are 0 and the length becomes 3, too little room for the inflated text.
    bytes[0] = 3;
    cases[1].m_Bytes.assign(bytes.begin(), bytes.end());
    // This package unpacks without error, but its text stops inside a tag, so the XML parser is
    // the step that fails.
    ASSERT_TRUE(FeedbackPackage::Encode("<Feedback><partial_save /", bytes));
    cases[2].m_Bytes.assign(bytes.begin(), bytes.end());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_What);
        dir.Write("save/feedback2", c.m_Bytes);
        LogCapture log;
        auto feedback = Make();
        EXPECT_EQ(feedback->GetCrashedVersion(), "0");
        EXPECT_TRUE(log.Contains(c.m_Message));
        EXPECT_EQ(VekTest::ReadFileBytes(Package("feedback2")), c.m_Bytes);
    }
}

TEST_F(FeedbackTest, ExitUploadsNewestNameFirstAndRemovesWhatWasAccepted) {
    // Each file contains its own name, so a request body tells which package it carries. They are
    // not valid packages, as the upload sends the bytes without decoding them.
    for (const char* name : {"feedback1", "feedback10", "feedback2"}) dir.Write(std::string("save/") + name, name);
    HttpLoopbackServer server(3);
    {
        auto feedback = Make(server.Url("/feedback/"));
        feedback->m_SubmitText = "Send";
        // The upload runs while the collector is released at the end of this scope. No session was
        // begun, so the exit adds no fourth package and three requests are enough.
        feedback->SetUploadAtExit(true);
    }
    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    // The reverse of the text order: feedback10 goes between feedback2 and feedback1, although its
    // number is the largest.
    const char* order[] = {"feedback2", "feedback10", "feedback1"};
    for (size_t i = 0; i < 3; ++i) {
        const std::string& r = requests[i];
        EXPECT_EQ(r.compare(0, 20, "POST /feedback/ HTTP"), 0);
        EXPECT_TRUE(Has(r, "name=\"file\"; filename=\"data.cfd\""));
        // The line end after the content is part of the match; without it feedback1 would also be
        // found in the request for feedback10.
        EXPECT_TRUE(Has(r, std::string("\r\n\r\n") + order[i] + "\r\n")) << order[i];
        EXPECT_TRUE(Has(r, "name=\"submit\"\r\n\r\nSend\r\n"));
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"betalog.txt"});
}

TEST_F(FeedbackTest, AFailedUploadKeepsThePackage) {
    dir.Write("save/feedback1", "one");
    unsigned short closedPort;
    {
        // Opened just to obtain a free port and closed again at once, so that connecting to it is
        // refused.
        VekTest::LoopbackListener closed;
        closedPort = closed.Port();
    }
    struct Case {
        const char* m_What;
        // Zero means that no server is started. The accepted case must come last, because it
        // removes the package that the two failing cases need.
        int m_Status;
    } cases[] = {{"refused", 0}, {"server error", 500}, {"accepted", 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_What);
        // Declared before the collector, so it is destroyed after it and outlives the upload.
        std::unique_ptr<HttpLoopbackServer> server;
        VekString url = "http://127.0.0.1:" + std::to_string(closedPort) + "/";
        if (c.m_Status) {
            server = std::make_unique<HttpLoopbackServer>(1, c.m_Status);
            url = server->Url("/");
        }
        LogCapture log;
        auto feedback = Make(url);
        feedback->UploadStored();  // the worker
        // UploadStored returns while the worker may still be sending; the file and the log can be
        // checked only after it has ended.
        feedback->Join();
        if (server) {
            EXPECT_EQ(server->Requests().size(), 1u);
        }
        const bool accepted = c.m_Status == 200;
        EXPECT_EQ(fs::exists(Package("feedback1")), !accepted);
        EXPECT_EQ(log.Contains("Feedback upload fialed"), !accepted);
    }
}

TEST_F(FeedbackTest, WithoutAnAddressOrWithNoFeedbackNothingIsSent) {
    dir.Write("save/feedback1", "one");
    {
        LogCapture log;
        auto feedback = Make();
        feedback->BeginSession("6");
        feedback->SetUploadAtExit(true);
        feedback->UploadStored();
        // No worker was started at all, so there is nothing to join before the scope ends.
        EXPECT_FALSE(feedback->m_Running);
        EXPECT_TRUE(log.Contains("no address set, the packages are kept"));
    }
    // The missing address stops only the upload: session 6 was still committed at exit, as
    // feedback2.
    EXPECT_EQ(Names(), (std::vector<std::string>{"betalog.txt", "feedback1", "feedback2"}));

    VekTest::LoopbackListener listener;
    const VekString url = "http://127.0.0.1:" + std::to_string(listener.Port()) + "/";
    dir.Write("nofeedback.txt", "");
    {
        LogCapture log;
        auto feedback = Make(url);
        feedback->BeginSession("7");
        feedback->SetUploadAtExit(true);
        feedback->UploadStored();
        EXPECT_FALSE(feedback->m_Running);
        EXPECT_TRUE(log.Contains("feedback declined, nothing is sent"));
    }
    // The listener was open all the time, so a connection would be waiting here. With a timeout of
    // 0 the call returns at once.
    EXPECT_EQ(listener.Accept(0), -1) << "no connection was made";
    EXPECT_EQ(Names(), std::vector<std::string>{"betalog.txt"}) << "declined: every package goes at exit";
}

TEST_F(FeedbackTest, ExitStopsARunningUploadAndStillCommits) {
    dir.Write("save/feedback1", "one");
    // Accepts the connection but sends no answer, so the worker stays in the middle of its upload
    // for as long as the test needs.
    VekTest::LoopbackListener silent;
    // Stays open while the collector goes: only the abort ends the upload.
    std::unique_ptr<VekTest::LoopbackPeer> peer;
    {
        auto feedback = Make("http://127.0.0.1:" + std::to_string(silent.Port()) + "/");
        feedback->BeginSession("8");
        feedback->UploadStored();
        // Accepting blocks until the worker has connected, which makes the following m_Running
        // check independent of thread timing.
        peer = std::make_unique<VekTest::LoopbackPeer>(silent.Accept());
        ASSERT_TRUE(peer->IsOpen()) << "the upload has started";
        EXPECT_TRUE(feedback->m_Running);
        // While the worker runs, nodes are dropped instead of being added to the document; the
        // last check of the test looks for this one.
        feedback->AddNode("ignored_while_uploading");
    }
    // An aborted upload does not count as accepted, so the package stays. The session then takes
    // the next number, 2.
    EXPECT_EQ(VekTest::ReadFileBytes(Package("feedback1")), "one");
    auto doc = ReadPackage("feedback2");
    ASSERT_TRUE(doc->RootElement());
    EXPECT_TRUE(Child(doc->RootElement(), "final_save"));
    EXPECT_FALSE(Child(doc->RootElement(), "ignored_while_uploading"));
}

TEST_F(FeedbackTest, TheStartUpKeepsTheCollectorInTheSaveManager) {
    auto* manager = new SaveManager;
    manager->SetSaveEnabled(false);
    // Set before Create, which takes the collector's folder from it.
    manager->m_SaveRoot = Folder();
    BetaFeedback* feedback = BetaFeedback::Create(manager, VekString(), "1.00.18135");
    ASSERT_TRUE(feedback);
    EXPECT_EQ(BetaFeedback::Get(), feedback);
    EXPECT_EQ(manager->FindObject("BetaFeedback", nullptr, kSaveObservers), feedback);
    EXPECT_EQ(feedback->GetFolder(), Folder());
    EXPECT_FALSE(feedback->m_UploadAtExit) << "no address: nothing to upload";
    EXPECT_TRUE(feedback->HasDocument());
    Root::Get()->Log(kLogInfo, "mirrored line");
    // Read while the log is still open, so the line must have been written through to the file
    // already.
    EXPECT_TRUE(Has(VekTest::ReadFileBytes(folder / "betalog.txt"), "mirrored line\n"));

    // Releases the manager and with it the collector among its observers. The collector's exit
    // commits the open document as package 1 and clears the singleton.
    Root::Get()->RemoveObject(manager, kRootUpdate);
    EXPECT_EQ(BetaFeedback::Get(), nullptr);
    EXPECT_TRUE(Child(ReadPackage("feedback1")->RootElement(), "final_save"));
}

TEST_F(FeedbackTest, TheLogOutputTruncatesAndFlushesEveryLine) {
    dir.Write("save/betalog.txt", "old run\n");
    LogCapture log;
    RefPtr<BetaLogOutput> output(new BetaLogOutput("out", Folder()));
    EXPECT_TRUE(log.Contains("Creating betalog ffile "));
    ASSERT_TRUE(output->IsOpen());
    // The old content is gone as soon as the output is constructed, before a line is written.
    EXPECT_EQ(VekTest::ReadFileBytes(folder / "betalog.txt"), "");
    output->Write("first");
    output->Write("second");
    EXPECT_EQ(VekTest::ReadFileBytes(folder / "betalog.txt"), "first\nsecond\n");

    // An empty folder gives an output that is not open. Writing to it must drop the line without
    // failing, as the last call checks by returning.
    RefPtr<BetaLogOutput> nowhere(new BetaLogOutput("none", VekString()));
    EXPECT_FALSE(nowhere->IsOpen());
    nowhere->Write("dropped");
}
