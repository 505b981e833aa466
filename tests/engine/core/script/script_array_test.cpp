/*
 * Runs small AngelScript programs against the engine's script array and compares what their main
 * returns, or the exception text they leave in the log. Each row of the table becomes a module of
 * its own: the shared script declarations, then a main built from the row's body. Further tests
 * check an element type that the compiler must refuse, the flags of the array type, and the use of
 * arrays from C++. All of them work on the script engine of the one shared manager, so functions
 * registered there outlive the test that added them.
 */
#include "engine/core/script/script_array.h"

#include "tests/engine/core/script/script_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;
using VekScriptTest::Manager;
using VekScriptTest::TestModule;
using VekTest::LogCapture;

// Script code cannot pass an array<float> where insertAt wants an array<int>, as the compiler
// rejects it. This native function takes both as plain CScriptArray pointers, so the element type
// check inside InsertAt is reached at run time.
void InsertMismatch(CScriptArray* a, CScriptArray* b) { a->InsertAt(0, *b); }

// RunInt has to give this value for a call that did not finish. No row that succeeds expects it,
// so a real result cannot be taken for a failure.
constexpr int kFailed = -999;

// A row with an exception text is checked twice, by its result and by the log. A null text leaves
// the result as the sole check.
struct Case {
    const char* m_Body;       // body of "int main()"
    int m_Result;             // kFailed: the call raises m_Exception
    const char* m_Exception;
};

// Placed in front of every row's body, so each module gets fresh globals. Digits folds an array
// into one number to check order and length together: {3, 1, 2} gives ((3 * 10) + 1) * 10 + 2 =
// 312. A leading zero vanishes, so {0, 1, 2, 3} gives 123. Key::opCmp follows the usual sign rule:
// negative means smaller, zero equal, positive greater. Plain has no comparison at all and Twice
// has two that fit, which gives the two different sort errors.
const char* const kClasses = R"(
class Plain { int v; }
class Key {
    int v;
    Key() {}
    Key(int x) { v = x; }
    bool opEquals(const Key &in o) const { return v == o.v; }
    int opCmp(const Key &in o) const { return v - o.v; }
}
class Twice {
    int opCmp(const Twice &in o) const { return 0; }
    int opCmp(const Twice@ o) const { return 0; }
}
bool Greater(const int &in a, const int &in b) { return a > b; }
int Digits(const array<int> &in a) { int n = 0; for (uint i = 0; i < a.length(); ++i) n = n * 10 + a[i]; return n; }
// Comparisons that change the array they work on.
array<int> g_Ints;
bool Shrinking(const int &in a, const int &in b) { g_Ints.resize(0); return a < b; }
bool Growing(const int &in a, const int &in b) { g_Ints.insertLast(0); return a < b; }
class Meddler {
    int v;
    Meddler() {}
    Meddler(int x) { v = x; }
    int opCmp(const Meddler &in o) const { g_Meddlers.removeLast(); return v - o.v; }
    bool opEquals(const Meddler &in o) const { g_Meddlers.reverse(); return v == o.v; }
}
array<Meddler> g_Meddlers;
array<Key@> g_Keys;
bool Clearing(Key@ &in a, Key@ &in b) { @g_Keys[1] = null; return a !is null && b !is null && a.v < b.v; }
int Nulls(const array<Key@> &in a) { int n = 0; for (uint i = 0; i < a.length(); ++i) if (a[i] is null) ++n; return n; }
)";

// Many rows pack several answers into one number. In {5, 6, 7, 6}, find(6) is 1, find(2, 6) starts
// at index 2 and gives 3, and find(8) is -1, so 100 + 30 - 1 + 1 = 130. sortDesc(1, 3) takes a
// start and a count: of {3, 1, 2, 5, 4} it sorts 1, 2, 5 and leaves both ends, giving 35214.
// removeRange cuts a count that is too large, and accepts a start equal to the length but not
// beyond it. The size limit is in bytes: 1073741822 ints of four bytes make 4294967288, as do
// 536870911 handles of eight.
const Case kCases[] = {
    {"array<int> a(3); return a.length() * 1000 + a[0] + a[1] + a[2];", 3000, nullptr},
    {"array<int> a(3); return a[3];", kFailed, "Index out of bounds"},
    {"array<int> a; a.removeLast(); return 0;", kFailed, "Index out of bounds"},
    {"array<int> a; a.pop_back(); return 0;", kFailed, "Index out of bounds"},
    {"array<int> a = {3, 1, 2}; a.sortAsc(); return Digits(a);", 123, nullptr},
    {"array<int> a = {3, 1, 2, 5, 4}; a.sortDesc(1, 3); return Digits(a);", 35214, nullptr},
    {"array<int> a = {3, 1}; a.sortAsc(1, 2); return 0;", kFailed, "Index out of bounds"},
    {"array<double> a = {2.5, -1, 0.5}; a.sortAsc(); return a[0] == -1 && a[2] == 2.5 ? 1 : 0;", 1, nullptr},
    {"array<string> s = {'b', 'a', 'c'}; s.sortAsc(); return s[0] == 'a' && s[1] == 'b' && s[2] == 'c' ? 1 : 0;", 1,
     nullptr},
    {"array<int> a; a.insertLast(1); a.push_back(2); a.insertAt(0, 0); a.insert(3, 3);"
     " return a.size() == a.length() && a.get_length() == 4 ? Digits(a) : -1;",
     123, nullptr},
    {"array<int> a; a.insertAt(1, 5); return 0;", kFailed, "Index out of bounds"},
    {"array<int> a = {1, 2, 3}; array<int> b = {9}; a.insertAt(1, b); a.insert(0, a); return Digits(a);", 19231923,
     nullptr},
    {"array<int> a = {1, 2}; array<float> b = {1}; Test_InsertMismatch(a, b); return 0;", kFailed,
     "Mismatching array types"},
    {"array<int> a = {0, 1, 2, 3, 4, 5}; a.removeAt(0); a.erase(0); a.removeRange(1, 100); return Digits(a);", 2,
     nullptr},
    {"array<int> a = {0, 1}; a.removeRange(2, 5); a.removeRange(0, 0); return Digits(a);", 1, nullptr},
    {"array<int> a = {0, 1}; a.removeRange(3, 1); return 0;", kFailed, "Index out of bounds"},
    {"array<int> a; a.resize(4); a.set_length(2); a.reserve(100); return a.length();", 2, nullptr},
    {"array<int> a; a.resize(1073741822); return 0;", kFailed, "Too large array size"},
    {"array<int> a(1073741822); return 0;", kFailed, "Too large array size"},
    // Handles take the platform's pointer size: half as many fit.
    {"array<Object@> a; a.resize(536870911); return 0;", kFailed, "Too large array size"},
    {"array<int> a = {1, 2, 3}; a.reverse(); return Digits(a);", 321, nullptr},
    {"array<int> a = {5, 6, 7, 6}; return a.find(6) * 100 + a.find(2, 6) * 10 + a.find(8) + 1;", 130, nullptr},
    {"array<Plain> a(1); Plain p; return a.find(p);", kFailed,
     "Type 'Plain' does not have a matching opEquals or opCmp method"},
    {"array<Plain> a(2); a.sortAsc(); return 0;", kFailed, "Type 'Plain' does not have a matching opCmp method"},
    {"array<Twice> a(2); a.sortAsc(); return 0;", kFailed, "Type 'Twice' has multiple matching opCmp methods"},
    {"array<Key> a = {Key(3), Key(1), Key(2)}; a.sortAsc(); return a[0].v * 100 + a[2].v * 10 + a.find(Key(2));",
     131, nullptr},
    {"array<Key@> a = {Key(3), null, Key(1)}; a.sortAsc(); return (a[0] is null ? 100 : 0) + a[1].v * 10 + a[2].v;",
     113, nullptr},
    {"array<int> a = {1, 3, 2, 5}; a.sort(Greater, 2); int part = Digits(a); a.sort(Greater);"
     " return part * 10000 + Digits(a);",
     13525321, nullptr},
    {"array<int> a = {1}; array<int> b = {1}; array<int> c;"
     " return (a == b ? 1 : 0) + (a == c ? 100 : 0) + (c.isEmpty() && c.empty() && !a.isEmpty() ? 10 : 0);",
     11, nullptr},
    {"array<string> a = {'x'}; array<string> b; b = a; a[0] = 'y'; return b[0] == 'x' && b.length() == 1 ? 1 : 0;", 1,
     nullptr},
    {"array<string> a(2, 'v'); return a[0] == 'v' && a[1] == 'v' ? 1 : 0;", 1, nullptr},
    {"Object@ o = Root::Get(); array<Object@> h = {o, null}; h.insertLast(o);"
     " return h.findByRef(o) * 100 + h.findByRef(1, o) * 10 + h.findByRef(null);",
     21, nullptr},
    {"array<Object@> h = {Root::Get()}; return h.find(Root::Get());", kFailed,
     "Type 'Object' does not have a matching opEquals or opCmp method"},
    {"array<array<int>> g(2); g[1].resize(3); g[0].insertLast(7); return g[1].length() * 10 + g[0][0];", 37, nullptr},
    // The array refuses changes while it is sorted or searched; writing its elements stays allowed.
    {"g_Ints = {3, 1, 2}; g_Ints.sort(Shrinking); return 0;", kFailed,
     "Array cannot be changed during a sort or search"},
    {"g_Ints = {3, 1, 2}; g_Ints.sort(Growing); return 0;", kFailed, "Array cannot be changed during a sort or search"},
    {"g_Meddlers = {Meddler(2), Meddler(1)}; g_Meddlers.sortAsc(); return 0;", kFailed,
     "Array cannot be changed during a sort or search"},
    {"g_Meddlers = {Meddler(2), Meddler(1)}; return g_Meddlers.find(Meddler(1));", kFailed,
     "Array cannot be changed during a sort or search"},
    {"g_Keys = {Key(3), Key(1), Key(2)}; g_Keys.sort(Clearing); return g_Keys.length() * 10 + Nulls(g_Keys);", 31,
     nullptr},
};

TEST(ScriptArray, BehavesLikeTheSdkArrayWithoutGarbageCollection) {
    asIScriptEngine* e = Manager()->m_Engine;
    // The engine keeps its functions between tests, and registering the same declaration twice is
    // an error, so look first. The "+" in the declaration lets the engine release the array
    // handles after the call, which is why InsertMismatch does not.
    if (!e->GetGlobalFunctionByDecl("void Test_InsertMismatch(array<int>@+, array<float>@+)"))
        e->RegisterGlobalFunction("void Test_InsertMismatch(array<int>@+, array<float>@+)", asFUNCTION(InsertMismatch),
                                  asCALL_CDECL);
    int n = 0;
    for (const Case& c : kCases) {
        // A new capture for each row, so that a message from an earlier row cannot satisfy the
        // check below.
        LogCapture log;
        TestModule module("Test_Array" + std::to_string(n++));
        ASSERT_TRUE(module.Build(std::string(kClasses) + "int main() { " + c.m_Body + " }"))
            << c.m_Body << "\n" << ::testing::PrintToString(log.Messages());
        EXPECT_EQ(module.RunInt(), c.m_Result) << c.m_Body;
        if (c.m_Exception) {
            // The "): " closes the script position in front of the message, so the text has to
            // come from a reported exception.
            EXPECT_TRUE(log.Contains(std::string("): ") + c.m_Exception))
                << c.m_Body << "\n" << ::testing::PrintToString(log.Messages());
        }
    }
}

TEST(ScriptArray, RefusedElementTypesAndTheTypeItself) {
    LogCapture log;
    TestModule module("Test_ArrayRefused");
    // A constructor with a parameter takes away the default one, and the array needs that to
    // create its elements.
    EXPECT_FALSE(module.Build("class NoDefault { NoDefault(int x) {} }\nvoid f() { array<NoDefault> a; }\n"));
    EXPECT_TRUE(log.Contains("The subtype has no default factory"));
    asITypeInfo* type = Manager()->m_Engine->GetTypeInfoByDecl("array<int>");
    ASSERT_NE(type, nullptr);
    // Without this flag the engine's garbage collector does not track arrays, so reference counts
    // alone decide when one is freed.
    EXPECT_EQ(type->GetFlags() & asOBJ_GC, 0u);
}

TEST(ScriptArray, NativeCodeFillsArrays) {
    asIScriptEngine* e = Manager()->m_Engine;
    // Values go in by address. Two zeros are created, 7 is appended and then written over the
    // first, which leaves {7, 0, 7}. Index 3 is one past the end and gives null.
    CScriptArray* ints = CScriptArray::Create(e->GetTypeInfoByDecl("array<int>"), 2u);
    ASSERT_NE(ints, nullptr);
    int seven = 7;
    ints->InsertLast(&seven);
    ints->SetValue(0, &seven);
    EXPECT_EQ(ints->GetSize(), 3u);
    EXPECT_EQ(*static_cast<int*>(ints->At(0)), 7);
    EXPECT_EQ(*static_cast<int*>(ints->At(1)), 0);
    EXPECT_EQ(ints->At(3), nullptr);
    // Create hands its caller one reference, which has to be given back.
    ints->Release();

    CScriptArray* handles = CScriptArray::Create(e->GetTypeInfoByDecl("array<Object@>"));
    RefPtr<Object> obj(new Object("held"));
    Object* raw = obj.Get();
    // For handles the element is the pointer itself, so the address of a pointer is passed and At
    // returns one too.
    handles->InsertLast(&raw);
    EXPECT_EQ(obj->GetRefCount(), 2) << "the array holds a reference";
    EXPECT_EQ(*static_cast<Object**>(handles->At(0)), raw);
    handles->Release();
    EXPECT_EQ(obj->GetRefCount(), 1);
}

}  // namespace
