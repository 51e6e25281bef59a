/*
 * Spawns characters from their templates on a floor, runs headless frames and checks how states,
 * model changes and jumps show in the body. A state is put on a numbered layer of the animator,
 * and the pose follows once frames have run, so tests set a state, run frames, then measure. They
 * judge a pose by the height of the hips, the top of the model, the bend of a knee or the place of
 * a hand, compared with the model's rest pose. Characters get some frames to settle before their
 * standing pose is measured.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/World.h"
#include "toolkit/animation/CharacterAnimator.h"
#include "toolkit/animation/CharacterModel.h"
#include "toolkit/animation/CharacterState.h"
#include "toolkit/animation/ModelPart.h"
#include "toolkit/character/CharacterFixture.h"
#include "toolkit/character/PlayerCharacter.h"

namespace {

using Region = toolkit::BodyMask::Region;
using Role = toolkit::ModelPart::Role;

// Each name is both the template's file name and the name its root object must carry.
const char* const kCharacters[] = {"James", "Grandpa", "Grandma", "Dog"};

class CharacterAnimatorTest : public test::CharacterFixture {
protected:
    // The ground has to exist before a character is spawned, or it would have nothing to stand on.
    CharacterAnimatorTest() { Floor(); }

    engine::Object& Spawn(const std::string& name, const glm::vec3& at = {0, 0.03f, 0}) {
        engine::TemplateRef source =
            engine.Engine().Assets().LoadTemplate("templates/characters/" + name);
        EXPECT_TRUE(source) << name;
        // glm takes w first, so this is the identity rotation.
        engine::Object* object = engine::Instantiate(source, at, glm::quat(1, 0, 0, 0));
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }

    std::shared_ptr<toolkit::CharacterState> Crouch() {
        auto state = engine.Engine().Assets().Load<toolkit::CharacterState>("data/states/crouch");
        EXPECT_TRUE(state);
        return state;
    }

    // Looks the model up through the animator each time, because ChangeModel replaces it and a
    // reference taken earlier would point at the old one.
    static toolkit::CharacterModel& ModelOf(engine::Object& character) {
        auto* animator = character.GetComponent<toolkit::CharacterAnimator>();
        EXPECT_NE(animator, nullptr);
        EXPECT_NE(animator->Model(), nullptr);
        return *animator->Model();
    }

    // A local height, so it can be compared with the part's RestPosition wherever the character
    // stands in the world.
    static float HipsHeight(toolkit::CharacterModel& model) {
        return model.Part(Role::Hips)->GetTransform().LocalPosition().y;
    }
};

TEST_F(CharacterAnimatorTest, EveryCharacterTemplateIsACompleteCharacterThatCrouchesUnderOneUnit) {
    auto crouch = Crouch();
    for (const char* name : kCharacters) {
        SCOPED_TRACE(name);
        engine::Object& character = Spawn(name);
        engine.RunFrames(20);
        EXPECT_EQ(character.Name(), name) << "the template's root bears the character's name";
        auto* player = character.GetComponent<toolkit::PlayerCharacter>();
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->inputMode, toolkit::PlayerCharacter::InputMode::None);
        EXPECT_EQ(player->GetLocomotion().runSpeed, 4.0f);
        ASSERT_NE(player->Controller(), nullptr);
        EXPECT_TRUE(player->IsGrounded());

        toolkit::CharacterModel& model = ModelOf(character);
        for (Role role : {Role::Hips, Role::Head, Role::EyeLeft, Role::EyeRight})
            EXPECT_NE(model.Part(role), nullptr) << "role " << static_cast<int>(role);
        const float standing = model.Top();
        EXPECT_GT(standing, 0.7f);
        EXPECT_LE(standing, 1.8f) << "inside the standing capsule";

        auto* animator = character.GetComponent<toolkit::CharacterAnimator>();
        // With a blend time of zero the state has full weight at once, so two frames are enough to
        // see the pose.
        animator->SetState(crouch, 0, toolkit::BodyMask(), 1.0f, 0.0f, 1.0f);
        engine.RunFrames(2);
        EXPECT_LE(model.Top(), 1.0f) << "inside the crouching capsule";
        EXPECT_LT(model.Top(), standing - 0.1f) << "visibly lower";
        EXPECT_LT(HipsHeight(model), model.Part(Role::Hips)->RestPosition().y - 0.05f);
        // Removed at once so the next character, spawned at the same spot, doesn't stand in this
        // one.
        engine.World().DestroyNow(character);
    }
    // The message is evaluated only when the check fails, and then the list has at least one line,
    // so front() is never called on an empty one.
    EXPECT_TRUE(engine.Log().ErrorLines().empty()) << engine.Log().ErrorLines().front();
}

TEST_F(CharacterAnimatorTest, ACrouchBlendsInOverAQuarterSecondAndAResetBlendsItOut) {
    engine::Object& james = Spawn("James");
    engine.RunFrames(20);
    auto* animator = james.GetComponent<toolkit::CharacterAnimator>();
    toolkit::CharacterModel& model = ModelOf(james);
    const float standingTop = model.Top();
    const float restHips = model.Part(Role::Hips)->RestPosition().y;
    auto crouch = Crouch();

    animator->SetState(crouch, 0, toolkit::BodyMask(), 1.0f, 0.25f, 1.0f);
    EXPECT_EQ(animator->GetState(0), crouch);
    EXPECT_EQ(animator->BlendWeight(0), 0.0f);
    engine.RunSeconds(0.125);
    // Half of the quarter second gives about half the weight. The tolerance covers rounding up to
    // whole frames: at 60 frames a second, 0.125 s becomes 8 frames, or 0.133 s, for a weight of
    // 0.533.
    EXPECT_NEAR(animator->BlendWeight(0), 0.5f, 0.04f);
    const float halfway = HipsHeight(model);
    EXPECT_LT(halfway, restHips - 0.01f);
    engine.RunSeconds(0.125);
    // Exact equality works because the weight stops at 1 instead of running past it.
    EXPECT_EQ(animator->BlendWeight(0), 1.0f);
    EXPECT_LT(HipsHeight(model), halfway - 0.01f);
    EXPECT_LE(model.Top(), 1.0f);

    // Setting the state that is already there does not start the blend again.
    animator->SetState(crouch, 0, toolkit::BodyMask(), 1.0f, 0.25f, 1.0f);
    engine.RunFrames(1);
    EXPECT_EQ(animator->BlendWeight(0), 1.0f);

    animator->ResetState(0, 0.25f);
    // The state is gone from the layer's point of view while its pose still fades out, so GetState
    // and BlendWeight disagree until the blend has ended.
    EXPECT_EQ(animator->GetState(0), nullptr) << "the layer reads empty at once";
    engine.RunSeconds(0.125);
    EXPECT_NEAR(animator->BlendWeight(0), 0.5f, 0.04f);
    EXPECT_LT(HipsHeight(model), restHips - 0.01f) << "still on its way up";
    engine.RunSeconds(0.125);
    EXPECT_EQ(animator->BlendWeight(0), 0.0f);
    EXPECT_NEAR(model.Top(), standingTop, 0.03f);
    EXPECT_NEAR(HipsHeight(model), restHips, 0.01f);
}

// The same crouch is set under three masks. Lowered hips show that the legs took part, a hand
// ahead of the body that the arms did.
TEST_F(CharacterAnimatorTest, TheBodyMaskSaysWhichRegionsAStateMoves) {
    struct Case {
        const char* name;
        toolkit::BodyMask mask;
        bool kneesBend;
        bool armsRise;
    };
    const std::vector<Case> cases = {
        {"whole body", toolkit::BodyMask(), true, true},
        {"legs", toolkit::BodyMask{Region::Legs}, true, false},
        {"arms and head", toolkit::BodyMask{Region::Arms, Region::Head}, false, true},
    };
    auto crouch = Crouch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Object& james = Spawn("James");
        engine.RunFrames(20);
        toolkit::CharacterModel& model = ModelOf(james);
        const float restHips = model.Part(Role::Hips)->RestPosition().y;
        james.GetComponent<toolkit::CharacterAnimator>()->SetState(crouch, 0, c.mask, 1.0f, 0.0f,
                                                                   1.0f);
        engine.RunFrames(2);
        // Compares two booleans, so a region that moves without being in the mask fails just like
        // one that should move and doesn't.
        EXPECT_EQ(HipsHeight(model) < restHips - 0.05f, c.kneesBend);
        // An arm raised in front has its hand ahead of the shoulder.
        glm::vec3 hand = model.GetTransform().InverseTransformPoint(
            engine.World()
                .FindPath("James/Model/Hips/Spine/ArmLeft/HandLeft")
                ->GetTransform()
                .Position());
        EXPECT_EQ(hand.z > 0.1f, c.armsRise) << "hand at z " << hand.z;
        // The path above is looked up by name from the world, so this James has to be gone before
        // the next case spawns another.
        engine.World().DestroyNow(james);
    }
}

TEST_F(CharacterAnimatorTest, AStateOnALaterLayerLiesOverTheEarlierOne) {
    engine::Object& james = Spawn("James");
    engine.RunFrames(20);
    auto* animator = james.GetComponent<toolkit::CharacterAnimator>();
    toolkit::CharacterModel& model = ModelOf(james);
    const float restHips = model.Part(Role::Hips)->RestPosition().y;
    // A state with nothing set, whose pose leaves the legs straight.
    auto straight = std::make_shared<toolkit::CharacterState>();

    animator->SetState(Crouch(), 0, toolkit::BodyMask(), 1.0f, 0.0f, 1.0f);
    animator->SetState(straight, 2, toolkit::BodyMask{Region::Legs}, 1.0f, 0.0f, 1.0f);
    engine.RunFrames(2);
    EXPECT_NEAR(HipsHeight(model), restHips, 0.02f) << "the upper layer holds the legs straight";
    // Layer 0 kept its crouch all along, so clearing the layer above brings the hips down again.
    animator->ResetState(2, 0.0f);
    engine.RunFrames(2);
    EXPECT_LT(HipsHeight(model), restHips - 0.05f);

    // Layer 2 worked above, 3 is past the end: the call changes nothing and leaves a line in the
    // log.
    animator->SetState(straight, 3, toolkit::BodyMask(), 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(animator->GetState(3), nullptr);
    EXPECT_TRUE(engine.Log().Contains("no state layer 3"));
}

TEST_F(CharacterAnimatorTest, AModelChangeKeepsThePositionTheControllerAndTheStateLayers) {
    // Placed away from the origin so that a model change that reset the position would be noticed.
    engine::Object& hero = Spawn("James", {2.0f, 0.03f, 1.0f});
    engine.RunFrames(20);
    auto* animator = hero.GetComponent<toolkit::CharacterAnimator>();
    auto* player = hero.GetComponent<toolkit::PlayerCharacter>();
    engine::CharacterController* controller = player->Controller();
    // Values that differ from the standing capsule, so a controller rebuilt or reset by the change
    // would show. A centre at half the height keeps the bottom at 0: 0.5 - 1.0 / 2.
    controller->height = 1.0f;
    controller->center = {0.0f, 0.5f, 0.0f};
    auto crouch = Crouch();
    animator->SetState(crouch, 0, toolkit::BodyMask(), 1.0f, 0.0f, 1.0f);
    engine.RunFrames(2);
    const glm::vec3 position = hero.GetTransform().Position();
    engine::Object& oldModel = animator->Model()->GetObject();
    // The plain reference is good only until the old model is destroyed; this one can still be
    // asked afterwards and then reads false.
    engine::Ref<engine::Object> oldModelRef(oldModel);

    engine::TemplateRef dog = engine.Engine().Assets().LoadTemplate("templates/characters/Dog");
    engine::Object* newModel = animator->ChangeModel(dog);
    ASSERT_NE(newModel, nullptr);
    // Checked before any frame runs: the old model is switched off right away but destroyed later,
    // so the two are never both visible.
    EXPECT_FALSE(oldModel.ActiveSelf()) << "the old model vanishes at once";
    EXPECT_EQ(newModel->GetTransform().Parent(), &hero.GetTransform());
    EXPECT_EQ(animator->Model(), newModel->GetComponent<toolkit::CharacterModel>());
    EXPECT_EQ(animator->Model()->shape, toolkit::CharacterModel::Shape::Quadruped);

    engine.RunFrames(3);
    EXPECT_FALSE(oldModelRef) << "and is gone at the end of the frame";
    EXPECT_EQ(hero.GetTransform().Position(), position);
    EXPECT_EQ(player->Controller(), controller);
    EXPECT_EQ(controller->height, 1.0f);
    EXPECT_EQ(controller->center, glm::vec3(0.0f, 0.5f, 0.0f));
    // Counts the whole hierarchy, so a second controller brought in with the Dog template would be
    // caught.
    EXPECT_EQ(hero.GetComponentsInChildren<engine::CharacterController>().size(), 1u);
    EXPECT_EQ(hero.GetComponentsInChildren<toolkit::CharacterModel>().size(), 1u);
    EXPECT_EQ(animator->GetState(0), crouch);
    toolkit::CharacterModel& model = ModelOf(hero);
    EXPECT_LT(HipsHeight(model), model.Part(Role::Hips)->RestPosition().y - 0.05f)
        << "the new model crouches too";

    // The character still walks.
    player->GetLocomotion().SetDirectionalDirection({1, 0, 0});
    engine.RunSeconds(0.5);
    // At the run speed of 4 checked earlier, half a second covers 2 units; asking for 1.5 leaves
    // room for getting up to speed.
    EXPECT_GT(hero.GetTransform().Position().x, position.x + 1.5f);
}

TEST_F(CharacterAnimatorTest, AModelChangeToATemplateWithoutAModelKeepsTheOldModel) {
    engine::Object& hero = Spawn("Grandma");
    engine.RunFrames(2);
    auto* animator = hero.GetComponent<toolkit::CharacterAnimator>();
    toolkit::CharacterModel* before = animator->Model();
    // A valid template that simply has no CharacterModel, as opposed to the null passed next. Both
    // must be refused before the old model is touched.
    auto empty = std::make_shared<engine::Template>(engine::Template{
        "templates/lamp", "lamp.json", nlohmann::json::parse(R"({"name": "Lamp"})")});

    EXPECT_EQ(animator->ChangeModel(empty), nullptr);
    EXPECT_EQ(animator->ChangeModel(nullptr), nullptr);
    engine.RunFrames(1);
    EXPECT_EQ(animator->Model(), before);
    EXPECT_TRUE(before->GetObject().ActiveSelf());
    // One error per refused call. The assertion also guards the indexing below.
    ASSERT_EQ(engine.Log().ErrorLines().size(), 2u);
    EXPECT_NE(engine.Log().ErrorLines()[0].find("\"templates/lamp\" holds no object with a "
                                                "CharacterModel"),
              std::string::npos)
        << engine.Log().ErrorLines()[0];
}

TEST_F(CharacterAnimatorTest, AJumpTucksTheLegsAndALandingSquashesTheKnees) {
    engine::Object& james = Spawn("James");
    engine.RunFrames(30);
    auto* player = james.GetComponent<toolkit::PlayerCharacter>();
    toolkit::CharacterModel& model = ModelOf(james);
    const float restHips = model.Part(Role::Hips)->RestPosition().y;
    // The knee's turn away from its unrotated position, in degrees, so a straight leg reads close
    // to 0.
    auto kneeBend = [&] {
        return glm::degrees(glm::angle(model.Part(Role::KneeLeft)->GetTransform().LocalRotation()));
    };
    EXPECT_LT(kneeBend(), 3.0f) << "standing, the knee is straight";

    player->StartRoutine(player->DelayedJump(0.0f, player->GetLocomotion().jumpForce));
    engine.RunSeconds(0.25);
    // Stops the test if the jump never left the ground, since the knee angle would then say
    // nothing about a jump.
    ASSERT_FALSE(player->IsGrounded());
    EXPECT_GT(kneeBend(), 40.0f) << "a knee comes up on the way up";

    bool squashed = false;
    for (int frame = 0; frame < 120; ++frame) {
        engine.RunFrames(1);
        // The squash lasts only part of the run, so every frame is looked at and one hit is
        // remembered. Requiring ground contact keeps a lowered hip in the air from counting.
        squashed = squashed || (player->IsGrounded() && HipsHeight(model) < restHips - 0.02f);
    }
    EXPECT_TRUE(squashed);
    EXPECT_NEAR(HipsHeight(model), restHips, 0.01f) << "and stands up again";
}

}  // namespace
