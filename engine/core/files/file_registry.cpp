/*
 * Keeps string settings as a tree of nested XML elements, one element per backslash-separated key
 * part, with the value in an attribute. Construction loads the user's file, else the defaults,
 * else starts an empty tree. Lookups and changes join section and key into one path and walk the
 * tree in memory from the root element. A set that alters something, or a removal, writes the
 * whole document out at once, and to the user's path even when the tree came from the defaults. An
 * unusable user file is remembered at load and renamed by the first save, before the new one is
 * written.
 */
#include "engine/core/files/file_registry.h"

#include "engine/core/files/disk_file.h"
#include "engine/core/files/disk_utils.h"
#include "engine/core/files/xml_file.h"
#include "engine/core/root/root.h"

#include <tinyxml.h>

#include <cstring>

namespace {

using Vek::Root;

constexpr const char* kValueAttribute = "val";

// A string of backslashes only has no match; the minimum then turns npos into the full length, and
// the string ends up empty.
void StripLeading(VekString& s) { s.erase(0, std::min(s.find_first_not_of('\\'), s.size())); }

void StripTrailing(VekString& s) {
    size_t last = s.find_last_not_of('\\');
    s.erase(last == VekString::npos ? 0 : last + 1);
}

// Splits "head\tail" at its first backslash.
VekString TakeHead(VekString& rest) {
    // Without a backslash the head is the whole text and the rest becomes empty, which ends the
    // callers' loops. A doubled backslash inside a path yields an empty head, which is a key part
    // of its own.
    size_t at = rest.find('\\');
    VekString head = rest.substr(0, at);
    rest = at == VekString::npos ? VekString() : rest.substr(at + 1);
    return head;
}

// Whether the XML reader takes the text back as an element name: a letter,
// "_" or a byte of a multi-byte character first, then also digits, "-",
// "." and ":".
bool IsElementName(const VekString& name) {
    if (name.empty()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        // Unsigned, because a plain char may be negative for bytes from 0x80 up and would fail the
        // multi-byte test.
        unsigned char c = static_cast<unsigned char>(name[i]);
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
        bool later = (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':';
        if (!letter && !(i > 0 && later)) return false;
    }
    return true;
}

// A key part that is not an element name is stored as the mark followed by
// the hexadecimal digits of its bytes; so is a name that starts with the mark,
// so that every key reads back exactly as it was set.
constexpr char kEscapeMark[] = "_-";
constexpr size_t kEscapeMarkLength = sizeof(kEscapeMark) - 1;
constexpr char kHexDigits[] = "0123456789abcdef";

bool HasEscapeMark(const VekString& name) { return name.compare(0, kEscapeMarkLength, kEscapeMark) == 0; }

// "1" cannot start an element name, so it becomes "_-31"; "_-a" carries the mark itself and
// becomes "_-5f2d61". An empty part becomes the bare mark "_-", which KeyName turns back into an
// empty string.
VekString ElementName(const VekString& part) {
    if (IsElementName(part) && !HasEscapeMark(part)) return part;
    VekString escaped = kEscapeMark;
    for (unsigned char c : part) {
        escaped += kHexDigits[c >> 4];
        escaped += kHexDigits[c & 15];
    }
    return escaped;
}

// The key part an element stands for; a name that is not a well-formed
// escape is taken as it is.
VekString KeyName(const VekString& element) {
    if (!HasEscapeMark(element) || (element.size() - kEscapeMarkLength) % 2) return element;
    auto digit = [](char c) -> int {
        // strchr also finds the terminating zero, so a zero character is ruled out first;
        // otherwise it would count as digit 16. Only lowercase digits match, as ElementName writes
        // them.
        const char* at = c ? std::strchr(kHexDigits, c) : nullptr;
        return at ? int(at - kHexDigits) : -1;
    };
    VekString key;
    for (size_t i = kEscapeMarkLength; i < element.size(); i += 2) {
        const int high = digit(element[i]), low = digit(element[i + 1]);
        if (high < 0 || low < 0) return element;
        key += char(high * 16 + low);
    }
    return key;
}

}  // namespace

struct FileRegistry::Impl {
    VekString m_Path;
    VekString m_DefaultsPath;
    VekString m_RootName = "Lumhaven";
    std::unique_ptr<TiXmlDocument> m_Document;
    // The file on disk could not be used: it is moved aside before the first write.
    bool m_KeepOldFile = false;

    // The first child element, not the first child: the XML declaration comes before the root and
    // has to be passed over.
    TiXmlElement* RootElement() { return m_Document ? m_Document->FirstChildElement() : nullptr; }

    // An empty path answers the root element itself, which lets the list functions show the top
    // level. The walk stops with null at the first missing level and creates nothing.
    TiXmlElement* FindNode(const VekString& path) {
        TiXmlElement* node = RootElement();
        for (VekString rest = path; node && !rest.empty();) node = node->FirstChildElement(ElementName(TakeHead(rest)));
        return node;
    }

    // Unlike FindNode, refuses an empty path, so that no value is ever set on the root element.
    TiXmlElement* FindOrCreateNode(const VekString& path) {
        TiXmlElement* node = RootElement();
        if (path.empty() || !node) return nullptr;
        for (VekString rest = path; !rest.empty();) {
            const VekString head = ElementName(TakeHead(rest));
            TiXmlElement* child = node->FirstChildElement(head);
            // The parent owns the linked element from here on, so it is not deleted separately.
            node = child ? child : node->LinkEndChild(new TiXmlElement(head))->ToElement();
        }
        return node;
    }
};

FileRegistry::FileRegistry(const VekString& path, const VekString& defaultsPath) : m_Impl(std::make_unique<Impl>()) {
    m_Impl->m_Path = path;
    if (defaultsPath != path) m_Impl->m_DefaultsPath = defaultsPath;
    Load();
}

FileRegistry::~FileRegistry() = default;

// Strips both ends but not the inside: "\a\" and "\b\" give "a\b". An empty section leaves the key
// alone, and two empty parts give an empty path, which the get, set and remove functions reject.
VekString FileRegistry::JoinPath(const VekString& a, const VekString& b) {
    VekString joined = a;
    StripLeading(joined);
    StripTrailing(joined);
    VekString tail = b;
    StripLeading(tail);
    if (!tail.empty()) {
        if (!joined.empty()) joined += '\\';
        joined += tail;
    }
    StripTrailing(joined);
    return joined;
}

// The user's file wins whenever it exists, even if it then proves unusable; the defaults are read
// only when it is absent. True means that a file was taken over. After false the registry is still
// usable, with an empty root element in place.
bool FileRegistry::Load() {
    Impl& r = *m_Impl;
    const bool own = Vek::DiskUtils::Exists(r.m_Path);
    const bool shipped = !own && !r.m_DefaultsPath.empty() && Vek::DiskUtils::Exists(r.m_DefaultsPath);
    const VekString& source = shipped ? r.m_DefaultsPath : r.m_Path;
    r.m_Document = std::make_unique<TiXmlDocument>();
    const bool parsed = Vek::LoadXmlDocument(*r.m_Document, source);
    TiXmlElement* root = parsed ? r.RootElement() : nullptr;
    r.m_KeepOldFile = false;
    // A file that parses but has a different root element counts as unusable too, since its tree
    // would not be this registry's.
    if (root && root->ValueStr() == r.m_RootName) {
        if (shipped)
            Root::Get()->Log(Vek::kLogInfo, "FileRegistry::Load -> %s from the defaults of %s", r.m_Path.c_str(),
                             source.c_str());
        return true;
    }
    if (own || shipped) {
        // Only the user's own file is moved aside; a shipped default stays.
        r.m_KeepOldFile = own;
        Root::Get()->Log(Vek::kLogError,
                         "FileRegistry::Load -> %s cannot be used (%s); starting empty, the file is kept",
                         source.c_str(), parsed ? "another root element" : r.m_Document->ErrorDesc());
    }
    // A fresh document: nothing of the unusable file, byte-order mark included, carries over.
    r.m_Document = std::make_unique<TiXmlDocument>();
    // A first run has no file: only an unusable one is worth a warning.
    Root::Get()->Log(own || shipped ? Vek::kLogWarning : Vek::kLogInfo, "Loading registry: creating");
    // The root must exist before any key is set, because FindOrCreateNode creates levels below it
    // but not the root itself.
    r.m_Document->LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
    r.m_Document->LinkEndChild(new TiXmlElement(r.m_RootName));
    return false;
}

bool FileRegistry::Save() {
    Impl& r = *m_Impl;
    if (!r.m_Document) return false;
    const VekString parent = Vek::DiskUtils::GetParentPath(r.m_Path);
    // The result is not tested: an existing folder answers kDiskErrorExists, which is the normal
    // case, and a folder that is really missing makes the write below fail.
    if (!parent.empty()) Vek::DiskUtils::CreateDirectory(parent);
    if (r.m_KeepOldFile && Vek::DiskUtils::Exists(r.m_Path)) {
        const VekString suffix = Vek::DiskUtils::FindFreeSuffix({r.m_Path}, ".corrupted");
        // Giving up here leaves the old file untouched and the flag set, so the next save tries
        // the rename again. The first free name is taken: ".corrupted", then ".corrupted.1" and so
        // on.
        if (suffix.empty() || Vek::DiskUtils::RenameFile(r.m_Path, r.m_Path + suffix) != Vek::kDiskOk) {
            Root::Get()->Log(Vek::kLogError, "FileRegistry::Save() failed: %s could not be kept aside",
                             r.m_Path.c_str());
            return false;
        }
        Root::Get()->Log(Vek::kLogWarning, "FileRegistry::Save -> kept the unusable %s as %s", r.m_Path.c_str(),
                         (r.m_Path + suffix).c_str());
    }
    // Cleared only once the old file is out of the way; later saves then replace the registry's
    // own output directly.
    r.m_KeepOldFile = false;
    const bool ok = Vek::DiskUtils::WriteFileAtomically(
        r.m_Path, [&](Vek::DiskFile& file) { return r.m_Document->SaveFile(file.m_File.Handle()); });
    if (!ok) Root::Get()->Log(Vek::kLogError, "FileRegistry::Save() failed");
    return ok;
}

VekString FileRegistry::GetValue(const VekString& key, const VekString& section, const VekString& defaultValue) {
    const VekString path = JoinPath(section, key);
    if (!m_Impl->m_Document) Load();
    if (path.empty()) return defaultValue;
    TiXmlElement* node = m_Impl->FindNode(path);
    // Null means that the attribute is absent, as on an element that only groups others, and gives
    // the default. A stored empty string is a value and is returned as such.
    const std::string* value = node ? node->Attribute(std::string(kValueAttribute)) : nullptr;
    return value ? *value : defaultValue;
}

std::vector<VekString> FileRegistry::GetValues(const std::vector<VekString>& keys, const VekString& section,
                                               const VekString& defaultValue) {
    std::vector<VekString> values;
    for (const VekString& key : keys) values.push_back(GetValue(key, section, defaultValue));
    return values;
}

bool FileRegistry::SetValue(const VekString& key, const VekString& value, const VekString& section) {
    const VekString path = JoinPath(section, key);
    if (!m_Impl->m_Document) Load();
    if (path.empty()) return false;
    TiXmlElement* node = m_Impl->FindOrCreateNode(path);
    if (!node) return false;
    const std::string* old = node->Attribute(std::string(kValueAttribute));
    // Setting an unchanged value succeeds without touching the disk.
    if (old && *old == value) return true;
    node->SetAttribute(kValueAttribute, value);
    return Save();
}

// Pairs keys and values by index and carries on after a failure. Values beyond the last key are
// ignored, and a changed value costs one save of the whole file.
s32 FileRegistry::SetValues(const std::vector<VekString>& keys, const std::vector<VekString>& values,
                            const VekString& section) {
    s32 failed = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i >= values.size()) {
            Root::Get()->Log(Vek::kLogError, "FileRegistry::SetValues -> no value for the key %s",
                             JoinPath(section, keys[i]).c_str());
            ++failed;
        } else if (!SetValue(keys[i], values[i], section)) {
            ++failed;
        }
    }
    return failed;
}

// Takes out the element with everything below it: removing "a" also removes "a\b". A key that does
// not exist answers false and nothing is saved.
bool FileRegistry::RemoveValue(const VekString& key, const VekString& section) {
    const VekString path = JoinPath(section, key);
    if (!m_Impl->m_Document) Load();
    if (path.empty()) return false;
    TiXmlElement* node = m_Impl->FindNode(path);
    if (!node || !node->Parent()) return false;
    // RemoveChild deletes the element, so node must not be used after this line.
    node->Parent()->RemoveChild(node);
    return Save();
}

s32 FileRegistry::RemoveValues(const std::vector<VekString>& keys, const VekString& section) {
    s32 failed = 0;
    for (const VekString& key : keys)
        if (!RemoveValue(key, section)) ++failed;
    return failed;
}

// Looks at direct children only, and passes over those without a value of their own. An empty
// section and key list the top level; a missing node gives an empty list.
std::vector<std::pair<VekString, VekString>> FileRegistry::ListValues(const VekString& key,
                                                                      const VekString& section) {
    const VekString path = JoinPath(section, key);
    if (!m_Impl->m_Document) Load();
    std::vector<std::pair<VekString, VekString>> out;
    TiXmlElement* node = m_Impl->FindNode(path);
    for (TiXmlElement* c = node ? node->FirstChildElement() : nullptr; c; c = c->NextSiblingElement())
        if (const std::string* value = c->Attribute(std::string(kValueAttribute)))
            out.emplace_back(KeyName(c->ValueStr()), *value);
    return out;
}

// Also names children that carry no value, which ListValues leaves out: with "a" holding a value
// and "b" only grouping others, this gives both and ListValues just "a".
std::vector<VekString> FileRegistry::ListKeys(const VekString& key, const VekString& section) {
    const VekString path = JoinPath(section, key);
    if (!m_Impl->m_Document) Load();
    std::vector<VekString> out;
    TiXmlElement* node = m_Impl->FindNode(path);
    for (TiXmlElement* c = node ? node->FirstChildElement() : nullptr; c; c = c->NextSiblingElement())
        out.push_back(KeyName(c->ValueStr()));
    return out;
}
