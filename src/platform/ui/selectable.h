// Selectable: the base of the controls (Button, Toggle). A control is clicked by a press and
// a release on it while it is interactable; a non-interactable one still takes the hit, so
// nothing behind it is pressed. The front end tints the control's target graphic with
// currentTint() (the canvas draw list already has it multiplied in).
#pragma once

#include "platform/runtime/component.h"
#include "platform/runtime/math.h"
#include "platform/runtime/object.h"

namespace engine {

class Graphic;
class EventSystem;

struct ColorBlock {
    Color normalColor = Color::White();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    friend bool operator==(const ColorBlock&, const ColorBlock&) = default;
};

enum class SelectableTransition { None, ColorTint };

class Selectable : public Component {
  public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    // interactable() and no enabled CanvasGroup above says otherwise.
    bool IsInteractable() const;

    // The graphic the tint applies to: the one set, else the Graphic on this object.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* graphic) { targetGraphic_ = graphic; }
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& c) { colors_ = c; }
    SelectableTransition transition() const { return transition_; }
    void SetTransition(SelectableTransition t) { transition_ = t; }

    // Pressed: the pointer went down on it and has not been released yet.
    bool isPressed() const { return pressed_; }
    // Disabled, pressed or normal colour; white without a colour tint transition.
    Color currentTint() const;

  protected:
    // A press and a release on this interactable control.
    virtual void OnClicked() = 0;
    void OnDisable() override { pressed_ = false; }
    bool WantsUpdate() const override { return false; }

  private:
    friend class EventSystem;

    bool interactable_ = true;
    Ref<Graphic> targetGraphic_;
    ColorBlock colors_;
    SelectableTransition transition_ = SelectableTransition::ColorTint;
    bool pressed_ = false;
};

}  // namespace engine
