/*
 * Checks the camera's geometry, its choice of a main camera and its render requests. The geometry
 * tests fix the screen size first, then convert points between world, viewport and screen and
 * compare them with values worked out by hand or with the result of the opposite conversion. The
 * remaining tests enable, disable and destroy cameras, or step frames, and look at what
 * Camera::main and the render world report.
 */
#include <cmath>

#include "render_fixture.h"

namespace engine {
namespace {

using testing::ExpectNear;
using testing::RenderTest;

using CameraTest = RenderTest;

TEST_F(CameraTest, ScreenAndViewportPointsUseTheScreenOrTheTargetTexture) {
    Camera& cam = MakeCamera("cam", {0, 0, 0});
    struct Case {
        const char* what;
        std::shared_ptr<RenderTexture> target;
        // The screen case expects the 1080 x 1920 that the test starts with; the texture case
        // shows that a target replaces the screen size.
        float width, height;
    };
    const Case cases[] = {{"screen", nullptr, 1080, 1920},
                          {"texture", RenderTexture::Create(256, 128, "portrait"), 256, 128}};
    for (const Case& c : cases) {
        cam.SetTargetTexture(c.target);
        EXPECT_EQ(cam.pixelWidth(), c.width) << c.what;
        EXPECT_EQ(cam.pixelHeight(), c.height) << c.what;
        // Only x and y are scaled; z is a depth and passes through unchanged, here 7.
        ExpectNear(cam.ScreenToViewportPoint({c.width / 2, c.height / 2, 7}), {0.5f, 0.5f, 7},
                   c.what);
        // Screen y runs upwards: the full height maps to viewport y 1, the top edge.
        ExpectNear(cam.ScreenToViewportPoint({0, c.height, 0}), {0, 1, 0}, c.what);
        ExpectNear(cam.ViewportToScreenPoint({0.25f, 0.75f, 3}), {c.width / 4, c.height * 0.75f, 3},
                   c.what);
    }
}

// A turned, raised perspective camera and an orthographic one: the centre ray runs along
// forward from the near plane, and world <-> screen conversions invert each other.
TEST_F(CameraTest, CentreRayAndWorldScreenRoundTrips) {
    Screen::SetResolution(800, 600);
    for (bool ortho : {false, true}) {
        Camera& cam = MakeCamera("cam", {1, 2, -10}, {20, 30, 0});
        cam.SetOrthographic(ortho);
        const Transform& t = cam.transform();
        const char* what = ortho ? "orthographic" : "perspective";

        const Ray centre = cam.ScreenPointToRay(Vector2(400, 300));
        // The ray starts on the near plane and not at the camera's position, for both projections.
        ExpectNear(centre.origin, t.position() + t.forward() * cam.nearClipPlane(), what);
        ExpectNear(centre.direction, t.forward(), what);

        // The z of a screen point is the distance along the camera's forward axis in world units,
        // so 5 units ahead reads 5.
        ExpectNear(cam.WorldToScreenPoint(t.position() + t.forward() * 5.0f), {400, 300, 5}, what,
                   1e-3f);
        // Right and up of the camera land right of and above the centre.
        const Vector3 off = cam.WorldToScreenPoint(t.position() + t.forward() * 5.0f +
                                                   t.right() * 0.5f + t.up() * 0.5f);
        EXPECT_GT(off.x, 400) << what;
        EXPECT_GT(off.y, 300) << what;

        // Two opposite corners and an uneven point inside, each at its own depth, so that swapped
        // axes or a fixed depth cannot pass.
        for (Vector3 screen : {Vector3(0, 0, 4), Vector3(800, 600, 12), Vector3(123, 456, 2.5f)}) {
            const Vector3 world = cam.ScreenToWorldPoint(screen);
            ExpectNear(cam.WorldToScreenPoint(world), screen, what, 2e-3f);
            const Ray ray = cam.ScreenPointToRay(screen);
            EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f) << what;
            // Any point on the ray must land on the pixel it was cast from. Depth is not compared,
            // as it depends on how far along the ray the point lies.
            const Vector3 along = cam.WorldToScreenPoint(ray.origin + ray.direction * 20.0f);
            EXPECT_NEAR(along.x, screen.x, 2e-2f) << what;
            EXPECT_NEAR(along.y, screen.y, 2e-2f) << what;
        }
        Destroy(cam.gameObject());
        // Lets the destroyed camera go before the second pass makes another.
        Step();
    }
}

TEST_F(CameraTest, FieldOfViewIsVerticalAndMatricesFollowGlConventions) {
    Screen::SetResolution(1000, 500);
    Camera& cam = MakeCamera("cam", {0, 0, 0});
    cam.SetFieldOfView(90);
    // With 90 degrees vertically, a point as high as it is far sits at the top edge; the
    // width follows the aspect.
    ExpectNear(cam.WorldToViewportPoint({0, 4, 4}), {0.5f, 1, 4}, "top edge");
    // The aspect is 1000 / 500 = 2. At distance 4 half the view is 4 high, since tan 45 = 1, and
    // so 8 wide.
    ExpectNear(cam.WorldToViewportPoint({8, 0, 4}), {1, 0.5f, 4}, "right edge");

    const Matrix4 vp = cam.viewProjectionMatrix();
    // Does the perspective divide by hand, so the matrix itself is tested and not the camera's own
    // conversions.
    const auto ndc = [&](Vector3 p) {
        const Vector4 c = vp * Vector4(p, 1);
        EXPECT_GT(c.w, 0) << "in front of the camera has positive w";
        return Vector3(c) / c.w;
    };
    // Depth runs from -1 at the near plane to 1 at the far plane, as OpenGL clip space has it.
    EXPECT_NEAR(ndc({0, 0, cam.nearClipPlane()}).z, -1, 1e-4f);
    EXPECT_NEAR(ndc({0, 0, cam.farClipPlane()}).z, 1, 1e-3f);
    // At distance 4 the half extents are 8 and 4, so (4, 2) lands at (0.5, 0.5). The expected z
    // comes from another point at the same distance.
    ExpectNear(ndc({4, 2, 4}), {0.5f, 0.5f, ndc({0, 0, 4}).z}, "right and up are positive");
    // The eye space of the view matrix looks down -z.
    EXPECT_LT((cam.viewMatrix() * Vector4(0, 0, 3, 1)).z, 0);
}

TEST_F(CameraTest, MainIsTheLiveCameraTaggedMainCameraElseTheFirstLive) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& first = MakeCamera("first", {0, 0, 0});
    Camera& tagged = MakeCamera("tagged", {0, 0, 0});
    // With no tag set yet, the camera that was made earlier is taken.
    EXPECT_EQ(Camera::main(), &first);
    tagged.gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), &tagged);
    tagged.SetEnabled(false);
    // A disabled camera loses its claim in spite of the tag, and the answer changes without a
    // step.
    EXPECT_EQ(Camera::main(), &first);
    first.gameObject().SetActive(false);
    // One camera is disabled and the other sits on an inactive object, so none is live and the
    // result is null.
    EXPECT_EQ(Camera::main(), nullptr);
    tagged.SetEnabled(true);
    EXPECT_EQ(Camera::main(), &tagged);
    Destroy(tagged.gameObject());
    Step();
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, RenderCountsRequestsIntoItsTextureAndListsThemForOneFrame) {
    auto texture = RenderTexture::Create(64, 64, "preview");
    Camera& cam = MakeCamera("cam", {0, 1, -3});
    cam.SetTargetTexture(texture);
    cam.SetEnabled(false);  // a disabled camera still renders on request
    cam.Render();
    cam.Render();
    EXPECT_EQ(texture->renderRequests(), 2);
    EXPECT_EQ(cam.renderCount(), 2);
    // Requests made between frames are listed during the next one; the step after that clears
    // them.
    Step();
    const auto& requests = RenderWorld::Current().renderRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].camera.get(), &cam);
    EXPECT_EQ(requests[0].target, texture);
    // Compared exactly with the camera's matrix, which has not moved since the requests were made.
    EXPECT_EQ(requests[0].view, cam.viewMatrix());
    Step();
    EXPECT_TRUE(RenderWorld::Current().renderRequests().empty());
    EXPECT_NE(texture->id(), RenderTexture::Create(1, 1)->id());
}

}  // namespace
}  // namespace engine
