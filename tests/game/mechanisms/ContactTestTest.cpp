#include <string>

#include <gtest/gtest.h>

#include "engine/physics/SphereCollider.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/mechanisms/ContactTest.h"
#include "game/support/GameTestEngine.h"

namespace {

// Two balls dropped onto a floor whose top is y = 0: "Probe" straight onto the world origin,
// "Other" beside it; the diagnostic filter watches the probe.
constexpr const char* kScene = R"({"objects": [
    {"name": "Floor", "position": [0, -0.5, 0], "components": [
        {"type": "BoxCollider", "size": [10, 1, 2]}]},
    {"name": "Probe", "position": [0, 1, 0], "components": [
        {"type": "SphereCollider"}, {"type": "RigidBody"}]},
    {"name": "Other", "position": [3, 1, 0], "components": [
        {"type": "SphereCollider"}, {"type": "RigidBody"}]},
    {"name": "Diagnostics", "components": [
        {"type": "ContactTest", "sphere": {"object": "Probe"}}]}]})";

// Contact points lie midway between the surfaces, so the probe sinks until they are 0.2 below
// the floor's top: its centre settles near y = 0.1, far below the 0.5 of a resting ball.
TEST(ContactTestTest, ABallLandingOnTheOriginSinksIntoTheFloorAndOneBesideItRests) {
    test::GameTestEngine engine;
    ASSERT_TRUE(engine.LoadScene(kScene));
    EXPECT_TRUE(
        engine.World().Find("Probe")->GetComponent<engine::SphereCollider>()->modifiableContacts);
    engine.RunSeconds(2);
    EXPECT_LT(engine.World().Find("Probe")->GetTransform().Position().y, 0.3f);
    EXPECT_NEAR(engine.World().Find("Other")->GetTransform().Position().y, 0.5f, 0.02f);
}

TEST(ContactTestTest, DisabledItFiltersNothing) {
    test::GameTestEngine engine;
    ASSERT_TRUE(engine.LoadScene(kScene));
    engine.World().Find("Diagnostics")->GetComponent<game::ContactTest>()->SetEnabled(false);
    engine.RunSeconds(2);
    EXPECT_NEAR(engine.World().Find("Probe")->GetTransform().Position().y, 0.5f, 0.02f);
}

TEST(ContactTestTest, AMissingSphereIsReportedByField) {
    test::GameTestEngine engine;
    ASSERT_TRUE(engine.LoadScene(R"({"objects": [
        {"name": "Empty"},
        {"name": "Unset", "components": [{"type": "ContactTest"}]},
        {"name": "Wrong", "components": [{"type": "ContactTest", "sphere": {"object": "Empty"}}]}]})"));
    engine.RunFrames(3);
    auto errors = engine.Log().ErrorLines();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("ContactTest on \"Unset\": field sphere is not set"),
              std::string::npos)
        << errors[0];
    EXPECT_NE(errors[1].find("ContactTest on \"Wrong\": field sphere names \"Empty\", which has "
                             "no SphereCollider"),
              std::string::npos)
        << errors[1];
}

}  // namespace
