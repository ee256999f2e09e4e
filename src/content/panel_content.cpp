/*
 * Fills a PanelContent from panels.json one section at a time and tells which level scenes carry
 * the bonus offer. A section that is not an object is skipped, so its fields keep their defaults.
 * Problems join the caller's error list and reading goes on.
 */
#include "content/panel_content.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "content/content_readers.h"
#include "platform/json/json_file.h"

namespace content {

using engine::JsonReader;

namespace {

// Without exactly two entries the result is 256 by 256, whatever default the caller's field held
// before.
glm::ivec2 ReadTextureSize(const JsonReader& node) {
    const auto parts = node.Array(2, 2);
    if (parts.size() != 2) return {256, 256};
    return {parts[0].Int(16, 2048), parts[1].Int(16, 2048)};
}

}  // namespace

bool PanelContent::IsBonusLevelScene(int32_t scene) const {
    return std::find(bonusLevelScenes.begin(), bonusLevelScenes.end(), scene) !=
           bonusLevelScenes.end();
}

void LoadPanelContent(const std::string& contentDir, PanelContent& out,
                      engine::JsonErrors& errors) {
    const auto doc = engine::LoadJsonFile(contentDir + "/panels.json", errors);
    // When the file can't be loaded, out stays untouched and the caller keeps its defaults.
    if (!doc) return;
    JsonReader root(*doc, "content/panels.json", errors);

    const JsonReader bonus = root.Field("bonusLevel");
    if (bonus.Object()) {
        std::set<int32_t> seen;
        for (const JsonReader& s : bonus.Field("scenes").ArrayOrEmpty()) {
            // The first world (scenes 0 to 5) teaches the game; a level there never needs an ad.
            const int32_t scene = s.Int(6, 35);
            // A repeated scene is reported at its own entry but still stored; the lookup only asks
            // whether a scene is in the list, so [7, 7] answers like [7].
            if (!seen.insert(scene).second) s.Error(fmt::format("expected scene {} once", scene));
            out.bonusLevelScenes.push_back(scene);
        }
        out.timeShowBtnNothank = bonus.Field("timeShowBtnNothank").Float(0, 30);
        bonus.RejectUnknownKeys({"scenes", "timeShowBtnNothank"});
    }

    const JsonReader shop = root.Field("shop");
    if (shop.Object()) {
        out.shopCellTextureSize = ReadTextureSize(shop.Field("cellTextureSize"));
        out.shopColumns = shop.Field("columns").Int(1, 8);
        shop.RejectUnknownKeys({"cellTextureSize", "columns"});
    }

    const JsonReader workshop = root.Field("workshop");
    if (workshop.Object()) {
        out.workshopCellTextureSize = ReadTextureSize(workshop.Field("cellTextureSize"));
        out.workshopGrayColor = ReadColor(workshop.Field("grayColor"));
        out.workshopStageTextureSize = ReadTextureSize(workshop.Field("stageTextureSize"));
        workshop.RejectUnknownKeys({"cellTextureSize", "grayColor", "stageTextureSize"});
    }

    const JsonReader missions = root.Field("missions");
    if (missions.Object()) {
        const auto texts = missions.Field("texts").Array(3, 3);
        // The bound of 3 is the size of missionTexts and keeps a longer list from writing past it;
        // a shorter list leaves the remaining captions at their defaults.
        for (size_t i = 0; i < texts.size() && i < 3; ++i)
            out.missionTexts[i] = texts[i].String();
        missions.RejectUnknownKeys({"texts"});
    }

    root.RejectUnknownKeys({"bonusLevel", "shop", "workshop", "missions"});
}

}  // namespace content
