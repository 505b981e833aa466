// The editor's XML sprite list:
//   <?xml version="1.0" ?>
//   <Texture Ver="1.0" SpritesNum="n" Width="w" Height="h">
//     <Sprite ID="0" x="0" y="0" Width="32" Height="32" xOrgin="16" yOrgin="16" />

#include "engine/core/files/xml_file.h"
#include "engine/core/root/root.h"
#include "engine/graphics/textures/texture.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <climits>

namespace Vek {

namespace {

// A decimal number: leading blanks and one sign, then digits up to the first
// other character; 0 without digits. False when the attribute is missing.
bool ReadNumber(const TiXmlElement* e, const char* name, s32& out) {
    const char* p = e->Attribute(name);
    if (!p) return false;
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    s64 v = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) v = std::min<s64>(v * 10 + (*p - '0'), s64(INT_MAX) + 1);
    v = negative ? -v : v;
    out = s32(std::clamp<s64>(v, INT_MIN, INT_MAX));
    return true;
}

constexpr s32 kMaxPosition = 1 << 24;
constexpr s32 kMaxSize = 0xFFFF;

}  // namespace

bool Texture::ExportSpriteList(File* file) {
    TiXmlDocument doc;
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    auto* root = new TiXmlElement("Texture");
    root->SetAttribute("Ver", "1.0");
    root->SetAttribute("SpritesNum", s32(m_Sprites.size()));
    root->SetAttribute("Width", s32(m_Width));
    root->SetAttribute("Height", s32(m_Height));
    doc.LinkEndChild(root);
    for (size_t i = 0; i < m_Sprites.size(); ++i) {
        const SpriteEntry& e = m_Sprites[i];
        auto* s = new TiXmlElement("Sprite");
        s->SetAttribute("ID", s32(i));
        s->SetAttribute("x", s32(f32(m_Width) * e.m_LeftU));
        s->SetAttribute("y", s32(f32(m_Height) * e.m_TopV));
        s->SetAttribute("Width", s32(e.Width()));
        s->SetAttribute("Height", s32(e.Height()));
        s->SetAttribute("xOrgin", s32(e.m_HotX));
        s->SetAttribute("yOrgin", s32(e.m_HotY));
        root->LinkEndChild(s);
    }
    TiXmlPrinter printer;
    doc.Accept(&printer);
    const std::string& text = printer.Str();
    return file->Write(text.data(), u32(text.size())) == s32(text.size());
}

bool Texture::ImportSpriteList(const VekString& path) {
    Root* log = Root::Get();
    TiXmlDocument doc;
    LoadXmlDocument(doc, path);
    const TiXmlElement* root = nullptr;
    for (const TiXmlNode* n = doc.FirstChild(); n && !root; n = n->NextSibling())
        if (n->ValueStr() == "Texture") root = n->ToElement();
    if (!root) {
        log->Log(kLogWarning, "Texture text file corrupted");
        return false;
    }
    s32 width = 0, height = 0, count = 0;
    bool ok = ReadNumber(root, "Width", width) && ReadNumber(root, "Height", height) &&
              ReadNumber(root, "SpritesNum", count);
    if (!ok || width < 1 || height < 1 || count < 1) {
        log->Log(kLogWarning, "Failed parsing texture sprite text file->..");
        return false;
    }
    if (u32(width) != m_Width || u32(height) != m_Height)
        log->Log(kLogInfo, "Texture::Import -> Texture of defferent size, sprites might not match...");

    // Built aside so that a broken element leaves the table as it was; the
    // stored count only sizes the reservation as far as elements exist.
    std::vector<SpriteEntry> sprites;
    size_t children = 0;
    for (const TiXmlElement* s = root->FirstChildElement(); s; s = s->NextSiblingElement()) ++children;
    sprites.reserve(std::min(children, size_t(count)));
    for (const TiXmlElement* s = root->FirstChildElement(); s; s = s->NextSiblingElement()) {
        s32 x = 0, y = 0, w = 0, h = 0, hx = 0, hy = 0;
        if (!ReadNumber(s, "x", x) || !ReadNumber(s, "y", y) || !ReadNumber(s, "Width", w) ||
            !ReadNumber(s, "Height", h) || !ReadNumber(s, "xOrgin", hx) || !ReadNumber(s, "yOrgin", hy)) {
            log->Log(kLogWarning, "Failed parsing texture sprite text file->..");
            return false;
        }
        // A rectangle of the largest sprite size at most, within a range
        // whose corners and sizes all fit the integer type.
        x = std::clamp(x, -kMaxPosition, kMaxPosition);
        y = std::clamp(y, -kMaxPosition, kMaxPosition);
        w = std::clamp(w, -kMaxSize, kMaxSize);
        h = std::clamp(h, -kMaxSize, kMaxSize);
        sprites.emplace_back();
        FillEntry(sprites.back(), x, y, x + w, y + h, hx, hy);
    }
    m_Sprites = std::move(sprites);
    return true;
}

}  // namespace Vek
