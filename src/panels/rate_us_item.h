// RateUsItem: one star of the rate-us prompt. A tap reports the star's position to the
// prompt, which fills the stars up to it.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/engine.h"

class RateUsItem : public engine::Component {
  public:
    // ---- Scene-supplied ----
    engine::Ref<engine::GameObject> _startImage;  // the filled star

    int32_t Id() const { return _id; }
    void SetId(int32_t id) { _id = id; }
    const std::function<void(int32_t)>& ClickAction() const { return _clickAction; }
    void SetClickAction(std::function<void(int32_t)> action) { _clickAction = std::move(action); }

    void Item_Click();
    void ItemSelect(bool isSelect);

  protected:
    bool WantsUpdate() const override { return false; }

  private:
    int32_t _id = 0;
    std::function<void(int32_t)> _clickAction;
};
