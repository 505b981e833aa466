#pragma once
// Helpers shared by the script host tests.

#include "engine/core/object/ref_obj.h"
#include "engine/core/script/script_manager.h"
#include "engine/core/script/script_module.h"
#include "tests/support/test_support.h"

#include <string>

namespace VekScriptTest {

// The script manager singleton with every feature group registered.
Vek::ScriptManager* Manager();

// A module in the manager for the length of a test; removed again at the end.
class TestModule {
public:
    explicit TestModule(const std::string& name, bool callInitClose = false);
    ~TestModule();
    TestModule(const TestModule&) = delete;
    TestModule& operator=(const TestModule&) = delete;

    Vek::ScriptModule* operator->() const { return m_Module.Get(); }
    Vek::ScriptModule* Get() const { return m_Module.Get(); }
    // Adds code as one preprocessed section and builds.
    bool Build(const std::string& code, const std::string& section = "test");
    // Runs a function of the module through the manager's contexts.
    bool Run(const char* declaration = "void main()");
    // Runs a function answering int; -999 when the call failed.
    int RunInt(const char* declaration = "int main()");

private:
    Vek::RefPtr<Vek::ScriptModule> m_Module;
};

}  // namespace VekScriptTest
