/*
 * Lays out the loading screen in code, then creates the objects that carry start-up: the loader
 * and the two service components. The screen comes first because the loader is handed the bar's
 * fill image. Timing and curve come from the boot content, while tokens, ad pause and test mode
 * come from the build settings.
 */
#include "scenes/boot_scene.h"

#include "content/boot_content.h"
#include "core/game_config.h"
#include "core/loading.h"
#include "scenes/ui_builder.h"
#include "services/ads_manager.h"
#include "services/global_data_manager.h"

namespace scenes {

using namespace engine;

void BuildBootScene() {
    JsonErrors errors;
    const content::BootContent boot = content::LoadBootContent(GameConfig::contentDir(), errors);
    // Content errors are logged and the build goes on with whatever LoadBootContent returned, so
    // the loading screen still appears.
    if (!errors.empty()) Log::Error(errors.Joined());
    const BuildSettings& settings = GameConfig::settings();

    auto& canvas = MakeCanvas("LoadingCanvas");
    Transform& root = canvas.transform();
    AddImage(MakeStretched("Background", root), Sprite::Of(SpriteShape::Rect),
             {0.36f, 0.72f, 0.98f, 1});
    AddImage(MakeRect("Sun", root, {0.5f, 0.62f}, {0, 0}, {620, 620}),
             Sprite::Of(SpriteShape::Circle), {1, 0.86f, 0.35f, 1});
    AddImage(MakeRect("Paw", root, {0.5f, 0.62f}, {0, 0}, {380, 380}), Sprite::Of(SpriteShape::Paw),
             {0.98f, 0.55f, 0.2f, 1});
    AddText(MakeRect("Title", root, {0.5f, 0.4f}, {0, 0}, {1000, 200}), "ZOO FIGHT", 150,
            Color::White(), TextAnchor::MiddleCenter);

    auto& barBack = MakeRect("LoadingBarBack", root, {0.5f, 0.22f}, {0, 0}, {760, 70});
    AddImage(barBack, Sprite::RoundedRect(35, {760, 70}), {0.12f, 0.25f, 0.45f, 0.85f})
        .SetType(ImageType::Sliced);
    // The inset of 8 on each side turns the 760 by 70 back into a 744 by 54 fill, which is why its
    // sprite has that size and a radius of 27, half the height.
    auto& barFill = MakeStretched("LoadingBarFill", barBack.transform(), 8);
    Image& fill = AddImage(barFill, Sprite::RoundedRect(27, {744, 54}), {0.45f, 0.9f, 0.35f, 1});
    fill.SetType(ImageType::Filled);
    fill.SetFillMethod(FillMethod::Horizontal);
    fill.SetFillAmount(0);
    AddText(MakeRect("LoadingText", root, {0.5f, 0.22f}, {0, -90}, {760, 80}), "Loading...", 48,
            Color::White(), TextAnchor::MiddleCenter);

    auto& loadingObject = GameObject::Create("Loading");
    Loading& loading = loadingObject.AddComponent<Loading>();
    loading._timeFakeLoadingScene = boot.timeFakeLoadingScene;
    loading._curveLoad = boot.curveLoad;
    // The loader gets the address of the fill image built above, so the bar must exist before this
    // object is set up.
    loading._imgaeLoad = &fill;
    loading.appToken = settings.attributionAppToken;
    loading.environment = settings.attributionEnvironment;

    auto& ads = GameObject::Create("AdsManager").AddComponent<AdsManager>();
    ads.SetTimeBetweenInterShow(settings.interstitialPauseSeconds);
    GameObject::Create("GlobalDataManager")
        .AddComponent<GlobalDataManager>()
        .SetIsTestGame(settings.testMode);
}

}  // namespace scenes
