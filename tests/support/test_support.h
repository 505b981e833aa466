#pragma once
// Helpers shared by the tests.

#include "engine/core/root/log.h"

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace VekTest {

// A fresh, empty folder for one test, removed again when the object goes.
class TempDir {
public:
    TempDir();
    // A folder below the given one (made when missing), not the system's temporary folder.
    explicit TempDir(const std::filesystem::path& root);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }
    std::string Str() const { return m_Path.string(); }
    // Writes a file below the folder (creating sub folders) and returns its path.
    std::filesystem::path Write(const std::string& relative, const std::string& bytes) const;

private:
    std::filesystem::path m_Path;
};

// Puts a test's function into a hook slot for the scope and the slot's own
// back after it.
template <class Fn>
class SlotSpy {
public:
    SlotSpy(Fn& slot, Fn spy) : m_Slot(slot), m_Kept(slot) { slot = spy; }
    ~SlotSpy() { m_Slot = m_Kept; }
    SlotSpy(const SlotSpy&) = delete;
    SlotSpy& operator=(const SlotSpy&) = delete;

private:
    Fn& m_Slot;
    Fn m_Kept;
};

// Records every log line while it is installed in the root (from the
// constructor to the destructor). Safe to use from several threads.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const;
    // The message part of each line (after the time, the tag and the indentation).
    std::vector<std::string> Messages() const;
    bool Contains(const std::string& text) const;
    int Count(const std::string& text) const;
    void Clear();

private:
    class Output;
    Output* m_Output;
};

// A registered class as a test expects it: its name, its direct bases in
// registration order and whether it is abstract. The engine's own classes
// are checked against their table instead (engine_class_table.h).
struct ExpectedClass {
    const char* m_Name;
    std::vector<const char*> m_Bases;
    bool m_Abstract;
};
// Checks each class with GoogleTest expectations.
void ExpectClassesRegistered(const std::vector<ExpectedClass>& classes);
// The registered class of that name, its direct bases checked with GoogleTest
// expectations; null (a failure) when no class has that name.
Vek::Class* ExpectRegisteredWithBases(const char* name, const std::vector<const char*>& bases);

// Reads a whole file; empty when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);
// The file's inode number (a file replaced by a rename gets a new one); 0
// when it cannot be read.
unsigned long InodeOf(const std::filesystem::path& path);

// Checks a table a test made against the readable dump stored at `stored`.
// With VEK_UPDATE_DUMPS set it writes the table there instead and returns
// true (the test then skips). On a difference it fails, naming the first
// line that differs, and keeps the new table at `fresh` for a look.
bool CheckStoredTable(const std::string& table, const std::filesystem::path& stored,
                      const std::filesystem::path& fresh);

}  // namespace VekTest
