// UiPin: keeps a UI element over another one, at its place and of its size, following it
// when the layout moves it. A tutorial's stand-in control lies over the real control it
// copies this way, above the tutorial's shade.
#pragma once

#include "platform/engine.h"
#include "platform/ui/ui.h"

class UiPin : public engine::Component {
  public:
    engine::Ref<engine::RectTransform> _target;

    void Follow();

  protected:
    void OnEnable() override { Follow(); }
    void LateUpdate() override { Follow(); }
};
