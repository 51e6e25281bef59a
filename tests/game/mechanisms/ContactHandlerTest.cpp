/*
 * Tests the filter that drops contacts lying wholly in a thin band at a box's edges, so that boxes
 * slide over seams and do not hang on ledges by a sliver. The first group calls FilterPair
 * directly on hand-made pairs and compares which contacts it ignores. The second loads scenes with
 * a ContactHandler and checks the size table it builds when enabled and the way crates then move
 * in the physics step. The band rule is the same in both groups, so the numbers of the first
 * explain the distances used in the second.
 */
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/mechanisms/ContactHandler.h"
#include "game/support/GameTestEngine.h"

namespace {

// What the band filter reads of a contact pair, built by hand.
struct FakePair {
    // The order of the fields matters, as contacts are built from {normal, point} and leave
    // ignored at false.
    struct Contact {
        glm::vec3 normal;
        glm::vec3 point;
        bool ignored = false;
    };
    glm::vec3 position{0.0f};
    std::vector<Contact> contacts;

    // FilterPair is called with this type directly, so these members have to keep the names and
    // signatures it uses.
    glm::vec3 Position() const { return position; }
    int ContactCount() const { return static_cast<int>(contacts.size()); }
    glm::vec3 Point(int i) const { return contacts[static_cast<size_t>(i)].point; }
    glm::vec3 Normal(int i) const { return contacts[static_cast<size_t>(i)].normal; }
    // Marks the contact without removing it, so indexes stay valid during the filter and the test
    // can look at each contact afterwards.
    void IgnoreContact(int i) { contacts[static_cast<size_t>(i)].ignored = true; }
};

// Normals give the direction in which the box is pushed. Up comes from a floor, left from
// something at the box's right side, and right from something at its left side.
const glm::vec3 kUp{0, 1, 0};
const glm::vec3 kLeft{-1, 0, 0};
const glm::vec3 kRight{1, 0, 0};
const glm::vec3 kDown{0, -1, 0};

// One row of the band table: a box, its contacts and the expected verdict on each of them.
struct BandCase {
    std::string name;
    // The box: its centre and its width and height.
    glm::vec3 position;
    // Width and height only; the filter works in the x-y plane and is given no depth.
    glm::vec2 size;
    // Contacts as (normal, point) and, per contact, whether the filter drops it.
    std::vector<std::pair<glm::vec3, glm::vec3>> contacts;
    // Must have one entry for each contact, in the same order.
    std::vector<bool> dropped;
};

// A 1 x 1 box resting at (0, 0.5): its sides are x = -0.5 and 0.5, its bottom y = 0 and its top
// y = 1; the bands reach 0.01 inside each.
const glm::vec3 kAt{0, 0.5f, 0};
const glm::vec2 kUnit{1, 1};

std::vector<BandCase> BandCases() {
    return {
        {"floor contacts all at the left edge are dropped",
         kAt,
         kUnit,
         {{kUp, {-0.5f, 0, 0}}, {kUp, {-0.495f, 0, 0}}},
         {true, true}},
        {"floor contacts beyond the left side count as in the band",
         kAt,
         kUnit,
         {{kUp, {-0.7f, 0, 0}}, {kUp, {-0.5f, 0, 0}}},
         {true, true}},
        {"floor contacts all at the right edge are dropped",
         kAt,
         kUnit,
         {{kUp, {0.5f, 0, 0}}, {kUp, {0.495f, 0, 0}}},
         {true, true}},
        {"one floor contact between the bands keeps them all",
         kAt,
         kUnit,
         {{kUp, {-0.5f, 0, 0}}, {kUp, {-0.2f, 0, 0}}},
         {false, false}},
        {"floor contacts in both bands all stay",
         kAt,
         kUnit,
         {{kUp, {-0.5f, 0, 0}}, {kUp, {0.5f, 0, 0}}},
         {false, false}},
        {"a floor contact just past the band limit stays",
         kAt,
         kUnit,
         {{kUp, {-0.48f, 0, 0}}},
         {false}},
        {"side contacts pushing left, all in the bottom band, are dropped",
         kAt,
         kUnit,
         {{kLeft, {0.5f, 0.0f, 0}}, {kLeft, {0.5f, 0.005f, 0}}},
         {true, true}},
        {"side contacts below the box count as in the bottom band",
         kAt,
         kUnit,
         {{kLeft, {0.5f, -0.3f, 0}}},
         {true}},
        {"side contacts pushing left, all in the top band, are dropped",
         kAt,
         kUnit,
         {{kLeft, {0.5f, 1.0f, 0}}, {kLeft, {0.5f, 0.995f, 0}}},
         {true, true}},
        {"side contacts pushing left over both bands stay",
         kAt,
         kUnit,
         {{kLeft, {0.5f, 0.0f, 0}}, {kLeft, {0.5f, 1.0f, 0}}},
         {false, false}},
        {"side contacts pushing right, all in the bottom band, are dropped",
         kAt,
         kUnit,
         {{kRight, {-0.5f, 0.0f, 0}}, {kRight, {-0.5f, 0.008f, 0}}},
         {true, true}},
        {"side contacts pushing right, all in the top band, are dropped",
         kAt,
         kUnit,
         {{kRight, {-0.5f, 1.2f, 0}}},
         {true}},
        {"side contacts pushing right along the middle stay",
         kAt,
         kUnit,
         {{kRight, {-0.5f, 0.3f, 0}}, {kRight, {-0.5f, 0.7f, 0}}},
         {false, false}},
        {"contacts from above are never dropped, wherever they are",
         kAt,
         kUnit,
         {{kDown, {-0.5f, 1, 0}}, {kDown, {-0.499f, 1, 0}}},
         {false, false}},
        {"slanted and almost-axis normals are never dropped",
         kAt,
         kUnit,
         {{glm::normalize(glm::vec3(1, 1, 0)), {-0.5f, 0, 0}},
          {glm::normalize(glm::vec3(1e-4f, 1, 0)), {-0.5f, 0, 0}},
          {{0, 0, 1}, {-0.5f, 0, 0}}},
         {false, false, false}},
        {"each class is judged on its own contacts",
         kAt,
         kUnit,
         {{kUp, {0.5f, 0, 0}},
          {kLeft, {0.5f, 0.5f, 0}},
          {kUp, {0.499f, 0, 0}},
          {kRight, {-0.5f, 0.0f, 0}}},
         {true, false, true, true}},
        {"a lone stray class does not shield another",
         kAt,
         kUnit,
         {{kDown, {0, 1, 0}}, {kUp, {-0.5f, 0, 0}}},
         {false, true}},
        {"the bands follow the box's position and size",
         {3, 2, 0},
         {2, 0.5f},
         {{kUp, {2.0f, 1.75f, 0}}, {kUp, {2.005f, 1.75f, 0}}, {kLeft, {4, 2.245f, 0}}},
         {true, true, true}},
        {"a wide box keeps floor contacts that a narrow one would drop",
         {3, 2, 0},
         {2, 0.5f},
         {{kUp, {2.02f, 1.75f, 0}}, {kLeft, {4, 2.2f, 0}}},
         {false, false}},
    };
}

TEST(ContactHandlerBandsTest, DropsOnlyContactsThatAllLieInOneOuterBand) {
    for (const BandCase& c : BandCases()) {
        SCOPED_TRACE(c.name);
        FakePair pair;
        pair.position = c.position;
        for (const auto& [normal, point] : c.contacts)
            pair.contacts.push_back({normal, point});
        game::ContactHandler::FilterPair(pair, c.size);
        // The filter may mark contacts but not add or remove any; the loop below pairs them with
        // the verdicts by index.
        ASSERT_EQ(pair.contacts.size(), c.dropped.size());
        for (size_t i = 0; i < c.dropped.size(); ++i)
            EXPECT_EQ(pair.contacts[i].ignored, c.dropped[i]) << "contact " << i;
    }
}

// Puts a single contact exactly on a limit, where the comparison has to include equality.
TEST(ContactHandlerBandsTest, TheBandLimitsThemselvesAreInside) {
    const glm::vec3 position{0.3f, 1.7f, 0};
    const glm::vec2 size{1.25f, 0.75f};
    const float threshold = game::ContactHandler::Threshold;
    // The limits come to about -0.315 and 0.915 across, 1.335 and 2.065 up. The centre cannot be
    // held exactly in a float, so the order of these operations matters: a different rounding
    // could move the point just outside the band.
    const float left = position.x - size.x / 2 + threshold;
    const float right = position.x + size.x / 2 - threshold;
    const float bottom = position.y - size.y / 2 + threshold;
    const float top = position.y + size.y / 2 - threshold;
    struct Limit {
        glm::vec3 normal, point;
    };
    // Each of the three classes is tried at both ends of the axis it is judged on: floor contacts
    // at left and right, side contacts at bottom and top.
    for (const Limit& limit : {Limit{kUp, {left, bottom, 0}}, Limit{kUp, {right, bottom, 0}},
                               Limit{kLeft, {right, bottom, 0}}, Limit{kLeft, {right, top, 0}},
                               Limit{kRight, {left, bottom, 0}}, Limit{kRight, {left, top, 0}}}) {
        FakePair pair;
        pair.position = position;
        pair.contacts.push_back({limit.normal, limit.point});
        game::ContactHandler::FilterPair(pair, size);
        EXPECT_TRUE(pair.contacts[0].ignored)
            << "normal " << limit.normal.x << "," << limit.normal.y << " at " << limit.point.x
            << "," << limit.point.y;
    }
}

// With no contacts, "all of them lie in the band" holds trivially, so the empty pair is worth its
// own check.
TEST(ContactHandlerBandsTest, APairWithoutContactsIsLeftAlone) {
    FakePair pair;
    game::ContactHandler::FilterPair(pair, kUnit);
    EXPECT_TRUE(pair.contacts.empty());
}

// The filter at work in the physics step.

// Pushes its box to the right at a steady speed every physics step, as a character's push does,
// and records the highest the box gets.
class SteadyPush : public engine::Component {
public:
    float speed = 0.0f;
    // Starts far below any height in these scenes, so the first step replaces it.
    float highest = -1e9f;

    void FixedUpdate() override {
        // Needs a RigidBody on the same object. The vertical speed is passed on unchanged, so
        // gravity and any bump still act on the box, and the sideways speed is set anew so that
        // friction cannot bring it to rest.
        auto* body = GetObject().GetComponent<engine::RigidBody>();
        highest = std::max(highest, GetTransform().Position().y);
        body->SetVelocity({speed, body->Velocity().y, 0});
    }
};

// A collider without a body, which makes it static. With `flagged` its contacts are open to
// modification from the start, without a handler having set that.
std::string StaticBox(const std::string& name, glm::vec3 center, glm::vec3 size,
                      bool flagged = false) {
    nlohmann::json entry = {{"name", name},
                            {"position", {center.x, center.y, center.z}},
                            {"components",
                             {{{"type", "BoxCollider"},
                               {"size", {size.x, size.y, size.z}},
                               {"modifiableContacts", flagged}}}}};
    return entry.dump();
}
// Everything but name and position comes from the box template, whose collider is one unit wide
// and high, so a crate on a floor at y = 0 has its centre at 0.5.
std::string Crate(glm::vec3 position) {
    nlohmann::json entry = {{"template", "templates/box"},
                            {"name", "Crate"},
                            {"position", {position.x, position.y, position.z}}};
    return entry.dump();
}
std::string Handler() {
    return R"({"name": "Contacts", "components": [{"type": "ContactHandler"}]})";
}
// Joins the pieces as they are, with a comma before all but the first, so each must be a complete
// JSON object.
std::string Scene(const std::vector<std::string>& objects) {
    std::string joined;
    for (const std::string& object : objects)
        joined += (joined.empty() ? "" : ", ") + object;
    return R"({"objects": [)" + joined + "]}";
}

// Crate and Inner belong in the table. Ball has the tag but a sphere collider, and Plain has a box
// collider but no tag, so both stay out. The sizes are collider size times own scale: 1 x 1 by (2,
// 0.5) gives (2, 0.5), and 0.5 x 1 by (1, 1.5) gives (0.5, 1.5), with the parent's scale of 3 left
// out.
TEST(ContactHandlerSceneTest, BuildsItsTableFromTheBoxesThereWhenEnabled) {
    test::GameTestEngine engine;
    ASSERT_TRUE(engine.LoadScene(Scene({
        R"({"template": "templates/box", "name": "Crate", "position": [0, 0.5, 0],
            "scale": [2, 0.5, 1]})",
        R"({"name": "Holder", "scale": [3, 3, 3], "children": [
            {"template": "templates/box", "name": "Inner", "scale": [1, 1.5, 1],
             "components": [{"type": "BoxCollider", "size": [0.5, 1, 1]}]}]})",
        R"({"name": "Ball", "tag": "Box", "components": [{"type": "SphereCollider"}]})",
        R"({"name": "Plain", "position": [5, 0, 0], "components": [{"type": "BoxCollider"}]})",
        Handler(),
    })));
    auto collider = [&](const char* path) {
        return engine.World().FindPath(path)->GetComponent<engine::BoxCollider>();
    };
    auto* handler = engine.World().Find("Contacts")->GetComponent<game::ContactHandler>();
    // A reference, not a copy, so the later checks see the table as it is after the handler has
    // been enabled again.
    const auto& table = handler->boxSizeDict;

    ASSERT_EQ(table.size(), 2u) << "the two Box-tagged objects with a box collider";
    // Entries are keyed by the collider's instance id, not by its object or name.
    EXPECT_EQ(table.at(collider("Crate")->InstanceId()), glm::vec2(2, 0.5f));
    EXPECT_EQ(table.at(collider("Holder/Inner")->InstanceId()), glm::vec2(0.5f, 1.5f))
        << "collider size times the object's own scale, not its parent's";
    EXPECT_TRUE(collider("Crate")->modifiableContacts);
    EXPECT_TRUE(collider("Holder/Inner")->modifiableContacts);
    EXPECT_FALSE(collider("Plain")->modifiableContacts) << "untagged colliders are left alone";

    // A box that appears later joins only at the next enabling, which rebuilds the table.
    engine::Object& late = engine.CreateObject("Late");
    late.SetTag("Box");
    late.AddComponent<engine::BoxCollider>().size = {1, 2, 1};
    engine.RunFrames(1);
    EXPECT_EQ(table.size(), 2u);
    EXPECT_FALSE(late.GetComponent<engine::BoxCollider>()->modifiableContacts);
    // The crate is destroyed and a frame run while the handler is off, so that it is gone from the
    // world before the rebuild. The table holds two entries again, now Inner and Late.
    handler->SetEnabled(false);
    engine.World().Destroy(*engine.World().Find("Crate"));
    engine.RunFrames(1);
    handler->SetEnabled(true);
    EXPECT_EQ(table.size(), 2u) << "the gone crate left, the late box joined";
    EXPECT_EQ(table.at(late.GetComponent<engine::BoxCollider>()->InstanceId()), glm::vec2(1, 2));
}

// A crate whose bottom overlaps a ledge by 5 mm, less than the band, rests only on contacts in
// that band: the filter drops them all and it falls, unless the filter is not at work on it.
TEST(ContactHandlerSceneTest, ABoxHeldOnlyByTheOuterBandOfItsBottomFallsOffTheLedge) {
    struct Case {
        std::string name;
        bool handler;
        // In this case the crate stays up even though the handler is enabled, because it is not
        // the pair's first collider.
        bool ledgeFlaggedFirst;
        bool disableHandler;
        bool falls;
    };
    const std::vector<Case> cases = {
        {"filtered", true, false, false, true},
        {"no handler in the level", false, false, false, false},
        {"the handler disabled again", true, false, true, false},
        {"the ledge flagged and made first, so the crate is the pair's second collider", true, true,
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::GameTestEngine engine;
        // The ledge spans x = -10 to 0 and the crate's left side is at 0.495 - 0.5 = -0.005. The
        // contacts therefore lie between -0.005 and 0, inside the left band, which reaches to
        // 0.005.
        std::vector<std::string> objects = {
            StaticBox("Ledge", {-5, -0.5f, 0}, {10, 1, 1}, c.ledgeFlaggedFirst),
            Crate({0.495f, 0.5f, 0})};
        if (c.handler)
            objects.push_back(Handler());
        ASSERT_TRUE(engine.LoadScene(Scene(objects)));
        // Disabling comes after the load, so the handler has already been on and its effect has to
        // be undone.
        if (c.disableHandler)
            engine.World()
                .Find("Contacts")
                ->GetComponent<game::ContactHandler>()
                ->SetEnabled(false);
        engine.RunSeconds(1);
        // A crate still held rests with its centre at 0.5; one that has fallen for a second is
        // well below -1, so the two outcomes cannot be confused.
        float y = engine.World().Find("Crate")->GetTransform().Position().y;
        if (c.falls)
            EXPECT_LT(y, -1.0f);
        else
            EXPECT_NEAR(y, 0.5f, 0.01f);
    }
}

// Pushed along a floor of separate cubes, some of them a few millimetres proud of the rest as
// placed geometry can be, a crate travels as it does on one unbroken floor.
TEST(ContactHandlerSceneTest, ABoxPushedAlongAFloorOfCubesDoesNotSnagOnTheSeams) {
    // The cubes are centred at x = 0 to 23 and cover -0.5 to 23.5. A crate at speed 4 for 4
    // seconds gets from 0.5 to 16.5 at most, so it does not run off the end.
    constexpr int kTiles = 24;
    // Runs one crate over either floor and returns how far it got and the greatest height it had
    // while pushed.
    auto slide = [](bool tiled, float raised, float speed) {
        test::GameTestEngine engine;
        std::vector<std::string> objects;
        if (tiled) {
            // Odd cubes are lifted by `raised`, so with a raise above zero the crate meets a small
            // step up at every second seam.
            for (int i = 0; i < kTiles; ++i)
                objects.push_back(StaticBox("Floor" + std::to_string(i),
                                            {i, -0.5f + (i % 2 ? raised : 0.0f), 0}, {1, 1, 1}));
        } else {
            // Centre 11.5 and width 24 give the same extent as the row of cubes.
            objects.push_back(StaticBox("Floor", {(kTiles - 1) / 2.0f, -0.5f, 0}, {kTiles, 1, 1}));
        }
        objects.push_back(Crate({0.5f, 0.5f, 0}));
        objects.push_back(Handler());
        EXPECT_TRUE(engine.LoadScene(Scene(objects)));
        engine::Object& crate = *engine.World().Find("Crate");
        // The crate settles before the push is added, so its landing does not count towards the
        // recorded height.
        engine.RunSeconds(0.5);
        auto& push = crate.AddComponent<SteadyPush>();
        push.speed = speed;
        engine.RunSeconds(4);
        return std::pair{crate.GetTransform().Position().x, push.highest};
    };
    for (float speed : {0.5f, 4.0f}) {
        const float reference = slide(false, 0, speed).first;
        // Guards the comparison below: two crates that were both stuck would also agree. At speed
        // 4 the crate must pass 10.5, out of 16.5 without any loss.
        ASSERT_GT(reference, 0.5f + speed * 2.5f) << "the crate slides on one floor";
        // The raises stay below the band of 0.01, so the crate meets the side of a raised cube
        // only within its bottom band and those contacts are dropped.
        for (float raised : {0.0f, 0.002f, 0.005f}) {
            SCOPED_TRACE("speed " + std::to_string(speed) + ", every other cube raised by " +
                         std::to_string(raised));
            auto [x, highest] = slide(true, raised, speed);
            EXPECT_NEAR(x, reference, 0.05f);
            // With a raise of 0.005 the centre may reach 0.507: the resting height, the raise and
            // 2 mm to spare.
            EXPECT_LT(highest, 0.5f + raised + 0.002f) << "no bump at a seam";
        }
    }
}

}  // namespace
