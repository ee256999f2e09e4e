/*
 * Takes a snapshot of the active UI controls and resolves the names a script uses against it.
 * Now() labels each control and raycasts its centre to record why a press there would miss it;
 * Find and ListedNames then read only that stored list. A snapshot does not follow later changes
 * on screen, so a step that waits over several frames has to take a new one each time.
 */
#include "app/script_controls.h"

#include <fmt/format.h>

#include <charconv>
#include <map>
#include <unordered_set>

#include "platform/runtime/game_object.h"
#include "platform/runtime/screen.h"

namespace app {

// "Btn[2]" has its bracket at 3, so one character from position 4 is the index and the result is
// {"Btn", 2}. Empty text has no bracket and returns before back() is evaluated.
ControlName ControlName::Parse(std::string_view text) {
    ControlName out{std::string(text), 0};
    const size_t open = text.rfind('[');
    if (open == std::string_view::npos || open == 0 || text.back() != ']') return out;
    const std::string_view digits = text.substr(open + 1, text.size() - open - 2);
    int k = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), k);
    // The number must fill the brackets: "2x" stops short of the end, a value too large for int
    // sets ec, and 0 or a negative fails k < 1.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || k < 1)
        return out;
    return {std::string(text.substr(0, open)), k};
}

ScriptControls ScriptControls::Now() {
    engine::CanvasSystem& canvases = engine::CanvasSystem::current();
    canvases.ForceUpdateCanvases();
    const std::vector<engine::UiControlInfo> infos = canvases.Controls();

    std::unordered_set<const engine::GameObject*> controlObjects;
    // Counted in a pass of its own, because the first of several namesakes must already be
    // labelled [1].
    std::map<std::string, int> shared;  // name -> how many active controls carry it
    for (const auto& c : infos) {
        controlObjects.insert(c.gameObject);
        ++shared[c.gameObject->name()];
    }

    ScriptControls out;
    std::map<std::string, int> seen;
    for (const auto& c : infos) {
        ScriptControl sc{c, c.gameObject->name(), {}};
        const int k = ++seen[sc.label];
        if (shared[sc.label] > 1) sc.label = fmt::format("{}[{}]", sc.label, k);

        const engine::Vector2 centre = c.screenRect.center();
        const bool onScreen = centre.x >= 0 && centre.y >= 0 &&
                              centre.x < engine::Screen::width() &&
                              centre.y < engine::Screen::height();
        // The press goes to the nearest control-like object from the hit upwards.
        const engine::UiRaycastHit hit = canvases.Raycast(centre);
        const engine::GameObject* taker = nullptr;
        // A hit on a plain child, such as a button's caption, climbs to the control that owns it.
        for (engine::Transform* t = hit ? &hit.gameObject->transform() : nullptr; t;
             t = t->parent()) {
            if (controlObjects.count(&t->gameObject())) {
                taker = &t->gameObject();
                break;
            }
        }
        if (!onScreen) {
            sc.outOfReach = "off the screen";
        } else if (!hit) {
            sc.outOfReach = "not hit by a press at its centre";
        } else if (taker != c.gameObject) {
            // With no control above the hit object, the message names that object itself.
            sc.outOfReach =
                fmt::format("covered by '{}'", (taker ? taker : hit.gameObject)->name());
        }
        out.controls_.push_back(std::move(sc));
    }
    return out;
}

ScriptControls::Found ScriptControls::Find(std::string_view text, bool single) const {
    const ControlName wanted = ControlName::Parse(text);
    std::vector<const ScriptControl*> named;
    for (const ScriptControl& c : controls_) {
        // Compares the object's name, not the label, so list order gives the same K as Now()
        // assigned.
        if (c.info.gameObject->name() == wanted.name) named.push_back(&c);
    }
    Found found;
    if (named.empty()) {
        found.why = fmt::format("no active control named '{}'", wanted.name);
    } else if (wanted.index > static_cast<int>(named.size())) {
        found.why = fmt::format("no control {}: {} active control{} named {}", text, named.size(),
                                named.size() == 1 ? " is" : "s are", wanted.name);
    } else if (wanted.index > 0) {
        found.control = *named[static_cast<size_t>(wanted.index - 1)];
    } else if (single && named.size() > 1) {
        found.why = fmt::format("{} active controls are named {}; use {}[2]", named.size(),
                                wanted.name, wanted.name);
        found.ambiguous = true;
    } else {
        // One control, or any of several for a step that only asks whether one is there:
        // an interactable one first, the topmost of equals.
        const ScriptControl* best = nullptr;
        for (const ScriptControl* c : named) {
            // An interactable control replaces any earlier choice, a disabled one only another
            // disabled one: on, off, on picks the third, and on, off keeps the first.
            if (!best || c->info.interactable || !best->info.interactable) best = c;
        }
        found.control = *best;
    }
    return found;
}

std::vector<std::string> ScriptControls::ListedNames() const {
    std::vector<std::string> names;
    for (const ScriptControl& c : controls_) {
        if (c.info.control && c.info.interactable && c.reachable()) names.push_back(c.label);
    }
    return names;
}

}  // namespace app
