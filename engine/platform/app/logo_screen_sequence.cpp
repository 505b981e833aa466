/*
 * Reads a small text definition into a list of screens and plays them against one clock. The
 * constructor loads the file and ReadDefinition fills m_Screens, keeping whatever was read before
 * an error stops it. Update advances m_Clock, turns a key press into a jump in time and moves
 * m_CurrentScreen on, while Render derives fade and zoom from that clock alone. Each image
 * reference is released when its screen is dropped, gets another image or goes with the sequence.
 */
#include "engine/platform/app/logo_screen_sequence.h"

#include "engine/core/files/file.h"
#include "engine/core/root/easing.h"
#include "engine/core/resources/text_reader.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture_manager.h"

#include <algorithm>
#include <cstring>

namespace Vek {

VEK_IMPLEMENT_CLASS(LogoScreenSequence, "LogoScreenSequence", ClassSpec<LogoScreenSequence>().ByName().Base<AppObject>())

namespace {

constexpr u32 kVkReturn = 0x0D, kVkEscape = 0x1B, kVkSpace = 0x20;
// Length of each fade in seconds. Render uses its inverse, 1.25, and twice that, 2.5, as plain
// numbers, so all three must change together.
constexpr f32 kFadeTime = 0.8f;
// Files this short cannot hold a screen and are ignored.
constexpr s32 kMinimumDefinitionSize = 25;

// ease(t) over 0..2, quadratic in and out.
f32 Ease(f32 t) { return EaseInOutQuad(t * 0.5f); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Optional sign, then digits; stops at the first other character, 0 without digits.
s32 ReadInt(TextCursor& c) {
    bool negative = false;
    if (c.Peek() == '-' || c.Peek() == '+') negative = *c.m_Pos++ == '-';
    s64 value = 0;
    while (IsDigit(c.Peek())) {
        // Capped at 2^32, so a long run of digits cannot overflow the s64; the clamp at the end
        // then brings the result to the s32 limits.
        value = std::min<s64>(value * 10 + (*c.m_Pos++ - '0'), s64(1) << 32);
    }
    value = negative ? -value : value;
    return s32(std::clamp<s64>(value, INT32_MIN, INT32_MAX));
}

// Optional sign, digits, a point and digits; 0 without digits.
f32 ReadFloat(TextCursor& c) {
    bool negative = false;
    if (c.Peek() == '-' || c.Peek() == '+') negative = *c.m_Pos++ == '-';
    f64 value = 0;
    while (IsDigit(c.Peek())) value = value * 10 + (*c.m_Pos++ - '0');
    if (c.Peek() == '.') {
        ++c.m_Pos;
        // Each digit weighs a tenth of the one before it: "2.75" gives 2 + 0.7 + 0.05.
        f64 scale = 0.1;
        for (; IsDigit(c.Peek()); scale *= 0.1) value += (*c.m_Pos++ - '0') * scale;
    }
    return f32(negative ? -value : value);
}

// The remaining length is checked first, so the compare does not read past the end of the text.
bool StartsWith(const TextCursor& c, const char* keyword) {
    size_t n = std::strlen(keyword);
    return size_t(c.m_End - c.m_Pos) >= n && std::memcmp(c.m_Pos, keyword, n) == 0;
}

// Packs alpha, red, green and blue from the top byte down. Without the clamp a channel of 300
// would spill into its neighbour; here it becomes 255.
u32 OpaqueColor(s32 r, s32 g, s32 b) {
    auto channel = [](s32 v) { return u32(std::clamp(v, 0, 255)); };
    return 0xFF000000u | channel(r) << 16 | channel(g) << 8 | channel(b);
}

// The values index kCommands, so both must keep the same order. The first match wins there, and
// "screen_time" is also the start of "screen_time_2".
enum Command { kScreenCount, kScreenTimeN, kScreenTime, kScreenBackN, kScreenBack, kScreenFileN, kCommandCount };

// Numbered forms before the plain ones.
const struct {
    const char* m_Keyword;
    bool m_Numbered;
} kCommands[kCommandCount] = {
    {"screen_count", false}, {"screen_time_", true}, {"screen_time", false},
    {"screen_back_", true},  {"screen_back", false}, {"screen_file_", true},
};

}  // namespace

LogoScreenSequence::LogoScreenSequence(const VekString& definitionFile) : AppObject(definitionFile) {
    File* file = Root::Get()->OpenFile(definitionFile, true);
    if (!file) return;
    VekString text;
    s32 size = file->GetSize();
    if (size >= kMinimumDefinitionSize) {
        text.resize(size_t(size));
        // A short read cuts the text to what arrived, and a negative result leaves it empty; the
        // size check below then skips the parsing.
        text.resize(size_t(std::max(file->Read(text.data(), u32(size)), 0)));
    }
    file->Release();
    if (text.size() >= size_t(kMinimumDefinitionSize)) ReadDefinition(definitionFile, text);
}

LogoScreenSequence::~LogoScreenSequence() {
    for (Screen& s : m_Screens)
        if (s.m_Image) s.m_Image->Release();
}

// Each entry is a keyword, a screen number for the numbered forms, "=" and a value. An unknown
// word is skipped, but a missing "=" or a bad screen number ends the reading. screen_count has to
// come first: the numbered commands need an existing screen, and the plain ones reach only the
// screens present at that moment.
void LogoScreenSequence::ReadDefinition(const VekString& path, const VekString& text) {
    Root* root = Root::Get();
    TextCursor c(text);
    while (TextReader::SkipSpaceAndComments(c)) {
        s32 command = 0;
        while (command < kCommandCount && !StartsWith(c, kCommands[command].m_Keyword)) ++command;
        if (command == kCommandCount) {
            root->Log(kLogWarning, "Syntax error in <%s>. Unrecognized command skipped", path.c_str());
            TextReader::SkipWord(c);
            continue;
        }
        c.m_Pos += std::strlen(kCommands[command].m_Keyword);
        s32 number = kCommands[command].m_Numbered ? ReadInt(c) : 0;
        if (!TextReader::SkipSpaceAndComments(c)) return;
        if (c.Peek() != '=') {
            root->Log(kLogWarning, "Syntax error in <%s>. = must follow a keyword", path.c_str());
            return;
        }
        ++c.m_Pos;
        if (!TextReader::SkipSpaceAndComments(c)) return;
        Screen* screen = nullptr;
        if (kCommands[command].m_Numbered) {
            // Screens count from 1 in the file, so number 3 selects m_Screens[2].
            if (number < 1 || number > s32(m_Screens.size())) {
                root->Log(kLogWarning, "Logic error in <%s>. Invalid screen idd (%d in file)", path.c_str(), number);
                return;
            }
            screen = &m_Screens[size_t(number - 1)];
        }
        switch (command) {
        case kScreenCount: {
            s32 count = ReadInt(c);
            if (count < 1 || count > 99) return;
            // Screen has no destructor that releases its image, so the references of the entries
            // cut off by the resize are given back first.
            for (size_t i = size_t(count); i < m_Screens.size(); ++i)
                if (m_Screens[i].m_Image) m_Screens[i].m_Image->Release();
            m_Screens.resize(size_t(count));
            break;
        }
        case kScreenTime: {
            f32 time = ReadFloat(c);
            for (Screen& s : m_Screens) s.m_Time = time;
            break;
        }
        case kScreenTimeN: screen->m_Time = ReadFloat(c); break;
        case kScreenBack:
        case kScreenBackN: {
            s32 rgb[3];
            for (s32 i = 0; i < 3; ++i) {
                if (i > 0 && !TextReader::SkipSpaceAndComments(c)) return;
                rgb[i] = ReadInt(c);
            }
            u32 color = OpaqueColor(rgb[0], rgb[1], rgb[2]);
            if (screen) {
                screen->m_Background = color;
            } else {
                for (Screen& s : m_Screens) s.m_Background = color;
                // The sequence's own colour fills the time before the first screen and after the
                // last, and is the colour of the fade overlay.
                m_Background = color;
            }
            break;
        }
        case kScreenFileN: {
            const char* start = c.m_Pos;
            TextReader::SkipWord(c);
            screen->m_ImagePath.assign(start, c.m_Pos);
            // A second file entry for the same screen replaces the image, so the earlier reference
            // is released.
            if (screen->m_Image) screen->m_Image->Release();
            screen->m_Image = TextureManager::Get()->GetResource(screen->m_ImagePath, true);
            break;
        }
        }
    }
}

bool LogoScreenSequence::Update(VekTime dt) {
    if (m_CurrentScreen < 0 || m_CurrentScreen >= s32(m_Screens.size())) return false;
    Screen& screen = m_Screens[size_t(m_CurrentScreen)];
    m_Clock += dt;
    const InputState& input = Root::Get()->GetInput();
    if (input.IsKeyPressed(VK_LBUTTON) || input.IsKeyPressed(kVkEscape) || input.IsKeyPressed(kVkSpace) ||
        input.IsKeyPressed(kVkReturn) || input.IsKeyPressed(VK_RBUTTON)) {
        // Until the fade-in ends, a press sets the screen's time to 1.6 s, so the fade-out follows
        // directly. While the image stands, the clock jumps to the start of the fade-out, 2.2 for
        // a 3 s screen. During the fade-out a press changes nothing.
        if (m_Clock < kFadeTime)
            screen.m_Time = 2 * kFadeTime;
        else if (m_Clock < screen.m_Time - kFadeTime)
            m_Clock = screen.m_Time - kFadeTime;
    }
    if (m_Clock >= screen.m_Time) {
        // The surplus carries over: a clock of 3.02 on a 3 s screen starts the next one at 0.02.
        m_Clock -= screen.m_Time;
        ++m_CurrentScreen;
        // Called once, since later updates return at the top. A sequence without screens returns
        // there from the start and does not call it.
        if (HasEnded() && m_OnFinished) m_OnFinished(this);
    }
    return false;
}

bool LogoScreenSequence::Render(VekTime dt) {
    Graphics::SetRenderMode(Graphics::kRenderMode2D);
    Graphics::SetBlendMode(Graphics::kBlendAlpha);
    Graphics::SetTexture(nullptr);
    if (m_CurrentScreen < 0 || m_CurrentScreen >= s32(m_Screens.size()) || !(m_Clock > 0)) {
        Graphics::FillScreen(false, 0.0f, m_Background);
        return true;
    }
    const Screen& screen = m_Screens[size_t(m_CurrentScreen)];
    // The overlay of the background colour that fades the screen in and out,
    // while the image grows from 0.875 to 1.125 of its size.
    f32 overlay = 0, scale = 1;
    if (m_Clock < kFadeTime) {
        // At 0.4 s Ease gets 1 and returns 0.5, so the overlay is half opaque; at 0.8 s it is
        // gone. The scale starts at 1 - 0.25 * 0.5 = 0.875.
        overlay = 1 - Ease(2.5f * m_Clock);
        scale = 1 - 0.25f * Ease(1.25f * (kFadeTime - m_Clock));
    } else if (m_Clock > screen.m_Time - kFadeTime) {
        const f32 u = 2.5f * (m_Clock - screen.m_Time);
        overlay = 1 - u * u / 2;
        scale = 1 + 0.25f * Ease(1.25f * (m_Clock - (screen.m_Time - kFadeTime)));
    }
    Graphics::FillScreen(false, 0.0f, screen.m_Background);
    if (screen.m_Image) {
        Root* root = Root::Get();
        // The centre is cut to whole pixels: a width of 1365 gives 682.
        screen.m_Image->DrawSprite(f32(s32(root->GetScreenWidth() * 0.5f)), f32(s32(root->GetScreenHeight() * 0.5f)),
                                   0, 0.0f, scale, scale, 0.0f, Color(0xFFFFFFFFu));
    }
    // The early part of the fade-out gives values below zero, which must not be converted to an
    // alpha byte. The overlay takes the sequence's colour, not that of the screen filled above.
    if (overlay > 0) Graphics::FillScreen(false, 0.0f, u32(overlay * 255.0f) << 24 | (m_Background & 0x00FFFFFFu));
    return true;
}

}  // namespace Vek
