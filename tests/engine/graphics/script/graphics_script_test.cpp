// The graphics script interface: value types, the texture modifier from
// scripts and the application object base.

#include "engine/core/script/core_script_interface.h"
#include "engine/core/script/script_manager.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/graphics_script_init.h"
#include "engine/graphics/textures/texture_manager.h"
#include "tests/engine/graphics/texture_fixture.h"
#include "tests/support/test_support.h"

#include <angelscript/scriptstdstring.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace Vek;
using VekTest::LogCapture;

// An engine of the test's own with the core and graphics groups of the mask.
class ScriptEngine {
public:
    explicit ScriptEngine(u8 features) : m_Engine(CreateScriptEngine()) {
        // The callback is set before anything is registered, so errors during registration are
        // collected too. It receives this object's address, so the object must stay where it is.
        m_Engine->SetMessageCallback(asFUNCTION(OnMessage), this, asCALL_CDECL);
        RegisterCoreScriptInterface(m_Engine, features);
        RegisterScriptFeatures(m_Engine, features, kGraphicsScriptFeatures);
    }
    // The context is released in Done, not here, so a test that used Run calls Done before the
    // engine goes away.
    ~ScriptEngine() { m_Engine->ShutDownAndRelease(); }
    // A copy would shut the same engine down a second time, and the message callback would still
    // point to the first object.
    ScriptEngine(const ScriptEngine&) = delete;
    ScriptEngine& operator=(const ScriptEngine&) = delete;

    // Replaces the module of the previous build, so functions found earlier are no longer valid.
    // The error count starts over, while the messages keep adding up; one engine can therefore be
    // used for a failing build and then a good one.
    bool Build(const std::string& code) {
        m_Errors = 0;
        m_Module = m_Engine->GetModule("m", asGM_ALWAYS_CREATE);
        // With every access bit set, a script sees whatever has been registered, so a missing name
        // means that its feature group is missing. The mask must be set before Build resolves the
        // names.
        m_Module->SetAccessMask(0xFFFFFFFFu);
        m_Module->AddScriptSection("s", code.c_str());
        return m_Module->Build() >= 0 && m_Errors == 0;
    }
    // Runs a function of the last build; its context for reading the result.
    asIScriptContext* Run(const char* decl) {
        // Null is returned both when no function has this exact declaration and when the script
        // did not run to its end, for example because of an exception.
        asIScriptFunction* fn = m_Module->GetFunctionByDecl(decl);
        if (!fn) return nullptr;
        // One context serves all runs. Preparing it again drops the previous result, so a returned
        // object must be read before the next Run or Done.
        if (!m_Context) m_Context = m_Engine->CreateContext();
        m_Context->Prepare(fn);
        return m_Context->Execute() == asEXECUTION_FINISHED ? m_Context : nullptr;
    }
    // Releasing the context also frees the object it returned last. Calling this without a context
    // does nothing, and a later Run creates a new one.
    void Done() {
        if (m_Context) m_Context->Release();
        m_Context = nullptr;
    }
    asIScriptEngine* Get() const { return m_Engine; }

private:
    static void OnMessage(const asSMessageInfo* msg, void* self) {
        // Warnings and information messages are passed over, so they do not make a build count as
        // failed.
        if (msg->type != asMSGTYPE_ERROR) return;
        auto* s = static_cast<ScriptEngine*>(self);
        ++s->m_Errors;
        s->m_Messages += std::string(msg->section) + " (" + std::to_string(msg->row) + ") " + msg->message + "\n";
    }
    asIScriptEngine* m_Engine;
    asIScriptModule* m_Module = nullptr;
    asIScriptContext* m_Context = nullptr;
    int m_Errors = 0;

public:
    // The compiler's error messages since the engine was made.
    std::string m_Messages;
};

TEST(GraphicsScript, ValueTypesAsDeclared) {
    ScriptEngine s(0xFF);
    asIScriptEngine* e = s.Get();
    struct Type {
        const char* m_Name;
        // The flags are AngelScript's: 0x10A is a plain-data value type that is a C++ class, and
        // 0x30A adds that the class has a constructor. They decide how the engine passes and
        // returns the type by value, so they have to match the C++ side.
        int m_Size;
        asDWORD m_Flags;
        std::vector<std::pair<std::string, int>> m_Properties;
        std::set<std::string> m_Constructors;
    };
    // Registered with the short names; the engine reports them resolved.
    const Type types[] = {
        {"Point2D_f32", 8, 0x10A, {{"float m_X", 0}, {"float m_Y", 4}}, {"Point2D_f32()", "Point2D_f32(float, float)"}},
        {"Point2D_s32", 8, 0x10A, {{"int m_X", 0}, {"int m_Y", 4}}, {"Point2D_s32()", "Point2D_s32(int, int)"}},
        {"Point3D_f32", 12, 0x10A, {{"float m_X", 0}, {"float m_Y", 4}, {"float m_Z", 8}},
         {"Point3D_f32()", "Point3D_f32(float, float, float)"}},
        {"Point3D_s32", 12, 0x10A, {{"int m_X", 0}, {"int m_Y", 4}, {"int m_Z", 8}},
         {"Point3D_s32()", "Point3D_s32(int, int, int)"}},
        {"Color", 4, 0x30A, {{"uint8 r", 2}, {"uint8 g", 1}, {"uint8 b", 0}, {"uint8 a", 3}},
         {"Color()", "Color(uint8, uint8, uint8, uint8)"}},
    };
    for (const Type& t : types) {
        asITypeInfo* info = e->GetTypeInfoByName(t.m_Name);
        ASSERT_NE(info, nullptr) << t.m_Name;
        EXPECT_EQ(info->GetSize(), asUINT(t.m_Size)) << t.m_Name;
        // Only the low 16 bits are compared, which hold the flags listed above.
        EXPECT_EQ(info->GetFlags() & 0xFFFF, t.m_Flags) << t.m_Name;
        ASSERT_EQ(info->GetPropertyCount(), t.m_Properties.size()) << t.m_Name;
        for (asUINT i = 0; i < info->GetPropertyCount(); ++i) {
            int offset = -1;
            // Only the offset is wanted; the outputs passed as null are skipped.
            info->GetProperty(i, nullptr, nullptr, nullptr, nullptr, &offset);
            EXPECT_EQ(info->GetPropertyDeclaration(i), t.m_Properties[i].first) << t.m_Name;
            // Scripts read and write the fields directly at these offsets. Color has blue at 0,
            // green at 1, red at 2 and alpha at 3, which makes 0xAARRGGBB as a little-endian
            // number; other offsets would swap channels without any error.
            EXPECT_EQ(offset, t.m_Properties[i].second) << t.m_Name;
        }
        std::set<std::string> constructors;
        for (asUINT i = 0; i < info->GetBehaviourCount(); ++i) {
            asEBehaviours kind;
            asIScriptFunction* fn = info->GetBehaviourByIndex(i, &kind);
            // Behaviours of other kinds are left out. The set makes the comparison independent of
            // the order of registration.
            if (kind == asBEHAVE_CONSTRUCT) constructors.insert(fn->GetDeclaration(false));
        }
        EXPECT_EQ(constructors, t.m_Constructors) << t.m_Name;
        EXPECT_EQ(info->GetMethodCount(), 0u) << t.m_Name;
    }

    ASSERT_TRUE(s.Build("u32 Red() { Color c(255, 0, 0, 255); return c.a << 24 | c.r << 16 | c.g << 8 | c.b; }\n"
                        "Color Value() { return Color(255, 0, 0, 255); }\n"
                        "s32 Zero() { Point2D_s32 p; Point3D_f32 q(1, 2, 3); return p.m_X + p.m_Y + int(q.m_Z); }\n"
                        "bool Empty() { Color c; return c.r == 0 && c.a == 0; }"))
        << s.m_Messages;
    asIScriptContext* ctx = s.Run("u32 Red()");
    ASSERT_NE(ctx, nullptr);
    // Alpha and red are 255: 255 << 24 | 255 << 16 gives 0xFFFF0000.
    EXPECT_EQ(ctx->GetReturnDWord(), 0xFFFF0000u);
    ctx = s.Run("Color Value()");
    ASSERT_NE(ctx, nullptr);
    // The returned colour belongs to the context, so its value is read before the next run. This
    // checks the whole colour as C++ sees it, not just the single channels.
    EXPECT_EQ(static_cast<Color*>(ctx->GetReturnObject())->m_Value, 0xFFFF0000u);
    ctx = s.Run("s32 Zero()");
    ASSERT_NE(ctx, nullptr);
    // The point made without arguments has to be zero for this: 0 + 0 + int(3.0) = 3.
    EXPECT_EQ(ctx->GetReturnDWord(), 3u);
    ctx = s.Run("bool Empty()");
    ASSERT_NE(ctx, nullptr);
    // The default colour has alpha 0 too, so it is fully transparent and not opaque black.
    EXPECT_EQ(ctx->GetReturnByte(), 1);
    s.Done();
}

TEST(GraphicsScript, FeatureBitsSelectTheGroups) {
    // All feature bits but one, so whatever is missing must belong to that group.
    ScriptEngine withoutGraphics(0xFF & ~kScriptFeatureGraphics);
    EXPECT_EQ(withoutGraphics.Get()->GetTypeInfoByName("Point2D_f32"), nullptr);
    EXPECT_FALSE(withoutGraphics.Build("void f() { Point2D_f32 p; }"));
    // The application object belongs to another group and still compiles here, including its
    // implicit conversion to Object. The function is only built, not run, so no object is needed.
    EXPECT_TRUE(withoutGraphics.Build("void f(AppObject@ o) { o.Render(0.5f); Object@ b = o; }"))
        << withoutGraphics.m_Messages;
    ScriptEngine withoutApp(0xFF & ~kScriptFeatureApp);
    EXPECT_EQ(withoutApp.Get()->GetTypeInfoByName("AppObject"), nullptr);
    // The reverse case: without the application group the value types and the texture modifier
    // remain.
    EXPECT_TRUE(withoutApp.Build("void f() { Color c; TextureModifier@ m; SpriteRange@ r; }")) << withoutApp.m_Messages;

    ScriptEngine all(0xFF);
    asITypeInfo* app = all.Get()->GetTypeInfoByName("AppObject");
    ASSERT_NE(app, nullptr);
    // The lookup compares the return type and the parameters as well as the name, so a changed
    // signature fails here before it breaks scripts.
    EXPECT_NE(app->GetMethodByDecl("int Render(VekTime)"), nullptr);
    EXPECT_NE(app->GetMethodByDecl("Object@ opImplCast()"), nullptr);
    EXPECT_NE(app->GetMethodByDecl("RefObj@ opImplCast()"), nullptr);
    EXPECT_NE(app->GetMethodByDecl("const string& GetName()"), nullptr);
    asITypeInfo* range = all.Get()->GetTypeInfoByName("SpriteRange");
    // The @+ marks an auto handle, where the engine looks after the reference of the returned
    // object. That is what lets scripts chain these calls without leaking ranges.
    for (const char* decl : {"SpriteRange@+ GrayScale()", "SpriteRange@+ BlackAndWhite(u8)", "string ToString()",
                             "SpriteRange@+ ColorBalance(f32,f32,f32, f32,f32,f32, f32,f32,f32, bool)",
                             "RefObj@ opImplCast()", "s32 GetRefCount()"})
        EXPECT_NE(range->GetMethodByDecl(decl), nullptr) << decl;
    EXPECT_NE(all.Get()->GetGlobalFunctionByDecl("TextureModifier@+ CreateTextureModifier(charptr,s32=0)"), nullptr);
}

class GraphicsScriptModifier : public VekTest::TextureGraphics {};

TEST_F(GraphicsScriptModifier, ScriptsRecolourSprites) {
    PixelBuffer b(8, 2);
    b.Fill(0xFF102030u);
    AddFile("deco.png", VekTest::Png(8, 2, b.m_Pixels));
    RefPtr<Texture> t(TextureManager::Get()->GetResource("deco.png", false));
    // Sprite 1 covers only the first four pixels of the top row, so it overlaps sprite 0, the
    // whole image.
    t->AddSprite(0, 0, 4, 1, 0, 0);

    ScriptEngine s(0xFF);
    ASSERT_TRUE(s.Build(
        "string Edit() {\n"
        "  TextureModifier@ m = CreateTextureModifier('deco.png', 0x10000);\n"
        "  SpriteRange@ r = m.Sprites('1;0').GrayScale().AdjustIntensity(1);\n"
        "  m.Sprites().AdjustContrastAndBrightness(1, 0);\n"
        "  m.Commit();\n"
        "  RefObj@ o = r;\n"
        "  SpriteRange@ back = cast<SpriteRange>(o);\n"
        "  return back.ToString();\n"
        "}\n"
        "bool Missing() { TextureModifier@ m = CreateTextureModifier('none.png'); m.Sprites('1').GrayScale(); m.Commit();"
        " return m !is null; }"))
        << s.m_Messages;
    asIScriptContext* ctx = s.Run("string Edit()");
    ASSERT_NE(ctx, nullptr);
    // The range keeps the order in which the sprites were named, also after the cast to RefObj and
    // back.
    EXPECT_EQ(*static_cast<std::string*>(ctx->GetReturnObject()), "1; 0");
    PixelBuffer px(8, 2);
    ASSERT_TRUE(Graphics::CopyImageFromTexture(px, t->GetDeviceTexture(), 0, 0, 8, 2));
    // Grey 0x20, then doubled; sprite 1 (the first four pixels of row 0) is
    // processed twice: once as "1" and once inside sprite 0, the whole image.
    EXPECT_EQ(px.m_Pixels[0], 0xFF808080u);
    // Pixel 5 lies right of sprite 1, so it is processed only with sprite 0 and goes from 0x20 to
    // 0x40, where pixel 0 goes on to 0x80.
    EXPECT_EQ(px.m_Pixels[5], 0xFF404040u);
    EXPECT_EQ(px.m_Pixels[8 + 7], 0xFF404040u);
    s.Done();
    // The script's modifier and range have given up the texture, and only this test's own
    // reference is left.
    EXPECT_EQ(t->GetRefCount(), 1);

    LogCapture log;
    ctx = s.Run("bool Missing()");
    ASSERT_NE(ctx, nullptr);
    // A missing texture still yields a modifier and not null. The calls on it have no effect, and
    // the script learns of the failure only through the log.
    EXPECT_EQ(ctx->GetReturnByte(), 1);
    EXPECT_TRUE(log.Contains("texture \"none.png\" not found"));
    EXPECT_TRUE(log.Contains("TextureModifier::Commit(): nothing has been changed"));
    s.Done();
}

TEST_F(GraphicsScriptModifier, DeviceStartRegistersOnTheManagerOnce) {
    ScriptManager* m = ScriptManager::Get();
    // The manager is shared by the whole process, so another test may have registered the core
    // already; doing it again would register the same names twice.
    if (!m->m_CoreRegistered) {
        m->m_Features = 0xFF;
        m->RegisterCoreFeatures();
    }
    LogCapture log;
    InitGraphicsScriptFeatures();
    // The second call is the point of the test: it must notice that the features are registered
    // and do nothing, as AngelScript refuses a name it already has.
    InitGraphicsScriptFeatures();
    EXPECT_NE(m->m_Engine->GetTypeInfoByName("Point2D_f32"), nullptr);
    EXPECT_NE(m->m_Engine->GetTypeInfoByName("AppObject"), nullptr);
    EXPECT_FALSE(log.Contains("SCRIPT:")) << "no registration ran twice";
    EXPECT_TRUE(log.Contains("InitGraphicsScriptFeatures... -> Scope closed"));
}

}  // namespace
