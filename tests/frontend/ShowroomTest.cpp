// The lion showroom: the arrows and their wrap, the row each index shows, the camera's glide
// towards the anchor's viewpoint, and gaps in its content.

#include <gtest/gtest.h>

#include "tests/frontend/MenuFixture.h"

using namespace prowl;
using namespace prowl::test;

namespace prowl::test {
// The wanted point of the anchor of index `lion`: above it and behind it along its own axes.
Vec3 viewpointOf(const Showroom& room, std::size_t lion) {
    const SceneObject& anchor = *room.anchors[lion];
    // With the fixture's height of 2 and distance of 6, anchor 0, unturned at the origin, gives
    // (0, 2, -6).
    return anchor.position() + anchor.up() * room.cam->height - anchor.forward() * room.cam->distance;
}
}  // namespace prowl::test

namespace {

// The member order matters: the room is built into the scene and cam points into the room. All
// three are made before SetUp resets the game's static values, so the showroom exists by then but
// has not run a frame.
struct ShowroomTest : MenuWorldTest {
    Scene& scene = engine.resetScene(0, "menu");
    Showroom room = buildShowroom(scene);
    game::SmoothFollowLionCam& cam = *room.cam;

    // Calls the handler by name, as a button would, and any character but 'R' counts as left. The
    // new row shows only after the next frame. ASSERT_TRUE leaves this helper alone, so a failed
    // press does not end the calling test.
    void press(char arrow) {
        ASSERT_TRUE(engine.invokeHandler(cam, arrow == 'R' ? "RightArrow" : "LeftArrow"));
    }
    // This member hides the free function of the same name, hence the test:: qualifier here and in
    // tests that pass a room of their own.
    Vec3 viewpointOf(std::size_t lion) const { return test::viewpointOf(room, lion); }
};

}  // namespace

// Each press must log one line, the index it arrives at: "LR" starts at 0, wraps to 3, then wraps
// back to 0.
TEST_F(ShowroomTest, ArrowsWrapBothWaysAndLogTheNewIndex) {
    struct Case {
        std::string presses;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"RRRR", {"1", "2", "3", "0"}}, {"L", {"3"}},       {"LLLL", {"3", "2", "1", "0"}},
        {"RRRL", {"1", "2", "3", "2"}}, {"LR", {"3", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.presses);
        // Set again for each case, so the check at the end of the loop would notice a press or
        // frame that wrote it.
        game::MainMenu::selectLiontexture = 1;
        // Each case needs a camera at index 0. The fixture's room and cam belong to the scene
        // built before this one, so only r is used from here on.
        auto& fresh = engine.resetScene(0, "menu");
        Showroom r = buildShowroom(fresh);
        // The first frame logs its row's line, so it runs before the capture opens and leaves only
        // the presses in the log.
        engine.runFrame();
        LogCapture log(engine.log());
        for (char arrow : c.presses)
            ASSERT_TRUE(engine.invokeHandler(*r.cam, arrow == 'R' ? "RightArrow" : "LeftArrow"));
        EXPECT_EQ(log.lines(), c.lines);
        EXPECT_EQ(r.cam->index(), std::stoi(c.lines.back()));
        EXPECT_EQ(game::MainMenu::selectLiontexture, 1) << "the showroom never sets the mode";
    }
}

TEST_F(ShowroomTest, EachIndexShowsItsRow) {
    struct Step {
        char arrow;  // pressed before the frame; ' ' for none
        std::size_t index;
        const char* name;
        const char* speed;
        const char* line;
        std::size_t mane;  // the entry of Hairtextures1 the mane material holds after the frame
        bool roarMuted;
    };
    // Rightwards round once, then left from 0 straight to 3: the mane is left as index 0 put it.
    const std::vector<Step> walk = {
        {' ', 0, "ACHASHVEROSH", "50km/h", "Simple Lion", 0, false},
        {'R', 1, "ANBESSA", "60km/h", "Brown Tiger", 0, true},
        {'R', 2, "ARIEH", "70km/h", "Black Lion", 1, false},
        {'R', 3, "ARTACHSHASHTA", "80km/h", "White Tiger", 1, false},
        {'R', 0, "ACHASHVEROSH", "50km/h", "Simple Lion", 0, false},
        {'L', 3, "ARTACHSHASHTA", "80km/h", "White Tiger", 0, false},
    };
    // All steps share one scene, because the mane depends on the path: index 3 holds mane 1 when
    // reached from 2, but mane 0 when reached from 0.
    for (const Step& step : walk) {
        SCOPED_TRACE("index " + std::to_string(step.index) + " after '" + step.arrow + "'");
        if (step.arrow != ' ') press(step.arrow);
        // Opened after the press, whose own index line would otherwise join the row's line.
        LogCapture log(engine.log());
        engine.runFrame();
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(room.lions[i]->activeSelf(), i == step.index) << "lion " << i;
        EXPECT_EQ(room.name->text, step.name);
        EXPECT_EQ(room.speed->text, step.speed);
        EXPECT_EQ(log.lines(), std::vector<std::string>{step.line})
            << "the start writes no line, each frame one";
        // Pointers are compared, so the material must hold the very texture from the list, not an
        // equal one.
        EXPECT_EQ(room.body->mainTexture().get(), room.bodyTextures[step.index].get());
        EXPECT_EQ(room.mane->mainTexture().get(), room.maneTextures[step.mane].get());
        EXPECT_EQ(room.roar->mute, step.roarMuted);
        EXPECT_EQ(cam.target.get(), room.anchors[step.index]);
    }
}

// Both damping values act as speeds, in units and degrees per second. From (0, 3, -10) to (0, 2,
// -6) is about 4.12 units, so at 1.5 the glide takes about 2.75 seconds, which the 900 frames must
// outlast.
TEST_F(ShowroomTest, CameraGlidesWithinItsSpeedAndTurnRateAndLandsOnTheViewpoint) {
    struct Case {
        float positionDamping;
        float rotationDamping;
    };
    for (const Case& c : {Case{4.0f, 90.0f}, Case{0.0f, 45.0f}, Case{1.5f, 20.0f}}) {
        SCOPED_TRACE("positionDamping " + std::to_string(c.positionDamping) + ", rotationDamping " +
                     std::to_string(c.rotationDamping));
        auto& fresh = engine.resetScene(0, "menu");
        Showroom r = buildShowroom(fresh);
        r.cam->positionDamping = c.positionDamping;
        r.cam->rotationDamping = c.rotationDamping;
        const Vec3 start = r.camera->position();
        bool turned = false;
        for (int frame = 0; frame < 900; ++frame) {
            const Vec3 before = r.camera->position();
            const Quat facing = r.camera->rotation();
            engine.runFrame();
            // Read after the frame, so it is the length of the step just measured.
            const float dt = engine.deltaTime();
            ASSERT_LE(glm::length(r.camera->position() - before), c.positionDamping * dt + 1e-4f)
                << "frame " << frame;
            const float turn = angleBetween(facing, r.camera->rotation());
            ASSERT_LE(turn, c.rotationDamping * dt + 1e-2f) << "frame " << frame;
            turned = turned || turn > 0.0f;
        }
        // A camera that never turned would also pass the rate limit, so some turn has to be seen.
        EXPECT_TRUE(turned);
        const Vec3 anchor = r.anchors[0]->position();
        if (c.positionDamping == 0.0f) {
            EXPECT_EQ(r.camera->position(), start) << "no speed, no move; it still turns";
        } else {
            // Exact equality holds only if the last step is cut to the distance left; easing that
            // merely approaches the point would fail.
            EXPECT_EQ(r.camera->position(), test::viewpointOf(r, 0)) << "it lands exactly on the viewpoint";
        }
        // The aim is taken from where the camera ended, so this also holds for the case that never
        // moved.
        EXPECT_LT(angleBetween(r.camera->rotation(), lookRotation(anchor - r.camera->position(), kWorldUp)),
                  0.05f);
    }
}

// The order within a frame is pinned here: aim first, then move. From (0, 3, -10) the anchor lies
// 16.7 degrees down and from (0, 2, -6) 18.4, so the two aims differ by about 1.7 degrees, enough
// for the last check to tell them apart.
TEST_F(ShowroomTest, CameraAimsFromWhereItStoodBeforeTheMove) {
    cam.positionDamping = 1e6f;  // lands on the viewpoint at once
    cam.rotationDamping = 1e6f;  // turns all the way at once
    const Vec3 anchor = room.anchors[0]->position();
    const Vec3 before = room.camera->position();
    engine.runFrame();
    // Without a move both aims would be the same and the checks below would prove nothing.
    ASSERT_NE(room.camera->position(), before);
    EXPECT_LT(angleBetween(room.camera->rotation(), lookRotation(anchor - before, kWorldUp)), 1e-3f);
    EXPECT_GT(angleBetween(room.camera->rotation(), lookRotation(anchor - room.camera->position(), kWorldUp)),
              1.0f);
}

TEST_F(ShowroomTest, ViewpointFollowsTheAnchorsOwnAxes) {
    cam.positionDamping = 1e6f;
    cam.rotationDamping = 1e6f;
    press('R');
    press('R');
    engine.runFrame();  // anchor 2 faces a heading of 60 degrees
    EXPECT_LT(glm::length(room.camera->position() - viewpointOf(2)), 1e-4f);
    // An offset 6 units behind, turned by 60 degrees, ends 2 x 6 x sin 30 = 6 units from the
    // unturned one, so a viewpoint built on world axes would be caught.
    EXPECT_GT(glm::length(viewpointOf(2) - (room.anchors[2]->position() + Vec3{0, 2, -6})), 1.0f);
}

// With no distance and no angle left, a frame must change nothing; several frames would let a
// small drift add up.
TEST_F(ShowroomTest, CameraAtTheViewpointFacingTheAnchorStaysPut) {
    const Vec3 viewpoint = viewpointOf(0);
    room.camera->setPosition(viewpoint);
    room.camera->setRotation(lookRotation(room.anchors[0]->position() - viewpoint, kWorldUp));
    const Quat facing = room.camera->rotation();
    engine.runFrames(5);
    EXPECT_EQ(room.camera->position(), viewpoint);
    EXPECT_LT(angleBetween(room.camera->rotation(), facing), 1e-3f);
}

TEST_F(ShowroomTest, ShortListsAreLoggedOnceAndTheRowGoesOn) {
    expectFaults(30);  // every press on the short lists
    // The lists are cut before the first frame, which has to report the short ones.
    cam.SelectLion = {*room.lions[0], *room.lions[1], *room.lions[2]};
    cam.Hairtextures1 = {room.maneTextures[0]};
    // An empty entry keeps the list at four, so it is not reported as short but by a line of its
    // own once index 2 is shown.
    cam.Bodytextures1 = {room.bodyTextures[0], room.bodyTextures[1], {}, room.bodyTextures[3]};
    cam.positionDamping = 1e6f;
    LogCapture log(engine.log());
    engine.runFrame();
    EXPECT_EQ(log.countContaining("SelectLion has 3 of its 4 entries"), 1u);
    EXPECT_EQ(log.countContaining("Hairtextures1 has 1 of its 2 entries"), 1u);

    press('R');
    press('R');
    engine.runFrames(30);  // index 2: its body texture is empty, its mane entry is missing
    EXPECT_EQ(log.countContaining("SmoothFollowLionCam.Bodytextures1[2] names nothing"), 1u);
    EXPECT_EQ(room.name->text, "ARIEH");
    // Index 2 wants the second mane, which is missing, so the material keeps the one index 0 gave
    // it.
    EXPECT_EQ(room.mane->mainTexture().get(), room.maneTextures[0].get());
    EXPECT_TRUE(room.lions[2]->activeSelf());

    press('R');
    engine.runFrames(30);  // index 3: no model in the list, everything else is there
    EXPECT_EQ(room.speed->text, "80km/h");
    EXPECT_EQ(room.body->mainTexture().get(), room.bodyTextures[3].get());
    // The model of the row before is hidden even though index 3 has none to show in its place.
    EXPECT_FALSE(room.lions[2]->activeSelf());
    // The capture spans the whole test, so these are totals: one line for each of the two short
    // lists, however many frames ran.
    EXPECT_EQ(log.countContaining("entries; the missing ones are skipped"), 2u);
    EXPECT_EQ(log.countContaining("names nothing"), 1u) << "no line per frame";
    EXPECT_LT(glm::length(room.camera->position() - viewpointOf(3)), 1e-3f)
        << "the camera still goes to anchor 3";
}
