/*
 * Loads the content directory that GameConfig names and expects no reported problem, exactly 36
 * levels and at least 30 animals.
 */
#include "content/game_content.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/game_config.h"

namespace {

TEST(GameContentTest, ShippedContentLoadsWithoutProblems) {
    engine::JsonErrors errors;
    const content::GameContent c = content::LoadGameContent(GameConfig::contentDir(), errors);
    EXPECT_TRUE(errors.empty()) << errors.Joined();
    EXPECT_EQ(c.levels.size(), 36u);
    EXPECT_GE(c.animals.size(), 30u);
}

}  // namespace
