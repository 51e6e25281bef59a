/*
 * Feeds good and bad JSON to the body mask codec and bad component fields to the scene loader, and
 * checks that each failure names its place. The mask test calls the codec directly with a reader
 * of its own, while the scene test goes through a whole engine load, so the place grows from a
 * list index to a full path.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/FieldReader.h"
#include "toolkit/animation/BodyMask.h"
#include "toolkit/character/CharacterFixture.h"

namespace {

using Region = toolkit::BodyMask::Region;

TEST(BodyMaskTest, FilesNameTheRegionsOrNullForTheWholeBodyAndBadEntriesAreNamed) {
    struct Case {
        const char* json;
        bool ok;
        std::vector<Region> covered;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"null", true, {Region::Legs, Region::Spine, Region::Arms, Region::Head, Region::Tail}, ""},
        {R"(["legs", "arms"])", true, {Region::Legs, Region::Arms}, ""},
        {R"(["legs", "wings"])",
         false,
         {},
         "states.json /1: expected a body region (legs, spine, arms, head or tail), got \"wings\""},
        {R"("legs")", false, {}, "expected null or a list of body regions, got \"legs\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        engine::FieldReader reader("states.json", nullptr);
        // Starts with a region that the list cases leave out, so a read that added to the old
        // mask, or left it alone, would fail the checks below.
        toolkit::BodyMask mask{Region::Tail};
        bool ok = engine::FieldCodec<toolkit::BodyMask>::Read(nlohmann::json::parse(c.json), mask,
                                                              reader);
        ASSERT_EQ(ok, c.ok);
        if (!ok) {
            // One bad entry must give one error, not a chain of them. The text is searched for
            // rather than compared whole, so it may carry more around it.
            ASSERT_EQ(reader.Errors().size(), 1u);
            EXPECT_NE(reader.Errors()[0].find(c.error), std::string::npos) << reader.Errors()[0];
            continue;
        }
        for (Region region :
             {Region::Legs, Region::Spine, Region::Arms, Region::Head, Region::Tail}) {
            bool expected =
                std::find(c.covered.begin(), c.covered.end(), region) != c.covered.end();
            EXPECT_EQ(mask.Covers(region), expected);
        }
        // Writing must give back the JSON that was read: null for the full mask, not a list of
        // five names.
        EXPECT_EQ(engine::FieldCodec<toolkit::BodyMask>::Write(mask),
                  nlohmann::json::parse(c.json));
    }
}

class BadModelInputTest : public test::CharacterFixture {};

TEST_F(BadModelInputTest, ABadModelFieldFailsTheLoadWithTheFileAndThePlace) {
    struct Case {
        const char* component;
        const char* error;
    };
    const std::vector<Case> cases = {
        {R"({"type": "ModelPart", "role": "wing"})", "/objects/0/components/0/role: unknown value"},
        {R"({"type": "ModelPart", "color": "red"})", "/objects/0/components/0/color"},
        {R"({"type": "CharacterModel", "shape": "snake"})",
         "/objects/0/components/0/shape: unknown value"},
        {R"({"type": "Character", "runSpeed": "fast"})",
         "/objects/0/components/0/runSpeed: expected a number"},
        {R"({"type": "CharacterAnimator", "initialState": "data/states/none"})",
         "/objects/0/components/0/initialState"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        // The component under test is the first one of the first object, which is why every
        // expected place starts with /objects/0/components/0.
        std::string scene =
            std::string(R"({"objects": [{"name": "Part", "components": [)") + c.component + "]}]}";
        engine::Status status = engine.LoadScene(scene);
        ASSERT_FALSE(status.Ok());
        EXPECT_NE(status.Message().find(c.error), std::string::npos) << status.Message();
    }
}

}  // namespace
