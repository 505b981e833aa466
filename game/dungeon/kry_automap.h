#pragma once
// The automap: a full-screen overview of the level that the map key, the
// pad's map button or the mouse wheel opens. It darkens the screen, zooms
// out around the camera and draws the walked trail, arrows where walked
// corridors lead on, the entrances, fountains, reached doors, the player,
// the tombstone, the prizes and the clear hints. While it is shown it can be
// panned and dragged, and it swallows the level's input.

#include "engine/core/object/object.h"
#include "engine/core/root/point.h"

#include <vector>

class KryDungeon;
class KryDungObj;

class KryAutomap {
public:
    enum State : s32 { kClosed = 0, kOpening = 1, kOpen = 2, kClosing = 3 };
    // The map key of the game's actions, the drag key and the movement keys.
    static constexpr u32 kDragAction = 0;
    static constexpr u32 kMapAction = 29;
    static constexpr u32 kMoveUp = 4, kMoveLeft = 5, kMoveDown = 6, kMoveRight = 7;

    KryAutomap();
    // Once per frame from the HUD layer while a level exists.
    void Update(VekTime dt, KryDungeon* level);
    // From the HUD layer's draw while the map is open at all.
    void Render(VekTime dt, KryDungeon* level);
    // The title from the open game: tileset, game number, level and levels.
    void BuildTitle();

    State m_State = kClosed;
    f32 m_Open = 0;
    f32 m_PanX = 0, m_PanY = 0;
    f32 m_Clock = 0;
    VekString m_Title;
    Vek::WeakPtr<KryDungObj> m_Tombstone;
    Vek::WeakPtr<KryDungObj> m_Entrance;
    Vek::WeakPtr<KryDungObj> m_SecondEntrance;
    std::vector<Vek::WeakPtr<KryDungObj>> m_Fountains;
    s32 m_LastCursorX = 0, m_LastCursorY = 0;
    f32 m_DragDistance = 0;
    f32 m_DragTime = 0;
    bool m_Dragging = false;
    bool m_Initialized = false;

private:
    void Initialize(KryDungeon* level);
    bool OpenTest(KryDungeon* level) const;
    bool CloseTest() const;
    void DrawArrows(KryDungeon* level);
};
