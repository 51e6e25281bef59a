/*
 * Lets crates fall asleep on their supports, changes something about what holds or pushes them,
 * and checks whether they wake, fall or stay asleep. The main test builds one lane per case in a
 * single world, lets all of them settle together, applies each lane's change once and then judges
 * the lane by its expected outcome. Shorter tests cover gravity, a parented rider, a second sleep
 * on another support and a change too far away to matter. Sleep is asserted before the change is
 * made, since a body still moving would pass for a woken one. Changes spread over several steps
 * are queued on a driver object and act only while the engine runs.
 */
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/physics/PhysicsTestScene.h"
#include "engine/scene/World.h"

namespace {

class SleepingTest : public test::PhysicsTest {
protected:
    // One case's lane: a floor, a support 2 wide standing on it (top at y = 1) under a
    // "Geometry" parent, and two crates stacked on the support, all left to fall asleep.
    struct Lane {
        // These pointers are borrowed from the world. Once the "support destroyed" case has run,
        // its support must not be followed, so the checks after the changes read just the two
        // crates.
        engine::Object* geometry = nullptr;
        engine::BoxCollider* support = nullptr;
        engine::RigidBody* lower = nullptr;
        engine::RigidBody* upper = nullptr;
        glm::vec3 origin{0.0f};
    };

    // The geometry parent sits at the support's own centre, so turning it tilts the support in
    // place. Heights follow from unit crates on a top at y = 1: centres at 1.5 and 2.5. Floors are
    // 2 deep and lanes 10 apart along z, so a lane cannot touch its neighbour.
    Lane BuildLane(float z, bool dynamicSupport) {
        Lane lane;
        lane.origin = {0, 0, z};
        Box("Floor", lane.origin + glm::vec3(0, -0.5f, 0), {20, 1, 2});
        lane.geometry = &engine.CreateObject("Geometry");
        lane.geometry->GetTransform().SetPosition(lane.origin + glm::vec3(0, 0.5f, 0));
        lane.support = &Box("Support", lane.origin + glm::vec3(0, 0.5f, 0), {2, 1, 2});
        lane.support->GetTransform().SetParent(&lane.geometry->GetTransform());
        // With a body the support is held up by the floor, its bottom at y = 0, and becomes the
        // lowest of three stacked bodies.
        if (dynamicSupport)
            SideView(lane.support->GetObject().AddComponent<engine::RigidBody>());
        lane.lower = &SideView(DynamicBox("Lower", lane.origin + glm::vec3(0, 1.5f, 0)));
        lane.upper = &SideView(DynamicBox("Upper", lane.origin + glm::vec3(0, 2.5f, 0)));
        return lane;
    }

    // Keeps a body in the x-y plane: it can slide along x, fall along y and turn about z, but
    // cannot drift off its lane's narrow floor. It returns the same body so that calls can be
    // nested.
    static engine::RigidBody& SideView(engine::RigidBody& body) {
        body.lockPosition.z = true;
        body.lockRotation = {true, true, false};
        return body;
    }

    // Runs `step` in each of the next `steps` fixed steps.
    void EachStep(int steps, std::function<void()> step) {
        auto& driver = engine.CreateObject("Driver").AddComponent<test::FixedDriver>();
        // The count is on the heap because the lambda outlives this call and captures by value; a
        // plain int captured that way could not be decremented inside it. At zero the driver stays
        // in the scene but does nothing.
        auto left = std::make_shared<int>(steps);
        driver.step = [left, step] {
            if (*left > 0) {
                --*left;
                step();
            }
        };
    }
};

// What a case expects of the crates once the change has had time to act.
enum class Then {
    Fall,  // both crates end lower: nothing is left hanging where the support was
    Move,  // the lower crate leaves its place
    Wake,  // the lower crate is awake at once
};

// The name is printed by SCOPED_TRACE, which is how a failure inside the shared loops is tied to
// its case.
struct SleepCase {
    const char* name;
    bool dynamicSupport;
    Then then;
};

TEST_F(SleepingTest, ARestingBodySleepsAndWakesWheneverWhatHoldsItChanges) {
    using Change = std::function<void(Lane&)>;
    const std::vector<std::pair<SleepCase, Change>> cases = {
        {{"support disabled", false, Then::Fall},
         [this](Lane& lane) { lane.support->SetEnabled(false); }},
        {{"support's object deactivated", false, Then::Fall},
         [this](Lane& lane) { lane.support->GetObject().SetActive(false); }},
        {{"support destroyed", false, Then::Fall},
         [this](Lane& lane) { engine.World().Destroy(lane.support->GetObject()); }},
        {{"support moved away at once by its transform", false, Then::Fall},
         [this](Lane& lane) {
             // The support spans x from -1 to 1 and the crate from -0.5 to 0.5; moved by 3, the
             // support spans 2 to 4 and nothing is left under the crate.
             lane.support->GetTransform().SetPosition(lane.origin + glm::vec3(3, 0.5f, 0));
         }},
        {{"support slid away a little every step", false, Then::Fall},
         [this](Lane& lane) {
             engine::Transform* support = &lane.support->GetTransform();
             // 30 steps of 0.1 add up to 3 units. The support's left edge, at -1, needs 1.5 to
             // pass the crate's right edge at 0.5.
             EachStep(30, [support] {
                 support->SetPosition(support->Position() + glm::vec3(0.1f, 0, 0));
             });
         }},
        {{"support shrunk, told", false, Then::Fall},
         [this](Lane& lane) {
             // The box shrinks about its centre at y = 0.5, so its top drops from 1 to 0.6. The
             // crates then fall 0.4, just over the 0.3 that Fall asks for. FieldsChanged comes
             // after the write so that it reports the new size.
             lane.support->size = {2, 0.2f, 2};
             lane.support->FieldsChanged();
         }},
        {{"support made a trigger, told", false, Then::Fall},
         [this](Lane& lane) {
             // A trigger carries nothing, so the crates drop the support's full height of 1 to the
             // floor.
             lane.support->isTrigger = true;
             lane.support->FieldsChanged();
         }},
        {{"the geometry turns under it", false, Then::Fall},
         [this](Lane& lane) {
             // The support is never moved itself here: it tilts as a child of the geometry. 25
             // steps of 2 degrees end at 50 degrees, steep enough for the crates to slide off.
             engine::Transform* geometry = &lane.geometry->GetTransform();
             auto turned = std::make_shared<float>(0.0f);
             EachStep(25, [geometry, turned] {
                 *turned += 2.0f;
                 geometry->SetRotation(engine::EulerToQuat({0, 0, *turned}));
             });
         }},
        {{"a body support swapped away by its transform", true, Then::Fall},
         [this](Lane& lane) {
             // The support's right edge goes from 1 to -3, clear of the crate's left edge at -0.5.
             lane.support->GetTransform().SetPosition(lane.origin + glm::vec3(-4, 0.5f, 0));
         }},
        {{"a body support's body removed and the box set lower", true, Then::Fall},
         [this](Lane& lane) {
             auto* body = lane.support->GetObject().GetComponent<engine::RigidBody>();
             // Disabling first takes the body out of play before the transform below is set,
             // whether or not Destroy removes it at once.
             body->SetEnabled(false);
             engine.World().Destroy(*body);
             // A centre at y = -0.2 puts the top at 0.3, which is 0.7 below where the crates
             // rested.
             lane.support->GetTransform().SetPosition(lane.origin + glm::vec3(0, -0.2f, 0));
         }},
        {{"a body support made kinematic and lowered", true, Then::Fall},
         [this](Lane& lane) {
             auto* body = lane.support->GetObject().GetComponent<engine::RigidBody>();
             body->isKinematic = true;
             glm::vec3 origin = lane.origin;
             EachStep(20, [body, origin, step = std::make_shared<int>(0)] {
                 ++*step;
                 // The target is worked out from the start, not from the body's current place, so
                 // errors do not add up. After 20 steps the centre is at 0.5 - 0.6 = -0.1 and the
                 // top at 0.4.
                 body->MovePosition(origin + glm::vec3(0, 0.5f - 0.03f * *step, 0));
             });
         }},
        {{"a kinematic body sweeps into it", false, Then::Move},
         [this](Lane& lane) {
             engine::RigidBody& pusher =
                 DynamicBox("Pusher", lane.origin + glm::vec3(-3, 1.5f, 0), {1, 0.8f, 1});
             // The pusher is 0.8 tall and spans y from 1.1 to 1.9, so it clears the support below
             // and the upper crate above. Its front starts at x = -2.5, meets the lower crate at
             // -0.5 after 40 steps and ends at 0.5 after 60, pushing the crate about 1 unit.
             pusher.isKinematic = true;
             glm::vec3 origin = lane.origin;
             EachStep(60, [&pusher, origin, step = std::make_shared<int>(0)] {
                 ++*step;
                 pusher.MovePosition(origin + glm::vec3(-3 + 0.05f * *step, 1.5f, 0));
             });
         }},
        {{"a character walks into it", false, Then::Wake},
         [this](Lane& lane) {
             engine::CharacterController& hero =
                 Character("Hero", lane.origin + glm::vec3(-2, 1.02f, 0));
             // The capsule then reaches from y = 1.02 to 1.82, within the lower crate's 1 to 2.
             // With radius 0.35, a move of 2 would take its front from x = -1.65 to 0.35, through
             // the crate's face at -0.5.
             hero.height = 0.8f;
             hero.center = {0, 0.4f, 0};
             hero.Move({2, 0, 0});
         }},
        {{"its velocity set", false, Then::Move},
         [this](Lane& lane) {
             lane.lower->SetVelocity({3, 0, 0});
         }},
        {{"a force added for one step", false, Then::Move},
         [this](Lane& lane) {
             // DynamicBox gives the crate a mass of 1, so this force and the acceleration of the
             // next case amount to the same push.
             lane.lower->AddForce({400, 0, 0});
         }},
        {{"an acceleration added for one step", false, Then::Move},
         [this](Lane& lane) {
             lane.lower->AddAcceleration({400, 0, 0});
         }},
        {{"moved to a place", false, Then::Move},
         [this](Lane& lane) {
             // The target is 0.1 above the resting height and 0.2 to the side. Even after the
             // crate settles back down, the 0.2 alone exceeds the 0.15 that Move asks for.
             lane.lower->MovePosition(lane.origin + glm::vec3(0, 1.6f, 0.0f) +
                                      glm::vec3(0.2f, 0, 0));
         }},
    };

    std::vector<Lane> lanes;
    float z = 0.0f;
    for (const auto& [c, change] : cases) {
        z += 10.0f;
        lanes.push_back(BuildLane(z, c.dynamicSupport));
    }
    engine.RunSeconds(3.5);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].first.name);
        ASSERT_TRUE(lanes[i].lower->IsSleeping());
        ASSERT_TRUE(lanes[i].upper->IsSleeping());
        // Sleeping is not enough: a toppled stack sleeps too. The upper crate must still be at 1 +
        // 1 + 0.5 = 2.5.
        ASSERT_NEAR(lanes[i].upper->GetTransform().Position().y, 2.5f, 0.02f);
    }

    std::vector<glm::vec3> lowerBefore, upperBefore;
    for (size_t i = 0; i < cases.size(); ++i) {
        // No step runs inside this loop, so each lane's start is recorded while its stack is still
        // settled.
        lowerBefore.push_back(lanes[i].lower->GetTransform().Position());
        upperBefore.push_back(lanes[i].upper->GetTransform().Position());
        cases[i].second(lanes[i]);
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].first.name);
        // Checked before the engine runs again, so the waking has to happen within the change
        // itself. Two seconds later the crate might already be asleep once more.
        if (cases[i].first.then == Then::Wake) {
            EXPECT_FALSE(lanes[i].lower->IsSleeping());
        }
    }
    engine.RunSeconds(2.0);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].first.name);
        const glm::vec3 lower = lanes[i].lower->GetTransform().Position();
        const glm::vec3 upper = lanes[i].upper->GetTransform().Position();
        switch (cases[i].first.then) {
            case Then::Fall:
                EXPECT_LT(lower.y, lowerBefore[i].y - 0.3f);
                EXPECT_LT(upper.y, upperBefore[i].y - 0.3f);
                break;
            case Then::Move:
                // Distance is used because the cases move the crate in different ways, by a push,
                // a velocity or a set position.
                EXPECT_GT(glm::distance(lower, lowerBefore[i]), 0.15f);
                break;
            case Then::Wake:
                break;
        }
    }
}

TEST_F(SleepingTest, SleepingBodiesFeelAChangeOfGravity) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 2});
    engine::RigidBody& crate = DynamicBox("Crate", {0, 0.5f, 0});
    engine.RunSeconds(3.0);
    ASSERT_TRUE(crate.IsSleeping());
    // No contact changes here, so the new gravity alone has to wake the crate. Rising from rest
    // for 0.5 s covers about 0.5 * 9.81 * 0.25 = 1.23, from 0.5 to about 1.73.
    Physics().SetGravity({0, 9.81f, 0});
    engine.RunSeconds(0.5);
    EXPECT_GT(crate.GetTransform().Position().y, 1.5f);
}

TEST_F(SleepingTest, ARiderParentedToAMovingSupportGoesWithIt) {
    engine::Object& platform = Box("Platform", {0, 0, 0}, {4, 0.5f, 2}).GetObject();
    engine::RigidBody& crate = DynamicBox("Crate", {0, 0.75f, 0});
    crate.lockPosition.z = true;
    crate.lockRotation = {true, true, false};
    crate.GetTransform().SetParent(&platform.GetTransform());
    engine.RunSeconds(3.0);
    ASSERT_TRUE(crate.IsSleeping());
    auto& driver = platform.AddComponent<test::FixedDriver>();
    // The lambda holds references to this test's locals, which is fine because the engine runs it
    // only within the test body. The allowed 0.02 below equals two of these steps.
    driver.step = [&] {
        platform.GetTransform().SetPosition(platform.GetTransform().Position() +
                                            glm::vec3(0.01f, 0, 0));
    };
    engine.RunSeconds(1.0);
    EXPECT_NEAR(crate.GetTransform().Position().x, platform.GetTransform().Position().x, 0.02f);
}

// Waking finds sleepers where they sleep now: a crate that slept, was carried off and fell asleep
// on another support falls when that support goes, and not when the first one does.
TEST_F(SleepingTest, ABodyThatSleepsAgainElsewhereWakesWhereItNowRests) {
    Box("Floor", {0, -0.5f, 0}, {40, 1, 2});
    engine::BoxCollider& first = Box("First", {0, 0.5f, 0}, {2, 1, 2});
    engine::BoxCollider& second = Box("Second", {10, 0.5f, 0}, {2, 1, 2});
    engine::RigidBody& crate = SideView(DynamicBox("Crate", {0, 1.5f, 0}));
    engine.RunSeconds(3.0);
    ASSERT_TRUE(crate.IsSleeping());
    // First spans x from -1 to 1 and Second from 9 to 11, so the crate lands squarely on the
    // second and sleeps there at the same height.
    crate.MovePosition({10, 1.5f, 0});
    engine.RunSeconds(3.0);
    ASSERT_TRUE(crate.IsSleeping());
    ASSERT_NEAR(crate.GetTransform().Position().x, 10.0f, 0.05f);
    first.SetEnabled(false);
    engine.RunFrames(2);
    EXPECT_TRUE(crate.IsSleeping()) << "the first support is far from it now";
    second.SetEnabled(false);
    engine.RunSeconds(1.0);
    // Resting height was 1.5 and the floor would hold it at 0.5, so below 1 means it really fell.
    EXPECT_LT(crate.GetTransform().Position().y, 1.0f);
}

TEST_F(SleepingTest, WhatMovesFarAwayLeavesASleepingBodyAsleep) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 2});
    engine::RigidBody& crate = DynamicBox("Crate", {0, 0.5f, 0});
    engine::Object& far = Box("Far", {8, 3, 0}, {1, 1, 1}).GetObject();
    engine.RunSeconds(3.0);
    ASSERT_TRUE(crate.IsSleeping());
    // The moved box spans x from 7.5 to 8.5, about 7 units from the crate's side, both before and
    // after the move.
    far.GetTransform().SetPosition({8, 4, 0});
    engine.RunFrames(2);
    EXPECT_TRUE(crate.IsSleeping());
}

}  // namespace
