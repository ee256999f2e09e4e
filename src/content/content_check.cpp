#include "content/content_check.h"

#include "content/boot_content.h"
#include "content/game_content.h"
#include "content/zoo_content.h"

namespace content {

int CheckAllContent(const std::string& contentDir, engine::JsonErrors& errors) {
    LoadBootContent(contentDir, errors);
    // animals, recipes, levels, tuning and panels, with their cross-file rules
    const GameContent game = LoadGameContent(contentDir, errors);
    std::vector<int32_t> animalIds;
    for (const AnimalContent& a : game.animals) {
        if (a.entry) animalIds.push_back(a.entry->CharacterInfo.ID);
    }
    LoadZooContent(contentDir, animalIds, errors);
    return 7;
}

}  // namespace content
