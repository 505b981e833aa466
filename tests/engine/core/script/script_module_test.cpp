/*
 * Tests how a script module turns sources into a running AngelScript module. Sources come from
 * script files inserted into the module or from text given to the test helper; the preprocessor
 * handles #include, #define, #ifdef, #ifndef and #endif, and the compiler gets the rest. The
 * module remembers included files and defined words across its sources until Clean, so the order
 * of the files matters. Other tests cover line numbers in errors, modules sharing one name, the
 * init and close functions, the rebuild event, the class registration and sources that are refused
 * before compiling.
 */
#include "engine/core/script/script_module.h"

#include "engine/core/object/property.h"
#include "engine/core/root/root.h"
#include "engine/core/script/script_file.h"
#include "tests/engine/core/resources/resource_test_support.h"
#include "tests/engine/core/script/script_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;
using VekTest::MountedFolder;
using VekScriptTest::TestModule;
using VekTest::LogCapture;

// The error lines of the script compiler.
std::vector<std::string> ScriptErrors(const LogCapture& log) {
    // Each line is cut to begin at "SCRIPT: ", so callers can compare the path and line number as
    // a prefix, whatever the log puts in front.
    std::vector<std::string> out;
    for (const std::string& l : log.Lines())
        if (l.find(" E. ") != std::string::npos && l.find("SCRIPT: ") != std::string::npos)
            out.push_back(l.substr(l.find("SCRIPT: ")));
    return out;
}

void AddFile(ScriptModule* module, const char* path) {
    // This adds the file to the module's sources; the caller still has to run ProcessSources and
    // then Build.
    module->InsertObject(new ScriptFile(path), VEK_GROUP_DEFAULT, 1);
}

// Covers state that passes from one file to the next. Speed() is Twice(50) = 100 and Twice(1) adds
// 2, so main returns 102, and this works only if first.as is processed before second.as. A result
// of -1 would mean that FAST was not known in the second file.
TEST(ScriptModule, TwoFilesOfAFolderPackageBuildWithTheDirectives) {
    MountedFolder folder;
    folder.Write("scripts\\common.as", "int Twice(int x) { return 2 * x; }\n");
    folder.Write("scripts\\first.as",
                 "#include \"scripts\\common.as\"\n"
                 "#define FAST\n"
                 "#ifndef FAST\n"
                 "int Speed() { return 1; }\n"
                 "#endif\n"
                 "#ifdef FAST\n"
                 "int Speed() { return Twice(50); }\n"
                 "#endif\n");
    // FAST was defined by the file before; common.as is not added again.
    folder.Write("scripts\\second.as",
                 "#include 'scripts\\common.as'\n"
                 "#ifdef FAST\n"
                 "int main() { return Speed() + Twice(1); }\n"
                 "#endif\n"
                 "#ifndef FAST\n"
                 "int main() { return -1; }\n"
                 "#endif\n");

    LogCapture log;
    TestModule module("Test_TwoFiles");
    AddFile(module.Get(), "scripts\\first.as");
    AddFile(module.Get(), "scripts\\second.as");
    module->ProcessSources();
    ASSERT_TRUE(module->Build()) << ::testing::PrintToString(log.Messages());
    EXPECT_EQ(module.RunInt(), 102);
    // Both files include common.as, one with double and one with single quotes, yet it is opened
    // once. A second copy would define Twice again and break the build.
    EXPECT_EQ(log.Count("VEK::Root->File Opened: scripts\\common.as"), 1);
    EXPECT_TRUE(log.Contains("Processing Script Sources (Test_TwoFiles)..."));
    EXPECT_TRUE(log.Contains("Compiling module (Test_TwoFiles)... DONE"));
    // The set holds the paths named by #include; first.as and second.as, which were inserted into
    // the module, are not in it.
    EXPECT_EQ(module->m_IncludedFiles, (std::set<VekString>{"scripts\\common.as"}));
    EXPECT_EQ(module->m_DefinedWords, (std::set<VekString>{"FAST"}));

    // Clean forgets the defined word: the second file now takes its other branch.
    module->Clean();
    EXPECT_TRUE(module->m_DefinedWords.empty());
    EXPECT_TRUE(module->m_IncludedFiles.empty());
    // With first.as still present FAST would be defined again. Without it second.as stands alone,
    // includes common.as afresh and compiles the main that returns -1.
    module->RemoveObject(module->FindObject("scripts\\first.as"));
    module->ProcessSources();
    ASSERT_TRUE(module->Build());
    EXPECT_EQ(module.RunInt(), -1);
}

TEST(ScriptModule, ErrorsReportTheFileLineBehindExcludedBlocksAndIncludes) {
    MountedFolder folder;
    folder.Write("inc\\two_lines.as", "int A() { return 1; }\nint B() { return 2; }\n");
    LogCapture log;
    TestModule module("Test_ErrorLines");
    const std::string code =
        "#ifdef NEVER_DEFINED\n"         // 1
        "int Broken( {\n"                // 2
        "#ifdef INNER\n"                 // 3
        "#endif\n"                       // 4  ends the inner block only
        "still excluded\n"               // 5
        "#endif\n"                       // 6
        "#include \"inc\\two_lines.as\"\n"  // 7
        "int Ok() { return A(); }\n"     // 8
        "int Bad() { return missing; }\n";  // 9
    EXPECT_FALSE(module.Build(code, "data\\broken.as"));
    const std::vector<std::string> errors = ScriptErrors(log);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(log.Messages());
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
    EXPECT_EQ(errors[0].rfind("SCRIPT: data/broken.as (9,", 0), 0u) << errors[0];
    EXPECT_TRUE(log.Contains("Module build failed"));
}

// Directives the preprocessor leaves in the text reach the compiler, which
// reports them on their own line.
TEST(ScriptModule, MalformedDirectivesStayInTheText) {
    // In the last row X is defined, so the outer block is kept and the inner #ifndef drops
    // "broken(". The first #endif closes the inner block and the second the outer one, so f is
    // compiled and no directive is left over.
    struct Case {
        const char* m_Code;
        int m_ErrorLine;  // 0: builds
    } cases[] = {
        {"int f() { return 1; }\n#endif\n", 2},
        {"\n#include \"\"\nint f() { return 1; }\n", 2},
        {"#include scripts\nint f() { return 1; }\n", 1},
        {"#define LIMIT 5\nint f() { return 1; }\n", 1},
        {"#pragma once\nint f() { return 1; }\n", 1},
        {"#ifdef\nint f() { return 1; }\n", 1},
        // A "#" in a string literal or a comment is no directive.
        {"string s = \"#ifdef X\"; // #endif\n/* #include \"x\" */ int f() { return 1; }\n", 0},
        {"#define X\n#ifdef X\n#ifndef X\nbroken(\n#endif\nint f() { return 1; }\n#endif\n", 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        LogCapture log;
        TestModule module("Test_Malformed" + std::to_string(n++));
        EXPECT_EQ(module.Build(c.m_Code), c.m_ErrorLine == 0) << c.m_Code;
        const std::vector<std::string> errors = ScriptErrors(log);
        if (c.m_ErrorLine) {
            // Stops the test before errors[0] would read from an empty vector.
            ASSERT_FALSE(errors.empty()) << c.m_Code;
            EXPECT_EQ(errors[0].rfind("SCRIPT: test (" + std::to_string(c.m_ErrorLine) + ",", 0), 0u)
                << c.m_Code << " -> " << errors[0];
        } else {
            EXPECT_TRUE(errors.empty()) << c.m_Code;
        }
    }
}

TEST(ScriptModule, IncludesAreAddedOnceAndMissingOnesAreReported) {
    MountedFolder folder;
    // A file that includes itself is added once.
    folder.Write("lib\\self.as", "#include \"lib\\self.as\"\nint Self() { return 7; }\n");
    LogCapture log;
    TestModule module("Test_Includes");
    EXPECT_TRUE(module.Build("#include \"lib\\self.as\"\n#include \"lib\\self.as\"\n#include \"lib\\gone.as\"\n"
                             "int main() { return Self(); }\n",
                             "scripts\\main.as"));
    EXPECT_EQ(module.RunInt(), 7);
    EXPECT_EQ(log.Count("VEK::Root->File Opened: lib\\self.as"), 1);
    EXPECT_TRUE(log.Contains("Could not open #include file lib\\gone.as in script scripts\\main.as"));
}

TEST(ScriptModule, AMissingScriptFileAddsNothing) {
    LogCapture log;
    TestModule module("Test_MissingFile");
    AddFile(module.Get(), "scripts\\nowhere.as");
    module->ProcessSources();
    EXPECT_TRUE(log.Contains("Vek::Root::OpenFile -> Could not open file scripts\\nowhere.as in any package"));
    // A source that cannot be opened does not fail the build: the module is simply built empty.
    EXPECT_TRUE(module->Build());
}

TEST(ScriptModule, ModulesOfOneNameShareTheEngineModule) {
    LogCapture log;
    // Created on the heap so that it can be destroyed while the second module is still in use.
    auto* first = new TestModule("Test_Shared");
    TestModule second("Test_Shared");
    EXPECT_TRUE(log.Contains("SciptModule Test_Shared already exists..."));
    EXPECT_EQ(first->Get()->m_Module, second->m_Module);
    // Built through the first module and run through the second, which shows that both point at
    // the same engine module.
    ASSERT_TRUE(first->Build("int main() { return 5; }"));
    EXPECT_EQ(second.RunInt(), 5);
    // The engine module stays while one of its users is left.
    delete first;
    ASSERT_NE(second->GetEngineModule(), nullptr);
    EXPECT_EQ(second.RunInt(), 5);
}

TEST(ScriptModule, InitAndCloseRunWhenAsked) {
    const char* code =
        "void InitModule() { LOG(\"InitModule ran\"); }\n"
        "void CloseModule() { LOG(\"CloseModule ran\"); }\n";
    LogCapture log;
    {
        // The inner scope ends before the log is checked, so that neither Clean nor the
        // destruction of the module goes unnoticed if it calls CloseModule.
        TestModule quiet("Test_Quiet");
        ASSERT_TRUE(quiet.Build(code));
        quiet->Clean();
    }
    EXPECT_FALSE(log.Contains("InitModule ran"));
    EXPECT_FALSE(log.Contains("CloseModule ran"));
    {
        // The second argument switches the two calls on. InitModule then runs after a successful
        // build, and CloseModule when the built code is given up.
        TestModule module("Test_InitClose", true);
        ASSERT_TRUE(module.Build(code));
        EXPECT_EQ(log.Count("InitModule ran"), 1);
        // CloseModule has to run before the old engine module is dropped, since its code lives
        // there. Afterwards an empty engine module is in place, ready for the next build.
        module->Clean();
        EXPECT_EQ(log.Count("CloseModule ran"), 1);
        EXPECT_EQ(module->GetEngineModule()->GetFunctionCount(), 0u) << "the engine module is new";
        ASSERT_TRUE(module.Build(code));
        EXPECT_EQ(log.Count("InitModule ran"), 2);
    }
    // One call comes from Clean and one from the end of the scope above.
    EXPECT_EQ(log.Count("CloseModule ran"), 2) << "destruction closes the module";
}

// An update object that remembers the events offered to it.
class EventSink : public Object {
    VEK_DECLARE_CLASS(EventSink)
    explicit EventSink(const VekString& name = VekString()) : Object(name) {}
    bool OnEvent(Event& e) override {
        // Stores one entry per event, so comparing the whole list also shows that the event came
        // once and not twice.
        if (e.Is(kScriptModuleRebuiltEvent)) m_Senders.push_back(e.m_Sender);
        return true;
    }
    // Plain pointers used for comparison; the sink does not keep the senders alive.
    std::vector<Object*> m_Senders;
};
VEK_IMPLEMENT_CLASS(EventSink, "Test_ScriptEventSink", ClassSpec<EventSink>().ByName().Stored().Base<Object>())

TEST(ScriptModule, RebuildNotificationsReachTheRootsObjects) {
    RefPtr<EventSink> sink(new EventSink("sink"));
    // Rebuild events are offered to the objects in this group of the root, so the sink has to be
    // there before the module is built.
    Root::Get()->InsertObject(sink.Get(), kRootUpdate);
    TestModule module("Test_Notify");
    ASSERT_TRUE(module.Build("int f() { return 1; }"));
    // Notifications are off until asked for, so the first build sends nothing.
    EXPECT_TRUE(sink->m_Senders.empty());
    ValueProperty* prop = ScriptModule::StaticGetClass()->FindValueProperty("Send Rebuild Notifications");
    ASSERT_NE(prop, nullptr);
    // Set by name and text, through the registered property and not the member, which tests the
    // registration as well.
    EXPECT_TRUE(prop->SetValueString(module.Get(), "1"));
    module->Clean();
    ASSERT_TRUE(module.Build("int f() { return 1; }"));
    EXPECT_EQ(sink->m_Senders, (std::vector<Object*>{module.Get()}));
    // The root outlives this test, so the sink must not stay in its update group.
    Root::Get()->RemoveObject(sink.Get(), kRootUpdate);
}

TEST(ScriptModule, RegisteredWithItsFactoriesAndProperties) {
    Class* cls = Class::FindClass("ScriptModule");
    ASSERT_NE(cls, nullptr);
    RefPtr<Object> named(VekCast<Object>(cls->CreateObject("Test_ByName")));
    RefPtr<ScriptModule> unnamed(VekCast<ScriptModule>(cls->CreateObjectUnnamed()));
    ASSERT_TRUE(named && unnamed);
    EXPECT_EQ(named->GetName(), "Test_ByName");
    EXPECT_EQ(unnamed->GetName(), "unnamed");
    EXPECT_FALSE(unnamed->m_CallInitClose);
    // Group properties are listed before value properties, each in the order of registration, so a
    // change of that order fails the comparison too.
    std::vector<VekString> props;
    for (Object* p : cls->m_GroupProperties) props.push_back(p->GetName());
    for (Object* p : cls->m_ValueProperties) props.push_back(p->GetName());
    EXPECT_EQ(props, (std::vector<VekString>{"Script Sources", "Send Rebuild Notifications", "Call Init Close"}));
    EXPECT_EQ(cls->FindValueProperty("Call Init Close")->GetValueString(unnamed.Get()), "0");
}

}  // namespace

namespace {

// Sources the script library would end the process on are refused, logged
// with their line; lookalikes still reach the compiler.
TEST(ScriptModule, SourcesTheLibraryCannotCompileAreRefused) {
    // Exactly at the limit: 100 characters are refused, 101 in the second row as well, while the
    // row with 99 compiles.
    const std::string longName(100, 'h');
    // The compiled rows hold things that merely look like refused ones: a long name and "{}=5"
    // inside a comment or a string, values assigned in an enum, brackets inside a list, a chain of
    // assignments after a list has ended, a list as a function argument, and an assignment in an
    // ordinary block. A check that looked for braces and equals signs alone would refuse them.
    struct Case {
        std::string m_Code;
        const char* m_Refusal;  // null: compiled as usual
    } cases[] = {
        {"class " + longName + " {}\n", "an identifier of 100 characters or more in line 1"},
        {"int a;\nvoid f() { int " + longName + "x = 1; }\n", "an identifier of 100 characters or more in line 2"},
        {"u8 f(){5={}=5;}", "an initialisation list on the left of an assignment in line 1"},
        {"void f() { ( ({}) ) = 5; }", "an initialisation list on the left of an assignment in line 1"},
        {"void f() { array<int> v = {1555555.5=5,4,3}; }", "an assignment as an element of an initialisation list"},
        {"void f() {\n array<array<int>> v = {{1, 2 += 2}}; }", "an assignment as an element of an initialisation list in line 2"},
        {"class " + std::string(99, 'h') + " {}\nvoid f() {}\n", nullptr},
        {"// " + longName + "\nvoid f() { string s = \"" + longName + " {}=5\"; }\n", nullptr},
        {"enum E { A = 1, B = 2 }\nvoid f() { array<int> v = {(1 + 2), A}; int x; x = v[0] = 3; }\n", nullptr},
        {"int g(array<int>@ a) { return a.length(); }\nvoid f() { int n = g({1, 2}); if (n > 0) { n = 1; } }\n", nullptr},
    };
    for (const Case& c : cases) {
        LogCapture log;
        TestModule module("Test_Refusals");
        // The result is not used; the log and the function count below tell whether the source was
        // refused or compiled.
        module.Build(c.m_Code);
        EXPECT_EQ(log.Contains("section refused"), c.m_Refusal != nullptr) << c.m_Code;
        if (c.m_Refusal) {
            EXPECT_TRUE(log.Contains(c.m_Refusal)) << c.m_Code;
        } else {
            // Every row without a refusal declares at least one function, so a count above zero
            // shows that the source got through to the compiler.
            EXPECT_GT(module->GetEngineModule()->GetFunctionCount(), 0u) << c.m_Code;
        }
    }
}

}  // namespace
