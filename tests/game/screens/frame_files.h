#pragma once
// Frame files made in the tests: child widgets by name, and a frame's export;
// the game's globals table from its text.

#include "engine/core/files/vector_file.h"
#include "engine/core/resources/data_matrix.h"
#include "engine/gui/gui_frame.h"
#include "game/app/kryvane_game.h"

#include <gtest/gtest.h>

#include <string>

namespace KryTest {

template <class T>
T* Child(Vek::GUIWidget* parent, const char* name, f32 x = 0, f32 y = 0) {
    Vek::RefPtr<T> made(new T(name));
    made->m_Position = {x, y, 0};
    parent->InsertObject(made.Get(), Vek::kGuiWidgets, 1);
    return made.Get();
}

inline std::string Exported(Vek::GUIFrame* frame) {
    Vek::RefPtr<Vek::VectorFile> file(Vek::VectorFile::Create());
    EXPECT_TRUE(frame->ExportToFile(0, file.Get()));
    return std::string(file->m_Data.begin(), file->m_Data.end());
}

// "Name;Value;" rows, one a line.
inline void LoadGlobals(KryvaneGame* game, const std::string& rows) {
    Vek::RefPtr<Vek::VectorFile> file(Vek::VectorFile::Create());
    file->Write(rows.data(), u32(rows.size()));
    file->Seek(0, 0);
    game->m_GlobalsTable = new Vek::DataMatrix("globals");
    game->m_GlobalsTable->Load(file.Get());
    game->OnTablesChanged();
}

}  // namespace KryTest
