// Letterboxing, window-to-game coordinates and the mapping of SDL events to the runtime's
// pointer and touches. No window needed: events are made up.
#include <gtest/gtest.h>

#include "frontend/sdl/input_mapper.h"
#include "frontend/sdl/viewport.h"

namespace frontend {
namespace {

using engine::InputState;
using engine::TouchPhase;
using engine::Vector2;

// Each case pairs a drawable size with the 9:16 area expected inside it. At 900x960 the height is
// the limit: 960 * 9 / 16 = 540 wide, leaving (900 - 540) / 2 = 180 on each side. A 0x0 drawable
// still gives a 1x1 viewport, not an empty one.
TEST(ViewportTest, KeepsTheAspectCentredWithBars) {
    struct Case {
        int w, h;
        Viewport expected;
    } cases[] = {
        {540, 960, {0, 0, 540, 960}},      // exact
        {900, 960, {180, 0, 540, 960}},    // wide: bars left and right
        {540, 1200, {0, 120, 540, 960}},   // tall: bars top and bottom
        {1081, 1920, {0, 0, 1080, 1920}},  // an odd pixel: rounded, centred
        {0, 0, {0, 0, 1, 1}},              // minimised
    };
    for (const Case& c : cases)
        EXPECT_EQ(LetterboxViewport(c.w, c.h), c.expected) << c.w << "x" << c.h;
}

// Window points are scaled to drawable pixels, the viewport's offset is taken off, and y is turned
// over, because the window counts from the top and the game from the bottom.
TEST(ViewportTest, WindowPointsMapToGamePixelsFromTheBottomLeft) {
    ViewportMapping m;
    m.windowWidth = 450;  // a high-DPI window: 2 pixels a point
    m.windowHeight = 480;
    m.drawableWidth = 900;
    m.drawableHeight = 960;
    m.viewport = LetterboxViewport(900, 960);  // x 180, 540 wide
    // 90 points are 180 drawable pixels, exactly the left bar, so x is 0; the window's top row is
    // y 960.
    const Vector2 topLeftOfGame = m.WindowToGame(90, 0);
    EXPECT_FLOAT_EQ(topLeftOfGame.x, 0);
    EXPECT_FLOAT_EQ(topLeftOfGame.y, 960);
    const Vector2 p = m.WindowToGame(225, 240);  // the window's centre
    EXPECT_FLOAT_EQ(p.x, 270);
    EXPECT_FLOAT_EQ(p.y, 480);
    EXPECT_TRUE(m.Contains(p));
    EXPECT_FALSE(m.Contains(m.WindowToGame(10, 240)));  // in the left bar
    // The fractions are of the whole window, bars included: 0.5 * 900 - 180 = 270.
    const Vector2 n = m.NormalizedToGame(0.5f, 1.0f);
    EXPECT_FLOAT_EQ(n.x, 270);
    EXPECT_FLOAT_EQ(n.y, 0);
    // And back: a control's centre in game pixels is where a click in the window lands on it.
    for (const Vector2 game : {Vector2{0, 960}, Vector2{270, 480}, Vector2{540, 0}}) {
        // Going there and back catches a scale, offset or flip changed in one direction only.
        // (540, 0) becomes (540 + 180) / 2 = 360 across and 480 down.
        const Vector2 w = m.GameToWindow(game);
        const Vector2 again = m.WindowToGame(w.x, w.y);
        EXPECT_FLOAT_EQ(again.x, game.x);
        EXPECT_FLOAT_EQ(again.y, game.y);
    }
    EXPECT_FLOAT_EQ(m.GameToWindow({0, 960}).x, 90);
    EXPECT_FLOAT_EQ(m.GameToWindow({0, 960}).y, 0);
}

// Feeds invented SDL events to one mapper, which records them in one InputState. Tests call
// BeginFrame() before reading pointer or touches, since a change shows in the frame that it
// starts.
class InputMapperTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ViewportMapping m;
        // Window and drawable sizes are equal, so a point is a pixel: game x = window x - 100 and
        // game y = 960 - window y.
        m.windowWidth = m.drawableWidth = 740;  // 100-pixel bars left and right
        m.windowHeight = m.drawableHeight = 960;
        m.viewport = LetterboxViewport(740, 960);
        mapper_.SetMapping(m);
    }
    void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union whose motion and button members lay out their fields differently,
        // so the one that fits the type has to be filled.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
            e.button.which = which;
        }
        mapper_.Handle(e, input_);
    }
    void Finger(Uint32 type, SDL_FingerID id, float nx, float ny) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = nx;
        e.tfinger.y = ny;
        mapper_.Handle(e, input_);
    }
    void Key(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        mapper_.Handle(e, input_);
    }
    // Null when no touch has the id. The pointer leads into input_'s own list, so the tests look
    // it up again after each BeginFrame().
    const engine::Touch* TouchWithId(int id) const {
        for (const engine::Touch& t : input_.touches())
            if (t.fingerId == id) return &t;
        return nullptr;
    }

    InputMapper mapper_;
    InputState input_;
};

TEST_F(InputMapperTest, LeftButtonIsThePointerAndTouchZero) {
    Mouse(SDL_MOUSEBUTTONDOWN, 150, 60);  // game (50, 900)
    input_.BeginFrame();
    EXPECT_TRUE(input_.pointerDown());
    EXPECT_EQ(input_.pointerPosition(), Vector2(50, 900));
    ASSERT_EQ(input_.touches().size(), 1u);
    EXPECT_EQ(input_.touches()[0].fingerId, 0);
    EXPECT_EQ(input_.touches()[0].phase, TouchPhase::Began);

    // x would be 20 - 100 = -80 and is clamped to 0. The press began inside the game, so crossing
    // into the bar does not end it.
    Mouse(SDL_MOUSEMOTION, 20, 60);  // dragged into the bar: held at the edge
    input_.BeginFrame();
    EXPECT_TRUE(input_.pointerHeld());
    EXPECT_EQ(input_.pointerPosition(), Vector2(0, 900));
    EXPECT_EQ(input_.touches()[0].phase, TouchPhase::Moved);

    Mouse(SDL_MOUSEBUTTONUP, 20, 60);
    input_.BeginFrame();
    EXPECT_TRUE(input_.pointerUp());
    EXPECT_EQ(input_.touches()[0].phase, TouchPhase::Ended);
}

TEST_F(InputMapperTest, PressesInTheBarsAndMadeUpMouseEventsAreIgnored) {
    Mouse(SDL_MOUSEBUTTONDOWN, 50, 300);  // left bar
    // The point is inside the game, at (200, 660), so only its source rules it out:
    // SDL_TOUCH_MOUSEID marks mouse events SDL makes from touches, which would count a finger
    // twice.
    Mouse(SDL_MOUSEBUTTONDOWN, 300, 300, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    input_.BeginFrame();
    EXPECT_FALSE(input_.pointerDown());
    EXPECT_TRUE(input_.touches().empty());
    EXPECT_FALSE(mapper_.leftHeld());
}

// Touch 0 follows the cursor and touch 1 is its reflection through the game's centre, at (540 - x,
// 960 - y). Both must end with the button.
TEST_F(InputMapperTest, RightDragPinchesWithAMirroredSecondFinger) {
    Mouse(SDL_MOUSEBUTTONDOWN, 200, 380, SDL_BUTTON_RIGHT);  // game (100, 580)
    input_.BeginFrame();
    EXPECT_FALSE(input_.pointerDown());  // a pinch clicks nothing
    ASSERT_EQ(input_.touches().size(), 2u);
    EXPECT_EQ(TouchWithId(0)->position, Vector2(100, 580));
    EXPECT_EQ(TouchWithId(1)->position, Vector2(440, 380));  // mirrored round (270, 480)

    Mouse(SDL_MOUSEMOTION, 300, 430);  // game (200, 530): the fingers come closer
    input_.BeginFrame();
    EXPECT_EQ(TouchWithId(0)->position, Vector2(200, 530));
    EXPECT_EQ(TouchWithId(1)->position, Vector2(340, 430));
    EXPECT_EQ(TouchWithId(1)->phase, TouchPhase::Moved);

    Mouse(SDL_MOUSEBUTTONUP, 300, 430, SDL_BUTTON_RIGHT);
    input_.BeginFrame();
    EXPECT_EQ(TouchWithId(0)->phase, TouchPhase::Ended);
    EXPECT_EQ(TouchWithId(1)->phase, TouchPhase::Ended);
}

TEST_F(InputMapperTest, FingersAreTouchesAndTheFirstDrivesThePointer) {
    const float nx = 370.0f / 740, ny = 480.0f / 960;  // the centre: game (270, 480)
    // SDL's finger ids are arbitrary; the runtime's go by arrival, so 77 becomes 0 and 12 becomes
    // 1.
    Finger(SDL_FINGERDOWN, 77, nx, ny);
    Finger(SDL_FINGERDOWN, 12, nx + 0.1f, ny);
    input_.BeginFrame();
    EXPECT_TRUE(input_.pointerDown());
    EXPECT_EQ(input_.pointerPosition(), Vector2(270, 480));
    ASSERT_EQ(input_.touches().size(), 2u);
    EXPECT_EQ(TouchWithId(0)->position, Vector2(270, 480));
    // 0.6 * 740 - 100 = 344, with a tolerance for float rounding.
    EXPECT_NEAR(TouchWithId(1)->position.x, 344, 1e-3);

    Finger(SDL_FINGERUP, 12, nx + 0.1f, ny);  // the second finger leaves: pointer stays
    Finger(SDL_FINGERMOTION, 77, nx, ny - 0.1f);
    input_.BeginFrame();
    EXPECT_TRUE(input_.pointerHeld());
    EXPECT_NEAR(input_.pointerPosition().y, 576, 1e-3);
    EXPECT_EQ(TouchWithId(1)->phase, TouchPhase::Ended);

    // Both events come before the same BeginFrame(), yet the release shows in one frame and the
    // new press in the next, so neither hides the other.
    Finger(SDL_FINGERUP, 77, nx, ny - 0.1f);
    Finger(SDL_FINGERDOWN, 5, nx, ny);  // a new finger takes the lowest free id again
    input_.BeginFrame();
    EXPECT_TRUE(input_.pointerUp());
    input_.BeginFrame();
    EXPECT_TRUE(input_.pointerDown());
    EXPECT_EQ(TouchWithId(0)->phase, TouchPhase::Began);
}

// Two back presses queued together are reported one per frame, so the third frame has none; the
// letter key adds nothing.
TEST_F(InputMapperTest, EscapeAndBackKeyCountAsBack) {
    Key(SDLK_ESCAPE);
    Key(SDLK_AC_BACK);
    Key(SDLK_a);
    input_.BeginFrame();
    EXPECT_TRUE(input_.backPressed());
    input_.BeginFrame();
    EXPECT_TRUE(input_.backPressed());
    input_.BeginFrame();
    EXPECT_FALSE(input_.backPressed());
}

// The button's release may never reach a window without focus, so the mapper lets go by itself.
// The touch ends as Canceled, not Ended, which tells it from a real release.
TEST_F(InputMapperTest, LosingFocusReleasesWhatIsHeld) {
    Mouse(SDL_MOUSEBUTTONDOWN, 300, 300);
    input_.BeginFrame();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    mapper_.Handle(e, input_);
    input_.BeginFrame();
    EXPECT_TRUE(input_.pointerUp());
    EXPECT_EQ(input_.touches()[0].phase, TouchPhase::Canceled);
    EXPECT_FALSE(mapper_.leftHeld());
}

}  // namespace
}  // namespace frontend
