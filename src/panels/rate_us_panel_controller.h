// RateUsPanelController: the rate-us prompt the level canvas puts up every sixth level. The
// player fills one to five stars and rates; five stars open the game's page in the store app.
// Any rating ends the prompt for good (saved); closing it keeps it away until the next sixth
// level of this run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "panels/rate_us_item.h"
#include "platform/engine.h"

class RateUsPanelController : public engine::Component {
  public:
    static inline const std::string kStorePageAddress = "market://details?id={0}";

    // ---- Scene-supplied ----
    std::string _packageName;
    std::vector<engine::Ref<RateUsItem>> _listRateItem;  // first star first
    engine::Ref<engine::GameObject> _ratePanel;
    engine::Ref<engine::GameObject> _thanksRate;

    void Item_Click(int32_t id);
    void BtnRate_Click();
    void BtnClose_Click();

    int32_t countStar() const { return _countStar; }

  protected:
    void Start() override;
    bool WantsUpdate() const override { return false; }

  private:
    engine::Routine SuccessRateIsClosePanel_Timer();

    int32_t _countStar = 0;
};
