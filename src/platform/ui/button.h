// Button: runs onClick's listeners when clicked (a press and a release on it while it is
// interactable).
#pragma once

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace engine {

class Button : public Selectable {
  public:
    UiEvent<>& onClick() { return onClick_; }

  protected:
    void OnClicked() override { onClick_.Invoke(); }

  private:
    UiEvent<> onClick_;
};

}  // namespace engine
