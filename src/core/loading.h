// Loading: the boot scene's logic. Starts the analytics services, wipes save data of an old
// data version, fills the loading bar, waits until the remote settings service is usable and
// then loads the level scene of the saved level.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/services/attribution_service.h"
#include "platform/services/progression_analytics.h"
#include "platform/tween/animation_curve.h"
#include "platform/ui/image.h"

class Loading : public engine::Component {
  public:
    // Scene-supplied.
    float _timeFakeLoadingScene = 0;
    engine::AnimationCurve _curveLoad;
    engine::Ref<engine::Image> _imgaeLoad;
    std::string appToken;
    engine::AttributionEnvironment environment = engine::AttributionEnvironment::Sandbox;
    float timeDelay = 0;

    float fillLoading() const { return _fillLoading; }
    bool loadSDKSuccess() const { return _ready->loadSDKSuccess.load(); }

    void InitializeRemoteConfig();
    engine::Routine LoadScene();

    // The tracking-authorisation answers: each one initialises the progression analytics.
    void OnTrackingAuthorization(engine::TrackingAuthorization answer);

    // The level scene's build index for a saved level number.
    static int LevelSceneIndex(int32_t levelId) { return levelId % 36 + 2; }

  protected:
    void Start() override;

  private:
    // Shared with the dependency check, whose completion runs on a worker thread and may
    // arrive after this component is gone.
    struct ReadyState {
        std::atomic<bool> loadSDKSuccess{false};
        // The check failed: boot goes on with the remote defaults once the bar is full.
        std::atomic<bool> dependencyFailed{false};
    };

    void StartBar();

    float _fillLoading = 0;
    std::shared_ptr<ReadyState> _ready = std::make_shared<ReadyState>();
};
