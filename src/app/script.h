// Automation scripts: one command a line, '#' starts a comment. Parsing checks every line
// before the game starts, so a typo fails at once with its line number.
#pragma once

#include <string>
#include <vector>

namespace app {

enum class ScriptOp {
    Wait,            // wait SECONDS
    WaitFor,         // wait-for NAME [TIMEOUT]
    Click,           // click NAME
    Tap,             // tap X Y (viewport)
    Swipe,           // swipe up|down|left|right [LENGTH] [SECONDS]
    Drag,            // drag X1 Y1 X2 Y2 SECONDS
    Pinch,           // pinch D1 D2 SECONDS
    ExpectActive,    // expect-active NAME
    ExpectInactive,  // expect-inactive NAME
    Focus,           // focus on|off
    Back,            // back (the phone's back key)
    Clock,           // clock +S | clock -S
    Dump,            // dump
    Quit,            // quit
};

struct ScriptCommand {
    int line = 0;
    ScriptOp op = ScriptOp::Wait;
    std::string text;  // the command as written, for messages
    std::string name;  // control name, swipe direction
    std::vector<double> numbers;
    bool flag = false;  // focus on
};

struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    std::vector<std::string> errors;  // "line 3: ...", all of them
    bool ok() const { return errors.empty(); }
};

ScriptParseResult ParseScript(const std::string& source);

}  // namespace app
