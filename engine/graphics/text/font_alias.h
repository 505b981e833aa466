#pragma once
// A font file that only names another font: the font manager answers the
// linked font under the alias's name too. The alias itself draws nothing.

#include "engine/graphics/text/font.h"

namespace Vek {

class FontAlias : public Font {
    VEK_DECLARE_CLASS(FontAlias)
    explicit FontAlias(const VekString& name = VekString("unnamed")) : Font(name) {}

    // Version 1 and the linked name; the font metrics are not stored.
    bool Serialize(ObjectSerializator* ser) override;

    VekString GetLinkedFont() const { return m_LinkedFont; }
    void SetLinkedFont(const VekString& name) { m_LinkedFont = name; }

    VekString m_LinkedFont;
};

}  // namespace Vek
