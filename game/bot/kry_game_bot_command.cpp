/*
 * Loads chat commands' chances and times from data tables, ages them every frame, rolls whether a
 * viewer's call succeeds and draws each command's name and state. A shared base animates, draws
 * and starts the tooltip; the basic, special and vote kinds add their own rules for Execute.
 * LoadParameters must have found the command's row before Update and Execute work with table
 * values. Execute runs the effect first and records the call only if the effect accepts it, so a
 * refused call costs nothing. The basic and special Execute do not look at m_Cooldown, so holding
 * back a cooling command is up to the caller.
 */
#include "game/bot/kry_game_bot_command.h"

#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/text/font.h"
#include "game/hud/kry_hud_common.h"
#include "game/hud/kry_tooltips.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

f32 Uniform() { return Vek::GetRandomEngine().NextFloat01(); }

// Glow or pulse: -1 when idle, else running up to 1.
void Animate(f32& t, VekTime dt) {
    // A negative value means idle and stays so; starting the animation means setting it to 0. At 8
    // per second a run lasts about an eighth of a second: with frames of 1/60 s the eighth step
    // reaches 1.07 and returns it to -1.
    if (t < 0) return;
    t += 8.0f * dt;
    if (t > 1.0f) t = -1.0f;
}

// Chances in percent and times in seconds: beyond this a value is a broken
// table's, and kept as a float it would not come back as a whole number.
constexpr s32 kMostCommandValue = 1000000;

// A negative influence asks for a plain integer cell. Otherwise the cell is text with one number
// per influence level, and an integer cell is accepted for level 0 alone. On failure out is left
// untouched, so callers set a default first.
bool ReadCell(Vek::DataMatrix* table, s32 row, const char* column, s32 influence, const VekString& name, s32& out) {
    const s32 col = table->GetCol(column);
    if (col < 0) {
        Vek::Root::Get()->Log(Vek::kLogError, "GameBot: command table %s has no column %s", table->m_TableName.c_str(),
                              column);
        return false;
    }
    if (influence < 0) {
        if (table->IsCellOfType(row, col, Vek::DataMatrix::kCellInt)) {
            out = table->GetInt(row, col);
            return true;
        }
    } else if (table->IsCellOfType(row, col, Vek::DataMatrix::kCellText)) {
        if (KryReadInfluenceValue(table->GetString(row, col), influence, out)) return true;
    } else if (table->IsCellOfType(row, col, Vek::DataMatrix::kCellInt) && influence == 0) {
        out = table->GetInt(row, col);
        return true;
    }
    Vek::Root::Get()->Log(Vek::kLogError, "GameBot: command %s has no value %s at influence %d", name.c_str(), column,
                          influence);
    return false;
}

// A number of the command's row; false (logged) without it or out of range
// (then the nearest in range is taken).
bool ReadNumber(Vek::DataMatrix* table, s32 row, const char* column, s32 influence, const VekString& name, s32& out) {
    if (!ReadCell(table, row, column, influence, name, out)) return false;
    if (out >= -kMostCommandValue && out <= kMostCommandValue) return true;
    // The clamped value is still handed out although the result is false: 2000000 becomes 1000000,
    // and the caller can go on with it.
    const s32 taken = std::clamp(out, -kMostCommandValue, kMostCommandValue);
    Vek::Root::Get()->Log(Vek::kLogError, "GameBot: command %s has %s %d, out of range; %d is taken", name.c_str(),
                          column, out, taken);
    out = taken;
    return false;
}

s32 FindRow(Vek::DataMatrix* table, const VekString& name) {
    const s32 row = table ? table->GetRow(name, true) : -1;
    if (row < 0) Vek::Root::Get()->Log(Vek::kLogError, "GameBot: no parameters for command %s", name.c_str());
    return row;
}

}  // namespace

// Picks the number at position influence, counted from 0, out of a list separated by blanks. With
// "30 20 10" and influence 1, the first pass reads 30 and moves p behind it, the second reads 20
// and returns it. Influence 3 finds nothing left to convert, so end equals p and the result is
// false with value unchanged.
bool KryReadInfluenceValue(const char* cell, s32 influence, s32& value) {
    if (!cell || influence < 0) return false;
    const char* p = cell;
    for (s32 i = 0;; ++i) {
        char* end = nullptr;
        const long v = std::strtol(p, &end, 10);
        if (end == p) return false;
        if (i == influence) {
            // long is wider than 32 bits on some platforms, so the number is limited before it is
            // narrowed.
            value = s32(std::clamp<long>(v, -0x7FFFFFFF, 0x7FFFFFFF));
            return true;
        }
        p = end;
    }
}

// ---- the base ---------------------------------------------------------------------------------

KryGameBotCommand::KryGameBotCommand(s32 column, const VekString& name, const VekString& description,
                                     KryGameBotEffect effect)
    : m_Column(column), m_Name(name), m_Description(description), m_Effect(std::move(effect)) {}

void KryGameBotCommand::Update(VekTime dt) {
    Animate(m_Glow, dt);
    Animate(m_Pulse, dt);
}

const char* KryGameBotCommand::GetSoundName() const {
    return IsNegative() ? "sound_kry\\game_bot_negative.ogg" : "sound_kry\\game_bot_positive.ogg";
}

void KryGameBotCommand::PlaySound() const { KryHud::PlaySound(GetSoundName()); }

// Rises smoothly from 0 to 1 at the middle of the run and falls back: t = 0.25 gives e = 1 and
// 0.5, t = 0.5 gives e = 2 and 1, t = 1 gives 0 again. The clamp turns the idle value -1 into 0,
// which lets Draw use it without asking whether a pulse is running.
f32 KryGameBotCommand::Ease(f32 t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const f32 e = 2.0f * (1.0f - std::abs(2.0f * t - 1.0f));
    return e < 1.0f ? e * e / 2.0f : -((e - 1.0f) * (e - 3.0f) - 1.0f) / 2.0f;
}

// Minutes are not split into hours, so 3600 seconds read 60:00. With padding 65 seconds read 1:05.
VekString KryGameBotCommand::Clock(s32 seconds, bool padSeconds) {
    char text[32];
    std::snprintf(text, sizeof text, padSeconds ? "%d:%02d" : "%d:%d", seconds / 60, seconds % 60);
    return text;
}

Vek::ToolTip* KryGameBotCommand::BuildTooltip(f32 x, f32 y) const {
    Vek::ToolTip* tip = KryTooltips::Start(x, y, 300, 9, 0);
    KryTooltips::Add(tip, m_Name, 7, 2, GetColor().m_Value);
    KryTooltips::Delimiter(tip);
    KryTooltips::Add(tip, m_Description, 8, 18, KryTooltips::kWhite, 0, 20, 0, 20);
    return tip;
}

void KryGameBotCommand::Draw(const Vek::TextRect& rect, Vek::Font* font) const {
    if (!font) return;
    const VekString text = GetStatusText();
    const u32 flags = Vek::kTextCenter | Vek::kTextCenterVertically;
    const f32 scale = 1.0f + PulseScale() * Ease(m_Pulse);
    font->RenderTextInRectScale(rect, 0, flags, text.c_str(), scale, GetColor(), 1.2f);
    const f32 glow = Ease(m_Glow) * GlowScale();
    if (m_Glow >= 0 && glow > 0) {
        // Blend mode 2 is for the second pass over the same text only; mode 1 is set again
        // afterwards, or later drawing would inherit it.
        Vek::Graphics::SetBlendMode(2);
        font->RenderTextInRectScale(rect, 0, flags, text.c_str(), scale, GetColor(), 1.2f);
        Vek::Graphics::SetBlendMode(1);
    }
}

// ---- basic ------------------------------------------------------------------------------------

bool KryGameBotBasicCommand::LoadParameters(Vek::DataMatrix* table, s32 influence) {
    // Without a row the command keeps whatever values it had.
    const s32 row = FindRow(table, m_Name);
    if (row < 0) return false;
    s32 initial = 0, after = 0, drop = 0, rise = 0, cooldown = 0;
    // The single & is deliberate in effect: && would stop at the first bad column, leaving the
    // later ones unread at 0 and their errors unlogged.
    const bool ok = ReadNumber(table, row, "initial_chance", -1, m_Name, initial) &
                    ReadNumber(table, row, "chance_after_cooldown", -1, m_Name, after) &
                    ReadNumber(table, row, "chance_drop_after_use", influence, m_Name, drop) &
                    ReadNumber(table, row, "chance_raise_per_minute", influence, m_Name, rise) &
                    ReadNumber(table, row, "cooldown_in_seconds", influence, m_Name, cooldown);
    m_InitialChance = f32(initial) / 100.0f;
    m_ChanceAfterCooldown = f32(after) / 100.0f;
    m_ChanceDrop = f32(drop) / 100.0f;
    // Percent per minute becomes a fraction per second, hence 100 times 60. A table value of 30
    // gives 0.005, half a percent each second.
    m_ChanceRise = f32(rise) / 6000.0f;
    m_CooldownLength = f32(cooldown);
    m_Cooldown = 0;
    m_Chance = m_InitialChance;
    return ok;
}

void KryGameBotBasicCommand::Update(VekTime dt) {
    KryGameBotCommand::Update(dt);
    // The chance stands still during a cooldown and is replaced when it ends; rising starts with
    // the following frame.
    if (m_Cooldown > 0) {
        m_Cooldown -= dt;
        if (m_Cooldown <= 0) {
            m_Cooldown = 0;
            m_Chance = m_ChanceAfterCooldown;
        }
    } else {
        m_Chance = std::min(m_Chance + m_ChanceRise * dt, 1.0f);
    }
}

bool KryGameBotBasicCommand::Execute(const VekString& caller) {
    if (Uniform() > m_Chance) return false;
    if (!m_Effect || !m_Effect(caller)) return false;
    // This must come before the drop below, since the odds depend on the chance the call was made
    // with. From 0.1 upwards no cooldown starts; at 0.04 it starts with a probability of 0.6.
    if (m_Chance < 0.1f && Uniform() < 1.0f - 10.0f * m_Chance) m_Cooldown = m_CooldownLength;
    m_Chance = m_Chance - m_ChanceDrop > 0 ? m_Chance - m_ChanceDrop : 0.0f;
    m_LastCaller = caller;
    return true;
}

Vek::ToolTip* KryGameBotBasicCommand::BuildTooltip(f32 x, f32 y) const {
    Vek::ToolTip* tip = KryGameBotCommand::BuildTooltip(x, y);
    const VekString line = IsReady() ? KryHud::Format("network_cmd_tip_chance", std::to_string(GetPercent()))
                                     : KryHud::Format("network_cmd_tip_cd", Clock(s32(m_Cooldown), false));
    KryTooltips::Add(tip, line, 8, 18, KryTooltips::kWhite);
    return tip;
}

const char* KryGameBotBasicCommand::GetChanceColorCode(s32 percent) {
    return percent > 74 ? "20FF20" : percent > 10 ? "E0E000" : "FF2020";
}

VekString KryGameBotBasicCommand::GetStatusText() const {
    // Adding 0.99 rounds up, so 0.3 seconds left still show as 0:01.
    if (!IsReady()) return m_Name + " \\^FFFFFF(\\^FF2020" + Clock(s32(m_Cooldown + 0.99f)) + "\\^FFFFFF)";
    const s32 p = GetPercent();
    return m_Name + " \\^FFFFFF(\\^" + GetChanceColorCode(p) + std::to_string(p) + "%\\^FFFFFF)";
}

VekString KryGameBotBasicCommand::GetCooldownMessage(const VekString& caller) const {
    return Vek::FormatText(KryHud::Text("network_chat_cooldown"), 3, m_Name, caller, std::to_string(s32(m_Cooldown)));
}

VekString KryGameBotBasicCommand::GetLowChanceMessage() const {
    return KryHud::Format("network_chat_basic_below_10", m_Name);
}

// ---- special ----------------------------------------------------------------------------------

bool KryGameBotSpecialCommand::LoadParameters(Vek::DataMatrix* table, s32 influence) {
    const s32 row = FindRow(table, m_Name);
    if (row < 0) return false;
    const s32 variantCol = table->GetCol("variant");
    const char* variant = variantCol >= 0 && table->IsCellOfType(row, variantCol, Vek::DataMatrix::kCellText)
                              ? table->GetString(row, variantCol)
                              : "";
    m_Variant = VekString(variant) == "TIME" ? kVariantTime : kVariantChance;
    s32 rise = 0, duration = 0, cooldown = 0;
    const bool ok = ReadNumber(table, row, "chance_raise_per_minute", influence, m_Name, rise) &
                    ReadNumber(table, row, "duration_in_seconds", influence, m_Name, duration) &
                    ReadNumber(table, row, "cooldown_in_seconds", influence, m_Name, cooldown);
    // m_Rate has two meanings: the chance gained per second for the chance variant, the full
    // running time in seconds for the time variant.
    m_Rate = m_Variant == kVariantChance ? f32(rise) / 6000.0f : f32(duration);
    // Unlike a basic command, a special one begins with its cooldown running.
    m_CooldownLength = m_Cooldown = f32(cooldown);
    // The chance starts just above zero because Update raises only a level above 0; zero marks a
    // chance that has been used up.
    m_Level = m_Variant == kVariantChance ? 0.01f : m_Rate;
    m_CallTimes.clear();
    m_NewestCall = -1;
    return ok;
}

void KryGameBotSpecialCommand::Update(VekTime dt) {
    KryGameBotCommand::Update(dt);
    if (m_Cooldown > 0) {
        m_Cooldown -= dt;
        return;
    }
    if (m_Variant == kVariantTime)
        m_Level = std::max(m_Level - dt, 0.0f);
    else if (m_Level > 0)
        m_Level = std::min(m_Level + m_Rate * dt, 1.0f);
}

bool KryGameBotSpecialCommand::Execute(const VekString& caller) {
    if (m_Variant == kVariantChance) {
        const f32 r = Uniform();
        if (!(m_Level > r) || !m_Effect || !m_Effect(caller)) return false;
        // One success spends the chance, which stays at 0 until Rotate or a reload.
        m_Level = 0;
    } else {
        if (m_Level <= 0) return false;
        if (m_CallTimes.size() < kMaxCallsPerSecond) {
            if (!m_Effect || !m_Effect(caller)) return false;
            // Calls are stamped with the time left, not with a clock. It counts down, so an older
            // stamp minus m_Level is the number of seconds since that call.
            m_CallTimes.push_back(m_Level);
            m_NewestCall = s32(m_CallTimes.size()) - 1;
        } else {
            // Once full, the list is a ring: the slot after the newest holds the oldest call, and
            // the last index wraps to 0.
            const s32 oldest = (m_NewestCall + 1) % s32(kMaxCallsPerSecond);
            // With the oldest call at 12.4 and 11.9 seconds left only 0.5 s have passed, so the
            // call is refused; at 11.3 it would pass.
            if (m_CallTimes[oldest] - m_Level < 1.0f) {
                Vek::Root::Get()->Log(Vek::kLogTemporary, "GameBot cmd (%s): too many command calls during one second",
                                      m_Name.c_str());
                return false;
            }
            if (!m_Effect || !m_Effect(caller)) return false;
            m_CallTimes[oldest] = m_Level;
            m_NewestCall = oldest;
        }
    }
    m_LastCaller = caller;
    return true;
}

const char* KryGameBotSpecialCommand::GetSoundName() const {
    if (m_Variant == kVariantTime) return KryGameBotCommand::GetSoundName();
    return IsNegative() ? "sound_kry\\game_bot_negative_special.ogg" : "sound_kry\\game_bot_positive_special.ogg";
}

VekString KryGameBotSpecialCommand::GetStatusText() const {
    if (!IsReady()) return m_Name + " \\^FFFFFF(\\^FF2020" + Clock(s32(m_Cooldown + 0.99f)) + "\\^FFFFFF)";
    if (m_Variant == kVariantTime) return m_Name + " \\^FFFFFF(\\^20FF20" + Clock(s32(m_Level + 0.99f)) + "\\^FFFFFF)";
    // The offset rounds up from a fraction of .625 and keeps float error from losing a percent:
    // 41.7 shows as 42, 41.5 as 41.
    return m_Name + " \\^FFFFFF(\\^20FF20" + std::to_string(s32(m_Level * 100.0f + 0.375f)) + "%\\^FFFFFF)";
}

Vek::ToolTip* KryGameBotSpecialCommand::BuildTooltip(f32 x, f32 y) const {
    Vek::ToolTip* tip = KryGameBotCommand::BuildTooltip(x, y);
    VekString line;
    if (!IsReady())
        line = KryHud::Format("network_cmd_tip_cd", Clock(s32(m_Cooldown)));
    else if (m_Variant == kVariantTime)
        line = KryHud::Format("network_cmd_tip_cd", Clock(s32(m_Level)));
    else
        line = KryHud::Format("network_cmd_tip_chance", std::to_string(s32(m_Level * 100.0f + 0.375f)));
    KryTooltips::Add(tip, line, 8, 18, KryTooltips::kWhite);
    KryTooltips::Delimiter(tip);
    return tip;
}

void KryGameBotSpecialCommand::Rotate() {
    m_Cooldown = m_CooldownLength;
    if (m_Variant == kVariantChance) {
        m_Level = 0.01f;
    } else {
        m_Level = m_Rate;
        // The stamps must go when the time is refilled. An old stamp of 3 against a level of 60
        // gives -57, which is below 1 and would have calls refused as too frequent.
        m_CallTimes.clear();
        m_NewestCall = -1;
    }
}

// ---- vote -------------------------------------------------------------------------------------

std::vector<VekString>& KryGameBotVoteCommand::Voters() {
    // One list serves all vote commands, so a sender who voted through one is barred from the
    // others too. It outlives a single vote and has to be emptied through the returned reference
    // before earlier voters can vote again.
    static std::vector<VekString> voters;
    return voters;
}

bool KryGameBotVoteCommand::Execute(const VekString& caller) { return ExecuteFor(caller, caller); }

// The sender is who gets counted, while the caller is the name passed to the effect and
// remembered; Execute uses one name for both.
bool KryGameBotVoteCommand::ExecuteFor(const VekString& sender, const VekString& caller) {
    std::vector<VekString>& voters = Voters();
    if (std::find(voters.begin(), voters.end(), sender) != voters.end()) return false;
    if (!m_Effect || !m_Effect(caller)) return false;
    // Added only after the effect has accepted, so a rejected vote leaves the sender free to try
    // again.
    voters.push_back(sender);
    m_LastCaller = caller;
    return true;
}
