// Script module compile time and the cost of script calls made from C++.

#include "engine/core/root/root.h"
#include "engine/core/script/script_manager.h"
#include "engine/core/script/script_module.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace {

using namespace Vek;

double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// As at start-up: every feature bit, then the root's first initialisation.
ScriptManager* Manager() {
    static ScriptManager* manager = [] {
        ScriptManager* m = ScriptManager::Get();
        m->m_Features = 0xFF;
        Root::Get()->VekInit(InitSettings());
        return m;
    }();
    return manager;
}

// 2,000 lines: 250 functions of 8 lines with loops, arrays, strings and a
// preprocessor block every 10 functions.
std::string ScriptOf2000Lines() {
    std::string code;
    for (int f = 0; f < 250; ++f) {
        const std::string n = std::to_string(f);
        if (f % 10 == 0) {
            code += "#ifdef NEVER_DEFINED\nint Skipped" + n + "() { return 0; }\n#endif\n";
            code += "int Marker" + n + "() { return " + n + "; }\n";
            code += "\n\n\n\n";
            continue;
        }
        code += "int Work" + n + "(int x) {\n";
        code += "    array<int> values(8);\n";
        code += "    for (uint i = 0; i < values.length(); ++i) values[i] = x * int(i) + " + n + ";\n";
        code += "    string label = \"work " + n + "\";\n";
        code += "    int sum = 0;\n";
        code += "    for (uint i = 0; i < values.length(); ++i) sum += values[i] % 7;\n";
        code += "    return sum + int(label.length()) + Rand(0, 1);\n";
        code += "}\n";
    }
    return code;
}

void BM_CompileModule2000Lines(benchmark::State& state) {
    Manager();
    const std::string code = ScriptOf2000Lines();
    RefPtr<ScriptModule> module(new ScriptModule("Bench_Compile"));
    for (auto _ : state) {
        module->Clean();
        module->AddScriptSection("bench\\compile.as", code.data(), code.size(), false);
        if (!module->Build()) state.SkipWithError("build failed");
    }
    state.counters["lines"] = double(std::count(code.begin(), code.end(), '\n'));
}
BENCHMARK(BM_CompileModule2000Lines)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

struct CallFixture {
    CallFixture() : m_Module(new ScriptModule("Bench_Call")) {
        const char* code = "int Add(int a, int b) { return a + b; }";
        m_Module->AddScriptSection("bench\\call.as", code, std::char_traits<char>::length(code), true);
        m_Module->Build();
        m_Function = m_Module->GetEngineModule()->GetFunctionByDecl("int Add(int, int)");
    }
    RefPtr<ScriptModule> m_Module;
    asIScriptFunction* m_Function;
};

// One call as every client makes it: request, prepare, set arguments,
// execute, read the answer, return.
int CallOnce(ScriptManager* m, asIScriptFunction* fn, int a) {
    asIScriptContext* ctx = m->RequestContext();
    ctx->Prepare(fn);
    ctx->SetArgDWord(0, asDWORD(a));
    ctx->SetArgDWord(1, 1);
    const int result = m->ExecuteScriptContext(ctx) ? int(ctx->GetReturnDWord()) : 0;
    m->ReturnContext(ctx);
    return result;
}

void BM_ScriptCallSpareContext(benchmark::State& state) {
    ScriptManager* m = Manager();
    CallFixture fixture;
    int x = 0;
    for (auto _ : state) benchmark::DoNotOptimize(x = CallOnce(m, fixture.m_Function, x));
}
BENCHMARK(BM_ScriptCallSpareContext)->ComputeStatistics("min", Fastest);

// The spare is taken, as during a call from a script into the engine: every
// call goes through the engine's context pool.
void BM_ScriptCallPooledContext(benchmark::State& state) {
    ScriptManager* m = Manager();
    CallFixture fixture;
    asIScriptContext* spare = m->RequestContext();
    int x = 0;
    for (auto _ : state) benchmark::DoNotOptimize(x = CallOnce(m, fixture.m_Function, x));
    m->ReturnContext(spare);
}
BENCHMARK(BM_ScriptCallPooledContext)->ComputeStatistics("min", Fastest);

}  // namespace

BENCHMARK_MAIN();
