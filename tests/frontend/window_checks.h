// What the window tests read from screenshots: pixels, colour counts, where the PNGs go, and
// whether a display is there to test on.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "frontend/sdl/png_file.h"
#include "frontend/sdl/window.h"
#include "platform/runtime/math.h"

namespace frontend::testing {

// Where screenshots go: $ZF_SCREENSHOT_DIR when set (to look at them), else a temp folder.
inline std::filesystem::path ShotPath(const std::string& name) {
    namespace fs = std::filesystem;
    const char* dir = std::getenv("ZF_SCREENSHOT_DIR");
    fs::path base = dir && *dir ? fs::path(dir) : fs::temp_directory_path() / "zf_window_test";
    fs::create_directories(base);
    return base / name;
}

struct Rgb {
    int r, g, b;
};

inline Rgb PixelAt(const RgbaImage& image, int x, int yFromTop) {
    const uint32_t p = image.At(x, yFromTop);
    return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 255),
            static_cast<int>((p >> 8) & 255)};
}

inline void ExpectNear(Rgb actual, engine::Color expected, int tolerance, const char* what) {
    EXPECT_NEAR(actual.r, expected.r * 255, tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g * 255, tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b * 255, tolerance) << what;
}

inline int Luma(Rgb c) {
    return (c.r * 299 + c.g * 587 + c.b * 114) / 1000;
}

// Colours in the image (every other pixel of every other row): a blank or flat frame has a
// handful, shading, text and anti-aliasing give hundreds.
inline size_t DistinctColours(const RgbaImage& image) {
    std::set<uint32_t> colours;
    for (int y = 0; y < image.height; y += 2)
        for (int x = 0; x < image.width; x += 2)
            colours.insert(image.At(x, y) >> 8);
    return colours.size();
}

// Skips without a display, unless the run asks for one (the xvfb-run test does).
inline bool NoDisplay() {
    if (DisplayAvailable()) return false;
    const char* required = std::getenv("ZF_REQUIRE_DISPLAY");
    if (required && *required == '1') ADD_FAILURE() << "no display under xvfb-run";
    return true;
}

}  // namespace frontend::testing
