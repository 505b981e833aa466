#include "tools/content/frame_source.h"

#include "engine/core/files/basic_serializator.h"

#include "engine/core/files/vector_file.h"
#include "engine/core/object/property.h"
#include "engine/graphics/text/font_manager.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/gui/gui_frame.h"

#include <cmath>
#include <list>
#include <sstream>

namespace VekContent {

namespace {

using Vek::RefPtr;

std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

std::string Unquote(const std::string& s) {
    return s.size() >= 2 && s.front() == '"' && s.back() == '"' ? s.substr(1, s.size() - 2) : s;
}

// Comma-separated fields, numbers compared as numbers ("500" is "500.00").
bool SameValueText(const std::string& a, const std::string& b) {
    std::istringstream x(a), y(b);
    std::string fa, fb;
    for (;;) {
        const bool ga = bool(std::getline(x, fa, ',')), gb = bool(std::getline(y, fb, ','));
        if (ga != gb) return false;
        if (!ga) return true;
        fa = Trim(fa);
        fb = Trim(fb);
        f32 na = 0, nb = 0;
        if (ParseFloat(fa, na) && ParseFloat(fb, nb)) {
            if (std::fabs(na - nb) > 0.01f) return false;
        } else if (fa != fb) {
            return false;
        }
    }
}

// A property by its registered name: its display name, after its group
// path and a backslash when it has one ("Tooltip\Position").
Vek::ValueProperty* FindProperty(Vek::Object* obj, const VekString& name) {
    std::list<Vek::Class*> classes;
    obj->GetClass()->EnumBaseClasses(classes, true);
    classes.push_front(obj->GetClass());
    for (Vek::Class* cls : classes)
        for (Vek::ValueProperty* prop : cls->m_ValueProperties) {
            const VekString full = prop->m_GroupPath.empty() ? prop->GetName() : prop->m_GroupPath + "\\" + prop->GetName();
            if (full == name) return prop;
        }
    return nullptr;
}

// A widget made here takes its drawer's default font, which in this tool is
// the engine's debug font: it is cleared, so that the look that draws the
// widget in the program picks its own unless the source names a font.
void ClearDefaultFont(Vek::Object* obj) {
    Vek::ValueProperty* prop = FindProperty(obj, "Font");
    if (auto* pointer = dynamic_cast<Vek::TypedValueProperty<void*>*>(prop)) pointer->SetValue(obj, nullptr);
}

// Sets one property from its text form; a font property takes the font's name.
bool SetProperty(Context& ctx, const std::string& where, Vek::Object* obj, const VekString& name,
                 const VekString& value) {
    Vek::ValueProperty* prop = FindProperty(obj, name);
    if (!prop) return ctx.Error(where, obj->GetClassName() + " has no property '" + name + "'");
    if (auto* pointer = dynamic_cast<Vek::TypedValueProperty<void*>*>(prop)) {
        // Pointers to fonts and textures take the resource's name; the
        // resource must come from the packages, not a manager's stand-in.
        Vek::Object* resource = nullptr;
        if (name == "Font") resource = Vek::FontManager::Get()->GetFont(value, false);
        else if (name == "Texture" || name.ends_with("\\Texture"))
            resource = Vek::TextureManager::Get()->GetResource(value, false);
        else return ctx.Error(where, "'" + name + "' cannot be given as text");
        if (!resource || resource->GetName() != value)
            return ctx.Error(where, "the " + name + " " + value + " is not in the packages built so far");
        return pointer->SetValue(obj, static_cast<void*>(resource)) || ctx.Error(where, "'" + name + "' refused");
    }
    if (!prop->SetValueString(obj, value)) return ctx.Error(where, "'" + name + "' refused the value " + value);
    // The text form read back must be the value given, so a typing slip
    // (a colour of seven digits, a missing comma) cannot pass.
    const VekString back = prop->GetValueString(obj);
    if (!SameValueText(back, value))
        return ctx.Error(where, "'" + name + "' reads back as '" + back + "', not '" + value + "'");
    return true;
}

struct Parser {
    Context& m_Ctx;
    const std::string& m_Source;
    std::vector<std::string> m_Lines;
    size_t m_At = 0;
    // Object files keep the children in the described order.
    bool m_KeepOrder = false;

    std::string Where() const { return m_Source + ":" + std::to_string(m_At); }

    // Properties and child widgets up to the matching "end" (or the end of
    // the text for the frame itself).
    bool Body(Vek::GUIWidget* widget, bool isFrame) {
        bool ok = true;
        std::vector<RefPtr<Vek::GUIWidget>> children;
        while (m_At < m_Lines.size()) {
            const std::string line = Trim(m_Lines[m_At++]);
            if (line.empty() || line[0] == '#') continue;
            if (line == "end") {
                if (isFrame) ok = m_Ctx.Error(Where(), "'end' without a widget");
                else return Adopt(widget, children, false) && ok;
                continue;
            }
            if (line.rfind("widget ", 0) == 0) {
                std::istringstream words(line.substr(7));
                std::string cls, name;
                words >> cls;
                std::getline(words, name);
                name = Unquote(Trim(name));
                Vek::Class* c = Vek::Class::FindClass(cls);
                Vek::RefObj* made = c && !name.empty() ? c->CreateObject(name) : nullptr;
                RefPtr<Vek::GUIWidget> child(made ? Vek::VekCast<Vek::GUIWidget>(made) : nullptr);
                if (made && !child) made->Release();
                if (!child) {
                    ok = m_Ctx.Error(Where(), "'" + cls + "' is no widget class that can be made by name");
                    // Skip to the matching end.
                    Vek::RefPtr<Vek::GUIWidget> scratch(new Vek::GUIWidget("scratch"));
                    Body(scratch.Get(), false);
                    continue;
                }
                ClearDefaultFont(child.Get());
                ok &= Body(child.Get(), false);
                children.push_back(child);
                continue;
            }
            const size_t equals = line.find('=');
            if (equals == std::string::npos) {
                ok = m_Ctx.Error(Where(), "neither a property nor a widget: " + line);
                continue;
            }
            ok &= SetProperty(m_Ctx, Where(), widget, Trim(line.substr(0, equals)), Unquote(Trim(line.substr(equals + 1))));
        }
        if (!isFrame) return m_Ctx.Error(m_Source, "a widget lacks its 'end'");
        return Adopt(widget, children, true) && ok;
    }

    // A frame file is read back with each child put in front of the others,
    // so the frame takes them in reverse to keep the described order.
    bool Adopt(Vek::GUIWidget* parent, const std::vector<RefPtr<Vek::GUIWidget>>& children, bool isFrame) const {
        for (const RefPtr<Vek::GUIWidget>& child : children)
            parent->InsertObject(child.Get(), Vek::kGuiWidgets, isFrame && !m_KeepOrder ? 0 : 1);
        return true;
    }
};

}  // namespace

bool BuildFrame(Context& ctx, const VekString& entry, const std::string& source) {
    const std::string text = ctx.Read(source);
    if (text.empty()) return false;
    Parser parser{ctx, source, {}, 0};
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) parser.m_Lines.push_back(line);

    // The first line that is not a comment names the frame.
    std::string name;
    while (parser.m_At < parser.m_Lines.size()) {
        const std::string line = Trim(parser.m_Lines[parser.m_At++]);
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("frame ", 0) == 0) name = Unquote(Trim(line.substr(6)));
        break;
    }
    if (name.empty()) return ctx.Error(source, "does not start with 'frame \"name\"'");
    RefPtr<Vek::GUIFrame> frame(new Vek::GUIFrame(name));
    ClearDefaultFont(frame.Get());
    if (!parser.Body(frame.Get(), true)) return false;

    RefPtr<Vek::VectorFile> file(Vek::VectorFile::Create());
    if (!frame->ExportToFile(0, file.Get())) return ctx.Error(entry, "the frame export failed");
    return ctx.Write(entry, std::string(file->m_Data.begin(), file->m_Data.end()));
}

bool BuildWidgetObject(Context& ctx, const VekString& entry, const std::string& source) {
    const std::string text = ctx.Read(source);
    if (text.empty()) return false;
    Parser parser{ctx, source, {}, 0};
    parser.m_KeepOrder = true;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) parser.m_Lines.push_back(line);

    // The first line that is not a comment names the root's class and name.
    std::string cls, name;
    while (parser.m_At < parser.m_Lines.size()) {
        const std::string line = Trim(parser.m_Lines[parser.m_At++]);
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("object ", 0) == 0) {
            std::istringstream words(line.substr(7));
            words >> cls;
            std::getline(words, name);
            name = Unquote(Trim(name));
        }
        break;
    }
    Vek::Class* c = Vek::Class::FindClass(cls);
    Vek::RefObj* made = c && !name.empty() ? c->CreateObject(name) : nullptr;
    RefPtr<Vek::GUIWidget> root(made ? Vek::VekCast<Vek::GUIWidget>(made) : nullptr);
    if (made && !root) made->Release();
    if (!root) return ctx.Error(source, "does not start with 'object <widget class> \"name\"'");
    ClearDefaultFont(root.Get());
    if (!parser.Body(root.Get(), true)) return false;

    RefPtr<Vek::VectorFile> file(Vek::VectorFile::Create());
    Vek::BasicSerializator ser(file.Get(), false);
    if (!ser.SaveHierarchy(root.Get())) return ctx.Error(entry, "the object file could not be written");
    return ctx.Write(entry, std::string(file->m_Data.begin(), file->m_Data.end()));
}

}  // namespace VekContent
