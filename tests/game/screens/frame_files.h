#pragma once
// Frame files made in the tests: child widgets by name, and a frame's export.

#include "engine/core/files/vector_file.h"
#include "engine/gui/gui_frame.h"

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

}  // namespace KryTest
