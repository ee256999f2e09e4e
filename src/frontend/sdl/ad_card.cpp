/*
 * Turns the state of a showing local ad into a list of draw items, and answers whether a point
 * hits what was laid out. AdCardFromServices takes a snapshot of the ad; Build lays the card out
 * from it, back to front, and keeps the rectangles that HitsAd and HitsClose test. The hit tests
 * therefore speak of the last Build, and acting on a hit is a separate step through
 * CloseServicesAd or ClickServicesAd. Sizes are written in units of a 1080-wide canvas and scaled
 * by the viewport's width.
 */
#include "frontend/sdl/ad_card.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/runtime.h"
#include "platform/services/local_ad_network.h"
#include "platform/services/services.h"

namespace frontend {

using engine::Color;
using engine::Rect;
using engine::Sprite;
using engine::SpriteShape;
using engine::UiDrawItem;
using engine::UiDrawKind;
using engine::Vector2;

namespace {

// Null when the runtime has no services system or the services have no local ad network, so each
// caller tests it before use.
engine::LocalAdNetwork* LocalAds(engine::Runtime& runtime) {
    engine::Services* services = runtime.FindSystem<engine::Services>();
    return services ? services->localAds() : nullptr;
}

// The corners run round the rectangle starting at (x, y). unit is pixels per canvas unit, which
// lets sprite measures such as a corner radius of 64 stay in canvas units.
UiDrawItem Box(Rect r, Color color, float unit) {
    UiDrawItem item;
    item.kind = UiDrawKind::Image;
    item.corners = {Vector2{r.x, r.y}, Vector2{r.x, r.y + r.height},
                    Vector2{r.x + r.width, r.y + r.height}, Vector2{r.x + r.width, r.y}};
    item.rect = r;
    item.pixelScale = {unit, unit};
    item.color = color;
    return item;
}

UiDrawItem Label(Rect r, std::string_view text, float size, Color color, float unit) {
    UiDrawItem item = Box(r, color, unit);
    item.kind = UiDrawKind::Text;
    item.text = text;
    item.fontSize = size;
    item.alignment = engine::TextAnchor::MiddleCenter;
    item.bold = true;
    item.wrap = false;
    return item;
}

}  // namespace

AdCardState AdCardFromServices(engine::Runtime& runtime) {
    AdCardState state;
    engine::LocalAdNetwork* ads = LocalAds(runtime);
    const engine::ShowingAd* ad = ads ? ads->showing() : nullptr;
    if (!ad) return state;
    state.showing = true;
    state.kind = engine::AdFormatName(ad->format);
    state.duration = ad->duration;
    state.secondsLeft = ad->secondsLeft;
    state.closeForfeitsReward = ad->closeForfeitsReward;
    // An ad of 4 seconds or more can be closed after 2 seconds, a shorter one at its half: 30
    // seconds long means 28 left, 3 seconds long means 1.5 left.
    state.canClose = ad->duration - ad->secondsLeft >= std::min(2.0f, ad->duration * 0.5f);
    return state;
}

bool CloseServicesAd(engine::Runtime& runtime) {
    engine::LocalAdNetwork* ads = LocalAds(runtime);
    return ads && ads->Close();
}

bool ClickServicesAd(engine::Runtime& runtime) {
    engine::LocalAdNetwork* ads = LocalAds(runtime);
    return ads && ads->ClickShowingAd();
}

const std::vector<UiDrawItem>& AdCard::Build(const AdCardState& state, int width, int height,
                                             float time) {
    // With no ad showing, the empty list and closeShown_ being false turn both hit tests off,
    // though stage_ and close_ keep their old rectangles.
    items_.clear();
    closeShown_ = false;
    if (!state.showing) return items_;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float u = w / 1080.0f;  // canvas units of a 1080-wide reference

    items_.push_back(Box({0, 0, w, h}, {0.06f, 0.04f, 0.14f, 0.88f}, u));

    // Heights scale with the width too: a viewport 540 wide has u = 0.5 and a card 560 pixels
    // high, centred by taking off half of that.
    const Rect card{w * 0.08f, h * 0.5f - 560 * u, w * 0.84f, 1120 * u};
    UiDrawItem panel = Box(card, {1, 1, 1, 1}, u);
    panel.sprite = Sprite::RoundedRect(64);
    panel.imageType = engine::ImageType::Sliced;
    items_.push_back(panel);

    // The "video" stage: a coloured screen with a pulsing play button.
    const bool rewarded = state.kind == "rewarded";
    const Color stageColor = rewarded ? Color{0.36f, 0.52f, 1.0f} : Color{1.0f, 0.55f, 0.3f};
    const Rect stage{card.x + 56 * u, card.y + 420 * u, card.width - 112 * u, 560 * u};
    stage_ = stage;
    UiDrawItem screen = Box(stage, stageColor, u);
    screen.sprite = Sprite::RoundedRect(44);
    screen.imageType = engine::ImageType::Sliced;
    items_.push_back(screen);
    // The icon swings between 188 and 212 units about every 1.26 seconds, and is placed by its
    // centre so it grows evenly.
    const float pulse = 1 + 0.06f * std::sin(time * 5.0f);
    const float icon = 200 * u * pulse;
    UiDrawItem video = Box(
        {stage.x + stage.width / 2 - icon / 2, stage.y + stage.height / 2 - icon / 2, icon, icon},
        {1, 1, 1, 0.95f}, u);
    video.sprite = Sprite::Of(SpriteShape::Video);
    items_.push_back(video);

    badge_ = "AD";
    UiDrawItem badge = Box({stage.x + 28 * u, stage.y + stage.height - 100 * u, 130 * u, 72 * u},
                           {1.0f, 0.82f, 0.2f}, u);
    badge.sprite = Sprite::RoundedRect(36);
    badge.imageType = engine::ImageType::Sliced;
    items_.push_back(badge);
    items_.push_back(Label(badge.rect, badge_, 44 * u, {0.35f, 0.2f, 0.05f}, u));

    title_ = rewarded ? "Rewarded video" : "Advertisement";
    items_.push_back(Label({card.x, card.y + 300 * u, card.width, 90 * u}, title_, 66 * u,
                           {0.2f, 0.16f, 0.32f}, u));
    subtitle_ = !rewarded                                     ? "Your game continues soon"
                : state.closeForfeitsReward && state.canClose ? "Closing now skips the reward"
                                                              : "Watch to the end for your reward";
    UiDrawItem sub = Label({card.x, card.y + 220 * u, card.width, 70 * u}, subtitle_, 40 * u,
                           {0.45f, 0.42f, 0.55f}, u);
    sub.bold = false;
    items_.push_back(sub);

    // The countdown: a ring emptying over the ad's length, the seconds inside.
    const float ring = 150 * u;
    const Rect ringRect{card.x + card.width / 2 - ring / 2, card.y + 50 * u, ring, ring};
    UiDrawItem track = Box(ringRect, {0.9f, 0.89f, 0.95f}, u);
    // Dividing by u gives the sprite its size in canvas units, 150, not in pixels.
    track.sprite = Sprite::Ring(18, {ring / u, ring / u});
    items_.push_back(track);
    UiDrawItem progress = track;
    progress.color = stageColor;
    progress.imageType = engine::ImageType::Filled;
    progress.fillMethod = engine::FillMethod::Radial360;
    progress.fillOrigin = engine::FillOrigin::Top;
    progress.fillClockwise = true;
    // With 7.5 seconds left of 30, a quarter of the ring is filled. A length of 0 skips the
    // division.
    progress.fillAmount =
        state.duration > 0 ? std::clamp(state.secondsLeft / state.duration, 0.0f, 1.0f) : 1.0f;
    items_.push_back(progress);
    // Rounded up, so 0.2 seconds left still reads 1 and 0 appears only when the time is up.
    countdown_ = std::to_string(static_cast<int>(std::ceil(std::max(state.secondsLeft, 0.0f))));
    items_.push_back(Label(ringRect, countdown_, 58 * u, {0.2f, 0.16f, 0.32f}, u));

    if (state.canClose) {
        const float size = 120 * u;
        // The button's centre lies 30 units inside the card's side edge and 30 beyond its end in
        // y, so it straddles the corner.
        close_ = {card.x + card.width - size * 0.75f, card.y + card.height - size * 0.25f, size,
                  size};
        UiDrawItem button = Box(close_, {0.95f, 0.3f, 0.38f}, u);
        button.sprite = Sprite::Of(SpriteShape::Circle);
        items_.push_back(button);
        const float inset = size * 0.3f;
        UiDrawItem cross = Box(
            {close_.x + inset, close_.y + inset, size - 2 * inset, size - 2 * inset}, {1, 1, 1}, u);
        cross.sprite = Sprite::Of(SpriteShape::Cross);
        items_.push_back(cross);
        closeShown_ = true;
    }
    return items_;
}

// stage_ outlives the card it belonged to, hence the test for an empty list. A point on the close
// control never counts as a click on the ad.
bool AdCard::HitsAd(Vector2 point) const {
    return !items_.empty() && stage_.Contains(point) && !HitsClose(point);
}

bool AdCard::HitsClose(Vector2 point) const {
    if (!closeShown_) return false;
    // A little larger than drawn: it is a small target on a phone.
    const float grow = close_.width * 0.25f;
    // Growing by a quarter on each side makes the 120-unit button a 180-unit target.
    const Rect r{close_.x - grow, close_.y - grow, close_.width + 2 * grow,
                 close_.height + 2 * grow};
    return r.Contains(point);
}

}  // namespace frontend
