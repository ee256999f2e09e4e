/*
 * Checks the reader of the zoo's plots and animals. One test loads the shipped directory and looks
 * at the order of the plots and how their waits grow. The other writes a single zoo.json with many
 * faults into a scratch directory and expects one load to report them all.
 */
#include "content/zoo_content.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/game_config.h"
#include "support/scratch_dir.h"

namespace {

TEST(ZooContentTest, TheShippedFileHasFivePlotsWhoseWaitsGrowAndAnEntryForEveryAnimal) {
    engine::JsonErrors errors;
    // The loader is told which animals need an entry, here ids 0 to 33; Animal(33) below looks up
    // the last of them.
    std::vector<int32_t> ids;
    for (int32_t id = 0; id < 34; ++id)
        ids.push_back(id);
    const content::ZooContent zoo = content::LoadZooContent(GameConfig::contentDir(), ids, errors);
    EXPECT_TRUE(errors.empty()) << errors.Joined();
    ASSERT_EQ(zoo.lands.size(), 5u);
    for (size_t i = 0; i < zoo.lands.size(); ++i) {
        EXPECT_EQ(zoo.lands[i]->ID, static_cast<int32_t>(i));
        EXPECT_GT(zoo.lands[i]->TimeDelayLevelup[1], 0);
        // The first plot has no predecessor, and i - 1 would wrap round for an unsigned 0.
        if (i > 0) {
            EXPECT_GT(zoo.lands[i]->TimeDelayLevelup[2], zoo.lands[i - 1]->TimeDelayLevelup[2]);
        }
    }
    EXPECT_LT(zoo.lands[0]->TimeDelayLevelup[1], 3600) << "minutes for the first plot";
    EXPECT_GE(zoo.lands[4]->TimeDelayLevelup[2], 4 * 3600) << "hours for the last";
    EXPECT_NE(zoo.Animal(33), nullptr);
}

TEST(ZooContentTest, ABrokenFileReportsEveryProblemWithItsPath) {
    engine::testing::ScratchDir dir;
    const std::string land = R"({"ID": 0, "Name": "A", "CountAnimalToUnlock": 1,
        "Avatars": [{"shape": "home", "color": "#ffffff"}, {"shape": "star", "color": "#ffffff"},
                    {"shape": "crown", "color": "#ffffff"}],
        "IdleEarnCoin": [0, 1, 2, 3], "LevelUpCost": [100, 200, 300], "TimeDelayLevelup": [60, 120]})";
    // The second plot is the first with three texts replaced: its own ID, earnings that drop from
    // 2 to 1 at index 2, and an unlock price of 0. Each length must equal that of the searched
    // text (7, 12 and 9), or the JSON around it is damaged.
    std::string second = land;
    second.replace(second.find("\"ID\": 0"), 7, "\"ID\": 1");
    second.replace(second.find("[0, 1, 2, 3]"), 12, "[0, 2, 1, 3]");
    second.replace(second.find("[100, 200"), 9, "[0, 200");
    std::ofstream(dir.path() + "/zoo.json")
        << R"({"lands": [)" << land << "," << second << R"(], "landSpacing": 14, "camera": {
        "moveSensivity": 40, "zoomSensivily": 4, "limitZoomCam": [30, 10],
        "limitPosXCam": [0, 1], "limitPosZCam": [0, 1], "startPosition": [0, 1, 0],
        "tutorialTarget": [0, 1, 0]},
      "animals": [{"ID": 0, "IsMove": true, "IdleCost": 1}, {"ID": 0, "IsMove": false,
                   "IdleCost": 1}, {"ID": 9, "IsMove": true, "IdleCost": 1, "speed": 2}]})";
    engine::JsonErrors errors;
    // Just animals 0 and 1 are known, so the file's entries 0, 0 and 9 give a repeat, an unknown
    // id and a missing animal 1.
    content::LoadZooContent(dir.path(), {0, 1}, errors);
    const std::string all = errors.Joined();
    for (const char* expected : {
             "content/zoo.json: /lands: expected 5 plots, ids 0 to 4",
             "/lands/1/IdleEarnCoin/2: expected earnings that do not fall",
             "/lands/1/LevelUpCost/0: expected an unlock price above 0",
             "/camera/limitZoomCam: expected [lowest, highest]",
             "/animals/1/ID: expected animal 0 once",
             "/animals/2/ID: expected an animal id of the collection",
             "/animals/2/speed: unknown key",
             "/animals: expected an entry for animal 1",
         })
        EXPECT_NE(all.find(expected), std::string::npos) << expected << "\n" << all;
}

}  // namespace
