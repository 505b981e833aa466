/*
 * Turns the words of effect descriptions into particle effects and writes each one to the package.
 * One emitter line passes through ReadKeys into a key map, then AddEmitter picks the emitter
 * class, and Configure sends the keys to its fields and builds its curves. The map is consumed on
 * the way: TimeLine and AddEmitter erase the keys they understand, because Configure refuses a key
 * it has no setter for. Both the single-line and the description-file builders end in Save, which
 * checks an effect before it serializes it. Failures are reported through the context and come
 * back as false.
 */
#include "tools/content/effect_source.h"

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/vector_file.h"
#include "engine/graphics/textures/texture.h"
#include "engine/particles/particle_effect.h"
#include "engine/particles/polygon_shape_emitter.h"
#include "engine/particles/radial_emitter.h"
#include "engine/particles/rect_emitter.h"

#include <functional>
#include <map>

namespace VekContent {

namespace {

using Vek::RefPtr;
using Keys = std::map<std::string, std::string>;

// Text gives angles in degrees; the emitter fields and the spin curve take them multiplied by
// this, in radians.
constexpr f32 kDegrees = 0.01745329252f;
const char* const kDefaultTexture = "textures\\effects.tex";

// Splits at the first comma. The first number may already be stored when the second fails, so a
// caller must give up on false and not use either.
bool Pair(const std::string& text, f32& a, f32& b) {
    const size_t comma = text.find(',');
    return comma != std::string::npos && ParseFloat(text.substr(0, comma), a) && ParseFloat(text.substr(comma + 1), b);
}

// The length is checked here, so exactly six characters pass; "FF8000" gives 255, 128, 0. On
// failure rgb keeps its old values.
bool Rgb(const std::string& text, f32 rgb[3]) {
    u32 c = 0;
    if (text.size() != 6 || !ParseColor(text, c)) return false;
    rgb[0] = f32(c >> 16 & 0xFF), rgb[1] = f32(c >> 8 & 0xFF), rgb[2] = f32(c & 0xFF);
    return true;
}

// The key=value words from position at; false on a word without "=" or a
// key given twice (named in bad).
bool ReadKeys(const std::vector<std::string>& t, size_t at, Keys& out, std::string& bad) {
    for (size_t i = at; i < t.size(); ++i) {
        const size_t eq = t[i].find('=');
        // Splitting at the first "=" lets a value hold further ones, and an empty value passes
        // here and is left to the key's reader. emplace does not overwrite, so its false result is
        // what detects a repeated key.
        if (eq == std::string::npos || eq == 0 || !out.emplace(t[i].substr(0, eq), t[i].substr(eq + 1)).second) {
            bad = t[i];
            return false;
        }
    }
    return true;
}

// The effect's time line from time= and loops=, which leave the keys.
bool TimeLine(Context& ctx, const std::string& where, Vek::ParticleEffect& effect, Keys& keys) {
    // Stays -1, without end, when loops= is absent. The upper bound keeps the value within the s16
    // it is cast to below.
    s32 loops = -1;
    if ((keys.count("time") && !(ParseFloat(keys["time"], effect.m_EffectTime) && effect.m_EffectTime > 0)) ||
        (keys.count("loops") && !(ParseInt(keys["loops"], loops) && loops >= -1 && loops < 10000)))
        return ctx.Error(where, "effect: bad time or loops");
    effect.m_Loops = s16(loops);
    keys.erase("time"), keys.erase("loops");
    return true;
}

// The emitter's values from its keys; false (reported) on the first bad one.
bool Configure(Context& ctx, const std::string& where, Vek::ParticleEmitter& e, Vek::RadialEmitter* radial,
               Vek::RectEmitter* rect, Vek::PolygonShapeEmitter* poly, const Keys& keys) {
    // Values that feed the curves wait here until all the keys are read; these defaults give full
    // size, steady opacity of 255, white and no turning.
    f32 size[2] = {1, 1}, alpha[3] = {255, 0, 0}, colors[2][3] = {{255, 255, 255}, {255, 255, 255}}, spin = 0;
    using Setter = std::function<bool(const std::string&)>;
    // The returned lambdas refer to the fields passed in, not to this helper's parameters, so they
    // stay valid after it returns. They must not outlive the emitter or this call's locals.
    auto pair = [](f32& a, f32& b) { return [&a, &b](const std::string& v) { return Pair(v, a, b); }; };
    auto point = [](Vek::Point2D_f32& p) { return [&p](const std::string& v) { return Pair(v, p.m_X, p.m_Y); }; };
    std::map<std::string, Setter> setters = {
        {"rate", [&](const std::string& v) { return ParseFloat(v, e.m_EmitRate) && e.m_EmitRate > 0; }},
        {"burst",
         [&](const std::string& v) {
             s32 n = 0;
             if (!ParseInt(v, n) || n <= 0 || n > 1000) return false;
             e.m_BurstParticles = u32(n);
             return true;
         }},
        {"every", [&](const std::string& v) { return ParseFloat(v, e.m_EmitRate) && e.m_EmitRate > 0; }},
        {"window",
         [&](const std::string& v) { return Pair(v, e.m_EmitStart, e.m_EmitEnd) && e.m_EmitStart < e.m_EmitEnd; }},
        {"life",
         [&](const std::string& v) {
             return Pair(v, e.m_LifeMin, e.m_LifeMax) && e.m_LifeMin > 0 && e.m_LifeMin <= e.m_LifeMax;
         }},
        {"gravity", point(e.m_Gravity)},
        {"at", point(e.m_Position)},
        {"size", [&](const std::string& v) { return Pair(v, size[0], size[1]) && size[0] >= 0 && size[1] >= 0; }},
        {"alpha",
         [&](const std::string& v) {
             const size_t comma = v.find(',');
             // The two fades together must stay below 1, so that the curve's key at 1 - out comes
             // after the one at in. "200,0.1,0.3" gives keys at 0, 0.1, 0.7 and 1.
             return comma != std::string::npos && ParseFloat(v.substr(0, comma), alpha[0]) &&
                    Pair(v.substr(comma + 1), alpha[1], alpha[2]) && alpha[0] > 0 && alpha[1] >= 0 && alpha[2] >= 0 &&
                    alpha[1] + alpha[2] < 1;
         }},
        {"color",
         [&](const std::string& v) {
             const size_t comma = v.find(',');
             // With a single colour, substr(0, npos) is the whole value, and the same colour
             // serves for birth and death.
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
    if (radial) {
        setters["speed"] = pair(radial->m_SpeedMin, radial->m_SpeedMax);
        setters["dist"] = pair(radial->m_DistMin, radial->m_DistMax);
        setters["scale"] = point(radial->m_EmitterScale);
        // A range across 0 degrees is written with a negative start: "-30,30" is accepted, while
        // "330,30" is refused because its start is the larger.
        setters["angle"] = [radial](const std::string& v) {
            f32 a = 0, b = 0;
            if (!Pair(v, a, b) || a > b) return false;
            radial->m_AngleMin = a * kDegrees;
            radial->m_AngleMax = b * kDegrees;
            return true;
        };
    }
    if (rect) {
        setters["rect"] = point(rect->m_RectSize);
        setters["vel"] = point(rect->m_Speed);
        setters["spread"] = point(rect->m_SpeedVariation);
    }
    // "vel" and "spread" are registered by rect and poly, each for its own fields. AddEmitter
    // passes just one non-null kind, so the two never compete for a name.
    if (poly) {
        setters["vel"] = point(poly->m_Speed);
        setters["spread"] = point(poly->m_SpeedVariation);
        setters["outline"] = [poly](const std::string& v) {
            if (v != "0" && v != "1") return false;
            poly->m_EmitType = v == "1" ? Vek::IPolyProvider::kClosedOutline : Vek::IPolyProvider::kInside;
            return true;
        };
    }
    // The map is sorted, so the first bad key reported is the first by name, not by its place on
    // the line. Keys before it have already been applied; the caller then discards the emitter.
    for (const auto& [key, value] : keys) {
        auto it = setters.find(key);
        if (it == setters.end() || !it->second(value)) return ctx.Error(where, "effect: bad " + key + "=" + value);
    }
    if (!keys.count("rate") && !keys.count("burst"))
        return ctx.Error(where, "effect: the emitter needs rate= or burst=");
    // For a burst, m_EmitRate holds the seconds between bursts, so this long interval stands for
    // "once".
    if (keys.count("burst") && !keys.count("every")) e.m_EmitRate = 1000.0f;
    // Each key is time, minimum, maximum: sizes vary by 15 percent either way, so size=2,0 is born
    // between 1.7 and 2.3 and shrinks to nothing.
    e.m_SizeCurve = {{0, size[0] * 0.85f, size[0] * 1.15f}, {1, size[1] * 0.85f, size[1] * 1.15f}};
    const f32 peak = alpha[0], in = alpha[1], out = alpha[2];
    // Without a fade the curve begins or ends at the peak itself, so the default alpha is just two
    // keys of 255.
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
        // Needs the final life values, hence after the keys. With spin=90 and life=1,3 the average
        // life is 2 seconds and the turn is 180 degrees, about 3.14.
        const f32 turn = spin * kDegrees * (e.m_LifeMin + e.m_LifeMax) * 0.5f;
        e.m_SpinCurve = {{0, 0, 0}, {1, turn, turn}};
    }
    return true;
}

// Adds an emitter of the kind ("radial", "rect", or "poly": over the
// rectangle the effect's instance offers, a 100 by 100 square without one)
// drawing the sprites
// ("N" or "A-B") of the texture; false (reported) on a bad word.
bool AddEmitter(Context& ctx, const std::string& where, Vek::ParticleEffect& effect, const std::string& kind,
                const VekString& texture, const std::string& sprites, Keys keys) {
    s32 first = 0, last = 0;
    const size_t dash = sprites.find('-');
    // A lone number is a range of one: "5" becomes 5 to 5, "3-7" becomes 3 to 7. Numbering starts
    // at 1.
    const bool range = dash == std::string::npos
                           ? ParseInt(sprites, first) && (last = first, true)
                           : ParseInt(sprites.substr(0, dash), first) && ParseInt(sprites.substr(dash + 1), last);
    if (!range || first < 1 || last < first) return ctx.Error(where, kind + ": bad sprites '" + sprites + "'");
    // An unnamed emitter is numbered by its place in the effect, "emitter1" for the first. The
    // erase that follows touches only this function's own copy of the keys.
    const VekString name =
        keys.count("name") ? keys["name"] : "emitter" + std::to_string(effect.GetElementCount() + 1);
    keys.erase("name");
    RefPtr<Vek::ParticleEmitter> emitter;
    Vek::RadialEmitter* radial = nullptr;
    Vek::RectEmitter* rect = nullptr;
    Vek::PolygonShapeEmitter* poly = nullptr;
    // The RefPtr owns the emitter; the raw pointer beside it is the same object under its own
    // type, for Configure. The last branch takes any other kind as rect, so callers must have
    // checked the word.
    if (kind == "radial") {
        emitter = radial = new Vek::RadialEmitter(name);
    } else if (kind == "poly") {
        emitter = poly = new Vek::PolygonShapeEmitter(name);
        poly->SetPolygon({{-50, -50}, {50, -50}, {50, 50}, {-50, 50}});
        poly->m_ExpectProvider = true;
    } else {
        emitter = rect = new Vek::RectEmitter(name);
    }
    // The texture is named only; it is loaded with the effect.
    emitter->SetTexture(RefPtr<Vek::Texture>(new Vek::Texture(texture)).Get());
    emitter->SetSpriteRange(Vek::Point2D_u32(u32(first), u32(last)));
    if (!Configure(ctx, where, *emitter, radial, rect, poly, keys)) return false;
    // Comes after Configure, since outline=, vel= and spread= change the emitter's fields.
    if (poly) poly->UpdateDerived();
    // Inserted only once fully configured, so a refused emitter never becomes part of the effect.
    effect.InsertObject(emitter.Get(), Vek::ParticleEffect::kElementsGroup, 1);
    return true;
}

// Serializes into memory first, so nothing is written for an effect that fails the check or cannot
// be saved. Errors here name the entry, as no single source line is at fault.
bool Save(Context& ctx, const VekString& entry, Vek::ParticleEffect* effect) {
    const std::string problems = EffectProblems(effect);
    if (!problems.empty()) return ctx.Error(entry, problems);
    RefPtr<Vek::VectorFile> file(Vek::VectorFile::Create());
    Vek::BasicSerializator ser(file.Get(), false);
    if (!ser.SaveHierarchy(effect)) return ctx.Error(entry, "cannot be saved");
    return ctx.Write(entry, std::string(file->m_Data.begin(), file->m_Data.end()));
}

}  // namespace

// Looks at the fields only, without running the effect: one rendered emitter with a positive rate,
// a window of some length and a positive life is enough. The effect must not be null.
std::string EffectProblems(Vek::ParticleEffect* effect) {
    for (Vek::EffectElement* element : effect->Elements())
        if (auto* e = Vek::VekCast<Vek::ParticleEmitter>(element))
            if (e->m_EnableRender && e->m_EmitRate > 0 && e->m_EmitStart < e->m_EmitEnd && e->m_LifeMax > 0) return "";
    return "has no emitter that emits particles";
}

bool BuildEffect(Context& ctx, const VekString& entry, const std::string& where, const std::vector<std::string>& args) {
    Keys keys;
    std::string bad;
    if (args.size() < 2 || !ReadKeys(args, 2, keys, bad))
        return ctx.Error(where, "effect ENTRY TEXTURE SPRITE[-LAST] key=value ..." + (bad.empty() ? "" : ": " + bad));
    RefPtr<Vek::ParticleEffect> effect(new Vek::ParticleEffect(entry));
    // The order matters: TimeLine has to take time= and loops= out before the remaining keys reach
    // the emitter. The first failure stops the chain, so nothing is saved.
    return TimeLine(ctx, where, *effect, keys) && AddEmitter(ctx, where, *effect, "radial", args[0], args[1], keys) &&
           Save(ctx, entry, effect.Get());
}

bool BuildEffectSet(Context& ctx, const std::string& source) {
    const std::string text = ctx.Read(source);
    return !text.empty() && BuildEffectSetText(ctx, source, text);
}

// Goes on after a bad line, so that one run reports as many errors as it can; ok remembers that
// any occurred. Each line must hold at least one token.
bool BuildEffectSetText(Context& ctx, const std::string& source, const std::string& text) {
    bool ok = true;
    RefPtr<Vek::ParticleEffect> effect;
    VekString entry, texture;
    // Closes the open effect, if there is one. It is saved even when an earlier line failed, and
    // clearing the pointer prevents a second save.
    auto finish = [&] {
        if (effect) ok &= Save(ctx, entry, effect.Get());
        effect = nullptr;
    };
    for (const SourceLine& line : SplitSourceLines(text)) {
        const std::vector<std::string>& t = line.m_Tokens;
        const std::string where = Where(source, line);
        Keys keys;
        std::string bad;
        if (t[0] == "effect") {
            finish();
            // The previous effect is already closed, so after a bad heading none is open, and the
            // emitter lines below it are reported as outside an effect.
            if (t.size() < 2 || !ReadKeys(t, 2, keys, bad)) {
                ok =
                    ctx.Error(where, "effect ENTRY [time=S] [loops=N] [texture=TEX]" + (bad.empty() ? "" : ": " + bad));
                continue;
            }
            entry = t[1];
            effect = new Vek::ParticleEffect(entry);
            texture = keys.count("texture") ? keys["texture"] : kDefaultTexture;
            keys.erase("texture");
            if (!TimeLine(ctx, where, *effect, keys)) {
                ok = false;
                effect = nullptr;
            } else if (!keys.empty()) {
                // Unlike a bad time line, an unknown key leaves the effect open, so its emitter
                // lines are still checked.
                ok = ctx.Error(where, "effect: unknown key " + keys.begin()->first);
            }
            continue;
        }
        if (t[0] != "radial" && t[0] != "rect" && t[0] != "poly") {
            ok = ctx.Error(where, "'" + t[0] + "' is neither effect, radial, rect nor poly");
            continue;
        }
        if (!effect) {
            ok = ctx.Error(where, "an emitter outside an effect");
            continue;
        }
        if (t.size() < 2 || !ReadKeys(t, 2, keys, bad)) {
            ok = ctx.Error(where, t[0] + " SPRITE[-LAST] key=value ..." + (bad.empty() ? "" : ": " + bad));
            continue;
        }
        // &= does not short-circuit: the emitter is built and its errors reported even when ok is
        // already false.
        ok &= AddEmitter(ctx, where, *effect, t[0], texture, t[1], keys);
    }
    // The last effect has no following heading to close it.
    finish();
    return ok;
}

}  // namespace VekContent
