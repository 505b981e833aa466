#pragma once
// The dungeon's objects on the hero fixture's game level, read through the
// running game as in the program: scripted clicks on the hovered object,
// scripted frames, and whole level files saved and loaded again.

#include "game/dungeon/kry_dungeon.h"
#include "tests/game/creatures/hero_fixture.h"

#include "engine/graphics/textures/texture.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace KryTest {

class ObjectsTest : public HeroLevelTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Adds the object to the level (no placement test); the object.
    template <class T>
    T* Add(T* obj) {
        Vek::RefPtr<T> hold(obj);
        return m_Dungeon->AddObject(obj, false) ? obj : nullptr;
    }
    // n frames of dt.
    void Frames(f32 dt, int n);
    // The cursor on the object as the level's hovered object, a click, a frame.
    void ClickOn(KryDungObj* obj, f32 dt = 0.05f);
    // The level's objects of the exact class.
    template <class T>
    std::vector<T*> All(KryDungeonBase* d = nullptr) {
        std::vector<T*> out;
        (d ? d : m_Dungeon.Get())->ForEachObject([&](KryDungObj* o) {
            if (KryIsExactly(o, T::StaticGetClass()->GetName().c_str())) out.push_back(static_cast<T*>(o));
        });
        return out;
    }
    // n updates of the object alone (the others stand still), while it is in the level.
    void Step(KryDungObj* obj, f32 dt, int n);
    // Every object out of the level but the hero.
    void OnlyHero();
    // Out of the level and gone.
    void Remove(KryDungObj* obj);
    // The floating texts in the level.
    std::vector<std::string> Texts();
    // The level saved and read into a new game level; null when the load fails.
    Vek::RefPtr<KryDungeon> Reload();
    // Replaces dungeon globals (and globals) with the values.
    void UseGlobals(const std::map<std::string, f32>& values);
    // A texture of count sprites, the listed ones w x h with their hot spot
    // at the middle of the bottom edge.
    static Vek::RefPtr<Vek::Texture> SpriteSheet(const char* name, u32 count, std::initializer_list<u32> sprites,
                                                 u16 w, u16 h);
    // The object's record written and read into a new object of its class;
    // null when either fails.
    template <class T>
    Vek::RefPtr<T> CopyByRecord(T* obj) {
        Vek::RefPtr<T> copy(new T());
        return CopyRecord(obj, copy.Get()) ? copy : Vek::RefPtr<T>();
    }
    bool CopyRecord(KryDungObj* from, KryDungObj* to);

    bool m_InstalledGame = false;
};

}  // namespace KryTest
