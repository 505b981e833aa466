/*
 * Gives tests temporary folders, a recorder for log lines and checks that report through
 * GoogleTest. LogCapture hangs its Output into the root's log outputs for as long as it lives;
 * Write appends lines under a mutex, and the readers copy them under that same mutex before they
 * search or cut them. The class checks share one lookup, which adds a failure and returns null for
 * an unknown name so that the caller can go on to the next class. CheckStoredTable compares whole
 * tables first and walks them line by line only on a difference.
 */
#include "tests/support/test_support.h"

#include "engine/core/object/class.h"
#include "engine/core/root/root.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace VekTest {

TempDir::TempDir() : TempDir([] {
    const char* base = std::getenv("TEST_TMPDIR");
    return base ? std::filesystem::path(base) : std::filesystem::temp_directory_path();
}()) {}

TempDir::TempDir(const std::filesystem::path& root) {
    std::error_code made;
    std::filesystem::create_directories(root, made);
    std::random_device rd;
    // create_directories returns true only when it made a folder, so a name already taken draws
    // another number instead of sharing a folder with its owner.
    for (;;) {
        std::ostringstream name;
        name << "vektest_" << ::getpid() << "_" << std::hex << rd();
        m_Path = root / name.str();
        std::error_code ec;
        if (std::filesystem::create_directories(m_Path, ec)) break;
    }
}

TempDir::~TempDir() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_Path, ec);
}

std::filesystem::path TempDir::Write(const std::string& relative, const std::string& bytes) const {
    std::filesystem::path p = m_Path / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return p;
}

class LogCapture::Output : public Vek::LogOutput {
public:
    Output() : Vek::LogOutput("test_capture") {}
    void Write(const char* line) override {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Lines.emplace_back(line);
    }
    mutable std::mutex m_Mutex;
    std::vector<std::string> m_Lines;
};

LogCapture::LogCapture() : m_Output(new Output) {
    // This reference keeps the output alive after the destructor has taken it out of the root,
    // until the Release there. The root must exist at both ends.
    m_Output->AddRef();
    Vek::Root::Get()->InsertObject(m_Output, Vek::kRootLogOutputs, 1);
}

LogCapture::~LogCapture() {
    Vek::Root::Get()->RemoveObject(m_Output, Vek::kRootLogOutputs);
    m_Output->Release();
}

std::vector<std::string> LogCapture::Lines() const {
    std::lock_guard<std::mutex> lock(m_Output->m_Mutex);
    return m_Output->m_Lines;
}

std::vector<std::string> LogCapture::Messages() const {
    std::vector<std::string> out;
    for (const std::string& l : Lines()) {
        // The first 16 characters are cut as the line's head, then the spaces after them. A line
        // of 10 characters gives an empty message, so the result keeps one element per line.
        size_t p = l.size() > 16 ? 16 : l.size();
        while (p < l.size() && l[p] == ' ') ++p;
        out.push_back(l.substr(p));
    }
    return out;
}

bool LogCapture::Contains(const std::string& text) const { return Count(text) > 0; }

int LogCapture::Count(const std::string& text) const {
    int n = 0;
    for (const std::string& l : Lines())
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard<std::mutex> lock(m_Output->m_Mutex);
    m_Output->m_Lines.clear();
}

Vek::Class* ExpectRegisteredWithBases(const char* name, const std::vector<const char*>& bases) {
    Vek::Class* c = Vek::Class::FindClass(name);
    if (!c) {
        ADD_FAILURE() << name << " is not registered";
        return nullptr;
    }
    std::list<Vek::Class*> found;
    c->EnumBaseClasses(found, false);
    // Both sides are turned into strings, as comparing the char pointers would compare addresses.
    // The order of the bases counts too.
    std::vector<VekString> got, want(bases.begin(), bases.end());
    for (Vek::Class* b : found) got.push_back(b->GetName());
    EXPECT_EQ(got, want) << name;
    return c;
}

void ExpectClassesRegistered(const std::vector<ExpectedClass>& classes) {
    for (const ExpectedClass& e : classes)
        if (Vek::Class* c = ExpectRegisteredWithBases(e.m_Name, e.m_Bases)) {
            EXPECT_EQ(c->IsAbstract(), e.m_Abstract) << e.m_Name;
        }
}

std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

unsigned long InodeOf(const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<unsigned long>(st.st_ino) : 0;
}

bool CheckStoredTable(const std::string& table, const std::filesystem::path& stored,
                      const std::filesystem::path& fresh) {
    if (std::getenv("VEK_UPDATE_DUMPS")) {
        std::error_code ec;
        std::filesystem::create_directories(stored.parent_path(), ec);
        std::ofstream(stored, std::ios::binary) << table;
        return true;
    }
    const std::string kept = ReadFileBytes(stored);
    if (table == kept) return false;
    std::ofstream(fresh, std::ios::binary) << table;
    std::istringstream a(table), b(kept);
    std::string la, lb;
    for (int line = 1;; ++line) {
        const bool ga = bool(std::getline(a, la)), gb = bool(std::getline(b, lb));
        if (!ga && !gb) break;
        if (la != lb || ga != gb) {
            ADD_FAILURE() << "line " << line << " differs from the stored table " << stored.string()
                          << " (new table: " << fresh.string() << ")\n  now:    " << la << "\n  stored: " << lb;
            break;
        }
    }
    return false;
}

}  // namespace VekTest
