/*
 * Moves each field through Bytes or String, which pick the serializator or the file and the
 * direction; the other methods are built on these two. m_Ok is sticky: after the first failure
 * later calls transfer nothing, so a caller may chain a whole record and test Ok() once.
 */
#include "engine/gui/gui_fields.h"

#include "engine/core/files/file.h"
#include "engine/core/files/object_serializator.h"
#include "engine/graphics/text/font_manager.h"
#include "engine/graphics/textures/texture_manager.h"

namespace Vek {

// A null source starts with m_Ok false, so Bytes and String return before they touch it.
GUIFields::GUIFields(ObjectSerializator* ser) : m_Ser(ser), m_Loading(ser && ser->IsLoading()) { m_Ok = ser; }

GUIFields::GUIFields(File* file, bool loading) : m_File(file), m_Loading(loading) { m_Ok = file; }

GUIFields& GUIFields::Bytes(void* data, u32 count) {
    if (!m_Ok) return *this;
    if (m_Ser)
        m_Ok = m_Ser->SerializeBytes(data, count) == count;
    else
        m_Ok = (m_Loading ? m_File->Read(data, count) : m_File->Write(data, count)) == s32(count);
    return *this;
}

GUIFields& GUIFields::Bool(bool& v) {
    u8 b = v ? 1 : 0;
    U8(b);
    if (m_Ok && m_Loading) v = b != 0;
    return *this;
}

GUIFields& GUIFields::String(VekString& text) {
    if (!m_Ok) return *this;
    if (m_Ser)
        m_Ok = m_Ser->SerializeString(text);
    else
        m_Ok = m_Loading ? m_File->ReadString(text) : m_File->WriteString(text);
    return *this;
}

GUIFields& GUIFields::FontName(RefPtr<Font>& font) {
    VekString name = font ? font->GetName() : VekString();
    String(name);
    if (m_Ok && m_Loading) font = FontManager::Get()->GetFont(name, false);
    return *this;
}

GUIFields& GUIFields::FontRef(RefPtr<Font>& font) {
    bool has = font.Get() != nullptr;
    Bool(has);
    if (!m_Ok) return *this;
    if (has) return FontName(font);
    if (m_Loading) font = nullptr;
    return *this;
}

GUIFields& GUIFields::TextureRef(RefPtr<Texture>& texture) {
    bool has = texture.Get() != nullptr;
    Bool(has);
    VekString name = has && !m_Loading ? texture->GetName() : VekString();
    // After a failed flag, has may still be true from the old texture; String then returns at
    // once.
    if (has) String(name);
    if (!m_Ok || !m_Loading) return *this;
    if (!has) {
        texture = nullptr;
        return *this;
    }
    // The manager's reference becomes the handle's.
    Texture* t = TextureManager::Get()->GetResource(name, true);
    // Assigned before the Release below: the other way round the count could reach zero before the
    // handle holds its own reference.
    texture = t;
    if (t) t->Release();
    return *this;
}

}  // namespace Vek
