#include "tools/content/gate_source.h"

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/vector_file.h"
#include "launcher/menu/lum_logo_gate.h"

#include <cstdio>

namespace VekContent {

namespace {

bool WriteTree(Context& ctx, const VekString& entry, Vek::Object* root) {
    Vek::RefPtr<Vek::VectorFile> file(Vek::VectorFile::Create());
    Vek::BasicSerializator ser(file.Get(), false);
    if (!ser.SaveHierarchy(root)) return ctx.Error(entry, "cannot be saved");
    return ctx.Write(entry, std::string(file->m_Data.begin(), file->m_Data.end()));
}

}  // namespace

bool BuildGate(Context& ctx, const VekString& entry, f32 duration, const std::vector<std::string>& points) {
    Vek::RefPtr<LumLogoGate> gate(new LumLogoGate("gate"));
    gate->m_Duration = duration;
    // A loaded gate holds its points in the reverse of the file's order: the
    // file lists them last first, so that the gate draws them as listed.
    for (auto it = points.rbegin(); it != points.rend(); ++it) {
        f32 x = 0, y = 0, w = 0;
        if (std::sscanf(it->c_str(), "%f,%f,%f", &x, &y, &w) != 3) return ctx.Error(entry, "bad gate point " + *it);
        Vek::RefPtr<LumGPoint> point(new LumGPoint("point"));
        point->m_Pos = Vek::Point2D_f32(x, y);
        point->m_Width = w;
        gate->InsertObject(point.Get(), LumLogoGate::kNavPoints, 1);
    }
    return WriteTree(ctx, entry, gate.Get());
}

}  // namespace VekContent
