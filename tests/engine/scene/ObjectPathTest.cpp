#include <string>

#include <gtest/gtest.h>

#include "engine/scene/ObjectPath.h"
#include "engine/scene/Transform.h"
#include "support/TestEngine.h"

namespace {

struct PathCase {
    const char* path;
    // The name or tag of the object found, or null for none.
    const char* found;
};

// Every way into the scene (files, input files, FindPath) walks paths by this one rule.
TEST(ObjectPathTest, EachNamePicksTheFirstObjectOfThatNameAtItsLevel) {
    test::TestEngine engine;
    // Two top-level "Geometry": only the first is ever walked into.
    engine::Object& geometry = engine.CreateObject("Geometry");
    engine::Object& second = engine.CreateObject("Geometry");
    engine.CreateObject("Switch", &geometry).SetTag("first");
    engine.CreateObject("Switch", &geometry).SetTag("second");
    engine.CreateObject("Lid", &second);
    const PathCase cases[] = {
        {"Geometry", "Geometry"},
        {"Geometry/Switch", "first"},
        {"Geometry//Switch", "first"},
        {"/Geometry/Switch/", "first"},
        {"Geometry/Lid", nullptr},
        {"Nothing/Switch", nullptr},
        {"", nullptr},
        {"/", nullptr},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.path);
        engine::Object* found = engine.World().FindPath(c.path);
        if (!c.found) {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_TRUE(found == &geometry || found->Tag() == c.found) << found->Path();
    }
    // Relative paths ("./Lid" in templates) start at an object; no names is the object itself.
    EXPECT_EQ(engine::ObjectPath::FindBelow(second, ""), &second);
    EXPECT_EQ(engine::ObjectPath::FindBelow(second, "/Lid"),
              &second.GetTransform().Child(0)->GetObject());
}

}  // namespace
