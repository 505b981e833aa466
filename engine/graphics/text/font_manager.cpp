/*
 * Turns names into shared fonts through a map that may hold one font under several names. A
 * request looks in the map first, then opens a file and reads it as an object file or as the
 * legacy layout. An alias sends the request round again with its linked name, and a failed load
 * sends it round with the debug font's name. These nested requests run on one thread under the
 * same lock, which is why the mutex is recursive. Each map entry is matched by one parent link on
 * its font, so entries and links must be added and dropped together.
 */
#include "engine/graphics/text/font_manager.h"

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/file.h"
#include "engine/core/object/property.h"
#include "engine/core/root/root.h"
#include "engine/graphics/text/font_alias.h"
#include "engine/graphics/text/freetype_font.h"

#include <cstring>

namespace Vek {

namespace {

void RegisterFontManagerProps(CppClass* c) {
    c->AddGroupProperty(new GroupProperty("Fonts", 0, 0, Font::StaticGetClass()));
}

const char kLegacySuffix[] = ".vek_fnt";

bool EndsWith(const VekString& text, const char* tail) {
    // The length test comes first because the unsigned subtraction would wrap for a text shorter
    // than the tail.
    size_t n = std::char_traits<char>::length(tail);
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

// "x.vek_fnt" -> "x.vek"; empty for other names.
VekString ShortName(const VekString& name) {
    return EndsWith(name, kLegacySuffix) ? name.substr(0, name.size() - 4) : VekString();
}

// Deletes an object nobody holds, whatever its count says.
void Destroy(Object* obj) {
    obj->m_RefCount = kRefCountDeleting;
    obj->DeleteThis();
}

}  // namespace

VEK_IMPLEMENT_CLASS(FontManager, "FontManager",
                    ClassSpec<FontManager>().Props(&RegisterFontManagerProps).Base<ResourceManagerBase>())

ResourceManagerBase* FontManagerGetter() { return FontManager::Get(); }

FontManager::FontManager() : ResourceManagerBase("FontManager") { InsertIntoRoot(); }

FontManager::~FontManager() {
    // Deleted directly at exit: no release on the way out may delete it again.
    m_RefCount = kRefCountDeleting;
    RemoveFromParents();
    // After DeleteThis has run the map is already empty and this returns at once; otherwise the
    // fonts are let go here without the log.
    ReleaseLeftFonts(false);
}

void FontManager::DeleteThis() {
    Root::Get()->Log(kLogInfo, "Releasing resource manager for class: %s", Font::StaticGetClass()->GetName().c_str());
    // ReleaseLeftFonts decides by reference counts, so it runs after this call, not before.
    ReleaseListReferences();
    ReleaseLeftFonts(true);
    RemoveFromParents();
}

// Takes no lock itself: callers hold m_Mutex. An unknown name gives null and no reference.
Font* FontManager::Lookup(const VekString& name, bool addRef) {
    auto it = m_Fonts.find(name);
    if (it == m_Fonts.end()) return nullptr;
    if (addRef) it->second->AddRef();
    return it->second;
}

Font* FontManager::GetFont(const VekString& name, bool addRef) {
    // Held through the whole load, so two threads asking for the same new name cannot both load
    // it.
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    if (Font* font = Lookup(name, addRef)) return font;
    VekString shortName = ShortName(name);
    if (!shortName.empty())
        if (Font* font = Lookup(shortName, addRef)) return font;

    Root* root = Root::Get();
    VekString chosen = name;
    // The flag is true only for the last name to be tried: at once for an ordinary name, but for
    // "ui.vek_fnt" only when "ui.vek" is opened after it.
    File* file = root->OpenFile(name, shortName.empty());
    if (!file && !shortName.empty()) {
        file = root->OpenFile(shortName, true);
        if (file) chosen = shortName;
    }
    if (!file) {
        root->Log(kLogWarning, "Font Resource <%s> not found...", name.c_str());
        // The debug font is not entered under the missing name, so the next request for that name
        // tries the file again.
        return Fallback(name, addRef);
    }
    file->SetName(name);
    return LoadFont(file, name, chosen, addRef);
}

Font* FontManager::Fallback(const VekString& requested, bool addRef) {
    // Without this the missing debug font would ask for itself without end.
    if (requested == kDebugFontName) {
        Root::Get()->Log(kLogError, "FontManager::GetFont -> The built-in font %s cannot be loaded", kDebugFontName);
        return nullptr;
    }
    return GetFont(kDebugFontName, addRef);
}

Font* FontManager::LoadFont(File* file, const VekString& requested, const VekString& chosen, bool addRef) {
    Root* root = Root::Get();
    Object* obj = nullptr;
    // An object file is refused by its root class before anything is made
    // (its objects may be of classes a file may not create), and is never
    // read again as a legacy font.
    char magic[3] = {};
    // A file shorter than three bytes fails the length test and is treated as a legacy font.
    const bool objectFile = file->Read(magic, 3) == 3 && std::memcmp(magic, "vEk", 3) == 0;
    file->Seek(0, 0);
    {
        BasicSerializator ser(file, false);
        Class* rootClass = objectFile ? ser.GetLoadHierarchyRootClass() : nullptr;
        // A null class is let through: it is what a file without the object mark gets, and
        // LoadHierarchy then decides.
        if (rootClass && !rootClass->IsKindOf(Font::StaticGetClass())) {
            root->Log(kLogError, "Loaded object (%s) is not a font (%s)", requested.c_str(),
                      rootClass->GetName().c_str());
            file->Release();
            return Fallback(requested, addRef);
        }
        obj = ser.LoadHierarchy(nullptr, false, true);
    }
    Font* font = nullptr;
    if (!obj && objectFile) {
        file->Release();
        root->Log(kLogWarning, "Font - Could not load resource <%s>...", requested.c_str());
        return Fallback(requested, addRef);
    }
    if (obj) {
        font = VekCast<Font>(obj);
        // Still needed after the class test above, which is skipped when no root class was known.
        if (!font) {
            root->Log(kLogError, "Loaded object (%s) is not a font (%s)", requested.c_str(),
                      obj->GetClassName().c_str());
            obj->Release();
            file->Release();
            return Fallback(requested, addRef);
        }
        // The font is named after the file that was found, so its name equals its map key, which
        // RenameChild relies on. If "ui.vek_fnt" was asked for and only "ui.vek" exists, the key
        // is "ui.vek", and a later request for the long name finds it through the short form.
        font->SetName(chosen);
    } else {
        // The attempt to load an object may have moved the position, and the legacy layout is read
        // from wherever the file stands.
        file->Seek(0, 0);
        FreeTypeFont* legacy = new FreeTypeFont(chosen);
        if (!legacy->LoadLegacy(file)) {
            file->Release();
            legacy->Release();
            root->Log(kLogWarning, "Font - Could not load resource <%s>...", requested.c_str());
            return Fallback(requested, addRef);
        }
        font = legacy;
    }
    // From here ResolveAlias owns both the alias object and the file and releases them on each of
    // its paths.
    if (VekCast<FontAlias>(font)) return ResolveAlias(font, file, requested, addRef);

    file->Release();
    if (m_Fonts.count(chosen)) {
        // Only a font that entered meanwhile under the same name: share it.
        Destroy(font);
        return Lookup(chosen, addRef);
    }
    Enter(chosen, font);
    // Without addRef the font is handed out with its count untouched; the map entry does not count
    // as a reference.
    if (addRef) font->AddRef();
    return font;
}

Font* FontManager::ResolveAlias(Font* aliasFont, File* file, const VekString& requested, bool addRef) {
    Root* root = Root::Get();
    FontAlias* alias = VekCast<FontAlias>(aliasFont);
    const VekString aliasName = alias->GetName();
    const VekString linked = alias->GetLinkedFont();
    root->Log(kLogInfo, "Loading font alias: %s -> %s", aliasName.c_str(), linked.c_str());

    Font* target = nullptr;
    const VekString linkedShort = ShortName(linked);
    // Both forms are tested because a link to "b.vek_fnt" may lead to the file "b.vek". With A
    // linked to B and B linked to A, loading A marks A, loading B finds A marked and gives null,
    // and A then gives null too. A font linked to itself is caught on its second load.
    if (m_Resolving.count(linked) || (!linkedShort.empty() && m_Resolving.count(linkedShort))) {
        root->Log(kLogError, "Font alias cycle: %s -> %s", aliasName.c_str(), linked.c_str());
    } else {
        // The two names differ when the alias was found under its short form. Only the call that
        // inserted a name erases it, so an inner call cannot unmark a name an outer one still
        // follows.
        bool ownsAlias = m_Resolving.insert(aliasName).second;
        bool ownsRequested = m_Resolving.insert(requested).second;
        target = GetFont(linked, false);
        if (ownsAlias) m_Resolving.erase(aliasName);
        if (ownsRequested) m_Resolving.erase(requested);
    }
    alias->Release();
    file->Release();
    // A linked font that is merely missing does not end here, since GetFont answers the debug font
    // for it, which is then entered under the alias's name. Null means a cycle or no debug font.
    if (!target) return LogFailure(kLogWarning, "Loading font alias failed...");
    if (!m_Fonts.count(aliasName)) {
        Enter(aliasName, target);
        m_AliasNames.insert(aliasName);
    }
    if (addRef) target->AddRef();
    return target;
}

// Callers check that the name is free first: emplace keeps an existing entry, and the extra link
// would then have no entry to match it.
void FontManager::Enter(const VekString& name, Font* font) {
    m_Fonts.emplace(name, font);
    LinkChild(font, 0, false);
}

// The group, flags and param arguments are ignored. Success answers group 0, and the manager takes
// no reference.
VekGroup FontManager::InsertObject(Object* obj, VekGroup, u32, RefObj*) {
    Font* font = VekCast<Font>(obj);
    if (!font) {
        Root::Get()->Log(kLogWarning, "Bad resource class (%s, %s)", obj ? obj->GetName().c_str() : "null",
                         GetName().c_str());
        return VEK_GROUP_NONE;
    }
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    if (m_Fonts.count(font->GetName())) {
        Root::Get()->Log(kLogWarning, "Resource <%s> is already managed in %s", font->GetName().c_str(),
                         GetName().c_str());
        return VEK_GROUP_NONE;
    }
    Enter(font->GetName(), font);
    return 0;
}

s32 FontManager::RemoveObject(Object* obj, VekGroup) {
    if (!obj) return 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_Mutex);
        // Every name of the font goes, also when the font was renamed since.
        // Found by address: a font in its destructor no longer casts.
        bool found = false;
        for (auto it = m_Fonts.begin(); it != m_Fonts.end();) {
            if (static_cast<Object*>(it->second) != obj) {
                ++it;
                continue;
            }
            found = true;
            // Must precede the erase below, which destroys the key that it->first refers to.
            m_AliasNames.erase(it->first);
            UnlinkChild(obj, 0);
            it = m_Fonts.erase(it);
        }
        if (!found) return 0;
    }
    ForgetListReferences(obj);
    // Runs after the lock is dropped, so the font's destructor is not called under the mutex by
    // this function. A font still referenced merely stops being managed.
    if (obj->GetRefCount() == 0) Destroy(obj);
    return 1;
}

bool FontManager::RenameChild(Object* child, const VekString& newName) {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    // Looks up the current name, so this must be called before the child takes the new one. A
    // child not entered under its own name has nothing to move and may be renamed freely.
    auto it = m_Fonts.find(child->GetName());
    if (it == m_Fonts.end() || static_cast<Object*>(it->second) != child) return true;
    if (m_Fonts.count(newName)) return RefuseRename(child, newName);
    Font* font = it->second;
    // One key replaces another, so the number of parent links stays right without linking again. A
    // font under "a" and alias "c", renamed to "b", is then found under "b" and "c".
    m_Fonts.erase(it);
    m_Fonts.emplace(newName, font);
    return true;
}

bool FontManager::ReloadResource(Object* resource) {
    Font* font = VekCast<Font>(resource);
    if (!font) return false;
    const char* className = Font::StaticGetClass()->GetName().c_str();
    const VekString& name = font->GetName();
    File* file = Root::Get()->OpenFile(name, true);
    if (!file) {
        Root::Get()->Log(kLogWarning, "Reload resource failed for %s %s (file not found)", className, name.c_str());
        return false;
    }
    // The file was opened only to choose between the two messages; its content is not read.
    file->Release();
    Root::Get()->Log(kLogWarning, "Reload resource failed for %s %s", className, name.c_str());
    return false;
}

Object* FontManager::FindObject(const VekString& name, const Class* cls, VekGroup) {
    if (name.empty()) {
        Root::Get()->Log(kLogWarning, "Resources can only be found by name...");
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    // Searches the exact name only: nothing is loaded, no short form is tried and no reference is
    // added.
    Font* font = Lookup(name, false);
    if (font && cls && !font->GetClass()->IsKindOf(cls)) return nullptr;
    return font;
}

// Needs m_Mutex held by the caller. A font takes the place of its first name: with a and c naming
// F and b naming G, the result is F, G.
std::vector<Font*> FontManager::UniqueFonts() {
    std::vector<Font*> fonts;
    std::set<Font*> seen;
    for (auto& entry : m_Fonts)
        if (seen.insert(entry.second).second) fonts.push_back(entry.second);
    return fonts;
}

u32 FontManager::EnumObjects(VekGroup, std::vector<Object*>& out) {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    std::vector<Font*> fonts = UniqueFonts();
    // Appends to what the caller already has, so the result counts the fonts added, not the size
    // of the list.
    out.insert(out.end(), fonts.begin(), fonts.end());
    return u32(fonts.size());
}

u32 FontManager::EnumObjects(VekGroup, std::list<Object*>& out) {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    std::vector<Font*> fonts = UniqueFonts();
    out.insert(out.end(), fonts.begin(), fonts.end());
    return u32(fonts.size());
}

u32 FontManager::GetNameCount() {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    // Counts names, not fonts: one font with two aliases gives 3.
    return u32(m_Fonts.size());
}

bool FontManager::IsAliasName(const VekString& name) {
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    return m_AliasNames.count(name) != 0;
}

// Fonts nobody holds are deleted; the others leave the manager and belong to
// their holders alone.
void FontManager::ReleaseLeftFonts(bool log) {
    std::vector<Font*> fonts;
    {
        std::lock_guard<std::recursive_mutex> lock(m_Mutex);
        if (m_Fonts.empty()) return;
        fonts = UniqueFonts();
        if (log) {
            std::vector<VekString> held;
            for (Font* font : fonts)
                if (font->GetRefCount() > 0) held.push_back(font->GetName());
            LogStillReferenced(held);
        }
        // Goes over the names rather than the unique fonts, because a font has one parent link for
        // each name.
        for (auto& entry : m_Fonts) {
            UnlinkChild(entry.second, 0);
            ForgetListReferences(entry.second);
        }
        m_Fonts.clear();
        m_AliasNames.clear();
    }
    // The map is empty by now, so a destructor that calls back into RemoveObject finds no entry
    // and nothing is deleted twice.
    for (Font* font : fonts)
        if (font->GetRefCount() == 0) Destroy(font);
}

}  // namespace Vek
