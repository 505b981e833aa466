/*
 * Checks how a resource list, one class name and path per line, turns into load, release or reload
 * work. Parse wraps the text in a memory file for ResListParser. Given a TaskList, the work waits
 * there as tasks until RunAll or a worker thread executes them; given null, it is done before
 * Parse returns. The tests that use TextResourceManager::Get() share one manager, so they release
 * what they loaded. The shutdown test builds a Root and a manager of its own, because releasing
 * the root also ends the manager's hold on its resources.
 */
#include "engine/core/resources/res_list_parser.h"
#include "engine/core/resources/resource_task.h"
#include "engine/core/root/root.h"
#include "engine/core/root/thread.h"
#include "tests/engine/core/object/test_classes.h"
#include "tests/engine/core/resources/resource_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace Vek;
using VekTest::LogCapture;
using VekTest::MountedFolder;
using VekTest::TextFile;
using VekTest::TextResource;
using VekTest::TextResourceManager;

// Owns the tasks the parser appends, in place of the queue that would otherwise own them. It holds
// raw pointers, so hand it on by pointer: two copies would delete the same tasks.
struct TaskList {
    std::list<ITask*> m_Tasks;
    ~TaskList() { Clear(); }
    void Clear() {
        for (ITask* t : m_Tasks) delete t;
        m_Tasks.clear();
    }
    // Leaves the tasks in the list, so a second call executes the same ones again.
    void RunAll() {
        for (ITask* t : m_Tasks) EXPECT_TRUE(t->Execute());
    }
    std::vector<std::string> Paths() const {
        std::vector<std::string> out;
        // The cast is unchecked and holds because ParseResourceList puts ResourceTask objects into
        // these lists.
        for (ITask* t : m_Tasks) out.push_back(static_cast<ResourceTask*>(t)->m_Path);
        return out;
    }
};

// A null list makes the parser act on each entry at once instead of queueing it. The result is the
// number of accepted entries in both modes.
s32 Parse(const std::string& text, s32 action, TaskList* list) {
    RefPtr<File> file = TextFile(text, "lists\\test.res");
    return ResListParser::ParseResourceList(file.Get(), action, list ? &list->m_Tasks : nullptr);
}

TEST(ResourceLists, FiveLinesTwoInvalidGiveThreeTasks) {
    LogCapture log;
    TaskList list;
    // The lines end in CR LF, LF, CR, LF and nothing at all, so each line ending is covered and
    // the last line needs none. Lines two and four name an unknown class and one that is no
    // resource, which leaves 3 of 5.
    EXPECT_EQ(Parse("Test_TextResource: rl\\a.txt\r\n"
                    "NoSuchClass: rl\\b.txt\n"
                    "Test_TextResource: rl\\c.txt\r"
                    "Test_Tracked: rl\\d.txt\n"
                    "Test_TextResource: rl\\e.txt",
                    kResourceLoad, &list),
              3);
    EXPECT_EQ(list.Paths(), (std::vector<std::string>{"rl\\a.txt", "rl\\c.txt", "rl\\e.txt"}));
    auto* first = static_cast<ResourceTask*>(list.m_Tasks.front());
    EXPECT_EQ(first->m_Class, TextResource::StaticGetClass());
    EXPECT_EQ(first->m_Action, kResourceLoad);
    EXPECT_TRUE(first->IsOwnedByQueue());
    const std::vector<std::string> messages = log.Messages();
    // Each refused line is reported exactly once and does not stop the lines after it.
    for (const char* text : {"ResListParser::ParseResourceList -> Can't find class <NoSuchClass>",
                             "ResListParser::ParseResourceList -> <Test_Tracked> is not a resource class"})
        EXPECT_EQ(std::count(messages.begin(), messages.end(), text), 1) << text;
}

TEST(ResourceLists, WhatCountsAsAnEntry) {
    LogCapture log;
    const std::string longPath(300, 'p');
    // Lengths are measured around the colon. The second and third rows differ by one space: " abc"
    // has four characters, enough to count, and the first of them is cut off to leave abc. That
    // cut is made whatever the character is.
    const struct {
        std::string m_Line;
        const char* m_Path;  // null: no task
    } cases[] = {
        {"Te: rl\\x.txt", nullptr},                   // class name of 2 characters
        {"Test_TextResource:abc", nullptr},            // 3 characters after the colon
        {"Test_TextResource: abc", "abc"},
        {"Test_TextResource:rl\\y.txt", "l\\y.txt"},  // no separator: its first character is lost
        {"Test_TextResource: a b ", "a b "},           // trailing characters belong to the path
        {"# a remark without colon", nullptr},
        {"# remark: looks like an entry", nullptr},    // a class that cannot be found
        {"abcd", nullptr},
        {"Test_TextResource: " + longPath, longPath.c_str()},  // long lines stay whole
    };
    for (const auto& c : cases) {
        TaskList list;
        // The added line break makes each row a complete line, so the trailing space in "a b " is
        // kept by the parser and not by the end of the file.
        Parse(c.m_Line + "\n", kResourceLoad, &list);
        EXPECT_EQ(list.Paths(), c.m_Path ? std::vector<std::string>{c.m_Path} : std::vector<std::string>{}) << c.m_Line;
    }
    EXPECT_TRUE(log.Contains("Can't find class <# remark>"));
    // Of the nine rows only "# remark: looks like an entry" gets as far as a failed class lookup.
    // The other rows without a task are skipped silently.
    EXPECT_EQ(log.Count("ResListParser"), 1);

    EXPECT_EQ(Parse("", kResourceLoad, nullptr), 0);
    RefPtr<File> atEnd = TextFile("Test_TextResource: rl\\z.txt", "z.res");
    // Parsing starts at the file's current position and does not rewind, so the valid entry behind
    // it is not seen.
    atEnd->Seek(0, 2);
    EXPECT_EQ(ResListParser::ParseResourceList(atEnd.Get(), kResourceLoad, nullptr), 0);
}

TEST(ResourceLists, LoadReleaseAndReloadActions) {
    MountedFolder folder;
    folder.Write("act\\one.txt", "1");
    folder.Write("act\\two.txt", "2");
    const std::string list = "Test_TextResource: act\\one.txt\n"
                             "Test_TextResource: act\\two.txt\n";
    TextResourceManager* mgr = TextResourceManager::Get();
    TaskList load;
    EXPECT_EQ(Parse(list, kResourceLoad, &load), 2);
    EXPECT_EQ(mgr->FindObject("act\\one.txt"), nullptr) << "queued tasks have not run";
    load.RunAll();
    // The second run finds both resources loaded and only adds a reference to each, so two release
    // lists are needed to undo the load.
    load.RunAll();
    auto* one = static_cast<TextResource*>(mgr->FindObject("act\\one.txt"));
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->GetRefCount(), 2) << "each load takes a reference for the list";

    // With no task list the release happens inside Parse: 2 references become 1, and the pointer
    // in one stays valid.
    EXPECT_EQ(Parse(list, kResourceRelease, nullptr), 2);
    EXPECT_EQ(one->GetRefCount(), 1);

    folder.Write("act\\one.txt", "uno");
    // A reload reads the file into the existing object, so pointers held elsewhere see the new
    // text.
    Parse(list, kResourceReload, nullptr);
    EXPECT_EQ(mgr->FindObject("act\\one.txt"), one);
    EXPECT_EQ(one->m_Text, "uno");

    // This drops the last references, so one must not be read from here on.
    Parse(list, kResourceRelease, nullptr);
    EXPECT_EQ(mgr->FindObject("act\\one.txt"), nullptr);
    EXPECT_EQ(mgr->FindObject("act\\two.txt"), nullptr);
    EXPECT_EQ(Parse(list, kResourceRelease, nullptr), 2) << "releasing what is not loaded does nothing";

    LogCapture log;
    // Execute returns true for an unknown action and for the unusable tasks below; the log is the
    // only sign that something was wrong.
    EXPECT_TRUE(ResourceTask("act\\one.txt", TextResource::StaticGetClass(), 7).Execute());
    EXPECT_TRUE(log.Contains("Bad action type in ResourceTask::Execute(act\\one.txt)"));
    EXPECT_TRUE(ResourceTask("", TextResource::StaticGetClass(), kResourceLoad).Execute());
    EXPECT_TRUE(ResourceTask("act\\x.txt", nullptr, kResourceLoad).Execute());
    EXPECT_TRUE(ResourceTask("act\\y.txt", VekTest::Tracked::StaticGetClass(), kResourceLoad).Execute());
    // The empty path, the null class and the class that is no resource give one load error each.
    // The unknown action has its own message and is not among the three.
    EXPECT_EQ(log.Count("Res load error: "), 3);
    EXPECT_TRUE(log.Contains("Res load error: act\\y.txt"));
}

// A loading layer runs the tasks on a worker thread while the main thread
// asks for the same resources: each path still gives one resource.
TEST(ResourceLists, TasksRunOnAWorkerBesideTheMainThread) {
    MountedFolder folder;
    std::string list;
    std::vector<std::string> paths;
    for (int i = 0; i < 40; ++i) {
        paths.push_back("mt\\" + std::to_string(i) + ".txt");
        folder.Write(paths.back(), "text " + std::to_string(i));
        list += "Test_TextResource: " + paths.back() + "\n";
    }
    TextResourceManager* mgr = TextResourceManager::Get();
    TaskList tasks;
    ASSERT_EQ(Parse(list, kResourceLoad, &tasks), 40);
    // Only the worker writes m_Succeeded, and the main thread reads it after Join, so the counter
    // needs no lock.
    struct Loader : Thread {
        std::list<ITask*>* m_Tasks = nullptr;
        int m_Succeeded = 0;
        void Run() override {
            for (ITask* t : *m_Tasks) m_Succeeded += t->Execute() ? 1 : 0;
        }
    } loader;
    loader.m_Tasks = &tasks.m_Tasks;
    loader.Start();
    std::vector<TextResource*> seen;
    // The main thread asks from the last path to the first while the worker goes forward, so
    // either side may be the first to load a given path. Passing false takes no reference.
    for (auto it = paths.rbegin(); it != paths.rend(); ++it) seen.push_back(mgr->GetResource(*it, false));
    // Everything below relies on the worker being finished, and the tasks it walks must outlive
    // it.
    loader.Join();
    EXPECT_EQ(loader.m_Succeeded, 40);
    for (size_t i = 0; i < paths.size(); ++i) {
        TextResource* res = static_cast<TextResource*>(mgr->FindObject(paths[i]));
        ASSERT_NE(res, nullptr);
        // seen was filled backwards: with 40 paths, paths[0] is matched by seen[39].
        EXPECT_EQ(res, seen[paths.size() - 1 - i]);
        // The one reference is the worker's load; the main thread's request added none.
        EXPECT_EQ(res->GetRefCount(), 1);
    }
    Parse(list, kResourceRelease, nullptr);
    for (const std::string& p : paths) EXPECT_EQ(mgr->FindObject(p), nullptr);
}

// A resource class whose manager a test makes and ends with a root of its own.
class ListedText : public TextResource {
    VEK_DECLARE_CLASS(ListedText)
    explicit ListedText(const VekString& name) : TextResource(name) {}
};

class ListedTextManager : public ResourceManager<ListedText> {
public:
    s32 GetReleaseOrder() override { return 0; }
};

// The class's manager function reads this whenever it is called, so it has to be set before a list
// with Test_ListedText is parsed or run.
ListedTextManager* g_ListedTextManager = nullptr;

VEK_IMPLEMENT_CLASS(ListedText, "Test_ListedText",
                    ClassSpec<ListedText>()
                        .ByName()
                        .Manager([]() -> ResourceManagerBase* { return g_ListedTextManager; })
                        .Base<TextResource>())

// What lists loaded is theirs until their manager is released at shutdown:
// the lists' references go then, and only what something else still holds
// is named.
TEST(ResourceLists, TheListsReferencesGoAtShutdown) {
    MountedFolder folder;
    for (const char* path : {"sd\\listed.txt", "sd\\held.txt", "sd\\twice.txt"}) folder.Write(path, "text");
    LogCapture log;
    auto* root = new Root;
    g_ListedTextManager = new ListedTextManager;
    root->InsertObject(g_ListedTextManager, kRootResourceManagers, 1);
    TaskList load;
    // The parser does not open the files, so the entry for the missing one still becomes a task
    // and counts towards the 5.
    ASSERT_EQ(Parse("Test_ListedText: sd\\listed.txt\n"
                    "Test_ListedText: sd\\held.txt\n"
                    "Test_ListedText: sd\\twice.txt\n"
                    "Test_ListedText: sd\\twice.txt\n"
                    "Test_ListedText: sd\\missing.txt\n",
                    kResourceLoad, &load),
              5);
    load.RunAll();
    // Two entries loaded twice.txt, so releasing one of them takes its count from 2 to 1.
    EXPECT_EQ(Parse("Test_ListedText: sd\\twice.txt\n", kResourceRelease, nullptr), 1);
    // The RefPtr adds a second reference beside the list's, while the weak pointers add none and
    // only show whether the object still exists.
    RefPtr<ListedText> held(g_ListedTextManager->GetResource("sd\\held.txt", false));
    WeakPtr<ListedText> listed(g_ListedTextManager->GetResource("sd\\listed.txt", false));
    WeakPtr<ListedText> twice(g_ListedTextManager->GetResource("sd\\twice.txt", false));
    ASSERT_EQ(twice->GetRefCount(), 1) << "one list reference is left";

    // Gives back the lists' references: held.txt goes from 2 to 1 and survives, the other two go
    // from 1 to 0 and are deleted.
    root->Release();
    EXPECT_TRUE(log.Contains(" - 1 resources still referenced: sd\\held.txt"));
    EXPECT_EQ(listed.Get(), nullptr) << "only the list held it";
    EXPECT_EQ(twice.Get(), nullptr);
    EXPECT_EQ(held->GetRefCount(), 1) << "the holder's own reference is left to it";
    delete g_ListedTextManager;
    g_ListedTextManager = nullptr;
    // The last reference goes when the manager no longer exists, so the resource must not depend
    // on it any more.
    held = nullptr;
    delete root;
}

TEST(ResourceLists, PackageTaskMountsAPackage) {
    LogCapture log;
    // An unknown package makes Execute return false, unlike a resource task, which returns true
    // even for bad input.
    EXPECT_FALSE(PackageTask("no_such_package_here", false).Execute());
    VekTest::TempDir dir;
    PackageTask task(dir.Str(), false);
    EXPECT_EQ(task.m_Action, 1);
    EXPECT_TRUE(task.Execute());
    Object* pkg = Root::Get()->FindObject(dir.Str(), Package::StaticGetClass(), kRootPackages);
    ASSERT_NE(pkg, nullptr);
    // The task mounted the folder in the program's own root, so it is taken out before the
    // temporary folder goes.
    Root::Get()->RemoveObject(pkg, kRootPackages);
}

}  // namespace
