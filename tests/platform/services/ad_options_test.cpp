/*
 * Runs tables of option text through AdOptions::Parse. Accepted text must give the expected
 * options and survive a trip through ToString and back, while rejected text must give a useful
 * error and leave the output untouched.
 */
#include <gtest/gtest.h>

#include "platform/services/ad_options.h"

namespace engine {
namespace {

TEST(AdOptionsTest, ParsesGivenKeysAndKeepsTheOthers) {
    struct Case {
        const char* text;
        AdOptions expected;
    };
    // Members left out of an expected value keep their defaults, so fill=1 in the fifth case
    // changes nothing. Blank text is valid, spaces around keys and values are ignored, and the
    // limits 1 and 600 are themselves allowed.
    const Case cases[] = {
        {"", AdOptions{}},
        {"   ", AdOptions{}},
        {"fill=0.3", AdOptions{.fill = 0.3f}},
        {"fill=0.25,latency=2,duration=5,fail_display=0.1",
         AdOptions{.fill = 0.25f, .latency = 2, .duration = 5, .failDisplay = 0.1f}},
        {" duration = 0 , fill=1 ", AdOptions{.duration = 0}},
        {"fail_display=1,latency=600", AdOptions{.latency = 600, .failDisplay = 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        AdOptions out;
        std::string error;
        ASSERT_TRUE(AdOptions::Parse(c.text, &out, &error)) << error;
        EXPECT_EQ(out, c.expected);
        AdOptions again;
        ASSERT_TRUE(AdOptions::Parse(out.ToString(), &again, &error)) << out.ToString();
        EXPECT_EQ(again, out);
    }
    EXPECT_EQ(AdOptions{}.ToString(), "fill=1,latency=0.5,duration=3,fail_display=0");
}

TEST(AdOptionsTest, RejectsBadTextWithAReasonAndLeavesTheOptionsAlone) {
    struct Case {
        const char* text;
        const char* reason;  // a fragment of the error
    };
    // Keys are case-sensitive, a number must take up the whole value, and nan and inf do not count
    // as numbers. A comma at either end or a doubled one leaves an empty item, which is an error.
    const Case cases[] = {
        {"speed=2", "unknown option 'speed'"},
        {"Fill=0.5", "unknown option 'Fill'"},
        {"fill", "option 'fill' needs a value"},
        {"fill=", "'' is not a number"},
        {"fill=abc", "'abc' is not a number"},
        {"latency=1s", "'1s' is not a number"},
        {"latency=nan", "'nan' is not a number"},
        {"duration=inf", "'inf' is not a number"},
        {"fill=1.5", "1.5 is out of range [0, 1]"},
        {"fail_display=-0.1", "-0.1 is out of range [0, 1]"},
        {"latency=601", "601 is out of range [0, 600]"},
        {"fill=0.5,fill=0.6", "'fill' is given twice"},
        {"fill=0.5,", "empty item"},
        {",fill=0.5", "empty item"},
        {"fill=0.5,,latency=1", "empty item"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A non-default start exposes both a reset and a partial write. In the repeated-fill case
        // the first item is valid, yet its 0.5 must not reach the output.
        AdOptions out{.fill = 0.7f};
        std::string error;
        EXPECT_FALSE(AdOptions::Parse(c.text, &out, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_NE(error.find("--ads"), std::string::npos) << error;
        EXPECT_EQ(out, AdOptions{.fill = 0.7f});
    }
}

}  // namespace
}  // namespace engine
