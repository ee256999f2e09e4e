// Toggle: an on/off control. A click flips isOn; changing isOn runs onValueChanged's listeners
// with the new value (SetIsOnWithoutNotify changes it silently). The graphic (a check mark)
// shows while it is on.
#pragma once

#include "platform/runtime/object.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace engine {

class Toggle : public Selectable {
  public:
    bool isOn() const { return isOn_; }
    // Notifies only when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    UiEvent<bool>& onValueChanged() { return onValueChanged_; }

    Graphic* graphic() const { return graphic_.get(); }
    void SetGraphic(Graphic* graphic);

  protected:
    void OnClicked() override { SetIsOn(!isOn_); }
    void Awake() override { ShowGraphic(); }

  private:
    void ShowGraphic();

    bool isOn_ = false;
    Ref<Graphic> graphic_;
    UiEvent<bool> onValueChanged_;
};

}  // namespace engine
