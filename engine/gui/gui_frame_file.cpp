// Frame files (".proto_frm"): the frame's own settings field by field, its
// widgets as object files. Numbers little-endian, strings a u32 byte count
// and the bytes, flags one byte. Written as version 3; versions 0 to 3 read.
//
//   u8 version; v2-3: u8 has-font; v1 always, v2-3 when set: font name;
//   f32 x, y, z, width, height; u32 filter colour; u8 fade background;
//   u8 close on Escape; name; label; u8 table flag; u32 child count; per
//   child "vEk", u8 1 and its object record tree; custom drawer class name;
//   v2-3: f32 blur, f32 desaturate, v0-1: u8 blur and desaturate switches;
//   u32 post-process colour; u32 no-shader fade colour; v3: u8 fake pad as
//   mouse (earlier versions mean on).
//
// The file is outside input: it is read whole, with every count and string
// checked against what is left, before the frame changes; a child record
// whose class is no widget is passed over unmade.

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/replacing_file.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/root/root.h"
#include "engine/graphics/text/font_manager.h"
#include "engine/gui/gui_fields.h"
#include "engine/gui/gui_frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace Vek {

namespace {

constexpr u8 kFrameFileVersion = 3;
const char kObjectFileHeader[4] = {'v', 'E', 'k', 1};
// The least a child takes: the object file header, a class name of one
// byte, the identity, an empty name, the block size and the child count.
constexpr s64 kLeastChildBytes = 4 + 5 + 4 + 4 + 4 + 4;

// What a frame file holds, read before anything is applied.
struct FrameFileData {
    bool m_HasFontName = false;
    VekString m_FontName;
    f32 m_Place[5] = {};
    Color m_FilterColor;
    bool m_FadeBackground = true;
    bool m_CloseOnEscape = true;
    VekString m_Name;
    VekString m_Label;
    bool m_Table = false;
    std::vector<RefPtr<GUIWidget>> m_Children;
    VekString m_CustomDrawer;
    f32 m_Blur = 0;
    f32 m_Desaturate = 0;
    Color m_PostProcessColor;
    Color m_NoShaderFadeColor;
    bool m_FakePadAsMouse = true;
};

// The blur and desaturate of versions 0-1 are switches.
void BlurFields(GUIFields& f, u8 version, f32& blur, f32& desaturate) {
    if (version >= 2) {
        f.F32(blur).F32(desaturate);
        return;
    }
    bool blurOn = blur > 0, desaturateOn = desaturate > 0;
    f.Bool(blurOn).Bool(desaturateOn);
    blur = blurOn ? 1.0f : 0.0f;
    desaturate = desaturateOn ? 1.0f : 0.0f;
}

// Reads one child's object file; false when the file is damaged there (a
// child that is only skipped answers true without a widget).
bool ReadChild(File* file, FrameFileData& data) {
    char header[4];
    const s32 start = file->Tell();
    if (file->Read(header, 4) != 4 || std::memcmp(header, kObjectFileHeader, 4) != 0) return false;
    file->Seek(start, 0);
    BasicSerializator ser(file, false);
    Object* loaded = ser.LoadHierarchyOfClass(GUIWidget::StaticGetClass(), true, false);
    if (loaded) {
        data.m_Children.emplace_back(VekCast<GUIWidget>(loaded));
        loaded->Release();
    }
    return !ser.IsDamaged();
}

bool Damaged(File* file, const char* what) {
    return LogFailure(kLogError, "GUIFrame::Import(%s) -> Damaged frame file (%s), nothing loaded",
                      file->GetName().c_str(), what);
}

// Frames read while a frame is read (a child window that reads its own frame
// file in its constructor): the files on the way, innermost last.
constexpr size_t kMostNestedFrameFiles = 8;
thread_local std::vector<VekString> t_FramesBeingRead;

struct FrameFileNesting {
    explicit FrameFileNesting(const VekString& name) { t_FramesBeingRead.push_back(name); }
    ~FrameFileNesting() { t_FramesBeingRead.pop_back(); }
};

// A place and size a frame can have: finite and well within the pixel range.
bool IsPlaceInRange(const f32 (&place)[5]) {
    for (f32 v : place)
        if (!std::isfinite(v) || std::fabs(v) > kLargestFrameCoordinate) return false;
    return true;
}

}  // namespace

bool GUIFrame::GetExportFlag(bool& flag) {
    flag = false;
    return true;
}

VekString GUIFrame::GetExportCaption(u32 format) { return format == 0 ? "Save frame" : VekString(); }

VekString GUIFrame::GetExportExtension(u32 format) { return format == 0 ? ".proto_frm" : VekString(); }

VekString GUIFrame::GetImportCaption(u32 format) { return format == 0 ? "Load frame" : VekString(); }

VekString GUIFrame::GetImportExtension(u32 format) { return format == 0 ? ".proto_frm" : VekString(); }

bool GUIFrame::Export(u32 format, const VekString& path) {
    if (format != 0) return false;
    RefPtr<ReplacingFile> file(ReplacingFile::Create(path, "GUIFrame::Export"));
    if (!file->IsOpen()) return false;
    if (ExportToFile(format, file.Get()) && file->Commit()) return true;
    file->Discard();
    return LogFailure(kLogError, "GUIFrame::Export(%s) -> Failed, the file was left as it was", path.c_str());
}

bool GUIFrame::ExportToFile(u32 format, File* file) {
    if (format != 0 || !file) return false;
    // The whole file is made in memory, the children first, so the count
    // written is that of the children that were saved.
    std::vector<RefPtr<VectorFile>> records;
    for (GUIWidget* child : m_Widgets) {
        if (!child->IsSerializable()) continue;
        RefPtr<VectorFile> record(VectorFile::Create());
        BasicSerializator ser(record.Get(), false);
        if (ser.SaveHierarchy(child)) records.push_back(record);
    }

    RefPtr<VectorFile> out(VectorFile::Create());
    GUIFields f(out.Get(), false);
    u8 version = kFrameFileVersion;
    VekString name = GetName(), label = GetLabel();
    u32 count = u32(records.size());
    f.U8(version).FontRef(m_Font);
    f.Floats(&m_Position.m_X, 1).Floats(&m_Position.m_Y, 1).Floats(&m_Position.m_Z, 1);
    f.Floats(&m_Size.m_X, 1).Floats(&m_Size.m_Y, 1);
    f.U32(m_FilterColor.m_Value).Bool(m_FadeBackground).Bool(m_CloseOnEscape).String(name).String(label).Bool(m_Table);
    f.U32(count);
    for (const RefPtr<VectorFile>& record : records) f.Bytes(record->m_Data.data(), u32(record->m_Data.size()));
    f.String(m_CustomDrawerName);
    BlurFields(f, version, m_Blur, m_Desaturate);
    f.U32(m_PostProcessColor.m_Value).U32(m_NoShaderFadeColor.m_Value).Bool(m_FakePadAsMouse);
    if (!f.Ok()) return false;
    const u32 size = u32(out->m_Data.size());
    return file->Write(out->m_Data.data(), size) == s32(size);
}

bool GUIFrame::Import(u32 format, const VekString& path) {
    if (format != 0) return false;
    File* file = Root::Get()->OpenFile(path, true);
    if (!file) return false;
    const bool ok = ImportFromFile(format, file);
    file->Release();
    return ok;
}

bool GUIFrame::ImportFromFile(u32 format, File* file) {
    if (format != 0 || !file) return false;
    const VekString& name = file->GetName();
    if (std::find(t_FramesBeingRead.begin(), t_FramesBeingRead.end(), name) != t_FramesBeingRead.end())
        return LogFailure(kLogError, "GUIFrame::Import(%s) -> the frame file nests itself, refused", name.c_str());
    if (t_FramesBeingRead.size() >= kMostNestedFrameFiles)
        return LogFailure(kLogError, "GUIFrame::Import(%s) -> frame files nested deeper than %d, refused", name.c_str(),
                          s32(kMostNestedFrameFiles));
    const FrameFileNesting nesting(name);
    GUIFields f(file, true);
    u8 version = 0;
    if (!f.U8(version).Ok()) return Damaged(file, "no version");
    if (version > kFrameFileVersion) return LogFailure(kLogError, "Frame import version error");

    FrameFileData data;
    if (version == 1) {
        data.m_HasFontName = true;
        f.String(data.m_FontName);
    } else if (version >= 2) {
        f.Bool(data.m_HasFontName);
        if (data.m_HasFontName) f.String(data.m_FontName);
    }
    f.Floats(data.m_Place, 5).U32(data.m_FilterColor.m_Value).Bool(data.m_FadeBackground).Bool(data.m_CloseOnEscape);
    if (f.Ok() && !IsPlaceInRange(data.m_Place)) return Damaged(file, "place or size out of range");
    f.String(data.m_Name).String(data.m_Label).Bool(data.m_Table);
    u32 count = 0;
    if (!f.U32(count).Ok()) return Damaged(file, "settings cut short");
    if (s64(count) * kLeastChildBytes > s64(file->GetSize()) - file->Tell()) return Damaged(file, "child count");
    for (u32 i = 0; i < count; ++i)
        if (!ReadChild(file, data)) return Damaged(file, "child record");
    f.String(data.m_CustomDrawer);
    BlurFields(f, version, data.m_Blur, data.m_Desaturate);
    f.U32(data.m_PostProcessColor.m_Value).U32(data.m_NoShaderFadeColor.m_Value);
    if (version >= 3) f.Bool(data.m_FakePadAsMouse);
    if (!f.Ok()) return Damaged(file, "settings after the children cut short");

    if (data.m_HasFontName) m_Font = FontManager::Get()->GetFont(data.m_FontName, false);
    m_Position = Point3D_f32(data.m_Place[0], data.m_Place[1], data.m_Place[2]);
    m_Size = Point2D_f32(data.m_Place[3], data.m_Place[4]);
    m_FilterColor = data.m_FilterColor;
    m_FadeBackground = data.m_FadeBackground;
    m_CloseOnEscape = data.m_CloseOnEscape;
    SetName(data.m_Name);
    SetLabel(data.m_Label);
    m_Table = data.m_Table;
    // Each goes to the front: the children end up in the reverse of file order.
    for (const RefPtr<GUIWidget>& child : data.m_Children) InsertObject(child.Get(), kGuiWidgets, 0);
    SetCustomDrawer(data.m_CustomDrawer);
    m_Blur = data.m_Blur;
    m_Desaturate = data.m_Desaturate;
    m_PostProcessColor = data.m_PostProcessColor;
    m_NoShaderFadeColor = data.m_NoShaderFadeColor;
    ApplyLoadedSettings(data.m_FakePadAsMouse);
    return true;
}

}  // namespace Vek
