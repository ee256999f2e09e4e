// The game's own scenes in a real window: what a player sees first. Needs a display: ctest
// runs these under xvfb-run (window_smoke); elsewhere they skip.
#include <gtest/gtest.h>

#include "frontend/sdl/png_file.h"
#include "frontend/sdl/window.h"
#include "frontend/window_checks.h"
#include "platform/ui/rect_transform.h"
#include "support/game_world.h"

namespace frontend {
namespace {

using engine::Vector2;
using namespace testing;  // frontend::testing: screenshot checks

class GameSceneWindowTest : public engine::testing::GameWorld {
  protected:
    void SetUp() override {
        if (NoDisplay()) GTEST_SKIP() << "no display (ctest runs this under xvfb-run)";
        WindowOptions options;
        options.vsync = false;
        options.msaaSamples = 0;
        options.audio = false;
        ASSERT_TRUE(window_.Open(options)) << window_.error();
    }
    void TearDown() override {
        window_.Close();
        GameWorld::TearDown();
        engine::Screen::SetResolution(1080, 1920);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            window_.PumpEvents(runtime());
            window_.StepFrame(runtime(), delta());
            if (i + 1 < n) window_.Present();
        }
    }
    RgbaImage Shot(const std::string& name) {
        const std::string path = ShotPath(name).string();
        EXPECT_TRUE(window_.SaveScreenshot(path)) << window_.error();
        RgbaImage image;
        std::string error;
        EXPECT_TRUE(ReadPng(path, image, &error)) << error;
        return image;
    }
    static engine::Rect ScreenRectOf(const char* name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        EXPECT_NE(go, nullptr) << name;
        return go ? static_cast<engine::RectTransform&>(go->transform()).screenRect()
                  : engine::Rect{};
    }
    // Pixels of the loading bar's row (through its middle) that are its green fill.
    static int GreenAcrossTheBar(const RgbaImage& image) {
        const engine::Rect bar = ScreenRectOf("LoadingBarBack");
        const int row = image.height - 1 - static_cast<int>(bar.center().y);
        int green = 0;
        for (int x = static_cast<int>(bar.x); x < static_cast<int>(bar.x + bar.width); ++x) {
            const Rgb c = PixelAt(image, x, row);
            green += c.g > 180 && c.g > c.r + 60 && c.g > c.b + 60;
        }
        return green;
    }

    Window window_;
};

TEST_F(GameSceneWindowTest, BootSceneShowsItsArtAndTheLoadingBarFills) {
    runtime().LoadSceneNow(0);
    Frames(2);
    const RgbaImage start = Shot("boot_start.png");
    ASSERT_EQ(start.width, 540);
    ASSERT_EQ(start.height, 960);
    EXPECT_GT(DistinctColours(start), 150u);  // not blank, not flat fills only
    ExpectNear(PixelAt(start, 4, 4), {0.36f, 0.72f, 0.98f}, 6, "sky background in a corner");
    const Vector2 paw = ScreenRectOf("Paw").center();
    const Rgb pawColour =
        PixelAt(start, static_cast<int>(paw.x), start.height - 1 - static_cast<int>(paw.y));
    EXPECT_GT(pawColour.r, pawColour.b + 100) << "the orange paw in the sun";
    // The title's white letters, somewhere across its row.
    const Vector2 title = ScreenRectOf("Title").center();
    int white = 0;
    for (int x = 0; x < start.width; ++x) {
        const Rgb c = PixelAt(start, x, start.height - 1 - static_cast<int>(title.y));
        white += c.r > 240 && c.g > 240 && c.b > 240;
    }
    EXPECT_GT(white, 30);
    const int greenAtStart = GreenAcrossTheBar(start);

    // Most of the way through the fake load, most of the bar is green.
    Frames(static_cast<int>(1.5f / delta()));
    ASSERT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 0);
    const RgbaImage later = Shot("boot_later.png");
    const int greenLater = GreenAcrossTheBar(later);
    EXPECT_GT(greenLater, greenAtStart + 200) << greenAtStart << " -> " << greenLater;
}

}  // namespace
}  // namespace frontend
