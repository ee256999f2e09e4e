// Content of the level canvas's shop, workshop and side panels: which level scenes carry the
// bonus level offer and its delay, the preview texture sizes of the shop and workshop cells,
// the workshop's grey tint and the missions' captions. Read from content/panels.json with the
// rest of the game's content.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/json/json_errors.h"
#include "platform/runtime/math.h"

namespace content {

struct PanelContent {
    std::vector<int32_t> bonusLevelScenes;  // scenes 0..35 (build index scene + 2)
    float timeShowBtnNothank = 2.5f;
    glm::ivec2 shopCellTextureSize{256, 256};
    int32_t shopColumns = 5;
    glm::ivec2 workshopCellTextureSize{192, 192};
    engine::Color workshopGrayColor{0.43f, 0.43f, 0.43f, 1};
    glm::ivec2 workshopStageTextureSize{720, 560};
    std::array<std::string, 3> missionTexts{"Defeat 10 enemies", "Unlock 5 new animals",
                                            "Win a boss fight"};

    // Whether the level scene (0..35) carries the bonus level offer.
    bool IsBonusLevelScene(int32_t scene) const;
};

// Reads content/panels.json of the folder; problems go to errors.
void LoadPanelContent(const std::string& contentDir, PanelContent& out, engine::JsonErrors& errors);

}  // namespace content
