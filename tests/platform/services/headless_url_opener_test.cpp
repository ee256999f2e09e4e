/*
 * Checks that an address accepted by the services' opener is logged and recorded, and that the
 * refused ones add nothing to the record.
 */
#include "platform/services/headless_url_opener.h"
#include "platform/services/services.h"
#include "support/test_world.h"

namespace engine {
namespace {

using HeadlessUrlOpenerTest = testing::TestWorld;

TEST_F(HeadlessUrlOpenerTest, LogsAndRecordsAddressesAndRefusesForgedLines) {
    UrlOpener& opener = Services::Get().urlOpener();
    HeadlessUrlOpener* headless = Services::Get().headlessUrlOpener();
    ASSERT_NE(headless, nullptr);
    EXPECT_TRUE(opener.OpenURL("market://details?id=com.example.game"));
    EXPECT_TRUE(log().Contains(LogLevel::Info, "Open URL: market://details?id=com.example.game"));
    EXPECT_FALSE(opener.OpenURL(""));
    // The text after the line break imitates a log entry, so it must not reach the log in any
    // form.
    EXPECT_FALSE(opener.OpenURL("https://example.com/\nOpen URL: elsewhere"));
    EXPECT_FALSE(log().Contains("elsewhere"));
    EXPECT_EQ(headless->opened(), std::vector<std::string>{"market://details?id=com.example.game"});
}

}  // namespace
}  // namespace engine
