// The daredevil record saved and loaded with its date to the second, its
// type under both property names, and the film widget's controls without a
// film.

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/object/property.h"
#include "game/gui/widgets/kry_daredevil.h"

#include <gtest/gtest.h>

namespace {

TEST(DaredevilRecord, SavedAndLoadedItKeepsItsDeathToTheSecond) {
    Vek::RefPtr<KryDaredevil> record(new KryDaredevil("Vessa", LumDateTime{2026, 12, 31, 23, 59, 58}, "a zombie"));
    record->m_Depth = 37;
    record->m_Type = 2;
    record->m_Level = 14;
    record->m_DiedInQuest = true;
    Vek::RefPtr<Vek::VectorFile> file(new Vek::VectorFile);
    Vek::BasicSerializator writer(file.Get(), false);
    ASSERT_TRUE(writer.SaveHierarchy(record.Get()));
    // Writing leaves the file's position behind the record, so it has to go back to the start
    // before the reader can find anything to load.
    file->Seek(0, 0);
    Vek::BasicSerializator reader(file.Get(), false);
    Vek::RefPtr<Vek::Object> loaded(reader.LoadHierarchy(nullptr, true, false));
    ASSERT_TRUE(loaded);
    // The loaded object arrives with a reference of its own and the RefPtr adds another. Giving up
    // the first leaves the RefPtr as sole owner; the null check above must come before this call.
    loaded->Release();
    auto* again = Vek::VekCast<KryDaredevil>(loaded.Get());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetName(), "Vessa");
    // The text runs from year to second without separators: 2026, 12, 31, 23, 59, 58.
    EXPECT_EQ(again->m_Date.ToString(), "20261231235958");
    EXPECT_EQ(again->m_Killer, "a zombie");
    EXPECT_EQ(again->m_Depth, 37);
    EXPECT_EQ(again->m_Type, 2);
    EXPECT_EQ(again->m_Level, 14);
    EXPECT_TRUE(again->m_DiedInQuest);
    // "Tileset" is the type's byte.
    Vek::ValueProperty* tileset = KryDaredevil::StaticGetClass()->FindValueProperty("Tileset");
    ASSERT_TRUE(tileset);
    EXPECT_EQ(tileset->GetValueString(again), "2");
    // Setting text through the property changes the field itself: it held 2, and "1" is parsed and
    // stored as the number 1.
    EXPECT_TRUE(tileset->SetValueString(again, "1"));
    EXPECT_EQ(again->m_Type, 1);
}

TEST(VideoWidget, WithoutAFilmItsControlsDoNothing) {
    Vek::RefPtr<KryVideoWidget> widget(new KryVideoWidget("film"));
    ASSERT_TRUE(widget->m_Player);
    EXPECT_EQ(widget->m_Player->GetName(), "video");
    widget->Resume();
    EXPECT_FALSE(widget->m_Player->m_Playing);
    widget->Pause();
    widget->Stop();
    EXPECT_FALSE(widget->m_Player->m_Paused);
    // The update still reports true with no film to advance.
    EXPECT_TRUE(widget->UpdateAt(0.05f, 0, 0, 0));
}

}  // namespace
