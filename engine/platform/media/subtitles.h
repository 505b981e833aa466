#pragma once
// Timed subtitles from the string tables of the current language: the name N
// stands for the lines N_0, N_1, ... with their times in N_k_in and N_k_out.
// The current line is drawn with one font, centred in a text area near the
// bottom of the screen or of a 16:9 picture centred on it.

#include "engine/core/root/color.h"
#include "engine/core/root/singleton.h"
#include "engine/graphics/text/font.h"

#include <vector>

namespace Vek {

class VekSubtitles : public SingletonEx<VekSubtitles> {
public:
    struct Line {
        f32 m_Start = 0;
        f32 m_End = 0;
        // The text is looked up at every draw, so a language change shows at once.
        VekString m_Key;
    };

    // The newest object is the current one. The text area starts as the
    // bottom 100 pixels of the screen.
    VekSubtitles();
    ~VekSubtitles() override;

    // Gets the font and reads the lines; false when the font cannot be had
    // or a line lacks a time (the lines read so far stay).
    bool Load(const VekString& name);
    void Start();
    // Runs the clock while running and not paused and moves to the line whose
    // end has not passed; past the last line the subtitles stop. Always true.
    bool Update(VekTime dt);
    // Draws the current line once its start has passed. Always true.
    bool Render();
    // Fits the text area to a 16:9 picture centred on the screen (not under
    // automatic layout): a band of 100 reference pixels inside the picture's
    // bottom, or the bar below the picture when that is 120 pixels or more.
    void UpdateLayout();

    TextRect m_Area;
    f32 m_Clock = 0;
    s32 m_CurrentLine = 0;
    // Used by the automatic layout.
    s32 m_BottomMargin = 0;
    std::vector<Line> m_Lines;
    Font* m_Font = nullptr;
    Color m_Color = Color(0xFFFFFFFFu);
    u8 m_Loaded = 0;
    u8 m_Running = 0;
    // Owners also set it directly to hold the clock.
    u8 m_Paused = 0;
    // When set, Update places the text area itself and UpdateLayout does nothing.
    u8 m_AutomaticLayout = 0;
};

}  // namespace Vek
