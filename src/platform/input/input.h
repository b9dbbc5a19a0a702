#pragma once
// Player input as the game reads it: the axes "Horizontal" and "Vertical"
// (each -1 to 1), the primary pointer, and keys by name ("space", "escape",
// "a", ...). Devices (or code driving the game, and tests) feed it; the game only reads.
//
// Edges ("went down", "released") are kept twice: for the frame in which they
// happened, and until the next fixed step has seen them, so a press is never
// lost on a frame that runs no fixed step, nor counted twice on one that runs two.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace platform {

class SceneObject;

// Told of everything fed to Input and of every button press, in order, as
// it reaches the game: what a recording of a run needs to play it again.
class InputWatch {
public:
    virtual ~InputWatch() = default;
    virtual void axisSet(std::string_view name, float value) = 0;
    virtual void pointerSet(bool held, Vec2 position) = 0;
    virtual void pointerMoved(Vec2 position) = 0;
    virtual void keyPressed(std::string_view key) = 0;
    virtual void keyReleased(std::string_view key) = 0;
    virtual void textTyped(std::string_view utf8) = 0;
    // Before the press's handlers run, while the object is where it was pressed.
    virtual void buttonPressed(const SceneObject& button) = 0;
};

class Input final : public EngineSystem {
public:
    // Clears the edges as the loop passes them.
    void afterFixedStep(Engine&) override { endFixedStep(); }
    void afterFrame(Engine&) override { endFrame(); }

    // Reading.
    float axis(std::string_view name) const;
    bool pointerHeld() const { return pointerHeld_; }
    bool pointerPressedThisFrame() const { return pointerPressedFrame_; }
    bool pointerReleasedThisFrame() const { return pointerReleasedFrame_; }
    bool pointerReleasedSinceFixedStep() const { return pointerReleasedFixed_; }
    Vec2 pointerPosition() const { return pointerPosition_; }  // window pixels, y down
    bool keyHeld(std::string_view key) const;
    bool keyDownThisFrame(std::string_view key) const;
    bool keyDownSinceFixedStep(std::string_view key) const;
    const std::string& typedText() const { return typedText_; }  // text typed this frame

    // Feeding.
    void setAxis(std::string_view name, float value);
    void setPointer(bool held, Vec2 position);
    void setPointerPosition(Vec2 position);
    void pressKey(std::string_view key);
    void releaseKey(std::string_view key);
    void typeText(std::string_view utf8);

    // One watch at a time, or none.
    void setWatch(InputWatch* watch) { watch_ = watch; }
    InputWatch* watch() const { return watch_; }

    // Bookkeeping, called by the loop: after each frame, and after each fixed step.
    void endFrame();
    void endFixedStep();

private:
    // A game has a handful of axes, read and set many times a frame: a short
    // list searched in place beats a tree of strings.
    struct Axis {
        std::string name;
        float value = 0;
    };
    std::vector<Axis> axes_;
    std::set<std::string, std::less<>> held_, downFrame_, downFixed_;
    Vec2 pointerPosition_{};
    bool pointerHeld_ = false;
    bool pointerPressedFrame_ = false;
    bool pointerReleasedFrame_ = false;
    bool pointerReleasedFixed_ = false;
    std::string typedText_;
    InputWatch* watch_ = nullptr;
};

}  // namespace platform
