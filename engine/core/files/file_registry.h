#pragma once
// A registry kept in a small XML file, written whole after every change:
//
//   <?xml version="1.0" encoding="utf-8" ?>
//   <Lumhaven>
//       <global>
//           <AllowBigRes val="1" />
//       </global>
//   </Lumhaven>
//
// A UTF-8 byte-order mark is written only when the loaded file had one.

#include "engine/core/files/registry.h"

#include <memory>

class FileRegistry : public Registry {
public:
    // Loads the file at once; a missing, damaged or foreign file gives an
    // empty registry. A damaged or foreign file is kept under a ".corrupted"
    // name when the first change is written, never overwritten. While path
    // does not exist, the file at defaultsPath (a shipped default) is read in
    // its place; changes are always written to path.
    explicit FileRegistry(const VekString& path, const VekString& defaultsPath = VekString());
    ~FileRegistry() override;

    VekString GetValue(const VekString& key, const VekString& section, const VekString& defaultValue) override;
    std::vector<VekString> GetValues(const std::vector<VekString>& keys, const VekString& section,
                                     const VekString& defaultValue) override;
    // Writes the file unless the key already holds the value. Key parts that
    // cannot be XML element names are stored in an escaped form ("_-" and
    // the hexadecimal digits of their bytes) and listed as they were set.
    bool SetValue(const VekString& key, const VekString& value, const VekString& section) override;
    s32 SetValues(const std::vector<VekString>& keys, const std::vector<VekString>& values,
                  const VekString& section) override;
    bool RemoveValue(const VekString& key, const VekString& section) override;
    s32 RemoveValues(const std::vector<VekString>& keys, const VekString& section) override;
    std::vector<std::pair<VekString, VekString>> ListValues(const VekString& key, const VekString& section) override;
    std::vector<VekString> ListKeys(const VekString& key, const VekString& section) override;

    // a and b joined by one backslash, without leading or trailing backslashes.
    static VekString JoinPath(const VekString& a, const VekString& b);

    bool Load();
    bool Save();

private:
    struct Impl;
    std::unique_ptr<Impl> m_Impl;
};
