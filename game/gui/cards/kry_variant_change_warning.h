#pragma once
// The question before the variant of an item card that still holds charges
// is changed: the change ends its charges (paid back as gold but for the
// insane mode). The caller marks the box and swaps its frame to it.

#include "engine/core/object/ref_obj.h"
#include "engine/core/types.h"

namespace Vek {
class GUIFrame;
struct SpriteInfoArray;
}  // namespace Vek
class KryItemCard;
class LumMessageBox2;

namespace KryVariantChangeWarning {

// The new box (not shown yet), or null without a card.
Vek::RefPtr<LumMessageBox2> Show(Vek::GUIFrame* owner, KryItemCard* card);
// The message: the charges and the gold they give back, or the insane mode's text.
VekString BuildText(KryItemCard* card);
// The text's two inline icons: the gold coin and the card's drop sprite 24 pixels high.
Vek::RefPtr<Vek::SpriteInfoArray> BuildIcons(KryItemCard* card);

}  // namespace KryVariantChangeWarning
