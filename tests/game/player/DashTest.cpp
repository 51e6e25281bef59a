/*
 * Drives a character's dash through the test engine and measures how far it goes, what ends it
 * early, when gravity returns and how its effects behave. A typical test places blocks and a
 * character, records the start position, calls DashToDirection and runs frames until `dashing`
 * clears. The start has to be read before the call, because the call itself makes the first step.
 * The dash moves in steps of fixed length, so full distances are checked as a range from
 * maxDashDistance to one step more.
 */
#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtx/norm.hpp>
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics/ControllerHit.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/World.h"
#include "game/player/MyPlayerCharacter.h"
#include "game/player/PlayerFixture.h"

namespace {

// These must stay unit length: the tests take the dot product of a displacement and a direction as
// the distance covered.
const glm::vec3 kLeft{-1, 0, 0};
const glm::vec3 kRight{1, 0, 0};
const glm::vec3 kUp{0, 1, 0};
const glm::vec3 kDown{0, -1, 0};

// Counts what a character's controller meets of one object.
class HitCounter : public engine::Component {
public:
    // Set by the test after the component is added; it is only compared, never followed.
    engine::Object* of = nullptr;
    // Reset by the test just before the dash, so that contacts made while settling do not count.
    int count = 0;

    void OnControllerColliderHit(const engine::ControllerHit& hit) override {
        if (hit.object == of)
            ++count;
    }
};

class DashTest : public test::PlayerFixture {
protected:
    // Runs frames until the dash is over (at most `limit`); returns how many it took.
    int RunUntilDashEnds(game::MyPlayerCharacter& character, int limit = 60) {
        // Leaves out the step made by DashToDirection itself, so a dash of twelve steps takes at
        // least eleven frames. The limit keeps a dash that never ends from hanging the test.
        int frames = 0;
        while (character.dashing && frames < limit) {
            engine.RunFrames(1);
            ++frames;
        }
        return frames;
    }

    // The dash effect copies now under the character.
    static std::vector<engine::Object*> Effects(const game::MyPlayerCharacter& character) {
        // A copy being destroyed may still hang under the character, so it is skipped. The
        // pointers last only as long as the effects, so callers ask again after running frames.
        std::vector<engine::Object*> effects;
        for (engine::Transform* child : character.GetTransform().Children())
            if (child->GetObject().Name() == "DashEffect" && !child->GetObject().IsDestroying())
                effects.push_back(&child->GetObject());
        return effects;
    }
};

TEST_F(DashTest, ADashRightFacesRightFliesTwentyUnitsWithoutGravityAndLandsAfterwards) {
    Block();
    // In the air, falling, so that gravity is seen to stop and to start again.
    game::MyPlayerCharacter& character = Character({0, 4, 0});
    engine.RunFrames(20);
    ASSERT_FALSE(character.IsGrounded());
    ASSERT_LT(character.GetLocomotion().VerticalSpeed(), -1.0f);

    const glm::vec3 start = Position(character);
    character.DashToDirection(kRight);
    EXPECT_TRUE(character.dashing);
    glm::vec3 forward = character.GetTransform().Forward();
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f) << "faces +90 degrees about y";
    EXPECT_NEAR(forward.z, 0.0f, 1e-5f);

    // The first step runs at the call, each later one a frame after the last.
    glm::vec3 previous = Position(character);
    EXPECT_NEAR(previous.x - start.x, kDashStep, 1e-3f);
    // Starts at one for the step already made by the call.
    int steps = 1;
    while (character.dashing && steps < 60) {
        EXPECT_FALSE(character.GetLocomotion().UseGravity()) << "step " << steps;
        engine.RunFrames(1);
        glm::vec3 now = Position(character);
        EXPECT_NEAR(now.y, start.y, 1e-4f) << "no fall during the dash, step " << steps;
        // The frame that ends the dash may make a last step or not move at all; a frame without
        // movement is not held to the step length.
        if (character.dashing || now.x - previous.x > 0.0f) {
            EXPECT_NEAR(now.x - previous.x, kDashStep, 1e-3f) << "step " << steps;
            ++steps;
        }
        previous = now;
    }
    const float covered = Position(character).x - start.x;
    // Eleven steps of about 1.67 units reach only some 18.3, so a twelfth is needed to cover 20.
    EXPECT_GE(covered, game::MyPlayerCharacter::maxDashDistance - 1e-4f);
    EXPECT_LE(covered, game::MyPlayerCharacter::maxDashDistance + kDashStep + 1e-3f);
    EXPECT_TRUE(character.GetLocomotion().UseGravity()) << "gravity back on at the end";

    engine.RunSeconds(2.0);
    EXPECT_TRUE(character.IsGrounded()) << "falls again after the dash";
    // No sideways speed may be left over from the dash: x stays where the dash ended while the
    // character falls and lands.
    EXPECT_NEAR(Position(character).x, start.x + covered, 1e-3f);
}

TEST_F(DashTest, EndsAtTheFirstWallCeilingOrFloorInItsWay) {
    struct Case {
        const char* name;
        glm::vec3 feet;
        glm::vec3 direction;
        // A block whose face stands 3 units from the capsule along the dash.
        glm::vec3 blockCenter;
        glm::vec3 blockSize;
    };
    // Positions are those of the feet. A wall's centre lies the 3-unit gap, the capsule's radius
    // and half its thickness (0.5) away; the ceiling adds the capsule's height instead of the
    // radius. For the floor, 8 - 3 - 0.5 = 4.5 puts its top at y = 5.
    const std::vector<Case> cases = {
        {"a wall on the left", {0, 0, 0}, kLeft, {-(3.0f + kRadius) - 0.5f, 2, 0}, {1, 4, 4}},
        {"a wall on the right", {0, 0, 0}, kRight, {3.0f + kRadius + 0.5f, 2, 0}, {1, 4, 4}},
        {"a ceiling above", {0, 0, 0}, kUp, {0, kHeight + 3.0f + 0.5f, 0}, {4, 1, 4}},
        {"a floor below", {0, 8, 0}, kDown, {0, 8.0f - 3.0f - 0.5f, 0}, {4, 1, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the obstacle and character of the previous case would still stand in the
        // way.
        ClearScene();
        Block();
        Block(c.blockCenter, c.blockSize, "Obstacle");
        game::MyPlayerCharacter& character = Character(c.feet);
        engine.RunFrames(2);
        const glm::vec3 start = Position(character);

        // The first step (1.67 units) is free; the second meets the obstacle.
        character.DashToDirection(c.direction);
        engine.RunFrames(1);
        EXPECT_FALSE(character.dashing) << "ended at the step that met the obstacle";
        EXPECT_TRUE(character.GetLocomotion().UseGravity());
        float covered = glm::dot(Position(character) - start, c.direction);
        // Two steps would cover about 3.33 units, so the second is cut short at the face, 3 units
        // away. The lower bound leaves some slack, as the character above the floor falls a little
        // before its start is read.
        EXPECT_GT(covered, 2.9f);
        EXPECT_LE(covered, 3.0f);
    }
}

TEST_F(DashTest, GoesItsFullLengthAlongWhatItSlidesOn) {
    // The slope is a wall tilted 10 degrees: its face looks up and to the right, too steep to
    // stand on, so the controller reports it as a side.
    struct Case {
        const char* name;
        glm::vec3 feet;
        glm::vec3 direction;
        // What the character meets beside its way besides the floor (none for a zero size),
        // turned about z by `tilt` degrees.
        glm::vec3 blockCenter;
        glm::vec3 blockSize;
        float tilt;
        // A walk into the block while dashing, pressing the controller against it.
        glm::vec3 walk;
        // Whether the dash itself must touch the block.
        bool touches;
    };
    // The blocks outlast the dash: the wall reaches from y = 0 to 30, and the slope case starts at
    // y = 22, so 20 units down still end above the floor. The wall stands 0.01 from the capsule,
    // and the walk to the left closes that gap.
    const std::vector<Case> cases = {
        {"up a wall it walks into",
         {0, 0, 0},
         kUp,
         {-kRadius - 0.01f - 0.5f, 15, 0},
         {1, 30, 4},
         0.0f,
         kLeft,
         false},
        {"right along the floor", {0, 0, 0}, kRight, {}, {}, 0.0f, {}, true},
        {"down along a steep slope",
         {-0.85f, 22, 0},
         kDown,
         {0, 12, 0},
         {1, 30, 4},
         10.0f,
         {},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearScene();
        Block();
        engine::Object* beside = nullptr;
        if (c.blockSize != glm::vec3(0.0f))
            beside = &Block(c.blockCenter, c.blockSize, "Beside", {0, 0, c.tilt});
        game::MyPlayerCharacter& character = Character(c.feet + glm::vec3(0, 0.01f, 0));
        HitCounter& hits = character.GetObject().AddComponent<HitCounter>();
        // With no block beside it, the surface the character slides along is the floor.
        hits.of = beside ? beside : engine.World().Find("Floor");
        character.GetLocomotion().SetDirectionalDirection(c.walk);
        // The character settles against its surface first; the start is read afterwards, so this
        // movement is not counted as part of the dash.
        engine.RunFrames(10);
        const glm::vec3 start = Position(character);

        hits.count = 0;
        character.DashToDirection(c.direction);
        int frames = RunUntilDashEnds(character);
        glm::vec3 moved = Position(character) - start;
        float covered = glm::length(moved);
        EXPECT_GE(covered, game::MyPlayerCharacter::maxDashDistance - 1e-4f);
        EXPECT_LE(covered, game::MyPlayerCharacter::maxDashDistance + kDashStep + 1e-3f);
        // Sliding on the slope bends the path by 10 degrees, and cos 10 is about 0.985, so it
        // passes; a path more than about 18 degrees off would fail.
        EXPECT_GT(glm::dot(moved, c.direction), 0.95f * covered) << "slid, not turned away";
        EXPECT_GE(frames, 11) << "about twelve steps of 1.67 units";
        if (c.touches) {
            EXPECT_GT(hits.count, 0) << "the case must touch what it slides along";
        }
    }
}

TEST_F(DashTest, ADashThatCatchesALedgeWithTheHeadEndsAndTheCharacterFalls) {
    Block();
    // The ledge's lower corner is level with the top of the capsule's rounded head.
    Block({6.5f, 5 + kHeight - 0.15f + 0.5f, 0}, {7, 1, 4}, "Ledge");
    game::MyPlayerCharacter& character = Character({0, 5, 0});
    engine.RunFrames(1);
    const glm::vec3 start = Position(character);

    character.DashToDirection(kRight);
    // Ten frames are too few for a full dash, so a cleared flag afterwards means that the ledge
    // ended it.
    RunUntilDashEnds(character, 10);
    EXPECT_FALSE(character.dashing);
    EXPECT_TRUE(character.GetLocomotion().UseGravity());
    // The ledge is 7 wide around x = 6.5, so its near edge is at x = 3, and its underside lies
    // 0.15 below the top of the capsule.
    EXPECT_LT(Position(character).x - start.x, 3.0f) << "held at the corner";
    engine.RunSeconds(1.5);
    EXPECT_TRUE(character.IsGrounded()) << "fell to the floor";

    // A second dash, away from the ledge, must go its full length, which shows that the early end
    // left nothing behind to block or shorten it.
    const float x = Position(character).x;
    character.DashToDirection(kLeft);
    RunUntilDashEnds(character);
    EXPECT_LT(Position(character).x, x - game::MyPlayerCharacter::maxDashDistance + 1e-3f)
        << "dashes again";
}

TEST_F(DashTest, TwoCallsInOneFrameMakeOneDash) {
    Block();
    game::MyPlayerCharacter& character = StandingCharacter();
    const glm::vec3 start = Position(character);

    character.DashToDirection(kRight);
    // Ignored while the first dash runs: it adds no effect, does not turn the character and does
    // not change the distance.
    character.DashToDirection(kLeft);
    EXPECT_EQ(Effects(character).size(), 1u);
    EXPECT_GT(character.GetTransform().Forward().x, 0.999f) << "still faces the first dash";
    RunUntilDashEnds(character);
    float covered = Position(character).x - start.x;
    EXPECT_GE(covered, game::MyPlayerCharacter::maxDashDistance - 1e-4f);
    EXPECT_LE(covered, game::MyPlayerCharacter::maxDashDistance + kDashStep + 1e-3f);

    // Once it is over, the next call dashes again.
    character.DashToDirection(kLeft);
    RunUntilDashEnds(character);
    // The second dash starts at `covered` and goes left, so it must end at least a full length
    // below it, back near the start.
    EXPECT_LT(Position(character).x - start.x,
              covered - game::MyPlayerCharacter::maxDashDistance + 1e-3f);
}

TEST_F(DashTest, TheEffectLeansBackForADashUpAndStandsUprightOtherwise) {
    struct Case {
        const char* name;
        glm::vec3 direction;
        float tilt;
    };
    const std::vector<Case> cases = {
        {"up", kUp, -90.0f},
        {"down", kDown, 0.0f},
        {"left", kLeft, 0.0f},
        {"right", kRight, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearScene();
        Block();
        game::MyPlayerCharacter& character = StandingCharacter();
        // Facing away from the viewer first, so that only the world tilt can explain the result.
        character.GetLocomotion().SetRotation(engine::EulerToQuat({0, 180, 0}));

        character.DashToDirection(c.direction);
        std::vector<engine::Object*> effects = Effects(character);
        ASSERT_EQ(effects.size(), 1u);
        glm::quat expected = engine::EulerToQuat({c.tilt, 0, 0});
        // A quaternion and its negative are the same rotation, hence the absolute value. The dot
        // product is the cosine of half the angle between the two, so 0.9999 allows about 1.6
        // degrees.
        EXPECT_GT(std::abs(glm::dot(effects[0]->GetTransform().Rotation(), expected)), 0.9999f);

        engine.RunSeconds(1.9);
        EXPECT_EQ(Effects(character).size(), 1u) << "lives two seconds";
        // The checks at 1.9 and 2.1 seconds enclose the two-second life from both sides.
        engine.RunSeconds(0.2);
        EXPECT_TRUE(Effects(character).empty());
    }
}

TEST_F(DashTest, TheDashJumpEffectLeansBack) {
    Block();
    game::MyPlayerCharacter& character = StandingCharacter();
    character.GetObject().GetComponent<game::ParticleEmitter>()->AddDashJumpParticle();
    // The effect must be the character's only child, which is what makes index 0 below the right
    // one.
    ASSERT_EQ(character.GetTransform().Children().size(), 1u);
    engine::Object& effect = character.GetTransform().Children()[0]->GetObject();
    EXPECT_EQ(effect.Name(), "DashJumpEffect");
    EXPECT_GT(
        std::abs(glm::dot(effect.GetTransform().Rotation(), engine::EulerToQuat({-90, 0, 0}))),
        0.9999f);
}

TEST_F(DashTest, BothEffectsBurstAtOnceAndFadeBeforeTheyAreRemoved) {
    Block();
    game::MyPlayerCharacter& character = StandingCharacter();
    game::ParticleEmitter& emitter = *character.GetObject().GetComponent<game::ParticleEmitter>();
    emitter.AddDashParticle();
    emitter.AddDashJumpParticle();
    engine.RunFrames(1);
    // Collected once and used again after the wait, so the wait has to stay shorter than the life
    // of the effects.
    std::vector<engine::ParticleSystem*> systems =
        character.GetObject().GetComponentsInChildren<engine::ParticleSystem>();
    // At least two, since one effect may hold several particle systems.
    ASSERT_GE(systems.size(), 2u);
    for (const engine::ParticleSystem* system : systems)
        EXPECT_TRUE(system->IsAlive()) << system->GetObject().Path();

    engine.RunSeconds(1.5);
    for (const engine::ParticleSystem* system : systems)
        EXPECT_FALSE(system->IsAlive()) << system->GetObject().Path();
}

TEST_F(DashTest, ACharacterTakenOutByTheSkyEndsItsDashAtTheNextStep) {
    Block();
    game::MyPlayerCharacter& character = StandingCharacter();
    const glm::vec3 start = Position(character);
    character.DashToDirection(kRight);
    // One step at the call and two from these frames make three, with most of the dash still
    // ahead.
    engine.RunFrames(2);
    ASSERT_TRUE(character.dashing);

    character.hitTheSky = true;
    engine.RunFrames(1);
    EXPECT_FALSE(character.dashing);
    EXPECT_TRUE(character.GetLocomotion().UseGravity());
    const float covered = Position(character).x - start.x;
    // The flag is set after three steps and the next frame still makes its own, so about 4 * 1.67
    // = 6.7 units are covered.
    EXPECT_NEAR(covered, 4 * kDashStep, 1e-3f) << "the step that saw the flag still moved";
    // Ten more frames would show a dash that had only paused; the position must not change.
    engine.RunFrames(10);
    EXPECT_NEAR(Position(character).x - start.x, covered, 1e-4f);
}

}  // namespace
