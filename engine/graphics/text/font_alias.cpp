/*
 * Saves and loads a version byte followed by the linked name, and publishes that name as a
 * property; following the link is the font manager's work.
 */
#include "engine/graphics/text/font_alias.h"

#include "engine/core/files/object_serializator.h"
#include "engine/core/object/property.h"
#include "engine/graphics/text/font_manager.h"

namespace Vek {

namespace {

void RegisterFontAliasProps(CppClass* c) {
    c->AddValueProperty(MakeGetSetProp<&FontAlias::GetLinkedFont, &FontAlias::SetLinkedFont>("Linked font"));
}

constexpr u8 kFontAliasVersion = 1;

}  // namespace

VEK_IMPLEMENT_CLASS(FontAlias, "FontAlias",
                    ClassSpec<FontAlias>().ByName().Stored().Manager(&FontManagerGetter).Props(&RegisterFontAliasProps)
                        .Base<Font>())

bool FontAlias::Serialize(ObjectSerializator* ser) {
    u8 version = kFontAliasVersion;
    if (ser->SerializeBytes(&version, 1) != 1) return false;
    // When saving, the byte goes out as set above; when loading, it holds what the file gave, so
    // only then can it differ.
    if (ser->IsLoading() && version != kFontAliasVersion) return false;
    return ser->SerializeString(m_LinkedFont);
}

}  // namespace Vek
