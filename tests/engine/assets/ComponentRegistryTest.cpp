#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/scene/Object.h"
#include "support/TestEngine.h"

namespace {

class Hinge : public engine::Component {
public:
    float angle = 0.0f;
    int teeth = 0;
    void Open() {}
};

class SpringHinge : public Hinge {
public:
    float stiffness = 1.0f;
    void Snap() {}
};

class LatchedHinge : public SpringHinge {
public:
    bool latched = false;
};

class Bolt : public engine::Component {
public:
    int size = 0;
};

class Palette : public engine::DataAsset {
public:
    std::vector<int> shades;
};

// Registers the types above with build functions that note, in `built`, each table as it is
// built: a hinge, a hinge on a spring and a latched one on top of that, a bolt nobody asks for
// and a data asset.
void RegisterHinges(engine::ComponentRegistry& registry, std::vector<std::string>& built) {
    registry.AddComponent<Hinge>("Hinge", [&built](auto& type) {
        built.push_back("Hinge");
        type.Field("angle", &Hinge::angle)
            .Field("teeth", &Hinge::teeth)
            .Method("Open", &Hinge::Open);
    });
    registry.AddComponent<SpringHinge>("SpringHinge", 5, [&built](auto& type) {
        built.push_back("SpringHinge");
        engine::InheritFrom<Hinge>(type)
            .Field("stiffness", &SpringHinge::stiffness)
            .Method("Snap", &SpringHinge::Snap);
    });
    registry.AddComponent<LatchedHinge>("LatchedHinge", [&built](auto& type) {
        built.push_back("LatchedHinge");
        engine::InheritFrom<SpringHinge>(type).Field("latched", &LatchedHinge::latched);
    });
    registry.AddComponent<Bolt>("Bolt", -3, [&built](auto& type) {
        built.push_back("Bolt");
        type.Field("size", &Bolt::size);
    });
    registry.AddAsset<Palette>("Palette", [&built](auto& type) {
        built.push_back("Palette");
        type.Field("shades", &Palette::shades);
    });
}

std::vector<std::string> FieldNames(const engine::ComponentTypeRecord& record) {
    std::vector<std::string> names;
    for (const engine::FieldRecord& field : record.fields)
        names.push_back(field.name);
    return names;
}

std::vector<std::string> MethodNames(const engine::ComponentTypeRecord& record) {
    std::vector<std::string> names;
    for (const auto& [name, call] : record.methods)
        names.push_back(name);
    return names;
}

TEST(ComponentRegistryTest, BuildsATableWhenItsTypeIsFirstFoundAndABaseTableBeforeItsOwn) {
    std::vector<std::string> built;
    engine::ComponentRegistry registry;
    RegisterHinges(registry, built);
    EXPECT_TRUE(built.empty());
    EXPECT_FALSE(registry.IsBuilt("Hinge"));
    // Names and execution orders are there from the start, for the world to sort by.
    EXPECT_EQ(registry.Names(), (std::vector<std::string>{"Bolt", "Hinge", "LatchedHinge",
                                                          "Palette", "SpringHinge"}));
    const engine::ComponentType* bolt = registry.FindType(typeid(Bolt));
    ASSERT_NE(bolt, nullptr);
    EXPECT_EQ(bolt->name, "Bolt");
    EXPECT_EQ(bolt->executionOrder, -3);
    EXPECT_TRUE(built.empty());

    const engine::ComponentTypeRecord* latched = registry.Find("LatchedHinge");
    ASSERT_NE(latched, nullptr);
    EXPECT_EQ(built, (std::vector<std::string>{"LatchedHinge", "SpringHinge", "Hinge"}));
    EXPECT_EQ(FieldNames(*latched),
              (std::vector<std::string>{"angle", "teeth", "stiffness", "latched"}));
    EXPECT_EQ(MethodNames(*latched), (std::vector<std::string>{"Open", "Snap"}));
    EXPECT_EQ(registry.Find<SpringHinge>()->executionOrder, 5);
    EXPECT_TRUE(registry.IsBuilt("Hinge"));

    // Each table is built once, however often and however its type is looked up.
    EXPECT_EQ(registry.Find<LatchedHinge>(), latched);
    EXPECT_EQ(registry.Find("Hinge"), registry.Find<Hinge>());
    EXPECT_EQ(built.size(), 3u);
    // A type nobody names is never built.
    EXPECT_FALSE(registry.IsBuilt("Bolt"));
    EXPECT_FALSE(registry.IsBuilt("Palette"));
    EXPECT_EQ(registry.Find("Nail"), nullptr);
    EXPECT_FALSE(registry.IsBuilt("Nail"));
}

// However the types are first looked up (a derived type before its base or after, by name or by
// C++ type), every table comes out as the one built while registering.
TEST(ComponentRegistryTest, EveryTableIsTheOneBuiltAtRegistrationWhateverOrderTypesAreFound) {
    std::vector<std::string> eagerBuilt;
    engine::ComponentRegistry eager(engine::ComponentRegistry::Tables::AtRegistration);
    RegisterHinges(eager, eagerBuilt);
    EXPECT_EQ(eagerBuilt.size(), 5u);

    const std::vector<std::vector<std::string>> lookupOrders = {
        {"Hinge", "SpringHinge", "LatchedHinge", "Bolt", "Palette"},
        {"LatchedHinge", "SpringHinge", "Hinge", "Palette", "Bolt"},
        {"SpringHinge", "Palette", "LatchedHinge", "Bolt", "Hinge"},
    };
    for (bool byType : {false, true}) {
        for (const std::vector<std::string>& order : lookupOrders) {
            SCOPED_TRACE((byType ? "by type, " : "by name, ") + order.front() + " first");
            std::vector<std::string> built;
            engine::ComponentRegistry lazy;
            RegisterHinges(lazy, built);
            for (const std::string& name : order) {
                const engine::ComponentTypeRecord* found =
                    byType ? lazy.Find(eager.Find(name)->type) : lazy.Find(name);
                ASSERT_NE(found, nullptr) << name;
            }
            for (const std::string& name : order) {
                const engine::ComponentTypeRecord& want = *eager.Find(name);
                const engine::ComponentTypeRecord& got = *lazy.Find(name);
                EXPECT_EQ(FieldNames(got), FieldNames(want)) << name;
                EXPECT_EQ(MethodNames(got), MethodNames(want)) << name;
                EXPECT_EQ(got.executionOrder, want.executionOrder) << name;
                EXPECT_EQ(got.type, want.type) << name;
                EXPECT_EQ(static_cast<bool>(got.addTo), static_cast<bool>(want.addTo)) << name;
                EXPECT_EQ(static_cast<bool>(got.create), static_cast<bool>(want.create)) << name;
            }
            EXPECT_EQ(built.size(), 5u);
        }
    }
}

// The world asks only for the name and execution order as components are attached; the tables
// of what a scene attaches in code stay unbuilt, and the inherited fields read and write the
// derived object's own members.
TEST(ComponentRegistryTest, AttachingBuildsNoTableAndInheritedFieldsReachTheDerivedObject) {
    test::TestEngine engine;
    std::vector<std::string> built;
    RegisterHinges(engine.Registry(), built);
    engine::Object& door = engine.CreateObject("Door");
    LatchedHinge& hinge = door.AddComponent<LatchedHinge>();
    door.AddComponent<Bolt>();
    EXPECT_TRUE(built.empty());
    EXPECT_EQ(hinge.TypeName(), "LatchedHinge");

    const engine::ComponentTypeRecord& record = *engine.Registry().Find<LatchedHinge>();
    hinge.angle = 30.0f;
    hinge.latched = true;
    EXPECT_EQ(record.FindField("angle")->write(static_cast<engine::Component*>(&hinge)), 30.0f);
    EXPECT_EQ(record.FindField("latched")->write(static_cast<engine::Component*>(&hinge)), true);
    EXPECT_FALSE(engine.Registry().IsBuilt("Bolt"));
}

}  // namespace
