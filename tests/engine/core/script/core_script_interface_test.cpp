/*
 * Pins down the script interface that RegisterCoreScriptInterface adds to an AngelScript engine,
 * first by its declarations and then by its behaviour. Private engines wrapped in RawEngine show
 * what the feature bits switch on and compare the registered functions, types, typedefs and enum
 * against written-out lists. The CoreScripts cases instead run one shared module on the script
 * manager's engine, where native helpers registered beforehand let C++ see what the script passed.
 * Script functions report an int, and the C++ side checks that number, often together with the log
 * or the recorded globals.
 */
#include "engine/core/script/core_script_interface.h"

#include "engine/core/object/property.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "tests/engine/core/resources/resource_test_support.h"
#include "tests/engine/core/script/script_test_support.h"

#include <angelscript/scriptstdstring.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <set>

namespace {

using namespace Vek;
using VekScriptTest::Manager;
using VekScriptTest::TestModule;
using VekTest::LogCapture;

// An engine of the test's own with the core interface for some feature bits.
class RawEngine {
public:
    explicit RawEngine(u8 features) : m_Engine(CreateScriptEngine()) {
        // Passing this as callback data ties the engine to this object's address. The callback is
        // set before registration so that messages from that step reach it too; Compiles resets
        // the counter before counting its own.
        m_Engine->SetMessageCallback(asFUNCTION(OnMessage), this, asCALL_CDECL);
        RegisterCoreScriptInterface(m_Engine, features);
    }
    ~RawEngine() { m_Engine->ShutDownAndRelease(); }
    // A copy would leave two owners shutting down one engine, and the callback would still point
    // at the first object.
    RawEngine(const RawEngine&) = delete;
    RawEngine& operator=(const RawEngine&) = delete;

    // Rebuilds module "m" from scratch, so code from an earlier call cannot influence the result.
    // The full access mask exposes entities of any mask, so a failed build in the feature test
    // points to something unregistered rather than hidden.
    bool Compiles(const std::string& code) {
        m_Errors = 0;
        asIScriptModule* mod = m_Engine->GetModule("m", asGM_ALWAYS_CREATE);
        mod->SetAccessMask(0xFFFFFFFFu);
        mod->AddScriptSection("s", code.c_str());
        return mod->Build() >= 0 && m_Errors == 0;
    }
    asIScriptEngine* operator->() const { return m_Engine; }
    asIScriptEngine* Get() const { return m_Engine; }

private:
    static void OnMessage(const asSMessageInfo* msg, void* self) {
        // Warnings and information messages are not counted, so a warning alone does not make
        // Compiles return false.
        if (msg->type == asMSGTYPE_ERROR) ++static_cast<RawEngine*>(self)->m_Errors;
    }
    asIScriptEngine* m_Engine;
    int m_Errors = 0;
};

TEST(CoreScriptInterface, FeatureBitsSelectWhatIsRegistered) {
    // The rows pair a set of bits with code that must or must not build. The typedefs need no bit;
    // 0x01 brings string, array and Rand, 0x02 the LOG functions, 0x08 RefObj, and 0x10 Object,
    // Class and Root. The dev hooks need 0x04: 0x1B, which is 0x1F without that bit, rejects
    // VEK_DEV_SEL_OBJ, and 0x1F accepts it.
    struct Case {
        u8 m_Features;
        const char* m_Code;
        bool m_Compiles;
    } cases[] = {
        {0x00, "void f() { u8 a; s8 b; u16 c; s16 d; s32 e; u32 g; s64 h; u64 i; f32 j; f64 k; VekTime t; VekGroup n; }",
         true},
        {0x00, "void f() { string s; }", false},
        {0x01, "void f() { string s = 'a'; array<int> a(3); s32 r = Rand(1, 2); f32 x = RandFloat(0, 1); }", true},
        {0x01, "void f() { LOG('x'); }", false},
        {0x03, "void f() { LOG('x'); LOG_ERR('x'); LOG_WRN('x'); LOG_TMP('x'); }", true},
        {0x03, "void f() { RefObj@ r; }", false},
        {0x0B, "void f() { RefObj@ r; Class@ c; }", false},
        {0x0B, "void f() { RefObj@ r; }", true},
        {0x0F, "void f() { Object@ o; }", false},
        {0x1B, "void f() { Object@ o = Root::Get(); Class@ c = Class::FindClass('Object'); int g = VEK_GROUP_NONE; }",
         true},
        {0x1B, "void f() { VEK_DEV_SEL_OBJ(); }", false},
        {0x1F, "void f() { VEK_DEV_SEL_OBJ(); }", true},
    };
    for (const Case& c : cases) {
        // A new engine for each row keeps the registrations of one feature set from leaking into
        // the next.
        RawEngine engine(c.m_Features);
        EXPECT_EQ(engine.Compiles(c.m_Code), c.m_Compiles) << int(c.m_Features) << ": " << c.m_Code;
    }
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Exactness comes from checking both directions: listed entries must be found, and registered
// entries must be listed or the totals must agree. Adding or changing a declaration in the core
// interface therefore means updating these lists.
TEST(CoreScriptInterface, TheRegisteredDeclarationsAreExactlyTheListedOnes) {
    RawEngine engine(0xFF);
    asIScriptEngine* e = engine.Get();

    // Global functions: namespace, declaration, access mask. The string
    // add-on's own functions are left out.
    struct Global {
        const char* m_Namespace;
        const char* m_Decl;
        asDWORD m_Mask;
    } globals[] = {
        {"", "s32 Rand(s32,s32)", 1},
        {"", "f32 RandFloat(f32,f32)", 1},
        {"", "void LOG(const string &in)", 2},
        {"", "void LOG_ERR(const string &in)", 2},
        {"", "void LOG_WRN(const string &in)", 2},
        {"", "void LOG_TMP(const string &in)", 2},
        {"RefObj", "Class@+ StaticGetClass()", 2},
        {"Object", "Class@+ StaticGetClass()", 2},
        {"Root", "Class@+ StaticGetClass()", 2},
        {"Root", "Root@+ Get()", 2},
        {"Class", "Class@+ StaticGetClass()", 2},
        {"Class", "bool CreateClassAlias(Class@+, string &in)", 2},
        {"Class", "Class@+ FindClass(const string &in)", 2},
        {"", "Object@+ VEK_DEV_SEL_OBJ()", 2},
        {"", "void VEK_DEV_SET_SEL_OBJ(Object@+)", 2},
        {"", "bool VEK_DEV_SET_PROP(Object@+,string &in, string &in)", 2},
        {"", "bool VEK_DEV_CALL_OBJ_PROP_FUNC(Object@+,string &in)", 2},
        {"", "void LoadResFile(string &in)", 2},
    };
    std::set<asIScriptFunction*> listed;
    for (const Global& g : globals) {
        // Lookup by declaration searches the default namespace, so "Root@+ Get()" is found only
        // while Root is set. Resetting it right after the lookup keeps the type lookups further
        // down in the global namespace.
        e->SetDefaultNamespace(g.m_Namespace);
        asIScriptFunction* fn = e->GetGlobalFunctionByDecl(g.m_Decl);
        e->SetDefaultNamespace("");
        ASSERT_NE(fn, nullptr) << g.m_Namespace << "::" << g.m_Decl;
        EXPECT_EQ(fn->GetAccessMask(), g.m_Mask) << g.m_Decl;
        listed.insert(fn);
    }
    // A second engine with nothing but the string add-on shows which global functions come from
    // there. Function pointers differ between engines, so these are matched by their full
    // declaration text instead.
    asIScriptEngine* addOn = asCreateScriptEngine();
    RegisterStdString(addOn);
    std::set<std::string> addOnGlobals;
    for (asUINT i = 0; i < addOn->GetGlobalFunctionCount(); ++i)
        addOnGlobals.insert(addOn->GetGlobalFunctionByIndex(i)->GetDeclaration(true, true, true));
    addOn->ShutDownAndRelease();
    for (asUINT i = 0; i < e->GetGlobalFunctionCount(); ++i) {
        asIScriptFunction* fn = e->GetGlobalFunctionByIndex(i);
        const std::string decl = fn->GetDeclaration(true, true, true);
        EXPECT_TRUE(listed.count(fn) || addOnGlobals.count(decl)) << "not listed: " << decl;
    }

    const std::vector<std::string> refBehaviours = {"s32 GetRefCount()", "void opCast(?&out)"};
    const std::vector<std::string> objectMethods = {
        "const string& GetName()",
        "void SetName(string)",
        "int Update(VekTime)",
        "u32 EnumObjects(s32, array<Object@>&inout)",
        "VekGroup InsertObject(Object@+, VekGroup gr = VEK_GROUP_DEFAULT, u32 flags = 0, RefObj@+ param = null)",
        "int RemoveObject(Object@+, VekGroup gr = VEK_GROUP_MULTIPLE)",
        "Object@+ FindParent(const string&in, Class@+ cls = null, bool recursive = false)",
        "u32 EnumParents(array<Object@>&inout)",
        "Object@+ FindObject(const string&in, Class@+ cls = null, VekGroup gr = VEK_GROUP_MULTIPLE)",
        "RefObj@ opImplCast()",
    };
    struct Type {
        const char* m_Name;
        std::vector<std::string> m_Methods;
        std::vector<asEBehaviours> m_Behaviours;
        // Only the number of entries is compared with the engine; the texts document what the
        // factories look like.
        std::vector<std::string> m_Factories;
        // The reflected class expected as user data 0 of the script type; null for charptr and
        // array, which have no such class.
        Class* m_Class;
    };
    const std::vector<asEBehaviours> refCounted = {asBEHAVE_ADDREF, asBEHAVE_RELEASE};
    // Methods are listed in full for each type, since a type's own method table must hold the
    // shared ones too. Root has the 2 reference methods, the 10 of Object and 2 of its own, so
    // exactly 14 must be registered.
    const Type types[] = {
        {"RefObj", refBehaviours, refCounted, {}, RefObj::StaticGetClass()},
        {"Object", Join({refBehaviours, objectMethods}), refCounted, {}, Object::StaticGetClass()},
        {"Root", Join({refBehaviours, objectMethods, {"void Close()", "Object@ opImplCast()"}}), refCounted, {},
         Root::StaticGetClass()},
        {"Class",
         Join({refBehaviours, objectMethods,
               {"Object@+ CreateObjInstance(charptr)", "RefObj@+ CreateRefInstance()", "Object@ opImplCast()"}}),
         refCounted, {}, Class::StaticGetClass()},
        {"charptr", {}, {}, {}, nullptr},
        {"array",
         {"T &opIndex(uint index)",
          "const T &opIndex(uint index) const",
          "array<T> &opAssign(const array<T>&in)",
          "void insertAt(uint index, const T&in value)",
          "void insert(uint index, const T&in value)",
          "void insertAt(uint index, const array<T>& arr)",
          "void insert(uint index, const array<T>& arr)",
          "void insertLast(const T&in value)",
          "void push_back(const T&in)",
          "void removeAt(uint index)",
          "void erase(uint)",
          "void removeLast()",
          "void pop_back()",
          "void removeRange(uint start, uint count)",
          "uint length() const",
          "uint get_length() const",
          "uint size() const",
          "void resize(uint length)",
          "void set_length(uint)",
          "void reserve(uint length)",
          "void sortAsc()",
          "void sortAsc(uint startAt, uint count)",
          "void sortDesc()",
          "void sortDesc(uint startAt, uint count)",
          "void sort(const less &in, uint startAt = 0, uint count = uint(-1))",
          "void reverse()",
          "int find(const T&in if_handle_then_const value) const",
          "int find(uint startAt, const T&in if_handle_then_const value) const",
          "int findByRef(const T&in if_handle_then_const value) const",
          "int findByRef(uint startAt, const T&in if_handle_then_const value) const",
          "bool opEquals(const array<T>&in) const",
          "bool isEmpty() const",
          "bool empty() const"},
         {asBEHAVE_ADDREF, asBEHAVE_RELEASE, asBEHAVE_TEMPLATE_CALLBACK, asBEHAVE_LIST_FACTORY},
         {"array<T>@ f(int&in)", "array<T>@ f(int&in, uint length)",
          "array<T>@ f(int&in, uint length, const T &in value)"},
         nullptr},
    };
    std::set<std::string> typeNames;
    for (const Type& t : types) {
        typeNames.insert(t.m_Name);
        asITypeInfo* type = e->GetTypeInfoByName(t.m_Name);
        ASSERT_NE(type, nullptr) << t.m_Name;
        EXPECT_EQ(type->GetUserData(0), t.m_Class) << t.m_Name;
        for (const std::string& decl : t.m_Methods)
            EXPECT_NE(type->GetMethodByDecl(decl.c_str()), nullptr) << t.m_Name << ": " << decl;
        // The listed declarations are distinct and each was looked up above, so equal totals rule
        // out an unlisted extra.
        EXPECT_EQ(type->GetMethodCount(), t.m_Methods.size()) << t.m_Name;
        // Multisets ignore the order of registration but still notice a behaviour that is
        // registered twice.
        std::multiset<int> behaviours, wanted(t.m_Behaviours.begin(), t.m_Behaviours.end());
        for (asUINT i = 0; i < type->GetBehaviourCount(); ++i) {
            asEBehaviours b;
            type->GetBehaviourByIndex(i, &b);
            behaviours.insert(b);
        }
        EXPECT_EQ(behaviours, wanted) << t.m_Name;
        EXPECT_EQ(type->GetFactoryCount(), t.m_Factories.size()) << t.m_Name;
    }
    // Factories of the template: compared by the parameter lists.
    asITypeInfo* array = e->GetTypeInfoByName("array");
    // A template factory starts with a hidden int& that carries the type, so factory 0 takes 1
    // parameter, factory 1 adds the length for 2, and factory 2 adds the initial value for 3. The
    // list factory is checked among the behaviours.
    for (asUINT i = 0; i < array->GetFactoryCount(); ++i)
        EXPECT_EQ(array->GetFactoryByIndex(i)->GetParamCount(), i + 1);
    ASSERT_EQ(array->GetChildFuncdefCount(), 1u);
    EXPECT_EQ(std::string(array->GetChildFuncdef(0)->GetFuncdefSignature()->GetDeclaration(true, false, true)),
              "bool array::less(const T&in a, const T&in b)");
    // Compares all flags rather than testing single bits: a garbage-collected array type would
    // also carry asOBJ_GC and fail here.
    EXPECT_EQ(array->GetFlags(), asDWORD(asOBJ_REF | asOBJ_TEMPLATE));
    EXPECT_EQ(e->GetTypeInfoByName("charptr")->GetSize(), int(sizeof(void*)));
    // This implicit conversion lets scripts pass a string where a native function takes a charptr;
    // the CharPtr functions in kCoreScript depend on it.
    EXPECT_NE(e->GetTypeInfoByName("string")->GetMethodByDecl("charptr opImplConv()"), nullptr);

    // string has no row in the table, so its name is added here to complete the set that the
    // registered types must match.
    typeNames.insert("string");
    for (asUINT i = 0; i < e->GetObjectTypeCount(); ++i)
        EXPECT_TRUE(typeNames.count(e->GetObjectTypeByIndex(i)->GetName())) << e->GetObjectTypeByIndex(i)->GetName();
    EXPECT_EQ(e->GetObjectTypeCount(), typeNames.size());

    const char* typedefs[][2] = {{"u8", "uint8"}, {"s8", "int8"},   {"u16", "uint16"}, {"s16", "int16"},
                                 {"s32", "int"},  {"u32", "uint"},  {"s64", "int64"},  {"u64", "uint64"},
                                 {"f32", "float"}, {"f64", "double"}, {"VekTime", "float"}, {"VekGroup", "int"}};
    ASSERT_EQ(e->GetTypedefCount(), std::size(typedefs));
    // Typedefs are compared by index, so the table has to follow the order in which they are
    // registered.
    for (asUINT i = 0; i < e->GetTypedefCount(); ++i) {
        asITypeInfo* t = e->GetTypedefByIndex(i);
        EXPECT_STREQ(t->GetName(), typedefs[i][0]);
        EXPECT_STREQ(e->GetTypeDeclaration(t->GetTypedefTypeId()), typedefs[i][1]) << typedefs[i][0];
    }
    ASSERT_EQ(e->GetEnumCount(), 1u);
    asITypeInfo* groups = e->GetEnumByIndex(0);
    EXPECT_STREQ(groups->GetName(), "VekGroupSpecialType");
    std::vector<std::pair<std::string, int>> values;
    for (asUINT i = 0; i < groups->GetEnumValueCount(); ++i) {
        int v = 0;
        const char* name = groups->GetEnumValueByIndex(i, &v);
        values.emplace_back(name, v);
    }
    // The special groups are negative and so stay apart from ordinary group numbers such as the 0
    // and 1 used in Objects.
    EXPECT_EQ(values, (std::vector<std::pair<std::string, int>>{
                          {"VEK_GROUP_DEFAULT", -1}, {"VEK_GROUP_NONE", -2}, {"VEK_GROUP_MULTIPLE", -3}}));
}

// Native helpers for the charptr cases.
const char* g_CharPtrA = nullptr;
const char* g_CharPtrB = nullptr;
// Copied during the call, because the next conversion overwrites the buffer behind a charptr. The
// raw pointers are kept only for comparing addresses and must not be read later.
std::string g_CharPtrText;
void TakeCharPtr(const char* p) {
    g_CharPtrA = p;
    g_CharPtrText = p ? p : "(null)";
}
// Recording the text of one argument is enough: with a shared buffer both pointers lead to the
// same characters.
void TakeTwoCharPtrs(const char* a, const char* b) {
    g_CharPtrA = a;
    g_CharPtrB = b;
    g_CharPtrText = a ? a : "(null)";
}

// A reflected class with a function property for the editor hook.
class Pokeable : public Object {
    VEK_DECLARE_CLASS(Pokeable)
    explicit Pokeable(const VekString& name = VekString()) : Object(name) {}
    s32 Poke() { return ++m_Pokes; }
    s32 m_Pokes = 0;
};
// VEK_DEV_CALL_OBJ_PROP_FUNC finds the function by this property name, so it must match the "Poke"
// in the script.
void RegisterPokeableProperties(CppClass* c) { c->AddFunctionProperty(new FunctionProperty<Pokeable>("Poke", &Pokeable::Poke)); }
VEK_IMPLEMENT_CLASS(Pokeable, "Test_ScriptPokeable",
                    ClassSpec<Pokeable>().ByName().Stored().Props(&RegisterPokeableProperties).Base<Object>())
int PokesOf(Object* obj) {
    // The -1 for an object that is not a Pokeable stays distinct from a Pokeable that was poked 0
    // times.
    Pokeable* p = VekCast<Pokeable>(obj);
    return p ? p->m_Pokes : -1;
}

// Properties and Objects return 0 on success or the number of the check that failed, which then
// appears in the C++ failure message; 7 in Objects covers two neighbouring checks. DrawRange
// returns how many of the ten digits turned up, or -1 for a draw out of range. The raw string
// leaves escapes to AngelScript, so the doubled backslash in the list paths reaches LoadResFile as
// a single one.
const char* const kCoreScript = R"(
int Logs() { LOG("%d"); LOG("%s %n"); LOG_ERR("e%d"); LOG_WRN("w%%"); LOG_TMP("t%n"); return 1; }
int Draw(int a, int b) { return Rand(a, b); }
int DrawRange() {
    array<int> seen(10);
    for (int i = 0; i < 1000; ++i) { int r = Rand(0, 9); if (r < 0 || r > 9) return -1; seen[r] = 1; }
    int n = 0; for (uint i = 0; i < 10; ++i) n += seen[i]; return n;
}
int CharPtrs() {
    string empty; Test_TakeCharPtr(empty);
    string a = "first", b = "second"; Test_TakeTwoCharPtrs(a, b);
    return 1;
}
int LoadLists() { LoadResFile("lists\\a.res"); LoadResFile("lists\\none.res"); return 1; }
int CharPtrText(const string &in s) { Test_TakeCharPtr(s); return 1; }
int Properties() {
    string before = "before";
    Object@ o = Class::FindClass("Test_Tracked").CreateObjInstance(before);
    if (o is null) return 1;
    if (!VEK_DEV_SET_PROP(o, "Name", "after") || o.GetName() != "after") return 2;
    if (VEK_DEV_SET_PROP(o, "No Such Prop", "1")) return 3;
    if (VEK_DEV_SET_PROP(null, "Name", "x")) return 4;
    if (VEK_DEV_SEL_OBJ() !is null) return 5;
    VEK_DEV_SET_SEL_OBJ(o);
    if (VEK_DEV_CALL_OBJ_PROP_FUNC(o, "Nothing")) return 6;
    string pokeName = "p";
    Object@ p = Class::FindClass("Test_ScriptPokeable").CreateObjInstance(pokeName);
    if (!VEK_DEV_CALL_OBJ_PROP_FUNC(p, "Poke") || !VEK_DEV_CALL_OBJ_PROP_FUNC(p, "Poke")) return 7;
    if (VEK_DEV_CALL_OBJ_PROP_FUNC(null, "Poke")) return 8;
    if (Test_Pokes(p) != 2) return 9;
    return 0;
}
int Objects() {
    string ownerName = "owner", aName = "a", bName = "b";
    Class@ ownerClass = Class::FindClass("Test_TwoGroupOwner");
    Class@ tracked = Class::FindClass("Test_Tracked");
    Object@ owner = ownerClass.CreateObjInstance(ownerName);
    Object@ a = tracked.CreateObjInstance(aName);
    Object@ b = tracked.CreateObjInstance(bName);
    if (owner.InsertObject(a) != 0 || owner.InsertObject(b, 1) != 1) return 1;
    array<Object@> found = { null };
    if (owner.EnumObjects(VEK_GROUP_MULTIPLE, found) != 2 || found.length() != 3 || found[0] !is null) return 2;
    if (owner.FindObject("b") !is b || owner.FindObject("b", null, 0) !is null) return 3;
    if (a.FindParent("owner") !is owner || a.FindParent("", ownerClass) !is owner) return 4;
    if (a.EnumParents(found) != 1 || found[3] !is owner) return 5;
    if (owner.RemoveObject(a) != 1 || a.FindParent("owner") !is null) return 6;
    Object@ fresh = tracked.CreateObjInstance(aName);
    if (fresh.GetRefCount() != 1) return 7;
    Object@ second = fresh;
    if (fresh.GetRefCount() != 2 || owner.Update(0.5f) != 1) return 7;
    a.SetName("renamed");
    if (a.GetName() != "renamed") return 8;
    RefObj@ r = a;
    if (cast<Object>(r) !is a || cast<Root>(a) !is null || cast<Class>(r) !is null) return 9;
    Object@ root = Root::Get();
    if (root.GetName() != "Root" || cast<Root>(root) is null) return 10;
    if (Class::StaticGetClass().GetName() != "Class" || RefObj::StaticGetClass().GetName() != "RefObj" ||
        Object::StaticGetClass().GetName() != "Object" || Root::StaticGetClass().GetName() != "Root") return 11;
    if (!Class::CreateClassAlias(ownerClass, "Test_OwnerAlias") || Class::FindClass("Test_OwnerAlias") !is ownerClass)
        return 12;
    string none;
    if (Class::CreateClassAlias(null, "x") || Class::CreateClassAlias(ownerClass, none)) return 13;
    Object@ classAsObject = ownerClass;
    if (classAsObject.GetName() != "Test_TwoGroupOwner") return 14;
    string fileName = "f";
    if (Class::FindClass("MemoryFile").CreateObjInstance(fileName) !is null) return 15;
    if (Class::FindClass("MemoryFile").CreateRefInstance() is null) return 16;
    if (Class::FindClass("VekController").CreateObjInstance(fileName) !is null) return 17;
    return 0;
}
)";

// One module with the script side of the cases, built once for the suite.
class CoreScripts : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        asIScriptEngine* e = Manager()->m_Engine;
        // The engine can already hold the helpers if the suite runs again in the same process, and
        // registering a declaration twice is an error. One lookup stands for all three, as they
        // are registered together.
        if (!e->GetGlobalFunctionByDecl("void Test_TakeCharPtr(charptr)")) {
            e->RegisterGlobalFunction("void Test_TakeCharPtr(charptr)", asFUNCTION(TakeCharPtr), asCALL_CDECL);
            e->RegisterGlobalFunction("void Test_TakeTwoCharPtrs(charptr, charptr)", asFUNCTION(TakeTwoCharPtrs),
                                      asCALL_CDECL);
            e->RegisterGlobalFunction("int Test_Pokes(Object@+)", asFUNCTION(PokesOf), asCALL_CDECL);
        }
        // Built only after the helpers are registered, since the script calls them and would not
        // compile without them.
        s_Module = new TestModule("Test_Core");
        ASSERT_TRUE(s_Module->Build(kCoreScript));
    }
    static void TearDownTestSuite() {
        delete s_Module;
        s_Module = nullptr;
    }
    static inline TestModule* s_Module = nullptr;
};

TEST_F(CoreScripts, LoggingFunctionsLogTheTextAsItStands) {
    LogCapture log;
    // The texts would change if they were used as format strings: "w%%" would shrink to "w%", and
    // "%d" would read an argument that was not passed. Finding them unaltered shows that they are
    // logged as plain data.
    EXPECT_EQ(s_Module->RunInt("int Logs()"), 1);
    const std::vector<std::string> messages = log.Messages();
    const std::vector<std::string> lines = log.Lines();
    // Messages and Lines are treated as parallel lists, so the index of a message also picks its
    // full line. The fallback text contains none of the level markers, so a lost message fails its
    // expectation.
    auto lineOf = [&](const std::string& text) -> std::string {
        for (size_t i = 0; i < messages.size(); ++i)
            if (messages[i] == text) return lines[i];
        return "missing: " + text;
    };
    EXPECT_NE(lineOf("%d").find(" I. "), std::string::npos);
    EXPECT_NE(lineOf("%s %n").find(" I. "), std::string::npos);
    EXPECT_NE(lineOf("e%d").find(" E. "), std::string::npos);
    EXPECT_NE(lineOf("w%%").find(" W. "), std::string::npos);
    EXPECT_NE(lineOf("t%n").find(" Y. "), std::string::npos);
}

TEST_F(CoreScripts, RandFollowsTheUnsignedFormula) {
    TestModule& module = *s_Module;
    asIScriptFunction* draw = module->GetEngineModule()->GetFunctionByDecl("int Draw(int, int)");
    ASSERT_NE(draw, nullptr);
    const std::pair<s32, s32> ranges[] = {{5, 5}, {0, 9}, {-3, 3}, {10, 5}, {INT_MIN, INT_MAX}, {7, 6}};
    // The shared engine and the reference start from one seed and must stay in step, so Rand has
    // to consume exactly one word per call, even for 5..5 where the result is fixed.
    GetRandomEngine().Seed(1234);
    RandomEngine reference(1234);
    ScriptManager* m = Manager();
    for (auto [a, b] : ranges) {
        for (int i = 0; i < 20; ++i) {
            asIScriptContext* ctx = m->RequestContext();
            ctx->Prepare(draw);
            ctx->SetArgDWord(0, asDWORD(a));
            ctx->SetArgDWord(1, asDWORD(b));
            ASSERT_TRUE(m->ExecuteScriptContext(ctx));
            // Read before the context is handed back, since it may then be prepared for another
            // call.
            const s32 got = s32(ctx->GetReturnDWord());
            m->ReturnContext(ctx);
            // Unsigned arithmetic makes the wrap-around defined. For -3..3 the span is 7, and a
            // remainder of 5 gives 2. For INT_MIN..INT_MAX, and also for 7..6, the span wraps to 0
            // and the word is used whole, which avoids a division by zero. The reversed 10..5 has
            // a span of 4294967292, so its results are not confined to 5..10.
            const u32 span = u32(b) - u32(a) + 1u;
            const u32 word = reference.Next();
            EXPECT_EQ(got, s32(u32(a) + (span ? word % span : word))) << a << ".." << b;
            if (a == 5 && b == 5) {
                EXPECT_EQ(got, 5);
            }
        }
    }
    // The loops above made 6 times 20 draws from a fixed seed, so these 1000 draws start from a
    // known state and the result is repeatable rather than a matter of luck.
    EXPECT_EQ(module.RunInt("int DrawRange()"), 10) << "every value of 0..9 turns up";
}

TEST_F(CoreScripts, CharPtrSharesOneBufferAndIsNullForEmptyText) {
    TestModule& module = *s_Module;
    ASSERT_EQ(module.RunInt("int CharPtrs()"), 1);
    // Both arguments are converted before the native function runs, so they arrive as equal
    // pointers and the text is that of the conversion done last. The next check accepts either
    // word, leaving the order of argument conversion open.
    EXPECT_EQ(g_CharPtrA, g_CharPtrB) << "both conversions use the shared buffer";
    EXPECT_TRUE(g_CharPtrText == "first" || g_CharPtrText == "second") << g_CharPtrText;

    asIScriptFunction* fn = module->GetEngineModule()->GetFunctionByDecl("int CharPtrText(const string &in)");
    ScriptManager* m = Manager();
    // The lengths probe the limits of the buffer: empty text arrives as null, 3 and 1023
    // characters arrive whole, and 5000 are cut to the first 1023.
    for (const std::string& text : {std::string(), std::string("abc"), std::string(1023, 'x'), std::string(5000, 'y')}) {
        asIScriptContext* ctx = m->RequestContext();
        ctx->Prepare(fn);
        // SetArgObject takes a pointer to non-const, so the const loop value is copied. The copy
        // must live until the script has run.
        std::string arg = text;
        ctx->SetArgObject(0, &arg);
        ASSERT_TRUE(m->ExecuteScriptContext(ctx));
        m->ReturnContext(ctx);
        if (text.empty())
            EXPECT_EQ(g_CharPtrA, nullptr);
        else
            EXPECT_EQ(g_CharPtrText, text.substr(0, 1023)) << text.size();
    }
}

TEST_F(CoreScripts, EditorHooks) {
    LogCapture log;
    EXPECT_EQ(s_Module->RunInt("int Properties()"), 0);
    // The object was created as "before" and renamed through its Name property, so "after" in this
    // message also confirms that the rename took effect before the failed lookup.
    EXPECT_TRUE(log.Contains("Property No Such Prop not found in after"));
}

TEST_F(CoreScripts, ObjectClassAndRootMethods) {
    LogCapture log;
    // EnumObjects and EnumParents append to the array: it starts with one null, grows to 3 with
    // the two children, and the parent then lands at index 3. FindObject("b", null, 0) finds
    // nothing because b was inserted into group 1. A second handle to a new object raises its
    // reference count from 1 to 2.
    EXPECT_EQ(s_Module->RunInt("int Objects()"), 0);
    EXPECT_TRUE(log.Contains("Class alias created: Test_TwoGroupOwner = Test_OwnerAlias"));
}

TEST_F(CoreScripts, LoadResFileLoadsEveryEntryOfAList) {
    VekTest::MountedFolder folder;
    // Each line pairs a class name with a path. The middle entry names an unknown class and is
    // skipped, counting neither as a success nor as an error, which is why the summary expects 2
    // and 0.
    folder.Write("lists\\a.res", "Test_TextResource: rl\\one.txt\nNoSuchClass: rl\\x.txt\nTest_TextResource: rl\\two.txt\n");
    folder.Write("rl\\one.txt", "one");
    folder.Write("rl\\two.txt", "two");
    LogCapture log;
    // The script loads the existing list first and then a missing one, which logs that the file
    // could not be opened but produces no summary of its own.
    EXPECT_EQ(s_Module->RunInt("int LoadLists()"), 1);
    EXPECT_EQ(log.Count("Res file loaded: 2 success, 0 errors"), 1) << "once: the missing list adds nothing";
    EXPECT_TRUE(log.Contains("Vek::Root::OpenFile -> Could not open file lists\\none.res in any package"));
    for (const char* path : {"rl\\one.txt", "rl\\two.txt"}) {
        auto* text = static_cast<VekTest::TextResource*>(VekTest::TextResourceManager::Get()->FindObject(path));
        ASSERT_NE(text, nullptr) << path;
        // FindObject adds no reference of its own, so the single one counted here is the one left
        // by the load.
        EXPECT_EQ(text->GetRefCount(), 1) << "the load keeps one reference";
        // Gives back the reference that the load kept, so the resource does not outlive the test;
        // text must not be used after this.
        text->Release();
    }
}

}  // namespace
