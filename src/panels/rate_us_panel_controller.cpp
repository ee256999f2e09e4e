/*
 * Connects the stars to the panel, keeps the chosen count and closes the panel after a rating or a
 * dismissal. Start numbers the stars from 0 in list order; a tap returns that number to
 * Item_Click, and BtnRate_Click reads the count it leaves.
 */
#include "panels/rate_us_panel_controller.h"

#include <fmt/format.h>

#include "core/player_pref_manager.h"
#include "platform/services/services.h"
#include "services/global_data_manager.h"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

}  // namespace

void RateUsPanelController::Start() {
    _countStar = 0;
    engine::Ref<RateUsPanelController> self(this);
    for (size_t i = 0; i < _listRateItem.size(); ++i) {
        RateUsItem* star = _listRateItem[i].get();
        if (!star) continue;
        star->SetId(static_cast<int32_t>(i));
        // The callback tests its reference first, so a tap does nothing once that reads as null.
        star->SetClickAction([self](int32_t id) {
            if (self) self->Item_Click(id);
        });
        SetActive(star->_startImage, false);
    }
}

void RateUsPanelController::Item_Click(int32_t id) {
    // Ids start at 0: tapping id 3 counts 4 stars and lights 0 to 3, turning later ones off.
    _countStar = id + 1;
    for (size_t i = 0; i < _listRateItem.size(); ++i) {
        if (_listRateItem[i])
            SetActive(_listRateItem[i]->_startImage, static_cast<int32_t>(i) <= id);
    }
}

void RateUsPanelController::BtnRate_Click() {
    // Saved whatever the count, so a two-star rating sets it as well.
    PlayerPrefManager::SetCheckRateSuccess(true);
    if (_countStar >= 5) {
        engine::Services::Get().urlOpener().OpenURL(
            fmt::format(fmt::runtime(kStorePageAddress), _packageName));
    }
    StartRoutine(SuccessRateIsClosePanel_Timer());
}

engine::Routine RateUsPanelController::SuccessRateIsClosePanel_Timer() {
    SetActive(_ratePanel, false);
    SetActive(_thanksRate, true);
    co_await engine::WaitForSeconds(1.5f);
    SetActive(_thanksRate, false);
    gameObject().SetActive(false);
}

void RateUsPanelController::BtnClose_Click() {
    gameObject().SetActive(false);
    if (GlobalDataManager* data = GlobalDataManager::Instance())
        data->IndexSceneShowRateUs = PlayerPrefManager::LevelID();
}
