#pragma once
// The on-screen user interface: a canvas laid out in a 1920x1080 reference
// space and scaled to the window, with text, images, buttons and a text field
// on objects below it. Widgets carry data and handlers; the window back-end
// draws them and routes the pointer; headless runs drive them from code.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/color.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/render/text_align.h"

namespace platform {

inline constexpr Vec2 kReferenceResolution{1920, 1080};

// Scale from the reference space to the window: 0 follows the width, 1 the
// height, between them a logarithmic blend (so no side is favoured at 0.5).
class Canvas : public Behaviour {
public:
    int sortingOrder = 0;
    float matchWidthOrHeight = 0.5f;
};

// Where a widget sits: anchor and pivot in 0..1 (0,0 bottom left), offset and
// size in reference pixels. Every widget object carries one. The object's
// local position (x, y) adds to the offset, so a panel moved far up is out
// of sight and out of reach; its local scale (x, y) scales it about its pivot,
// children included.
class UiRect : public Behaviour {
public:
    Vec2 anchor{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 offset{0, 0};
    Vec2 size{100, 100};
    bool stretch = false;  // fills its parent instead; anchor, pivot and size unused

    // Another placement, used instead while the window is taller than wide
    // (a phone held upright), so one screen can lay itself out for both.
    struct Placement {
        Vec2 anchor{0.5f, 0.5f};
        Vec2 pivot{0.5f, 0.5f};
        Vec2 offset{0, 0};
        Vec2 size{100, 100};
    };
    std::optional<Placement> tall;
};

// How a text is set; text drawn without a Text is set the default way.
struct TextLook {
    Color color{1, 1, 1, 1};
    float fontSize = 36;                  // reference pixels
    TextAlign align = TextAlign::Center;  // lines are centred vertically in the rect
    bool bold = false;
    float outline = 0;  // reference pixels
    Color outlineColor{0, 0, 0, 1};
};

class Text : public Behaviour, public TextLook {
public:
    std::string text;
};

enum class FillMethod { None, Horizontal, Radial };

class Image : public Behaviour {
public:
    std::string sprite;  // picture name; empty draws a plain rectangle
    Color color{1, 1, 1, 1};
    FillMethod fill = FillMethod::None;
    float fillAmount = 1;       // 0..1; horizontal fills from the left, radial clockwise from the top
    float cornerRadius = 0;     // reference pixels
    bool raycastTarget = true;  // catches the pointer, so panels stop presses reaching what lies under them
};

// A press calls every handler in order: plain functions, or methods
// registered by name on a behaviour (skipped once that behaviour is gone).
class Button : public Behaviour {
public:
    bool interactable = true;
    void addHandler(std::function<void()> fn) { handlers_.push_back({{}, {}, std::move(fn)}); }
    void addHandler(Behaviour& target, std::string method) {
        handlers_.push_back({Handle<Behaviour>(&target), std::move(method), nullptr});
    }
    // Presses the button as a player would: nothing happens when not interactable
    // or not active. Returns whether the press was taken.
    bool click();
    std::size_t handlerCount() const { return handlers_.size(); }

private:
    struct Handler {
        Handle<Behaviour> target;
        std::string method;
        std::function<void()> fn;
    };
    std::vector<Handler> handlers_;
};

// A one-line text field: focus, typing, backspace, confirm on Enter or focus loss.
// A Text on the same object gives the field its look (size, colour, alignment);
// its own text is not drawn.
class InputField : public Behaviour {
public:
    std::string text;
    std::string placeholder;
    int characterLimit = 16;  // in characters (code points), 0 = no limit
    std::function<void(const std::string&)> onEndEdit;

    bool focused() const { return focused_; }
    void focus();
    void typeText(const std::string& utf8);
    void backspace();
    // Ends the edit and reports the text.
    void confirm();

private:
    bool focused_ = false;
};

}  // namespace platform
