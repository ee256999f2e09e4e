#include "ui/canvas_manager.h"

#include "platform/tween/tween.h"

void CanvasManager::WriteCoinTexts(int32_t coin) {
    const std::string text = std::to_string(coin);
    for (auto& t : _listTextCoin) {
        if (t) t->SetText(text);
    }
}

void CanvasManager::UpdateCoinUI(int32_t coin, bool runAni) {
    if (runAni && coin != _playerCoin) {
        _playerCoinAni = _playerCoin;
        engine::Tween::To([this] { return _playerCoinAni; },
                          [this](int32_t v) {
                              _playerCoinAni = v;
                              WriteCoinTexts(v);
                          },
                          coin, 0.5f)
            .SetTarget(*this)
            .OnComplete([this, coin] { _playerCoin = coin; });
    } else {
        WriteCoinTexts(coin);
    }
}

void CanvasManager::SetActiveNotifiMission(bool isActive) {
    if (_imgNotifiMission) _imgNotifiMission->SetActive(isActive);
}
