// The window front end end to end: real window, real GL, screenshots read back. Needs a
// display: ctest runs these under xvfb-run (window_smoke); elsewhere they skip.
#include <gtest/gtest.h>

#include <filesystem>

#include "frontend/arena_scene.h"
#include "frontend/sdl/png_file.h"
#include "frontend/sdl/window.h"
#include "frontend/ui_scene.h"
#include "frontend/window_checks.h"
#include "support/test_world.h"

namespace frontend {
namespace {

namespace fs = std::filesystem;
using engine::Vector2;
using engine::Vector3;
using namespace testing;  // frontend::testing: scenes and screenshot checks

class WindowTest : public engine::testing::TestWorld {
  protected:
    void SetUp() override {
        if (NoDisplay()) GTEST_SKIP() << "no display (ctest runs this under xvfb-run)";
    }
    void TearDown() override {
        window_.Close();
        TestWorld::TearDown();
        engine::Screen::SetResolution(1080, 1920);
    }
    bool Open(WindowOptions options = {}) {
        options.vsync = false;
        options.msaaSamples = 0;
        options.audio = false;
        if (!window_.Open(options)) {
            ADD_FAILURE() << window_.error();
            return false;
        }
        return true;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            window_.PumpEvents(runtime());
            window_.StepFrame(runtime(), 1.0f / 60);
            if (i + 1 < n) window_.Present();
        }
    }
    // Queues a left-button event at a window point (origin top left), as SDL gets it.
    static void PushButton(Uint32 type, Vector2 window) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Sint32>(window.x);
        e.button.y = static_cast<Sint32>(window.y);
        SDL_PushEvent(&e);
    }
    RgbaImage Shot(const std::string& name) {
        const fs::path path = ShotPath(name);
        EXPECT_TRUE(window_.SaveScreenshot(path.string())) << window_.error();
        RgbaImage image;
        std::string error;
        EXPECT_TRUE(ReadPng(path.string(), image, &error)) << error;
        return image;
    }
    // A game pixel (origin bottom left) as a PNG row and column.
    static std::pair<int, int> ToPng(const RgbaImage& image, Vector2 p) {
        return {static_cast<int>(p.x), image.height - 1 - static_cast<int>(p.y)};
    }

    Window window_;
};

TEST_F(WindowTest, MenuRendersPanelButtonTextAndBar) {
    ASSERT_TRUE(Open());
    EXPECT_EQ(engine::Screen::width(), 540);
    EXPECT_EQ(engine::Screen::height(), 960);
    testing::MenuScene scene;
    testing::BuildMenu(scene);
    Frames(3);
    const RgbaImage image = Shot("menu.png");
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);
    EXPECT_GT(DistinctColours(image), 200u);  // shading, text and anti-aliasing, not flat fills

    const Vector2 panelCentre = testing::Rt(*scene.panel).screenRect().center();
    auto [px, py] = ToPng(image, panelCentre);
    ExpectNear(PixelAt(image, px, py), testing::kPanel, 10, "panel centre");
    ExpectNear(PixelAt(image, 5, 400), testing::kSky, 3, "sky at the left edge");
    // The play button's face (its upper half; the lip is darker) is green.
    const engine::Rect play = testing::Rt(scene.play->gameObject()).screenRect();
    auto [bx, by] = ToPng(image, {play.x + play.width * 0.1f, play.y + play.height * 0.62f});
    const Rgb face = PixelAt(image, bx, by);
    EXPECT_GT(face.g, face.r + 40);
    EXPECT_GT(face.g, face.b + 40);
    // The title's white letters and dark outline are both there, somewhere across its row.
    int white = 0, dark = 0;
    const int titleRow = 150;  // 300 canvas units below the top at scale 0.5
    for (int x = 0; x < image.width; ++x) {
        const Rgb c = PixelAt(image, x, titleRow);
        white += c.r > 240 && c.g > 240 && c.b > 240;
        dark += c.r < 90 && c.g < 70 && c.b < 130;
    }
    EXPECT_GT(white, 20);
    EXPECT_GT(dark, 10);
}

TEST_F(WindowTest, EveryShapeDrawsSomething) {
    ASSERT_TRUE(Open());
    const std::vector<Vector2> centres = testing::BuildShapeSheet();
    Frames(2);
    const RgbaImage image = Shot("shapes.png");
    ASSERT_EQ(image.width, 540);
    const float scale = 0.5f;  // 540 / 1080
    for (size_t i = 0; i < centres.size(); ++i) {
        // Pixels in the cell (150 units square) that are not the sheet's background.
        const Vector2 c = centres[i] * scale;
        int inked = 0;
        for (int dy = -30; dy <= 30; dy += 2)
            for (int dx = -30; dx <= 30; dx += 2) {
                auto [x, y] = ToPng(image, c + Vector2(dx, dy));
                const Rgb p = PixelAt(image, x, y);
                inked += std::abs(p.r - 250) + std::abs(p.g - 245) + std::abs(p.b - 235) > 60;
            }
        EXPECT_GT(inked, 40) << engine::SpriteShapeName(static_cast<engine::SpriteShape>(i));
    }
}

TEST_F(WindowTest, ClicksReachTheButtonThroughTheLetterbox) {
    WindowOptions options;
    options.width = 900;  // wider than 9:16: bars left and right
    options.height = 960;
    ASSERT_TRUE(Open(options));
    EXPECT_EQ(window_.viewport(), (Viewport{(900 - 540) / 2, 0, 540, 960}));
    EXPECT_EQ(engine::Screen::width(), 540);
    testing::MenuScene scene;
    testing::BuildMenu(scene);
    Frames(1);
    const Vector2 centre = testing::Rt(scene.play->gameObject()).screenRect().center();
    // Game pixels to window points: shift by the bar, flip y.
    const Vector2 onButton{centre.x + 180, 960 - centre.y};
    PushButton(SDL_MOUSEBUTTONDOWN, onButton);
    Frames(1);
    PushButton(SDL_MOUSEBUTTONUP, onButton);
    Frames(2);
    EXPECT_EQ(scene.playClicks, 1);
    // The same spot less the bar's width is in the bar: nothing.
    PushButton(SDL_MOUSEBUTTONDOWN, {60, onButton.y});
    Frames(1);
    PushButton(SDL_MOUSEBUTTONUP, {60, onButton.y});
    Frames(2);
    EXPECT_EQ(scene.playClicks, 1);
}

TEST_F(WindowTest, ShadersCompileAsGles30) {
    WindowOptions options;
    options.gles = true;
    if (!window_.Open([&] {
            WindowOptions o = options;
            o.vsync = false;
            o.audio = false;
            return o;
        }())) {
        GTEST_SKIP() << "no OpenGL ES 3.0 context here: " << window_.error();
    }
    EXPECT_TRUE(window_.isGles());
    testing::MenuScene scene;
    testing::BuildMenu(scene);
    Frames(2);
    const RgbaImage image = Shot("menu_gles.png");
    EXPECT_GT(DistinctColours(image), 200u);
}

TEST_F(WindowTest, AdCardCoversTheGameAndClosesOnItsControl) {
    int closes = 0;
    AdCardState ad;
    ad.showing = true;
    ad.kind = "rewarded";
    ad.duration = 5;
    ad.secondsLeft = 2.2f;
    ad.canClose = true;
    WindowOptions options;
    options.adCard = [&] { return ad; };
    options.onAdClose = [&] { ++closes; };
    ASSERT_TRUE(Open(options));
    testing::MenuScene scene;
    testing::BuildMenu(scene);
    Frames(2);
    const RgbaImage image = Shot("ad_card.png");
    // The sky at the edge is dimmed by the card's backdrop.
    const Rgb edge = PixelAt(image, 5, 400);
    EXPECT_LT(edge.r + edge.g + edge.b, 200);
    // A click on the game's button does nothing while the card shows.
    const Vector2 centre = testing::Rt(scene.play->gameObject()).screenRect().center();
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        PushButton(type, {centre.x, 960 - centre.y});
        Frames(1);
    }
    EXPECT_EQ(scene.playClicks, 0);
    EXPECT_EQ(closes, 0);
    // Its close control does close it.
    ASSERT_TRUE(window_.adCard().closeShown());
    const Vector2 close = window_.adCard().closeRect().center();
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        PushButton(type, {close.x, 960 - close.y});
        Frames(1);
    }
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(scene.playClicks, 0);
}

TEST_F(WindowTest, ArenaDrawsModelsShadowsParticlesAndAPreviewTexture) {
    ASSERT_TRUE(Open());
    testing::ArenaScene scene;
    testing::BuildArena(scene);
    Frames(3);
    const RgbaImage image = Shot("arena.png");
    ASSERT_EQ(image.width, 540);
    EXPECT_GT(DistinctColours(image), 300u);

    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    auto project = [&](Vector3 world) {
        const Vector3 s = camera->WorldToScreenPoint(world);
        return ToPng(image, {s.x, s.y});
    };
    // The hero's body is its orange fur, lit.
    auto [hx, hy] = project(scene.hero->transform().position() + Vector3(0, 0.8f, 0));
    const Rgb fur = PixelAt(image, hx, hy);
    EXPECT_GT(fur.r, fur.b + 60) << fur.r << "," << fur.g << "," << fur.b;
    // Open sand in front of the arena is bright; where the sun's ray through the hero's
    // body meets the sand, it is in the hero's shadow.
    auto [sx, sy] = project({0, 0.03f, -3.2f});
    const Rgb open = PixelAt(image, sx, sy);
    EXPECT_GT(Luma(open), 150);
    const Vector3 body = scene.hero->transform().position() + Vector3(0, 0.75f, 0);
    const Vector3 ray = engine::GameObject::Find("Sun")->GetComponent<engine::Light>()->direction();
    ASSERT_LT(ray.y, 0);
    auto [ux, uy] = project(body + ray * ((body.y - 0.05f) / -ray.y));
    EXPECT_LT(Luma(PixelAt(image, ux, uy)), Luma(open) - 25);

    // The preview card's raw image shows the preview animal, not the card's colour.
    const engine::Rect raw = testing::Rt(*scene.raw).screenRect();
    int furPixels = 0;
    for (int dy = -20; dy <= 20; dy += 4)
        for (int dx = -20; dx <= 20; dx += 4) {
            auto [x, y] = ToPng(image, raw.center() + Vector2(dx, dy));
            const Rgb c = PixelAt(image, x, y);
            furPixels += c.r > 150 && c.b < 140 && std::abs(c.r - c.b) > 60;
        }
    EXPECT_GT(furPixels, 20);
    EXPECT_GT(scene.burst->particleCount(), 0);

    // Under a bright sky and a strong sun (the level scenes' light), sunlit sand keeps its
    // colour instead of burning to white: blue stays well under red, as in the material.
    engine::RenderSettings::SetAmbientLight({0.55f, 0.58f, 0.65f});
    engine::GameObject::Find("Sun")->GetComponent<engine::Light>()->SetIntensity(1.1f);
    Frames(1);
    const RgbaImage bright = Shot("arena_bright.png");
    const Rgb sand = PixelAt(bright, sx, sy);
    EXPECT_LT(sand.r, 252);
    EXPECT_NEAR(static_cast<float>(sand.b) / static_cast<float>(sand.r), 0.6f / 0.93f, 0.1f)
        << sand.r << "," << sand.g << "," << sand.b;
}

TEST(RunWindowTest, RunsFramesAndWritesTheScreenshot) {
    if (NoDisplay()) GTEST_SKIP() << "no display (ctest runs this under xvfb-run)";
    engine::testing::World world;
    testing::MenuScene scene;
    testing::BuildMenu(scene);
    WindowOptions options;
    options.vsync = false;
    options.msaaSamples = 0;
    options.audio = false;
    options.maxFrames = 4;
    options.fixedDelta = 0.25f;  // game-loop time, however long the frames take
    options.screenshotPath = ShotPath("run_window.png").string();
    fs::remove(options.screenshotPath);
    int calls = 0;
    const RunResult result = RunWindow(world.runtime(), options, [&] { return ++calls < 100; });
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(result.opened);
    EXPECT_EQ(result.frames, 4);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(engine::Time::frameCount(), 4);
    EXPECT_FLOAT_EQ(engine::Time::time(), 1.0f);
    RgbaImage image;
    ASSERT_TRUE(ReadPng(options.screenshotPath, image));
    EXPECT_EQ(image.width, 540);
    EXPECT_EQ(image.height, 960);
    EXPECT_GT(DistinctColours(image), 200u);

    // perFrame returning false ends the loop before the step.
    calls = 0;
    options.maxFrames = 0;
    options.fixedDelta = 0;  // real time from here
    const RunResult stopped = RunWindow(world.runtime(), options, [&] { return ++calls < 3; });
    EXPECT_TRUE(stopped.ok);
    EXPECT_EQ(stopped.frames, 2);

    // A screenshot that cannot be written fails the run, with the reason.
    options.maxFrames = 1;
    options.screenshotPath = (ShotPath("no-such-folder") / "x" / "shot.png").string();
    const RunResult unwritten = RunWindow(world.runtime(), options, nullptr);
    EXPECT_TRUE(unwritten.opened);
    EXPECT_FALSE(unwritten.ok);
    EXPECT_NE(unwritten.error.find("screenshot"), std::string::npos) << unwritten.error;
    engine::Screen::SetResolution(1080, 1920);
}

}  // namespace
}  // namespace frontend
