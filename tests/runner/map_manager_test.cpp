/*
 * Checks the map of a duel level, and a few small scene helpers, by moving a fighter by hand and
 * reading the scene after each frame. MapTest::Build wires a game manager, a fighter and a map
 * together; FighterTo then sets z and runs a step so that the map can react. The expected numbers
 * follow from one layout: plane 0 spans z 0 to 10, plane 1 spans 10 to 30 and plane 2 spans 30 to
 * 60. ScreenUtilitiesTest has its tests build their own objects.
 */
#include "runner/map_manager.h"

#include "combat/duel_fixture.h"
#include "core/player_pref_manager.h"
#include "panels/creative_wall_controller.h"
#include "panels/safe_screen_ui_control.h"

namespace {

using duel_testing::Record;
using engine::GameObject;
using engine::Vector3;

// The map of a duel level: three track planes of lengths 10, 20 and 30 under a fighter that
// stands at z 5, a finish plane and a wall. The fighter is moved by hand.
class MapTest : public engine::testing::GameWorld {
  protected:
    // The level goes into the preferences before the managers exist, and the map's fields are
    // filled after AddComponent but before the closing Step. That step lays out the planes, so a
    // plane or length added later would miss the layout.
    void Build(int32_t level = 0) {
        PlayerPrefManager::SetLevelID(level);
        gm = &Make("GameManager").AddComponent<GameManager>();
        fighter = &duel_testing::MakeFighter(Record(0, 300, 10, 1));
        fighter->transform().SetPosition({0, 0, 5});
        gm->_playerCtrl = fighter;
        gm->_cameraStart = &Make("CameraStart");
        gm->_cameraFollow = &Make("CameraFollow");
        gm->_cameraFinish = &Make("CameraFinish");
        map = &Make("MapManager").AddComponent<MapManager>();
        map->_playerTranfrom = &fighter->transform();
        for (int i = 0; i < 3; ++i)
            map->_listPlane.emplace_back(&Make("Plane" + std::to_string(i)).transform());
        map->_listPlaneWith = {10, 20, 30};
        map->_fogColor = {engine::Color(1, 0, 0, 1), engine::Color(0, 1, 0, 1),
                          engine::Color(0, 0, 1, 1)};
        // Finish and wall start inactive, so a test that finds them active knows that the map
        // switched them on.
        GameObject& finish = Make("Finish");
        finish.SetActive(false);
        map->_finishPlane = &finish.transform();
        map->_offsetFinishUnFollow = 3;
        GameObject& wall = Make("Wall");
        wall.SetActive(false);
        map->_wallObject = &wall;
        Step();
    }
    float PlaneZ(int i) { return map->_listPlane[i]->position().z; }
    void FighterTo(float z) {
        Vector3 p = fighter->transform().position();
        p.z = z;
        fighter->transform().SetPosition(p);
        Step();
    }
    GameManager* gm = nullptr;
    PlayerController* fighter = nullptr;
    MapManager* map = nullptr;
};

TEST_F(MapTest, FogColourFollowsTheScenePosition) {
    struct Case {
        int32_t level;
        int32_t colour;
    };
    // The cases sit on the edges: 17 is still colour 0, 18 and 23 are colour 1, 24 and 29 are
    // colour 0, 30 and 35 are colour 2. 54 and 66 lie 36 above 18 and 30 and expect the same
    // colours.
    for (const Case c : {Case{0, 0}, Case{17, 0}, Case{18, 1}, Case{23, 1}, Case{54, 1},
                         Case{24, 0}, Case{29, 0}, Case{30, 2}, Case{35, 2}, Case{66, 2}}) {
        EXPECT_EQ(MapManager::FogColorIndex(c.level), c.colour) << c.level;
    }
    Build(54);
    EXPECT_EQ(engine::RenderSettings::fogColor(), engine::Color(0, 1, 0, 1));
}

TEST_F(MapTest, PlanesLieEndToEndFromTheFighterAndTheOneLeftMovesToTheFront) {
    Build();
    // The fighter stands on the middle of plane 0.
    EXPECT_FLOAT_EQ(PlaneZ(0), 5);
    // Each centre adds half of plane 0, the planes in between and half of its own plane to the
    // fighter's z: 5 + 5 + 10 = 20, then 5 + 5 + 20 + 15 = 45.
    EXPECT_FLOAT_EQ(PlaneZ(1), 5 + 5 + 10);
    EXPECT_FLOAT_EQ(PlaneZ(2), 5 + 5 + 20 + 15);
    // The index moves on at the middle of the next plane, not at its near edge at z 10, so 19.9
    // still counts as plane 0.
    FighterTo(19.9f);
    EXPECT_EQ(map->indexPlane(), 0);
    FighterTo(20);  // the middle of plane 1
    EXPECT_EQ(map->indexPlane(), 1);
    EXPECT_FLOAT_EQ(PlaneZ(0), 60 + 5) << "plane 0 now lies past plane 2";
    FighterTo(45);
    EXPECT_EQ(map->indexPlane(), 2);
    // Plane 0 now ends at 65 + 5 = 70, so plane 1, which is 20 long, gets its centre at 80.
    EXPECT_FLOAT_EQ(PlaneZ(1), 70 + 10);
}

TEST_F(MapTest, TheFinishPlaneGoesToTheMiddleOrTheFarEndOfTheNextPlane) {
    // The fighter's place decides the spot: short of z 10, where plane 1 begins, the finish goes
    // to the middle at 20; from 10 on it goes to the far end at 30. The cases 9.9 and 10 pin that
    // edge.
    struct Case {
        float fighterZ;
        float finishZ;
    };
    // Plane 1 (length 20) has its middle at z 20: it spans 10 to 30.
    for (const Case c : {Case{6, 20}, Case{9.9f, 20}, Case{10, 30}, Case{15, 30}}) {
        Build();
        FighterTo(c.fighterZ);
        map->ShowFinishPlane();
        EXPECT_FLOAT_EQ(map->_finishPlane->position().z, c.finishZ) << c.fighterZ;
        EXPECT_TRUE(map->_finishPlane->gameObject().activeSelf());
        // The managers and the fighter go before the next Build makes new ones. The old planes,
        // finish and wall stay behind, but the new map refers only to its own.
        engine::Destroy(gm->gameObject());
        engine::Destroy(map->gameObject());
        engine::Destroy(fighter->gameObject());
        Step();
    }
}

TEST_F(MapTest, AWonLevelOpensTheDoorThenHandsOverOnce) {
    Build();
    auto controller = std::make_shared<engine::AnimatorController>("Door");
    controller->AddState("Closed").AddBool("IsOpenDoor");
    engine::Animator& door = Make("Door").AddComponent<engine::Animator>(controller);
    map->_finishDoorAni = &door;
    // With an offset of 1 the hand-over is due only at z 19, apart from the door, which opens at
    // 17. Raising the offset to 3 further down moves the hand-over to 20 - 3 = 17, where the
    // fighter already stands.
    map->_offsetFinishUnFollow = 1;
    map->ShowFinishPlane();  // at z 20
    FighterTo(18);
    EXPECT_FALSE(door.GetBool("IsOpenDoor")) << "not before the win";
    gm->SetIsEndGame(true);
    FighterTo(16.9f);
    EXPECT_FALSE(door.GetBool("IsOpenDoor"));
    FighterTo(17);
    EXPECT_TRUE(door.GetBool("IsOpenDoor")) << "3 before the finish";
    EXPECT_FALSE(map->isUnFollow());
    map->_offsetFinishUnFollow = 3;
    FighterTo(17);
    EXPECT_TRUE(map->isUnFollow());
    EXPECT_TRUE(gm->_cameraFinish->activeSelf());
    EXPECT_EQ(gm->currentCamera(), gm->_cameraFinish.get());
    // z 30 lies beyond the middle of plane 1, which would move the index to 1 in a level not yet
    // won.
    FighterTo(30);
    EXPECT_EQ(map->indexPlane(), 0) << "nothing else runs once the level is won";
}

TEST_F(MapTest, TheWallStandsThirtyAheadAndItsCallbackComesFifteenPastIt) {
    Build();
    int called = 0;
    // The wall is placed from where the fighter stands at the call: 5 + 30 = 35. isAttack is then
    // due 15 before it at z 20, and the callback 15 past it at z 50.
    map->TaoBucTuong([&] { ++called; });
    EXPECT_TRUE(map->_wallObject->activeSelf());
    EXPECT_FLOAT_EQ(map->_wallObject->transform().position().z, 35);
    FighterTo(19.9f);
    EXPECT_FALSE(map->isAttack());
    FighterTo(20);
    EXPECT_TRUE(map->isAttack());
    EXPECT_TRUE(gm->_cameraStart->activeSelf());
    EXPECT_FALSE(gm->_cameraFollow->activeSelf());
    FighterTo(49.9f);
    EXPECT_EQ(called, 0);
    FighterTo(50);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(map->isWallAvailable());
    EXPECT_FALSE(gm->_cameraStart->activeSelf());
    EXPECT_TRUE(gm->_cameraFollow->activeSelf());
    FighterTo(80);
    EXPECT_EQ(called, 1);
}

class ScreenUtilitiesTest : public engine::testing::GameWorld {
  protected:
    // Resolution and safe area are static settings of the screen, so the taller screen of one test
    // would otherwise carry over to the next.
    void TearDown() override {
        GameWorld::TearDown();
        engine::Screen::SetResolution(1080, 1920);
        engine::Screen::SetSafeArea({0, 0, 1080, 1920});
    }
};

TEST_F(ScreenUtilitiesTest, SafeScreenMovesUpByHalfTheUnsafeHeight) {
    engine::Screen::SetResolution(1080, 2400);
    engine::Screen::SetSafeArea({0, 0, 1080, 2340});
    GameObject& go = Make("TopBar");
    go.transform().SetPosition({3, 100, 7});
    auto& safe = go.AddComponent<SafeScreenUIControl>();
    // The safe area leaves out 2400 - 2340 = 60 units of height; half of that, 30, is added to y
    // while x and z stay.
    EXPECT_FLOAT_EQ(safe.yAdd, 30);
    EXPECT_EQ(go.transform().position(), Vector3(3, 130, 7));
}

TEST_F(ScreenUtilitiesTest, AutorotateTurnsAtItsRateWhateverTheFrameRate) {
    GameObject& go = Make("Spinner");
    auto& spin = go.AddComponent<Autorotate>();
    spin.rotationSpeed = {0, 90, 0};
    spin.localSpace = true;
    StepSeconds(1);
    EXPECT_NEAR(go.transform().localEulerAngles().y, 90, 1.6f);
}

TEST_F(ScreenUtilitiesTest, TheWallBurstsAtEveryFighterContactAndIgnoresOthers) {
    GameManager& gm = Make("GameManager").AddComponent<GameManager>();
    PlayerController& fighter = duel_testing::MakeFighter(Record(0, 300, 10, 1));
    gm._playerCtrl = &fighter;
    GameObject& wall = Make("Wall");
    wall.transform().SetPosition({0, 0, 10});
    wall.AddComponent<engine::BoxCollider>(Vector3(4, 2, 1)).SetIsTrigger(true);
    std::vector<engine::Rigidbody*> pieces;
    for (int i = 0; i < 3; ++i) {
        GameObject& brick = Make("Brick" + std::to_string(i), &wall.transform());
        brick.transform().SetLocalPosition({static_cast<float>(i) - 1, 0.5f, 0});
        auto& rb = brick.AddComponent<engine::Rigidbody>();
        rb.SetIsKinematic(true);
        pieces.push_back(&rb);
    }
    Make("Sign", &wall.transform());  // a child without a body is no piece
    auto& controller = wall.AddComponent<CreativeWallController>();
    controller._playerTag = "Player";
    Step();

    GameObject& other = Make("Other");
    other.SetTag("Enemy");
    other.AddComponent<engine::BoxCollider>(Vector3(1)).SetIsTrigger(true);
    other.transform().SetPosition({0, 1, 10});
    Step(2);
    for (auto* rb : pieces)
        EXPECT_TRUE(rb->isKinematic()) << "other tags do nothing";

    // The contact pushes each piece away from a point 1.5 up and 1 ahead of the body.
    fighter.transform().SetPosition({0, 0, 9.2f});
    Step(2);
    const Vector3 point = fighter.BodyChar()->position() + Vector3(0, 1.5f, 1);
    for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_FALSE(pieces[i]->isKinematic());
        const Vector3 away = pieces[i]->transform().position() - point;
        // A positive dot product means that the piece moves away from the point; its speed and
        // exact direction are left open.
        EXPECT_GT(glm::dot(pieces[i]->velocity(), away), 0) << "piece " << i;
    }
    // Every further contact bursts the pieces again (here put back in place and held).
    fighter.transform().SetPosition({0, 0, 0});
    // These steps let the fighter leave the trigger, so that coming back counts as a new contact.
    Step(2);
    for (size_t i = 0; i < pieces.size(); ++i) {
        pieces[i]->SetIsKinematic(true);
        pieces[i]->transform().SetLocalPosition({static_cast<float>(i) - 1, 0.5f, 0});
    }
    fighter.transform().SetPosition({0, 0, 9.2f});
    Step(2);
    for (auto* rb : pieces) {
        EXPECT_FALSE(rb->isKinematic());
        EXPECT_GT(glm::length(rb->velocity()), 0.5f);
    }
}

}  // namespace
