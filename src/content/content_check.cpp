#include "content/content_check.h"

#include "content/boot_content.h"
#include "content/game_content.h"

namespace content {

int CheckAllContent(const std::string& contentDir, engine::JsonErrors& errors) {
    LoadBootContent(contentDir, errors);
    // animals, recipes, levels, tuning and panels, with their cross-file rules
    LoadGameContent(contentDir, errors);
    return 6;
}

}  // namespace content
