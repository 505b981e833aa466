// vekcontent: builds one of the program's packages from its sources under
// content/ and the installed free art, and loads it back through the engine.
//
//   vekcontent --content <folder> --art <folder> --stage <folder> --cache <folder>
//              --out <package.pac> [--with <built.pac>]... [--depfile <file>] [--log <file>]
//   vekcontent --classes
//              prints every class the builder knows with its bases and properties,
//              and the default values of the classes that files store (a part of
//              the stamp of what the builder writes)
//
// The engine's own log goes to the log file (the tool's messages stay on the
// error stream); the exit code is 0 only when the package was written and
// every entry loaded back without a warning.

#include "engine/core/object/class.h"
#include "engine/core/object/property.h"
#include "engine/core/root/root.h"
#include "tools/content/content_context.h"
#include "tools/content/package_builder.h"
#include "tools/content/validation.h"

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <list>
#include <string>
#include <vector>

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: vekcontent --content <folder> --art <folder> --stage <folder> --cache <folder>\n"
                 "                  --out <package.pac> [--with <built.pac>]... [--depfile <file>] [--log <file>]\n");
    return 2;
}

// Keeps the tool's messages on the error stream and sends the engine's
// (which also writes every log line there) to the log file.
bool SeparateStreams(const char* logPath) {
    const int errorCopy = dup(STDERR_FILENO);
    std::FILE* errors = errorCopy >= 0 ? fdopen(errorCopy, "w") : nullptr;
    if (!errors) return false;
    VekContent::SetErrorStream(errors);
    const int log = open(logPath ? logPath : "/dev/null", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (log < 0) return false;
    dup2(log, STDERR_FILENO);
    close(log);
    return true;
}

// One line a class, sorted by name: "name stored|- : bases | property=default ...".
int PrintClasses() {
    std::vector<Vek::Class*> classes = Vek::Class::AllClasses();
    std::sort(classes.begin(), classes.end(), [](Vek::Class* a, Vek::Class* b) { return a->GetName() < b->GetName(); });
    for (Vek::Class* c : classes) {
        std::string line = c->GetName() + (c->IsStored() ? " stored :" : " - :");
        std::list<Vek::Class*> bases;
        c->EnumBaseClasses(bases, false);
        for (Vek::Class* b : bases) line += " " + b->GetName();
        line += " |";
        Vek::RefPtr<Vek::RefObj> made;
        if (c->IsStored() && !c->IsAbstract()) made = c->CreateObjectUnnamed();
        Vek::Object* instance = made ? Vek::VekCast<Vek::Object>(made.Get()) : nullptr;
        for (Vek::ValueProperty* p : c->m_ValueProperties.Members()) {
            line += " " + p->m_GroupPath + "\\" + p->GetDisplayName();
            if (instance) line += "=" + p->GetValueString(instance);
        }
        std::printf("%s\n", line.c_str());
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && !std::strcmp(argv[1], "--classes")) {
        if (!SeparateStreams(nullptr)) return 1;
        Vek::Root::Get();
        return PrintClasses();
    }
    VekContent::PackageJob job;
    const char* logPath = nullptr;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (i + 1 >= argc) return Usage();
        const char* value = argv[++i];
        if (!std::strcmp(arg, "--content")) job.m_Content = value;
        else if (!std::strcmp(arg, "--art")) job.m_Art = value;
        else if (!std::strcmp(arg, "--stage")) job.m_Stage = value;
        else if (!std::strcmp(arg, "--cache")) job.m_Cache = value;
        else if (!std::strcmp(arg, "--out")) job.m_Archive = value;
        else if (!std::strcmp(arg, "--with")) job.m_With.emplace_back(value);
        else if (!std::strcmp(arg, "--depfile")) job.m_DepFile = value;
        else if (!std::strcmp(arg, "--log")) logPath = value;
        else return Usage();
    }
    if (job.m_Content.empty() || job.m_Stage.empty() || job.m_Cache.empty() || job.m_Archive.empty()) return Usage();
    // Headless: the renderer runs on a device that draws nothing, without a display.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::error_code ec;
    for (const std::filesystem::path& file : {std::filesystem::path(logPath ? logPath : ""), job.m_DepFile, job.m_Archive})
        if (!file.empty() && file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (!SeparateStreams(logPath)) {
        std::fprintf(stderr, "vekcontent: cannot open the log file\n");
        return 1;
    }
    Vek::Root::Get();
    VekContent::StartLogWatch();
    if (!VekContent::StartHeadlessGraphics()) {
        std::fprintf(VekContent::ErrorStream(), "vekcontent: the renderer does not start headless\n");
        return 1;
    }
    const bool ok = VekContent::BuildPackage(job);
    VekContent::StopHeadlessGraphics();
    VekContent::StopLogWatch();
    std::fflush(VekContent::ErrorStream());
    // The engine's singletons are torn down by the process's exit.
    return ok ? 0 : 1;
}

// The tool runs inside the build: the driver libraries that the headless
// window loads keep allocations past exit, which the leak check of a
// sanitizer build would report as a failed build step. Leaks are hunted in
// the tests, which run the same code.
extern "C" const char* __asan_default_options() { return "detect_leaks=0:intercept_tls_get_addr=0"; }
