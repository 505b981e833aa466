#pragma once
// A named unit of compiled script, fed by script providers through a small
// preprocessor (#ifdef, #ifndef, #endif, #define, #include).

#include "engine/core/object/dyn_group_helper.h"
#include "engine/core/script/angel_script.h"

#include <set>

namespace Vek {

class ScriptProviderBase;

// Sent to the root after a module that asks for notifications was rebuilt
// (param 0, sender: the module).
extern const EventKind kScriptModuleRebuiltEvent;

class ScriptModule : public DynGroupHelper<Object> {
    VEK_DECLARE_CLASS(ScriptModule)

    explicit ScriptModule(const VekString& name, bool callInitClose = false);
    ~ScriptModule() override;

    // Adds one section under name (backslashes become slashes); unless raw,
    // the text goes through the preprocessor first. True when the engine
    // accepted the (last) section.
    bool AddScriptSection(const VekString& sectionName, const char* text, size_t length, bool raw);
    // Opens a file through the root and adds its whole text (nothing for an
    // empty file); the section is the disk path for a disk file, else path.
    // -1 when no package has the file, else 1.
    s32 AddScriptFile(const VekString& path, bool raw);
    // Lets every source add its sections, in group order.
    void ProcessSources();
    bool Build();
    // Forgets the compiled code, the included files and the defined words;
    // the sources stay.
    void Clean();

    bool GetSendRebuildNotifications() const { return m_SendRebuildNotifications; }
    void SetSendRebuildNotifications(bool on) { m_SendRebuildNotifications = on; }
    bool GetCallInitClose() const { return m_CallInitClose; }
    void SetCallInitClose(bool on) { m_CallInitClose = on; }

    // The engine module, looked up again by name (another module object of
    // the same name may have replaced it).
    asIScriptModule* GetEngineModule();

    asIScriptModule* m_Module = nullptr;
    StdListDynGroup<ScriptProviderBase> m_Sources;
    std::set<VekString> m_IncludedFiles;
    std::set<VekString> m_DefinedWords;
    u32 m_AccessMask = 0xFFFFFFFFu;
    bool m_SendRebuildNotifications = false;
    bool m_CallInitClose = false;

private:
    // Runs "void InitModule()" or "void CloseModule()" when the module has it.
    void RunOptional(const char* declaration);
    bool Preprocess(const VekString& sectionName, std::string& code, bool raw);
    void OverwriteCode(std::string& code, size_t start, size_t length);
    size_t ExcludeCode(std::string& code, size_t pos);
    asETokenClass ReadToken(const std::string& code, size_t pos, size_t& length);
    void DefineWord(const VekString& word);
    s32 IncludeFile(const VekString& name, const VekString& includer, bool raw);
    bool AddEngineSection(const VekString& sectionName, const char* text, size_t length, s32 lineOffset);
    void AttachEngineModule(asIScriptModule* module, bool shared);
    void DetachEngineModule();

    asIScriptEngine* m_Engine = nullptr;
    VekString m_ModuleName;
};

}  // namespace Vek
