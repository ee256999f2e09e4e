// GlobalDataManager: the values that live for one app run (first-chest flag, test switch,
// the level the rate-us prompt was last closed at) and the game's access to the remote
// settings. A service singleton of the boot scene.
#pragma once

#include <cstdint>

#include "core/singleton.h"
#include "platform/services/remote_config.h"

class GlobalDataManager : public Kovex::Base::ServiceSingleton<GlobalDataManager> {
  public:
    bool IsOpenShowChestFirstTime() const { return _isOpenShowChestFirstTime; }
    void SetIsOpenShowChestFirstTime(bool v) { _isOpenShowChestFirstTime = v; }
    bool IsTestGame() const { return _isTestGame; }
    void SetIsTestGame(bool v) { _isTestGame = v; }

    int32_t IndexSceneShowRateUs = 0;

    // Asks the remote settings every time, so a value activated later is seen at once.
    int32_t TimeInterstitialScreenView() const;

    void FeatchDataFromeRemote();
    void FetchDataAsync();
    void FetchComplete(engine::FetchResult fetchTask);

  private:
    bool _isOpenShowChestFirstTime = false;
    bool _isTestGame = false;
};
