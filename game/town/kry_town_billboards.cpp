/*
 * Draws and animates the town's flat pictures, which stand at their own depths and shift as the
 * camera moves between its frames. Loading fills the frames, the layers and the crows;
 * SetCameraFrames then picks the two frames to blend, Update moves the billboard between them and
 * handles the cursor, and Render draws it. Special billboards build on that base with their own
 * glide, glow, effects, clicks or figure. The renderer's state is shared between billboards drawn
 * one after another, so primitive kind and blend mode are put back after effects and glows. Clicks
 * reach the town as target numbers.
 */
#include "game/town/kry_town_billboards.h"

#include "engine/core/object/property.h"
#include "engine/core/root/easing.h"
#include "engine/core/root/noise.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/polygon_texture_manager.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/graphics/transforms.h"
#include "engine/particles/effect_manager.h"
#include "engine/particles/particle_io.h"
#include "engine/platform/media/sound_manager.h"
#include "engine/platform/media/sound_stream.h"
#include "game/generation/kry_record_io.h"
#include "game/town/kry_town.h"
#include "game/town/kry_town_sky.h"
#include "launcher/core/lum_app.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

namespace G = Vek::Graphics;

constexpr const char* kPolyFolder = "textures\\town_poly\\";
// One rate for the moon, the mountains and the cathedral, so these far pictures trail the camera
// together.
constexpr f32 kGlideOmega = 6.6666665f;
// The cursor over what can be clicked, and the one the town leaves alone.
constexpr s32 kHoverCursor = 105;
constexpr s32 kPlainCursor = 102;

void RegisterFrameProps(Vek::CppClass* c) {
    using F = KryTownBillboardFrame;
    c->AddValueProperty(new Vek::MemberProp<Vek::Point3D_f32>("Position", Vek::MemberOffset(&F::m_Position)));
    c->AddValueProperty(new Vek::MemberProp<f32>("Width", Vek::MemberOffset(&F::m_Width)));
    c->AddValueProperty(new Vek::MemberProp<f32>("Height", Vek::MemberOffset(&F::m_Height)));
    c->AddValueProperty(new Vek::MemberProp<f32>("FogPower", Vek::MemberOffset(&F::m_FogPower)));
}

void RegisterBillboardProps(Vek::CppClass* c) {
    using B = KrYTownBillboard;
    // Group 0 is the frame group the constructor sets up; the two indices have to agree.
    c->AddGroupProperty(new Vek::GroupProperty("Frames", 0, 0, KryTownBillboardFrame::StaticGetClass()));
    c->AddValueProperty(new Vek::MemberProp<bool>("Render", Vek::MemberOffset(&B::m_RenderOn)));
    c->AddValueProperty(new Vek::MemberProp<bool>("Update", Vek::MemberOffset(&B::m_UpdateOn)));
}

// Clamped before the cast, because a float outside the range of u8 has no defined result.
// Fractions are cut: 191.25 becomes 191.
u8 Byte(f32 v) { return u8(std::clamp(v, 0.0f, 255.0f)); }

u32 Argb(u8 a, u8 r, u8 g, u8 b) { return u32(a) << 24 | u32(r) << 16 | u32(g) << 8 | b; }

bool Finite(const Vek::Point3D_f32& p) { return std::isfinite(p.m_X) && std::isfinite(p.m_Y) && std::isfinite(p.m_Z); }

void PlaySound(const char* name, f32 pitch = 1.0f) {
    if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists())
        sounds->PlaySound(VekString(name), 1.0f, 0, pitch);
}

bool InputFree() { return !Vek::Root::Get()->GetInput().m_InputBlocked; }

// A billboard's effect at its depth: its particles as quads, then back to
// the billboards' triangle lists.
void DrawEffect(Vek::EffectInstObj& effect, VekTime dt) {
    G::SetPrimitiveKind(0);
    G::SetTextureCombineMode(1);
    effect.Render(dt);
    G::SetPrimitiveKind(1);
    G::SetBlendMode(1);
    // KrYTownBillboard::Render does not choose a combine mode itself, so its fogged layers depend
    // on mode 2 being in force after an effect.
    G::SetTextureCombineMode(2);
}

// The layers each billboard's name stands for (texture, polygon, glow, light, scale, hidden).
struct LayerRow {
    const char* m_Name;
    const char* m_File;
    s32 m_Polygon;
    bool m_Glow;
    // Index of the town light whose strength a glowing layer takes through GlowAlpha; it has no
    // effect on a layer that does not glow.
    u8 m_Light;
    // Multiplies the billboard's art scale, for pictures stored smaller than they are shown.
    f32 m_Scale;
    bool m_Hidden;
};
// Rows of one name become layers in this order, and later ones are drawn over earlier ones. They
// must name the same file, since a billboard holds a single texture and AddLayer would replace it
// for the earlier layers too.
constexpr LayerRow kLayerTable[] = {
    {"chsel_bill_8", "chsel1.ptx", 4, false, 0, 1.0f, false},
    {"chsel_bill_5", "chsel2.ptx", 1, false, 0, 1.0f, false},
    {"chsel_bill_3", "chsel3.ptx", 1, false, 0, 1.0f, false},
    {"chsel_bill_2", "chsel2.ptx", 12, false, 0, 1.0f, true},
    {"chsel_bill_2a", "chsel2.ptx", 12, false, 0, 1.0f, true},
    {"town_bill_2", "town2.ptx", 1, false, 0, 1.0f, false},
    {"town_bill_2", "town2.ptx", 2, true, 2, 1.0f, false},
    {"town_bill_4", "town2.ptx", 14, false, 0, 1.0f, false},
    {"town_bill_4", "town2.ptx", 15, true, 3, 1.0f, false},
    {"town_bill_4", "town2.ptx", 16, true, 1, 1.0f, false},
    {"town_bill_7", "town4.ptx", 1, false, 0, 1.0f, false},
    {"town_bill_7", "town4.ptx", 2, true, 3, 4.0f, false},
    {"town_bill_8", "town3.ptx", 15, false, 0, 1.0f, false},
    {"cath_bill_3", "cathedral1.ptx", 2, false, 0, 2.0f, false},
    {"cath_bill_3", "cathedral1.ptx", 3, false, 0, 2.0f, false},
    {"cath_bill_3", "cathedral1.ptx", 4, false, 0, 2.0f, false},
    {"cath_bill_3", "cathedral1.ptx", 1, false, 0, 1.0f, false},
    {"cath_bill_3", "cathedral1.ptx", 26, true, 4, 2.0f, false},
    {"cath_bill_4", "cathedral2.ptx", 1, false, 0, 2.0f, false},
    {"Moon", "cathedral2.ptx", 5, false, 0, 1.0f, false},
};

// The crows by billboard name: perch (town units), texture, first polygon, slot.
struct CrowRow {
    const char* m_Name;
    f32 m_X, m_Y;
    const char* m_File;
    s32 m_Polygon;
    // The place in the crow song, 0 to 5; -1 marks a crow that only caws random notes.
    s8 m_Slot;
};
// A billboard gets one crow for each row with its name: six for "town_bill_7", which carry the
// song, and two for "chsel_tree_0", which do not.
constexpr CrowRow kCrowTable[] = {
    {"town_bill_7", 500, -585, "crows.ptx", 1, 0},    {"town_bill_7", 900, -585, "crows.ptx", 1, 1},
    {"town_bill_7", 1400, -585, "crows.ptx", 1, 2},   {"town_bill_7", 1750, -585, "crows.ptx", 1, 3},
    {"town_bill_7", 2150, -585, "crows.ptx", 1, 4},   {"town_bill_7", 2550, -585, "crows.ptx", 1, 5},
    {"chsel_tree_0", -3350, 190, "crows.ptx", 1, -1}, {"chsel_tree_0", -3230, 40, "crows.ptx", 1, -1},
};

}  // namespace

VEK_IMPLEMENT_CLASS(
    KryTownBillboardFrame, "KryTownBillboardFrame",
    Vek::ClassSpec<KryTownBillboardFrame>().ByName().Stored().Props(&RegisterFrameProps).Base<Vek::Object>())
VEK_IMPLEMENT_CLASS(
    KrYTownBillboard, "KrYTownBillboard",
    Vek::ClassSpec<KrYTownBillboard>().ByName().Stored().Props(&RegisterBillboardProps).Base<Vek::Object>())
VEK_IMPLEMENT_CLASS(KrYTownSkyBillboard, "KrYTownSkyBillboard",
                    Vek::ClassSpec<KrYTownSkyBillboard>().ByName().Stored().Base<KrYTownBillboard>())
VEK_IMPLEMENT_CLASS(KrYTownMoonBillboard, "KrYTownMoonBillboard",
                    Vek::ClassSpec<KrYTownMoonBillboard>().ByName().Stored().Base<KrYTownBillboard>())
VEK_IMPLEMENT_CLASS(KrYTownMountainsBillboard, "KrYTownMountainsBillboard",
                    Vek::ClassSpec<KrYTownMountainsBillboard>().ByName().Stored().Base<KrYTownBillboard>())
VEK_IMPLEMENT_CLASS(KrYTownHeroBillboard, "KrYTownHeroBillboard",
                    Vek::ClassSpec<KrYTownHeroBillboard>().ByName().Stored().Base<KrYTownBillboard>())
VEK_IMPLEMENT_CLASS(KrYTownCathedralBillboard, "KrYTownCathedralBillboard",
                    Vek::ClassSpec<KrYTownCathedralBillboard>().ByName().Stored().Base<KrYTownBillboard>())
VEK_IMPLEMENT_CLASS(KrYTownPortalBillboard, "KrYTownPortalBillboard",
                    Vek::ClassSpec<KrYTownPortalBillboard>().ByName().Stored().Base<KrYTownBillboard>())
VEK_IMPLEMENT_CLASS(KrYTownCharacterBillboard, "KrYTownCharacterBillboard",
                    Vek::ClassSpec<KrYTownCharacterBillboard>().ByName().Stored().Base<KrYTownBillboard>())
VEK_IMPLEMENT_CLASS(KrYTownHealerBillboard, "KrYTownHealerBillboard",
                    Vek::ClassSpec<KrYTownHealerBillboard>().ByName().Stored().Base<KrYTownCharacterBillboard>())
VEK_IMPLEMENT_CLASS(KrYTownBarmaidBillboard, "KrYTownBarmaidBillboard",
                    Vek::ClassSpec<KrYTownBarmaidBillboard>().ByName().Stored().Base<KrYTownCharacterBillboard>())
VEK_IMPLEMENT_CLASS(KrYTownGypsyBillboard, "KrYTownGypsyBillboard",
                    Vek::ClassSpec<KrYTownGypsyBillboard>().ByName().Stored().Base<KrYTownCharacterBillboard>())
VEK_IMPLEMENT_CLASS(KrYTownSageBillboard, "KrYTownSageBillboard",
                    Vek::ClassSpec<KrYTownSageBillboard>().ByName().Stored().Base<KrYTownCharacterBillboard>())

// ---- frame ---------------------------------------------------------------------------

KryTownBillboardFrame::KryTownBillboardFrame(const VekString& name) : Vek::Object(name) {}

// The frame takes over the camera frame's name, so SetCameraFrames can still match by name when
// the pointer is gone. A null frame clears the master and leaves the name.
void KryTownBillboardFrame::SetMasterFrame(KryTownCameraFrame* frame) {
    m_Master = frame;
    if (frame) SetName(frame->GetName());
}

// Clip points are percentages of the billboard's picture, held to 0..100; an index above 3 is
// ignored. The owning billboard works out its clip quad again at once, as it keeps a result made
// from these points.
void KryTownBillboardFrame::SetClipPoint(u32 i, Vek::Point2D_f32 p) {
    if (i >= 4) return;
    m_Clip[i] = Vek::Point2D_f32(std::clamp(p.m_X, 0.0f, 100.0f), std::clamp(p.m_Y, 0.0f, 100.0f));
    if (auto* billboard =
            static_cast<KrYTownBillboard*>(FindParent(VekString(), KrYTownBillboard::StaticGetClass(), true)))
        billboard->UpdateClipQuad();
}

// The same calls read and write, so their order is the stored format: a field moved or added here
// needs a new version number. On loading, numbers that are not finite make the whole frame fail.
bool KryTownBillboardFrame::Serialize(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    if (!io.Version(1, 1, 1)) {
        Vek::Log(Vek::kLogError, "KryTownBillboardFrame::Serialize -> wrong version");
        return false;
    }
    io.F32(m_FogPower);
    for (Vek::Point2D_f32& p : m_Clip) io.Point(p);
    io.Point(m_Position).F32(m_Width).F32(m_Height);
    if (!io.Loading() && !m_Master) Vek::Log(Vek::kLogWarning, "No master frame. That's wierd");
    // On loading the pointer goes into m_LoadedMaster only; PostLoad turns it into the real
    // master.
    KryRecordIO::Pointer(io, m_Master.Get(), m_LoadedMaster);
    if (!io.Ok()) return false;
    if (io.Loading()) {
        const bool finite =
            Finite(m_Position) && std::isfinite(m_Width) && std::isfinite(m_Height) && std::isfinite(m_FogPower);
        if (!finite) {
            Vek::Log(Vek::kLogError, "KryTownBillboardFrame::Serialize -> a value of %s is not a number",
                     GetName().c_str());
            return false;
        }
        // Stored points pass through the setter so that values outside 0..100 are clamped as well.
        for (u32 i = 0; i < 4; ++i) SetClipPoint(i, m_Clip[i]);
    }
    return true;
}

// The master is set only now because SetMasterFrame reads its name, which needs a loaded object.
// The temporary pointer is dropped so that it is not applied twice.
void KryTownBillboardFrame::PostLoad() {
    Vek::Object::PostLoad();
    if (m_LoadedMaster) SetMasterFrame(m_LoadedMaster);
    m_LoadedMaster = nullptr;
}

// ---- billboard ----------------------------------------------------------------------------

KrYTownBillboard::KrYTownBillboard(const VekString& name) : Vek::DynGroupHelper<Vek::Object>(name) {
    SetGroupCount(1);
    SetGroup(0, &m_FrameGroup);
    // The billboard owns its frames, and they are saved along with it through the group.
    m_FrameGroup.m_Flags = Vek::kGroupHoldsRefs | Vek::kGroupSerialized;
}

// The town keeps plain pointers to the singing crows, so each one is struck from its list before
// m_Crows frees it.
KrYTownBillboard::~KrYTownBillboard() {
    if (m_Town)
        for (auto& c : m_Crows) m_Town->ForgetCrow(c.get());
}

// Starts from an empty list, so a second call replaces the crows instead of doubling them.
void KrYTownBillboard::CreateCrows() {
    m_Crows.clear();
    for (const CrowRow& row : kCrowTable)
        if (GetName() == row.m_Name) {
            m_Crows.push_back(std::make_unique<KryTownCrow>());
            m_Crows.back()->Init(this, {row.m_X, row.m_Y, 0}, row.m_Polygon, row.m_Slot,
                                 VekString(kPolyFolder) + row.m_File);
        }
}

void KrYTownBillboard::UpdateCrows(f32 dt) {
    for (auto& c : m_Crows) c->Update(dt);
}

void KrYTownBillboard::DrawCrows(f32 s) {
    for (auto& c : m_Crows) c->Draw(s);
}

// Second pass over the crows, after the layers: only active ones are drawn in front of the
// picture, while DrawCrows has already drawn its part behind it.
void KrYTownBillboard::DrawCrowsFront(f32 s) {
    for (auto& c : m_Crows)
        if (c->m_Active) c->DrawFront(s);
}

// The cached opaque rows describe the old texture and go with it. An empty path, or no texture
// manager, leaves the billboard without a texture, and DrawPoly then draws nothing.
void KrYTownBillboard::SetPolygonTexture(const VekString& path) {
    m_TexturePath = path;
    m_Texture = nullptr;
    m_OpaqueFrom.clear();
    if (path.empty()) return;
    if (Vek::PolygonTextureManager* manager = Vek::PolygonTextureManager::Get()) {
        m_Texture = manager->GetResource(path, true);
        // m_Texture holds a reference of its own, so the one that came with GetResource is given
        // back.
        if (m_Texture) m_Texture->Release();
    }
}

bool KrYTownBillboard::Serialize(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    if (!io.Version(1, 1, 1)) {
        Vek::Log(Vek::kLogError, "KrYTownBillboard::Serialize -> wrong version");
        return false;
    }
    // The path is read into a local so that loading goes through SetPolygonTexture, which also
    // fetches the texture; setting the member alone would leave the two out of step.
    VekString path = m_TexturePath;
    io.Point(m_Pos).F32(m_Width).F32(m_Height).S32(m_RefWidth).String(path).U32(m_PolygonNumber);
    if (!io.Ok()) return false;
    if (io.Loading()) {
        // Bad numbers are refused here, before the texture is fetched and before the frames are
        // read.
        if (!Finite(m_Pos) || !std::isfinite(m_Width) || !std::isfinite(m_Height) || m_RefWidth <= 0) {
            Vek::Log(Vek::kLogError, "KrYTownBillboard::Serialize -> %s has a place or size out of range",
                     GetName().c_str());
            return false;
        }
        SetPolygonTexture(path);
    }
    Vek::DynGroupHelper<Vek::Object>::Serialize(ser);
    return true;
}

// The order matters: the frames give the billboard its place and layers, then the crows are made
// for it, and they are attached last, when m_Town is known. Without a town above it the billboard
// keeps a null m_Town, which the methods below test for.
void KrYTownBillboard::PostLoad() {
    Vek::DynGroupHelper<Vek::Object>::PostLoad();
    if (auto* town = static_cast<KryTown*>(FindParent(VekString(), KryTown::StaticGetClass(), true))) m_Town = town;
    InitFromFrames();
    CreateCrows();
    for (auto& c : m_Crows) c->AttachToTown(m_Town);
}

// Light numbers above 4 become 4. The opaque rows are cached by layer index, so a new layer
// empties that cache, and the texture is fetched again only if the file differs from the present
// one.
void KrYTownBillboard::AddLayer(s32 polygon, bool glow, u8 light, bool hidden, const char* file, f32 scale) {
    m_Layers.push_back({polygon, glow, scale, u8(std::min<u8>(light, 4)), hidden});
    m_OpaqueFrom.clear();
    const VekString path = VekString(kPolyFolder) + file;
    if (!m_Texture || m_TexturePath != path) SetPolygonTexture(path);
}

void KrYTownBillboard::SetupLayers() {
    for (const LayerRow& row : kLayerTable)
        if (GetName() == row.m_Name)
            AddLayer(row.m_Polygon, row.m_Glow, row.m_Light, row.m_Hidden, row.m_File, row.m_Scale);
}

// Builds the layers afresh and starts the billboard at the frame named "Hero", or at the first
// frame if there is none. Without frames it keeps its loaded place and size. m_To is left alone,
// so blending waits until SetCameraFrames has found both ends.
void KrYTownBillboard::InitFromFrames() {
    m_Layers.clear();
    m_OpaqueFrom.clear();
    SetupLayers();
    KryTownBillboardFrame* first = nullptr;
    for (KryTownBillboardFrame* f : GetFrames()) {
        if (!first) first = f;
        if (f->GetName() == "Hero") first = f;
    }
    if (!first) return;
    m_From = first;
    SetPosition(first->m_Position);
    m_Width = first->m_Width;
    m_Height = first->m_Height;
}

// Records the present place, size and fog as a new frame. The name "frame" lasts only until
// SetMasterFrame puts the camera frame's name in its stead.
void KrYTownBillboard::AddFrameForCameraFrame(KryTownCameraFrame* frame) {
    Vek::RefPtr<KryTownBillboardFrame> f(new KryTownBillboardFrame("frame"));
    f->m_FogPower = m_Fog;
    f->m_Height = m_Height;
    f->m_Position = m_Pos;
    f->m_Width = m_Width;
    f->SetMasterFrame(frame);
    InsertObject(f.Get(), 0, 0);
}

// A camera frame with no match among the billboard's frames leaves the earlier m_From or m_To in
// place. The clip quad comes last because it is built from the position set just before.
void KrYTownBillboard::SetCameraFrames(KryTownCameraFrame* from, KryTownCameraFrame* to, bool snap, f32 t) {
    for (KryTownBillboardFrame* f : GetFrames()) {
        // A frame bears the name of its camera frame; the name serves where
        // the master did not come back.
        const bool isFrom = f->GetMasterFrame() ? f->GetMasterFrame() == from : from && f->GetName() == from->GetName();
        const bool isTo = f->GetMasterFrame() ? f->GetMasterFrame() == to : to && f->GetName() == to->GetName();
        if (isFrom) m_From = f;
        if (isTo) m_To = f;
    }
    SetInterpolation(t, snap);
    m_ClipT = t;
    UpdateClipQuad();
}

// Turns the blended percentages into town points, measured from the left and bottom edges. With
// the centre at x 1000, a width of 200 and a clip x of 25 at both ends, left is 900 and the point
// lies at 950. It has to run again whenever the place or the blend changes.
void KrYTownBillboard::UpdateClipQuad() {
    if (!m_From || !m_To) return;
    const f32 left = m_Pos.m_X - m_Width / 2, bottom = m_Pos.m_Y - m_Height / 2;
    for (u32 i = 0; i < 4; ++i) {
        const Vek::Point2D_f32 &a = m_From->m_Clip[i], &b = m_To->m_Clip[i];
        const f32 u = a.m_X / 100 + (b.m_X / 100 - a.m_X / 100) * m_ClipT;
        const f32 v = a.m_Y / 100 + (b.m_Y / 100 - a.m_Y / 100) * m_ClipT;
        m_ClipQuad[i] = Vek::Point3D_f32(left + u * m_Width, bottom + v * m_Height, m_Pos.m_Z);
    }
}

void KrYTownBillboard::SetClipPlanes() {
    if (!m_Town) return;
    const Vek::Point3D_f32& e = m_Town->GetEye();
    GfxVector3 corners[4];
    for (u32 i = 0; i < 4; ++i) corners[i] = GfxVector3{m_ClipQuad[i].m_X, m_ClipQuad[i].m_Y, m_ClipQuad[i].m_Z};
    // Each plane passes through the eye, so on the screen the cut follows the quad's edges
    // whatever the depth of what is drawn.
    G::PlanesThroughEye(GfxVector3{e.m_X, e.m_Y, e.m_Z}, corners, m_ClipPlanes);
    G::SetClipPlanes(m_ClipPlanes);
}

void KrYTownBillboard::ClipWhenAsked() {
    if (m_Town && m_Town->m_Clipping) SetClipPlanes();
}

// Stores the blended fog at once but only hands back the place, so that gliding billboards can
// move there slowly. A fog of 0.2 and 0.6 at t 0.25 gives 0.3. False means that an end is missing
// and nothing was changed.
bool KrYTownBillboard::Interpolated(f32 t, Vek::Point3D_f32& at) {
    if (!m_From || !m_To) return false;
    const KryTownBillboardFrame &a = *m_From, &b = *m_To;
    if (m_From == m_To) {
        at = a.m_Position;
        m_Fog = a.m_FogPower;
        return true;
    }
    at = Vek::Point3D_f32(a.m_Position.m_X + (b.m_Position.m_X - a.m_Position.m_X) * t,
                          a.m_Position.m_Y + (b.m_Position.m_Y - a.m_Position.m_Y) * t,
                          a.m_Position.m_Z + (b.m_Position.m_Z - a.m_Position.m_Z) * t);
    m_Fog = a.m_FogPower + (b.m_FogPower - a.m_FogPower) * t;
    return true;
}

// The plain billboard jumps to the blended place; the gliding ones and the cathedral override this
// to set a target instead.
void KrYTownBillboard::SetInterpolation(f32 t, bool) {
    if (Vek::Point3D_f32 at; Interpolated(t, at)) SetPosition(at);
}

// With updates off the crows stand still too. A billboard with a single frame has nothing to
// blend, and an unchanged t would give the same place, so both skip the work.
bool KrYTownBillboard::Update(VekTime dt, f32 t) {
    if (!m_UpdateOn) return true;
    if (m_FrameGroup.Size() != 1 && t != m_T) {
        SetInterpolation(t, false);
        m_ClipT = t;
        UpdateClipQuad();
    }
    m_T = t;
    UpdateCrows(dt);
    return true;
}

// The corners are offsets from the billboard's centre, projected at its depth. They may come in
// any order, as the smaller and larger screen values are sorted out here; points on the edge count
// as inside.
bool KrYTownBillboard::CursorIn(const Vek::Point2D_f32& a, const Vek::Point2D_f32& b) const {
    if (!m_Town) return false;
    const Vek::Point2D_f32 p = m_Town->Project({m_Pos.m_X + a.m_X, m_Pos.m_Y + a.m_Y, m_Pos.m_Z});
    const Vek::Point2D_f32 q = m_Town->Project({m_Pos.m_X + b.m_X, m_Pos.m_Y + b.m_Y, m_Pos.m_Z});
    const Vek::InputState& input = Vek::Root::Get()->GetInput();
    const f32 x = f32(input.m_CursorX), y = f32(input.m_CursorY);
    return x >= std::min(p.m_X, q.m_X) && x <= std::max(p.m_X, q.m_X) && y >= std::min(p.m_Y, q.m_Y) &&
           y <= std::max(p.m_Y, q.m_Y);
}

// Finds the band of fully opaque rows at the foot of a polygon's picture and gives its first row.
// With 100 rows of which the last 30 are opaque the answer is 70. The full height means no such
// band, and -1 that it could not be measured.
s32 KrYTownBillboard::OpaqueRowsFrom(Vek::PolygonTexture& texture, u32 n) {
    const Vek::PolygonTexture::Polygon* p = texture.GetPolygon(n);
    Vek::Texture* image = texture.GetTexture();
    if (!p || !image || !image->GetDeviceTexture() || p->m_MaxX <= p->m_MinX || p->m_MaxY <= p->m_MinY) return -1;
    const s32 w = p->m_MaxX - p->m_MinX, h = p->m_MaxY - p->m_MinY;
    const f32 tw = f32(texture.GetWidth()), th = f32(texture.GetHeight());
    // Rows of the image say something about the drawn shape only if each vertex shows the texel at
    // its own place. A stretched or shifted mapping, off by more than 0.01 texel, is given up.
    for (const Vek::PolygonTexture::Vertex& v : p->m_Vertices)
        if (std::abs(v.m_U * tw - f32(p->m_MinX + v.m_X)) > 0.01f ||
            std::abs(v.m_V * th - f32(p->m_MinY + v.m_Y)) > 0.01f)
            return -1;
    Vek::PixelBuffer pixels{u32(w), u32(h)};
    if (pixels.Empty() ||
        !G::CopyImageFromTexture(pixels, image->GetDeviceTexture(), p->m_MinX, p->m_MinY, u32(w), u32(h)))
        return -1;
    // Climbs from the bottom row and stops at the first one holding a pixel whose alpha is not
    // 255.
    s32 from = h;
    for (; from > 0; --from) {
        const u32* row = &pixels.m_Pixels[size_t(from - 1) * size_t(w)];
        if (!std::all_of(row, row + w, [](u32 c) { return c >> 24 == 0xFF; })) break;
    }
    // The triangles must draw the band: its points, every few texels and on
    // its edges, lie on them.
    constexpr s32 kStep = 4;
    // The loops run one step past the end and min pulls that step back, so the edge itself is
    // tested: a width of 10 gives 0, 4, 8 and 10. One point outside the triangles discards the
    // band.
    for (s32 y = from; y < h + kStep; y += kStep)
        for (s32 x = 0; x < w + kStep; x += kStep)
            if (from < h && !texture.IsPointInPoly(n, std::min(x, w), std::min(y, h), f32(p->m_HalfWidth),
                                                   f32(p->m_HalfHeight), 0, 1, 1))
                return h;
    return from;
}

// Gives the screen row from which this billboard hides everything down to the bottom, or the
// screen height if it hides nothing. Only a plain KrYTownBillboard is judged, since derived
// classes draw in their own way, and neither a clipped one nor one less than a unit ahead of the
// eye counts.
f32 KrYTownBillboard::OpaqueViewTop(const Vek::Point3D_f32& eye) const {
    const f32 w = f32(Vek::Root::Get()->GetScreenWidth()), h = f32(Vek::Root::Get()->GetScreenHeight());
    if (!m_Town || !m_RenderOn || !m_Texture || m_Town->m_Clipping || GetClass() != StaticGetClass() ||
        m_Pos.m_Z - eye.m_Z < 1.0f)
        return h;
    // The value -2 marks a layer not yet measured, so reading pixels back happens once per layer
    // until the texture or the layers change.
    m_OpaqueFrom.resize(m_Layers.size(), -2);
    f32 top = h;
    for (size_t i = 0; i < m_Layers.size(); ++i) {
        const Layer& layer = m_Layers[i];
        // A glow only adds light and a hidden layer is not drawn, so neither can cover what lies
        // behind.
        if (layer.m_Hidden || layer.m_Glow || layer.m_Polygon < 0) continue;
        if (m_OpaqueFrom[i] == -2) m_OpaqueFrom[i] = OpaqueRowsFrom(*m_Texture, u32(layer.m_Polygon));
        const Vek::PolygonTexture::Polygon* p = m_Texture->GetPolygon(u32(layer.m_Polygon));
        if (m_OpaqueFrom[i] < 0 || !p || m_OpaqueFrom[i] >= p->m_MaxY - p->m_MinY) continue;
        // Drawn at the billboard's place, scaled by k and mirrored upright;
        // a row more for the linear filter's reach.
        const f32 k = layer.m_Scale * ArtScale();
        const f32 left = m_Pos.m_X - f32(p->m_HalfWidth) * k;
        const f32 right = m_Pos.m_X + f32(p->m_MaxX - p->m_MinX - p->m_HalfWidth) * k;
        const f32 upper = m_Pos.m_Y - f32(m_OpaqueFrom[i] + 1 - p->m_HalfHeight) * k;
        const f32 lower = m_Pos.m_Y - f32(p->m_MaxY - p->m_MinY - p->m_HalfHeight) * k;
        const Vek::Point2D_f32 a = m_Town->ProjectFrom(eye, {left, upper, m_Pos.m_Z});
        const Vek::Point2D_f32 b = m_Town->ProjectFrom(eye, {right, lower, m_Pos.m_Z});
        // The band counts only if it spans the screen from side to side and reaches the bottom.
        // Its top is rounded down the screen: 412.3 becomes 414, so a row covered only in part is
        // never claimed.
        if (a.m_X <= 0 && b.m_X >= w && b.m_Y >= h && std::isfinite(a.m_Y)) top = std::min(top, std::ceil(a.m_Y) + 1);
    }
    return std::max(top, 0.0f);
}

// Grey that darkens as the fog grows: fog 0.25 gives 191 of 255. SetFogConstant supplies the other
// half, a colour that grows from black to the fog's own.
u32 KrYTownBillboard::FogVertexColor() const {
    const u8 v = Byte((1.0f - std::clamp(m_Fog, 0.0f, 1.0f)) * 255.0f);
    return Argb(255, v, v, v);
}

void KrYTownBillboard::SetFogConstant() const {
    if (!m_Town) return;
    const Vek::Color c = Vek::Color(0xFF000000u).Lerp(Vek::Color(m_Town->m_FogColor), std::clamp(m_Fog, 0.0f, 1.0f));
    // The comparison spares a state change when neighbouring layers share the same fog.
    if (G::GetTextureConstantColor() != c.m_Value) G::SetTextureConstantColor(c.m_Value);
}

// Callers cast layer numbers to unsigned, so a negative polygon becomes a huge one and fails the
// same test as a number past the end: nothing is drawn.
void KrYTownBillboard::DrawPoly(u32 polygon, f32 x, f32 y, f32 scaleX, f32 scaleY, u32 color) {
    if (m_Texture && polygon < m_Texture->GetPolygonCount())
        m_Texture->DrawPolyEx(x, y, polygon, 0, 0, scaleX, scaleY, Vek::Color(color));
}

// The vertical scale is negative throughout, because the art's rows run downwards while the town's
// y axis points up. A glow is added to the picture at the strength of its town light, weakened by
// fog: light 200 in fog 0.25 gives an alpha of 150. The fogged state is put back before leaving.
void KrYTownBillboard::DrawLayer(const Layer& layer, f32 s) {
    const f32 k = layer.m_Scale * s;
    if (layer.m_Glow) {
        if (!m_Town) return;
        G::SetBlendMode(2);
        G::SetTextureCombineMode(1);
        const u8 a = m_Town->GlowAlpha(layer.m_Light);
        DrawPoly(u32(layer.m_Polygon), m_Pos.m_X, m_Pos.m_Y, k, -k,
                 Argb(Byte((1.0f - std::clamp(m_Fog, 0.0f, 1.0f)) * a), 255, 255, 255));
        G::SetBlendMode(1);
        G::SetTextureCombineMode(2);
        return;
    }
    SetFogConstant();
    DrawPoly(u32(layer.m_Polygon), m_Pos.m_X, m_Pos.m_Y, k, -k, FogVertexColor());
}

// Only the depth goes into the transform; x and y are passed with each polygon. Drawing runs from
// back to front: the crows, the layers in table order, then the active crows once more.
bool KrYTownBillboard::Render(VekTime) {
    if (!m_RenderOn) return true;
    G::SetBlendMode(1);
    G::ResetTransform();
    G::TranslateTransform3D(0, 0, m_Pos.m_Z);
    const f32 s = ArtScale();
    ClipWhenAsked();
    DrawCrows(s);
    if (m_Texture) {
        G::SetPrimitiveKind(1);
        for (const Layer& layer : m_Layers)
            if (!layer.m_Hidden) DrawLayer(layer, s);
    }
    DrawCrowsFront(s);
    return true;
}

// ---- sky -------------------------------------------------------------------------------------

KrYTownSkyBillboard::KrYTownSkyBillboard(const VekString& name) : KrYTownBillboard(name) {
    if (Vek::TextureManager* textures = Vek::TextureManager::Get()) {
        m_Sky = textures->GetResource(VekString("textures\\town\\sky.tex"), true);
        if (m_Sky) m_Sky->Release();
    }
}

// Swings between 205 and 255 about once in 63 seconds. Render uses it for green and blue while red
// stays at 255, so the sky drifts between its own colours and a warmer tone.
u8 KrYTownSkyBillboard::Tint(f32 time) { return u8(s32(230.0f + 25.0f * std::sin(time / 10.0f))); }

bool KrYTownSkyBillboard::Update(VekTime dt, f32 t) {
    m_AnimTime += dt;
    return KrYTownBillboard::Update(dt, t);
}

// The sky is a single sprite and not polygon layers, so it is drawn as a quad with no fog, and the
// base Render is not called.
bool KrYTownSkyBillboard::Render(VekTime) {
    if (!m_RenderOn) return true;
    G::ResetTransform();
    G::TranslateTransform3D(0, 0, m_Pos.m_Z);
    const f32 s = ArtScale();
    G::SetPrimitiveKind(0);
    G::SetBlendMode(1);
    G::SetTextureCombineMode(1);
    if (m_Sky && m_Town) {
        ClipWhenAsked();
        const u8 c = Tint(m_AnimTime);
        m_Sky->DrawSprite(m_Pos.m_X, m_Pos.m_Y, 1, 0, s, -s, 0, Vek::Color(Argb(255, 255, c, c)));
    }
    G::SetPrimitiveKind(1);
    return true;
}

// ---- moon and mountains ---------------------------------------------------------------------------

void KrYTownGlidingBillboard::SetInterpolation(f32 t, bool snap) {
    // Sets only the target; Update glides there. With snap the billboard jumps and its velocity is
    // cleared, or the old speed would carry it off the new place.
    if (!Interpolated(t, m_TargetPos)) return;
    if (snap) {
        m_Pos = m_TargetPos;
        m_Velocity = Vek::Point3D_f32();
    }
}

void KrYTownGlidingBillboard::InitFromFrames() {
    KrYTownBillboard::InitFromFrames();
    // Without this the first updates would glide from the starting place to a target never set.
    m_TargetPos = m_Pos;
}

KrYTownMoonBillboard::KrYTownMoonBillboard(const VekString& name) : KrYTownGlidingBillboard(name) {
    // Hidden until something turns it on; its place still matters while hidden, see Render.
    m_RenderOn = false;
}

void KrYTownMoonBillboard::InitFromFrames() {
    KrYTownGlidingBillboard::InitFromFrames();
    // The starting place is kept because the clouds are shifted by how far the moon has moved from
    // it.
    m_InitialPos = m_Pos;
}

// The base Update only renews the target through SetInterpolation, and the glide follows. The flag
// is tested here as well, since the base's early return would not stop the glide.
bool KrYTownMoonBillboard::Update(VekTime dt, f32 t) {
    if (!m_UpdateOn) return true;
    const bool r = KrYTownBillboard::Update(dt, t);
    KryTownSmooth(m_Pos, m_Velocity, m_TargetPos, kGlideOmega, dt);
    return r;
}

bool KrYTownMoonBillboard::Render(VekTime dt) {
    const bool r = KrYTownBillboard::Render(dt);
    // Passed on even when the moon itself is not drawn: the base Render returns early then, but
    // the clouds still need place, scale, offset and fog.
    if (KrYTownCloudsBillboard* clouds = KrYTownCloudsBillboard::Get()) {
        clouds->m_MoonPosition = Vek::Point2D_f32(m_Pos.m_X, m_Pos.m_Y);
        clouds->m_MoonScale = ArtScale();
        clouds->m_CloudOffset =
            Vek::Point3D_f32(m_Pos.m_X - m_InitialPos.m_X, m_Pos.m_Y - m_InitialPos.m_Y, m_Pos.m_Z - m_InitialPos.m_Z);
        clouds->m_CloudFog = GetFogAmount();
    }
    return r;
}

KrYTownMountainsBillboard::KrYTownMountainsBillboard(const VekString& name) : KrYTownGlidingBillboard(name) {
    m_AnimTime = 0;
}

bool KrYTownMountainsBillboard::Update(VekTime dt, f32 t) {
    const bool r = KrYTownBillboard::Update(dt, t);
    // The base Update may have set a new target, so the glide comes after it and uses this frame's
    // value.
    KryTownSmooth(m_Pos, m_Velocity, m_TargetPos, kGlideOmega, dt);
    return r;
}

// ---- hero -------------------------------------------------------------------------------------------

KrYTownHeroBillboard::KrYTownHeroBillboard(const VekString& name) : KrYTownBillboard(name) {}

bool KrYTownHeroBillboard::Update(VekTime dt, f32 t) {
    const bool r = KrYTownBillboard::Update(dt, t);
    m_AnimTime += dt;
    return r;
}

// Noise from -1 to 1 becomes an alpha from 0 to 128; noise 0 gives 64.
u8 KrYTownHeroBillboard::FlickerAlpha(f32 noise) { return u8((s32(64.0f * noise) + 64) & 0xFF); }

bool KrYTownHeroBillboard::Render(VekTime dt) {
    const bool r = KrYTownBillboard::Render(dt);
    G::SetPrimitiveKind(1);
    const f32 s = ArtScale();
    const u8 v = Byte((1.0f - std::clamp(m_Fog, 0.0f, 1.0f)) * 255.0f);
    // Polygons 7, 8 and 9 over the picture are the flickering parts. Each reads the noise 2 units
    // further along than the one before, so they do not flicker in step.
    for (s32 k = 1; k <= 3; ++k) {
        const f32 n = Vek::PerlinNoise3D(m_AnimTime / 3.0f + 2.0f * f32(k), 0.4f, 0.6f);
        DrawPoly(u32(6 + k), m_Pos.m_X, m_Pos.m_Y, s, -s, Argb(FlickerAlpha(n), v, v, v));
    }
    return r;
}

// ---- cathedral -----------------------------------------------------------------------------------------

KrYTownCathedralBillboard::KrYTownCathedralBillboard(const VekString& name) : KrYTownBillboard(name) {}

// Like the gliding billboards, the cathedral takes the blended place as its home and Update brings
// it there; snap jumps and clears the velocity.
void KrYTownCathedralBillboard::SetInterpolation(f32 t, bool snap) {
    if (!Interpolated(t, m_Home)) return;
    if (snap) {
        m_Pos = m_Home;
        m_Velocity = Vek::Point3D_f32();
    }
}

void KrYTownCathedralBillboard::InitFromFrames() {
    KrYTownBillboard::InitFromFrames();
    m_Home = m_Pos;
}

// Without the effect only the flag changes, silently. With it, an earlier door effect is dropped
// and a new one starts at the door, along with the sound.
void KrYTownCathedralBillboard::SetOpened(bool open, bool withEffect) {
    m_Opened = open;
    if (!withEffect) return;
    m_DoorEffect = nullptr;
    if (Vek::EffectManager* effects = Vek::EffectManager::GetIfExists()) {
        m_DoorEffect =
            effects->CreateObjInstance(VekString("effects\\cathedral_back.vek"), VekString("inst"),
                                       m_Pos.m_X + m_EffectPoint.m_X, m_Pos.m_Y + m_EffectPoint.m_Y, 0, true, false);
        // The town's y axis points up.
        if (m_DoorEffect) m_DoorEffect->m_Scale = {1.0f, -1.0f};
    }
    PlaySound("sound_kry\\cathedral.ogg");
}

void KrYTownCathedralBillboard::ResetDoor() {
    m_Glow = 0;
    m_GlowRising = true;
    // The effect is told to finish before our reference goes, as there is no way to reach it
    // afterwards.
    if (m_DoorEffect)
        m_DoorEffect->m_Flags |= Vek::EffectInstanceBase::kFinished | Vek::EffectInstanceBase::kRemoveWhenEmpty;
    m_DoorEffect = nullptr;
}

bool KrYTownCathedralBillboard::DoorEffectPlays() const { return m_DoorEffect && !m_DoorEffect->IsFinished(); }

bool KrYTownCathedralBillboard::Update(VekTime dt, f32 t) {
    if (!m_Town) return true;
    const bool r = KrYTownBillboard::Update(dt, t);
    m_Hovered = false;
    const bool enabled = m_Town->IsTargetEnabled(4);
    // Target 4 is the cathedral door. It reacts only from the middle of the town, while the target
    // is enabled and no one else has taken the input.
    if (m_Town->IsAtFrame("Town Mid") && enabled && InputFree()) {
        // The door's corners are town points at the cathedral's depth.
        const Vek::Point2D_f32 a(m_ClickTopLeft.m_X - m_Pos.m_X, m_ClickTopLeft.m_Y - m_Pos.m_Y);
        const Vek::Point2D_f32 b(m_ClickBottomRight.m_X - m_Pos.m_X, m_ClickBottomRight.m_Y - m_Pos.m_Y);
        // CursorIn adds m_Pos again, so the subtraction above cancels out and the clickable door
        // stays put while the picture glides.
        if (CursorIn(a, b) && m_Opened) {
            m_Hovered = true;
            if (m_Town->IsFirstActionPressed()) m_Town->OnTargetClicked(4);
        }
    }
    // Without an effect the glow follows the cursor: full in a quarter of a second, gone in a
    // third, and held as it is while the target is disabled.
    if (!DoorEffectPlays()) {
        if (enabled) m_Glow = m_Hovered ? std::min(1.0f, m_Glow + 4.0f * dt) : std::max(0.0f, m_Glow - 3.0f * dt);
    } else if (m_GlowRising) {
        // While the effect plays the glow pulses between 0 and 0.5 instead, one second up and one
        // second down. min and max land exactly on the ends, which is what turns the direction.
        m_Glow = std::min(0.5f, m_Glow + 0.5f * dt);
        m_GlowRising = m_Glow < 0.5f;
    } else {
        m_Glow = std::max(0.0f, m_Glow - 0.5f * dt);
        m_GlowRising = m_Glow <= 0;
    }
    if (m_Hovered)
        if (LumApp* app = LumApp::Get()) app->SetCursor(kHoverCursor);
    KryTownSmooth(m_Pos, m_Velocity, m_Home, kGlideOmega, dt);
    if (m_DoorEffect) {
        // Placed again each frame, after the glide, so the effect stays on the moving door.
        m_DoorEffect->SetPosition({m_Pos.m_X + m_EffectPoint.m_X, m_Pos.m_Y + m_EffectPoint.m_Y, 0});
        m_DoorEffect->Update(dt);
    }
    return r;
}

bool KrYTownCathedralBillboard::Render(VekTime dt) {
    G::ResetTransform();
    G::TranslateTransform3D(0, 0, m_Pos.m_Z);
    G::SetTextureCombineMode(2);
    const f32 s = ArtScale();
    G::SetPrimitiveKind(1);
    // Glow and outline are drawn before the base Render, so the cathedral covers their middle and
    // only what reaches past its edges shows.
    if (m_Glow > 0) {
        G::SetTextureCombineMode(1);
        G::SetBlendMode(2);
        DrawPoly(28, m_Pos.m_X, m_Pos.m_Y, m_GlowScale * s, -(m_GlowScale * s),
                 Argb(Byte(m_Glow * 255), 167, 190, 235));
        G::SetBlendMode(1);
        G::SetTextureCombineMode(2);
    }
    if (m_Hovered) {
        G::SetTextureConstantColor(0xFFFFFFFFu);
        // The outline is one shape drawn four times, shifted 5 town units along each diagonal,
        // which leaves a white rim around the door.
        const f32 w = 5.0f;
        for (const Vek::Point2D_f32& d :
             {Vek::Point2D_f32(w, w), Vek::Point2D_f32(w, -w), Vek::Point2D_f32(-w, w), Vek::Point2D_f32(-w, -w)})
            DrawPoly(29, m_Pos.m_X + d.m_X, m_Pos.m_Y + d.m_Y, s, -s, 0xFFFFFFFFu);
    }
    const bool r = KrYTownBillboard::Render(dt);
    if (m_DoorEffect) DrawEffect(*m_DoorEffect, dt);
    return r;
}

// ---- portal ---------------------------------------------------------------------------------------------

KrYTownPortalBillboard::KrYTownPortalBillboard(const VekString& name) : KrYTownBillboard(name) {}

// Stays at 0 up to t 0.5, reaches half at 1.25 and is full from 2 on.
f32 KrYTownPortalBillboard::Openness(f32 t) { return std::clamp((t - 0.5f) / 1.5f, 0.0f, 1.0f); }

void KrYTownPortalBillboard::SetupLayers() {
    // The arch (drawn), its swirls (glowing) and its outline shape.
    AddLayer(17, false, 0, true, "town5.ptx", 6.0f);
    AddLayer(1, false, 0, false, "town5.ptx", 1.0f);
    AddLayer(2, true, 0, false, "town5.ptx", 1.0f);
}

bool KrYTownPortalBillboard::Update(VekTime dt, f32 t) {
    m_Openness = Openness(t);
    if (!m_EffectLoaded && m_Town)
        if (Vek::EffectManager* effects = Vek::EffectManager::GetIfExists()) {
            // Set before the attempt, so an effect that cannot be made is not asked for again each
            // frame.
            m_EffectLoaded = true;
            m_Effect = effects->CreateObjInstance(VekString("effects\\town_portal_fx.vek"), VekString("portal fx"), 0,
                                                  0, 0, false, false);
            if (m_Effect) m_Effect->m_Scale = {1.0f, -1.0f};
        }
    if (m_Effect) {
        m_Effect->SetPosition({m_Pos.m_X, m_Pos.m_Y, 0});
        m_Effect->m_Power = m_Openness;
        m_Effect->Update(dt);
    }
    const bool r = KrYTownBillboard::Update(dt, t);
    bool pointed = false;
    if (m_Town && m_Town->IsCharacterShown(5) && m_Town->IsAtFrame("Town Mid") && m_Town->IsTargetEnabled(5) &&
        InputFree() && CursorIn(m_ClickTopLeft, m_ClickBottomRight)) {
        LumApp* app = LumApp::Get();
        // The portal takes the cursor only while it still has a plain look, which leaves a hover
        // set elsewhere alone. When it already shows something else, the last answer is kept, so
        // the highlight does not flicker, and no click is taken.
        if (app && (app->m_CursorSprite == kPlainCursor || app->m_CursorSprite == LumApp::kDefaultCursorSprite)) {
            app->SetCursor(kHoverCursor);
            pointed = true;
            if (m_Town->IsFirstActionPressed()) m_Town->OnTargetClicked(5);
        } else {
            pointed = m_Pointed;
        }
    }
    m_Pointed = pointed;
    // The highlight rises in a quarter of a second and fades in a third, and Render adds it to the
    // glow.
    m_Highlight = m_Pointed ? std::min(1.0f, m_Highlight + 4.0f * dt) : std::max(0.0f, m_Highlight - 3.0f * dt);
    return r;
}

bool KrYTownPortalBillboard::Render(VekTime dt) {
    if (!m_RenderOn || !m_Town || !m_Town->IsCharacterShown(5)) return true;
    // The pulse's clock runs only while the portal is shown, so it stands still during its
    // absence.
    m_Phase += dt;
    G::ResetTransform();
    G::TranslateTransform3D(0, 0, m_Pos.m_Z);
    const f32 s = ArtScale();
    G::SetPrimitiveKind(1);
    if (m_Texture) ClipWhenAsked();
    for (size_t i = 1; i < m_Layers.size(); ++i) {
        const Layer& layer = m_Layers[i];
        const f32 k = layer.m_Scale * s;
        if (layer.m_Glow) {
            G::SetBlendMode(2);
            const f32 base = 0.5f * 255.0f;
            // Goes from 0 to 1 and back every 2 seconds, starting at 0. A closed portal glows
            // steadily at half strength; fully open it swings between half and full, and Byte
            // holds the sum with the highlight at 255.
            const f32 pulse = (std::cos(3.14159265f * m_Phase - 3.14159265f) + 1.0f) * 0.5f;
            DrawPoly(u32(layer.m_Polygon), m_Pos.m_X, m_Pos.m_Y, k, -k,
                     Argb(Byte(base + base * m_Openness * pulse + 64.0f * m_Highlight), 255, 255, 255));
            G::SetBlendMode(1);
        } else {
            G::SetBlendMode(1);
            DrawPoly(u32(layer.m_Polygon), m_Pos.m_X, m_Pos.m_Y, k, -k, 0xFFFFFFFFu);
        }
    }
    if (m_Effect) DrawEffect(*m_Effect, dt);
    return true;
}

// ---- townspeople -------------------------------------------------------------------------------------------

KrYTownCharacterBillboard::KrYTownCharacterBillboard(const VekString& name) : KrYTownBillboard(name) {
    if (Vek::TextureManager* textures = Vek::TextureManager::Get()) {
        m_Markers = textures->GetResource(VekString("textures\\npc.tex"), true);
        if (m_Markers) m_Markers->Release();
    }
}

// Marker numbers are 0 and 1; others are ignored. A marker already fading in or fully shown only
// has its flag set again, without a new sound or a restart.
void KrYTownCharacterBillboard::ShowNotification(int marker) {
    if (marker < 0 || marker > 1) return;
    m_NotifyShown[marker] = true;
    if (m_NotifyFade[marker] > 0) return;
    m_NotifyFade[marker] = m_NotifyStart;
    PlaySound("sound_kry\\ttip_show.ogg");
}

void KrYTownCharacterBillboard::UpdateMarkers(f32 dt) {
    for (int i = 0; i < 2; ++i) {
        f32& f = m_NotifyFade[i];
        // The start value may be negative and then acts as a delay: from -0.2 the marker appears
        // after 0.2 seconds and is full at 1.2. It counts only while the person is shown, and a
        // value of -0.5 or lower does not move at all.
        if (f > -0.5f && m_NotifyShown[i] && m_Shown)
            f = std::min(f + dt, 1.0f);
        else if (!m_NotifyShown[i] && f > 0)
            f = std::max(f - dt, 0.0f);
    }
}

void KrYTownCharacterBillboard::DrawMarkers() {
    if (!m_Shown || !m_Markers) return;
    // Town units per pixel of the markers' sprites.
    constexpr f32 k = 4.0f;
    G::SetBlendMode(1);
    G::SetTextureCombineMode(1);
    G::SetPrimitiveKind(0);
    const f32 x = m_Pos.m_X + m_NotifyPoint.m_X, y = m_Pos.m_Y + m_NotifyPoint.m_Y;
    // A marker springs in with an elastic swing but shrinks evenly on its way out.
    auto size = [this](int i) { return m_NotifyShown[i] ? Vek::EaseOutElastic(m_NotifyFade[i]) : m_NotifyFade[i]; };
    auto color = [this](int i) { return Vek::Color(Argb(Byte(m_NotifyFade[i] * 255.0f), 255, 255, 255)); };
    if (m_NotifyFade[kGossipMarker] > 0) {
        const f32 z = size(kGossipMarker);
        // Each marker starts 160 town units higher and settles as it grows. When both are present
        // they step 20 sprite pixels to either side so that they do not overlap.
        m_Markers->DrawSprite(x + (m_NotifyFade[kServiceMarker] > 0 ? 20.0f : 0.0f) * k, y + (40.0f - 40.0f * z) * k,
                              346, 0, z * k, -z * k, 0, color(kGossipMarker));
    }
    if (m_NotifyFade[kServiceMarker] > 0) {
        const f32 z = size(kServiceMarker);
        m_Markers->DrawSprite(x + (m_NotifyFade[kGossipMarker] > 0 ? -20.0f : -5.0f) * k,
                              y + (40.0f - 40.0f * z + 1.0f) * k, 28, 0, 0.8f * z * k, -0.8f * z * k, 0,
                              color(kServiceMarker));
    }
    G::SetPrimitiveKind(1);
    G::SetTextureCombineMode(2);
}

// The numbers match the m_Person each class sets in its constructor, and the town uses the same
// ones as click targets. Others give null.
KrYTownCharacterBillboard* KrYTownCharacterBillboard::ForPerson(s32 person) {
    switch (person) {
        case 0: return KrYTownHealerBillboard::Get();
        case 1: return KrYTownBarmaidBillboard::Get();
        case 2: return KrYTownSageBillboard::Get();
        case 3: return KrYTownGypsyBillboard::Get();
        default: return nullptr;
    }
}

void KrYTownCharacterBillboard::Hello(bool silent) {
    // Seconds left of the nod; DrawFigure turns them into one bow.
    m_Nod = 0.6f;
    if (!silent) PlaySound("sound_kry\\town_char_appear.ogg");
}

namespace {
// The hop's height in town units, its period, and how fast it sets in.
constexpr f32 kJoyHop = 60.0f, kJoyPeriod = 0.45f, kJoyEaseIn = 0.2f;
}  // namespace

void KrYTownCharacterBillboard::Joy() {
    // The hop restarts from the ground only if the figure is at rest; during a running cheer the
    // clock goes on, so a second call causes no jump.
    if (m_JoyWeight <= 0) m_JoyTime = 0;
    m_JoyRate = 1.0f / kJoyEaseIn;
}

// With a positive blend the weight sinks to zero at a rate of one per blend seconds, and the hops
// grow lower as it does. Otherwise the figure is on the ground at once.
void KrYTownCharacterBillboard::EndJoy(f32 blend) {
    if (m_JoyWeight <= 0) return;
    if (blend > 0) {
        m_JoyRate = -1.0f / blend;
        return;
    }
    m_JoyWeight = m_JoyRate = 0;
}

// The absolute sine gives one hop per 0.45 seconds and never dips below the ground: at full weight
// and time 0.225 the lift is 60.
f32 KrYTownCharacterBillboard::JoyLift() const {
    return kJoyHop * m_JoyWeight * std::fabs(std::sin(3.14159265f * m_JoyTime / kJoyPeriod));
}

void KrYTownCharacterBillboard::UpdateClick() {
    m_Hovered = false;
    if (!m_Town || !m_Shown || !m_Town->IsAtFrame("Town Mid") || !m_Town->IsTargetEnabled(m_Person) || !InputFree())
        return;
    // The click box is set around the figure, so its place within the billboard is added before
    // the cursor test.
    const Vek::Point2D_f32 a(m_ClickTopLeft.m_X + m_CharPos.m_X, m_ClickTopLeft.m_Y + m_CharPos.m_Y);
    const Vek::Point2D_f32 b(m_ClickBottomRight.m_X + m_CharPos.m_X, m_ClickBottomRight.m_Y + m_CharPos.m_Y);
    if (!CursorIn(a, b)) return;
    // Also read by DrawFigure, which draws a hovered figure without the fog's darkening.
    m_Hovered = true;
    if (LumApp* app = LumApp::Get()) app->SetCursor(kHoverCursor);
    if (m_Town->IsFirstActionPressed()) m_Town->OnTargetClicked(m_Person);
}

// The voice's reference is our own and has to be given back before the billboard goes.
KrYTownCharacterBillboard::~KrYTownCharacterBillboard() { StopVoice(); }

void KrYTownCharacterBillboard::StopVoice() {
    if (!m_Voice) return;
    // The fade is asked for while our reference still holds the stream; the reference is dropped
    // right after, without waiting for the fade.
    if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists()) sounds->FadeStream(m_Voice, -1.0f, 0.0f, 0.3f);
    m_Voice->Release();
    m_Voice = nullptr;
}

// Ends the line still playing, then starts the new one. The stream handed back stays the
// billboard's, and StopVoice releases it, so a caller must not. Null means an empty path, no sound
// manager or no stream, and m_Talking is false then.
Vek::SoundStream* KrYTownCharacterBillboard::Talk(const VekString& path) {
    StopVoice();
    m_Talking = false;
    Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists();
    if (path.empty() || !sounds) return nullptr;
    if (!(m_Voice = sounds->GetStream(path, nullptr, true, true))) return nullptr;
    m_Voice->Play(false, 0);
    m_Voice->SetVolume(0.8f);
    m_Talking = true;
    return m_Voice;
}

bool KrYTownCharacterBillboard::Update(VekTime dt, f32 t) {
    const bool r = KrYTownBillboard::Update(dt, t);
    m_AnimTime += dt;
    // The figure talks while its line plays: the town's music comes back
    // when it ends.
    if (m_Talking && (!m_Voice || !m_Voice->IsPlaying())) m_Talking = false;
    if (m_Nod > 0) m_Nod = std::max(0.0f, m_Nod - dt);
    if (m_JoyRate != 0) {
        m_JoyWeight = std::clamp(m_JoyWeight + m_JoyRate * f32(dt), 0.0f, 1.0f);
        if (m_JoyWeight <= 0) m_JoyRate = 0;
    }
    if (m_JoyWeight > 0) m_JoyTime += f32(dt);
    if (m_Reveal >= 0) {
        m_Reveal -= dt;
        // The timer passes three steps, each half a second apart: the house opens, the person
        // appears and nods, and the town is told. Started at 0.5 they come at 0.5, 1 and 1.5
        // seconds. Steps already done are passed over, and below zero after the last one it rests.
        if (m_Reveal < 0) {
            if (!m_HouseOpened) {
                m_HouseOpened = true;
                m_Reveal = 0.5f;
            } else if (!m_Shown) {
                m_Shown = true;
                Hello(false);
                m_Reveal = 0.5f;
            } else if (m_Town) {
                m_Town->TriggerNPC(m_Person);
            }
        }
    }
    UpdateClick();
    UpdateMarkers(f32(dt));
    return r;
}

void KrYTownCharacterBillboard::DrawFigure(f32 s) {
    if (!m_Shown || !m_Texture) return;
    // The figure breathes, bows its head when it nods and stretches as it
    // hops for joy.
    const f32 nod = m_Nod > 0 ? std::sin(m_Nod / 0.6f * 3.14159265f) : 0.0f;
    // One percent of breath, about every three seconds.
    const f32 breath = 1.0f + 0.01f * std::sin(m_AnimTime * 2.0f);
    const f32 lift = JoyLift();
    const f32 k = m_CharScale * s;
    G::SetBlendMode(1);
    SetFogConstant();
    // At the height of a nod the figure sinks by 12 units and shortens by 4 percent; at the top of
    // a hop it is 60 units up and 4 percent taller.
    DrawPoly(m_FigurePolygon, m_Pos.m_X + m_CharPos.m_X, m_Pos.m_Y + m_CharPos.m_Y - 12.0f * nod + lift, k,
             -k * breath * (1.0f - 0.04f * nod + 0.04f * lift / kJoyHop), m_Hovered ? 0xFFFFFFFFu : FogVertexColor());
}

// Sets up everything the houses need before drawing polygons by hand, as they do not go through
// the base Render: transform, triangles, fog and clipping. Gives back the art scale.
f32 KrYTownCharacterBillboard::BeginHouse() {
    G::SetBlendMode(1);
    G::ResetTransform();
    G::TranslateTransform3D(0, 0, m_Pos.m_Z);
    G::SetPrimitiveKind(1);
    G::SetTextureCombineMode(2);
    SetFogConstant();
    ClipWhenAsked();
    return ArtScale();
}

// For a person with no house picture of its own: the plain layers, then the figure, then the
// markers on top.
bool KrYTownCharacterBillboard::Render(VekTime dt) {
    if (!m_RenderOn || !m_Town) return true;
    KrYTownBillboard::Render(dt);
    DrawFigure(ArtScale());
    DrawMarkers();
    return true;
}

// The house's pictures: closed, opened, and its lit windows.
namespace {

// Its windows glow with the house's light (light index = house + 1).
void DrawHouse(KrYTownCharacterBillboard& b, u32 closed, u32 opened, u32 glow, u8 light, f32 s, u32 color,
               const std::function<void(u32, f32, f32, f32, f32, u32)>& draw) {
    draw(b.m_HouseOpened ? opened : closed, b.m_Pos.m_X, b.m_Pos.m_Y, s, -s, color);
    // Windows are lit only once the house is open; a glow number of 0 stands for a house without
    // them.
    if (b.m_HouseOpened && glow && b.GetTown()) {
        G::SetBlendMode(2);
        G::SetTextureCombineMode(1);
        draw(glow, b.m_Pos.m_X, b.m_Pos.m_Y, s, -s,
             Argb(Byte((1.0f - std::clamp(b.m_Fog, 0.0f, 1.0f)) * b.GetTown()->GlowAlpha(light)), 255, 255, 255));
        G::SetBlendMode(1);
        G::SetTextureCombineMode(2);
    }
}

}  // namespace

KrYTownHealerBillboard::KrYTownHealerBillboard(const VekString& name) : KrYTownCharacterBillboard(name) {
    m_Person = 0;
    m_CharPos = {190, -110, 0};
    m_NotifyPoint = {190, 90, 0};
    m_CharScale = 0.75f;
    m_ClickTopLeft = {-90, 170};
    m_ClickBottomRight = {90, -170};
    m_FigurePolygon = 20;
    // A random start keeps the townspeople from breathing in step.
    m_AnimTime = Vek::RandFloat(0.5f, 4.0f);
    SetPolygonTexture(VekString("textures\\town_poly\\town3.ptx"));
}

// Starts the timed steps in KrYTownCharacterBillboard::Update and stops the player's interaction
// while they run. Once the healer is shown there is nothing left to open.
void KrYTownHealerBillboard::OpenDoor() {
    if (m_Shown || !m_Town) return;
    m_Reveal = 0.5f;
    PlaySound("sound_kry\\town_door.ogg", 1.2f);
    m_Town->m_Interaction = false;
}

// A negative timer delays the vial: Update adds 2 per second, so -1 waits half a second before it
// begins to grow.
void KrYTownHealerBillboard::ShowVial(s32 vial, f32 timer) {
    if (vial < 0 || vial > 1) return;
    m_VialShown[vial] = true;
    m_VialTimer[vial] = timer;
}

bool KrYTownHealerBillboard::CursorOnVial(s32 vial) const {
    if (vial < 0 || vial > 1 || !m_VialShown[vial]) return false;
    // The vial's picture, 12 by 18 art pixels about its place.
    const f32 s = ArtScale();
    const Vek::Point2D_f32& p = m_VialPos[vial];
    // Sized by the art scale, as the picture is, so the box fits it: at scale 4 it is 48 by 72
    // town units.
    return CursorIn({p.m_X - 6 * s, p.m_Y + 9 * s}, {p.m_X + 6 * s, p.m_Y - 9 * s});
}

Vek::EffectInstObj* KrYTownHealerBillboard::MakeVialEffect(s32 vial, const char* path) const {
    Vek::EffectManager* effects = Vek::EffectManager::GetIfExists();
    if (!effects) return nullptr;
    Vek::EffectInstObj* e =
        effects->CreateObjInstance(VekString(path), VekString("inst"), m_Pos.m_X + m_VialPos[vial].m_X,
                                   m_Pos.m_Y + m_VialPos[vial].m_Y, 0, true, false);
    // The town's y axis points up.
    if (e) e->m_Scale = {1.0f, -1.0f};
    return e;
}

// Without collect the vial and its effects go at once. With it the town refills its vials, being
// told true for vial 1, the mana one, and Update then shrinks the picture.
void KrYTownHealerBillboard::TakeVial(s32 vial, bool collect) {
    if (vial < 0 || vial > 1) return;
    m_VialShown[vial] = false;
    if (!collect) {
        m_VialGlow[vial] = nullptr;
        m_VialOrb[vial] = nullptr;
        return;
    }
    if (m_Town) m_Town->RefreshVials(vial == 1);
    // The glow stops and plays out; the orb bursts from the vial.
    if (m_VialGlow[vial])
        m_VialGlow[vial]->m_Flags |= Vek::EffectInstanceBase::kFinished | Vek::EffectInstanceBase::kRemoveWhenEmpty;
    m_VialOrb[vial] = MakeVialEffect(vial, vial == 0 ? "effects\\dung_orb_hp.vek" : "effects\\dung_orb_mana.vek");
}

bool KrYTownHealerBillboard::Update(VekTime dt, f32 t) {
    if (!m_Town) return true;
    if (m_Town->IsTargetEnabled(0)) {
        // A closed house is opened by a click on its door; once it is open the figure takes the
        // clicks instead, through UpdateClick.
        if (!m_HouseOpened && InputFree() && m_Town->IsFirstActionPressed()) {
            const Vek::Point2D_f32 a(m_DoorTopLeft.m_X, m_DoorTopLeft.m_Y),
                b(m_DoorBottomRight.m_X, m_DoorBottomRight.m_Y);
            if (CursorIn(a, b)) m_Town->OnHouseClicked(0);
        }
        // A shown vial is collected as the cursor reaches it.
        for (s32 vial = 0; vial < 2; ++vial)
            if (CursorOnVial(vial)) TakeVial(vial, true);
    }
    for (s32 vial = 0; vial < 2; ++vial) {
        f32& timer = m_VialTimer[vial];
        // Values of -50 and below mean that the vial is at rest and nothing is to be done; a vial
        // that has shrunk away is set to -100 for that.
        if (timer <= -50.0f) continue;
        if (!m_VialShown[vial]) {
            // A taken vial shrinks from full size to nothing in a quarter of a second.
            timer -= 4.0f * dt;
            if (timer < 0) timer = -100.0f;
            continue;
        }
        timer = std::min(timer + 2.0f * dt, 1.0f);
        // Glow and sound start as the delay runs out, and no second glow is made while one is
        // held.
        if (timer >= 0 && !m_VialGlow[vial]) {
            m_VialGlow[vial] = MakeVialEffect(
                vial, vial == 0 ? "effects\\town_vial_glow_red.vek" : "effects\\town_vial_glow_blue.vek");
            if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists())
                sounds->PlaySound(VekString("sound_kry\\town_vial_show.ogg"), 1.0f, 0, vial == 0 ? 1.0f : 1.1f, 0, 0.2f,
                                  true);
        }
    }
    if (m_Town->IsAtFrame("Town Mid") && m_Town->m_Interaction && InputFree())
        for (s32 k = 0; k < 2; ++k)
            if (CursorIn(m_BarrelTopLeft[k], m_BarrelBottomRight[k]) && m_Town->IsFirstActionPressed()) {
                // Seconds of shaking; the value runs down to 0, where the offsets in Render vanish
                // and the barrel is back in its place.
                m_BarrelShake[k] = Vek::RandFloat(0.1f, 0.3f);
                if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists())
                    sounds->PlaySound(VekString("sound_kry\\town_barrel.ogg"), Vek::RandFloat(0.8f, 1.2f), 0,
                                      Vek::RandFloat(0.8f, 1.2f));
            }
    for (f32& shake : m_BarrelShake) shake = std::max(shake - dt, 0.0f);
    for (s32 vial = 0; vial < 2; ++vial)
        for (Vek::RefPtr<Vek::EffectInstObj>* e : {&m_VialGlow[vial], &m_VialOrb[vial]})
            if (*e) (*e)->Update(dt);
    // Sums wind times time instead of multiplying the clock by the wind, so a change of wind
    // alters the pace of the sway without a jump.
    m_SwingPhase += m_Town->m_Wind * dt;
    return KrYTownCharacterBillboard::Update(dt, t);
}

f32 KrYTownHealerBillboard::SignAngle() const {
    if (!m_Town) return 0.0f;
    const KryTown& t = *m_Town;
    // The place enters the noise along with the phase, so signs at different spots sway
    // differently in the same wind.
    const f32 n = Vek::PerlinNoise3D((m_Pos.m_X + m_SignPivot.m_X) / 500.0f + t.m_WindNoiseScale * m_SwingPhase, 0.3f,
                                     m_Pos.m_Z / 500.0f + t.m_WindNoiseScale * m_SwingPhase);
    // Equal calm and gust speeds leave no range to measure a gust in, so it counts as none.
    const f32 w = t.m_HurricaneSpeed == t.m_WindSpeed ? 0.0f : t.GetWindFactor();
    return 1.5f * (t.m_TreeSkewMin + n * (t.m_TreeSkewMax - t.m_TreeSkewMin)) + 0.03f * w;
}

bool KrYTownHealerBillboard::Render(VekTime dt) {
    if (!m_RenderOn || !m_Town) return true;
    const f32 s = BeginHouse();
    const u32 c = FogVertexColor();
    DrawHouse(*this, 1, 13, 12, 1, s, c,
              [this](u32 n, f32 x, f32 y, f32 sx, f32 sy, u32 col) { DrawPoly(n, x, y, sx, sy, col); });
    if (m_Texture) {
        SetFogConstant();
        // The barrels jiggle while shaken.
        for (s32 k = 1; k >= 0; --k) {
            const f32 shake = m_BarrelShake[k];
            const f32 x = (m_BarrelTopLeft[k].m_X + m_BarrelBottomRight[k].m_X) * 0.5f,
                      y = (m_BarrelTopLeft[k].m_Y + m_BarrelBottomRight[k].m_Y) * 0.5f;
            DrawPoly(k == 0 ? 16 : 18, m_Pos.m_X + x + 2.0f * std::sin(50.0f * shake), m_Pos.m_Y + y + shake, s, -s, c);
        }
        // The mana vial, then the health vial, each bouncing up.
        for (s32 vial : {1, 0}) {
            if (m_VialTimer[vial] > 0) {
                // The bounce scales both axes about the vial's place, so it pops up from a point
                // to full size.
                const f32 b = Vek::EaseOutBounce(m_VialTimer[vial]) * s;
                DrawPoly(vial == 0 ? 22 : 23, m_Pos.m_X + m_VialPos[vial].m_X, m_Pos.m_Y + m_VialPos[vial].m_Y, b, -b,
                         c);
            }
            for (Vek::RefPtr<Vek::EffectInstObj>* e : {&m_VialGlow[vial], &m_VialOrb[vial]})
                if (*e) DrawEffect(**e, dt);
        }
        // The sign sways in the wind about its hook.
        const auto saved = G::GetTransform();
        const f32 a = SignAngle();
        // Moves the hook to the origin, slants the sign there and moves it back, so the hook
        // itself stays put. The cosine shortens the height a little, which keeps a slanted edge at
        // its own length, so the skew looks like a swing.
        G::TranslateTransform3D(m_Pos.m_X + m_SignPivot.m_X, m_Pos.m_Y + m_SignPivot.m_Y, 0);
        G::SkewTransform(a);
        G::ScaleTransform3D(1, std::cos(a), 1);
        G::TranslateTransform3D(-(m_Pos.m_X + m_SignPivot.m_X), -(m_Pos.m_Y + m_SignPivot.m_Y), 0);
        // It hangs from its hook at the top of its picture.
        DrawPoly(4, m_Pos.m_X + m_SignPivot.m_X, m_Pos.m_Y + m_SignPivot.m_Y - 15 * s, s, -s, c);
        // The figure and the markers must not swing with the sign.
        G::SetTransform(saved);
    }
    DrawFigure(s);
    DrawMarkers();
    return true;
}

KrYTownBarmaidBillboard::KrYTownBarmaidBillboard(const VekString& name) : KrYTownCharacterBillboard(name) {
    m_Person = 1;
    m_CharPos = {-154, -57, 0};
    m_NotifyPoint = {1175, -281, 0};
    m_NotifyStart = -0.1f;
    m_CharScale = 0.3f;
    m_ClickTopLeft = {1242, -254};
    m_ClickBottomRight = {1416, -605};
    m_FigurePolygon = 20;
    m_AnimTime = Vek::RandFloat(0.5f, 4.0f);
    SetPolygonTexture(VekString("textures\\town_poly\\town4.ptx"));
}

// Strength of the gust for the sign, 0 without a town or when calm and gust speeds are equal.
f32 KrYTownBarmaidBillboard::Gust() const {
    if (!m_Town || m_Town->m_HurricaneSpeed == m_Town->m_WindSpeed) return 0.0f;
    return m_Town->GetWindFactor();
}

// Swings by 0.07 in calm and 0.14 in a full gust, which also pushes it 0.03 to one side. A fresh
// kick of 2 makes the swing half as wide again.
f32 KrYTownBarmaidBillboard::SignAngle() const {
    const f32 w = Gust();
    return (0.07f + 0.07f * w) * std::sin(m_SwingPhase) * (1.0f + 0.25f * m_SignKick) + 0.03f * w;
}

bool KrYTownBarmaidBillboard::Update(VekTime dt, f32 t) {
    const bool r = KrYTownCharacterBillboard::Update(dt, t);
    if (!m_Town) return r;
    // A new click counts only when the last kick has nearly died away, about 1.9 seconds later.
    if (m_Town->IsAtFrame("Town Mid") && m_Town->m_Interaction && InputFree() && m_SignKick < 0.1f &&
        CursorIn(m_SignTopLeft, m_SignBottomRight) && m_Town->IsFirstActionPressed()) {
        m_SignKick = 2.0f;
        if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists())
            sounds->PlaySound(VekString("sound_kry\\town_sign.ogg"), Vek::RandFloat(0.8f, 1.2f), 0,
                              Vek::RandFloat(0.8f, 1.2f));
    }
    m_SignKick = m_SignKick > 0 ? m_SignKick - dt : 0.0f;
    // The pace goes from 1 in calm air to 3 in a full gust, and a fresh kick adds 8. The kick may
    // dip just below zero for one update, hence the max.
    m_SwingPhase += dt * (2.0f * Gust() + 1.0f + 0.5f * 8.0f * std::max(0.0f, m_SignKick));
    return r;
}

bool KrYTownBarmaidBillboard::Render(VekTime dt) {
    if (!m_RenderOn || !m_Town) return true;
    const f32 s = BeginHouse();
    const u32 c = FogVertexColor();
    if (m_Texture) {
        // These three are drawn first, at twice the scale, so the house covers them.
        for (u32 n : {8u, 9u, 10u}) DrawPoly(n, m_Pos.m_X, m_Pos.m_Y, 2 * s, -2 * s, c);
        DrawPoly(3, m_Pos.m_X, m_Pos.m_Y, s, -s, c);
        if (m_HouseOpened)
            for (u32 n : {4u, 5u, 6u, 7u}) DrawPoly(n, m_Pos.m_X, m_Pos.m_Y, s, -s, c);
        const auto saved = G::GetTransform();
        const f32 a = SignAngle();
        // Here m_SignPivot is used as a town point as it stands, while the healer's sign adds the
        // billboard's place to its own.
        G::TranslateTransform3D(m_SignPivot.m_X, m_SignPivot.m_Y, 0);
        G::SkewTransform(a);
        G::ScaleTransform3D(1, std::cos(a), 1);
        G::TranslateTransform3D(-m_SignPivot.m_X, -m_SignPivot.m_Y, 0);
        DrawPoly(m_HouseOpened ? 16 : 14, m_Pos.m_X, m_Pos.m_Y, s, -s, c);
        G::SetTransform(saved);
        // The windows' glows: the tavern's own dimmed by the fog, the
        // fortune teller's and the cathedral's not.
        G::SetTextureCombineMode(1);
        G::SetBlendMode(2);
        const auto glow = [](f32 a) { return Argb(Byte(a), 255, 255, 255); };
        DrawPoly(11, m_Pos.m_X, m_Pos.m_Y, 2 * s, -2 * s,
                 glow(f32(m_Town->GlowAlpha(3)) * (1.0f - std::clamp(m_Fog, 0.0f, 1.0f))));
        DrawPoly(12, m_Pos.m_X, m_Pos.m_Y, 4 * s, -4 * s, glow(m_Town->GlowAlpha(2)));
        // This light appears only once the portal is shown.
        if (m_Town->IsCharacterShown(kTownPortal))
            DrawPoly(17, m_Pos.m_X, m_Pos.m_Y, s, -s, glow(m_Town->GlowAlpha(4)));
        G::SetBlendMode(1);
        G::SetTextureCombineMode(2);
    }
    DrawFigure(s);
    DrawMarkers();
    return true;
}

KrYTownGypsyBillboard::KrYTownGypsyBillboard(const VekString& name) : KrYTownCharacterBillboard(name) {
    m_Person = 3;
    m_CharPos = {200, -100, 0};
    m_NotifyPoint = {200, 100, 0};
    m_NotifyStart = -0.3f;
    m_CharScale = 0.7f;
    m_ClickTopLeft = {-90, 170};
    m_ClickBottomRight = {90, -170};
    m_FigurePolygon = 20;
    m_AnimTime = Vek::RandFloat(0.5f, 4.0f);
    SetPolygonTexture(VekString("textures\\town_poly\\town1.ptx"));
}

bool KrYTownGypsyBillboard::Update(VekTime dt, f32 t) {
    if (!m_Town) return true;
    const bool r = KrYTownCharacterBillboard::Update(dt, t);
    // A click on the wagon brings her out before she is met, and then makes
    // it bounce and creak; the click is the wagon's either way.
    if (m_Town->IsTargetEnabled(3) && m_Town->IsAtFrame("Town Mid") && m_Town->IsFirstActionPressed() &&
        CursorIn(kWagonTopLeft, kWagonBottomRight)) {
        // An open wagon bounces; a closed one reports the click on the house to the town.
        if (m_HouseOpened) {
            m_Bounce = 1.0f;
            if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists())
                sounds->PlaySound(VekString("sound_kry\\town_wagon.ogg"), Vek::RandFloat(0.8f, 1.2f), 0,
                                  Vek::RandFloat(0.8f, 1.2f));
        } else {
            m_Town->OnHouseClicked(3);
        }
        Vek::InputState& input = Vek::Root::Get()->GetInput();
        // Blocks the input until the end of the frame, so billboards updated later find InputFree
        // false and do not take the same click. The figure's own click test has run before this,
        // in the base Update.
        input.m_InputBlocked = 1;
        input.m_UnblockAtEndOfFrame = 1;
    }
    // A bounce lasts a third of a second.
    m_Bounce = std::max(m_Bounce - 3.0f * dt, 0.0f);
    return r;
}

f32 KrYTownGypsyBillboard::BounceScale(f32 s) const {
    return m_Bounce > 0 ? s + s * 0.05f * std::sin(2.0f * 3.14159265f * m_Bounce) * m_Bounce : s;
}

bool KrYTownGypsyBillboard::Render(VekTime dt) {
    if (!m_RenderOn || !m_Town) return true;
    const f32 s = BeginHouse();
    if (m_Texture) {
        // The wagon stretches and squashes on its wheels: its foot stays.
        const f32 sy = BounceScale(s);
        // The picture is scaled about its middle, so it is raised by half of what it gained in
        // height and the wheels stay on the ground.
        const f32 y = m_Pos.m_Y + 0.5f * kWagonArtHeight * (sy - s);
        DrawPoly(1, m_Pos.m_X, y, s, -sy, FogVertexColor());
        if (m_HouseOpened) {
            G::SetBlendMode(2);
            G::SetTextureCombineMode(1);
            // Uses the same y and height as the wagon, or the lit windows would slide off it
            // during a bounce.
            DrawPoly(2, m_Pos.m_X, y, s, -sy,
                     Argb(Byte((1.0f - std::clamp(m_Fog, 0.0f, 1.0f)) * m_Town->GlowAlpha(2)), 255, 255, 255));
            G::SetBlendMode(1);
            G::SetTextureCombineMode(2);
            SetFogConstant();
        }
        // A faint patch of light at her feet.
        if (m_Shown)
            DrawPoly(18, m_Pos.m_X + m_CharPos.m_X,
                     m_Pos.m_Y + m_CharPos.m_Y - 0.5f * kFigureArtHeight * m_CharScale * s, 2 * s, -2 * s,
                     Argb(128, 255, 255, 255));
    }
    DrawFigure(s);
    DrawMarkers();
    return true;
}

// The sage has no Update or Render of its own here and relies on those of
// KrYTownCharacterBillboard. The marker waits 0.2 seconds before it appears.
KrYTownSageBillboard::KrYTownSageBillboard(const VekString& name) : KrYTownCharacterBillboard(name) {
    m_Person = 2;
    m_CharScale = 0.75f;
    m_NotifyPoint = {0, 200, 0};
    m_NotifyStart = -0.2f;
    m_ClickTopLeft = {-90, 170};
    m_ClickBottomRight = {90, -170};
    m_FigurePolygon = 20;
    m_AnimTime = Vek::RandFloat(0.5f, 4.0f);
    SetPolygonTexture(VekString("textures\\town_poly\\town6.ptx"));
}
