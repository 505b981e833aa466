/*
 * Turns the key frames of a mesh into one vertex buffer per instance. SetMesh sizes the buffer and
 * SetAnimationName picks the animation; after that, Update moves the time, wraps it, looks up the
 * keys around it and interpolates into m_Vertices, which Render passes to the batch. Blend is the
 * step shared by both interpolations and writes the colours, while its callers write the positions
 * and texture coordinates. Animation and key pointers are plain pointers into the mesh that m_Mesh
 * holds, so they are reset when the mesh changes.
 */
#include "engine/graphics/meshes/animated_mesh_instance.h"

#include "engine/core/object/property.h"
#include "engine/graphics/batch.h"

#include <algorithm>
#include <cmath>

namespace Vek {

namespace {

// The properties go through the setters, so an edited name or method also drops the cached end
// frames.
void RegisterInstanceProps(CppClass* c) {
    using I = AnimatedMeshInstance;
    c->AddValueProperty(MakeGetSetProp<&I::GetAnimationName, &I::SetAnimationName>("Animation Name"));
    c->AddValueProperty(MakeGetSetProp<&I::GetLoops, &I::SetLoops>("Loops"));
    c->AddValueProperty(MakeGetSetProp<&I::GetInterpolationMethod, &I::SetInterpolationMethod>("Interpolation method"));
    c->AddValueProperty(MakeGetSetProp<&I::GetTime, &I::SetTime>("Head position"));
    c->AddValueProperty(MakeGetSetProp<&I::GetFps, &I::SetFps>("FPS"));
    c->AddValueProperty(MakeGetSetProp<&I::GetTension, &I::SetTension>("Hermite Tension"));
    c->AddValueProperty(MakeGetSetProp<&I::GetBias, &I::SetBias>("Hermite Bias"));
}

// Truncated into 0..255; NaN gives 0.
u8 Byte(f64 v) { return v > 0 ? u8(std::min(std::trunc(v), 255.0)) : 0; }

u8 Channel(u32 color, int shift) { return u8(color >> shift); }

}  // namespace

VEK_IMPLEMENT_CLASS(AnimatedMeshInstance, "AnimatedMeshInstance",
                    ClassSpec<AnimatedMeshInstance>().ByName().Stored().Props(&RegisterInstanceProps).Base<AppObject>())

AnimatedMeshInstance::AnimatedMeshInstance(const VekString& name) : AppObject(name) {}

// The first animation that has frames decides the buffer size. Frames of another size are still
// accepted, because the loops over vertices stop at the shortest array.
void AnimatedMeshInstance::SetMesh(AnimatedMesh* mesh) {
    m_Mesh = mesh;
    m_Animation = nullptr;
    m_KeyA = m_KeyB = nullptr;
    DropNeighbours();
    size_t count = 0;
    if (mesh) {
        for (MeshAnimation* a : mesh->m_Animations.Members()) {
            if (!a->m_Frames.Members().empty()) {
                count = a->m_Frames.Members().front()->m_Vertices.size();
                break;
            }
        }
    }
    m_Vertices.assign(count, MeshVertex());
}

// The fake frames are built from the end keys of one animation, so they must go when another is
// chosen. m_Previous and m_Next may point at them and are cleared along with them.
void AnimatedMeshInstance::DropNeighbours() {
    m_FakeFirst = nullptr;
    m_FakeLast = nullptr;
    m_Previous = m_Next = nullptr;
}

void AnimatedMeshInstance::SetAnimationName(const VekString& name) {
    if (!m_Mesh) return;
    // Setting the current name again keeps the time, so playback is not restarted.
    if (m_Animation && m_Animation->GetName() == name) return;
    MeshAnimation* found = VekCast<MeshAnimation>(m_Mesh->FindObject(name, nullptr, VEK_GROUP_MULTIPLE));
    DropNeighbours();
    // An unknown name keeps the current animation, which still starts again at time 0.
    if (found) {
        m_Animation = found;
        m_KeyA = m_KeyB = nullptr;
    }
    m_Time = 0;
}

VekString AnimatedMeshInstance::GetAnimationName() const {
    return m_Animation ? m_Animation->GetName() : VekString("no animation set");
}

void AnimatedMeshInstance::SetLoops(const s32& n) {
    m_Finished = 0;
    m_Loops = n;
    // The counter holds wraps, not passes: n = 0 allows one wrap, so the animation runs, wraps
    // once, runs again and then finishes.
    if (n >= 0) m_RemainingLoops = n + 1;
}

void AnimatedMeshInstance::SetInterpolationMethod(const s32& method) {
    // FindKeysLinear does not refresh the neighbours, so they are dropped on leaving Hermite and
    // built again on return. With a method that is neither constant, Update moves the time but
    // leaves the vertices as they are.
    if (m_Method == kHermite && method != kHermite) DropNeighbours();
    m_Method = method;
}

// Needs at least two keys, since n - 1 would wrap around for none. Takes the first segment whose
// end is not before the time, or the last segment if there is none: with keys at 0, 1 and 3, time
// 1 gives the keys 0 and 1, and time 2 gives 1 and 3.
void AnimatedMeshInstance::FindKeysLinear() {
    const std::vector<MeshFrame*>& k = Keys();
    size_t n = k.size(), i = 1;
    while (i < n - 1 && !(m_Time <= k[i]->m_Time)) ++i;
    m_KeyA = k[i - 1];
    m_KeyB = k[i];
}

// Hermite needs a key on either side of the segment. At the ends, cached fake frames stand in: a
// copy of the first key before it, and past the last key a point continuing the final movement.
void AnimatedMeshInstance::FindKeysHermite() {
    const std::vector<MeshFrame*>& k = Keys();
    size_t n = k.size();
    if (!m_FakeFirst) {
        m_FakeFirst = new MeshFrame("fakeFirst");
        m_FakeFirst->m_Time = -1.0f;
        m_FakeFirst->m_Vertices = k[0]->m_Vertices;
        // Sized like the buffer, so that the fake frame never shortens the vertex loop in
        // InterpolateHermite.
        m_FakeFirst->m_Vertices.resize(m_Vertices.size());
    }
    if (!m_FakeLast) {
        const std::vector<MeshVertex>& last = k[n - 1]->m_Vertices;
        const std::vector<MeshVertex>& before = k[n - 2]->m_Vertices;
        m_FakeLast = new MeshFrame("fakeLast");
        m_FakeLast->m_Time = k[n - 1]->m_Time + 1;
        m_FakeLast->m_Vertices.resize(m_Vertices.size());
        for (size_t v = 0; v < m_Vertices.size() && v < last.size() && v < before.size(); ++v) {
            MeshVertex p = last[v];
            // Mirrors the second to last position about the last one: 3 followed by 5 gives 7.
            p.m_X = 2 * last[v].m_X - before[v].m_X;
            p.m_Y = 2 * last[v].m_Y - before[v].m_Y;
            p.m_Z = 2 * last[v].m_Z - before[v].m_Z;
            m_FakeLast->m_Vertices[v] = p;
        }
    }
    FindKeysLinear();
    size_t i = size_t(std::find(k.begin(), k.end(), m_KeyB) - k.begin());
    // i is the index of key B. With three keys, i = 1 uses the fake first frame and k[2], and i =
    // 2 uses k[0] and the fake last frame.
    m_Previous = i >= 2 ? k[i - 2] : m_FakeFirst.Get();
    m_Next = i + 1 < n ? k[i + 1] : m_FakeLast.Get();
}

void WrapTime(f32& time, f32 last, s32& remaining) {
    if (!(time > last) || !(last > 0) || remaining == 0) return;
    const f64 t = time, length = last;
    // The place in (0, length] that whole lengths taken off reach, and how many.
    f64 place = std::isfinite(t) ? std::fmod(t, length) : length;
    // An exact multiple lands on the end rather than the start: time 6 with length 2 gives place 2
    // after 2 wraps.
    if (place <= 0) place = length;
    const f64 wraps = std::isfinite(t) ? std::round((t - place) / length) : HUGE_VAL;
    // With length 2, time 7 and 5 loops remaining, the place is 1 after 3 wraps, which leaves 2
    // loops. The cast below cannot overflow, as wraps is at most remaining there.
    if (remaining < 0 || wraps <= f64(remaining)) {
        time = f32(place);
        if (remaining > 0) remaining -= s32(wraps);
        return;
    }
    // Too few loops are left, so the time stays past the end: time 7 with length 2 and 2 loops
    // becomes 3. The next Update then finds no loops and finishes.
    time = f32(t - f64(remaining) * length);
    remaining = 0;
}

bool AnimatedMeshInstance::Update(VekTime dt) {
    if (!m_Animation || Keys().empty()) return true;
    const std::vector<MeshFrame*>& k = Keys();
    // A single key has no segment to interpolate, so its vertices are copied and the time stands
    // still.
    if (k.size() == 1) {
        m_KeyA = k[0];
        size_t n = std::min(m_Vertices.size(), k[0]->m_Vertices.size());
        std::copy_n(k[0]->m_Vertices.begin(), n, m_Vertices.begin());
        return true;
    }
    if (m_Finished) return true;
    m_Time += dt;
    f32 last = k.back()->m_Time;
    if (m_Time > last) {
        // The finishing step returns before interpolating, so the buffer keeps the vertices of the
        // step before.
        if (m_RemainingLoops == 0) {
            m_Finished = 1;
            return true;
        }
        // An animation without length has nothing to wrap around.
        if (last > 0)
            WrapTime(m_Time, last, m_RemainingLoops);
        else
            m_Time = last;
    }
    // The keys are looked up on every step: frames added to or removed from
    // the animation never leave the instance with a stale key.
    if (m_Method == kLinear) {
        FindKeysLinear();
        InterpolateLinear();
    } else if (m_Method == kHermite) {
        FindKeysHermite();
        InterpolateHermite();
    }
    return true;
}

bool AnimatedMeshInstance::Blend(f32& t) {
    if (!m_KeyA || !m_KeyB) return false;
    f32 c = m_Time - m_KeyA->m_Time, d = m_KeyB->m_Time - m_KeyA->m_Time;
    f32 start = m_Mesh ? m_Mesh->m_FadeOutStart : -1.0f, last = Keys().back()->m_Time;
    m_Fade = 1;
    // Falls from 1 at the start to 0 at the last key: start 4, last key 6 and time 5 give 0.5.
    // Requiring last > start keeps the divisor positive.
    if (start >= 0 && m_Time > start && last > start) m_Fade = std::max(0.0f, 1 - (m_Time - start) / (last - start));
    // Two keys at the same time would divide by zero; t = 0 shows key A instead.
    t = d > 0 ? c / d : 0;
    const std::vector<MeshVertex>&a = m_KeyA->m_Vertices, &b = m_KeyB->m_Vertices;
    size_t n = std::min({m_Vertices.size(), a.size(), b.size()});
    for (size_t v = 0; v < n; ++v) {
        u8 ch[4];
        // The four bytes are blended separately, so no channel carries into its neighbour. Results
        // are truncated: 0 and 255 at t = 0.5 give 127.
        for (int i = 0; i < 4; ++i)
            ch[i] = Byte(f64(Channel(b[v].m_Color, 8 * i)) * t + f64(Channel(a[v].m_Color, 8 * i)) * (1 - t));
        if (m_Fade < 1) {
            // The low three channels move towards 255 and the top one towards 0: at fade 0.5, 100
            // becomes 177 and a top channel of 200 becomes 100.
            for (int i = 0; i < 3; ++i) ch[i] = Byte((255.0 - ch[i]) * (1 - m_Fade) + ch[i]);
            ch[3] = Byte(f64(ch[3]) * m_Fade);
        }
        m_Vertices[v].m_Color = u32(ch[0]) | u32(ch[1]) << 8 | u32(ch[2]) << 16 | u32(ch[3]) << 24;
    }
    return true;
}

void AnimatedMeshInstance::InterpolateLinear() {
    f32 t = 0;
    if (!Blend(t)) return;
    const std::vector<MeshVertex>&a = m_KeyA->m_Vertices, &b = m_KeyB->m_Vertices;
    size_t n = std::min({m_Vertices.size(), a.size(), b.size()});
    for (size_t v = 0; v < n; ++v) {
        MeshVertex& o = m_Vertices[v];
        o.m_X = b[v].m_X * t + a[v].m_X * (1 - t);
        o.m_Y = b[v].m_Y * t + a[v].m_Y * (1 - t);
        o.m_Z = b[v].m_Z * t + a[v].m_Z * (1 - t);
        o.m_U = b[v].m_U * t + a[v].m_U * (1 - t);
        o.m_V = b[v].m_V * t + a[v].m_V * (1 - t);
    }
}

void AnimatedMeshInstance::InterpolateHermite() {
    f32 tf = 0;
    // Blend comes last in the test, so missing neighbours leave the fade and colours untouched.
    if (!m_Previous || !m_Next || !Blend(tf)) return;
    f64 t = tf, t2 = t * t, t3 = t2 * t;
    // At t = 0 only h00 is 1 and the rest are 0, at t = 1 only h01 is, so the curve passes through
    // both keys.
    f64 h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = 3 * t2 - 2 * t3, h11 = t3 - t2;
    // Weights of the incoming and outgoing differences in a tangent. Tension 0 and bias 0 give 0.5
    // each, so values 0, 2, 6 have the tangent 3 at the middle one; tension 1 makes both weights
    // 0.
    f64 in = (1 + f64(m_Bias)) * (1 - f64(m_Tension)) / 2, out = (1 - f64(m_Bias)) * (1 - f64(m_Tension)) / 2;
    const std::vector<MeshVertex>&p0 = m_Previous->m_Vertices, &p1 = m_KeyA->m_Vertices, &p2 = m_KeyB->m_Vertices,
                            &p3 = m_Next->m_Vertices;
    size_t n = std::min({m_Vertices.size(), p0.size(), p1.size(), p2.size(), p3.size()});
    auto curve = [&](f32 a0, f32 a1, f32 a2, f32 a3) {
        f64 m0 = (f64(a1) - a0) * in + (f64(a2) - a1) * out;
        f64 m1 = (f64(a2) - a1) * in + (f64(a3) - a2) * out;
        return f32(h00 * a1 + h10 * m0 + h01 * a2 + h11 * m1);
    };
    for (size_t v = 0; v < n; ++v) {
        MeshVertex& o = m_Vertices[v];
        o.m_X = curve(p0[v].m_X, p1[v].m_X, p2[v].m_X, p3[v].m_X);
        o.m_Y = curve(p0[v].m_Y, p1[v].m_Y, p2[v].m_Y, p3[v].m_Y);
        o.m_Z = curve(p0[v].m_Z, p1[v].m_Z, p2[v].m_Z, p3[v].m_Z);
        // Texture coordinates are taken from key A and jump at the next key, unlike in
        // InterpolateLinear.
        o.m_U = p1[v].m_U;
        o.m_V = p1[v].m_V;
    }
}

bool AnimatedMeshInstance::Render(VekTime) {
    // The division drops an incomplete triangle: 8 vertices draw 2.
    if (!m_Vertices.empty()) Graphics::AddTriangles(m_Vertices.data(), u32(m_Vertices.size() / 3));
    return true;
}

}  // namespace Vek
