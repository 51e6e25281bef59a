/*
 * Runs callbacks over the contact pairs of colliders that have modifiableContacts set, and checks
 * that dropping contacts removes support, that doing nothing leaves a box at rest, and how a pair
 * is ordered. The tests flag a box, add a modifier through Physics and run frames, during which a
 * callback may record into locals it holds by reference. A modifier stops being called once it is
 * removed or its owner is destroyed.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/PhysicsTestScene.h"

namespace {

class ContactModificationTest : public test::PhysicsTest {
protected:
    // Built before the tests make their boxes, so the floor is the older collider; the test of the
    // pair order relies on that.
    ContactModificationTest() { Box("Floor", {0, -0.5f, 0}, {10, 1, 2}); }
};

TEST_F(ContactModificationTest, DroppingEveryContactOfABoxLetsItFallThroughTheFloor) {
    engine::RigidBody& dropped = DynamicBox("Dropped", {-2, 0.5f, 0});
    engine::RigidBody& kept = DynamicBox("Kept", {2, 0.5f, 0});
    auto* collider = dropped.GetObject().GetComponent<engine::BoxCollider>();
    collider->modifiableContacts = true;
    const int droppedId = collider->InstanceId();
    int seen = 0;
    Physics().AddContactModifier([&](std::span<engine::ModifiableContactPair> pairs) {
        for (engine::ModifiableContactPair& pair : pairs) {
            ++seen;
            // Contacts are ignored one by one, and all of them have to go: those left in place
            // could still hold the box up.
            if (pair.ColliderInstanceId() == droppedId)
                for (int i = 0; i < pair.ContactCount(); ++i)
                    pair.IgnoreContact(i);
        }
    });
    engine.RunSeconds(2);
    EXPECT_GT(seen, 0);
    // With its centre below -2 the box has its top under -1.5, clear of the floor's underside at
    // -1, so it has fallen right through.
    EXPECT_LT(dropped.GetTransform().Position().y, -2.0f);
    EXPECT_NEAR(kept.GetTransform().Position().y, 0.5f, 0.02f) << "an unflagged box is untouched";
}

TEST_F(ContactModificationTest, AModifierThatDropsNothingChangesNothing) {
    engine::RigidBody& crate = DynamicBox("Crate", {0, 0.5f, 0});
    crate.GetObject().GetComponent<engine::BoxCollider>()->modifiableContacts = true;
    Physics().AddContactModifier([](std::span<engine::ModifiableContactPair>) {});
    engine.RunSeconds(2);
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.02f);
}

TEST_F(ContactModificationTest, PairsPutTheFlaggedColliderFirstWithNormalsTowardsIt) {
    engine::RigidBody& crate = DynamicBox("Crate", {1, 0.5f, 0});
    auto* box = crate.GetObject().GetComponent<engine::BoxCollider>();
    box->modifiableContacts = true;
    struct Seen {
        int first, second, contacts;
        glm::vec3 position, normal;
    };
    std::vector<Seen> seen;
    // The values are copied out because a span does not own its pairs. Normal(0) needs a contact
    // to exist, so a pair without one records a zero vector.
    int id = Physics().AddContactModifier([&](std::span<engine::ModifiableContactPair> pairs) {
        for (const engine::ModifiableContactPair& pair : pairs)
            seen.push_back({pair.ColliderInstanceId(), pair.OtherColliderInstanceId(),
                            pair.ContactCount(), pair.Position(),
                            pair.ContactCount() ? pair.Normal(0) : glm::vec3(0.0f)});
    });
    engine.RunFrames(10);
    ASSERT_FALSE(seen.empty());
    auto* floor = engine.World().Find("Floor")->GetComponent<engine::BoxCollider>();
    for (const Seen& pair : seen) {
        EXPECT_EQ(pair.first, box->InstanceId()) << "the flagged box, though made after the floor";
        EXPECT_EQ(pair.second, floor->InstanceId());
        EXPECT_EQ(pair.contacts, 4);
        EXPECT_NEAR(glm::length(pair.normal - glm::vec3(0, 1, 0)), 0.0f, 1e-6f);
        // The position belongs to the leading collider: x = 1 is the crate's, and the y = -0.5
        // expected further down is the floor's centre once the floor leads.
        EXPECT_NEAR(pair.position.x, 1.0f, 1e-3f);
    }

    // Both flagged: the one made first (the floor) leads, the normal turns towards it.
    floor->modifiableContacts = true;
    seen.clear();
    engine.RunFrames(5);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().first, floor->InstanceId());
    EXPECT_NEAR(glm::length(seen.back().normal - glm::vec3(0, -1, 0)), 0.0f, 1e-6f);
    EXPECT_NEAR(seen.back().position.y, -0.5f, 1e-6f);

    // Both colliders stay flagged and touching, so the silence afterwards comes from the removal
    // alone.
    Physics().RemoveContactModifier(id);
    seen.clear();
    engine.RunFrames(5);
    EXPECT_TRUE(seen.empty());
}

TEST_F(ContactModificationTest, AModifierOfAGoneOwnerIsSkipped) {
    engine::RigidBody& crate = DynamicBox("Crate", {0, 0.5f, 0});
    crate.GetObject().GetComponent<engine::BoxCollider>()->modifiableContacts = true;
    engine::Object& owner = engine.CreateObject("Owner");
    int calls = 0;
    Physics().AddContactModifier([&](std::span<engine::ModifiableContactPair>) { ++calls; },
                                 &owner);
    engine.RunFrames(5);
    // Shows that the modifier did run while its owner lived; otherwise the zero at the end would
    // prove nothing.
    ASSERT_GT(calls, 0);
    engine.World().DestroyNow(owner);
    calls = 0;
    engine.RunFrames(5);
    EXPECT_EQ(calls, 0);
}

}  // namespace
