// --screenshot through the real binary, in a window: ctest runs this under xvfb-run
// (screenshot_e2e); without a display it skips.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/game_process.h"
#include "frontend/sdl/png_file.h"
#include "frontend/window_checks.h"

namespace e2e {
namespace {

TEST(ScreenshotE2E, TheBootSceneAndALevelStartPanelAreSavedAsFullFrames) {
    if (frontend::testing::NoDisplay())
        GTEST_SKIP() << "no display (ctest runs this under xvfb-run)";
    GameFolder folder;
    struct Case {
        const char* file;
        std::string script;  // empty: one second of game loop
    };
    for (const Case& c :
         {Case{"boot.png", ""}, Case{"level.png", "wait-for StartPanel 20\nwait 0.5\n"}}) {
        SCOPED_TRACE(c.file);
        const std::string shot = folder.Path(c.file);
        std::vector<std::string> args = {"--screenshot", shot,     "--data-dir",
                                         folder.data(),  "--seed", "1"};
        if (!c.script.empty()) {
            args.push_back("--script");
            args.push_back(folder.Write(std::string(c.file) + ".script", c.script));
        }
        const GameRun r = RunGame(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        frontend::RgbaImage image;
        std::string error;
        ASSERT_TRUE(frontend::ReadPng(shot, image, &error)) << error;
        EXPECT_EQ(image.width, 540);
        EXPECT_EQ(image.height, 960);
        // A blank or flat frame has a handful of colours; text, shading and sprites hundreds.
        EXPECT_GT(frontend::testing::DistinctColours(image), 200u);
    }
}

TEST(ScreenshotE2E, AFileThatCannotBeWrittenEndsTheRunWithTheReason) {
    if (frontend::testing::NoDisplay())
        GTEST_SKIP() << "no display (ctest runs this under xvfb-run)";
    GameFolder folder;
    const std::string shot = folder.Path("no/such/folder/shot.png");
    const GameRun r =
        RunGame({"--screenshot", shot, "--data-dir", folder.data(), "--quit-after", "0.2"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.CountErr({"zoofight: --screenshot " + shot + ": "}), 1) << r.err;
    EXPECT_FALSE(std::filesystem::exists(shot));
}

}  // namespace
}  // namespace e2e
