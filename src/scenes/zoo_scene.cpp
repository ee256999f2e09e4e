#include "scenes/zoo_scene.h"

#include "core/player_pref_manager.h"
#include "platform/engine.h"
#include "scenes/ui_builder.h"

namespace scenes {

using engine::Color;
using engine::Sprite;
using engine::SpriteShape;
using engine::TextAnchor;

// The zoo's plots are not built yet: the scene says so and its back button returns to the
// saved level, so a player who taps the zoo button is never left on an empty screen.
void BuildZooScene() {
    auto& canvas = MakeCanvas("ZooCanvas");
    engine::Transform& root = canvas.transform();
    AddImage(MakeStretched("Background", root), Sprite::Of(SpriteShape::Rect),
             {0.42f, 0.74f, 0.38f, 1});
    AddImage(MakeRect("Sun", root, {0.5f, 0.64f}, {0, 0}, {560, 560}),
             Sprite::Of(SpriteShape::Circle), {1, 0.86f, 0.35f, 1});
    AddImage(MakeRect("HomeIcon", root, {0.5f, 0.64f}, {0, 0}, {320, 320}),
             Sprite::Of(SpriteShape::Home), {0.55f, 0.33f, 0.18f, 1});
    AddText(MakeRect("Title", root, {0.5f, 0.43f}, {0, 0}, {1000, 160}), "MY ZOO", 130,
            Color::White(), TextAnchor::MiddleCenter);
    AddText(MakeRect("Notice", root, {0.5f, 0.35f}, {0, 0}, {940, 160}),
            "The zoo's plots open in a coming update.", 48, Color::White(),
            TextAnchor::MiddleCenter);
    engine::Button& back = MakeButton("CloseScene", root, {0.5f, 0.18f}, {0, 0}, {560, 170},
                                      {0.98f, 0.55f, 0.2f, 1}, "BACK", 72);
    back.gameObject().AddComponent<engine::BackButton>();
    back.onClick().AddListener(
        [] { engine::SceneManager::LoadSceneAsync(PlayerPrefManager::LevelID() % 36 + 2); });
}

}  // namespace scenes
