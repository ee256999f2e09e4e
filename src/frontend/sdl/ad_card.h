// AdCard: the full-screen card the window shows while the ad service shows an ad: a dimmed
// screen, a card with the ad's kind, a countdown ring, and a close control once the ad can
// be closed. Built as UI draw items so the canvas renderer draws it over everything.
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/math.h"
#include "platform/ui/ui_draw_list.h"

namespace engine {
class Runtime;
}

namespace frontend {

struct AdCardState {
    bool showing = false;
    std::string kind;       // "rewarded", "interstitial", ...
    float secondsLeft = 0;  // until the ad ends
    float duration = 0;     // the ad's whole length (0: unknown, the ring stays full)
    bool canClose = false;  // the close control is shown
    bool closeForfeitsReward = false;
};

// What the runtime's local ad network shows now (showing false when nothing, or when another
// ad implementation is installed). The close control appears after two seconds of the ad
// (or half of a shorter one).
AdCardState AdCardFromServices(engine::Runtime& runtime);
// The close control and a click on the ad, for the local ad network. False when none shows.
bool CloseServicesAd(engine::Runtime& runtime);
bool ClickServicesAd(engine::Runtime& runtime);

class AdCard {
  public:
    // The card for a viewport of width x height pixels; `time` animates it (seconds).
    const std::vector<engine::UiDrawItem>& Build(const AdCardState& state, int width, int height,
                                                 float time);
    // Whether a point (game pixels) is on the close control, or on the ad's picture, of the
    // card built last.
    bool HitsClose(engine::Vector2 point) const;
    bool HitsAd(engine::Vector2 point) const;
    bool closeShown() const { return closeShown_; }
    engine::Rect closeRect() const { return close_; }

  private:
    std::vector<engine::UiDrawItem> items_;
    std::string title_, subtitle_, countdown_, badge_;
    engine::Rect close_{};
    engine::Rect stage_{};
    bool closeShown_ = false;
};

}  // namespace frontend
