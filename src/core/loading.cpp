/*
 * Runs the boot sequence: Start sets up the services, resets old save data, begins the remote
 * settings check and then starts the bar. From there the bar's tween and the dependency check run
 * side by side. They meet in LoadScene, which begins once the bar is full and waits for either
 * flag of the shared ReadyState before it opens the level scene.
 */
#include "core/loading.h"

#include <fmt/format.h>

#include "core/player_pref_manager.h"
#include "platform/services/services.h"
#include "platform/store/prefs.h"
#include "platform/tween/tween.h"
#include "services/ads_manager.h"
#include "services/event_manager.h"
#include "services/global_data_manager.h"

namespace {
engine::ConfigDefaults RemoteDefaults() {
    return {{"TimeInterstitialScreenView", int32_t{15}}};
}
}  // namespace

void Loading::Start() {
    auto& services = engine::Services::Get();

    // 1. Attribution, with its own log quietened.
    engine::AttributionConfig config;
    config.appToken = appToken;
    config.environment = environment;
    config.allowSuppressLogLevel = true;
    config.logLevel = engine::AttributionLogLevel::Suppress;
    services.attribution().Start(config);

    // 2. Progression analytics: the desktop asks for no tracking authorisation.
    services.progression().Initialize();

    // 3. Save data of an old version (a new install reads 0) is wiped.
    if (PlayerPrefManager::DataVer() <= 5) {
        engine::Prefs::store().DeleteAll();
        PlayerPrefManager::SetDataVer(6);
    }

    // 4. The idle chest's minute starts afresh at every launch.
    PlayerPrefManager::SetChestFillCount(0);

    // 5. The remote settings' dependency check; it completes on a worker thread.
    std::shared_ptr<ReadyState> ready = _ready;
    // The callback holds its own share of the ready state and no pointer to this component. The
    // service is held by plain pointer, so it must outlive the check.
    engine::RemoteConfig* remote = &services.remoteConfig();
    remote->CheckDependencies([ready, remote](engine::DependencyStatus status) {
        if (status == engine::DependencyStatus::Available) {
            ready->loadSDKSuccess = true;
            remote->SetDefaultsAsync(RemoteDefaults(), [ready] {
                engine::Log::Info("RemoteConfig configured and ready!");
                ready->loadSDKSuccess = true;
            });
        } else {
            engine::Log::Error(fmt::format("Could not resolve all remote settings dependencies: {}",
                                           static_cast<int>(status)));
            // Store the defaults all the same so the game's settings have their values.
            remote->SetDefaultsAsync(RemoteDefaults(), [] {});
            ready->dependencyFailed = true;
        }
    });

    // 6. The loading bar.
    StartBar();
}

void Loading::StartBar() {
    // The completion tests this reference before use, since the component may be gone when the
    // tween ends.
    engine::Ref<Loading> self(this);
    engine::Tween::To([this] { return _fillLoading; },
                      [this](float v) {
                          _fillLoading = v;
                          if (_imgaeLoad) _imgaeLoad->SetFillAmount(_fillLoading);
                      },
                      1.0f, _timeFakeLoadingScene)
        .SetEase(_curveLoad)
        .SetTarget(*this)
        .OnComplete([self] {
            if (!self) return;
            if (self->_imgaeLoad) self->_imgaeLoad->SetFillAmount(1);
            self->StartRoutine(self->LoadScene());
        });
}

void Loading::InitializeRemoteConfig() {
    std::shared_ptr<ReadyState> ready = _ready;
    engine::Services::Get().remoteConfig().SetDefaultsAsync(RemoteDefaults(), [ready] {
        engine::Log::Info("RemoteConfig configured and ready!");
        ready->loadSDKSuccess = true;
    });
}

void Loading::OnTrackingAuthorization(engine::TrackingAuthorization) {
    engine::Services::Get().progression().Initialize();
}

engine::Routine Loading::LoadScene() {
    // Looks at the flags once per frame, so a failed check lets the boot continue just as a
    // successful one does.
    while (!_ready->loadSDKSuccess && !_ready->dependencyFailed)
        co_await engine::NextFrame();
    // The 36 level scenes repeat and start at build index 2: level 0 loads scene 2, level 35 scene
    // 37, level 36 scene 2 again. LevelID never reads below 0, so the remainder is not negative.
    const int32_t sceneNumber = PlayerPrefManager::LevelID() % 36;
    if (GlobalDataManager* data = GlobalDataManager::Instance()) {
        data->SetIsOpenShowChestFirstTime(true);
        data->IndexSceneShowRateUs = 0;
    }
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowBannerVisibility(true);
    EventManager::SendEventGameStart();
    co_await engine::NextFrame();
    // Looked up again because the instance may have changed during the frame just waited.
    if (GlobalDataManager* data = GlobalDataManager::Instance()) data->FeatchDataFromeRemote();
    auto operation = engine::SceneManager::LoadSceneAsync(sceneNumber + 2);
    while (!operation->isDone())
        co_await engine::NextFrame();
}
