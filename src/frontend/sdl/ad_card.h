// AdCard: the full-screen card the window shows while the ad service shows an ad: a dimmed
// screen, a card with the ad's kind, a countdown ring, and a close control once the ad can
// be closed. Built as UI draw items so the canvas renderer draws it over everything.
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/math.h"
#include "platform/ui/ui_draw_list.h"

namespace frontend {

struct AdCardState {
    bool showing = false;
    std::string kind;       // "rewarded", "interstitial", ...
    float secondsLeft = 0;  // until the ad ends
    float duration = 0;     // the ad's whole length (0: unknown, the ring stays full)
    bool canClose = false;  // the close control is shown
};

class AdCard {
  public:
    // The card for a viewport of width x height pixels; `time` animates it (seconds).
    const std::vector<engine::UiDrawItem>& Build(const AdCardState& state, int width, int height,
                                                 float time);
    // Whether a point (game pixels) is on the close control of the card built last.
    bool HitsClose(engine::Vector2 point) const;
    bool closeShown() const { return closeShown_; }
    engine::Rect closeRect() const { return close_; }

  private:
    std::vector<engine::UiDrawItem> items_;
    std::string title_, subtitle_, countdown_, badge_;
    engine::Rect close_{};
    bool closeShown_ = false;
};

}  // namespace frontend
