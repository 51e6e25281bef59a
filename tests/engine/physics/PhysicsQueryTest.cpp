#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/PhysicsTestScene.h"

namespace {

using engine::PhysicsWorld;

class PhysicsQueryTest : public test::PhysicsTest {
protected:
    // Keeps the order of the query's result, so comparing the names also checks the order in which
    // colliders are returned.
    std::vector<std::string> Names(const std::vector<engine::Collider*>& colliders) {
        std::vector<std::string> names;
        for (engine::Collider* collider : colliders)
            names.push_back(collider->GetObject().Name());
        return names;
    }
    // glm's constructor takes w first, so this is the identity rotation.
    const glm::quat kNoTurn{1.0f, 0.0f, 0.0f, 0.0f};
};

TEST_F(PhysicsQueryTest, ABoxCastIgnoresWhatItStartsInAndReportsWhatLiesAhead) {
    Box("Start", {0, 0, 0}, glm::vec3(1.0f));
    Box("Ahead", {2.1f, 0, 0}, glm::vec3(1.0f));
    Box("Behind", {-3, 0, 0}, glm::vec3(1.0f));
    // The cast box spans x 0.1..1.1, inside Start; Ahead's face is 0.5 beyond its front.
    const glm::vec3 center{0.6f, 0, 0}, half{0.5f, 0.4f, 0.4f};
    engine::RaycastHit hit;
    ASSERT_TRUE(Physics().BoxCast(center, half, kNoTurn, {1, 0, 0}, 5, hit));
    EXPECT_EQ(hit.collider->GetObject().Name(), "Ahead");
    EXPECT_NEAR(hit.distance, 0.5f, 1e-3f);
    // The normal points back against the cast, out of Ahead's face at x = 1.6.
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    // The gap is 0.5, so a cast of 0.45 ends before the face, and Start, which it overlaps, still
    // does not count.
    EXPECT_FALSE(Physics().BoxCast(center, half, kNoTurn, {1, 0, 0}, 0.45f, hit))
        << "short of Ahead";

    // Backwards it goes through Start, which it overlaps, to Behind (face at -2.5, back at 0.1).
    ASSERT_TRUE(Physics().BoxCast(center, half, kNoTurn, {-1, 0, 0}, 5, hit));
    EXPECT_EQ(hit.collider->GetObject().Name(), "Behind");
    EXPECT_NEAR(hit.distance, 2.6f, 1e-3f);

    EXPECT_FALSE(Physics().BoxCast(center, half, kNoTurn, {1, 0, 0}, 0.0f, hit))
        << "a zero distance never hits";
}

TEST_F(PhysicsQueryTest, ABoxCastLeavesOutAMoverAndWhatItCarriesAndFindsWhatLiesBehindThem) {
    // A lift rising under a ceiling, with a crate on it and a second shape of its own under it.
    engine::BoxCollider& lift = Box("Lift", {0, 0, 0}, {2, 0.5f, 1});
    engine::BoxCollider& keel = lift.GetObject().AddComponent<engine::BoxCollider>();
    keel.center = {0, -0.4f, 0};
    keel.size = {2, 0.1f, 1};
    engine::Object& crate = Box("Crate", {0, 0.75f, 0}, glm::vec3(1.0f)).GetObject();
    crate.GetTransform().SetParent(&lift.GetTransform());
    Box("Ceiling", {0, 4, 0}, {4, 1, 1});
    // The cast starts a unit below the lift, as the platforms' sweeps do.
    const glm::vec3 from{0, -1, 0}, half{0.99f, 0.25f, 0.49f};
    const engine::Transform& mover = lift.GetTransform();
    struct Case {
        const char* name;
        engine::CastExclusion exclude;
        const char* first;
        float distance;
    };
    const Case cases[] = {
        {"nothing left out", {}, "Lift", 0.3f},
        {"the mover's own object", {&mover, false}, "Crate", 1.0f},
        {"the mover and everything under it", {&mover, true}, "Ceiling", 4.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::RaycastHit hit;
        ASSERT_TRUE(Physics().BoxCast(from, half, kNoTurn, {0, 1, 0}, 10, hit,
                                      PhysicsWorld::kAllLayers, PhysicsWorld::QueryTriggers::Ignore,
                                      c.exclude));
        EXPECT_EQ(hit.collider->GetObject().Name(), c.first);
        EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
    }

    // The same casts as one batch, with one that meets nothing, answer alike.
    std::vector<engine::BoxCastQuery> batch;
    for (const Case& c : cases)
        batch.push_back({from,
                         half,
                         kNoTurn,
                         {0, 1, 0},
                         10,
                         PhysicsWorld::kAllLayers,
                         static_cast<int>(PhysicsWorld::QueryTriggers::Ignore),
                         c.exclude});
    batch.push_back({{20, -1, 0}, half, kNoTurn, {0, 1, 0}, 10, PhysicsWorld::kAllLayers, 0, {}});
    std::vector<engine::RaycastHit> hits(batch.size());
    Physics().BoxCasts(batch, hits);
    for (size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_NE(hits[i].collider, nullptr) << cases[i].name;
        EXPECT_EQ(hits[i].collider->GetObject().Name(), cases[i].first);
        EXPECT_NEAR(hits[i].distance, cases[i].distance, 2e-3f);
    }
    EXPECT_EQ(hits.back().collider, nullptr) << "nothing above the empty spot";
}

TEST_F(PhysicsQueryTest, ATurnedBoxCastSweepsItsTurnedShape) {
    // The near face is at x = 1.9, and the post is tall and deep enough for the cube's leading
    // edge to meet it.
    Box("Post", {2, 0, 0}, {0.2f, 4, 4});
    // Turned 45 degrees about z, the unit cube reaches sqrt(2)/2 along x.
    glm::quat turned = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1));
    engine::RaycastHit hit;
    ASSERT_TRUE(Physics().BoxCast({0, 0, 0}, glm::vec3(0.5f), turned, {1, 0, 0}, 5, hit));
    // About 1.193; a cast that ignored the turn would report 1.9 - 0.5 = 1.4, far outside the
    // tolerance.
    EXPECT_NEAR(hit.distance, 1.9f - std::sqrt(0.5f), 2e-3f);
}

TEST_F(PhysicsQueryTest, OverlapBoxKeepsTheLayersOfTheMaskInCreationOrder) {
    const int boxLayer = 8, geometryLayer = 9;
    Box("GeometryA", {0, 0, 0}, glm::vec3(1.0f), geometryLayer);
    Box("CrateA", {0.5f, 0, 0}, glm::vec3(1.0f), boxLayer);
    Box("Plain", {-0.5f, 0, 0}, glm::vec3(1.0f));
    Box("CrateB", {0, 0.5f, 0}, glm::vec3(1.0f), boxLayer);
    // Spans x 1..2: it touches CrateA's face at 1 but lies 0.5 beyond the query box, which ends at
    // 0.5.
    Box("Touching", {1.5f, 0, 0}, glm::vec3(1.0f), boxLayer);
    Box("Far", {5, 0, 0}, glm::vec3(1.0f), boxLayer);
    // Trigger() creates on layer 0, so the layer is set afterwards. Being created last, the zone
    // comes last in the results.
    Trigger("Zone", {0, 0, 0}, glm::vec3(2.0f)).GetObject().SetLayer(boxLayer);
    const glm::vec3 center{0, 0, 0}, half{0.5f, 0.5f, 0.5f};

    // A mask holds one bit per layer, so 1u << 8 selects layer 8 alone.
    EXPECT_EQ(Names(Physics().OverlapBox(center, half, kNoTurn, 1u << boxLayer)),
              (std::vector<std::string>{"CrateA", "CrateB", "Zone"}));
    EXPECT_EQ(Names(Physics().OverlapBox(center, half, kNoTurn, 1u << geometryLayer)),
              (std::vector<std::string>{"GeometryA"}));
    // Without a mask, layers 0, 8 and 9 all answer, and triggers are included.
    EXPECT_EQ(Names(Physics().OverlapBox(center, half, kNoTurn)),
              (std::vector<std::string>{"GeometryA", "CrateA", "Plain", "CrateB", "Zone"}));
    EXPECT_EQ(Names(Physics().OverlapBox(center, half, kNoTurn, 1u << boxLayer,
                                         PhysicsWorld::QueryTriggers::Ignore)),
              (std::vector<std::string>{"CrateA", "CrateB"}));
    // Changes the default for calls that pass no trigger option: the same query that found Zone
    // above now leaves it out.
    Physics().SetQueriesHitTriggers(false);
    EXPECT_EQ(Names(Physics().OverlapBox(center, half, kNoTurn, 1u << boxLayer)),
              (std::vector<std::string>{"CrateA", "CrateB"}));
}

TEST_F(PhysicsQueryTest, OverlapBoxTellsShapesJustInsideFromJustOutsideWhateverTheTurns) {
    for (const ProbePlacement& at : ProbePlacements()) {
        const std::string name = "Probe" + at.suffix;
        ProbeShape(at.probe, name, at.ProbeCenter());
        std::vector<std::string> found = Names(
            Physics().OverlapBox(at.center, {1, 0.5f, 0.5f}, engine::EulerToQuat({at.turn, 0, 0})));
        EXPECT_EQ(found, at.gap < 0 ? std::vector<std::string>{name} : std::vector<std::string>{})
            << "probe " << static_cast<int>(at.probe) << ", turn " << at.turn << ", gap " << at.gap
            << ", side " << at.side;
    }
}

TEST_F(PhysicsQueryTest, QueriesSeeTransformsMovedByHandAtOnce) {
    engine::BoxCollider& crate = Box("Crate", {0, 0, 0}, glm::vec3(1.0f));
    engine::RaycastHit hit;
    ASSERT_TRUE(Physics().RayCast({0, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
    // The top face rises from 0.5 to 2.5, so the distance from y = 5 drops from 4.5 to 2.5 with no
    // step run in between.
    crate.GetTransform().SetPosition({0, 2, 0});
    ASSERT_TRUE(Physics().RayCast({0, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    crate.GetObject().SetLayer(8);
    // The crate is now on layer 8 while the mask selects 9, so the ray passes it.
    EXPECT_FALSE(Physics().RayCast({0, 5, 0}, {0, -1, 0}, 10, hit, 1u << 9));
    // The next ray uses the default mask, which includes layer 8, so the miss comes from disabling
    // alone.
    crate.SetEnabled(false);
    EXPECT_FALSE(Physics().RayCast({0, 5, 0}, {0, -1, 0}, 10, hit));
}

// Bullet's tree gives the colliders along a ray in an order of its own, and the ray test passes
// over those that cannot be nearer than the nearest hit so far: whatever order the boxes were
// made in, the nearest one is found, at its face, on short and long rays, from inside a box (which
// a ray does not hit, as Bullet casts it), and past a box that the ray only grazes.
TEST_F(PhysicsQueryTest, ARayFindsTheNearestColliderWhicheverOrderTheyWereMadeIn) {
    struct Case {
        const char* name;
        std::vector<int> order;  // which boxes are made first
        glm::vec3 origin;
        float distance;
        const char* nearest;
        float at;
    };
    // Boxes 0..7 along -z: box i spans z from -2i - 0.5 to -2i + 0.5. A ninth, "Graze", stands
    // beside the ray's path in front of them all, its face 0.015 from the ray (the broad phase's
    // widened box reaches over the ray, the shape does not).
    const std::vector<Case> cases = {
        {"made front to back", {0, 1, 2, 3, 4, 5, 6, 7}, {0, 0, 3}, 20, "Box0", 2.5f},
        {"made back to front", {7, 6, 5, 4, 3, 2, 1, 0}, {0, 0, 3}, 20, "Box0", 2.5f},
        {"made mixed", {5, 2, 7, 0, 3, 6, 1, 4}, {0, 0, 3}, 20, "Box0", 2.5f},
        {"a long ray", {6, 3, 0, 7, 1, 4, 2, 5}, {0, 0, 3}, 1.0e7f, "Box0", 2.5f},
        {"from inside the second", {3, 1, 6, 0, 7, 2, 5, 4}, {0, 0, -2}, 20, "Box2", 1.5f},
        {"from between", {4, 7, 1, 6, 0, 2, 3, 5}, {0, 0, -5}, 20, "Box3", 0.5f},
    };
    // Each case stands on its own, ten units along x from the last.
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 10.0f;
        Box("Graze", {x + 0.515f + 0.25f, 0, 2.0f}, {0.5f, 1, 1});
        for (int i : c.order)
            Box("Box" + std::to_string(i), {x, 0, -2.0f * static_cast<float>(i)}, {1, 1, 1});
        engine::RaycastHit hit;
        ASSERT_TRUE(Physics().RayCast(c.origin + glm::vec3(x, 0, 0), {0, 0, -1}, c.distance, hit));
        EXPECT_EQ(hit.collider->GetObject().Name(), c.nearest);
        EXPECT_NEAR(hit.distance, c.at, 1e-2f);
    }
}

TEST_F(PhysicsQueryTest, TheObjectsScaleAndTurnShapeTheColliderAndItsBounds) {
    engine::Object& parent = engine.CreateObject("Parent");
    parent.GetTransform().SetLocalScale({1, 3, 1});
    engine::Object& object = engine.CreateObject("Plank", &parent);
    object.GetTransform().SetLocalScale({2, 1, 1});
    auto& box = object.AddComponent<engine::BoxCollider>();
    // The offset is scaled like the size: 0.25 * 2 = 0.5, which makes the box span x -0.5..1.5.
    box.center = {0.25f, 0, 0};
    // Local 1 x 1 x 1 scaled to 2 x 3 x 1 and centred 0.5 right of the object.
    engine::Bounds bounds = box.WorldBounds();
    EXPECT_NEAR(glm::length(bounds.center - glm::vec3(0.5f, 0, 0)), 0, 1e-6f);
    EXPECT_NEAR(glm::length(bounds.extents - glm::vec3(1, 1.5f, 0.5f)), 0, 1e-6f);
    // A corner point in x and y: the bounds include their own faces.
    EXPECT_TRUE(box.BoundsContain({1.5f, 1.5f, 0}));
    EXPECT_FALSE(box.BoundsContain({1.6f, 0, 0}));
    engine::RaycastHit hit;
    ASSERT_TRUE(Physics().RayCast({5, 0, 0}, {-1, 0, 0}, 10, hit));
    EXPECT_NEAR(hit.point.x, 1.5f, 1e-4f);
    // A quarter turn about z swaps the extents along x and y.
    parent.GetTransform().SetEulerAngles({0, 0, 90});
    bounds = box.WorldBounds();
    EXPECT_NEAR(glm::length(bounds.extents - glm::vec3(1.5f, 1, 0.5f)), 0, 1e-5f);
    ASSERT_TRUE(Physics().RayCast({0, 5, 0}, {0, -1, 0}, 10, hit));
    // The turn carries the centre offset from +x to +y, so the box spans y -0.5..1.5 and its top
    // is at 1.5.
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-4f);
}

TEST_F(PhysicsQueryTest, QueriesWithNonFiniteInputAreReportedAndFindNothing) {
    // With finite values the three queries below would reach this crate, so their empty results
    // come from the NaN.
    Box("Crate", {0, 0, 0}, glm::vec3(1.0f));
    engine::RaycastHit hit;
    float nan = std::nanf("");
    EXPECT_FALSE(Physics().RayCast({nan, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_FALSE(Physics().BoxCast({0, 5, 0}, glm::vec3(0.5f), kNoTurn, {0, nan, 0}, 10, hit));
    EXPECT_TRUE(Physics().OverlapBox({0, 0, 0}, {nan, 1, 1}, kNoTurn).empty());
    // One error for each query, whether the NaN is in the origin, the direction or the half
    // extents.
    EXPECT_EQ(engine.Log().ErrorLines().size(), 3u);
    EXPECT_TRUE(engine.Log().Contains("PhysicsWorld.BoxCast: ignored a query"));
}

}  // namespace
