#pragma once
// The manager of fonts: loads a font the first time a name is asked for,
// answers it under several names (its own, the short ".vek" form of a
// ".vek_fnt" name, the names of aliases linked to it), resolves font aliases
// and falls back to the built-in debug font. It holds no references: a font
// lives as long as its users hold references, and the manager is a parent of
// it (group 0, no reference) once per name.

#include "engine/core/resources/resource_manager_base.h"
#include "engine/core/root/singleton.h"
#include "engine/graphics/text/font.h"

#include <map>
#include <mutex>
#include <set>

namespace Vek {

class File;

class FontManager : public ResourceManagerBase, public Singleton<FontManager> {
    VEK_DECLARE_CLASS(FontManager)
    FontManager();
    ~FontManager() override;
    static FontManager* Get() { return Singleton<FontManager>::Get(); }

    // The font of the name, loaded when needed; a missing or unreadable font
    // answers the debug font. Null only for a broken alias (or when the debug
    // font itself cannot be had). With addRef the caller gets one reference.
    Font* GetFont(const VekString& name, bool addRef);

    Object* GetResource(const VekString& path, bool addRef, Class* cls = nullptr) override {
        return GetFont(path, addRef);
    }
    // Fonts are not reloaded: false, with the resource managers' messages.
    bool ReloadResource(Object* resource) override;
    s32 GetReleaseOrder() override { return 1; }
    // The debug font, without a reference.
    Object* GetDefaultResource() override { return GetFont(kDebugFontName, false); }

    // Adopts a font built elsewhere under its own name.
    VekGroup InsertObject(Object* obj, VekGroup group = VEK_GROUP_DEFAULT, u32 flags = 0,
                          RefObj* param = nullptr) override;
    // Drops every name of the font; a font without references is deleted.
    s32 RemoveObject(Object* obj, VekGroup group = VEK_GROUP_MULTIPLE) override;
    // A renamed font is entered under its new name instead of its old one
    // (its alias names stay); a name already taken is refused.
    bool RenameChild(Object* child, const VekString& newName) override;
    Object* FindObject(const VekString& name, const Class* cls = nullptr,
                       VekGroup group = VEK_GROUP_MULTIPLE) override;
    // Every font once, in name order.
    u32 EnumObjects(VekGroup group, std::vector<Object*>& out) override;
    u32 EnumObjects(VekGroup group, std::list<Object*>& out) override;
    bool HoldsChild(Object* obj, VekGroup group) override { return false; }
    // Released by the root at shutdown; the object itself goes at exit.
    void DeleteThis() override;

    u32 GetNameCount();
    bool IsAliasName(const VekString& name);

private:
    Font* Lookup(const VekString& name, bool addRef);
    Font* LoadFont(File* file, const VekString& requested, const VekString& chosen, bool addRef);
    Font* ResolveAlias(Font* alias, File* file, const VekString& requested, bool addRef);
    Font* Fallback(const VekString& requested, bool addRef);
    void Enter(const VekString& name, Font* font);
    std::vector<Font*> UniqueFonts();
    void ReleaseLeftFonts(bool log);

    std::map<VekString, Font*> m_Fonts;
    std::set<VekString> m_AliasNames;
    // Names whose alias links are being followed: a link back to one of them
    // is a cycle.
    std::set<VekString> m_Resolving;
    std::recursive_mutex m_Mutex;
};

// The manager getter of the font classes.
ResourceManagerBase* FontManagerGetter();

}  // namespace Vek
