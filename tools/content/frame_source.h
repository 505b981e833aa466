#pragma once
// Frame files (".proto_frm") from a text description, written by the
// frame's own export. A description (".frm") names the frame and its
// widgets, each widget of a registered widget class, with the values of
// their reflected properties in the properties' own text forms:
//
//   frame "msgbox"                 the frame's object name
//   Size = 500, 260                a property of the frame
//   Font = fonts\tiresias18pt.vek_fnt   font and texture properties take the name
//   widget GUIButton "btnOk"       a child widget (of the enclosing widget)
//     Position = 40, 190, 0
//     Label = wnd_btn_ok
//     widget GUISpriteWidget "icoComunity"   nested children
//     end
//   end
//
// "#" at the start of a line is a comment.

#include "engine/core/types.h"
#include "tools/content/content_context.h"

namespace VekContent {

bool BuildFrame(Context& ctx, const VekString& entry, const std::string& source);
// An object file of a widget tree ("object <widget class> "name"" and the
// same body), its children in the described order.
bool BuildWidgetObject(Context& ctx, const VekString& entry, const std::string& source);

}  // namespace VekContent
