// CanvasManager: the controller of everything on a level scene's canvas (HUD, start panel,
// settings, win and lose panels, collection shop, hybrid workshop). A scene singleton.
#pragma once

#include <cstdint>
#include <vector>

#include "core/singleton.h"
#include "platform/ui/ui.h"

class CanvasManager : public Kovex::Base::Singleton<CanvasManager> {
  public:
    // Shows a coin total: counts from the last settled total to `coin` over 0.5 s when runAni
    // and it differs, else writes it at once.
    void UpdateCoinUI(int32_t coin, bool runAni);
    void SetActiveNotifiMission(bool isActive);

    // Scene-supplied.
    std::vector<engine::Ref<engine::Text>> _listTextCoin;
    engine::Ref<engine::GameObject> _imgNotifiMission;

    int32_t playerCoin() const { return _playerCoin; }

  private:
    void WriteCoinTexts(int32_t coin);

    int32_t _playerCoin = 0;
    int32_t _playerCoinAni = 0;
};
