/*
 * Checks how script text becomes commands, without running any of them. Good lines have to give
 * one command with its defaults filled in; bad lines have to give an error that quotes the line
 * and says what was expected. Line numbers refer to the source text, with comments and blank lines
 * counted, because both parse errors and later run failures are reported by them.
 */
#include "app/script.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace app {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

TEST(ScriptParseTest, EveryCommandWithItsArgumentsAndDefaults) {
    // The expected command: name holds a control's name or a swipe direction, numbers the
    // arguments in order with any defaults added, and flag is true for "focus on" alone.
    struct Case {
        const char* line;
        ScriptOp op;
        std::string name;
        std::vector<double> numbers;
        bool flag;
    };
    // Optional arguments are filled in from the left: "swipe left 0.4" keeps its length and gets
    // 0.1 s, while a bare swipe gets 0.3 and 0.1. The sign of a clock step ends up in the number,
    // so +3600 gives 3600 and -90.5 stays negative.
    const Case cases[] = {
        {"wait 2.5", ScriptOp::Wait, "", {2.5}, false},
        {"wait 0", ScriptOp::Wait, "", {0}, false},
        {"wait-for BtnPlay", ScriptOp::WaitFor, "BtnPlay", {30}, false},
        {"wait-for BtnPlay 4", ScriptOp::WaitFor, "BtnPlay", {4}, false},
        {"click BtnLosePanel_Replay", ScriptOp::Click, "BtnLosePanel_Replay", {}, false},
        {"tap 0.5 1", ScriptOp::Tap, "", {0.5, 1}, false},
        {"swipe up", ScriptOp::Swipe, "up", {0.3, 0.1}, false},
        {"swipe left 0.4", ScriptOp::Swipe, "left", {0.4, 0.1}, false},
        {"swipe down 0.2 1.5", ScriptOp::Swipe, "down", {0.2, 1.5}, false},
        {"drag 0 0 1 1 2", ScriptOp::Drag, "", {0, 0, 1, 1, 2}, false},
        {"pinch 0.1 0.6 0.5", ScriptOp::Pinch, "", {0.1, 0.6, 0.5}, false},
        {"expect-active StartPanel", ScriptOp::ExpectActive, "StartPanel", {}, false},
        {"expect-inactive StartPanel", ScriptOp::ExpectInactive, "StartPanel", {}, false},
        {"focus on", ScriptOp::Focus, "", {}, true},
        {"focus off", ScriptOp::Focus, "", {}, false},
        {"clock +3600", ScriptOp::Clock, "", {3600}, false},
        {"clock -90.5", ScriptOp::Clock, "", {-90.5}, false},
        {"dump", ScriptOp::Dump, "", {}, false},
        {"back", ScriptOp::Back, "", {}, false},
        {"quit", ScriptOp::Quit, "", {}, false},
        {"  wait\t1   # spaces, tabs and a comment", ScriptOp::Wait, "", {1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ScriptParseResult r = ParseScript(c.line);
        // The message is evaluated only when the assertion fails, so errors[0] is not read from an
        // empty list.
        ASSERT_TRUE(r.ok()) << r.errors[0];
        ASSERT_EQ(r.commands.size(), 1u);
        const ScriptCommand& cmd = r.commands[0];
        EXPECT_EQ(cmd.op, c.op);
        EXPECT_EQ(cmd.line, 1);
        EXPECT_EQ(cmd.name, c.name);
        EXPECT_THAT(cmd.numbers, ElementsAreArray(c.numbers));
        EXPECT_EQ(cmd.flag, c.flag);
    }
}

TEST(ScriptParseTest, CommentsAndBlankLinesKeepLineNumbers) {
    const ScriptParseResult r = ParseScript("# boot\n\n  \nwait 1\r\n# wait 9\ndump # now\n");
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r.commands.size(), 2u);
    EXPECT_EQ(r.commands[0].line, 4);
    EXPECT_EQ(r.commands[0].text, "wait 1");
    EXPECT_EQ(r.commands[1].line, 6);
    EXPECT_EQ(r.commands[1].text, "dump");
}

TEST(ScriptParseTest, BadLinesAreAllReportedWithTheirLineNumbers) {
    struct Case {
        const char* line;
        const char* error;
    };
    // The number of arguments is checked before their values, so "wait 1 2" gets the usage text. A
    // number must fill its whole word, which rules out "1s". Infinity and NaN are refused as
    // numbers: NaN compares false with everything and could slip past a range check. A swipe
    // starts at the centre, so 0.5 already reaches the edge and 0.6 is too long.
    const Case cases[] = {
        {"clik BtnPlay", "line 1: unknown command 'clik'"},
        {"Wait 1", "line 1: unknown command 'Wait'"},
        {"wait", "line 1: wait: expected: wait SECONDS"},
        {"wait 1 2", "line 1: wait 1 2: expected: wait SECONDS"},
        {"wait soon", "line 1: wait soon: 'soon' is not a number"},
        {"wait -1", "line 1: wait -1: wait takes seconds of 0 or more"},
        {"wait nan", "line 1: wait nan: 'nan' is not a number"},
        {"wait inf", "line 1: wait inf: 'inf' is not a number"},
        {"wait 1s", "line 1: wait 1s: '1s' is not a number"},
        {"wait-for", "line 1: wait-for: expected: wait-for NAME [TIMEOUT]"},
        {"wait-for A 0", "line 1: wait-for A 0: the timeout must be more than 0 seconds"},
        {"click", "line 1: click: expected: click NAME"},
        {"click A B", "line 1: click A B: expected: click NAME"},
        {"tap 0.5", "line 1: tap 0.5: expected: tap X Y"},
        {"tap 0.5 1.2", "line 1: tap 0.5 1.2: viewport coordinates go from 0 to 1"},
        {"swipe sideways",
         "line 1: swipe sideways: 'sideways' is not a direction (up, down, "
         "left, right)"},
        {"swipe up 0.6",
         "line 1: swipe up 0.6: the swipe length goes from the centre: more "
         "than 0, at most 0.5"},
        {"swipe up 0.2 0", "line 1: swipe up 0.2 0: swipe seconds must be more than 0"},
        {"swipe up 0.2 0.1 3",
         "line 1: swipe up 0.2 0.1 3: expected: swipe "
         "up|down|left|right [LENGTH] [SECONDS]"},
        {"drag 0 0 1 1", "line 1: drag 0 0 1 1: expected: drag X1 Y1 X2 Y2 SECONDS"},
        {"drag 0 0 1 -1 1", "line 1: drag 0 0 1 -1 1: viewport coordinates go from 0 to 1"},
        {"drag 0 0 1 1 0", "line 1: drag 0 0 1 1 0: drag seconds must be more than 0"},
        {"pinch 0.1 0.5", "line 1: pinch 0.1 0.5: expected: pinch D1 D2 SECONDS"},
        {"pinch 0.1 2 1",
         "line 1: pinch 0.1 2 1: pinch distances go from 0 to 1 (viewport "
         "widths)"},
        {"pinch 0.1 0.2 0", "line 1: pinch 0.1 0.2 0: pinch seconds must be more than 0"},
        {"expect-active", "line 1: expect-active: expected: expect-active NAME"},
        {"expect-inactive A B", "line 1: expect-inactive A B: expected: expect-inactive NAME"},
        {"focus", "line 1: focus: expected: focus on|off"},
        {"focus yes", "line 1: focus yes: expected: focus on|off"},
        {"clock 60", "line 1: clock 60: expected: clock +SECONDS | clock -SECONDS"},
        {"clock +-60", "line 1: clock +-60: '+-60' is not a number"},
        {"clock +x", "line 1: clock +x: '+x' is not a number"},
        {"clock -1e10", "line 1: clock -1e10: the clock moves by at most 3.2e9 seconds a step"},
        {"dump all", "line 1: dump all: expected: dump"},
        {"back now", "line 1: back now: expected: back"},
        {"quit now", "line 1: quit now: expected: quit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ScriptParseResult r = ParseScript(c.line);
        EXPECT_FALSE(r.ok());
        // Exactly one error for a bad line, so the first problem found ends the work on it, and no
        // command is kept.
        EXPECT_THAT(r.errors, ElementsAre(c.error));
        EXPECT_TRUE(r.commands.empty());
    }

    const ScriptParseResult several = ParseScript("wait 1\nclik A\ndump\nwait x\n");
    EXPECT_THAT(several.errors, ElementsAre("line 2: unknown command 'clik'",
                                            "line 4: wait x: 'x' is not a number"));
}

}  // namespace
}  // namespace app
