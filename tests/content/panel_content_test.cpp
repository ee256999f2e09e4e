/*
 * Checks how the panel settings are read, once from the shipped directory and then from small
 * broken files. The fixture gives a test a directory under the system's temporary path. Load
 * writes a panels.json there, reads it back and returns the collected errors, which are then
 * searched as one joined text.
 */
#include "content/panel_content.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/game_config.h"

namespace {

class PanelContentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name in the path keeps tests that run at the same time in separate processes
        // out of each other's directory, which TearDown deletes whole.
        dir_ = std::filesystem::temp_directory_path() /
               ("zf-panels-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    engine::JsonErrors Load(const std::string& json, content::PanelContent& out) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is read below.
        std::ofstream(dir_ / "panels.json") << json;
        engine::JsonErrors errors;
        content::LoadPanelContent(dir_.string(), out, errors);
        return errors;
    }
    std::filesystem::path dir_;
};

TEST_F(PanelContentTest, ShippedFileLoadsAndMarksSomeScenesAfterTheFirstWorld) {
    content::PanelContent panels;
    engine::JsonErrors errors;
    content::LoadPanelContent(GameConfig::contentDir(), panels, errors);
    EXPECT_TRUE(errors.empty()) << errors.Joined();
    // Stops the test here, because front() on an empty vector would be undefined.
    ASSERT_FALSE(panels.bonusLevelScenes.empty());
    for (int32_t scene : panels.bonusLevelScenes)
        EXPECT_GE(scene, 6);
    EXPECT_TRUE(panels.IsBonusLevelScene(panels.bonusLevelScenes.front()));
    EXPECT_FALSE(panels.IsBonusLevelScene(0));
}

TEST_F(PanelContentTest, BadBonusScenesAndKeysAreReportedWithTheirPaths) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Numbers in the paths are zero-based: of the scenes [8, 8] the second one is reported, as
    // /scenes/1.
    const Case cases[] = {
        {R"({"bonusLevel": {"scenes": [3], "timeShowBtnNothank": 2}})",
         "/bonusLevel/scenes/0: expected an integer from 6 to 35"},
        {R"({"bonusLevel": {"scenes": [8, 8], "timeShowBtnNothank": 2}})",
         "/bonusLevel/scenes/1: expected scene 8 once"},
        {R"({"bonusLevel": {"scenes": [40], "timeShowBtnNothank": 2}})", "/bonusLevel/scenes/0"},
        {R"({"bonusLevel": {"scenes": [8], "timeShowBtnNothank": -1}})", "timeShowBtnNothank"},
        {R"({"shop": {"cellTextureSize": [256], "columns": 5}})", "cellTextureSize"},
        {R"({"missions": {"texts": ["a", "b"]}})", "texts"},
        {R"({"shops": {}})", "shops"},
    };
    for (const Case& c : cases) {
        content::PanelContent panels;
        const engine::JsonErrors errors = Load(c.json, panels);
        EXPECT_FALSE(errors.empty()) << c.json;
        // Finding the message anywhere is enough, so other errors that the short JSON may bring do
        // not matter.
        EXPECT_NE(errors.Joined().find(c.message), std::string::npos) << c.json << "\n"
                                                                      << errors.Joined();
        EXPECT_NE(errors.Joined().find("panels.json"), std::string::npos) << errors.Joined();
    }
}

}  // namespace
