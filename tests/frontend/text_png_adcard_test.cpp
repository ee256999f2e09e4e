// Text layout against the real fonts, PNG files, and the ad card's items and close control.
// None of these needs a window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "frontend/sdl/ad_card.h"
#include "frontend/sdl/font_library.h"
#include "frontend/sdl/png_file.h"

namespace frontend {
namespace {

// Checks text layout and rasterising with the real fonts, PNG writing and reading through a
// temporary folder, and the ad card's draw items. The font tests share a fixture that opens the
// library first, since layout yields no lines without a font. The card test feeds one AdCard a
// changing state and calls Build after each change, because the close control it reports follows
// the last build.
class FontLibraryTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(fonts_.Open()) << fonts_.error(); }
    FontLibrary fonts_;
};

TEST_F(FontLibraryTest, WrapsAtSpacesWithinTheWidth) {
    const std::string text = "Win seven more fights to open the golden chest";
    // A width limit of 0 turns wrapping off, which gives the natural width to measure the wrapped
    // lines against.
    const TextLayout one = fonts_.Layout(text, 20, false, 0);
    ASSERT_EQ(one.lines.size(), 1u);
    const float full = one.lines[0].width;
    const TextLayout wrapped = fonts_.Layout(text, 20, false, full * 0.4f);
    // Two lines of 0.4 hold at most about 0.8 of the text, so at least three are needed.
    ASSERT_GE(wrapped.lines.size(), 3u);
    std::string joined;
    for (const TextLine& line : wrapped.lines) {
        EXPECT_LE(line.width, full * 0.4f + 0.5f) << line.text;
        EXPECT_FALSE(line.text.empty());
        // Each wrap drops the space it breaks at, so joining with single spaces must give the
        // input back.
        joined += (joined.empty() ? "" : " ") + line.text;
    }
    EXPECT_EQ(joined, text);  // nothing lost, nothing doubled
    // The last line adds its own height instead of a skip: three lines are two skips plus one
    // height.
    EXPECT_NEAR(wrapped.blockHeight(),
                wrapped.lineSkip * static_cast<float>(wrapped.lines.size() - 1) + wrapped.height,
                1e-3);
}

TEST_F(FontLibraryTest, BreaksAtNewlinesAndKeepsLongWordsWhole) {
    // The limit of 60 is narrower than the long word, which must overflow on a line of its own
    // rather than be cut; the double newline keeps an empty line.
    const TextLayout layout = fonts_.Layout("Level\n\nUnbreakablewordhere ok", 30, true, 60);
    ASSERT_EQ(layout.lines.size(), 4u);
    EXPECT_EQ(layout.lines[0].text, "Level");
    EXPECT_EQ(layout.lines[1].text, "");
    EXPECT_EQ(layout.lines[2].text, "Unbreakablewordhere");
    EXPECT_GT(layout.lines[2].width, 60);
    EXPECT_EQ(layout.lines[3].text, "ok");
}

TEST_F(FontLibraryTest, LargeSizesShareARasterSizeAndScale) {
    // Up to 64 the size rounds to a whole number, so 31.6 gives 32. Above that the rows fit steps
    // of 4: 65 falls back to 64 and 66.5 goes up to 68. Zero stays zero.
    struct Case {
        float size;
        int raster;
    } cases[] = {{12, 12}, {31.6f, 32}, {64, 64}, {65, 64}, {66.5f, 68}, {0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(FontLibrary::RasterSize(c.size), c.raster) << c.size;
    // Widths follow the requested size, not the raster size.
    const float at64 = fonts_.Layout("PLAY", 64, true, 0).lines[0].width;
    const TextLayout at65 = fonts_.Layout("PLAY", 65, true, 0);
    EXPECT_EQ(at65.rasterSize, 64);
    EXPECT_NEAR(at65.lines[0].width, at64 * 65 / 64, 1e-3);
}

TEST_F(FontLibraryTest, OutlinesGrowTheBitmapOnEverySide) {
    const AlphaBitmap plain = fonts_.Rasterize("Hi", 24, true, 0);
    const AlphaBitmap rim = fonts_.Rasterize("Hi", 24, true, 3);
    ASSERT_GT(plain.width, 0);
    // An outline of 3 adds 3 pixels on each of two opposite sides, hence 6 per dimension.
    EXPECT_EQ(rim.width, plain.width + 6);
    EXPECT_EQ(rim.height, plain.height + 6);
    // Counts pixels more than half covered, so a blank bitmap of the right size would fail.
    int covered = 0;
    for (uint8_t a : plain.alpha)
        covered += a > 128;
    EXPECT_GT(covered, 20);
}

TEST(FontLibraryOpenTest, AMissingFontIsAnError) {
    FontLibrary fonts;
    EXPECT_FALSE(fonts.Open("/nonexistent/font.ttf"));
    EXPECT_NE(fonts.error().find("/nonexistent/font.ttf"), std::string::npos);
    EXPECT_TRUE(fonts.Layout("x", 12, false, 0).lines.empty());
}

TEST(PngFileTest, RoundTripsPixelsAndRejectsOtherFiles) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "zf_png_test";
    fs::create_directories(dir);
    RgbaImage image;
    image.width = 3;
    image.height = 2;
    // Two rows of three RGBA pixels, 24 bytes. The alphas of 40 and 0 over non-black colours would
    // show up a writer that premultiplies or drops hidden colour.
    image.pixels = {255, 0,  0,  255, 0,   255, 0,   255, 0, 0, 255, 255,
                    10,  20, 30, 40,  255, 255, 255, 0,   1, 2, 3,   255};
    const std::string path = (dir / "tiny.png").string();
    ASSERT_TRUE(WritePng(path, image));
    RgbaImage back;
    ASSERT_TRUE(ReadPng(path, back));
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.pixels, image.pixels);
    // Column 0 of the second row is 10, 20, 30, 40, packed with red in the top byte and alpha in
    // the lowest: 0A 14 1E 28.
    EXPECT_EQ(back.At(0, 1), 0x0A141E28u);

    std::ofstream(dir / "not.png") << "not a png";
    std::string error;
    EXPECT_FALSE(ReadPng((dir / "not.png").string(), back, &error));
    EXPECT_FALSE(error.empty());
    // The writer reports a missing folder as an error and does not create it.
    EXPECT_FALSE(WritePng((dir / "missing" / "x.png").string(), image, &error));
    image.pixels.pop_back();
    EXPECT_FALSE(WritePng(path, image, &error));  // size does not match
}

TEST(AdCardTest, ShowsCountdownAndCloseOnlyWhenAllowed) {
    AdCard card;
    AdCardState state;
    EXPECT_TRUE(card.Build(state, 540, 960, 0).empty());  // nothing showing

    state.showing = true;
    state.kind = "interstitial";
    state.duration = 5;
    state.secondsLeft = 3.2f;
    const auto& items = card.Build(state, 540, 960, 0);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0].rect, (engine::Rect{0, 0, 540, 960}));  // the backdrop covers all
    bool countdown = false, ring = false;
    for (const engine::UiDrawItem& item : items) {
        // Seconds are rounded up, so 3.2 s left reads "4"; the ring keeps the exact share, 3.2 / 5
        // = 0.64.
        countdown = countdown || (item.kind == engine::UiDrawKind::Text && item.text == "4");
        if (item.imageType == engine::ImageType::Filled) {
            ring = true;
            EXPECT_NEAR(item.fillAmount, 3.2f / 5, 1e-5);
        }
    }
    EXPECT_TRUE(countdown);
    EXPECT_TRUE(ring);
    EXPECT_FALSE(card.closeShown());
    EXPECT_FALSE(card.HitsClose({500, 800}));

    state.canClose = true;
    // The count is copied before the next Build, because items is held by reference and may change
    // with it.
    const size_t before = items.size();
    const auto& closable = card.Build(state, 540, 960, 0);
    EXPECT_GT(closable.size(), before);
    // This has to hold before the lookup below, which counts on the close control's items ending
    // the list, its button second to last.
    ASSERT_TRUE(card.closeShown());
    // The close control sits at the card's top right corner.
    const engine::UiDrawItem& button = closable[closable.size() - 2];
    EXPECT_TRUE(card.HitsClose(button.rect.center()));
    EXPECT_FALSE(card.HitsClose({270, 480}));
}

}  // namespace
}  // namespace frontend
