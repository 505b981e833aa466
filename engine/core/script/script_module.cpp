/*
 * Turns script text into compiled engine modules. Text enters as files or direct sections, passes
 * the preprocessor unless raw, is checked for constructs the library cannot survive and then
 * reaches the engine module, where Build compiles what has gathered. Includes recurse through the
 * same path, so a module's sections share the sets of included files and defined words until Clean
 * empties them. Several objects may use one engine module of the same name, and a count in its
 * user data decides who discards it. To rebuild, call Clean, then ProcessSources, then Build.
 */
#include "engine/core/script/script_module.h"

#include "engine/core/files/disk_file.h"
#include "engine/core/object/property.h"
#include "engine/core/root/root.h"
#include "engine/core/script/script_manager.h"
#include "engine/core/script/script_provider_base.h"
#include "engine/core/script/script_source_check.h"

#include <algorithm>
#include <cstdint>

namespace Vek {

const EventKind kScriptModuleRebuiltEvent{"ScriptModuleRebuilt"};

namespace {

// Key of the engine module's user data that counts the module objects using it.
constexpr asPWORD kModuleUsersKey = 0x56454B4D;

void RegisterScriptModuleProperties(CppClass* c) {
    c->AddGroupProperty(new GroupProperty("Script Sources", 0, 0, ScriptProviderBase::StaticGetClass()));
    c->AddValueProperty(MakeGetSetProp<&ScriptModule::GetSendRebuildNotifications,
                                       &ScriptModule::SetSendRebuildNotifications>("Send Rebuild Notifications"));
    c->AddValueProperty(
        MakeGetSetProp<&ScriptModule::GetCallInitClose, &ScriptModule::SetCallInitClose>("Call Init Close"));
}

// The count itself is stored in the pointer-sized user data; a module without it reads as 0.
uintptr_t ModuleUsers(asIScriptModule* module) {
    return reinterpret_cast<uintptr_t>(module->GetUserData(kModuleUsersKey));
}

void SetModuleUsers(asIScriptModule* module, uintptr_t users) {
    module->SetUserData(reinterpret_cast<void*>(users), kModuleUsersKey);
}

VekString EngineSectionName(const VekString& name) {
    VekString out = name;
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

}  // namespace

VEK_IMPLEMENT_CLASS(ScriptModule, "ScriptModule",
                    ClassSpec<ScriptModule>().ByName().Props(&RegisterScriptModuleProperties).Base<Object>())

ScriptModule::ScriptModule(const VekString& name, bool callInitClose)
    : DynGroupHelper<Object>(name), m_ModuleName(name) {
    SetGroupCount(1);
    SetGroup(0, &m_Sources);
    m_Sources.m_Flags = kGroupHoldsRefs;
    m_Engine = ScriptManager::Get()->m_Engine;
    if (m_Engine) {
        // The engine outlives every module object that uses it.
        m_Engine->AddRef();
        if (asIScriptModule* existing = m_Engine->GetModule(name.c_str(), asGM_ONLY_IF_EXISTS)) {
            Root::Get()->Log(kLogWarning, "SciptModule %s already exists...", name.c_str());
            AttachEngineModule(existing, true);
        } else {
            AttachEngineModule(m_Engine->GetModule(name.c_str(), asGM_ALWAYS_CREATE), false);
        }
    }
    m_AccessMask = 0xFFFFFFFFu;
    if (m_Module) m_Module->SetAccessMask(m_AccessMask);
    m_CallInitClose = callInitClose;
    m_SendRebuildNotifications = false;
}

ScriptModule::~ScriptModule() {
    m_Sources.Clear(this, 0);
    // CloseModule must run before the detach, which may discard its code; the engine reference
    // goes last.
    if (m_CallInitClose) RunOptional("void CloseModule()");
    DetachEngineModule();
    if (m_Engine) m_Engine->Release();
    m_Engine = nullptr;
}

// A module made here starts at 1, a found one counts up. Two objects named "town" give 1, then 2;
// the first to detach leaves 1 and the second discards the module.
void ScriptModule::AttachEngineModule(asIScriptModule* module, bool shared) {
    m_Module = module;
    if (module) SetModuleUsers(module, (shared ? ModuleUsers(module) : 0) + 1);
}

void ScriptModule::DetachEngineModule() {
    // The lookup by name matters, because Clean in another object may have replaced the module and
    // left m_Module pointing at a discarded one.
    asIScriptModule* module = GetEngineModule();
    m_Module = nullptr;
    if (!module) return;
    const uintptr_t users = ModuleUsers(module);
    if (users > 1)
        SetModuleUsers(module, users - 1);
    else
        module->Discard();
}

asIScriptModule* ScriptModule::GetEngineModule() {
    m_Module = m_Engine ? m_Engine->GetModule(m_ModuleName.c_str(), asGM_ONLY_IF_EXISTS) : nullptr;
    return m_Module;
}

// A script without the function is no error, and nothing is reported. Once obtained, the context
// goes back even when Prepare fails.
void ScriptModule::RunOptional(const char* declaration) {
    asIScriptModule* module = GetEngineModule();
    ScriptManager* manager = Singleton<ScriptManager>::GetIfExists();
    if (!module || !manager) return;
    asIScriptFunction* fn = module->GetFunctionByDecl(declaration);
    if (!fn) return;
    asIScriptContext* ctx = manager->RequestContext();
    if (!ctx) return;
    if (ctx->Prepare(fn) >= 0) manager->ExecuteScriptContext(ctx);
    manager->ReturnContext(ctx);
}

bool ScriptModule::AddEngineSection(const VekString& sectionName, const char* text, size_t length,
                                    s32 lineOffset) {
    asIScriptModule* module = GetEngineModule();
    if (!module) return false;
    // What the script library would end the process on is refused instead.
    UnsafeScriptSource unsafe;
    if (m_Engine && FindUnsafeScriptSource(m_Engine, text, length, unsafe)) {
        const s32 line = lineOffset + 1 + s32(std::count(text, text + unsafe.m_At, '\n'));
        Root::Get()->Log(kLogError, "ScriptModule::AddScriptSection(%s) -> %s in line %d, section refused",
                         sectionName.c_str(), unsafe.m_What, line);
        return false;
    }
    return module->AddScriptSection(sectionName.c_str(), text, length, lineOffset) >= 0;
}

bool ScriptModule::AddScriptSection(const VekString& sectionName, const char* text, size_t length, bool raw) {
    if (raw || !m_Engine) return AddEngineSection(EngineSectionName(sectionName), text, length, 0);
    // The preprocessor blanks text in place, so it works on a copy. It also needs the engine's
    // tokenizer, which is why a module without an engine takes the raw path and is refused there.
    std::string code(text ? text : "", text ? length : 0);
    return Preprocess(sectionName, code, raw);
}

// The result tells whether the file opened, not whether its section was accepted.
s32 ScriptModule::AddScriptFile(const VekString& path, bool raw) {
    File* file = Root::Get()->OpenFile(path, true);
    if (!file) return -1;
    const s32 size = file->GetSize();
    if (size > 0) {
        std::string text(size_t(size), '\0');
        const s32 got = file->Read(text.data(), u32(size));
        text.resize(size_t(std::max(got, 0)));
        const VekString section = VekCast<DiskFile>(file) ? file->GetName() : path;
        AddScriptSection(section, text.data(), text.size(), raw);
    }
    file->Release();
    return 1;
}

void ScriptModule::ProcessSources() {
    Root::Get()->Log(kLogInfo, "Processing Script Sources (%s)...", GetName().c_str());
    // The copy keeps the sources referenced and the loop valid if a source changes m_Sources while
    // adding its sections.
    std::vector<RefPtr<ScriptProviderBase>> sources(m_Sources.begin(), m_Sources.end());
    for (const RefPtr<ScriptProviderBase>& source : sources) source->AddScriptSections(this);
}

bool ScriptModule::Build() {
    Root* root = Root::Get();
    root->Log(kLogInfo, "Compiling module (%s)...", GetName().c_str());
    root->AdjustLogIndent(1);
    asIScriptModule* module = GetEngineModule();
    if (!module || module->Build() < 0) {
        root->AdjustLogIndent(-1);
        return LogFailure(kLogError, "Module build failed");
    }
    // InitModule comes before the event, so that receivers find the module initialised.
    if (m_CallInitClose) RunOptional("void InitModule()");
    if (m_SendRebuildNotifications) {
        Event rebuilt(kScriptModuleRebuiltEvent, 0, this);
        root->OnEvent(rebuilt);
    }
    root->AdjustLogIndent(-1);
    root->Log(kLogInfo, "Compiling module (%s)... DONE", GetName().c_str());
    return true;
}

void ScriptModule::Clean() {
    Root::Get()->Log(kLogInfo, "Cleaning module (%s)...", GetName().c_str());
    // The old code's CloseModule has to run while that code still exists.
    if (m_CallInitClose) RunOptional("void CloseModule()");
    if (m_Engine) {
        asIScriptModule* old = GetEngineModule();
        // The replacement starts without user data, so the count moves over; otherwise the first
        // object to detach would discard a module that others still use.
        const uintptr_t users = old ? std::max<uintptr_t>(ModuleUsers(old), 1) : 1;
        // Replaces (discards) the module of that name.
        m_Module = m_Engine->GetModule(m_ModuleName.c_str(), asGM_ALWAYS_CREATE);
        if (m_Module) {
            SetModuleUsers(m_Module, users);
            m_Module->SetAccessMask(m_AccessMask);
        }
    }
    // Kept entries would make the next pass skip its includes and see stale words.
    m_IncludedFiles.clear();
    m_DefinedWords.clear();
}

// Scans the text with the engine's tokenizer, so that a "#" inside a string
// literal or a comment is never a directive. Blanked directives and excluded
// blocks keep their line breaks; includes split the text into sections whose
// line offsets keep the reported lines those of the file.
bool ScriptModule::Preprocess(const VekString& sectionName, std::string& code, bool raw) {
    const VekString engineName = EngineSectionName(sectionName);
    const size_t end = code.size();
    // At the end of the text it yields length 0, so a directive that lacks its argument there is
    // left alone.
    auto tokenAt = [&](size_t at, size_t& length) {
        length = 0;
        return at < end ? ReadToken(code, at, length) : asTC_UNKNOWN;
    };
    size_t p = 0, sectionStart = 0, length = 0;
    // openBlocks counts kept blocks alone; ExcludeCode consumes the endif of a dropped one.
    s32 openBlocks = 0, lineOffset = 0;
    while (p < end) {
        const asETokenClass cls = tokenAt(p, length);
        if (cls != asTC_UNKNOWN || code[p] != '#' || p + 1 >= end) {
            p += length;
            continue;
        }
        const size_t directive = p++;
        tokenAt(p, length);
        const VekString name = code.substr(p, length);
        p += length;
        if (name == "endif") {
            if (openBlocks > 0) {
                OverwriteCode(code, directive, p - directive);
                --openBlocks;
            }
            continue;
        }
        if (name != "ifdef" && name != "ifndef" && name != "define" && name != "include") continue;

        asETokenClass argClass = tokenAt(p, length);
        if (argClass == asTC_WHITESPACE) {
            p += length;
            argClass = tokenAt(p, length);
        }
        const VekString arg = code.substr(p, length);
        const size_t argEnd = p + length;
        if (name == "include") {
            if (argClass != asTC_VALUE || arg.size() <= 2 || (arg[0] != '"' && arg[0] != '\'')) continue;
            OverwriteCode(code, directive, argEnd - directive);
            AddEngineSection(engineName, code.data() + sectionStart, argEnd - sectionStart, lineOffset);
            lineOffset += s32(std::count(code.begin() + sectionStart, code.begin() + argEnd, '\n'));
            sectionStart = p = argEnd;
            IncludeFile(arg.substr(1, arg.size() - 2), sectionName, raw);
            continue;
        }
        if (argClass != asTC_IDENTIFIER) continue;
        OverwriteCode(code, directive, argEnd - directive);
        p = argEnd;
        if (name == "define") {
            DefineWord(arg);
            continue;
        }
        // With A defined, "#ifdef A" compares true with true and opens a block; "#ifndef A"
        // compares true with false and drops it.
        const bool defined = m_DefinedWords.count(arg) > 0;
        if (defined == (name == "ifdef"))
            ++openBlocks;
        else
            p = ExcludeCode(code, p);
    }
    return AddEngineSection(engineName, code.data() + sectionStart, end - sectionStart, lineOffset);
}

// Length and line breaks stay unchanged, which keeps offsets into the text and line numbers valid.
void ScriptModule::OverwriteCode(std::string& code, size_t start, size_t length) {
    const size_t stop = std::min(code.size(), start + length);
    for (size_t i = start; i < stop; ++i)
        if (!IsLineBreak(code[i])) code[i] = ' ';
}

// The token at pos (before the end): its class and length, at least one
// character and never past the text (the library answers one more for a
// string left open at the end).
asETokenClass ScriptModule::ReadToken(const std::string& code, size_t pos, size_t& length) {
    asUINT len = 0;
    const asETokenClass cls = m_Engine->ParseToken(code.data() + pos, code.size() - pos, &len);
    // The minimum of 1 keeps the scanning loops moving. Callers make sure that pos is before the
    // end, since std::clamp needs a maximum not below its minimum.
    length = std::clamp<size_t>(len, 1, code.size() - pos);
    return cls;
}

// Blanks everything up to and including the endif that closes the block;
// nested blocks inside it are skipped whole. Returns the position behind it.
size_t ScriptModule::ExcludeCode(std::string& code, size_t pos) {
    const size_t end = code.size();
    s32 nested = 0;
    while (pos < end) {
        size_t length = 0;
        ReadToken(code, pos, length);
        if (code[pos] != '#') {
            OverwriteCode(code, pos, length);
            pos += length;
            continue;
        }
        code[pos++] = ' ';
        if (pos >= end) break;
        ReadToken(code, pos, length);
        const VekString name = code.substr(pos, length);
        OverwriteCode(code, pos, length);
        pos += length;
        if (name == "if" || name == "ifdef" || name == "ifndef") {
            ++nested;
        } else if (name == "endif") {
            // Inside a dropped block, the sequence ifdef, endif, endif takes nested to 1 and back
            // to 0, and the second endif ends the block.
            if (nested == 0) return pos;
            --nested;
        }
    }
    // A block that is never closed drops the rest of the text.
    return end;
}

void ScriptModule::DefineWord(const VekString& word) { m_DefinedWords.insert(word); }

s32 ScriptModule::IncludeFile(const VekString& name, const VekString& includer, bool raw) {
    // The name is recorded before the file is opened, so files that include each other do not
    // recurse forever. A repeat gives 0, even when the first attempt failed to open. Names are
    // compared as written, so two spellings count as two files.
    if (!m_IncludedFiles.insert(name).second) return 0;
    const s32 result = AddScriptFile(name, raw);
    if (result < 0)
        Root::Get()->Log(kLogError, "Could not open #include file %s in script %s", name.c_str(), includer.c_str());
    return result;
}

}  // namespace Vek
