#pragma once
// The new-character window ("Character Frame") of a hero not yet named: a
// name page (typed, or rolled with the dice) and a difficulty page (casual,
// normal, insane). Play on the difficulty page names the hero, records its
// slot and closes the window, whose end starts the run. The select
// screen's heroes are drawn over the window while it is open.

#include "engine/core/root/singleton.h"
#include "engine/graphics/textures/texture.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_inputbox.h"
#include "engine/gui/gui_sprite_widget.h"
#include "engine/gui/gui_text_widget.h"

#include <memory>

class KrySelScreenCharFrame : public Vek::GUIFrame, public Vek::SingletonEx<KrySelScreenCharFrame> {
    VEK_DECLARE_CLASS(KrySelScreenCharFrame)
    explicit KrySelScreenCharFrame(const VekString& name = VekString("unnamed"));
    ~KrySelScreenCharFrame() override;
    static KrySelScreenCharFrame* Get() { return Vek::SingletonEx<KrySelScreenCharFrame>::Get(); }

    enum : s32 { kClose = 1, kToDifficulty = 2, kBack = 3, kCreate = 4, kRoll = 11 };

    class Layout {
    public:
        explicit Layout(KrySelScreenCharFrame* window) : m_Window(window) {}
        virtual ~Layout() = default;
        virtual void UpdateAt(VekTime dt) = 0;
        virtual void Render() = 0;
        // True: handled.
        virtual bool OnEvent(Vek::Event& event) = 0;

    protected:
        KrySelScreenCharFrame* m_Window;
    };

    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;

    // A name of the class's list ("name_war_" + 1..n, n from "name_war_max").
    // The three signature cards of a class, left to right.
    static const u32* SignatureCards(u8 heroClass);
    static VekString RollName(u8 heroClass, u32 word);
    // Replaces the window's widgets by those of the frame file and places
    // the window in the right half of the screen.
    void ImportPage(const char* frameFile);
    // The page shown: 0 name, 1 difficulty.
    s32 PageKind() const { return m_PageKind; }
    Layout* GetPage() const { return m_Page.get(); }

    std::unique_ptr<Layout> m_Page;
    s32 m_PageKind = 0;
    VekString m_HeroName;
    bool m_Created = false;
    Vek::RefPtr<Vek::Texture> m_GuiTexture;

private:
    void ShowPage(s32 kind);
    void CreateCharacter(s32 difficulty);
};

// The difficulty page's choice (0 casual, 1 normal, 2 insane; -1 none).
class KryGameModeLayout : public KrySelScreenCharFrame::Layout {
public:
    explicit KryGameModeLayout(KrySelScreenCharFrame* window);
    void UpdateAt(VekTime dt) override;
    void Render() override;
    bool OnEvent(Vek::Event& event) override;
    void Select(s32 group);

    struct Group {
        Vek::WeakPtr<Vek::GUISpriteWidget> m_SelectArea;
        Vek::WeakPtr<Vek::GUISpriteWidget> m_Border;
        Vek::WeakPtr<Vek::GUISpriteWidget> m_Highlight;
        Vek::WeakPtr<Vek::GUISpriteWidget> m_Point;
        f32 m_Flash = -1.0f;
    };
    Group m_Groups[3];
    s32 m_Selected = -1;
    s32 m_Hovered = -1;
    f32 m_Elapsed = 0;
    Vek::WeakPtr<Vek::GUITextWidget> m_Description[3];
    Vek::WeakPtr<Vek::GUIButton> m_Play;

private:
    void Refresh();
};
