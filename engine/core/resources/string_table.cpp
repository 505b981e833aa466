/*
 * Parses string files into a table of texts, looks texts up by id, and fills numbered
 * placeholders. Load reads the whole file into memory and runs a parser over it. The parser's
 * helpers all move one shared cursor, and a false result from the text helpers means the data
 * ended inside a string. Parsing and lookup share the same map slots, so a placeholder made by a
 * lookup is overwritten in place by a later load. The character check loads a file into a
 * temporary table and compares its code points with a fixed set.
 */
#include "engine/core/resources/string_table.h"

#include "engine/core/files/file.h"
#include "engine/core/files/text_utils.h"
#include "engine/core/resources/text_reader.h"
#include "engine/core/root/root.h"

#include <cstring>
#include <unordered_set>

namespace Vek {

namespace {

// The characters every standard font has (repeated letters do not matter).
const char kStandardCharacters[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!()'\",.?¡¿+-%=#$&/*~`@$^_[]{};:<>©®ÙÛÜŸÀÂÆÇÉÈÊËÏÎÔŒÄÖÜẞÀÈÉÌÒÓÙĄĆĘŁŃÓŚŹŻÃÁÀÂÇÉÊÍÕÓÔÚÜÁÉÍÑÓÚÜÚŮÝŽÁČĎÉĚÍŇÓŘŠŤÉËÏÓÖÜÄÅÉÖÅÆÉØÄÅÖÁÉÍÖÓŐÜÚŰÅÆÂÉÈÊØÓÒÔÇĞIİÖŞÜùûüÿàâæçéèêëïîôœäöüßàèéìòóùąćęłńóśźżãáàâçéêíõóôúüáéíñóúüúůýžáčďéěíňóřšťéëïóöüäåéöåæéøäåöáéíöóőüúűåæâéèêøóòôçğıöşü1234567890";

// Counted in bytes. A longer name only draws a warning and is still stored.
const size_t kMaxNameLength = 64;

// Lower-case digits do not count, so ^FF0000 is a colour code and ^ff0000 is a syntax error.
bool IsUpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// One string file being parsed.
class StringFileParser {
public:
    // Only a reference to the name and pointers into the data are kept, so both must outlive the
    // parser.
    StringFileParser(StringTable& table, const VekString& fileName, const VekString& data)
        : m_Table(table), m_FileName(fileName), m_Cursor(data) {}

    s32 Run() {
        static const char kBom[] = "\xEF\xBB\xBF";
        // Left in place, the byte order mark would become part of the first string name.
        if (m_Cursor.Left() >= 3 && std::memcmp(m_Cursor.m_Pos, kBom, 3) == 0) m_Cursor.m_Pos += 3;
        s32 count = 0;
        while (TextReader::SkipSpaceAndComments(m_Cursor)) {
            // The name ends at '=' or white space, so a="x" and a = "x" both define a. A '#'
            // inside a name does not start a comment.
            const char* start = m_Cursor.m_Pos;
            while (!m_Cursor.AtEnd() && *m_Cursor.m_Pos != '=' && !IsBlank(*m_Cursor.m_Pos)) ++m_Cursor.m_Pos;
            VekString name(start, m_Cursor.m_Pos);
            // The cursor stands on a character that is not blank, so the name is empty only when
            // the statement begins with '='.
            if (name.empty()) {
                Warn("%s -> Bad file syntax. Statement must start with a string name.", m_FileName.c_str());
                break;
            }
            if (name.size() > kMaxNameLength)
                Warn("%s -> %s string name is over 64 characters long. Please consider using shorter names...",
                     m_FileName.c_str(), name.c_str());
            // Data that ends after a name or after its '=' stops the loop without a message.
            if (!TextReader::SkipSpaceAndComments(m_Cursor)) break;
            if (m_Cursor.Peek() != '=') {
                Warn("%s -> Bad file syntax. Statement <%s> must be followed by a = sign (", m_FileName.c_str(),
                     name.c_str());
                break;
            }
            ++m_Cursor.m_Pos;
            if (!TextReader::SkipSpaceAndComments(m_Cursor)) break;
            if (m_Cursor.Peek() != '"') {
                Warn("%s -> Bad file syntax. String definition <%s> must start with \"", m_FileName.c_str(),
                     name.c_str());
                break;
            }
            ++m_Cursor.m_Pos;
            VekString text;
            // The text is read before the map is touched, so an unfinished string leaves no entry
            // and keeps any earlier definition.
            if (!ReadText(name, text)) {
                Error("%s-> Bad file synatx. End of file in string <%s>", m_FileName.c_str(), name.c_str());
                break;
            }
            // A new id gets a null slot here, filled at once below. A known id keeps its string
            // object, so references from GetString stay valid and show the new text.
            std::unique_ptr<VekString>& slot = m_Table.m_Strings[name];
            if (slot)
                *slot = text;
            else
                slot = std::make_unique<VekString>(std::move(text));
            // Set only after a statement is stored, so an error message names the last good
            // statement before the fault.
            m_LastName = name;
            ++count;
        }
        return count;
    }

private:
    template <class... A>
    void Warn(const char* format, A... args) {
        Root::Get()->Log(kLogWarning, format, args...);
        Root::Get()->Log(kLogError, "Last name %s", m_LastName.c_str());
    }
    template <class... A>
    void Error(const char* format, A... args) {
        Root::Get()->Log(kLogError, format, args...);
        Root::Get()->Log(kLogError, "Last name %s", m_LastName.c_str());
    }

    // Reads up to the closing quote; false when the file ends first.
    bool ReadText(const VekString& name, VekString& text) {
        // Reset for each text, so invalid bytes are reported at most once per string.
        m_BadUtf8Reported = false;
        for (;;) {
            if (m_Cursor.AtEnd()) return false;
            char c = *m_Cursor.m_Pos;
            if (c == '"') {
                ++m_Cursor.m_Pos;
                return true;
            }
            if (c == '\n' || c == '\r') {
                if (!FoldLineBreak(name, text)) return false;
                continue;
            }
            if (c != '\\') {
                CopyCharacter(name, text);
                continue;
            }
            char next = m_Cursor.PeekAt(1);
            // A backslash as the last byte cannot belong to a closed string. The peek above is
            // harmless there because it gives 0 past the end.
            if (m_Cursor.Left() < 2) return false;
            if (next == '"') {
                text += '"';
                m_Cursor.m_Pos += 2;
            } else if (next == 'n' || next == 't') {
                text += next == 'n' ? '\n' : '\t';
                m_Cursor.m_Pos += 2;
                if (!AfterLineEscape(name, text)) return false;
            } else {
                // Markup such as \1 or \m stays for the formatter and the renderer.
                text += '\\';
                // Only the backslash is consumed; the next byte goes through the loop again. For
                // \1 the digit is then copied as text. For two backslashes and a quote, the second
                // backslash escapes the quote, so the string stays open.
                ++m_Cursor.m_Pos;
            }
        }
    }

    // Right after \n or \t: a colour code, another escape, or one character
    // taken as text whatever it is.
    bool AfterLineEscape(const VekString& name, VekString& text) {
        if (m_Cursor.AtEnd()) return false;
        char c = *m_Cursor.m_Pos;
        // Left for ReadText, so \n\n gives two line feeds.
        if (c == '\\') return true;
        if (c == '\n' || c == '\r') return FoldLineBreak(name, text);
        if (c != '^') {
            // A quote directly after \n or \t therefore becomes text and does not close the
            // string.
            CopyCharacter(name, text);
            return true;
        }
        if (m_Cursor.PeekAt(1) == '^') {
            text += "^^";
            m_Cursor.m_Pos += 2;
            return true;
        }
        // A colour code is '^' and six digits, seven bytes. Only a '^' directly after \n or \t is
        // checked; elsewhere it is copied like other characters.
        if (m_Cursor.Left() < 7) return false;
        bool valid = true;
        for (size_t i = 1; i < 7; ++i) valid = valid && IsUpperHex(m_Cursor.m_Pos[i]);
        if (valid)
            text.append(m_Cursor.m_Pos, 7);
        else
            Error(" %s Bad file synatx. Bad color syntax", m_FileName.c_str());
        // Passed over in both cases, so a bad code is logged and leaves nothing in the text, while
        // reading goes on behind it.
        m_Cursor.m_Pos += 7;
        return true;
    }

    // A line break inside a text becomes one space; white space and comment
    // lines after it are skipped and the next character is taken as text.
    bool FoldLineBreak(const VekString& name, VekString& text) {
        // For ab, a line break, an indented comment line and then cd, the result is "ab cd". With
        // CR LF the CR is consumed here and the LF is skipped as white space, so there is still
        // one space.
        text += ' ';
        ++m_Cursor.m_Pos;
        if (!TextReader::SkipSpaceAndComments(m_Cursor)) return false;
        CopyCharacter(name, text);
        return true;
    }

    // One whole UTF-8 sequence; a byte that starts no valid sequence is dropped.
    void CopyCharacter(const VekString& name, VekString& text) {
        const char* start = m_Cursor.m_Pos;
        u32 codePoint = 0;
        if (TextReader::NextCodePoint(m_Cursor, codePoint)) {
            // A successful decode has moved the cursor, so start to m_Pos spans the whole
            // sequence.
            text.append(start, m_Cursor.m_Pos);
            return;
        }
        // The decoder leaves the cursor unmoved on failure; without this step ReadText would loop
        // forever on the same byte.
        ++m_Cursor.m_Pos;
        if (m_BadUtf8Reported) return;
        m_BadUtf8Reported = true;
        Root::Get()->Log(kLogWarning, "%s -> Bad file syntax. Invalid UTF-8 in string <%s>, bytes dropped",
                         m_FileName.c_str(), name.c_str());
    }

    StringTable& m_Table;
    const VekString& m_FileName;
    TextCursor m_Cursor;
    VekString m_LastName;
    bool m_BadUtf8Reported = false;
};

}  // namespace

s32 StringTable::Load(File* file) {
    if (!file || file->GetSize() <= 0) return -1;
    file->Seek(0, 0);
    // These locals live until Run returns, as the parser's reference and cursor need.
    const VekString data = file->ReadToEnd();
    const VekString fileName = file->GetName();
    return StringFileParser(*this, fileName, data).Run();
}

const VekString& StringTable::GetString(const VekString& id) {
    // Looking up an unknown id adds an entry: afterwards HasString is true for it and Size has
    // grown by one.
    std::unique_ptr<VekString>& slot = m_Strings[id];
    if (!slot) slot = std::make_unique<VekString>("String not found:" + id);
    return *slot;
}

std::set<u32> StringTable::CollectCodePoints() const {
    std::set<u32> codePoints;
    for (const auto& entry : m_Strings) {
        // Relies on no slot staying null. Load and GetString both fill a slot as soon as they
        // create it, and other code that writes the public map must do the same.
        TextCursor cursor(*entry.second);
        // A placeholder text contains the caller's id, which may hold invalid UTF-8, so bad bytes
        // are stepped over singly.
        while (!cursor.AtEnd()) {
            u32 codePoint = 0;
            if (TextReader::NextCodePoint(cursor, codePoint))
                codePoints.insert(codePoint);
            else
                ++cursor.m_Pos;
        }
    }
    return codePoints;
}

bool StringTable::UsesOnlyStandardCharacters(const VekString& path) {
    StringTable table;
    // A file that cannot be opened, or an empty one, leaves the table without texts, and the
    // answer is then true.
    if (File* file = Root::Get()->OpenFile(path, true)) {
        table.Load(file);
        file->Release();
    }
    for (u32 codePoint : table.CollectCodePoints())
        if (!IsStandardCharacter(codePoint)) return false;
    return true;
}

bool IsStandardCharacter(u32 codePoint) {
    static const std::unordered_set<u32> standard = [] {
        // Added by hand because the literal holds none of them. The backslash is needed since the
        // parser leaves markup such as \1 in the texts.
        std::unordered_set<u32> set = {'\t', '\n', '\r', ' ', '\\'};
        // The -1 leaves out the terminating zero, which would otherwise enter the set as code
        // point 0.
        TextCursor cursor(kStandardCharacters, kStandardCharacters + sizeof kStandardCharacters - 1);
        u32 c = 0;
        while (TextReader::NextCodePoint(cursor, c)) set.insert(c);
        return set;
    }();
    return standard.count(codePoint) != 0;
}

// With the arguments "5" and "3", "\2 of \1" gives "3 of 5". The array must hold at least count
// entries. A backslash before anything but 1 to 9 is copied unchanged.
const VekString& FormatTextArgs(std::string_view text, s32 count, const std::string_view* args) {
    thread_local VekString result = [] {
        VekString s;
        s.reserve(1024);
        return s;
    }();
    // Built apart first: the text or an argument may be an earlier call's
    // result (a nested call), which lives in this same string.
    std::string out;
    out.reserve(text.size() + 64);
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\\' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            s32 index = text[i + 1] - '1';
            if (index < count) out += args[index];
            // Skips the digit even when the argument is missing, so an unused marker vanishes
            // completely.
            ++i;
            continue;
        }
        out += c;
    }
    result.assign(out.data(), out.size());
    return result;
}

}  // namespace Vek
