#pragma once
// What the town NPC windows' frames share: the current character and the
// named widgets of a frame's tree.

#include "engine/gui/gui_widget.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"

namespace KryNpcKit {

inline KryCharacter* Hero() {
    KryvaneGame* game = KryvaneGame::Get();
    return game ? game->m_CurrentCharacter : nullptr;
}

// The first widget of the class and name in the tree below the parent.
template <class T>
T* Find(Vek::GUIWidget* parent, const char* name) {
    return parent ? Vek::VekCast<T>(parent->FindObject(VekString(name), T::StaticGetClass(), VEK_GROUP_MULTIPLE))
                  : nullptr;
}

}  // namespace KryNpcKit
