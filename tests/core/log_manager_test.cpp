/*
 * Calls the static logging functions and then searches the lines that the test world captured,
 * since the calls return nothing to check. A failed assertion is observed through the exception it
 * throws.
 */
#include "core/log_manager.h"
#include "support/test_world.h"

namespace {

using Kovex::Base::LogManager;
using LogManagerTest = engine::testing::TestWorld;

TEST_F(LogManagerTest, CompositeFormatsWarningsOnlyWhenFalseAndAsserts) {
    // Doubled braces come out as single literal ones, so {{level : {0} turns into {level : 4.
    LogManager::Log("Kovex Send Event Start: {{level : {0}, attempNum: {1} }}", 4, 2);
    EXPECT_TRUE(log().Contains("Kovex Send Event Start: {level : 4, attempNum: 2 }"));
    auto& go = Make("Player");
    LogManager::Warning(true, "never shown", &go);
    // The object given before the format ends up in brackets after the text.
    LogManager::Warning(false, &go, "hp {0}", 7);
    EXPECT_FALSE(log().Contains("never shown"));
    EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "hp 7 (Player)"));
    LogManager::Log("{1} only one argument", 3);  // a format that does not fit is kept as is
    EXPECT_TRUE(log().Contains("{1} only one argument"));
    EXPECT_NO_THROW(LogManager::Assert(true, "fine"));
    EXPECT_THROW(LogManager::Assert(false), Kovex::Base::AssertionException);
    EXPECT_THROW(LogManager::Assert(false, "x {0}", 1), Kovex::Base::AssertionException);
}

}  // namespace
