/*
 * Checks how pointer and back input reaches UI objects: which graphic lies under a point, which
 * control or handler then takes the press, and when that becomes a click. Tests feed input through
 * the fixture and then run a frame with Step, since the events are handled during a frame; hit
 * queries and property changes are mostly read back without one. Small recording components note
 * what they are told, so that order and timing can be compared. The last group of tests covers
 * finding controls by name, as automation would.
 */
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ui_fixture.h"

namespace engine {
namespace {

using testing::UiTest;

// Two overlapping images on one canvas; the front one has a child in its corner.
class HitTestTest : public UiTest {
  public:
    // Starts each case from the same hierarchy. The old canvas is destroyed and given a frame to
    // go away before the new one is made. The pointers are reset on each call, so a case must
    // reach the objects through the fixture it is passed and not keep one from an earlier build.
    void Build() {
        if (canvas) {
            Destroy(*canvas);
            Step();
        }
        canvas = &MakeCanvas("Canvas");
        back = &MakeImage("Back", *canvas, {100, 100, 400, 400});
        front = &MakeImage("Front", *canvas, {300, 300, 400, 400});
        frontChild = &MakeImage("FrontChild", *front, {0, 0, 50, 50});
    }
    // Null until the first Build, which uses that to tell whether there is an old canvas to
    // destroy.
    GameObject* canvas = nullptr;
    GameObject* back = nullptr;
    GameObject* front = nullptr;
    GameObject* frontChild = nullptr;
};

TEST_F(HitTestTest, TopmostActiveRaycastTargetWins) {
    // Back covers 100..500 and Front 300..700 on both axes, so they share 300..500. The corner
    // point also lies on FrontChild, which covers 300..350.
    const Vector2 overlap{400, 400}, corner{320, 320};
    struct Case {
        const char* name;
        std::function<void(HitTestTest&)> change;
        Vector2 point;
        std::string hit;
    };
    // Cases that probe the corner also show that a change to Front reaches its child: when Front
    // is inactive or its group lets raycasts through, the hit falls to Back and not to FrontChild.
    const Case cases[] = {
        {"later sibling on top", [](HitTestTest&) {}, overlap, "Front"},
        {"child on top of its parent", [](HitTestTest&) {}, corner, "FrontChild"},
        {"only the back one there", [](HitTestTest&) {}, {150, 150}, "Back"},
        {"nothing there", [](HitTestTest&) {}, {900, 900}, ""},
        {"reordered siblings", [](HitTestTest& t) { t.front->transform().SetAsFirstSibling(); },
         overlap, "Back"},
        {"inactive", [](HitTestTest& t) { t.front->SetActive(false); }, corner, "Back"},
        {"not a raycast target",
         [](HitTestTest& t) { t.front->GetComponent<Image>()->SetRaycastTarget(false); }, overlap,
         "Back"},
        {"graphic disabled",
         [](HitTestTest& t) { t.front->GetComponent<Image>()->SetEnabled(false); }, overlap,
         "Back"},
        {"invisible still blocks",
         [](HitTestTest& t) { t.front->GetComponent<Image>()->SetAlpha(0); }, overlap, "Front"},
        {"group lets raycasts through its subtree",
         [](HitTestTest& t) { t.front->AddComponent<CanvasGroup>().SetBlocksRaycasts(false); },
         corner, "Back"},
        {"a disabled group has no say",
         [](HitTestTest& t) {
             auto& g = t.front->AddComponent<CanvasGroup>();
             g.SetBlocksRaycasts(false);
             // Disabling the group cancels its setting, so Front blocks again although
             // blocksRaycasts is still false.
             g.SetEnabled(false);
         },
         overlap, "Front"},
        {"a child group ignoring its parents blocks again",
         [](HitTestTest& t) {
             t.front->AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
             // The child's own group blocks by default, and ignoring the parents cuts it off from
             // Front's group, so it is hit while Front itself is not.
             t.frontChild->AddComponent<CanvasGroup>().SetIgnoreParentGroups(true);
         },
         corner, "FrontChild"},
        {"scaled down out of the point",
         [](HitTestTest& t) {
             // Front shrinks from 400 to 40 units about its lower-left pivot and covers just
             // 300..340, so (400, 400) falls through to Back.
             t.front->transform().SetLocalScale({0.1f, 0.1f, 1});
         },
         overlap, "Back"},
        {"disabled canvas hides everything",
         [](HitTestTest& t) { t.canvas->GetComponent<Canvas>()->SetEnabled(false); }, overlap, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        c.change(*this);
        // HitAt gives the name of the object hit, or an empty string when there is none.
        EXPECT_EQ(HitAt(c.point), c.hit);
    }
}

using CanvasOrderTest = UiTest;

TEST_F(CanvasOrderTest, HigherSortingOrderIsOnTopThenLaterInHierarchy) {
    // Low comes first in the hierarchy but starts with the higher order, so at first it is the one
    // on top. This shows that the sorting order is compared before the position in the hierarchy.
    auto& low = MakeCanvas("Low", 5);
    MakeImage("LowImage", low, {0, 0, 500, 500});
    auto& high = MakeCanvas("High", 0);
    MakeImage("HighImage", high, {0, 0, 500, 500});
    EXPECT_EQ(HitAt({250, 250}), "LowImage");

    low.GetComponent<Canvas>()->SetSortingOrder(0);  // equal: the later canvas is on top
    EXPECT_EQ(HitAt({250, 250}), "HighImage");
    // The render order counts layers from the bottom, starting at 0: Low is 0 and High is 1. Popup
    // later becomes 2.
    EXPECT_EQ(high.GetComponent<Canvas>()->renderOrder(), 1);

    // A nested canvas that overrides sorting is a layer of its own.
    auto& popup = GameObject::CreateWith<RectTransform>("Popup", &low.transform());
    // A new RectTransform is centred in its parent. Stretching it gives Popup the same lower-left
    // corner as Low, so the image placed in it at the origin covers the probed point.
    Rt(popup).StretchToParent();
    auto& popupCanvas = popup.AddComponent<Canvas>();
    popupCanvas.SetOverrideSorting(true);
    popupCanvas.SetSortingOrder(10);
    MakeImage("PopupImage", popup, {0, 0, 500, 500});
    EXPECT_EQ(HitAt({250, 250}), "PopupImage");
    EXPECT_EQ(popupCanvas.renderOrder(), 2);
    // ... that still sits inside its parents' groups.
    auto& group = low.AddComponent<CanvasGroup>();
    // Both LowImage and PopupImage stop blocking, although Popup sorts above everything else, so
    // the hit goes to High.
    group.SetBlocksRaycasts(false);
    EXPECT_EQ(HitAt({250, 250}), "HighImage");
    group.SetBlocksRaycasts(true);

    // Disabling the parent canvas hides the nested layer with it.
    low.GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(HitAt({250, 250}), "HighImage");
    // A layer that is not shown has render order -1.
    EXPECT_EQ(popupCanvas.renderOrder(), -1);
}

// Two buttons side by side.
class ClickTest : public UiTest {
  protected:
    // The base set-up has to come first, as the canvas is built on it. A covers 100..300 and B
    // 400..600 across, both 100..300 in height, and the final Step gives them a frame before a
    // test sends input.
    void SetUp() override {
        UiTest::SetUp();
        canvas = &MakeCanvas("Canvas");
        a = &MakeButton("A", *canvas, {100, 100, 200, 200}, &clicksA);
        b = &MakeButton("B", *canvas, {400, 100, 200, 200}, &clicksB);
        Step();
    }
    GameObject* canvas = nullptr;
    Button* a = nullptr;
    Button* b = nullptr;
    int clicksA = 0, clicksB = 0;
};

TEST_F(ClickTest, ClickIsPressAndReleaseOnTheSameControl) {
    const Vector2 onA{200, 200}, onB{500, 200}, off{900, 900};
    struct Case {
        const char* name;
        // A path has at least two points. With exactly two there is no move between press and
        // release.
        std::vector<Vector2> path;  // press at the first point, move through, release at the last
        int a, b;
    };
    const Case cases[] = {
        {"press and release on A", {onA, onA}, 1, 0},
        {"press on A, release on B", {onA, onB}, 0, 0},
        {"press on A, release off", {onA, off}, 0, 0},
        {"press off, release on A", {off, onA}, 0, 0},
        {"off and back on before release", {onA, onB, off, onA}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The buttons are shared by all the cases, so the counters must be cleared for the
        // expected numbers to hold.
        clicksA = clicksB = 0;
        PointerDown(c.path.front());
        Step();
        EXPECT_EQ(clicksA + clicksB, 0) << "clicked on press";
        // A press on either button must show as pressed; the case that starts off the buttons is
        // exempt.
        EXPECT_TRUE(a->isPressed() || b->isPressed() || c.path.front() == off);
        // Visits the middle points only. For {A, B, off, A} it moves to B and then off, and the
        // release at A still clicks, so leaving the control does not cancel the press. Writing i +
        // 1 < size avoids subtracting from an unsigned size.
        for (size_t i = 1; i + 1 < c.path.size(); ++i) {
            PointerMove(c.path[i]);
            Step();
        }
        // The release point is passed straight to PointerUp with no move before it, so the release
        // itself has to work out what lies under the pointer.
        PointerUp(c.path.back());
        Step();
        EXPECT_EQ(clicksA, c.a);
        EXPECT_EQ(clicksB, c.b);
        EXPECT_FALSE(a->isPressed() || b->isPressed());
    }
}

TEST_F(ClickTest, NonInteractableControlSwallowsTheHitWithoutClicking) {
    int coverClicks = 0;
    // Has the same rectangle as A and is made later, so it lies on top of it.
    Button& cover = MakeButton("Cover", *canvas, {100, 100, 200, 200}, &coverClicks);
    cover.SetInteractable(false);
    Click({200, 200});
    EXPECT_EQ(coverClicks, 0);
    EXPECT_EQ(clicksA, 0);  // the button below is not pressed through it
    EXPECT_FALSE(cover.isPressed());

    cover.SetInteractable(true);
    Click({200, 200});
    EXPECT_EQ(coverClicks, 1);

    // A group that is not interactable does the same to everything below it.
    cover.gameObject().SetActive(false);
    a->gameObject().AddComponent<CanvasGroup>().SetInteractable(false);
    Click({200, 200});
    EXPECT_EQ(clicksA, 0);
    // Interactable and blocksRaycasts are separate: the group stops the click, but A is still what
    // the pointer hits.
    EXPECT_EQ(HitAt({200, 200}), "A");
}

// Neither child is a control. The icon is a raycast target, so its hit climbs to the button; the
// label is not, so the point on it hits the button's own image. Both ways count, giving two
// clicks.
TEST_F(ClickTest, HitOnAChildClicksTheNearestControlAbove) {
    MakeImage("Icon", a->gameObject(), {10, 10, 50, 50});
    auto& label = MakeBox("Label", a->gameObject(), {0, 150, 200, 50});
    label.AddComponent<Text>().SetText("Play");
    Click({130, 130});  // on the icon
    Click({200, 270});  // on the label, which is not a raycast target
    EXPECT_EQ(clicksA, 2);
}

TEST_F(ClickTest, ControlHiddenOrMadeNonInteractableBeforeReleaseIsNotClicked) {
    PointerDown({200, 200});
    Step();
    // The control is changed after the press was taken, so the release has to check again whether
    // it may click.
    a->SetInteractable(false);
    PointerUp({200, 200});
    Step();
    // Made interactable again so that the second press is accepted; otherwise the hiding below
    // would prove nothing.
    a->SetInteractable(true);
    PointerDown({200, 200});
    Step();
    a->gameObject().SetActive(false);
    // Read before the next frame: hiding a control drops its pressed state at once.
    EXPECT_FALSE(a->isPressed());
    PointerUp({200, 200});
    Step();
    EXPECT_EQ(clicksA, 0);
}

TEST_F(ClickTest, ListenersRunInOrderAndCanBeRemoved) {
    std::vector<int> calls;
    // Starts from an empty list, so that calls holds just what the listeners below add.
    a->onClick().RemoveAllListeners();
    a->onClick().AddListener([&] { calls.push_back(1); });
    // The returned id is what RemoveListener needs later. The first click records 1, 2, 3 and the
    // second 1, 3, so removal keeps the order of the others.
    const int32_t second = a->onClick().AddListener([&] { calls.push_back(2); });
    a->onClick().AddListener([&] { calls.push_back(3); });
    Click({200, 200});
    a->onClick().RemoveListener(second);
    Click({200, 200});
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 1, 3}));
}

TEST_F(ClickTest, BackClicksTheTopmostMarkedButtonATapWouldReach) {
    int coverClicks = 0;
    // Covers the whole canvas and is made last, so when active it lies above A and B. It is kept
    // hidden except in the case about being covered.
    Button& cover = MakeButton("Cover", *canvas, {0, 0, 1080, 1920}, &coverClicks);
    cover.gameObject().SetActive(false);
    struct Case {
        const char* name;
        std::function<void()> change;
        int a, b;
    };
    // The cover never carries a BackButton. When it is shown, the marked button below it is out of
    // a tap's reach and the cover is not clicked in its place, so all counts stay 0.
    const Case cases[] = {
        {"nothing marked", [] {}, 0, 0},
        {"the marked one", [this] { a->gameObject().AddComponent<BackButton>(); }, 1, 0},
        {"the later of two on top",
         [this] {
             a->gameObject().AddComponent<BackButton>();
             b->gameObject().AddComponent<BackButton>();
         },
         0, 1},
        {"a non-interactable one is passed over",
         [this] {
             a->gameObject().AddComponent<BackButton>();
             b->gameObject().AddComponent<BackButton>();
             // B would win as the later of the two; once it is not interactable, the search goes
             // on to A instead of stopping there.
             b->SetInteractable(false);
         },
         1, 0},
        {"a disabled mark does not count",
         [this] { a->gameObject().AddComponent<BackButton>().SetEnabled(false); }, 0, 0},
        {"a panel covering it stops it",
         [&] {
             a->gameObject().AddComponent<BackButton>();
             cover.gameObject().SetActive(true);
         },
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicksA = clicksB = coverClicks = 0;
        c.change();
        BackPress();
        Step();
        EXPECT_EQ(clicksA, c.a);
        EXPECT_EQ(clicksB, c.b);
        EXPECT_EQ(coverClicks, 0);
        // Undoes whatever the case changed, since the buttons live on. The Step after it lets the
        // destroyed marks go before the next case adds new ones.
        for (Button* button : {a, b}) {
            if (auto* mark = button->gameObject().GetComponent<BackButton>()) Destroy(*mark);
            button->SetInteractable(true);
        }
        cover.gameObject().SetActive(false);
        Step();
    }

    // Two presses fed together are two clicks, one a frame.
    a->gameObject().AddComponent<BackButton>();
    // Both presses are queued before a frame runs. The first Step takes one and the second takes
    // the other; the third shows that nothing is left over.
    BackPress();
    BackPress();
    Step();
    EXPECT_EQ(clicksA, 1);
    Step();
    EXPECT_EQ(clicksA, 2);
    Step();
    EXPECT_EQ(clicksA, 2);
}

using ToggleTest = UiTest;

TEST_F(ToggleTest, ClickFlipsAndNotifiesWithTheNewValue) {
    auto& canvas = MakeCanvas("Canvas");
    auto& go = MakeImage("CbOption", canvas, {0, 0, 100, 100});
    auto& check = MakeImage("Checkmark", go, {10, 10, 80, 80});
    auto& toggle = go.AddComponent<Toggle>();
    // Setting the graphic applies the toggle's state to it at once, so the check mark is already
    // hidden before a frame has run.
    toggle.SetGraphic(check.GetComponent<Image>());
    std::vector<bool> values;
    toggle.onValueChanged().AddListener([&](bool on) { values.push_back(on); });
    EXPECT_EQ(check.GetComponent<Image>()->canvasAlpha(), 0.0f);  // off: check mark hidden

    Click({50, 50});
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(check.GetComponent<Image>()->canvasAlpha(), 1.0f);
    Click({50, 50});
    EXPECT_FALSE(toggle.isOn());
    EXPECT_EQ(values, (std::vector<bool>{true, false}));

    toggle.SetIsOn(false);  // no change, no call
    // Skips the listeners but still updates the check mark. The later change back to off is a real
    // one and adds the third entry, false.
    toggle.SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(check.GetComponent<Image>()->canvasAlpha(), 1.0f);
    toggle.SetIsOn(false);
    EXPECT_EQ(values, (std::vector<bool>{true, false, false}));

    toggle.SetInteractable(false);
    Click({50, 50});
    EXPECT_FALSE(toggle.isOn());
}

// Records, in its Update, what the UI said about the pointer.
class PointerProbe : public Component {
  public:
    // One entry for each Update, so the position in the list tells the frame.
    std::vector<bool> overUi;

  protected:
    void Update() override { overUi.push_back(EventSystem::IsPointerOverUI()); }
};

using PointerOverUiTest = UiTest;

TEST_F(PointerOverUiTest, TrueOverActiveRaycastTargetsForTheWholeFrame) {
    auto& canvas = MakeCanvas("Canvas");
    MakeImage("Panel", canvas, {0, 0, 500, 500});
    auto& label = MakeBox("Label", canvas, {600, 0, 300, 100});
    label.AddComponent<Text>().SetText("Score");
    int clicks = 0;
    Button& start = MakeButton("TapToStart", canvas, {0, 1000, 1080, 920}, &clicks);
    // Runs in addition to the click counter and hides the button in the middle of the frame that
    // handles the release.
    start.onClick().AddListener([&] { start.gameObject().SetActive(false); });

    struct Case {
        Vector2 point;
        bool over;
    };
    for (const Case& c : {Case{{250, 250}, true}, Case{{700, 50}, false},  // text: no target
                          Case{{540, 800}, false}}) {
        // The points are the panel, the text and the empty gap between the panel, which ends at
        // 500, and the button, which starts at 1000.
        PointerMove(c.point);
        Step();
        EXPECT_EQ(EventSystem::IsPointerOverUI(), c.over) << c.point.x << "," << c.point.y;
    }

    // The click that hides the start button still counts as UI for the rest of that frame.
    auto& probe = Make("Probe").AddComponent<PointerProbe>();
    PointerDown({540, 1500});
    Step();
    PointerUp({540, 1500});
    Step();
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(probe.overUi, (std::vector<bool>{true, true, false}));
}

// Records the pointer events it receives.
class PointerRecorder : public Component, public IPointerDownHandler, public IPointerUpHandler {
  public:
    // Holds one line of text for each event, so one comparison checks the order, the positions and
    // the object under the pointer.
    std::vector<std::string> events;
    void OnPointerDown(const PointerEventData& e) override {
        events.push_back(Describe("down", e));
    }
    void OnPointerUp(const PointerEventData& e) override { events.push_back(Describe("up", e)); }

  private:
    // Coordinates are cut to whole numbers and only x is written. The raycast object is null when
    // nothing lies under the pointer, which is written as "-".
    static std::string Describe(const char* what, const PointerEventData& e) {
        const std::string over = e.pointerCurrentRaycast ? e.pointerCurrentRaycast->name() : "-";
        return std::string(what) + " at " + std::to_string(static_cast<int>(e.position.x)) +
               " from " + std::to_string(static_cast<int>(e.pressPosition.x)) + " over " + over;
    }
};

using PointerHandlerTest = UiTest;

TEST_F(PointerHandlerTest, PressGoesToNearestHandlerAndReleaseFollowsIt) {
    auto& canvas = MakeCanvas("Canvas");
    auto& pad = MakeImage("SteerPad", canvas, {0, 0, 1080, 1000});
    auto& recorder = pad.AddComponent<PointerRecorder>();
    MakeImage("Arrow", pad, {100, 100, 100, 100});
    int clicks = 0;
    MakeButton("BtnPause", pad, {800, 800, 100, 100}, &clicks);

    // The up event keeps the x of the press, 150, next to its own 600, and it has no object under
    // it because 1500 is above the pad's top edge at 1000.
    PointerDown({150, 150});  // on a plain child image: the pad above handles it
    Step();
    PointerUp({600, 1500});  // released off the pad: the up still goes to it
    Step();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"down at 150 from 150 over Arrow",
                                                         "up at 600 from 150 over -"}));

    recorder.events.clear();
    // The button is a child of the pad and is found first on the way up, so the pad's recorder
    // gets neither the down nor the up.
    Click({850, 850});  // the button takes its own presses
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(recorder.events.empty());

    // The point lies on the bare pad, so the silence comes from the disabled component and not
    // from another handler.
    recorder.SetEnabled(false);
    Click({500, 500});
    EXPECT_TRUE(recorder.events.empty());
}

using AutomationTest = UiTest;

TEST_F(AutomationTest, SceneBuiltCanvasTakesClicksFromItsFirstFrames) {
    int clicks = 0;
    // The scene is built inside this callback when it is loaded, so clicks must outlive the load;
    // it is captured by reference.
    runtime().AddScene(0, "Menu", [&] {
        auto& canvas = MakeCanvas("Canvas");
        MakeButton("TapToStart", canvas, {0, 0, 1080, 1920}, &clicks);
    });
    runtime().LoadSceneNow(0);
    // Read straight after loading, with no Step in between, so the control has to be listed before
    // a frame has run.
    EXPECT_EQ(EventSystem::InteractableControlNames(), (std::vector<std::string>{"TapToStart"}));
    Click({540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST_F(AutomationTest, ListsActiveInteractableControlsByName) {
    auto& canvas = MakeCanvas("Canvas");
    int clicks = 0;
    // The controls overlap, and BtnPlay is listed although others lie over it: the list depends on
    // state, not on what a tap would hit.
    MakeButton("BtnPlay", canvas, {0, 0, 100, 100}, &clicks);
    MakeButton("BtnHidden", canvas, {0, 0, 100, 100}, &clicks).gameObject().SetActive(false);
    MakeButton("BtnLocked", canvas, {0, 0, 100, 100}, &clicks).SetInteractable(false);
    MakeButton("BtnOff", canvas, {0, 0, 100, 100}, &clicks).SetEnabled(false);
    auto& panel = MakeBox("Panel", canvas, {0, 0, 500, 500});
    auto& group = panel.AddComponent<CanvasGroup>();
    group.SetInteractable(false);
    MakeButton("BtnCollect", panel, {0, 0, 100, 100}, &clicks);
    MakeImage("CbSound", canvas, {0, 0, 100, 100}).AddComponent<Toggle>();
    auto& hiddenCanvas = MakeCanvas("Hidden");
    MakeButton("BtnOnHiddenCanvas", hiddenCanvas, {0, 0, 100, 100}, &clicks);
    hiddenCanvas.GetComponent<Canvas>()->SetEnabled(false);

    EXPECT_EQ(EventSystem::InteractableControlNames(),
              (std::vector<std::string>{"BtnPlay", "CbSound"}));
    group.SetInteractable(true);
    // The order matters in this comparison: BtnCollect sits inside Panel, which comes before
    // CbSound in the canvas.
    EXPECT_EQ(EventSystem::InteractableControlNames(),
              (std::vector<std::string>{"BtnPlay", "BtnCollect", "CbSound"}));
}

TEST_F(AutomationTest, ClickAtTheCentreOfAControlFoundByName) {
    Screen::SetResolution(540, 960);  // canvas units are two pixels each
    auto& canvas = MakeCanvas("Canvas");
    int clicks = 0, lockedClicks = 0;
    MakeButton("BtnReplay", canvas, {200, 400, 300, 120}, &clicks);
    // A locked copy of the name elsewhere: the interactable one is the one to press.
    MakeButton("BtnReplay", canvas, {600, 1400, 300, 120}, &lockedClicks).SetInteractable(false);
    Step();

    // The result is in screen pixels: at factor 0.5, {200, 400, 300, 120} becomes {100, 200, 150,
    // 60}. Its centre, (175, 230), can therefore be passed to Click as it is.
    const auto rect = EventSystem::FindControlRect("BtnReplay");
    ASSERT_TRUE(rect.has_value());
    testing::ExpectRectNear(*rect, {100, 200, 150, 60});
    Click(rect->center());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(lockedClicks, 0);
    EXPECT_FALSE(EventSystem::FindControlRect("BtnNowhere").has_value());
}

}  // namespace
}  // namespace engine
