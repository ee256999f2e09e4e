// Modal panels and prompts of the level canvas: a full-screen layer that swallows the taps on
// what lies beneath it also dims it, so nothing under it looks pressable. Only a layer that is
// itself the control (tap anywhere to start or go on) may be clear.
#include <map>
#include <string>

#include "platform/ui/selectable.h"
#include "support/level_world.h"

namespace {

using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::testing::LevelWorld;

class LevelCanvasShadesTest : public LevelWorld {
  protected:
    // Every full-screen raycast target under `root` that is no control, shown or not, with
    // the alpha of its colour.
    static void CollectShades(const engine::Transform& root, std::map<std::string, float>& out) {
        const GameObject& go = root.gameObject();
        const auto* rect = dynamic_cast<const RectTransform*>(&root);
        const Image* image = go.GetComponent<Image>();
        if (rect && image && image->raycastTarget() && !go.GetComponent<engine::Selectable>()) {
            const engine::Rect r = rect->screenRect();
            const auto w = static_cast<float>(engine::Screen::width());
            const auto h = static_cast<float>(engine::Screen::height());
            if (r.x <= 1 && r.y <= 1 && r.width >= w - 2 && r.height >= h - 2)
                out[go.name()] = image->color().a;
        }
        for (const engine::Transform* child : root.children())
            CollectShades(*child, out);
    }
    static GameObject* Named(engine::Transform& root, const std::string& name) {
        if (root.gameObject().name() == name) return &root.gameObject();
        for (engine::Transform* child : root.children())
            if (GameObject* found = Named(*child, name)) return found;
        return nullptr;
    }
};

TEST_F(LevelCanvasShadesTest, EveryShadeThatSwallowsTapsDimsWhatItCovers) {
    LoadLevel(8);  // a level whose scene has the bonus level offer
    CanvasManager& cm = canvas();
    ASSERT_TRUE(cm._ratePanel.build);
    engine::Instantiate(cm._ratePanel, &cm.transform());  // the rate-us prompt, built on demand
    std::map<std::string, float> shades;
    CollectShades(cm.transform(), shades);
    for (const char* name :
         {"SettingPanel", "WinPanel", "GetAnimalPanel", "LosePanel", "BoosterPanel",
          "BonusLevelPanel", "MissionPanel", "RatePanel", "ZooClaimPanel", "HybridClaimPanel",
          "TutorialHybrid", "TutorialZooShop", "ZooShopPanel", "HybridPanel"}) {
        EXPECT_TRUE(shades.count(name)) << name << " is a full-screen shade";
    }
    for (const auto& [name, alpha] : shades)
        EXPECT_GE(alpha, 0.3f) << name << " takes taps without dimming what it covers";
}

// A shade covers the whole screen from the frame it shows: only the card on it may pop in, or a
// quick second tap would reach the buttons beneath while the shade is still growing.
TEST_F(LevelCanvasShadesTest, EveryShadeCoversTheScreenOnTheFrameItShows) {
    LoadLevel(8);
    CanvasManager& cm = canvas();
    std::map<std::string, float> shades;
    CollectShades(cm.transform(), shades);
    ASSERT_FALSE(shades.empty());
    for (const auto& entry : shades) {
        const std::string& name = entry.first;
        SCOPED_TRACE(name);
        GameObject* shade = Named(cm.transform(), name);
        ASSERT_NE(shade, nullptr);
        shade->SetActive(false);
        shade->SetActive(true);
        Step(1);
        std::map<std::string, float> now;
        CollectShades(shade->transform(), now);
        EXPECT_TRUE(now.count(name)) << name << " does not cover the screen when it shows";
        shade->SetActive(false);
    }
}

}  // namespace
