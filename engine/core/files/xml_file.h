#pragma once
// XML documents read from files. The XML library (TinyXML 2.6.2) may step up
// to three bytes past the end of its text after a UTF-8 lead byte, so the
// text is parsed from a copy with room behind it, its line ends made single
// line feeds as the library's own file loading does.

#include "engine/core/types.h"

#include <string_view>

class TiXmlDocument;

namespace Vek {

// Parses the file into the document; false when it cannot be read (the
// document's error says so) or does not parse.
bool LoadXmlDocument(TiXmlDocument& document, const VekString& path);
// The same for text in memory.
bool ParseXmlDocument(TiXmlDocument& document, std::string_view text);

}  // namespace Vek
