#include "tools/content/effect_source.h"

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/vector_file.h"
#include "engine/graphics/textures/texture.h"
#include "engine/particles/particle_effect.h"
#include "engine/particles/radial_emitter.h"

#include <functional>
#include <map>

namespace VekContent {

namespace {

constexpr f32 kDegrees = 0.01745329252f;

bool Pair(const std::string& text, f32& a, f32& b) {
    const size_t comma = text.find(',');
    return comma != std::string::npos && ParseFloat(text.substr(0, comma), a) && ParseFloat(text.substr(comma + 1), b);
}

bool Rgb(const std::string& text, f32 rgb[3]) {
    u32 c = 0;
    if (text.size() != 6 || !ParseColor(text, c)) return false;
    rgb[0] = f32(c >> 16 & 0xFF), rgb[1] = f32(c >> 8 & 0xFF), rgb[2] = f32(c & 0xFF);
    return true;
}

bool Save(Context& ctx, const VekString& entry, Vek::ParticleEffect* effect) {
    Vek::RefPtr<Vek::VectorFile> file(Vek::VectorFile::Create());
    Vek::BasicSerializator ser(file.Get(), false);
    if (!ser.SaveHierarchy(effect)) return ctx.Error(entry, "cannot be saved");
    return ctx.Write(entry, std::string(file->m_Data.begin(), file->m_Data.end()));
}

// The emitter's values from the key=value words; false (reported) on the first bad one.
bool Configure(Context& ctx, const std::string& where, Vek::ParticleEffect& effect, Vek::RadialEmitter& e,
               const std::map<std::string, std::string>& keys) {
    f32 size[2] = {1, 1}, alpha[3] = {255, 0, 0}, colors[2][3] = {{255, 255, 255}, {255, 255, 255}}, spin = 0;
    using Setter = std::function<bool(const std::string&)>;
    auto pair = [](f32& a, f32& b) { return [&a, &b](const std::string& v) { return Pair(v, a, b); }; };
    const std::map<std::string, Setter> setters = {
        {"time", [&](const std::string& v) { return ParseFloat(v, effect.m_EffectTime) && effect.m_EffectTime > 0; }},
        {"loops",
         [&](const std::string& v) {
             s32 n = 0;
             if (!ParseInt(v, n) || n < -1 || n >= 10000) return false;
             effect.m_Loops = s16(n);
             return true;
         }},
        {"rate", [&](const std::string& v) { return ParseFloat(v, e.m_EmitRate) && e.m_EmitRate >= 0; }},
        {"burst",
         [&](const std::string& v) {
             s32 n = 0;
             if (!ParseInt(v, n) || n <= 0 || n > 1000) return false;
             e.m_BurstParticles = u32(n);
             return true;
         }},
        {"every", [&](const std::string& v) { return ParseFloat(v, e.m_EmitRate) && e.m_EmitRate > 0; }},
        {"window",
         [&](const std::string& v) { return Pair(v, e.m_EmitStart, e.m_EmitEnd) && e.m_EmitStart <= e.m_EmitEnd; }},
        {"life",
         [&](const std::string& v) {
             return Pair(v, e.m_LifeMin, e.m_LifeMax) && e.m_LifeMin > 0 && e.m_LifeMin <= e.m_LifeMax;
         }},
        {"speed", pair(e.m_SpeedMin, e.m_SpeedMax)},
        {"angle",
         [&](const std::string& v) {
             f32 a = 0, b = 0;
             if (!Pair(v, a, b)) return false;
             e.m_AngleMin = a * kDegrees;
             e.m_AngleMax = b * kDegrees;
             return true;
         }},
        {"dist", pair(e.m_DistMin, e.m_DistMax)},
        {"scale", pair(e.m_EmitterScale.m_X, e.m_EmitterScale.m_Y)},
        {"gravity", pair(e.m_Gravity.m_X, e.m_Gravity.m_Y)},
        {"size", [&](const std::string& v) { return Pair(v, size[0], size[1]) && size[0] >= 0 && size[1] >= 0; }},
        {"alpha",
         [&](const std::string& v) {
             const size_t comma = v.find(',');
             return comma != std::string::npos && ParseFloat(v.substr(0, comma), alpha[0]) &&
                    Pair(v.substr(comma + 1), alpha[1], alpha[2]) && alpha[1] >= 0 && alpha[2] >= 0 &&
                    alpha[1] + alpha[2] < 1;
         }},
        {"color",
         [&](const std::string& v) {
             const size_t comma = v.find(',');
             return Rgb(v.substr(0, comma), colors[0]) &&
                    Rgb(comma == std::string::npos ? v : v.substr(comma + 1), colors[1]);
         }},
        {"spin", [&](const std::string& v) { return ParseFloat(v, spin); }},
        {"blend",
         [&](const std::string& v) {
             if (v != "alpha" && v != "add") return false;
             e.m_BlendMode = v == "add" ? 2 : 1;
             return true;
         }},
    };
    for (const auto& [key, value] : keys) {
        auto it = setters.find(key);
        if (it == setters.end() || !it->second(value)) return ctx.Error(where, "effect: bad " + key + "=" + value);
    }
    e.m_SizeCurve = {{0, size[0] * 0.85f, size[0] * 1.15f}, {1, size[1] * 0.85f, size[1] * 1.15f}};
    const f32 peak = alpha[0], in = alpha[1], out = alpha[2];
    e.m_AlphaCurve = {{0, in > 0 ? 0 : peak, in > 0 ? 0 : peak}};
    if (in > 0) e.m_AlphaCurve.push_back({in, peak, peak});
    if (out > 0) e.m_AlphaCurve.push_back({1 - out, peak, peak});
    e.m_AlphaCurve.push_back({1, out > 0 ? 0 : peak, out > 0 ? 0 : peak});
    e.m_ColorCurve.assign(2, Vek::ColorCurveKey());
    for (int k = 0; k < 2; ++k) {
        Vek::ColorCurveKey& c = e.m_ColorCurve[size_t(k)];
        c.m_T = f32(k);
        c.m_RedMin = c.m_RedMax = colors[k][0];
        c.m_GreenMin = c.m_GreenMax = colors[k][1];
        c.m_BlueMin = c.m_BlueMax = colors[k][2];
    }
    if (spin != 0) {
        // A random start and a turn at that speed over an average life.
        e.m_RotationMode = 2;
        const f32 turn = spin * kDegrees * (e.m_LifeMin + e.m_LifeMax) * 0.5f;
        e.m_SpinCurve = {{0, 0, 0}, {1, turn, turn}};
    }
    return true;
}

}  // namespace

bool BuildEffect(Context& ctx, const VekString& entry, const std::string& where, const std::vector<std::string>& args) {
    Vek::RefPtr<Vek::ParticleEffect> effect(new Vek::ParticleEffect(entry));
    if (args.empty()) return Save(ctx, entry, effect.Get());
    s32 first = 0, last = 0;
    const std::string& sprites = args.size() > 1 ? args[1] : std::string();
    const size_t dash = sprites.find('-');
    const bool range = dash == std::string::npos
                           ? ParseInt(sprites, first) && (last = first, true)
                           : ParseInt(sprites.substr(0, dash), first) && ParseInt(sprites.substr(dash + 1), last);
    if (args.size() < 2 || !range || first < 1 || last < first)
        return ctx.Error(where, "effect ENTRY TEXTURE SPRITE[-LAST] key=value ...");
    std::map<std::string, std::string> keys;
    for (size_t i = 2; i < args.size(); ++i) {
        const size_t equals = args[i].find('=');
        if (equals == std::string::npos || equals == 0 ||
            !keys.emplace(args[i].substr(0, equals), args[i].substr(equals + 1)).second)
            return ctx.Error(where, "effect: '" + args[i] + "' is no key=value of its own");
    }
    Vek::RefPtr<Vek::RadialEmitter> emitter(new Vek::RadialEmitter("emitter"));
    // The texture is named only; it is loaded with the effect.
    emitter->SetTexture(Vek::RefPtr<Vek::Texture>(new Vek::Texture(args[0])).Get());
    emitter->SetSpriteRange(Vek::Point2D_u32(u32(first), u32(last)));
    if (!Configure(ctx, where, *effect, *emitter, keys)) return false;
    effect->InsertObject(emitter.Get(), Vek::ParticleEffect::kElementsGroup, 1);
    return Save(ctx, entry, effect.Get());
}

}  // namespace VekContent
