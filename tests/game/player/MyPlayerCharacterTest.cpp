/*
 * Checks how the player character and its surroundings act on one another: the push out of an
 * overlapping box, the speed given to a box it walks into, the box-on-head query, the drift a
 * platform leaves it with, its bounds and its destroy event. The tables run several cases in one
 * engine, so each case empties the world and lays a new floor before it places anything. Movement
 * is judged against positions taken beforehand.
 */
#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/physics/ControllerHit.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/World.h"
#include "game/player/MyPlayerCharacter.h"
#include "game/player/PlayerFixture.h"

namespace {

class MyPlayerCharacterTest : public test::PlayerFixture {
protected:
    // Frames and physics steps need not run one to one, so tests that reason per step take the
    // difference of this count around the frames they run.
    int64_t FixedSteps() { return engine.Engine().TimeState().fixedStepCount; }
};

// Keeps the velocity that a box has right after each time the character's controller meets it
// (it sits after the player character on the object, so it hears of each hit after it).
class BoxHitProbe : public engine::Component {
public:
    std::vector<glm::vec3> velocities;

    void OnControllerColliderHit(const engine::ControllerHit& hit) override {
        if (hit.object->CompareTag("Box") && hit.rigidBody)
            velocities.push_back(hit.rigidBody->Velocity());
    }
};

TEST_F(MyPlayerCharacterTest, ABoxOverlappingFromOneSidePushesTheCharacterOutOnceByElevenTenths) {
    struct Case {
        const char* name;
        // Centre x and width of a box at the character's height; the character stands at x = 0,
        // 0.7 wide.
        float boxX;
        float boxWidth;
        float push;
    };
    const std::vector<Case> cases = {
        {"0.2 into the left side", -kRadius + 0.2f - 0.5f, 1.0f, 0.22f},
        {"0.2 into the right side", kRadius - 0.2f + 0.5f, 1.0f, -0.22f},
        {"wider than the character and covering it", 0.1f, 2.0f, 0.0f},
        {"touching the left side only", -kRadius - 0.5f, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearScene();
        Block();
        game::MyPlayerCharacter& character = StandingCharacter();
        const glm::vec3 start = Position(character);
        // Over the character's middle, clear of the floor, so that nothing but the box is met.
        Box({start.x + c.boxX, 0.9f, 0}, {c.boxWidth, 0.8f, 1})
            .GetComponent<engine::RigidBody>()
            ->useGravity = false;

        const int64_t steps = FixedSteps();
        while (FixedSteps() == steps)
            engine.RunFrames(1);
        EXPECT_NEAR(Position(character).x - start.x, c.push, 1e-4f) << "after one physics step";
        engine.RunFrames(6);
        EXPECT_NEAR(Position(character).x - start.x, c.push, 1e-3f) << "and no more";
    }
}

TEST_F(MyPlayerCharacterTest, OnlyABoxWhoseBottomIsInsideTheCharacterAndTopAboveItIsOnTheHead) {
    struct Case {
        const char* name;
        glm::vec3 center;
        glm::vec3 size;
        std::string layer;
        bool onTheHead;
    };
    // Heights are from the feet, with the head at 1.8. The first box spans 1.6 to 2.6 and counts;
    // the tall one spans 0 to 3, so its bottom is level with the feet and not inside; the chest
    // one spans 0.8 to 1.2 and ends below the head; the clear one starts at 1.9.
    const std::vector<Case> cases = {
        {"resting into the head", {0.1f, kHeight + 0.3f, 0}, {1, 1, 1}, "Box", true},
        {"wider than the character, low on its head",
         {0, kHeight + 0.45f, 0},
         {3, 1, 1},
         "Box",
         true},
        {"beside it at the same height", {kRadius + 0.4f, 0.5f, 0}, {1, 1, 1}, "Box", false},
        {"taller than the character, beside it",
         {kRadius + 0.4f, 1.5f, 0},
         {1, 3, 1},
         "Box",
         false},
        {"held at its chest", {0, 1.0f, 0}, {1, 0.4f, 1}, "Box", false},
        {"clear above the head", {0, kHeight + 0.6f, 0}, {1, 1, 1}, "Box", false},
        {"on the head, but not on the Box layer",
         {0.1f, kHeight + 0.3f, 0},
         {1, 1, 1},
         "Default",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearScene();
        Block();
        game::MyPlayerCharacter& character = StandingCharacter();
        engine::Object& box = Box(Position(character) + c.center, c.size);
        box.SetLayer(Layer(c.layer));
        // No frame runs after the box is placed, so it is judged where the table put it, before
        // gravity or contact can move it.
        EXPECT_EQ(character.BoxIsOnTheHead(), c.onTheHead);
    }
}

TEST_F(MyPlayerCharacterTest, ABoxThatFellOnTheCharacterIsOnItsHead) {
    Block();
    game::MyPlayerCharacter& character = StandingCharacter();
    Box(Position(character) + glm::vec3(0.1f, kHeight + 1.0f, 0));
    engine.RunSeconds(1.5);
    EXPECT_TRUE(character.BoxIsOnTheHead());
}

TEST_F(MyPlayerCharacterTest, WalkingIntoADynamicBoxOnTheGroundSetsItsSpeedTowardsTheBox) {
    for (float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side > 0 ? "box on the right" : "box on the left");
        ClearScene();
        Block();
        game::MyPlayerCharacter& character = StandingCharacter();
        BoxHitProbe& probe = character.GetObject().AddComponent<BoxHitProbe>();
        engine::Object& box = Box(Position(character) + glm::vec3(side * 2.0f, 0.5f, 0));
        engine.RunFrames(5);
        const float boxStart = box.GetTransform().Position().x;

        character.GetLocomotion().SetDirectionalDirection({side, 0, 0});
        engine.RunSeconds(1.5);
        ASSERT_FALSE(probe.velocities.empty()) << "the walk reached the box";
        for (const glm::vec3& velocity : probe.velocities) {
            // Each recorded velocity must equal the push speed itself, so the push sets the speed
            // and does not add to what the box already had.
            EXPECT_FLOAT_EQ(velocity.x, side * game::MyPlayerCharacter::pushSpeed);
            EXPECT_FLOAT_EQ(velocity.y, 0.0f);
            EXPECT_FLOAT_EQ(velocity.z, 0.0f);
        }
        EXPECT_GT(side * (box.GetTransform().Position().x - boxStart), 1.0f) << "pushed along";
    }
}

TEST_F(MyPlayerCharacterTest, ABoxUnderfootOrMetInTheAirIsNotPushed) {
    // The walk on the box is short of its edge.
    struct Case {
        const char* name;
        glm::vec3 boxCenter;
        glm::vec3 boxSize;
        bool boxFalls;
        glm::vec3 feet;
        glm::vec3 walk;
    };
    // In the first case the feet start 0.05 above the box top at y = 1. In the second the box
    // hangs without gravity, its left face at x = 1, while the character's side starts at 0.85 and
    // its body spans 3.6 to 5.4 against the box's 3.5 to 4.5, so it can meet the side before it
    // falls past.
    const std::vector<Case> cases = {
        {"standing and walking on a box",
         {0, 0.5f, 0},
         {3, 1, 1},
         true,
         {-0.5f, 1.05f, 0},
         {1, 0, 0}},
        {"falling past the side of a box it walks into",
         {1.5f, 4, 0},
         {1, 1, 1},
         false,
         {0.5f, 3.6f, 0},
         {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearScene();
        Block();
        engine::Object& box = Box(c.boxCenter, c.boxSize);
        box.GetComponent<engine::RigidBody>()->useGravity = c.boxFalls;
        engine.RunFrames(5);
        const glm::vec3 boxStart = box.GetTransform().Position();
        game::MyPlayerCharacter& character = Character(c.feet);
        BoxHitProbe& probe = character.GetObject().AddComponent<BoxHitProbe>();
        character.GetLocomotion().SetDirectionalDirection(c.walk);
        engine.RunSeconds(0.4);

        // Without this check the loop below would pass on an empty list when the character missed
        // the box.
        EXPECT_FALSE(probe.velocities.empty()) << "the character met the box";
        for (const glm::vec3& velocity : probe.velocities)
            EXPECT_LT(std::abs(velocity.x), 0.5f);
        EXPECT_NEAR(box.GetTransform().Position().x, boxStart.x, 0.02f);
    }
}

TEST_F(MyPlayerCharacterTest,
       APlatformsDisplacementCarriesTheCharacterEachPhysicsStepUntilItLands) {
    Block();
    game::MyPlayerCharacter& character = Character({0, 3, 0});
    engine.RunFrames(1);
    character.JumpFromPlatform = true;
    // Used as a distance per physics step: a frame with two steps must move the character by 0.1,
    // and one with none leaves x as it was.
    character.LastVelocity = {0.05f, 0, 0};

    float x = Position(character).x;
    int airborneSteps = 0;
    while (!character.IsGrounded() && airborneSteps < 200) {
        const int64_t steps = FixedSteps();
        engine.RunFrames(1);
        airborneSteps += static_cast<int>(FixedSteps() - steps);
        EXPECT_NEAR(Position(character).x - x, 0.05f * (FixedSteps() - steps), 1e-4f);
        x = Position(character).x;
    }
    EXPECT_GT(airborneSteps, 20) << "a fall of 3 units lasts about 0.8 seconds";
    EXPECT_TRUE(engine.Log().Contains("MyPlayerCharacter: OnLand"));
    EXPECT_FALSE(character.JumpFromPlatform);
    EXPECT_EQ(character.LastVelocity, glm::vec3(0.0f));

    engine.RunSeconds(0.5);
    EXPECT_NEAR(Position(character).x, x, 1e-4f) << "no drift once landed";
}

TEST_F(MyPlayerCharacterTest, BoundsAreCentredOnTheCapsuleAsWideAsItsRadius) {
    Block();
    game::MyPlayerCharacter& character = StandingCharacter({2, 0, 0});
    // The controller is changed after the character has settled and no frame follows, so the
    // bounds have to be worked out from its current values. A radius of 0.5 gives a size of 0.5 in
    // x and z.
    character.characterController->radius = 0.5f;
    character.characterController->height = 1.2f;
    character.characterController->center = {0, 0.6f, 0};
    engine::Bounds bounds = character.Bounds();
    EXPECT_EQ(bounds.center, Position(character) + glm::vec3(0, 0.6f, 0));
    EXPECT_EQ(bounds.Size(), glm::vec3(0.5f, 1.2f, 0.5f));
}

// Hears the character's destruction.
class DestroyListener : public engine::Component {
public:
    std::vector<const game::MyPlayerCharacter*> heard;

    void OnCharacterDestroyed(game::MyPlayerCharacter& character) { heard.push_back(&character); }
};

TEST_F(MyPlayerCharacterTest, DestroyingTheCharacterRaisesItsDestroyEventOnceWithIt) {
    Block();
    game::MyPlayerCharacter& character = StandingCharacter();
    DestroyListener& listener = engine.CreateObject("Listener").AddComponent<DestroyListener>();
    character.OnDestroyEvent.Attach(&listener, &DestroyListener::OnCharacterDestroyed);
    const game::MyPlayerCharacter* address = &character;

    engine.World().Destroy(character.GetObject());
    // The second request comes before any frame runs and still reaches the object through the
    // character, so the first must not free it at once.
    engine.World().Destroy(character.GetObject());
    engine.RunFrames(3);
    EXPECT_EQ(listener.heard, std::vector<const game::MyPlayerCharacter*>{address});
}

}  // namespace
