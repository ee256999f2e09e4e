// The controls on screen as an automation script names them.
//
// A script names a control by its object's name. Several active controls may share a name
// (every shop cell has its own BtnLevelUp): then the bare name is ambiguous for the steps that
// act on one control, and NAME[K] picks the K-th of them in draw order, counting from 1. The
// same K names the same control in `dump`, which writes a shared name as NAME[K].
//
// A control is in reach when a press at the centre of its rectangle would go to it: the
// centre is on screen and the topmost raycast target there belongs to the control (itself or
// a child without a control of its own), not to a panel or prompt drawn over it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/canvas_system.h"

namespace app {

struct ScriptControl {
    engine::UiControlInfo info;
    std::string label;  // the name, or NAME[K] when several active controls share it
    // Empty when in reach; else why not: "covered by 'ShadowPanel'", "off the screen", ...
    std::string outOfReach;
    bool reachable() const { return outOfReach.empty(); }
};

// A script's control name: "BtnLevelUp" or "BtnLevelUp[2]" (index 0: none given).
struct ControlName {
    std::string name;
    int index = 0;
    // False for a malformed index ("Btn[0]", "Btn[x]", "Btn[2"): the name is then taken as is.
    static ControlName Parse(std::string_view text);
};

class ScriptControls {
  public:
    // The active controls on screen now, in draw order.
    static ScriptControls Now();

    struct Found {
        std::optional<ScriptControl> control;
        std::string why;         // when there is no control: why not
        bool ambiguous = false;  // several share the name and the step acts on one
    };
    // The control a step names. Without one, `why` says: none active by that name, the index
    // is past the last one, or (when `single` and no index is given) several share the name.
    Found Find(std::string_view text, bool single) const;

    // Labels of the interactable Buttons and Toggles in reach, in draw order (what dump lists).
    std::vector<std::string> ListedNames() const;

  private:
    std::vector<ScriptControl> controls_;
};

}  // namespace app
