#pragma once
// What viewers of a stream call by writing its name in the chat: basic
// commands with a chance that falls with use and rises with time and a
// cooldown, special commands offered two at a time by slots, and the two
// vote commands of a legendary-card vote.

#include "engine/core/root/color.h"
#include "engine/core/types.h"

#include <functional>
#include <vector>

namespace Vek {
class DataMatrix;
class Font;
class ToolTip;
struct TextRect;
}  // namespace Vek

// Runs a command in the game for the caller's name; false: no effect.
using KryGameBotEffect = std::function<bool(const VekString& caller)>;

class KryGameBotCommand {
public:
    KryGameBotCommand(s32 column, const VekString& name, const VekString& description, KryGameBotEffect effect);
    virtual ~KryGameBotCommand() = default;

    // Glow and pulse run 1/8 s each.
    virtual void Update(VekTime dt);
    // The status-bar text with its colour markup.
    virtual VekString GetStatusText() const = 0;
    virtual bool IsReady() const = 0;
    virtual bool Execute(const VekString& caller) = 0;
    // A call by the sender, shown as the caller (empty when names are off).
    virtual bool ExecuteFor(const VekString& sender, const VekString& caller) { return Execute(caller); }
    virtual const char* GetSoundName() const;
    virtual VekString GetControlId() const { return m_Name; }
    virtual Vek::Color GetColor() const = 0;
    virtual f32 GetChance() const = 0;
    // The hover tooltip at the point: name, description and what kind adds;
    // null without one.
    virtual Vek::ToolTip* BuildTooltip(f32 x, f32 y) const;
    virtual VekString GetCooldownMessage(const VekString& caller) const { return VekString(); }
    virtual VekString GetLowChanceMessage() const { return VekString(); }
    // Pulse and glow scales: 0.1 and 0.5 for basic and vote commands.
    virtual f32 PulseScale() const { return 0.1f; }
    virtual f32 GlowScale() const { return 0.5f; }

    // Centred in the column; pulses and glows.
    void Draw(const Vek::TextRect& rect, Vek::Font* font) const;
    void PlaySound() const;
    bool IsNegative() const { return !m_Name.empty() && m_Name[0] == '-'; }
    void StartGlow() {
        if (m_Glow < 0) m_Glow = 0;
    }
    void StartPulse() {
        if (m_Pulse < 0) m_Pulse = 0;
    }
    // The eased triangle of an animation time (0 at both ends, 1 midway).
    static f32 Ease(f32 t);
    // "m:ss" of whole seconds.
    static VekString Clock(s32 seconds, bool padSeconds = true);

    s32 m_Column;
    VekString m_Name;
    VekString m_Description;
    KryGameBotEffect m_Effect;
    f32 m_Glow = -1;
    f32 m_Pulse = -1;
    bool m_HidesCaller = false;
    VekString m_LastCaller;
};

class KryGameBotBasicCommand : public KryGameBotCommand {
public:
    using KryGameBotCommand::KryGameBotCommand;
    // The command's row of the table at the influence; false (logged) when
    // the row or a value is missing: the values already read stay.
    bool LoadParameters(Vek::DataMatrix* table, s32 influence);

    void Update(VekTime dt) override;
    VekString GetStatusText() const override;
    bool IsReady() const override { return m_Cooldown <= 0; }
    bool Execute(const VekString& caller) override;
    Vek::ToolTip* BuildTooltip(f32 x, f32 y) const override;
    Vek::Color GetColor() const override { return Vek::Color(IsNegative() ? 0xFFFF3030u : 0xFF30FF30u); }
    f32 GetChance() const override { return m_Chance; }
    VekString GetCooldownMessage(const VekString& caller) const override;
    VekString GetLowChanceMessage() const override;
    // Whole percent of the chance as shown.
    s32 GetPercent() const { return s32(m_Chance * 100.0f + 0.375f); }
    static const char* GetChanceColorCode(s32 percent);

    f32 m_InitialChance = 0;
    f32 m_ChanceAfterCooldown = 0;
    f32 m_ChanceDrop = 0;
    f32 m_ChanceRise = 0;
    f32 m_CooldownLength = 0;
    f32 m_Cooldown = 0;
    f32 m_Chance = 0;
};

class KryGameBotSpecialCommand : public KryGameBotCommand {
public:
    enum : u32 { kVariantChance = 0, kVariantTime = 1 };
    static constexpr u32 kMaxCallsPerSecond = 5;

    using KryGameBotCommand::KryGameBotCommand;
    bool LoadParameters(Vek::DataMatrix* table, s32 influence);

    void Update(VekTime dt) override;
    VekString GetStatusText() const override;
    bool IsReady() const override { return m_Cooldown <= 0; }
    bool Execute(const VekString& caller) override;
    const char* GetSoundName() const override;
    Vek::ToolTip* BuildTooltip(f32 x, f32 y) const override;
    VekString GetControlId() const override { return m_ControlId; }
    Vek::Color GetColor() const override { return Vek::Color(IsNegative() ? 0xFFE880FFu : 0xFF8080FFu); }
    f32 GetChance() const override { return m_Variant == kVariantChance ? m_Level : 1.0f; }
    f32 PulseScale() const override { return 0.125f; }
    f32 GlowScale() const override { return 0.75f; }
    // Used up: back to cooling down with a fresh level.
    void Rotate();

    u32 m_Variant = kVariantChance;
    f32 m_Rate = 0;
    f32 m_CooldownLength = 0;
    VekString m_ControlId;
    f32 m_Cooldown = 0;
    f32 m_Level = 0;
    std::vector<f32> m_CallTimes;
    s32 m_NewestCall = -1;
};

class KryGameBotVoteCommand : public KryGameBotCommand {
public:
    using KryGameBotCommand::KryGameBotCommand;
    VekString GetStatusText() const override { return m_Name; }
    Vek::ToolTip* BuildTooltip(f32, f32) const override { return nullptr; }
    bool IsReady() const override { return true; }
    bool Execute(const VekString& caller) override;
    // One vote per sender, whether or not names are shown.
    bool ExecuteFor(const VekString& sender, const VekString& caller) override;
    Vek::Color GetColor() const override { return Vek::Color(0xFF30FF30u); }
    f32 GetChance() const override { return 1.0f; }

    // The viewers who voted in the current vote (both options).
    static std::vector<VekString>& Voters();
};

// The value at the influence's position of a cell of integers separated by
// white space; false when the cell holds fewer.
bool KryReadInfluenceValue(const char* cell, s32 influence, s32& value);
