#pragma once
// Behaviours that fix up texts once: line breaks, per-language texts,
// drawing order, and a renderer switched off at creation.
#include <string>

#include "platform/core/behaviour.h"

namespace game {

// Turns every backslash-n pair, then every "*" (the line-break marker our
// texts use), into a real line break.
std::string fixLineBreaks(std::string text);

// On its first frame fixes the line breaks of the UI text on its object,
// then removes itself, so later changes to that text are left alone.
class newLineText : public platform::Behaviour {
public:
    void onStart() override;
};

// Replaces the authored text by the one written for the device's language,
// if there is one. The texts arrive with the behaviour because it acts the
// moment it is attached: attach it after the text it changes.
class translateLanguages : public platform::Behaviour {
public:
    struct Texts {
        std::string rus, Oman, France, Vietnam, Brazil;
        bool canvass = false;  // true: a UI text; false: a 3D text mesh
    };
    explicit translateLanguages(Texts texts);

    std::string rus, Oman, France, Vietnam, Brazil;
    bool canvass = false;

    void onCreate() override;
    // The text written for a language, or empty when there is none.
    std::string textFor(const std::string& language) const;
};

// On its first frame gives the mesh renderer on its object drawing order
// `Order`, with 0 meaning "above everything else", 600.
class OnTextLayer : public platform::Behaviour {
public:
    int Order = 0;
    void onStart() override;
};

// Hides the mesh renderer of its object from creation on; the object itself
// stays active (its colliders and children keep working).
class removeRender : public platform::Behaviour {
public:
    void onCreate() override;
    void onStart() override;

private:
    bool done_ = false;
};

}  // namespace game
