// The level-script actions that move every character of the roster at once, the capsule
// height action and the on-screen condition, run from action lists written as scene files
// write them.

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/actions/ConditionOnScreen.h"
#include "game/commands/MovementFixture.h"
#include "game/player/MyPlayerCharacter.h"
#include "toolkit/animation/CharacterAnimator.h"
#include "toolkit/scripting/ActionList.h"
#include "toolkit/scripting/TargetObject.h"

namespace {

// A component reference as scene files write it: the object's name, then the component's type. The
// multi-character actions reach their roster through it.
const nlohmann::json kLevel = {{"object", "LevelManager"}, {"component", "LevelManager"}};

// Adds to the movement fixture the scene entries for scripts, flag and marker, and short ways to
// run a script and to reach the two shapes that a height change has to keep in step.
class MultiCharacterActionsTest : public test::MovementFixture {
public:
    // An object holding an action list, and an inactive "Flag" that a last action shows, so a
    // test can see whether the list got past what came before.
    static nlohmann::json ScriptEntry(const std::string& name, nlohmann::json actions,
                                      bool showFlagAfter = true) {
        // The list was taken by value, so the caller's actions stay as they were. The extra action
        // goes last and leaves the indices of the others alone, which matters to the errors that
        // name an action by its index.
        if (showFlagAfter)
            actions.push_back(
                {{"type", "ActionSetActive"}, {"target", {{"object", "Flag"}}}, {"active", true}});
        // nlohmann turns a braced list of pairs that each begin with a string into an object. The
        // additional braces around the component are what make "components" an array holding one
        // object.
        return {{"name", name}, {"components", {{{"type", "ActionList"}, {"actions", actions}}}}};
    }
    static nlohmann::json FlagEntry() { return {{"name", "Flag"}, {"active", false}}; }
    // The default yaw of -90 points the marker's forward axis along -x. A character walking
    // towards +x must therefore turn round on arrival, so its final facing cannot be mistaken for
    // its walking direction.
    static nlohmann::json MarkerEntry(const glm::vec3& position, float threshold,
                                      float yaw = -90.0f) {
        return {{"name", "Marker"},
                {"position", {position.x, position.y, position.z}},
                {"rotation", {0, yaw, 0}},
                {"components", {{{"type", "NavigationMarker"}, {"stopThreshold", threshold}}}}};
    }

    // Actions that complete at once are carried out inside this call, so a test may look at their
    // effect before running any frame.
    void Run(const std::string& script) { Find(script).GetComponent<toolkit::ActionList>()->Run(); }
    bool FlagShown() { return Find("Flag").ActiveSelf(); }
    static engine::CharacterController& Controller(game::MyPlayerCharacter& character) {
        return *character.GetObject().GetComponent<engine::CharacterController>();
    }
    // Searched for through the character's children, unlike the controller, which sits on the
    // character's own object.
    static engine::CapsuleCollider& BodyCapsule(game::MyPlayerCharacter& character) {
        return *character.GetObject().GetComponentInChildren<engine::CapsuleCollider>();
    }
};

TEST_F(MultiCharacterActionsTest, CrouchThenStandUpRestoresTheCapsuleAndClearsTheLayerIn025s) {
    LoadLevel(
        {CharacterEntry("A", {-2, 0, 0}), CharacterEntry("B", {2, 0, 0})}, {},
        {ScriptEntry("Crouch", {{{"type", "ActionMultiCharacterCrouch"},
                                 {"level", kLevel},
                                 {"stateAsset", "data/states/crouch"},
                                 {"height", 1.0}}}),
         ScriptEntry("StandUp", {{{"type", "ActionMultiCharacterStandUp"}, {"level", kLevel}}}),
         FlagEntry()});
    Settle();
    // Only A is given a walk, with a target far enough away that it cannot have arrived. Its
    // missing target after the crouch then shows that the action stopped it.
    Character("A").GetLocomotion().SetTarget({20, 0, 0}, std::nullopt, 0.0f);

    Run("Crouch");
    for (const char* name : {"A", "B"}) {
        game::MyPlayerCharacter& character = Character(name);
        // No frame has run since Run, so both shapes change at once. The center moves to half the
        // height, 1.0 / 2 = 0.5, which keeps the bottom of the capsule at the character's feet.
        EXPECT_FLOAT_EQ(Controller(character).height, 1.0f) << name;
        EXPECT_EQ(Controller(character).center, glm::vec3(0, 0.5f, 0)) << name;
        EXPECT_FLOAT_EQ(BodyCapsule(character).height, 1.0f) << name;
        EXPECT_EQ(BodyCapsule(character).center, glm::vec3(0, 0.5f, 0)) << name;
        EXPECT_NE(character.Animator()->GetState(0), nullptr) << name << " wears the crouch";
        EXPECT_FALSE(character.GetLocomotion().HasTarget()) << name << " stopped walking";
    }
    // The state is set at once but its weight blends in; half a second is enough for it to reach
    // 1, so the fade-out below starts from full weight.
    engine.RunFrames(30);
    EXPECT_FLOAT_EQ(Character("A").Animator()->BlendWeight(0), 1.0f);

    Run("StandUp");
    for (const char* name : {"A", "B"}) {
        game::MyPlayerCharacter& character = Character(name);
        // The script gives no height, so this is the action's own value and not one remembered
        // from before the crouch.
        EXPECT_FLOAT_EQ(Controller(character).height, 2.0f) << "the action's default height";
        EXPECT_EQ(Controller(character).center, glm::vec3(0, 1.0f, 0)) << name;
        EXPECT_FLOAT_EQ(BodyCapsule(character).height, 2.0f) << name;
        // The state is dropped at once while the layer's weight is still fading, so a null state
        // does not mean that the blend is over.
        EXPECT_EQ(character.Animator()->GetState(0), nullptr) << name;
    }
    engine.RunFrames(9);  // 0.15 s
    EXPECT_GT(Character("B").Animator()->BlendWeight(0), 0.0f) << "still blending out";
    // Nine frames and these six make 15, which at 60 frames per second is 0.25 s. The tolerance
    // below allows for rounding in the summed frame times.
    engine.RunFrames(6);  // 0.25 s
    EXPECT_NEAR(Character("B").Animator()->BlendWeight(0), 0.0f, 1e-5f);
    EXPECT_TRUE(FlagShown()) << "both complete at once and the list goes on";
}

TEST_F(MultiCharacterActionsTest, MoveToArrivesAtTheLargerOfTheTwoThresholdsFacingTheMarker) {
    struct Case {
        float markerThreshold;
        float actionThreshold;
        float arrival;
    };
    // The character stops at the larger threshold. With 0.5 and 1.0 it stops 1 unit short of the
    // marker at x = 8, so at x = 7; with 2.0 and 1.0 it stops at x = 6.
    for (const Case& c : {Case{0.5f, 1.0f, 1.0f}, Case{2.0f, 1.0f, 2.0f}}) {
        SCOPED_TRACE(::testing::Message() << c.markerThreshold << " and " << c.actionThreshold);
        LoadLevel({CharacterEntry("A", {0, 0, 0})}, {},
                  {MarkerEntry({8, 0, 0}, c.markerThreshold),
                   ScriptEntry("Go", {{{"type", "ActionMultiCharacterMoveTo"},
                                       {"level", kLevel},
                                       {"marker", {{"object", "Marker"}}},
                                       {"stopThreshold", c.actionThreshold}}}),
                   FlagEntry()});
        Settle();
        Run("Go");
        EXPECT_TRUE(FlagShown()) << "the list goes on while they walk";
        // At 4 units per second the longer walk, 7 units, takes about 1.75 s. The rest leaves time
        // to get going and to turn at the end.
        engine.RunSeconds(4.0);
        // One frame's step at 4 units per second is under 0.07 units.
        EXPECT_NEAR(Feet(Character("A")).x, 8.0f - c.arrival, 0.07f);
        EXPECT_NEAR(Character("A").GetTransform().Forward().x, -1.0f, 1e-3f)
            << "faces along the marker's forward axis";
    }
}

TEST_F(MultiCharacterActionsTest, AMarkerDestroyedMidWalkLeavesTheWalkToWhereItStood) {
    // The marker's threshold is 0 and the action sets none, so the walk should end at the marker's
    // own x of 6.
    LoadLevel({CharacterEntry("A", {0, 0, 0})}, {},
              {MarkerEntry({6, 0, 0}, 0.0f),
               ScriptEntry("Go", {{{"type", "ActionMultiCharacterMoveTo"},
                                   {"level", kLevel},
                                   {"marker", {{"object", "Marker"}}}}}),
               FlagEntry()});
    Settle();
    Run("Go");
    // Half a second covers at most 2 of the 6 units, so the marker goes while A is still on its
    // way. The 2.5 s that follow are ample for the rest, and the walk has to finish from the
    // position it already knows.
    engine.RunSeconds(0.5);
    engine.World().Destroy(Find("Marker"));
    engine.RunSeconds(2.5);
    EXPECT_NEAR(Feet(Character("A")).x, 6.0f, 0.07f);
    EXPECT_TRUE(engine.Log().ErrorLines().empty());
}

TEST_F(MultiCharacterActionsTest, JumpTakesTheRosterOffOneAfterAnotherThenTheListGoesOn) {
    // Roster order is scene order: C, A, B, whatever their places.
    LoadLevel({CharacterEntry("C", {4, 0, 0}), CharacterEntry("A", {-4, 0, 0}),
               CharacterEntry("B", {0, 0, 0})},
              {},
              {ScriptEntry("Jump", {{{"type", "ActionMultiCharacterJump"}, {"level", kLevel}}}),
               FlagEntry()});
    Settle();
    const std::vector<std::string> roster = {"C", "A", "B"};
    // The first frame in which each character was seen off the ground, in roster order; -1 means
    // not yet. The roster C, A, B matches neither the order of names nor that of positions, which
    // are both A, B, C.
    std::vector<int> takeOff(roster.size(), -1);
    std::vector<bool> flagAtTakeOff(roster.size(), false);
    Run("Jump");
    for (int frame = 0; frame < 40; ++frame) {
        engine.RunFrames(1);
        for (size_t i = 0; i < roster.size(); ++i) {
            // The check for a negative value keeps the first airborne frame; without it, later
            // frames of the same jump would overwrite it. The flag is read in that same frame, to
            // show whether the list had already moved on.
            if (takeOff[i] < 0 && Feet(Character(roster[i])).y > 0.05f) {
                takeOff[i] = frame;
                flagAtTakeOff[i] = FlagShown();
            }
        }
    }
    for (size_t i = 0; i < roster.size(); ++i)
        ASSERT_GE(takeOff[i], 0) << roster[i] << " never jumped";
    // Strictly less: two characters leaving the ground in the same frame would fail.
    EXPECT_LT(takeOff[0], takeOff[1]);
    EXPECT_LT(takeOff[1], takeOff[2]);
    EXPECT_FALSE(flagAtTakeOff[0]) << "the list waits for every jump";
    EXPECT_TRUE(FlagShown());
}

TEST_F(MultiCharacterActionsTest, ACharacterGoneBeforeItsTurnToJumpIsPassedOver) {
    LoadLevel({CharacterEntry("A", {-4, 0, 0}), CharacterEntry("B", {0, 0, 0}),
               CharacterEntry("C", {4, 0, 0})},
              {},
              {ScriptEntry("Jump", {{{"type", "ActionMultiCharacterJump"}, {"level", kLevel}}}),
               FlagEntry()});
    Settle();
    Run("Jump");
    // B goes after the script has started but before a frame has run, while the jumps are still
    // being handed out. The list must neither stall on it nor log an error.
    engine.World().Destroy(Find("B"));
    engine.RunFrames(10);
    EXPECT_GT(Feet(Character("C")).y, 0.05f) << "the one after it still jumps";
    EXPECT_TRUE(FlagShown());
    EXPECT_TRUE(engine.Log().ErrorLines().empty());
}

TEST_F(MultiCharacterActionsTest, JumpWithAnEmptyRosterEndsTheList) {
    LoadLevel({}, {},
              {ScriptEntry("Jump", {{{"type", "ActionMultiCharacterJump"}, {"level", kLevel}}}),
               FlagEntry()});
    Run("Jump");
    engine.RunFrames(5);
    // With nobody to jump, the list stops at this action instead of passing on, so the flag stays
    // hidden. That is not treated as an error.
    EXPECT_FALSE(FlagShown());
    EXPECT_TRUE(engine.Log().ErrorLines().empty());
}

TEST_F(MultiCharacterActionsTest, StopHaltsEveryWalkAndChangeHeightResizesOneCharacter) {
    LoadLevel({CharacterEntry("A", {-2, 0, 0}), CharacterEntry("B", {2, 0, 0})}, {},
              {ScriptEntry("Stop", {{{"type", "ActionMultiCharacterStop"}, {"level", kLevel}}}),
               ScriptEntry("Shrink", {{{"type", "ActionChangeCharacterHeight"},
                                       {"character", {{"object", "B/Body"}}},
                                       {"height", 1.2}}}),
               FlagEntry()});
    Settle();
    for (const char* name : {"A", "B"})
        Character(name).GetLocomotion().SetTarget({20, 0, 0}, std::nullopt, 0.0f);
    // Lets both walks get under way, so that there is movement to stop.
    engine.RunFrames(10);
    Run("Stop");
    // Read before any further frame runs. The comparison after 20 frames therefore allows no
    // gliding to a halt, not even for one frame.
    const float stoppedAt = Feet(Character("A")).x;
    engine.RunFrames(20);
    EXPECT_FLOAT_EQ(Feet(Character("A")).x, stoppedAt);
    EXPECT_FALSE(Character("B").GetLocomotion().HasTarget());

    Run("Shrink");
    EXPECT_FLOAT_EQ(Controller(Character("B")).height, 1.2f)
        << "a child part selects the character it belongs to";
    // Half of the new height again, 1.2 / 2 = 0.6, so the feet stay where they are.
    EXPECT_EQ(Controller(Character("B")).center, glm::vec3(0, 0.6f, 0));
    EXPECT_FLOAT_EQ(BodyCapsule(Character("B")).height, 1.2f);
    EXPECT_FLOAT_EQ(Controller(Character("A")).height, 1.8f) << "the other is untouched";
}

// Each case leaves out one reference that its action needs. The action must report that field once
// and then count as finished, so that the flag after it still appears.
TEST_F(MultiCharacterActionsTest, ABrokenActionLogsOneErrorNamingItsFieldAndTheListGoesOn) {
    struct Case {
        const char* field;
        nlohmann::json action;
    };
    const Case cases[] = {
        {"field level", {{"type", "ActionMultiCharacterCrouch"}}},
        {"field level", {{"type", "ActionMultiCharacterStandUp"}}},
        {"field level", {{"type", "ActionMultiCharacterStop"}}},
        {"field level", {{"type", "ActionMultiCharacterJump"}}},
        {"field level",
         {{"type", "ActionMultiCharacterMoveTo"}, {"marker", {{"object", "Marker"}}}}},
        {"field marker", {{"type", "ActionMultiCharacterMoveTo"}, {"level", kLevel}}},
        {"field character", {{"type", "ActionChangeCharacterHeight"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action.dump());
        // json::array makes a list of one action for certain; plain braces around a single json
        // value may be read as a copy of that value.
        LoadLevel({CharacterEntry("A", {0, 0, 0})}, {},
                  {MarkerEntry({4, 0, 0}, 0.0f),
                   ScriptEntry("Broken", nlohmann::json::array({c.action})), FlagEntry()});
        // Drops whatever loading logged, so the count below covers the run alone.
        engine.Log().Clear();
        Run("Broken");
        engine.RunFrames(2);
        const std::vector<std::string> errors = engine.Log().ErrorLines();
        // An ASSERT, because errors[0] is read next and must exist.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.field), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("action 0 of the ActionList on \"Broken\""), std::string::npos)
            << errors[0];
        EXPECT_TRUE(FlagShown());
    }
}

TEST_F(MultiCharacterActionsTest, OnScreenFollowsWhetherAnyPartOfTheObjectIsDrawn) {
    // The renderer sits on a child, so a condition aimed at the named object has to look below it.
    // Size scales the child only, while the active flag is the parent's.
    auto sphere = [](const std::string& name, const glm::vec3& at, float size, bool active) {
        return nlohmann::json{
            {"name", name},
            {"active", active},
            {"position", {at.x, at.y, at.z}},
            {"children",
             {{{"name", "Shape"},
               {"scale", {size, size, size}},
               {"components", {{{"type", "MeshRenderer"}, {"mesh", "sphere"}}}}}}}};
    };
    // The camera at (0, 2, -20) sees about 11.5 units either side of x = 0 on the play plane.
    LoadLevel({}, {},
              {sphere("InView", {3, 2, 0}, 1, true),
               sphere("FarAway", {60, 2, 0}, 1, true),
               sphere("EdgeOnly", {13, 2, 0}, 4, true),
               sphere("Hidden", {0, 2, 0}, 1, false),
               {{"name", "Bare"}, {"position", {0, 2, 0}}}});
    engine.RunFrames(1);

    // EdgeOnly has its center at x = 13, outside the view's edge at about 11.5, but at size 4 its
    // near side reaches in. One visible part is enough, so testing the center alone would fail
    // here.
    struct Case {
        const char* object;
        bool drawn;
    };
    for (const Case& c : {Case{"InView", true}, Case{"FarAway", false}, Case{"EdgeOnly", true},
                          Case{"Hidden", false}}) {
        // The condition holds when being drawn equals isVisible, so an inactive or distant object
        // satisfies isVisible = false.
        for (bool wanted : {true, false}) {
            game::ConditionOnScreen condition;
            condition.target = toolkit::TargetObject::Of(Find(c.object));
            condition.isVisible = wanted;
            EXPECT_EQ(condition.Check(nullptr), c.drawn == wanted)
                << c.object << " with isVisible " << wanted;
        }
    }
    // With no renderer or no object the answer is false for both values of isVisible. The
    // condition is therefore not a plain comparison: "not visible" also needs something that could
    // have been seen.
    for (bool wanted : {true, false}) {
        game::ConditionOnScreen bare;
        bare.target = toolkit::TargetObject::Of(Find("Bare"));
        bare.isVisible = wanted;
        EXPECT_FALSE(bare.Check(nullptr)) << "no renderer at all";
        game::ConditionOnScreen nothing;
        nothing.isVisible = wanted;
        EXPECT_FALSE(nothing.Check(nullptr)) << "no object";
    }

    // It follows the object as it goes: moved out of view, then back and shown.
    game::ConditionOnScreen onScreen;
    // isVisible keeps its default here, which asks for the object to be seen.
    onScreen.target = toolkit::TargetObject::Of(Find("InView"));
    // x = 40 is far beyond the edge at about 11.5. A frame runs after each move before the
    // condition is checked again.
    Find("InView").GetTransform().SetPosition({40, 2, 0});
    engine.RunFrames(1);
    EXPECT_FALSE(onScreen.Check(nullptr));
    Find("InView").GetTransform().SetPosition({3, 2, 0});
    engine.RunFrames(1);
    EXPECT_TRUE(onScreen.Check(nullptr));
}

}  // namespace
