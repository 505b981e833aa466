// The graphics feature groups of the script interface: the point and colour
// value types with the texture modifier and its sprite ranges (bit 0x20),
// and the application object base "AppObject" (bit 0x40; the application
// shell adds "App" to that group).

#include "engine/core/object/app_object.h"
#include "engine/core/root/color.h"
#include "engine/core/root/point.h"
#include "engine/core/root/root.h"
#include "engine/core/script/core_script_interface.h"
#include "engine/graphics/textures/sprite_range.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/graphics/textures/texture_modifier.h"

#include <cstdio>
#include <new>

namespace Vek {

namespace {

// ---- value types -------------------------------------------------------

// Plain data of a class; on 64-bit targets the register class of the
// members lets natively called functions take the types by value.
constexpr asDWORD kPointFlags = asOBJ_VALUE | asOBJ_POD | asOBJ_APP_CLASS;
constexpr asDWORD kColorFlags = kPointFlags | asOBJ_APP_CLASS_CONSTRUCTOR;

template <class P>
void ConstructZero(void* mem) {
    new (mem) P();
}
template <class T>
void Construct2(T x, T y, void* mem) {
    new (mem) Point2D<T>(x, y);
}
template <class T>
void Construct3(T x, T y, T z, void* mem) {
    new (mem) Point3D<T>(x, y, z);
}
void ConstructColor(u8 r, u8 g, u8 b, u8 a, void* mem) { new (mem) Color(r, g, b, a); }

template <class T>
void RegisterPoints(asIScriptEngine* e, const char* coordinate, const char* name2, const char* name3, asDWORD regs) {
    char decl[64];
    e->RegisterObjectType(name2, sizeof(Point2D<T>), kPointFlags | regs);
    e->RegisterObjectType(name3, sizeof(Point3D<T>), kPointFlags | regs);
    const char* axes[] = {"%s m_X", "%s m_Y", "%s m_Z"};
    for (int i = 0; i < 3; ++i) {
        std::snprintf(decl, sizeof(decl), axes[i], coordinate);
        if (i < 2) e->RegisterObjectProperty(name2, decl, i * int(sizeof(T)));
        e->RegisterObjectProperty(name3, decl, i * int(sizeof(T)));
    }
    e->RegisterObjectBehaviour(name2, asBEHAVE_CONSTRUCT, "void f()", asFUNCTION(ConstructZero<Point2D<T>>),
                               asCALL_CDECL_OBJLAST);
    std::snprintf(decl, sizeof(decl), "void f(%s,%s)", coordinate, coordinate);
    e->RegisterObjectBehaviour(name2, asBEHAVE_CONSTRUCT, decl, asFUNCTION(Construct2<T>), asCALL_CDECL_OBJLAST);
    e->RegisterObjectBehaviour(name3, asBEHAVE_CONSTRUCT, "void f()", asFUNCTION(ConstructZero<Point3D<T>>),
                               asCALL_CDECL_OBJLAST);
    std::snprintf(decl, sizeof(decl), "void f(%s,%s,%s)", coordinate, coordinate, coordinate);
    e->RegisterObjectBehaviour(name3, asBEHAVE_CONSTRUCT, decl, asFUNCTION(Construct3<T>), asCALL_CDECL_OBJLAST);
}

void RegisterColor(asIScriptEngine* e) {
    e->RegisterObjectType("Color", sizeof(Color), kColorFlags | asOBJ_APP_CLASS_ALLINTS);
    // The bytes of 0xAARRGGBB in memory: b, g, r, a.
    e->RegisterObjectProperty("Color", "u8 r", 2);
    e->RegisterObjectProperty("Color", "u8 g", 1);
    e->RegisterObjectProperty("Color", "u8 b", 0);
    e->RegisterObjectProperty("Color", "u8 a", 3);
    e->RegisterObjectBehaviour("Color", asBEHAVE_CONSTRUCT, "void f()", asFUNCTION(ConstructZero<Color>),
                               asCALL_CDECL_OBJLAST);
    e->RegisterObjectBehaviour("Color", asBEHAVE_CONSTRUCT, "void f(u8,u8,u8,u8)", asFUNCTION(ConstructColor),
                               asCALL_CDECL_OBJLAST);
}

// ---- texture modifier --------------------------------------------------

// "charptr=0" defaults need a charptr made from 0: the null pointer.
void ConstructNullCharPtr(s32, void* mem) { *static_cast<const char**>(mem) = nullptr; }

Class* TextureModifierClass() { return TextureModifier::StaticGetClass(); }
Class* SpriteRangeClass() { return SpriteRange::StaticGetClass(); }
Class* AppObjectClass() { return AppObject::StaticGetClass(); }

RefObj* ToRefObj(RefObj* obj) {
    obj->AddRef();
    return obj;
}

// A modifier over the texture of that name. A texture the manager cannot
// find is answered with its placeholder: the modifier then has no image and
// every operation on it does nothing, so the script runs on.
TextureModifier* CreateTextureModifier(const char* name, s32 margin) {
    VekString path(name ? name : "");
    Texture* texture = TextureManager::Get()->GetResource(path, false);
    if (!texture) {
        Root::Get()->Log(kLogError, "texture \"%s\" not found", path.c_str());
        return nullptr;
    }
    Texture* placeholder = Texture::GetNullTexture();
    placeholder->Release();
    TextureModifier* modifier = new TextureModifier(texture, u16(margin));
    if (texture == placeholder) {
        Root::Get()->Log(kLogError, "texture \"%s\" not found", path.c_str());
        // The manager's answer came with a reference of its own.
        texture->Release();
    }
    return modifier;
}

std::string RangeToString(SpriteRange* range) { return range->ToString(); }

int AppObjectRender(AppObject* obj, VekTime frame) { return obj->Render(frame) ? 1 : 0; }

void RegisterRefType(asIScriptEngine* e, const char* name, Class* cls, Class* (*getter)()) {
    RegisterScriptRefType(e, name, cls);
    RegisterScriptStaticGetClass(e, name, getter);
}

void RegisterGraphicsFeatures(asIScriptEngine* e) {
    e->SetDefaultAccessMask(kScriptFeatureGraphics);
    RegisterPoints<f32>(e, "f32", "Point2D_f32", "Point3D_f32", asOBJ_APP_CLASS_ALLFLOATS);
    RegisterPoints<s32>(e, "s32", "Point2D_s32", "Point3D_s32", asOBJ_APP_CLASS_ALLINTS);
    RegisterColor(e);

    e->RegisterObjectBehaviour("charptr", asBEHAVE_CONSTRUCT, "void f(s32)", asFUNCTION(ConstructNullCharPtr),
                               asCALL_CDECL_OBJLAST);
    RegisterRefType(e, "TextureModifier", TextureModifier::StaticGetClass(), &TextureModifierClass);
    e->RegisterObjectMethod("TextureModifier", "RefObj@ opImplCast()", asFUNCTION(ToRefObj), asCALL_CDECL_OBJLAST);
    e->RegisterGlobalFunction("TextureModifier@+ CreateTextureModifier(charptr,s32=0)",
                              asFUNCTION(CreateTextureModifier), asCALL_CDECL);
    RegisterRefType(e, "SpriteRange", SpriteRange::StaticGetClass(), &SpriteRangeClass);
    e->RegisterObjectMethod("SpriteRange", "RefObj@ opImplCast()", asFUNCTION(ToRefObj), asCALL_CDECL_OBJLAST);

    e->RegisterObjectMethod("TextureModifier", "SpriteRange@+ Sprites(charptr=0,bool=true)",
                            asMETHOD(TextureModifier, Sprites), asCALL_THISCALL);
    e->RegisterObjectMethod("TextureModifier", "void Commit()", asMETHOD(TextureModifier, Commit), asCALL_THISCALL);
    struct Method {
        const char* m_Decl;
        asSFuncPtr m_Fn;
    };
    const Method ranges[] = {
        {"SpriteRange@+ AddNoiseLightness(f32,f32)", asMETHOD(SpriteRange, AddNoiseLightness)},
        {"SpriteRange@+ AddNoiseIntensity(f32,f32)", asMETHOD(SpriteRange, AddNoiseIntensity)},
        {"SpriteRange@+ AdjustContrastAndBrightness(f32,f32)", asMETHOD(SpriteRange, AdjustContrastAndBrightness)},
        {"SpriteRange@+ AdjustIntensity(f32)", asMETHOD(SpriteRange, AdjustIntensity)},
        {"SpriteRange@+ AdjustHSL(f32,f32,f32)", asMETHOD(SpriteRange, AdjustHSL)},
        {"SpriteRange@+ AdjustGamma(f32)", asMETHOD(SpriteRange, AdjustGamma)},
        {"SpriteRange@+ GrayScale()", asMETHOD(SpriteRange, GrayScale)},
        {"SpriteRange@+ BlackAndWhite(u8)", asMETHOD(SpriteRange, BlackAndWhite)},
        {"SpriteRange@+ ColorBalance(f32,f32,f32, f32,f32,f32, f32,f32,f32, bool)",
         asMETHOD(SpriteRange, ColorBalance)},
    };
    for (const Method& m : ranges) e->RegisterObjectMethod("SpriteRange", m.m_Decl, m.m_Fn, asCALL_THISCALL);
    e->RegisterObjectMethod("SpriteRange", "string ToString()", asFUNCTION(RangeToString), asCALL_CDECL_OBJLAST);
}

void RegisterAppFeatures(asIScriptEngine* e) {
    e->SetDefaultAccessMask(kScriptFeatureApp);
    RegisterScriptObjectType(e, "AppObject", AppObject::StaticGetClass(), &AppObjectClass);
    e->RegisterObjectMethod("AppObject", "int Render(VekTime)", asFUNCTION(AppObjectRender), asCALL_CDECL_OBJFIRST);
}

// After the core groups (ranks 100 to 500); the shell's "App" follows at 710.
const ScriptFeatureRegistrar s_GraphicsFeatures(kScriptFeatureGraphics, 600, &RegisterGraphicsFeatures);
const ScriptFeatureRegistrar s_AppFeatures(kScriptFeatureApp, 700, &RegisterAppFeatures);

}  // namespace

}  // namespace Vek
